// The estimate storage side of the estimate screen: checking, saving (with
// the registration of the customer and the products), reading back and
// deleting a stored estimate, the number box and the estimate list button.
//
// A save is one transaction on the data file: the registrations, the deletes
// of the stored rows, the line rows, the tax row, the header row and the
// number counter. The screen is only changed after it committed, so a failed
// save leaves the stored estimate, the counter and the screen as they were.
#include "estimate/Mitumori.h"
#include "estimate/LineValues.h"

#include "core/ModVok.h"
#include "core/msg.h"
#include "platform/dialogs/Dialogs.h"

#include <QRegularExpression>

namespace {

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Leading and trailing half-width blanks removed, as the name column trims.
QString trimBlanks(const QString& t)
{
    int b = 0, e = t.size();
    while (b < e && t.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && t.at(e - 1) == QLatin1Char(' '))
        --e;
    return t.mid(b, e - b);
}

bool digitsOnly(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(t).hasMatch();
}

QVariant nullIfEmpty(const QString& t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

QVariant money(const vk::Currency& c)
{
    return c.toDouble();
}

// One line of w見積明細 as the save needs it.
struct Line {
    qint64 rowid = 0;
    QVariant code, name, qty, unit, price, amount, profit, remark, cost, exempt, cls, kana, subtotal;
    QVariant originalCode;
    QString trimmedName() const { return trimBlanks(vk::nzText(name)); }
    bool isSubtotal() const { return vk::isTrue(subtotal); }
};

bool readWorkLines(QVector<Line>* lines)
{
    vk::Recordset rs = vk::Recordset::table(WorkDB, QStringLiteral("w見積明細"), QStringLiteral("order by 行番号, rowid"));
    if (!rs.ok()) {
        WorkDB.setError(rs.error());
        return false;
    }
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        Line l;
        l.rowid = vk::nzLong(rs.value(QStringLiteral("rowid")));
        l.code = rs.value(s("商品コード"));
        l.originalCode = l.code;
        l.name = rs.value(s("商品名"));
        l.qty = rs.value(s("数量"));
        l.unit = rs.value(s("単位"));
        l.price = rs.value(s("単価"));
        l.amount = rs.value(s("金額"));
        l.profit = rs.value(s("粗利"));
        l.remark = rs.value(s("備考"));
        l.cost = rs.value(s("仕入単価"));
        l.exempt = rs.value(s("非課税"));
        l.cls = rs.value(s("商品区分"));
        l.kana = rs.value(s("ふりがな"));
        l.subtotal = rs.value(s("小計"));
        lines->append(l);
    }
    return true;
}

// The row of a master matched by name: the row of the screen's own code when
// it bears that name, otherwise the first row of that name. Its code (0 when
// none matched) and rowid.
bool matchByName(const QString& table, const QString& nameField, const QString& name, const QVariant& ownCode,
                 qint64* code, qint64* rowid)
{
    *code = 0;
    *rowid = 0;
    bool ok = false;
    QVector<vk::Row> rows;
    bool ownIsCode = false;
    const qint64 own = ownCode.toString().trimmed().toLongLong(&ownIsCode);
    if (!vk::isNullValue(ownCode) && ownIsCode && own != 0) {
        rows = DataDB.rows(QStringLiteral("select code, rowid from ") + vk::quoteId(table) + QStringLiteral(" where ") +
                               vk::quoteId(nameField) + QStringLiteral(" = ? and code = ? order by rowid limit 1"),
                           {name, own}, &ok);
        if (!ok)
            return false;
    }
    if (rows.isEmpty()) {
        rows = DataDB.rows(QStringLiteral("select code, rowid from ") + vk::quoteId(table) + QStringLiteral(" where ") +
                               vk::quoteId(nameField) + QStringLiteral(" = ? order by rowid limit 1"),
                           {name}, &ok);
        if (!ok)
            return false;
    }
    if (!rows.isEmpty()) {
        *code = vk::nzLong(rows.first().value(0));
        *rowid = vk::nzLong(rows.first().value(1));
    }
    return true;
}

bool nextCode(const QString& table, qint64* code)
{
    bool ok = false;
    const QVariant v = DataDB.scalar(QStringLiteral("select max(code) from ") + vk::quoteId(table), {}, &ok);
    *code = vk::nzLong(v) + 1;
    return ok;
}

// The product's gross profit per unit: 0 without both prices or without a
// purchase price, otherwise unit price minus purchase price.
QVariant productProfit(const QVariant& price, const QVariant& cost)
{
    if (vk::isNullValue(price) || vk::isNullValue(cost))
        return 0.0;
    const vk::Currency c = vk::Currency::fromVariant(cost);
    if (c.isZero())
        return 0.0;
    return money(vk::Currency::fromVariant(price) - c);
}

bool registerProducts(QVector<Line>* lines)
{
    for (Line& l : *lines) {
        if (l.isSubtotal())
            continue;
        const QString name = l.trimmedName();
        if (name.isEmpty())
            continue;  // nothing to find the product by next time
        qint64 code = 0, rowid = 0;
        if (!matchByName(s("商品マスタ"), s("商品名"), name, l.code, &code, &rowid))
            return false;
        const QVariantList values = {name,   l.unit, l.price, l.cost, productProfit(l.price, l.cost),
                                     vk::isTrue(l.exempt) ? 1 : 0, l.cls, l.kana};
        bool ok = false;
        if (rowid != 0) {
            // The matched product keeps its code; the line takes it over.
            ok = DataDB.exec(s("update 商品マスタ set 商品名 = ?, 単位 = ?, 単価 = ?, 仕入単価 = ?, 粗利 = ?, "
                               "非課税 = ?, 商品区分 = ?, ふりがな = ? where rowid = ?"),
                             values + QVariantList{rowid});
        } else {
            if (!nextCode(s("商品マスタ"), &code))
                return false;
            ok = DataDB.exec(s("insert into 商品マスタ (code, 商品名, 単位, 単価, 仕入単価, 粗利, 非課税, 商品区分, "
                               "ふりがな) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             QVariantList{code} + values);
        }
        if (!ok)
            return false;
        l.code = code;
    }
    return true;
}

// Registers the screen's customer under its name: the matched customer keeps
// its code and is updated from the header; a new name gets the next code.
bool registerCustomer(Mitumori* f, const QString& name, qint64* code)
{
    qint64 rowid = 0;
    if (!matchByName(s("顧客マスタ"), s("顧客名"), name, f->txt顧客コード->text(), code, &rowid))
        return false;
    const QVariantList values = {f->cmb顧客名->text(),  f->txtふりがな->text(), f->txt電話番号->text(),
                                 f->txtFAX->text(),     f->txt郵便番号->text(), f->txt住所1->text(),
                                 f->txt住所2->text(),   f->cmb税区分->text(),   f->cmb税端数->text(),
                                 f->Chkクイック->isChecked() ? 1 : 0, f->cmb敬称->text()};
    if (rowid != 0)
        return DataDB.exec(s("update 顧客マスタ set 顧客名 = ?, ふりがな = ?, 電話番号 = ?, FAX = ?, 郵便番号 = ?, "
                             "住所1 = ?, 住所2 = ?, 税区分 = ?, 税端数 = ?, クイック読込 = ?, 敬称 = ? where rowid = ?"),
                           values + QVariantList{rowid});
    return nextCode(s("顧客マスタ"), code) &&
           DataDB.exec(s("insert into 顧客マスタ (code, 顧客名, ふりがな, 電話番号, FAX, 郵便番号, 住所1, 住所2, "
                         "税区分, 税端数, クイック読込, 敬称) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       QVariantList{*code} + values);
}

// The totals of the stored lines, by the screen's rules for its total boxes.
struct Totals {
    QVariant tax, net, total, profit;
};

Totals totalsOf(const QVector<const Line*>& stored, const QString& taxClass, const QString& mode, const QVariant& date)
{
    QVector<estimate::LineAmount> lines;
    for (const Line* l : stored)
        lines.push_back({l->amount, l->profit, l->exempt, l->isSubtotal()});
    const estimate::EstimateTotals e = estimate::ComputeTotals(lines, taxClass, mode, date);
    Totals t;
    t.profit = money(e.profit);
    t.total = money(e.grand);
    if (e.tax)
        t.tax = money(*e.tax);
    if (e.net)
        t.net = money(*e.net);
    return t;
}

// Raises the estimate number counter to n when n is larger (a counter never
// set becomes at least 1), as the number routine's "Set" does.
bool raiseCounter(qint64 n)
{
    bool ok = false;
    const auto rows = DataDB.rows(s("select rowid, 見積書番号max from 自社情報 order by rowid limit 1"), {}, &ok);
    if (!ok)
        return false;
    if (rows.isEmpty())
        return DataDB.exec(s("insert into 自社情報 (見積書番号max) values (?)"), {std::max<qint64>(n, 1)});
    const QVariant stored = rows.first().value(1);
    const bool empty = vk::isNullValue(stored) || stored.toString().trimmed().isEmpty();
    qint64 next = 0;
    if (empty)
        next = std::max<qint64>(n, 1);
    else if (vk::nzLong(stored) < n)
        next = n;
    else
        return true;
    return DataDB.exec(s("update 自社情報 set 見積書番号max = ? where rowid = ?"), {next, rows.first().value(0)});
}

}  // namespace

// ---- the number box ------------------------------------------------------------------

void Mitumori::Propose伝票番号()
{
    txt伝票番号->setText(GetSetMax番号("見積書番号", "Get", "").toString());
    knownNo_ = txt伝票番号->text();
    loadedNo_.clear();
}

void Mitumori::txt伝票番号_LostFocus()
{
    const QString number = txt伝票番号->text();
    if (!number.isEmpty()) {
        // Only another number is read: leaving the box keeps what was typed.
        if (number != knownNo_)
            Read見積書();
        return;
    }
    if (JisyaRec.見積書番号)
        Propose伝票番号();
}

// ---- reading -------------------------------------------------------------------------

bool Mitumori::Read見積書ヘッダ()
{
    vk::Recordset rs(DataDB, s("select * from 見積書ヘッダ where 伝票番号 = ?"), {txt伝票番号->text()});
    if (!rs.ok()) {
        DataDB.setError(rs.error());
        ReportDbError(s("見積書を読込"), DataDB);
        return false;
    }
    if (rs.bof() || rs.eof())
        return false;
    rs.moveFirst();
    const auto text = [&](const char* field, const std::function<void(const QString&)>& put) {
        const QVariant v = rs.value(s(field));
        if (!vk::isNullValue(v))
            put(v.toString());
    };
    const auto firstEntry = [](vk::input::ComboBox* box) { return box->count() > 0 ? box->itemText(0) : QString(); };
    text("顧客名", [&](const QString& t) { cmb顧客名->setEditText(t); });
    text("敬称", [&](const QString& t) { cmb敬称->setEditText(t); });
    Chkクイック->setChecked(vk::isTrue(rs.value(s("クイック読込"))));
    text("ふりがな", [&](const QString& t) { txtふりがな->setText(t); });
    text("担当者", [&](const QString& t) { cmb担当->setEditText(t); });
    text("郵便番号", [&](const QString& t) { txt郵便番号->setText(t); });
    text("住所1", [&](const QString& t) { txt住所1->setText(t); });
    text("住所2", [&](const QString& t) { txt住所2->setText(t); });
    text("税区分", [&](const QString& t) { cmb税区分->setEditText(t); });
    // A stored estimate without a rank shows none, not the previous one's.
    cmbランク->setEditText(vk::nzText(rs.value(s("ランク"))));
    text("税端数", [&](const QString& t) { cmb税端数->setEditText(t); });
    text("電話番号", [&](const QString& t) { txt電話番号->setText(t); });
    text("FAX", [&](const QString& t) { txtFAX->setText(t); });
    txt納期->setText(vk::nzText(rs.value(s("納期"))));
    const auto listText = [&](const char* field, vk::input::ComboBox* box) {
        const QVariant v = rs.value(s(field));
        box->setEditText(vk::isNullValue(v) ? firstEntry(box) : v.toString());
    };
    listText("支払条件", cmb支払条件);
    listText("受渡場所", cmb受渡場所);
    listText("有効期限", cmb有効期限);
    txt件名->setText(vk::nzText(rs.value(s("件名"))));
    // The header's customer code, so that an estimate without line rows
    // still shows its customer; the first row's code takes over below.
    text("顧客コード", [&](const QString& t) { txt顧客コード->setText(t); });
    return true;
}

void Mitumori::Read見積書()
{
    const QString number = txt伝票番号->text();
    knownNo_ = number;
    loadedNo_.clear();
    Clear見積書(false);
    if (!Read見積書ヘッダ())
        return;
    loadedNo_ = number;

    bool ok = false;
    const auto rows =
        DataDB.rows(s("select 伝票区分, 顧客コード, 日付, 商品コード, 商品名, 数量, 単位, 単価, 金額, 粗利, 仕入単価, "
                      "非課税, 備考, 商品区分, 小計, ふりがな from 見積書 where 伝票番号 = ? "
                      "order by 伝票番号, 伝票区分, 行番号"),
                    {number}, &ok);
    if (!ok) {
        ReportDbError(s("見積書を読込"), DataDB);
        return;
    }
    const auto work = WorkDB.rows(s("select rowid from w見積明細 order by 行番号, rowid"), {}, &ok);
    if (!ok) {
        ReportDbError(s("明細行を読込"), WorkDB);
        return;
    }
    {
        vk::Transaction tx(WorkDB);
        ok = tx.ok();
        int next = 0;
        for (int i = 0; ok && i < rows.size(); ++i) {
            const vk::Row& r = rows.at(i);
            if (i == 0) {
                if (!vk::isNullValue(r.value(1)))
                    txt顧客コード->setText(r.value(1).toString());
                const QDateTime when = vk::toDateTime(r.value(2));
                if (when.isValid()) {
                    txt日付->setDate(when.date());
                    dt時間->setTime(when.time());
                }
            }
            if (vk::nzLong(r.value(0)) == 5 || next >= work.size())
                continue;
            ok = WorkDB.exec(s("update w見積明細 set 商品コード = ?, 商品名 = ?, 数量 = ?, 単位 = ?, 単価 = ?, 金額 = ?, "
                               "粗利 = ?, 仕入単価 = ?, 非課税 = ?, 備考 = ?, 商品区分 = ?, 小計 = ?, ふりがな = ? "
                               "where rowid = ?"),
                             {r.value(3), r.value(4), r.value(5), r.value(6), r.value(7), r.value(8), r.value(9),
                              r.value(10), vk::isTrue(r.value(11)) ? 1 : 0, r.value(12), r.value(13),
                              vk::isTrue(r.value(14)) ? 1 : 0, r.value(15), work.at(next).value(0)});
            ++next;
        }
        ok = ok && tx.commit();
    }
    if (!ok)
        ReportDbError(s("明細行を読込"), WorkDB);
    Grid明細->setFetchRowStyle(true);
    Grid明細->refresh();
    if (!txt顧客コード->text().isEmpty()) {
        CurKokyaku.code = txt顧客コード->text().trimmed().toLongLong();
        Read顧客マスタ(QStringLiteral("code"));
    }
    Calc明細();
}

// ---- checking and saving -------------------------------------------------------------

bool Mitumori::見積書EntryCheck()
{
    const auto refuse = [](const char* key, QWidget* focus) {
        ShowMsg登録(QString::fromUtf8(key), QString());
        focus->setFocus();
        return false;
    };
    if (txt伝票番号->text().isEmpty())
        return refuse("チェック", txt伝票番号);
    if (txt日付->isNull())
        return refuse("チェック", txt日付);
    if (cmb顧客名->text().isEmpty())
        return refuse("チェック", cmb顧客名);
    Grid明細->commitEdit();
    Grid明細->moveFirst();
    if (vk::nzText(Grid明細->value(c商品名)).isEmpty())
        return refuse("商品未登録", Grid明細);
    return true;
}

bool Mitumori::ConfirmNumberReplace()
{
    const QString number = txt伝票番号->text();
    if (number == loadedNo_ || number == confirmedNo_)
        return true;
    bool ok = false;
    const QVariant stored = DataDB.scalar(s("select (select count(*) from 見積書ヘッダ where 伝票番号 = ?) + "
                                            "(select count(*) from 見積書 where 伝票番号 = ?)"),
                                          {number, number}, &ok);
    if (!ok) {
        ReportDbError(s("見積書を登録"), DataDB);
        return false;
    }
    if (vk::nzLong(stored) > 0 && !ShowMsg("登録", "確認", s("登録済みの伝票番号 ") + number))
        return false;
    confirmedNo_ = number;
    return true;
}

void Mitumori::Entry見積書(bool fresh)
{
    // Checked before anything is written: the number is digits, the
    // customer code a whole number (empty: 0).
    const QString number = txt伝票番号->text();
    if (!digitsOnly(number) || number.size() > 18) {
        ShowMsg("入力", "範囲外", s("伝票番号"));
        txt伝票番号->setFocus();
        return;
    }
    qint64 customerCode = 0;
    const QString codeText = txt顧客コード->text().trimmed();
    if (!codeText.isEmpty()) {
        bool whole = false;
        customerCode = codeText.toLongLong(&whole);
        if (!whole) {
            ShowMsg("入力", "範囲外", s("顧客コード"));
            txt顧客コード->setFocus();
            return;
        }
    }
    if (!Grid明細->commitEdit()) {
        Grid明細->setFocus();
        return;
    }

    if (!ConfirmNumberReplace())
        return;
    confirmedNo_.clear();

    QVector<Line> lines;
    if (!readWorkLines(&lines)) {
        ReportDbError(s("明細行を読込"), WorkDB);
        return;
    }

    // Values of the header, as the boxes show them.
    const QDate date = txt日付->date();
    const QTime time = dt時間->value().isNull() ? QTime::currentTime() : dt時間->time();
    const QDateTime when(date, QTime(time.hour(), time.minute(), time.second()));
    const QDateTime taxWhen(date, QTime(23, 59, 50));
    const QString person = cmb担当->text();

    bool ok = false;
    {
        vk::Transaction tx(DataDB);
        ok = tx.ok();
        if (ok && JisyaRec.顧客登録) {
            qint64 matched = 0;
            ok = registerCustomer(this, cmb顧客名->text(), &matched);
            if (ok)
                customerCode = matched;
        }
        if (ok && JisyaRec.商品登録)
            ok = registerProducts(&lines);
        ok = ok && Del見積書() && Del見積書ヘッダ(number);

        // Every line with a product name, in screen order.
        QVector<const Line*> storedLines;
        for (const Line& l : lines)
            if (!l.trimmedName().isEmpty())
                storedLines.append(&l);
        for (int i = 0; ok && i < storedLines.size(); ++i) {
            const Line& l = *storedLines.at(i);
            ok = DataDB.exec(s("insert into 見積書 (伝票番号, 顧客コード, 担当者, 伝票区分, 日付, 行番号, 商品コード, 商品名, "
                               "単位, 単価, 数量, 金額, 仕入単価, 粗利, 非課税, ふりがな, 備考, 小計, 商品区分) "
                               "values (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {number, customerCode, person, when, i, vk::nzLong(l.code), l.trimmedName(), l.unit,
                              l.price, l.qty, l.amount, l.cost, l.profit, vk::isTrue(l.exempt) ? 1 : 0, l.kana,
                              l.remark, l.isSubtotal() ? 1 : 0, l.cls});
        }
        const Totals t = totalsOf(storedLines, cmb税区分->text(), cmb税端数->text(), txt日付->value());
        if (ok && !t.tax.isNull())
            ok = DataDB.exec(s("insert into 見積書 (顧客コード, 日付, 伝票番号, 伝票区分, 行番号, 商品名, 金額, 非課税) "
                               "values (?, ?, ?, 5, 1, ' 消費税', ?, 0)"),
                             {customerCode, taxWhen, number, t.tax});
        ok = ok && DataDB.exec(s("insert into 見積書ヘッダ (伝票番号, 日付, 顧客コード, 顧客名, クイック読込, ふりがな, 担当者, "
                                 "郵便番号, 住所1, 住所2, 税区分, 税端数, 電話番号, FAX, 敬称, ランク, 消費税, 税抜計, "
                                 "金額, 粗利, 納期, 支払条件, 受渡場所, 有効期限, 件名) "
                                 "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                               {number,
                                when,
                                customerCode,
                                cmb顧客名->text(),
                                Chkクイック->isChecked() ? 1 : 0,
                                txtふりがな->text(),
                                person,
                                txt郵便番号->text(),
                                txt住所1->text(),
                                txt住所2->text(),
                                cmb税区分->text(),
                                cmb税端数->text(),
                                txt電話番号->text(),
                                txtFAX->text(),
                                cmb敬称->text(),
                                nullIfEmpty(cmbランク->text()),
                                t.tax,
                                t.net,
                                t.total,
                                t.profit,
                                txt納期->text(),
                                cmb支払条件->text(),
                                cmb受渡場所->text(),
                                cmb有効期限->text(),
                                txt件名->text()});
        ok = ok && raiseCounter(number.toLongLong());
        ok = ok && tx.commit();
    }
    if (!ok) {
        // Rolled back: nothing stored, the screen as it was.
        ReportDbError(s("見積書を登録"), DataDB);
        return;
    }

    // The codes the registration gave or matched, back onto the screen.
    txt顧客コード->setText(QString::number(customerCode));
    bool codesChanged = false;
    {
        vk::Transaction tx(WorkDB);
        bool wok = tx.ok();
        for (const Line& l : lines) {
            if (!wok)
                break;
            if (l.code == l.originalCode || (vk::isNullValue(l.code) && vk::isNullValue(l.originalCode)))
                continue;
            codesChanged = true;
            wok = WorkDB.exec(s("update w見積明細 set 商品コード = ? where rowid = ?"), {l.code, l.rowid});
        }
        wok = wok && tx.commit();
        if (!wok)
            ReportDbError(s("商品コードを明細行に記入"), WorkDB);
    }
    if (codesChanged)
        Grid明細->refresh();
    if (JisyaRec.顧客登録)
        AddCmd顧客名in見積();

    if (fresh) {
        Clear見積書(true);
        Propose伝票番号();
    } else {
        knownNo_ = number;
        loadedNo_ = number;
    }
    txt伝票番号->setFocus();
}

// ---- registration alone ------------------------------------------------------------------

void Mitumori::AutoEntry顧客マスタin見積書(const QString& name)
{
    if (!JisyaRec.顧客登録 || name.isEmpty())
        return;
    qint64 code = 0;
    bool ok = false;
    {
        vk::Transaction tx(DataDB);
        ok = tx.ok() && registerCustomer(this, name, &code) && tx.commit();
    }
    if (!ok) {
        ReportDbError(s("顧客を登録"), DataDB);
        return;
    }
    txt顧客コード->setText(QString::number(code));
}

void Mitumori::AutoEntry商品in見積書()
{
    if (!JisyaRec.商品登録)
        return;
    Grid明細->commitEdit();
    QVector<Line> lines;
    if (!readWorkLines(&lines)) {
        ReportDbError(s("明細行を読込"), WorkDB);
        return;
    }
    bool ok = false;
    {
        vk::Transaction tx(DataDB);
        ok = tx.ok() && registerProducts(&lines) && tx.commit();
    }
    if (!ok) {
        ReportDbError(s("商品を登録"), DataDB);
        return;
    }
    {
        vk::Transaction tx(WorkDB);
        ok = tx.ok();
        for (const Line& l : lines)
            if (ok && !l.trimmedName().isEmpty() && !l.isSubtotal())
                ok = WorkDB.exec(s("update w見積明細 set 商品コード = ? where rowid = ?"), {l.code, l.rowid});
        ok = ok && tx.commit();
    }
    if (!ok)
        ReportDbError(s("商品コードを明細行に記入"), WorkDB);
    Grid明細->refresh();
}

// ---- deletes ---------------------------------------------------------------------------

bool Mitumori::Del見積書()
{
    vk::Transaction tx(DataDB);
    return tx.ok() && DataDB.exec(QStringLiteral("delete from 見積書 where 伝票番号 = ?"), {txt伝票番号->text()}) &&
           tx.commit();
}

bool Mitumori::Del見積書ヘッダ(const QString& number)
{
    vk::Transaction tx(DataDB);
    return tx.ok() && DataDB.exec(QStringLiteral("delete from 見積書ヘッダ where 伝票番号 = ?"), {number}) &&
           tx.commit();
}

void Mitumori::Show見積一覧()
{
    vk::Form* list = vk::Forms::load(QStringLiteral("MitumoriList"));
    if (!list)
        return;
    list->setWindowStateNormal();
    list->Show();
}
