// The customer screen's prints: the customer list, the customer details and
// the address labels, each from the customers marked in the list.
#include "masters/Kokyaku.h"

#include "core/ModVok.h"
#include "masters/RptKokyaku.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/Dialogs.h"
#include "store/CustomerStore.h"

namespace {

// The postal code as a label prints it: a 7-character code without "-" as
// "nnn-nnnn", any other code unchanged.
QVariant labelPostalCode(const QVariant& stored)
{
    // A null code is handed on as null and goes into the label table that way.
    if (vk::isNullValue(stored))
        return stored;
    const QString code = stored.toString();
    // 1234567 becomes 123-4567. The test looks at length and hyphen alone, not at digits, so a
    // seven-character text of another kind is split in the same way.
    if (code.size() == 7 && !code.contains(u'-'))
        return code.left(3) + u'-' + code.right(4);
    return code;
}

// The name line of a label: the name, a full-width blank and the honorific
// without the blanks around it; "様" when the customer has no honorific.
QString labelName(const QVariant& name, const QVariant& honorific)
{
    const QString n = vk::nzText(name);
    // The default honorific is for a null value. A stored one loses its surrounding blanks, so
    // exactly one full-width blank parts it from the name.
    if (vk::isNullValue(honorific))
        return n + QStringLiteral("　様");
    return n + QStringLiteral("　") + honorific.toString().trimmed();
}

}  // namespace

// Formats the whole report first and picks the output afterwards. The caller must have committed
// the work table, and set the title where the report shows one, because run() reads them; what
// names the report in the error message.
void Kokyaku::runReport(vk::rpt::Report& rpt, bool bPreview, const QString& what)
{
    rpt.run();
    // A failed run stops here and is neither previewed nor printed.
    if (!rpt.lastError().isEmpty()) {
        vk::dlg::showError(what + QStringLiteral("を印刷できませんでした。\n") + rpt.lastError());
        return;
    }
    if (bPreview)
        rpt.preview(this);
    else
        rpt.print(this);
}

// Copies the marked rows of the on-screen list as they stand, without reading the customer master
// again.
void Kokyaku::Prn顧客一覧(bool bPreview)
{
    bool done = false;
    {
        // The inner block ends the transaction's life before the error is reported or the report
        // opens the same database.
        vk::Transaction tx(WorkDB);
        // The chain stops at the first failure, so the commit is reached only after both
        // statements worked. The old rows must go first, or the last print's customers would be
        // printed again. The select * fills the columns by position, so both tables need the same
        // column order.
        done = tx.ok() && WorkDB.exec(QStringLiteral("delete from w顧客一覧印刷")) &&
               WorkDB.exec(QStringLiteral("insert into w顧客一覧印刷 select * from w顧客一覧 where %1 order by rowid")
                               .arg(vk::trueCondition(QStringLiteral("チェック")))) &&
               tx.commit();
    }
    if (!done) {
        ReportDbError(QStringLiteral("印刷する顧客を用意"), WorkDB);
        return;
    }
    // The page header reads this title while the report runs, so it has to be set before
    // runReport.
    PrnKubunTitle = cmb顧客区分選択->text();
    rpt顧客一覧 rpt;
    runReport(rpt, bPreview, QStringLiteral("顧客一覧"));
}

