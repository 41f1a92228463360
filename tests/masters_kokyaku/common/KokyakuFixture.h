/*
 * Builds the data and the screen a customer test starts from, and reads back the outcome. Rows go
 * into the data file first, since the screen fills the work table w顧客一覧 when it opens or reads
 * again. From then on list order and marks are read from that work table, not from the grid.
 * Clicks take their point and their target widget from the same split of the grid.
 */
#pragma once
// Customers written straight into the data file, the customer screen opened
// from the main menu, and lookup classes that answer like the customer and
// postal lookups.
#include "../../core_screens/ScreenTest.h"
#include "core/ModVok.h"
#include "masters/Kokyaku.h"
#include "platform/com/ClassFactory.h"
#include "platform/report/Preview.h"

#include <QPushButton>
#include <QTableView>

namespace kokyakutest {

// Filled by position, so the member order matters. Members left out stay invalid QVariants and are
// stored as Null: {8, "Null商会"} sets a code and a name only.
struct Cust {
    qint64 code = 0;
    QVariant name{}, kana{}, zip{}, addr1{}, addr2{}, tel{}, fax{}, kubun{}, honorific{}, tax{}, rounding{}, memo{},
        quick{};
};

inline bool AddCustomer(const Cust& c)
{
    return vktest::DataExec(
        QStringLiteral("insert into 顧客マスタ (code, 顧客名, ふりがな, 郵便番号, 住所1, 住所2, 電話番号, FAX, "
                       "顧客区分, 敬称, 税区分, 税端数, 備考, クイック読込) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {c.code, c.name, c.kana, c.zip, c.addr1, c.addr2, c.tel, c.fax, c.kubun, c.honorific, c.tax, c.rounding,
         c.memo, c.quick});
}

// A short master: five customers in three classes, one class with a quote.
inline bool AddFive()
{
    // Stored out of code order, so a list read by code (1, 3, 5, 7, 12) differs from the insert
    // order. The highest code, 12, makes 13 the next one proposed.
    const QList<Cust> cs = {
        {3, "山田商店", "やまだ", "1000001", "東京都千代田区千代田", "1-1", "03-1111-1111", "03-1111-1112", "小売",
         "様"},
        {1, "青木工業", "あおき", "5300001", "大阪府大阪市北区梅田", QVariant(), "06-2222-2222", QVariant(), "製造",
         "御中"},
        {7, "O'Neil 商会", "おにーる", "100-0005", "東京都千代田区丸の内", "2-2", QVariant(), QVariant(), "O'Neil",
         QVariant()},
        {12, "佐藤建設", "さとう", QVariant(), "愛知県名古屋市", QVariant(), "052-333-3333", QVariant(), "製造",
         "殿"},
        {5, "井上商事", "いのうえ", "0600001", "北海道札幌市中央区", "北一条西", QVariant(), QVariant(), "小売",
         " 様 "},
    };
    for (const Cust& c : cs)
        if (!AddCustomer(c))
            return false;
    return true;
}

// The codes of w顧客一覧 in the list's order.
inline QList<qint64> ListedCodes()
{
    QList<qint64> out;
    for (const auto& r : WorkDB.rows(QStringLiteral("select code from w顧客一覧 order by rowid")))
        out << r.value(0).toLongLong();
    return out;
}

// Same rowid order as ListedCodes(), so equal indexes mean the same customer: with AddFive(), {0,
// 1, 0, 0, 0} marks customer 3.
inline QList<int> Marks()
{
    QList<int> out;
    for (const auto& r : WorkDB.rows(QStringLiteral("select チェック from w顧客一覧 order by rowid")))
        out << r.value(0).toInt();
    return out;
}

// Writes to the work table only; a test that needs the grid to show the marks refreshes it
// afterwards.
inline bool MarkCodes(const QList<qint64>& codes)
{
    for (qint64 c : codes)
        if (!vktest::WorkExec(QStringLiteral("update w顧客一覧 set チェック = 1 where code = ?"), {c}))
            return false;
    return true;
}

inline Kokyaku* OpenScreen()
{
    auto* menu = vk::Forms::show("FrmMainMenu");
    if (!menu)
        return nullptr;
    screentest::child<QPushButton>(menu, "cmd顧客情報")->click();
    auto* f = qobject_cast<Kokyaku*>(vk::Forms::get("Kokyaku"));
    // Focus checks need an active window, so a screen that can't be activated counts as not
    // opened.
    if (f && !screentest::activate(f))
        return nullptr;
    return f;
}

// The point is relative to the viewport of the split holding col; send the click to Viewport() for
// a column of that split.
inline QPoint CellCentre(vk::grid::Grid* g, int row, int col)
{
    auto* v = g->splitView(g->splitOf(col));
    return v->visualRect(v->model()->index(row, col)).center();
}

inline QWidget* Viewport(vk::grid::Grid* g, int col)
{
    return g->splitView(g->splitOf(col))->viewport();
}

inline bool Within(QWidget* control)
{
    QWidget* w = QApplication::focusWidget();
    // Focus may sit in an inner widget, such as a combo box's line edit, and isAncestorOf() is
    // false for the control itself.
    return w && (w == control || control->isAncestorOf(w));
}

// Keeps the pages of every preview window the recorder is asked to show.
inline void CatchPreviews(vk::dlg::Recorder& rec, QList<vk::rpt::Document>& shown)
{
    // Holds shown by reference, so the list must outlive any preview the recorder handles.
    rec.modalHandlers.push_back({"preview", [&shown](QDialog* d) {
                                     if (auto* pv = dynamic_cast<vk::rpt::PreviewDialog*>(d))
                                         shown << pv->document();
                                     return int(QDialog::Rejected);
                                 }});
}

inline bool SetEra(const QVariant& era)
{
    const bool ok = vktest::DataExec(QStringLiteral("update 自社情報 set 年号 = ?"), {era});
    Load自社情報();
    // Set directly after the load, so the era in memory follows the argument, with Null as an
    // empty text.
    JisyaRec.年号 = era.isNull() ? QString() : era.toString();
    return ok;
}

}  // namespace kokyakutest
