// The postal-code lookup from its callers, with the library loaded from the
// build's lookup folder: the postal buttons of the estimate screen and the
// customer screen, the dialog modal to the screen, what the screen takes
// back; and the estimate's postal-code box filling the address on leaving
// it, on the same dictionary.
#include "lookup/PostFindTest.h"

#include "estimate/EstimateTest.h"
#include "masters_kokyaku/common/KokyakuFixture.h"
#include "platform/com/ClassFactory.h"

using namespace posttest;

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

private:
    std::unique_ptr<esttest::Env> env;
};

void TestPostCallers::init()
{
    env = std::make_unique<esttest::Env>();
    QVERIFY(env->ok);
    vk::com::SetLookupFolder(QStringLiteral(VOK_LOOKUP_DIR));
    YubinFile = DataDir + "yubin2000.mdb";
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
    rec.modalHandlers.clear();
    rec.modalHandlers.push_back({"ClsPostFind", [how, parentSeen](QDialog* d) {
                                     *parentSeen = d->parentWidget();
                                     QTimer::singleShot(0, d, [how, d] {
                                         QVERIFY(WaitUntilActive(d));
                                         Dialog dlg(d);
                                         QVERIFY(dlg.complete());
                                         dlg.searchCode("1830002");
                                         if (how == 2) {
                                             dlg.grid->setFocus();
                                             dlg.grid->setCurrentRow(1);
                                         }
                                         dlg.typeInto(dlg.street, "4-5");
                                         dlg.key(how == 1 ? Qt::Key_Escape : Qt::Key_F10);
                                         if (d->isVisible())
                                             d->reject();
                                     });
                                     return d->exec();
                                 }});
}

void TestPostCallers::estimatePostalButton_data()
{
    QTest::addColumn<int>("how");  // 0 choose, 1 close, 2 choose on the blank row
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("address1");
    QTest::addColumn<QString>("focus");
    QTest::newRow("chosen") << 0 << "1830002" << u("東京都府中市多磨町4-5") << "txt住所1";
    QTest::newRow("closed") << 1 << "9999999" << u("元の住所") << "txt郵便番号";
    QTest::newRow("blank row chosen") << 2 << "9999999" << u("元の住所") << "txt郵便番号";
}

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
    QCOMPARE(env->rec->modalKinds, QStringList({"ClsPostFind"}));
    QCOMPARE(parentSeen, static_cast<QWidget*>(f));
    QCOMPARE(f->txt郵便番号->text(), code);
    QCOMPARE(f->txt住所1->text(), address1);
    QCOMPARE(f->txt住所2->text(), u("二行目"));
    // The screen is active again, the focus where the step put it.
    QVERIFY(QTest::qWaitForWindowActive(f));
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    QVERIFY(env->rec->messages.isEmpty());
}

void TestPostCallers::customerPostalButton_data()
{
    estimatePostalButton_data();
}

void TestPostCallers::customerPostalButton()
{
    QFETCH(int, how);
    QFETCH(QString, code);
    QFETCH(QString, address1);
    Kokyaku* f = kokyakutest::OpenScreen();
    QVERIFY(f);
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

void TestPostCallers::estimateWithoutDictionary()
{
    QVERIFY(QFile::remove(YubinFile));
    Mitumori* f = esttest::openScreen();
    QVERIFY(f);
    QTest::mouseClick(f->cmd郵便, Qt::LeftButton);
    QVERIFY(env->rec->modalKinds.isEmpty());
    QCOMPARE(env->rec->messages.size(), 1);
    QCOMPARE(env->rec->last().text, u("郵便番号辞書がありません。確認してください。"));
    QVERIFY(!QFile::exists(YubinFile));
}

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

QTEST_MAIN(TestPostCallers)
#include "tst_postcallers.moc"
