#include "support/PrintTest.h"

#include "core/App.h"
#include "platform/forms/Form.h"
#include "print/SetPrn.h"
#include "support/PrintFixture.h"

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

void SetPrnTest::registerYes(SetPrn* d)
{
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
    vk::Forms::unloadAll();
    rec_.reset();
    data_.reset();
}

}  // namespace vktest
