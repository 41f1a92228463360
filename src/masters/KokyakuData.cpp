// The customer screen's list (w顧客一覧 from the customer store) and its
// detail panel (one store::Customer).
#include "masters/Kokyaku.h"

#include "core/ModVok.h"
#include "core/ScreenParts.h"
#include "core/msg.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Sys.h"
#include "store/CodeListStore.h"
#include "store/CustomerStore.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>

namespace Col = kokyaku;

namespace {

// A customer code typed in the code box: a whole number above 0 (blanks
// around it and leading zeros allowed); nothing for any other text.
std::optional<qint64> wholeCode(const QString& text)
{
    // Only the digits 0 to 9 pass, which keeps out signs, decimal points and full-width digits
    // before the conversion is tried. " 007 " gives 7, while "0", "-5" and "12a" give nothing. A
    // run of digits too long for qint64 passes the loop but fails in toLongLong, so it gives
    // nothing too.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (QChar c : t)
        if (!(c >= u'0' && c <= u'9'))
            return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n <= 0)
        return std::nullopt;
    return n;
}

store::CustomerStore::Order orderOf(const QString& choice)
{
    using Order = store::CustomerStore::Order;
    // The texts compared here must stay the same as the items Forminit puts into cmb表示順. A changed
    // item would silently fall through to the order by ふりがな.
    if (choice.isEmpty() || choice == QStringLiteral("登録順"))
        return Order::Code;
    if (choice == QStringLiteral("新規登録順"))
        return Order::CodeDescending;
    if (choice == QStringLiteral("顧客名順"))
        return Order::Name;
    return Order::Kana;  // ふりがな順 and any other text
}

}  // namespace

// ---- the list's model -------------------------------------------------------------------------

KokyakuListModel::KokyakuListModel(vk::Database& db, QObject* parent)
    : vk::grid::WorkTableModel(db, QStringLiteral("w顧客一覧"), {}, {}, parent)
{
    // Grid column -> field of the table.
    const QStringList shown = {QStringLiteral("チェック"), QStringLiteral("code"),     QStringLiteral("顧客名"),
                               QStringLiteral("郵便番号"), QStringLiteral("住所1"),    QStringLiteral("住所2"),
                               QStringLiteral("電話番号"), QStringLiteral("顧客区分"), QStringLiteral("ふりがな"),
                               QStringLiteral("FAX"),      QStringLiteral("敬称")};
    // The base class is named explicitly because the overriding fields() is itself built from
    // map_, which is still empty here. A field the table lacks gets -1 from indexOf, and tableCol
    // then hands on that -1.
    const QStringList table = WorkTableModel::fields();
    for (const QString& f : shown)
        map_ << int(table.indexOf(f));
}

int KokyakuListModel::tableCol(int col) const
{
    // -1 stands both for a column outside the grid and for a field missing from the table, so
    // callers need only one test.
    return col >= 0 && col < map_.size() ? map_[col] : -1;
}

QStringList KokyakuListModel::fields() const
{
    const QStringList table = WorkTableModel::fields();
    QStringList out;
    // The names come out in grid order, not table order, so that position i here matches column i
    // of value and setValue. A missing field keeps its place as an empty name, which stops the
    // later columns from shifting.
    for (int c : map_)
        out << table.value(c);
    return out;
}

QVariant KokyakuListModel::value(int row, int col) const
{
    const int c = tableCol(col);
    return c < 0 ? QVariant() : WorkTableModel::value(row, c);
}

bool KokyakuListModel::setValue(int row, int col, const QVariant& v)
{
    const int c = tableCol(col);
    if (c < 0) {
        // The base class is not reached on this path, so the error text is set here for whoever
        // reads it after the false result.
        lastError_ = QStringLiteral("no such column");
        return false;
    }
    return WorkTableModel::setValue(row, c, v);
}

// ---- set-up ----------------------------------------------------------------------------------------

