#pragma once
// Driving the postal-code lookup PrjPostFind as the program does: the
// library loaded from the build's lookup folder, a ClsPostFind object per
// lookup, its dialog run modally and driven by real keys and clicks while it
// is open.
#include "lookup/postfind/ClsPostFind.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DropDown.h"
#include "platform/grid/Grid.h"
#include "platform/input/Input.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace posttest {

inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The dialog's controls, found by their names.
struct Dialog {
    QDialog* d = nullptr;
    vk::input::ImText *code = nullptr, *street = nullptr, *cityKana = nullptr, *townKana = nullptr;
    vk::input::ComboBox *pref = nullptr, *city = nullptr, *town = nullptr;
    vk::grid::Grid* grid = nullptr;
    QPushButton *search = nullptr, *clear = nullptr, *choose = nullptr, *close = nullptr, *banner = nullptr;

    explicit Dialog(QDialog* dialog) : d(dialog)
    {
        code = d->findChild<vk::input::ImText*>("TXT郵便番号");
        street = d->findChild<vk::input::ImText*>("TXT番地");
        cityKana = d->findChild<vk::input::ImText*>("TXT市町村かな");
        townKana = d->findChild<vk::input::ImText*>("TXT町名かな");
        pref = d->findChild<vk::input::ComboBox*>("cmb都道府県");
        city = d->findChild<vk::input::ComboBox*>("cmb市町村");
        town = d->findChild<vk::input::ComboBox*>("cmb町名");
        grid = d->findChild<vk::grid::Grid*>("Grid");
        search = d->findChild<QPushButton*>("cmd検索");
        clear = d->findChild<QPushButton*>("cmdクリア");
        choose = d->findChild<QPushButton*>("cmd選択");
        close = d->findChild<QPushButton*>("cmd閉じる");
        banner = d->findChild<QPushButton*>("Msg検索");
    }
    bool complete() const
    {
        return code && street && cityKana && townKana && pref && city && town && grid && search && clear && choose &&
               close && banner;
    }

    // Keys as a person types them, to the focused control.
    void keys(const QString& s) const
    {
        for (QChar c : s) {
            QWidget* w = QApplication::focusWidget();
            if (c.unicode() < 128 && c.isPrint())
                QTest::keyClick(w, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) const
    {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    }
    // Focus into a box and type there.
    void typeInto(QWidget* w, const QString& s) const
    {
        w->setFocus(Qt::TabFocusReason);
        keys(s);
    }
    // Searches a postal code as typed: Enter in the code box.
    void searchCode(const QString& s) const
    {
        code->setText(QString());
        typeInto(code, s);
        key(Qt::Key_Return);
    }

    // A click on a grid cell, as the mouse makes it.
    void clickCell(int row, int col) const
    {
        QWidget* viewport = grid->splitView(0)->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {},
                          viewport->mapFrom(grid, grid->cellRect(row, col).center()));
    }
    // Column 0 (the code) of each grid row; the blank row as "".
    QStringList gridCodes() const
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->valueAt(r, 0).toString();
        return out;
    }
    // A grid row's texts, as shown.
    QStringList gridRow(int r) const
    {
        QStringList out;
        for (int c = 0; c < grid->columnCount(); ++c)
            out << vk::grid::DisplayText(grid->column(c), grid->valueAt(r, c));
        return out;
    }
    static QStringList items(const QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    QStringList texts() const { return {pref->currentText(), city->currentText(), town->currentText()}; }
};

// Waits until the dialog is the active window (the one that takes the
// keys), not merely shown over an active one.
inline bool WaitUntilActive(QWidget* w)
{
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 5000);
}

// What one lookup gave back.
struct Result {
    bool shown = false;     // FormShow answered true
    bool opened = false;    // the dialog was on the screen
    QString code, address;  // pc郵便番号, pc住所 after SetRetVal
    QString failedFile, failureCause;  // pcErrFile, pcErrCause after FormShow
};

// One lookup through a new ClsPostFind object: the dialog, once open and
// active, is handed to drive; a dialog that drive leaves open is then closed
// by its close button.
inline Result RunLookup(vk::dlg::Recorder& rec, const QString& dataFile, const QString& dictFile,
                        const std::function<void(Dialog&)>& drive)
{
    Result result;
    rec.modalHandlers.clear();
    rec.modalHandlers.push_back({"ClsPostFind", [&](QDialog* d) {
                                     QTimer::singleShot(0, d, [&, d] {
                                         result.opened = WaitUntilActive(d) && d->isVisible();
                                         Dialog dlg(d);
                                         if (dlg.complete() && drive)
                                             drive(dlg);
                                         if (d->isVisible() && dlg.close)
                                             QTest::mouseClick(dlg.close, Qt::LeftButton);
                                         if (d->isVisible())
                                             d->reject();
                                     });
                                     return d->exec();
                                 }});
    lookup::ClsPostFind find;
    if (!find)
        return result;
    find.setDataFile(dataFile);
    find.setYubinFile(dictFile);
    result.shown = find.FormShow();
    result.failedFile = find.get("pcErrFile").toString();
    result.failureCause = find.get("pcErrCause").toString();
    find.SetRetVal();
    result.code = find.postalCode();
    result.address = find.address();
    return result;
}

}  // namespace posttest
