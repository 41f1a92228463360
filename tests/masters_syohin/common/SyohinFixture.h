#pragma once
// The product screen on real files: products and code-list entries written
// straight into the data file, the screen opened from the main menu, cells
// typed into as a person would.
#include "../../core_screens/ScreenTest.h"
#include "../../estimate/EstimateTest.h"
#include "core/ModVok.h"
#include "masters/syohin/SyohinScreen.h"

#include <QPushButton>
#include <QTableView>
#include <memory>

namespace syohintest {

using namespace screentest;
using esttest::Env;  // a fresh data folder and a recorder answering the message boxes
using esttest::setSetting;

inline bool addProduct(qint64 code, const QString& name, const QVariant& cls = {}, const QVariant& unit = {},
                       const QVariant& price = {}, const QVariant& cost = {}, const QVariant& profit = {},
                       bool exempt = false, const QVariant& kana = {})
{
    return vktest::DataExec("insert into 商品マスタ (code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, 非課税, ふりがな) "
                            "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            {code, name, cls, unit, price, cost, profit, exempt ? 1 : 0, kana});
}

// Names a code-list entry (kcode, code "01".."99").
inline bool setCode(const QString& kcode, const QString& code, const QVariant& name, const QVariant& order = 99)
{
    return vktest::DataExec("update コードマスタ set sname = ?, 表示順 = ? where kcode = ? and code = ?",
                            {name, order, kcode, code});
}

// The screen, opened by the main menu's button and active.
inline syohin* openScreen()
{
    auto* menu = vk::Forms::show("FrmMainMenu");
    if (!menu)
        return nullptr;
    child<QPushButton>(menu, "cmd商品情報")->click();
    auto* f = qobject_cast<syohin*>(vk::Forms::get("syohin"));
    if (f && !activate(f))
        return nullptr;
    return f;
}

inline QVariant storedValue(qint64 code, const QString& field)
{
    return vktest::Scalar("select " + vk::quoteId(field) + " from 商品マスタ where code = ?", {code});
}

inline int productCount()
{
    return vktest::Scalar("select count(*) from 商品マスタ").toInt();
}

// The names listed in w商品マスタ, in table order.
inline QStringList listedNames()
{
    QStringList out;
    for (const auto& r : WorkDB.rows("select 商品名 from w商品マスタ order by rowid"))
        out << vk::nzText(r.value(0));
    return out;
}

inline QVariant workValue(const QString& name, const QString& field)
{
    return vktest::WorkScalar("select " + vk::quoteId(field) + " from w商品マスタ where 商品名 = ?", {name});
}

// The centre of a cell in its split's viewport.
inline QPoint cellCentre(vk::grid::Grid* g, int row, int col)
{
    auto* v = g->splitView(g->splitOf(col));
    return v->visualRect(v->model()->index(row, col)).center();
}

inline QWidget* viewportOf(vk::grid::Grid* g, int col)
{
    return g->splitView(g->splitOf(col))->viewport();
}

inline void clickCell(vk::grid::Grid* g, int row, int col)
{
    QTest::mouseClick(viewportOf(g, col), Qt::LeftButton, {}, cellCentre(g, row, col));
}

// Types a text into a cell (key by key, as a person would) and presses a
// key to commit it.
inline void typeCell(vk::grid::Grid* g, int row, int col, const QString& text, Qt::Key commit = Qt::Key_Tab)
{
    g->setFocus();
    g->setCurrentCell(row, col);
    for (int i = 0; i < text.size(); ++i)
        typeText(g->focusTarget(), text.mid(i, 1));  // the editor takes over after the first key
    QTest::keyClick(g->focusTarget(), commit);
}

inline bool within(QWidget* control)
{
    QWidget* w = QApplication::focusWidget();
    return w && (w == control || control->isAncestorOf(w));
}

}  // namespace syohintest