void Kokyaku::Forminit()
{
    // The model is made once and belongs to the form. A later Forminit call keeps it and only sets
    // the layout and the choices again.
    if (!dat顧客一覧) {
        dat顧客一覧 = new KokyakuListModel(WorkDB, this);
        Grid顧客一覧->setModel(dat顧客一覧);
    }
    vk::grid::Grid* g = Grid顧客一覧;
    struct ColumnLayout {
        int col;
        const char* caption;
        Qt::Alignment align;
        int width;
    };
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // Widths are in twips, 1440 to the inch, so the check column's 380 is about a quarter of an
    // inch. Columns are addressed by their constants, so the order of these entries does not
    // matter.
    const ColumnLayout columns[] = {
        {Col::colCheck, "", Qt::AlignCenter, 380},
        {Col::col顧客名, "顧客名", left, 4000},
        {Col::col郵便番号, "郵便番号", Qt::AlignCenter, 1200},
        {Col::col住所1, "住所1", left, 4500},
        {Col::col住所2, "住所2", left, 3200},
        {Col::col電話番号, "電話番号", Qt::AlignCenter, 1600},
        {Col::col顧客区分, "顧客区分", left, 2100},
        {Col::colふりがな, "ふりがな", left, 2100},
    };
    for (const ColumnLayout& s : columns) {
        g->setColumnVisible(s.col, true);
        g->setCaption(s.col, QString::fromUtf8(s.caption));
        g->setAlignment(s.col, s.align);
        g->setWidthTwips(s.col, s.width);
    }
    // Hidden columns still hold their values: SetFocusTargetLine顧客リスト finds its row through
    // colCode.
    for (int c : {int(Col::colCode), int(Col::colFAX), int(Col::col敬称)})
        g->setColumnVisible(c, false);
    for (int c = 0; c < g->columnCount(); ++c)
        g->setLocked(c, true);  // marks change by a click only
    g->setCheckBox(Col::colCheck, true);
    g->setCheckSide(Col::colCheck, 17);

    cmb表示順->setItems({QStringLiteral("登録順"), QStringLiteral("ふりがな順"), QStringLiteral("顧客名順"),
                         QStringLiteral("新規登録順")});
    cmb税区分->setItems({QStringLiteral("外税"), QStringLiteral("内税"), QStringLiteral("非課税")});
    cmb税端数->setItems({QStringLiteral("切り捨て"), QStringLiteral("四捨五入"), QStringLiteral("切り上げ")});
    setListModeControls(true);

    g->refresh();
    g->setFrozenColumns({Col::colCheck, Col::col顧客名});
    g->refresh();
}

// ---- the list ----------------------------------------------------------------------------------------

void Kokyaku::Read顧客一覧()
{
    Pbar->setValue(10);
    Pbar->show();
    // The copy below runs on this same thread, so the bar must be painted at once. A normal paint
    // event would wait until the work was over.
    Pbar->repaint();

    // The list is copied inside SQLite, without passing through the program.
    store::CustomerStore customers(DataDB);
    const QString filter = cmb顧客区分選択->text();
    int handled = 0;
    if (!customers.copyList(filter, orderOf(cmb表示順->text()), WorkDB, QStringLiteral("w顧客一覧"), &handled)) {
        ReportDbError(QStringLiteral("顧客一覧を読込"), WorkDB);
        // After a failed copy the work table is emptied, so the grid shows no rows and the count
        // shows 0 instead of a list that may be stale or partial.
        WorkDB.exec(QStringLiteral("delete from w顧客一覧"));
        handled = 0;
    }

    Grid顧客一覧->refresh();
    QString count = QString::number(handled);
    // With a class filter the label shows both numbers, for example "12 / 340". Without one, or
    // when the total cannot be read, only the number of listed customers appears.
    if (!filter.isEmpty()) {
        bool ok = false;
        const qint64 all = customers.count({}, &ok);
        if (ok)
            count += QStringLiteral(" / ") + QString::number(all);
    }
    lbl登録数->setText(count);
    Pbar->hide();
    focusList();
}

void Kokyaku::Clear顧客一覧()
{
    Grid顧客一覧->cancelEdit();
    if (!WorkDB.exec(QStringLiteral("delete from w顧客一覧")))
        ReportDbError(QStringLiteral("顧客一覧を消去"), WorkDB);
    Grid顧客一覧->refresh();
    Cn顧客詳細->hide();
}

void Kokyaku::OnOff顧客リスト(bool flag)
{
    Grid顧客一覧->commitEdit();
    // One statement sets the mark of every row in the work table, going past the model, so the
    // grid has to be refreshed afterwards to show it.
    if (!WorkDB.exec(QStringLiteral("update w顧客一覧 set チェック = ?"), {flag ? 1 : 0}))
        ReportDbError(QStringLiteral("チェックを変更"), WorkDB);
    Grid顧客一覧->refresh();
    focusList();
}

