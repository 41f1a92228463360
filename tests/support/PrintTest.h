#pragma once
// Bases of the print tests' classes: the set-up and tidy-up every test of
// a report or of a layout settings dialog starts and ends with. QtTest
// runs a base's initTestCase, init and cleanup as the class's own; a class
// that needs more declares its own and calls the base's first.
#include "platform/dialogs/Dialogs.h"
#include "support/TestSupport.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <memory>

class QWidget;
class SetPrn;

namespace vktest {

// The tests of a report: the font substitutions for the run, and for every
// test a fresh data folder with the print record and company settings of
// prntest::FillRecord, an empty layout cache and no slot loaded.
class ReportTest : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<DataFolder> folder_;

protected slots:
    void initTestCase();
    void init();
    void cleanup();
};

// The tests of a layout settings dialog: the font substitutions for the
// run, and for every test a fresh data folder, a recorder answering the
// dialogs, an empty layout cache and no slot loaded; every form unloaded
// after it.
class SetPrnTest : public QObject {
    Q_OBJECT
public:
    // A field of the stored layout row of a key.
    static QVariant formField(const QString& key, const char* field);
    // The layout rows stored.
    static int formRows();
    // Shows a layout settings dialog by its form's name.
    static SetPrn* openDialog(const QString& name);
    // Checks what a control of the dialog shows: a number box its value
    // (the rule colour's swatch too), a check box or option its tick (one
    // title position only), a text box its text.
    static void CheckShows(SetPrn* d, const QString& control, const QVariant& shown);
    // Puts a value into a text or number box of the dialog by its name;
    // false when it has no such box.
    static bool setBox(SetPrn* d, const QString& box, const QVariant& value);
    // The four size boxes (own name, own details, customer name, customer
    // details) and the four font boxes, as they show.
    static QStringList sizes(SetPrn* d);
    static QStringList fonts(SetPrn* d);
    // A double click in the middle of a control.
    static void dblClick(QWidget* w);

protected:
    std::unique_ptr<DataFolder> data_;
    std::unique_ptr<vk::dlg::Recorder> rec_;

    // Registers the dialog's settings, answering Yes to its question.
    void registerYes(SetPrn* d);

protected slots:
    void initTestCase();
    void init();
    void cleanup();
};

}  // namespace vktest
