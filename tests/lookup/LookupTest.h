#pragma once
// Driving the product and customer lookups as the program does: the
// libraries loaded from the build's lookup folder, one object per lookup,
// its dialog run modally and driven by real keys and clicks while it is open.
#include "core/ModVok.h"
#include "core_screens/ScreenTest.h"
#include "lookup/custfind/ClsCustFind.h"
#include "lookup/itemfind/ClsItemFind.h"
#include "platform/com/ClassFactory.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DropDown.h"
#include "platform/grid/Grid.h"
#include "platform/input/Input.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace lookuptest {

inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Waits until the dialog is the active window (the one that takes the
// keys), not merely shown over an active one.
inline bool WaitUntilActive(QWidget* w)
{
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 5000);
}

// The dialog of a lookup kind ("ClsItemFind", "ClsCustFind"), run modally as
// a person's would: once it is open and active, drive runs with it; a
// dialog that drive leaves open is then closed as by the window's close box.
// parent (when given) receives the window the dialog was modal to.
inline void OnDialog(vk::dlg::Recorder& rec, const QString& kind, std::function<void(QDialog*)> drive,
                     QWidget** parent = nullptr)
{
    rec.modalHandlers.clear();
    rec.modalHandlers.push_back({kind, [drive, parent](QDialog* d) {
                                     if (parent)
                                         *parent = d->parentWidget();
                                     QTimer::singleShot(0, d, [drive, d] {
                                         if (WaitUntilActive(d) && drive)
                                             drive(d);
                                         if (d->isVisible())
                                             d->reject();
                                     });
                                     return d->exec();
                                 }});
}

// A control of a dialog by its name.
template <class T = QWidget>
T* ctl(QDialog* d, const char* name)
{
    return d->findChild<T*>(QString::fromUtf8(name));
}

inline void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), k, m);
}

// Types key by key into the focused widget; non-ASCII characters arrive as
// key events carrying their text.
inline void keys(const QString& s)
{
    screentest::typeText(QApplication::focusWidget(), s);
}

inline void typeInto(QWidget* w, const QString& s)
{
    w->setFocus(Qt::TabFocusReason);
    keys(s);
}

inline void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}

// The kana button of a caption.
inline QPushButton* kanaButton(QDialog* d, const QString& caption)
{
    for (QPushButton* b : d->findChildren<QPushButton*>("cmd50"))
        if (b->text() == caption)
            return b;
    return nullptr;
}

// A mouse click or double-click on a grid cell, as the mouse makes it.
inline void clickCell(vk::grid::Grid* g, int row, int col, bool twice = false)
{
    QTableView* view = g->splitView(g->splitOf(col));
    QWidget* viewport = view->viewport();
    const QPoint at = viewport->mapFrom(g, g->cellRect(row, col).center());
    if (twice)
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
}

// Column `col` of each grid row as text ("" for Null).
inline QStringList column(vk::grid::Grid* g, int col)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << vk::nzText(g->valueAt(r, col));
    return out;
}

// A lookup grid as the user sees it: each of the `whole` texts in a cell
// that shows it whole; each of the `cut` texts cut in its cell (drawn with
// "…"), which shows it whole in its tooltip; and no cell with a tooltip but
// one whose text is cut, whose tooltip is that text. Answers what is wrong,
// or an empty text.
inline QString CheckCellTexts(vk::grid::Grid* g, const QStringList& whole, const QStringList& cut)
{
    QTableView* v = g->splitView(0);
    QStringList seen;
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c < g->columnCount(); ++c) {
            if (v->isColumnHidden(c))
                continue;
            const QString text = vk::grid::DisplayText(g->column(c), g->valueAt(r, c));
            const QModelIndex cell = v->model()->index(r, c);
            const bool fits = vktest::FitsCell(v, cell, text);
            const QString tip = cell.data(Qt::ToolTipRole).toString();
            if (tip != (fits ? QString() : text))
                return QString("row %1 column %2 (%3 px) shows \"%4\" %5 with the tooltip \"%6\"")
                    .arg(r)
                    .arg(c)
                    .arg(v->columnWidth(c))
                    .arg(text)
                    .arg(fits ? "whole" : "cut")
                    .arg(tip);
            if ((fits ? whole : cut).contains(text))
                seen << text;
            else if ((fits ? cut : whole).contains(text))
                return QString("\"%1\" is %2 in column %3 (%4 px)")
                    .arg(text)
                    .arg(fits ? "whole" : "cut")
                    .arg(c)
                    .arg(v->columnWidth(c));
            // The tooltip as the mouse resting on a cut cell shows it.
            if (!fits && cut.contains(text) && vktest::CellToolTip(v, cell) != text)
                return QString("the tooltip of \"%1\" shows \"%2\"").arg(text, vktest::CellToolTip(v, cell));
        }
    for (const QString& text : whole + cut)
        if (!seen.contains(text))
            return QString("\"%1\" is not in the grid").arg(text);
    return {};
}

// Drags the right edge of a column's caption by dx pixels, as the mouse does.
inline void DragColumnEdge(vk::grid::Grid* g, int col, int dx)
{
    QHeaderView* h = g->splitView(g->splitOf(col))->horizontalHeader();
    const int edge = h->sectionViewportPosition(col) + h->sectionSize(col) - 1;
    const QPoint from(edge, h->height() / 2);
    QTest::mousePress(h->viewport(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(h->viewport(), from + QPoint(dx * step / 4, 0));
    QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, from + QPoint(dx, 0));
}

// How many open files of this process are the given file (the connections
// to it).
inline int OpenHandles(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    int n = 0;
    const QDir fds("/proc/self/fd");
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
            ++n;
    return n;
}

// The lookup libraries from the build's lookup folder, for one test.
struct Libraries {
    Libraries() { vk::com::SetLookupFolder(QStringLiteral(VOK_LOOKUP_DIR)); }
    ~Libraries() { vk::com::SetLookupFolder({}); }
};

// A window of the program that calls a lookup (the caller the dialog is
// modal to), active.
struct Caller {
    QWidget window;
    QLineEdit* box;
    Caller()
    {
        window.setObjectName("caller");
        box = new QLineEdit(&window);
        window.resize(400, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus();
    }
    bool active() { return QTest::qWaitForWindowActive(&window); }
};

}  // namespace lookuptest
