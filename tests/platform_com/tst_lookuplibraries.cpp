// The class factory loading lookup libraries as Qt plug-ins from a lookup
// folder: a library that provides the class, one that is missing, one that
// cannot be loaded and one that does not create its class.
#include "core/ModVok.h"
#include "lookup/custfind/ClsCustFind.h"
#include "lookup/itemfind/ClsItemFind.h"
#include "lookup/postfind/ClsPostFind.h"
#include "platform/com/ClassFactory.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// QtTest runs init before and cleanup after each test function, and once per data row, so every
// case gets fresh data and a fresh lookup folder. The factory's folder setting and the loaded
// libraries belong to the process and outlive a single case.
class TestLookupLibraries : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadsTheClassFromItsLibrary();
    void missingLibraryGivesNoObject();
    void failingLibraryGivesNoObject_data();
    void failingLibraryGivesNoObject();
    void registeredClassComesFirst();
    void defaultFolderIsBesideTheProgram();

private:
    std::unique_ptr<vktest::DataFolder> data;
    std::unique_ptr<QTemporaryDir> folder;
};

void TestLookupLibraries::init()
{
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
    // A lookup folder of the test's own: the built test libraries and a file
    // that only looks like a library.
    folder = std::make_unique<QTemporaryDir>();
    const QDir built(QStringLiteral(VOK_TEST_LOOKUP_DIR));
    const QStringList libs = built.entryList(QDir::Files);
    // Two is the least that serves these tests: testitemfind and testbroken. A failed check here
    // returns from init, and QtTest then does not run the test function.
    QVERIFY2(libs.size() >= 2, qPrintable(built.path()));
    for (const QString& f : libs)
        QVERIFY(QFile::copy(built.filePath(f), folder->filePath(f)));
    QFile junk(folder->filePath("junk.so"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();
    // Set last, once the folder holds all its files.
    vk::com::SetLookupFolder(folder->path());
}

void TestLookupLibraries::cleanup()
{
    // The empty path puts the default folder back before the temporary one is deleted, so the
    // factory is not left pointing at a removed directory.
    vk::com::SetLookupFolder({});
    folder.reset();
    data.reset();
}

void TestLookupLibraries::loadsTheClassFromItsLibrary()
{
    // The code must be 1, because the test library's show() looks up product 1 whatever the caller
    // asks for.
    QVERIFY(vktest::DataExec("insert into 商品マスタ (code, 商品名, 単価) values (1, 'ボルト', 25)"));
    int shows = 0;
    // The library's count depends on how often show() has run in this process, so only the
    // difference is checked: if the first pass reads n, the second must read n + 1, although its
    // object is new.
    for (int use = 1; use <= 2; ++use) {
        lookup::ClsItemFind find;
        QVERIFY(find);
        find.setFrmStyle(0);
        find.setSingleChoice(true);
        find.setDataFileName(DataFile);
        // show() reads the product and SetRetVal() then copies it into the properties, so the
        // results can be read only after both, in this order.
        QVERIFY(find.show());
        QVERIFY(find.SetRetVal());
        QVERIFY(find.singleChoice());
        QCOMPARE(find.itemCode().toString(), QString("1"));
        QCOMPARE(find.itemName().toString(), QString("ボルト"));
        QCOMPARE(find.unitPrice().toDouble(), 25.0);
        // The library stays loaded between uses and keeps its state.
        if (use == 1)
            shows = find.markCount();
        else
            QCOMPARE(find.markCount(), shows + 1);
    }
    // The typed accessors and the dynamic properties are one and the same.
    lookup::ClsItemFind find;
    find.setDataFileName("/x/y.mdb");
    QCOMPARE(find.object()->property("pcDataFileName").toString(), QString("/x/y.mdb"));
    find.object()->setProperty("pcCodes", "12,34,");
    // The comma after 34 ends an item, so three parts come back, the last one empty.
    QCOMPARE(find.codeList(), (QStringList{"12", "34", ""}));
}

void TestLookupLibraries::missingLibraryGivesNoObject()
{
    // The expected warning is announced before the call that causes it; QtTest fails the test if
    // it never comes.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("no lookup library in .* provides the class PrjPostFind.ClsPostFind"));
    lookup::ClsPostFind find;
    QVERIFY(!find);
    QVERIFY(!find.object());
    // Used anyway, it does nothing.
    find.setDataFile(DataFile);
    QVERIFY(!find.FormShow());
    QVERIFY(find.postalCode().isEmpty());
    // An empty or missing folder alike.
    vk::com::SetLookupFolder(folder->filePath("none"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no lookup library in .*none provides"));
    QVERIFY(!vk::com::CreateOwned("PrjItemFind.ClsItemFind"));
}

void TestLookupLibraries::failingLibraryGivesNoObject_data()
{
    QTest::addColumn<QString>("classId");
    QTest::addColumn<QString>("message");
    QTest::newRow("cannot be loaded") << "PrjCustFind.ClsCustFind"
                                      << "lookup library .*testbroken.* cannot be loaded: .*";
    // The library's createObject returns null for every class but PrjItemFind.ClsItemFind.
    QTest::newRow("does not create its class") << "VokTest.Failing"
                                               << "lookup library .*testitemfind.* did not create the class VokTest.Failing";
}

void TestLookupLibraries::failingLibraryGivesNoObject()
{
    QFETCH(QString, classId);
    QFETCH(QString, message);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(message));
    QVERIFY(!vk::com::CreateOwned(classId));
}

void TestLookupLibraries::registeredClassComesFirst()
{
    // The folder's library for this class cannot be loaded, so reading back 12 shows that the
    // registered function made the object.
    vk::com::RegisterClass("PrjCustFind.ClsCustFind", [] {
        auto* o = new QObject;
        o->setProperty("pccode", "12");
        return o;
    });
    lookup::ClsCustFind find;
    QVERIFY(find);
    QCOMPARE(find.code(), QString("12"));
    // An empty function withdraws the registration. The next creation falls through to the broken
    // library, and later tests do not inherit the class.
    vk::com::RegisterClass("PrjCustFind.ClsCustFind", {});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be loaded"));
    QVERIFY(!lookup::ClsCustFind());
}

void TestLookupLibraries::defaultFolderIsBesideTheProgram()
{
    // init has set a temporary folder, so it is cleared before the default is read.
    vk::com::SetLookupFolder({});
    QCOMPARE(vk::com::LookupFolder(), QCoreApplication::applicationDirPath() + "/lookup");
}

QTEST_MAIN(TestLookupLibraries)
#include "tst_lookuplibraries.moc"
