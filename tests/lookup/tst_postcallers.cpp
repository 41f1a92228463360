// The postal-code lookup from its callers, with the library loaded from the
// build's lookup folder: the postal buttons of the estimate screen and the
// customer screen, the dialog modal to the screen, what the screen takes
// back; and the estimate's postal-code box filling the address on leaving
// it, on the same dictionary.
#include "lookup/PostFindTest.h"

#include "estimate/EstimateTest.h"
#include "masters_kokyaku/common/KokyakuFixture.h"
#include "platform/com/ClassFactory.h"

#include <QRegularExpression>

using namespace posttest;

// Each data row gets a fresh environment and a freshly written dictionary, which matters because
// some tests remove or spoil that file. AnswerLookup plays the user for the tests that expect a
// dialog; the others check that none appeared.
class TestPostCallers : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void estimatePostalButton_data();
    void estimatePostalButton();
    void estimateWithoutDictionary();
    void estimatePostalCodeLeaveStep();
    void customerPostalButton_data();
    void customerPostalButton();
    void unusableDictionaryIsTold_data();
    void unusableDictionaryIsTold();

private:
    std::unique_ptr<esttest::Env> env;
};

// YubinFile is a path the program itself reads, so it has to be set before a screen is opened. The
// dictionary holds just two places in different cities, so an address tells which entry it came
// from.
void TestPostCallers::init()
{
    env = std::make_unique<esttest::Env>();
    QVERIFY(env->ok);
    vk::com::SetLookupFolder(QStringLiteral(VOK_LOOKUP_DIR));
    YubinFile = DataDir + "yubin2000.mdb";
    // Each row is the code, the prefecture, the city and the town, followed by the readings of
    // these three.
    QVERIFY(vktest::MakeYubinFile(YubinFile, {{"1830002", u("東京都"), u("府中市"), u("多磨町"), u("ﾄｳｷｮｳﾄ"),
                                               u("ﾌﾁｭｳｼ"), u("ﾀﾏﾁｮｳ")},
                                              {"1000001", u("東京都"), u("千代田区"), u("千代田"), u("ﾄｳｷｮｳﾄ"),
                                               u("ﾁﾖﾀﾞｸ"), u("ﾁﾖﾀﾞ")}}));
}

void TestPostCallers::cleanup()
{
    vk::com::SetLookupFolder({});
    env.reset();
}

// Drives the dialog: a code search, a street number, then choose or close.
static void AnswerLookup(vk::dlg::Recorder& rec, int how, QWidget** parentSeen)
{
    // Drops earlier handlers, so that just this one answers. It writes through parentSeen while
    // the dialog runs; the caller's variable has to live that long.
    rec.modalHandlers.clear();
    rec.modalHandlers.push_back({"ClsPostFind", [how, parentSeen](QDialog* d) {
                                     *parentSeen = d->parentWidget();
                                     // Queued before exec is called and run by exec's own event
                                     // loop, since exec does not return until the dialog is
                                     // closed. With d as the context the call is dropped if the
                                     // dialog is destroyed first.
                                     QTimer::singleShot(0, d, [how, d] {
                                         QVERIFY(WaitUntilActive(d));
                                         Dialog dlg(d);
                                         QVERIFY(dlg.complete());
                                         dlg.searchCode("1830002");
                                         // The code finds one row, so row 1 is the blank one after
                                         // it.
                                         if (how == 2) {
                                             dlg.grid->setFocus();
                                             dlg.grid->setCurrentRow(1);
                                         }
                                         // Typed in each case, also when nothing will be chosen: a
                                         // 4-5 turning up in the address then shows a result that
                                         // should have been dropped.
                                         dlg.typeInto(dlg.street, "4-5");
                                         dlg.key(how == 1 ? Qt::Key_Escape : Qt::Key_F10);
                                         // If the key did not close the dialog, exec would never
                                         // return and the test would hang; this way the checks
                                         // afterwards fail instead.
                                         if (d->isVisible())
                                             d->reject();
                                     });
                                     return d->exec();
                                 }});
}

// 9999999 is in neither dictionary row, so finding it afterwards means the screen kept what it
// had. Choosing the blank row has to end just like closing.
void TestPostCallers::estimatePostalButton_data()
{
    QTest::addColumn<int>("how");  // 0 choose, 1 close, 2 choose on the blank row
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("address1");
    QTest::addColumn<QString>("focus");
    // The address is put together without spaces: 東京都, 府中市, 多磨町 and the street number 4-5.
    QTest::newRow("chosen") << 0 << "1830002" << u("東京都府中市多磨町4-5") << "txt住所1";
    QTest::newRow("closed") << 1 << "9999999" << u("元の住所") << "txt郵便番号";
    QTest::newRow("blank row chosen") << 2 << "9999999" << u("元の住所") << "txt郵便番号";
}