void Kokyaku::SetFocusTargetLine顧客リスト(const QString& code)
{
    vk::grid::Grid* g = Grid顧客一覧;
    g->moveFirst();
    while (!g->eof() && g->currentRow() >= 0) {
        // The comparison is by text, so the code must be written as the list holds it: "7" is
        // found, "007" is not. A match leaves that row current; without one the walk runs on to
        // the end of the list.
        if (vk::nzText(g->value(Col::colCode)) == code)
            return;
        g->moveNext();
    }
}

void Kokyaku::SetComb顧客()
{
    store::CodeListStore codes(DataDB);
    bool ok = false;
    const QStringList honorifics = codes.names(QStringLiteral("敬称"), store::CodeListStore::Order::Code, &ok);
    // A failed read leaves the box with no choices and shows no message. ok is reused for the
    // second read, whose result decides both class boxes.
    cmb敬称->setItems(ok ? honorifics : QStringList());
    const QStringList classes = codes.names(QStringLiteral("顧客区分"), store::CodeListStore::Order::Code, &ok);
    cmb顧客区分選択->setItems(ok ? classes : QStringList());
    cmb顧客区分->setItems(ok ? classes : QStringList());
}

bool Kokyaku::markedRows(QVector<qint64>* codes, QStringList* names)
{
    bool ok = false;
    // Either pointer may be null when the caller needs only one of the lists. When both are given
    // they grow in step, so the same index means the same customer, which Delete顧客削除 relies on.
    const auto rows = WorkDB.rows(
        QStringLiteral("select code, 顧客名 from w顧客一覧 where %1 order by rowid")
            .arg(vk::trueCondition(QStringLiteral("チェック"))),
        {}, &ok);
    for (const vk::Row& r : rows) {
        if (codes)
            codes->push_back(vk::nzLong(r.value(0)));
        if (names)
            *names << vk::nzText(r.value(1));
    }
    return ok;
}

void Kokyaku::Delete顧客削除()
{
    vk::grid::Grid* g = Grid顧客一覧;
    if (!dat顧客一覧 || g->currentRow() < 0 || g->currentRow() >= dat顧客一覧->rows())
        return;
    bool any = false;
    // The search stops at the first mark. Without any mark the method ends before the question is
    // asked, with the focus on cmb表示順.
    for (int r = 0; r < dat顧客一覧->rows() && !any; ++r)
        any = vk::isTrue(dat顧客一覧->value(r, Col::colCheck));
    g->moveFirst();
    if (!any) {
        cmb表示順->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!ShowMsg(QStringLiteral("削除"), QStringLiteral("伝票確認2"), QStringLiteral("指定された顧客")))
        return;
    // The marks are read from the work table by SQL next, so an open edit has to be written there
    // first.
    g->commitEdit();

    QVector<qint64> codes;
    QStringList names;
    if (!markedRows(&codes, &names)) {
        ReportDbError(QStringLiteral("顧客を削除"), WorkDB);
        return;
    }
    // Customers that a stored estimate names (its lines or its header) stay.
    QVector<store::CustomerStore::Refused> refused;
    if (!store::CustomerStore(DataDB).removeUnlessUsed(codes, &refused)) {
        ReportDbError(QStringLiteral("顧客を削除"), DataDB);
        return;
    }
    for (const auto& r : refused) {
        // The name is looked up by the position of the code: with codes 3 and 8 marked, a refused
        // 8 has index 1 and takes the second name. A code not found gives index -1, and r.name is
        // used instead.
        const QString name = names.value(int(codes.indexOf(r.code)), r.name);
        ShowMsg(QStringLiteral("削除"), QStringLiteral("削除不可能"), name + QStringLiteral("は見積書で登録済みなので"));
    }
    // The list is read again even when some customers were refused, since others of the same run
    // may have been removed.
    Read顧客一覧();
}

// ---- the detail panel ------------------------------------------------------------------------------------

void Kokyaku::Read顧客詳細()
{
    if (txt顧客コード->text().isEmpty())
        return;
    // Clearing before the lookup matters because put skips fields without a value: these then keep
    // the blank or default set here, not the previous customer's data. The code is kept, as it is
    // still needed for the lookup.
    顧客詳細クリア(false);
    const auto code = wholeCode(txt顧客コード->text());
    if (!code)
        return;  // no customer has such a code
    bool ok = false;
    const auto found = store::CustomerStore(DataDB).find(*code, &ok);
    // ok separates a failed read, which is reported, from a code that simply has no customer yet.
    if (!ok) {
        ReportDbError(QStringLiteral("顧客を読込"), DataDB);
        return;
    }
    if (!found)
        return;  // a new customer of this code
    const store::Customer& c = *found;
    auto put = [](auto* box, const store::Text& t) {
        if (t)
            box->setText(*t);
    };
    // The box now shows the code in its plain form, so a typed "007" becomes "7".
    txt顧客コード->setText(QString::number(c.code));
    put(txt顧客名, c.顧客名);
    put(txt住所1, c.住所1);
    put(txt住所2, c.住所2);
    put(cmb敬称, c.敬称);
    put(cmb顧客区分, c.顧客区分);
    put(txtふりがな, c.ふりがな);
    put(cmb税区分, c.税区分);
    put(cmb税端数, c.税端数);
    put(txt電話番号, c.電話番号);
    put(txt郵便番号, c.郵便番号);
    put(txt備考, c.備考);
    if (c.クイック読込)
        Chkクイック->setChecked(*c.クイック読込);
}