void Kokyaku::Prn顧客詳細(bool bPreview)
{
    QVector<qint64> codes;
    if (!markedRows(&codes, nullptr)) {
        ReportDbError(QStringLiteral("印刷する顧客を用意"), WorkDB);
        return;
    }
    // The master rows of the marked customers, in the list's order; with a
    // class chosen, only the customers of that class.
    const QString kubun = cmb顧客区分選択->text();
    store::CustomerStore customers(DataDB);
    QVector<vk::Row> rows;
    for (qint64 code : codes) {
        bool ok = false;
        // ok tells a failed read from a customer who is not there: the first ends the print, the
        // second skips one customer.
        const auto c = customers.find(code, &ok);
        if (!ok) {
            ReportDbError(QStringLiteral("印刷する顧客を読込"), DataDB);
            return;
        }
        if (!c)
            continue;  // deleted since the list was read
        // An empty class lets all marked customers through; the comparison ignores case.
        if (!kubun.isEmpty() && store::shown(c->顧客区分).compare(kubun, Qt::CaseInsensitive) != 0)
            continue;
        // The order of these fourteen values must match the column names given to insertRows
        // below. The last one has three states: null when unset, otherwise 1 or 0.
        rows.push_back({c->code, store::bindText(c->顧客名), store::bindText(c->ふりがな),
                        store::bindText(c->郵便番号), store::bindText(c->住所1), store::bindText(c->住所2),
                        store::bindText(c->電話番号), store::bindText(c->FAX), store::bindText(c->顧客区分),
                        store::bindText(c->敬称), store::bindText(c->税区分), store::bindText(c->税端数),
                        store::bindText(c->備考),
                        c->クイック読込 ? QVariant(*c->クイック読込 ? 1 : 0) : QVariant()});
    }
    bool done = false;
    {
        vk::Transaction tx(WorkDB);
        done = tx.ok() && WorkDB.exec(QStringLiteral("delete from w顧客マスタ")) &&
               vk::insertRows(WorkDB, QStringLiteral("w顧客マスタ"),
                              {QStringLiteral("code"), QStringLiteral("顧客名"), QStringLiteral("ふりがな"),
                               QStringLiteral("郵便番号"), QStringLiteral("住所1"), QStringLiteral("住所2"),
                               QStringLiteral("電話番号"), QStringLiteral("FAX"), QStringLiteral("顧客区分"),
                               QStringLiteral("敬称"), QStringLiteral("税区分"), QStringLiteral("税端数"),
                               QStringLiteral("備考"), QStringLiteral("クイック読込")},
                              rows) &&
               tx.commit();
    }
    if (!done) {
        ReportDbError(QStringLiteral("印刷する顧客を用意"), WorkDB);
        return;
    }
    // The title is the same text that filtered the rows, so heading and contents agree.
    PrnKubunTitle = kubun;
    rpt顧客詳細 rpt;
    runReport(rpt, bPreview, QStringLiteral("顧客詳細"));
}

// Rebuilds the label table and returns true only once it is committed. Each row is one label, so
// startIdx empty rows push the first customer past the labels already peeled off the sheet.
bool Kokyaku::FillTackSheet(int startIdx)
{
    bool ok = false;
    const auto marked = WorkDB.rows(QStringLiteral("select code, 郵便番号, 顧客名, 住所1, 住所2, 敬称 from w顧客一覧 "
                                                   "where %1 order by rowid")
                                        .arg(vk::trueCondition(QStringLiteral("チェック"))),
                                    {}, &ok);
    // With startIdx 3, three rows of five nulls come first and the first customer lands on the
    // fourth label. A negative start counts as 0.
    QVector<vk::Row> rows(qMax(0, startIdx), vk::Row(5));  // the labels already used
    for (const vk::Row& r : marked)
        rows.push_back({r.value(0), labelPostalCode(r.value(1)), labelName(r.value(2), r.value(5)), r.value(3),
                        r.value(4)});
    bool done = false;
    // A failed read leaves the old label rows alone, and done stays false so that one message
    // covers both failures.
    if (ok) {
        vk::Transaction tx(WorkDB);
        done = tx.ok() && WorkDB.exec(QStringLiteral("delete from wタックシール印刷")) &&
               vk::insertRows(WorkDB, QStringLiteral("wタックシール印刷"),
                              {QStringLiteral("code"), QStringLiteral("郵便番号"), QStringLiteral("顧客名"),
                               QStringLiteral("住所1"), QStringLiteral("住所2")},
                              rows) &&
               tx.commit();
    }
    if (!done)
        ReportDbError(QStringLiteral("タックシールを用意"), WorkDB);
    return done;
}

void Kokyaku::ExecTackPrn(bool bPreview)
{
    // FillTackSheet has already shown the error, so nothing more is said here.
    if (!FillTackSheet(TackStartIdx))
        return;
    rptTack2601 rpt;
    runReport(rpt, bPreview, QStringLiteral("タックシール"));
}