// The boxes are filled beforehand, so the test shows both what a choice overwrites (the code and
// the first address line) and what it leaves alone (the second line).
void TestPostCallers::estimatePostalButton()
{
    QFETCH(int, how);
    QFETCH(QString, code);
    QFETCH(QString, address1);
    QFETCH(QString, focus);
    Mitumori* f = esttest::openScreen();
    QVERIFY(f);
    f->txt郵便番号->setText("9999999");
    f->txt住所1->setText(u("元の住所"));
    f->txt住所2->setText(u("二行目"));
    QWidget* parentSeen = nullptr;
    AnswerLookup(*env->rec, how, &parentSeen);
    QTest::mouseClick(f->cmd郵便, Qt::LeftButton);
    // The whole list is compared, so a second dialog would fail here too.
    QCOMPARE(env->rec->modalKinds, QStringList({"ClsPostFind"}));
    QCOMPARE(parentSeen, static_cast<QWidget*>(f));
    QCOMPARE(f->txt郵便番号->text(), code);
    QCOMPARE(f->txt住所1->text(), address1);
    QCOMPARE(f->txt住所2->text(), u("二行目"));
    // The screen is active again, the focus where the step put it.
    QVERIFY(QTest::qWaitForWindowActive(f));
    // Compared by object name, as the data row names the box: the address after a choice,
    // otherwise the postal code.
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    QVERIFY(env->rec->messages.isEmpty());
}

// The same rows serve both screens; a change to the estimate's rows changes this test as well.
void TestPostCallers::customerPostalButton_data()
{
    estimatePostalButton_data();
}

// The focus column is not fetched: this screen ends in the address box whether or not something
// was chosen.
void TestPostCallers::customerPostalButton()
{
    QFETCH(int, how);
    QFETCH(QString, code);
    QFETCH(QString, address1);
    Kokyaku* f = kokyakutest::OpenScreen();
    QVERIFY(f);
    // Starts a new customer, so the boxes filled next belong to a fresh entry.
    f->cmd新規->click();
    f->txt郵便番号->setText("9999999");
    f->txt住所1->setText(u("元の住所"));
    QWidget* parentSeen = nullptr;
    AnswerLookup(*env->rec, how, &parentSeen);
    QTest::mouseClick(f->cmd郵便番号, Qt::LeftButton);
    QCOMPARE(env->rec->modalKinds, QStringList({"ClsPostFind"}));
    QCOMPARE(parentSeen, static_cast<QWidget*>(f));
    QCOMPARE(f->txt郵便番号->text(), code);
    QCOMPARE(f->txt住所1->text(), address1);
    QVERIFY(QTest::qWaitForWindowActive(f));
    QVERIFY(kokyakutest::Within(f->txt住所1));
}

// The button has to notice the missing file before any dialog opens, and to say so once.
void TestPostCallers::estimateWithoutDictionary()
{
    QVERIFY(QFile::remove(YubinFile));
    Mitumori* f = esttest::openScreen();
    QVERIFY(f);
    QTest::mouseClick(f->cmd郵便, Qt::LeftButton);
    QVERIFY(env->rec->modalKinds.isEmpty());
    QCOMPARE(env->rec->messages.size(), 1);
    QCOMPARE(env->rec->last().text, u("郵便番号辞書がありません。確認してください。"));
    // Opening a database that is not there can create an empty one; the button must not leave such
    // a file behind.
    QVERIFY(!QFile::exists(YubinFile));
}

// Leaving the box fills the address only while it is empty. The second code belongs to 府中市, so an
// overwritten address would show at once.
void TestPostCallers::estimatePostalCodeLeaveStep()
{
    Mitumori* f = esttest::openScreen();
    QVERIFY(f);
    f->txt郵便番号->setFocus();
    esttest::typeText(f->txt郵便番号, "1000001");
    QTest::keyClick(f->txt郵便番号, Qt::Key_Return);  // leaves the box
    QCOMPARE(f->txt住所1->text(), u("東京都千代田区千代田"));
    // A typed address stays.
    f->txt郵便番号->setFocus();
    f->txt郵便番号->setText("1830002");
    QTest::keyClick(f->txt郵便番号, Qt::Key_Return);
    QCOMPARE(f->txt住所1->text(), u("東京都千代田区千代田"));
}