store::Customer Kokyaku::panelCustomer(qint64 code) const
{
    store::Customer c;
    // The code comes from the caller, already checked by wholeCode, and is not read from the box
    // again.
    c.code = code;
    c.顧客名 = NotNull(txt顧客名->text());
    c.顧客区分 = NotNull(cmb顧客区分->text());
    c.住所1 = NotNull(txt住所1->text());
    c.住所2 = NotNull(txt住所2->text());
    c.敬称 = NotNull(cmb敬称->text());
    c.電話番号 = NotNull(txt電話番号->text());
    c.郵便番号 = NotNull(txt郵便番号->text());
    c.ふりがな = NotNull(txtふりがな->text());
    c.税区分 = NotNull(cmb税区分->text());
    c.税端数 = NotNull(cmb税端数->text());
    c.備考 = NotNull(txt備考->text());
    c.クイック読込 = Chkクイック->isChecked();
    return c;
}

bool Kokyaku::Entry顧客詳細()
{
    if (txt顧客コード->text().isEmpty()) {
        // Nothing is registered without a code, and the user is told so.
        ShowMsg(QStringLiteral("登録"), QStringLiteral("コード指定"), QString());
        txt顧客コード->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Answering no also returns true, although nothing was written and the panel keeps its
    // contents. A true result therefore does not prove that the customer was stored.
    if (!ShowMsg(QStringLiteral("登録"), QStringLiteral("確認"), txt顧客名->text()))
        return true;
    const auto code = wholeCode(txt顧客コード->text());
    if (!code) {
        // Nothing is written and the panel keeps what was typed.
        ShowMsg(QStringLiteral("入力"), QStringLiteral("必須入力なし"), QStringLiteral("顧客コードが正しく"));
        return false;
    }
    // The stored row of the code goes and the panel's row comes in one
    // transaction: a failed write keeps the stored row, and the panel.
    if (!store::CustomerStore(DataDB).replace(panelCustomer(*code), true)) {
        ReportDbError(QStringLiteral("顧客を登録"), DataDB);
        return false;
    }
    // This is reached only after the write succeeded, so a failed registration does not touch the
    // number kept for 顧客コード.
    GetSetMax番号(QStringLiteral("顧客コード"), QStringLiteral("Set"), *code);
    顧客詳細クリア(true);
    txt顧客コード->setFocus(Qt::OtherFocusReason);
    return true;
}

void Kokyaku::顧客詳細クリア(bool withCode)
{
    // Read顧客詳細 passes false to keep the code it is about to look up; Entry顧客詳細 passes true to
    // leave the panel ready for the next customer.
    if (withCode)
        txt顧客コード->setText(QString());
    for (vk::input::ImText* t : {txtふりがな, txt顧客名})
        t->setText(QString());
    cmb敬称->setText(QString());
    for (vk::input::ImText* t : {txt電話番号, txt郵便番号, txt住所1, txt住所2})
        t->setText(QString());
    cmb税区分->setItems({QStringLiteral("外税"), QStringLiteral("内税"), QStringLiteral("非課税")});
    cmb税端数->setItems({QStringLiteral("切り捨て"), QStringLiteral("四捨五入"), QStringLiteral("切り上げ")});
    // New customers start with the tax settings and quick-load choice held in JisyaRec. The texts
    // are set after the items have been filled in.
    cmb税区分->setText(JisyaRec.税区分);
    cmb税端数->setText(JisyaRec.税端数);
    Chkクイック->setChecked(JisyaRec.顧客クイック);
    txt備考->setText(QString());
    // The code lists are read from the store again at each clear, so changed names turn up here.
    // This also refills cmb顧客区分選択, the filter box of the list.
    SetComb顧客();
}
