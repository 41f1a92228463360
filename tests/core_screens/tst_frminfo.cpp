// The about box: the version line, the contact panel, the web link.
#include "ScreenTest.h"
#include "core/FrmInfo.h"
#include "core/WebPage.h"
#include "platform/sys/Sys.h"

#include <QLabel>
#include <QPushButton>

using namespace screentest;

// Drives the about box through the main menu and through a direct show. One test checks that a
// second click loads no second copy and that the labels sit in their panels; the other replaces
// the opening of web pages by a hook and counts the addresses that arrive there. Each test gets a
// new data folder and Recorder from init.
class TestFrmInfo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensOnceWithVersionAndContact();
    void pictureOpensOnlyTheProductPage();

private:
    std::unique_ptr<vktest::DataFolder> data;
    std::unique_ptr<vk::dlg::Recorder> rec;
};

void TestFrmInfo::init()
{
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
    rec = std::make_unique<vk::dlg::Recorder>();
}

void TestFrmInfo::cleanup()
{
    // The hook refers to local variables of the test that set it, and these are gone by now; it
    // must not stay installed for a later test.
    vk::sys::setWebOpenHook({});
    rec.reset();
    data.reset();
}

void TestFrmInfo::opensOnceWithVersionAndContact()
{
    auto* menu = vk::Forms::show("FrmMainMenu");
    QVERIFY(menu);
    child<QPushButton>(menu, "cmd情報")->click();
    child<QPushButton>(menu, "cmd情報")->click();
    QCOMPARE(loadedCount("FrmInfo"), 1);
    auto* f = qobject_cast<FrmInfo*>(vk::Forms::get("FrmInfo"));
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("情報"));
    QCOMPARE(f->lblVersion->text(), QString("VOK 見積書 Pro Ver 2.36 LastUpdate 2007/02/01"));
    QVERIFY(f->CnTavrin->isVisible());
    QVERIFY(f->lbltavrin1->text().count('\n') >= 1);
    QVERIFY(f->CnVersion->isAncestorOf(f->lblVersion));
    QVERIFY(f->CnTavrin->isAncestorOf(f->Image2));
}

void TestFrmInfo::pictureOpensOnlyTheProductPage()
{
    QList<QUrl> opened;
    // Captured by reference, so setting it to true further down changes what the installed hook
    // answers.
    bool browser = false;
    vk::sys::setWebOpenHook([&](const QUrl& u) {
        opened << u;
        return browser;
    });
    auto* f = qobject_cast<FrmInfo*>(vk::Forms::show("FrmInfo"));
    QVERIFY(f && activate(f));
    const QString version = f->lblVersion->text();
    // No browser: nothing changes and nothing is shown.
    QTest::mouseClick(f->Image2, Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0], QUrl(VokWebPage));
    QVERIFY(opened[0].scheme() == "https" || opened[0].scheme() == "http");
    QVERIFY(rec->messages.isEmpty());
    QCOMPARE(f->lblVersion->text(), version);
    browser = true;
    QVERIFY(OpenVokWebPage());
    // Anything but an http(s) address never reaches the desktop.
    QVERIFY(!vk::sys::OpenWebPage(QUrl::fromLocalFile("/etc/passwd")));
    // The click and OpenVokWebPage make two; the file address was turned down before the hook.
    QCOMPARE(opened.size(), 2);
}

QTEST_MAIN(TestFrmInfo)
#include "tst_frminfo.moc"