// Two callers on the estimate screen times four kinds of file make eight rows; the customer screen
// adds one for its button and one for its leave step.
void TestPostCallers::unusableDictionaryIsTold_data()
{
    // A dictionary that is there but cannot be used: the postal button and
    // the postal code's leave step tell which file and why, in the user's
    // words; the driver's own text goes to standard error only.
    QTest::addColumn<QString>("caller");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cause");
    const QString notOurs = u("このシステムのデータベースではありません。");
    const QString damaged = u("ファイルが壊れています。");
    const QString held = u("ほかのプログラムが使用中です。");
    for (const char* caller : {"estimate button", "estimate leave"}) {
        QTest::addRow("%s, empty file", caller) << caller << "empty" << notOurs;
        QTest::addRow("%s, not a database", caller) << caller << "text" << notOurs;
        QTest::addRow("%s, damaged", caller) << caller << "damaged" << damaged;
        QTest::addRow("%s, held by another program", caller) << caller << "held" << held;
    }
    QTest::newRow("customer button, damaged") << "customer button" << "damaged" << damaged;
    QTest::newRow("customer leave, not a database") << "customer leave" << "text" << notOurs;
}

// The file is first spoiled or held, then one of four callers is used. They share the checks at
// the end: one message, no dialog, an empty address and an unchanged file.
void TestPostCallers::unusableDictionaryIsTold()
{
    QFETCH(QString, caller);
    QFETCH(QString, kind);
    QFETCH(QString, cause);
    // Declared out here so that the hold lasts past the if and until it is reset near the end.
    std::unique_ptr<vktest::FileHeld> other;
    if (kind == "held") {
        other = std::make_unique<vktest::FileHeld>(YubinFile);
        QVERIFY(other->ok());
    } else {
        QFile f(YubinFile);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // For the kind empty neither branch writes, and the truncated file stays at no bytes. The
        // damaged one has a correct 16-byte SQLite header, its closing zero included, and then
        // 4080 bytes of 0xff: 4096 in all, recognisable as a database but unreadable.
        if (kind == "text")
            f.write(u("郵便番号,住所\n1000001,東京都千代田区千代田\n").toUtf8());
        else if (kind == "damaged")
            f.write(QByteArray("SQLite format 3", 16) + QByteArray(4080, char(0xff)));
    }
    // Read after the file was spoiled, so the comparison at the end is with what the screen was
    // given.
    const QByteArray before = [] {
        QFile f(YubinFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QString shownPath = QDir::toNativeSeparators(YubinFile);
    // QTest fails the test if this warning does not come. The path is escaped because its dots and
    // backslashes would otherwise act as pattern characters.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(shownPath)));

    // The message's first words depend on the step that failed, and each branch below sets them
    // together with the address box of its screen.
    QString what;
    QLineEdit* addressBox = nullptr;
    if (caller.startsWith("estimate")) {
        Mitumori* f = esttest::openScreen();
        QVERIFY(f);
        addressBox = f->txt住所1;
        if (caller == "estimate button") {
            what = u("郵便番号検索を表示");
            QTest::mouseClick(f->cmd郵便, Qt::LeftButton);
        } else {
            what = u("郵便番号から住所を検索");
            f->txt郵便番号->setFocus();
            esttest::typeText(f->txt郵便番号, "1000001");
            QTest::keyClick(f->txt郵便番号, Qt::Key_Return);  // leaves the box
        }
    } else {
        Kokyaku* f = kokyakutest::OpenScreen();
        QVERIFY(f);
        f->cmd新規->click();
        addressBox = f->txt住所1;
        if (caller == "customer button") {
            what = u("郵便番号検索を表示");
            QTest::mouseClick(f->cmd郵便番号, Qt::LeftButton);
        } else {
            what = u("郵便番号から住所を検索");
            f->txt郵便番号->setFocus();
            esttest::typeText(f->txt郵便番号, "1000001");
            QTest::keyClick(f->txt郵便番号, Qt::Key_Return);
        }
    }
    QVERIFY(env->rec->modalKinds.isEmpty());
    QCOMPARE(env->rec->messages.size(), 1);
    const vk::dlg::MessageBoxCall& told = env->rec->last();
    // The three texts go in with one arg call, so a percent sign in the path is not taken for a
    // further placeholder.
    QCOMPARE(told.text, u("%1できませんでした。\nファイル %2 は使用できません。\n%3").arg(what, shownPath, cause));
    QCOMPARE(told.title, u("データベースエラー"));
    QCOMPARE(told.icon(), int(vk::dlg::vbExclamation));
    QCOMPARE(addressBox->text(), QString());
    // The hold must be released before the file is read back.
    other.reset();
    QFile f(YubinFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);  // left as it was
}

QTEST_MAIN(TestPostCallers)
#include "tst_postcallers.moc"
