#pragma once
// Helpers for driving the estimate screen on real files.
#include "core/ModVok.h"
#include "estimate/Mitumori.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace esttest {

// A fresh data folder and a recorder answering the message boxes.
struct Env {
    std::unique_ptr<vktest::DataFolder> data;
    std::unique_ptr<vk::dlg::Recorder> rec;
    bool ok = false;
    Env()
    {
        data = std::make_unique<vktest::DataFolder>();
        rec = std::make_unique<vk::dlg::Recorder>();
        ok = data->ok();
        MitumoriOpenNo.clear();
    }
    ~Env()
    {
        vk::Forms::unloadAll();
        rec.reset();
        data.reset();
    }
};

// Changes settings in the 自社情報 row and loads them.
inline bool setSetting(const QString& field, const QVariant& v)
{
    const bool ok = vktest::DataExec("update 自社情報 set " + vk::quoteId(field) + " = ?", {v});
    Load自社情報();
    return ok;
}

inline Mitumori* openScreen()
{
    auto* f = qobject_cast<Mitumori*>(vk::Forms::show("Mitumori"));
    if (!f)
        return nullptr;
    QApplication::setActiveWindow(f);
    if (!QTest::qWaitForWindowActive(f))
        return nullptr;
    QCoreApplication::processEvents();
    return f;
}

// Types key by key into whatever widget; non-ASCII characters arrive as key
// events carrying their text.
inline void typeText(QWidget* w, const QString& s)
{
    for (QChar c : s) {
        if (c.unicode() < 128 && c.isPrint())
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

inline QWidget* focused()
{
    return QApplication::focusWidget();
}

// Types a text into a cell of the line grid and presses a key to commit it.
inline void typeCell(Mitumori* f, int row, int col, const QString& text, Qt::Key commit = Qt::Key_Tab)
{
    vk::grid::Grid* g = f->Grid明細;
    g->setFocus();
    g->setCurrentCell(row, col);
    for (QChar c : text)
        typeText(g->focusTarget(), QString(c));  // the editor takes over after the first key
    QTest::keyClick(g->focusTarget(), commit);
}

// Writes a line straight into the table (fixture), then shows it.
inline bool putLine(Mitumori* f, int line, const QString& name, const QVariant& amount, bool exempt = false,
                    bool subtotal = false)
{
    const bool ok = vktest::WorkExec("update w見積明細 set 商品名 = ?, 金額 = ?, 非課税 = ?, 小計 = ? where 行番号 = ?",
                                     {name.isNull() ? QVariant() : QVariant(name), amount, exempt ? 1 : 0,
                                      subtotal ? 1 : 0, line});
    f->Grid明細->refresh();
    return ok;
}

// The estimate screen made ready to print from its paper box: the customer
// "山田商店", the tax class when one is given, the paper, and the given
// number of lines "品i" at i × 100. Null when it failed.
inline Mitumori* openForPrint(const QString& paper, const QString& taxClass = {}, int lines = 0)
{
    Mitumori* f = openScreen();
    if (!f)
        return nullptr;
    f->cmb顧客名->setEditText("山田商店");
    if (!taxClass.isEmpty())
        f->cmb税区分->setText(taxClass);
    f->cmb見積書用紙->setText(paper);
    for (int i = 1; i <= lines; ++i) {
        if (!putLine(f, i, QStringLiteral("品%1").arg(i), i * 100))
            return nullptr;
    }
    return f;
}

// The registration panel's preview and print buttons: the panel opened
// with 登録, then ﾌﾟﾚﾋﾞｭｰ or 印刷 clicked.
inline void pressPreview(Mitumori* f)
{
    QTest::mouseClick(f->cmd登録, Qt::LeftButton);
    QTest::mouseClick(f->cmd登録サブ[2], Qt::LeftButton);
}
inline void pressPrint(Mitumori* f)
{
    QTest::mouseClick(f->cmd登録, Qt::LeftButton);
    QTest::mouseClick(f->cmd登録サブ[3], Qt::LeftButton);
}

inline QVariant cell(Mitumori* f, int row, int col)
{
    return f->Grid明細->valueAt(row, col);
}

inline QString lineNames(Mitumori* f, int count)
{
    QStringList names;
    for (int i = 0; i < count && i < f->Grid明細->rowCount(); ++i)
        names << vk::nzText(cell(f, i, Mitumori::c商品名));
    return names.join(',');
}

inline bool numberedOneToN(Mitumori* f)
{
    for (int i = 0; i < f->Grid明細->rowCount(); ++i)
        if (vk::nzLong(cell(f, i, Mitumori::c行番号)) != i + 1)
            return false;
    return true;
}

inline QVariant boxValue(vk::input::ImNumber* n)
{
    return n->value();
}

inline bool addProduct(qint64 code, const QString& name, const QVariant& unit, const QVariant& price,
                       const QVariant& cost, const QVariant& profit = {}, bool exempt = false,
                       const QVariant& cls = {}, const QVariant& kana = {})
{
    return vktest::DataExec("insert into 商品マスタ (code, 商品名, 単位, 単価, 仕入単価, 粗利, 非課税, 商品区分, ふりがな) "
                            "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            {code, name, unit, price, cost, profit, exempt ? 1 : 0, cls, kana});
}

inline bool addCustomer(qint64 code, const QString& name, const QString& kana, bool quick,
                        const QString& zip = {}, const QString& addr1 = {}, const QString& tel = {},
                        const QVariant& taxClass = {}, const QVariant& rounding = {},
                        const QString& honorific = {})
{
    return vktest::DataExec("insert into 顧客マスタ (code, 顧客名, ふりがな, 郵便番号, 住所1, 電話番号, 税区分, 税端数, "
                            "敬称, クイック読込) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            {code, name, kana, zip, addr1, tel, taxClass, rounding, honorific, quick ? 1 : 0});
}

// Drags a line of the grid onto another with the mouse.
inline void dragLine(Mitumori* f, int fromRow, int toRow)
{
    vk::grid::Grid* g = f->Grid明細;
    QTableView* v = g->splitView(0);
    QWidget* vp = v->viewport();
    g->setFirstRow(qMax(0, qMin(fromRow, toRow) - 2));
    auto centre = [&](int row) { return v->visualRect(v->model()->index(row, Mitumori::c商品名)).center(); };
    const QPoint a = centre(fromRow), b = centre(toRow);
    QTest::mousePress(vp, Qt::LeftButton, {}, a);
    for (int i = 1; i <= 4; ++i) {
        const QPoint p = a + (b - a) * i / 4 + QPoint(0, i == 1 ? QApplication::startDragDistance() + 1 : 0);
        QMouseEvent mv(QEvent::MouseMove, p, vp->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &mv);
    }
    QTest::mouseRelease(vp, Qt::LeftButton, {}, b);
}

inline QStringList items(QComboBox* c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

}  // namespace esttest
