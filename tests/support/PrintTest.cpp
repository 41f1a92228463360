/*
 * Sets up and tears down the state around each print test, and reads or drives a layout settings
 * dialog for it. The print settings live in globals that outlast a test, so both init methods
 * begin from a new data folder, an empty cache and slot -1. For a dialog test the recorder must
 * exist before a form can ask anything; the helpers then open the form, fill boxes, register and
 * read the stored row back.
 */
#include "support/PrintTest.h"

#include "core/App.h"
#include "platform/forms/Form.h"
#include "platform/input/Input.h"
#include "platform/sys/Format.h"
#include "print/SetPrn.h"
#include "support/PrintFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

namespace vktest {

void ReportTest::initTestCase()
{
    InstallFontSubstitutions();
}

void ReportTest::init()
{
    folder_ = prntest::FreshFolder();
    QVERIFY2(folder_->ok(), qPrintable(folder_->error()));
}

void ReportTest::cleanup()
{
    folder_.reset();
}

QVariant SetPrnTest::formField(const QString& key, const char* field)
{
    // A placeholder can bind the key but not a column name, so the field goes into the statement
    // as a quoted identifier.
    return Scalar(QStringLiteral("select \"%1\" from 印刷フォーム where 型番 = ?").arg(QString::fromUtf8(field)), {key});
}

int SetPrnTest::formRows()
{
    return Scalar(QStringLiteral("select count(*) from 印刷フォーム")).toInt();
}

SetPrn* SetPrnTest::openDialog(const QString& name)
{
    return qobject_cast<SetPrn*>(vk::Forms::show(name));
}

void SetPrnTest::dblClick(QWidget* w)
{
    QTest::mouseDClick(w, Qt::LeftButton, {}, w->rect().center());
}

// A failed check returns from this function only; the calling test runs on.
void SetPrnTest::CheckShows(SetPrn* d, const QString& control, const QVariant& shown)
{
    using vk::input::ImNumber;
    using vk::input::ImText;
    QWidget* w = d->findChild<QWidget*>(control);
    QVERIFY2(w, qPrintable(control));
    if (auto* n = qobject_cast<ImNumber*>(w)) {
        // Compared as whole numbers, so an empty box and 0 count as equal.
        QCOMPARE(n->value().toLongLong(), shown.toLongLong());
        if (n == d->num白紙罫線色)
            QCOMPARE(d->Pic罫線色->palette().color(QPalette::Window), vk::sys::WinColor(shown.toLongLong()));
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        QCOMPARE(b->isChecked(), shown.toBool());
        // Holds for an option expected off too: with the middle one ticked the sum is 0 + 1 + 0.
        if (qobject_cast<QRadioButton*>(w))  // one position only
            QCOMPARE(int(d->Opt左->isChecked()) + int(d->Opt中央->isChecked()) + int(d->Opt右->isChecked()), 1);
    } else if (auto* t = qobject_cast<ImText*>(w)) {
        QCOMPARE(t->text(), shown.toString());
    } else {
        QFAIL("unexpected control");
    }
}

bool SetPrnTest::setBox(SetPrn* d, const QString& box, const QVariant& value)
{
    if (auto* t = d->findChild<vk::input::ImText*>(box))
        t->setText(value.toString());
    else if (auto* n = d->findChild<vk::input::ImNumber*>(box))
        n->setValue(value);
    else
        return false;
    return true;
}

QStringList SetPrnTest::sizes(SetPrn* d)
{
    return {d->txt自社名サイズ->text(), d->txt自社情報サイズ->text(), d->txt顧客名サイズ->text(),
            d->txt顧客情報サイズ->text()};
}

QStringList SetPrnTest::fonts(SetPrn* d)
{
    return {d->txt自社名フォント->text(), d->txt自社情報フォント->text(), d->txt顧客名フォント->text(),
            d->txt顧客情報フォント->text()};
}

void SetPrnTest::registerYes(SetPrn* d)
{
    // Set before the click, which asks its question before it returns; answers left from earlier
    // are replaced.
    rec_->answers = {vk::dlg::vbYes};
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
}

void SetPrnTest::initTestCase()
{
    InstallFontSubstitutions();
}

void SetPrnTest::init()
{
    data_ = std::make_unique<DataFolder>();
    QVERIFY2(data_->ok(), qPrintable(data_->error()));
    rec_ = std::make_unique<vk::dlg::Recorder>();
    PrnFormCache = {};
    PrnFormIdx = -1;
}

void SetPrnTest::cleanup()
{
    // Forms go first, while the recorder and the data folder they may use still exist.
    vk::Forms::unloadAll();
    rec_.reset();
    data_.reset();
}

}  // namespace vktest
