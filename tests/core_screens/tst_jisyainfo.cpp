// The company information screen on real files, driven by keys and clicks.
#include "ScreenTest.h"
#include "core/Hint.h"
#include "core/JisyaInfo.h"
#include "core/ModVok.h"
#include "platform/input/Input.h"

#include <QPushButton>

using namespace screentest;
using vk::input::ImText;

// Drives the company information screen from the main menu and compares three places: the boxes,
// the single row of 自社情報 in the data file, and the settings record JisyaRec that is loaded from
// that row. Keys and clicks go in on one side, SQL checks the other, and the Recorder answers the
// questions. Most tests change the row before they open the screen, because opening is what reads
// it. JisyaRec and FormStack are global and outlive a test; init empties only the stack, so a test
// that relies on the record sets or loads it first.
class TestJisyaInfo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensOnceFromMenuWithNoRowAndRegisterAddsIt();
    void nullFieldLeavesItsBox();
    void registerWritesEmptyTextAndTouchesNothingElse();
    void answerNoWritesNothingButReloads();
    void deleteLeavesOneAlmostEmptyRowAndReloads();
    void failedDeleteIsShownAndKeepsTheRow();
    void unreadableSettingsAfterRegisterAreKeptAndShown();
    void postalCodeFillsEmptyAddress_data();
    void postalCodeFillsEmptyAddress();
    void halfWidthBoxesAndByteLimits_data();
    void halfWidthBoxesAndByteLimits();
    void enterDownUpAndTabOrder();
    void menuAndBackThroughTheStack();
    void escapeAndCloseWithHintOpen();

private:
    JisyaInfo* open();
    std::unique_ptr<vktest::DataFolder> data;
    std::unique_ptr<vk::dlg::Recorder> rec;
};

void TestJisyaInfo::init()
{
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
    rec = std::make_unique<vk::dlg::Recorder>();
    // The stack of screen names is global; entries from an earlier test would change what F1 does
    // in the next.
    FormStack.fill(QString());
}

void TestJisyaInfo::cleanup()
{
    rec.reset();
    data.reset();
}

// Gets the screen the way a user does, through the button on the main menu. Answers null when the
// menu or the screen is missing or the window does not become active, so callers check the result.
// A screen that is already loaded is answered as it is, without being read again.
JisyaInfo* TestJisyaInfo::open()
{
    auto* menu = vk::Forms::show("FrmMainMenu");
    if (!menu)
        return nullptr;
    child<QPushButton>(menu, "cmd自社情報")->click();
    auto* f = qobject_cast<JisyaInfo*>(vk::Forms::get("JisyaInfo"));
    if (f && !activate(f))
        return nullptr;
    return f;
}

// Starts from a table without a row. The screen must open with empty boxes, survive a second click
// on the menu button, and add the missing row when it registers.
void TestJisyaInfo::opensOnceFromMenuWithNoRowAndRegisterAddsIt()
{
    QVERIFY(vktest::DataExec("delete from 自社情報"));
    JisyaInfo* f = open();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("自社情報"));
    for (ImText* t : {f->txt自社名, f->txt自社名2, f->txt郵便番号, f->txt住所, f->txt電話番号, f->txtFAX})
        QVERIFY(t->text().isEmpty());
    f->txt自社名->setText("typed, not yet stored");
    // The second click may only bring the screen forward: a second form would raise the count, and
    // a new read would wipe the typed text.
    child<QPushButton>(vk::Forms::get("FrmMainMenu"), "cmd自社情報")->click();
    QCOMPARE(loadedCount("JisyaInfo"), 1);
    QCOMPARE(f->txt自社名->text(), QString("typed, not yet stored"));  // not read again

    f->txt自社名->setFocus();
    // Replaces the text set above; the other boxes are empty and need no selection.
    f->txt自社名->selectAll();
    typeText(f->txt自社名, "株式会社ヴォック");
    f->txt住所->setFocus();
    typeText(f->txt住所, "東京都港区1-2-3");
    f->txt電話番号->setFocus();
    typeText(f->txt電話番号, "03-1234-5678");
    // Sent to the phone box, which has the focus, so this also shows that function keys work from
    // inside a box.
    keyOn(f, Qt::Key_F5);

    QCOMPARE(rec->messages.size(), 1);  // the question, no completion notice
    QCOMPARE(rec->last().text, QString("自社情報 を登録します。よろしいですか"));
    QCOMPARE(rec->last().title, QString("登録の確認"));
    QCOMPARE(rec->last().defaultAnswer(), int(vk::dlg::vbYes));
    QCOMPARE(vktest::Scalar("select count(*) from 自社情報").toInt(), 1);
    QCOMPARE(vktest::Scalar("select 自社名 from 自社情報").toString(), QString("株式会社ヴォック"));
    QCOMPARE(vktest::Scalar("select 住所 from 自社情報").toString(), QString("東京都港区1-2-3"));
    QCOMPARE(vktest::Scalar("select 電話番号 from 自社情報").toString(), QString("03-1234-5678"));
    // Registering also refreshes the settings record, without a separate load.
    QCOMPARE(JisyaRec.自社名, QString("株式会社ヴォック"));
    QVERIFY(f->txt自社名->hasFocus());
}

// A Null field is skipped when the row is read, so its box keeps what it had: empty after opening,
// but the typed text on a later read. Fields with a value do overwrite their boxes.
void TestJisyaInfo::nullFieldLeavesItsBox()
{
    QVERIFY(vktest::DataExec("update 自社情報 set 自社名 = null, 自社名2 = ?, 郵便番号 = ?", {"第二行", "1000001"}));
    JisyaInfo* f = open();
    QVERIFY(f);
    QCOMPARE(f->txt自社名->text(), QString());
    QCOMPARE(f->txt自社名2->text(), QString("第二行"));
    QCOMPARE(f->txt郵便番号->text(), QString("1000001"));
    // Reading again leaves a box whose field is Null as it is.
    f->txt自社名->setText("手入力");
    f->txt自社名2->setText("上書きされる");
    f->Read自社情報();
    QCOMPARE(f->txt自社名->text(), QString("手入力"));
    QCOMPARE(f->txt自社名2->text(), QString("第二行"));
}

// Clears the screen with F9 and registers that with F5. The six columns shown on the screen must
// become empty texts, and the tax columns must stay.
void TestJisyaInfo::registerWritesEmptyTextAndTouchesNothingElse()
{
    QVERIFY(vktest::DataExec("update 自社情報 set 自社名 = ?, FAX = ?", {"旧社名", "03-0000-0000"}));
    JisyaInfo* f = open();
    QVERIFY(f);
    QCOMPARE(f->txt自社名->text(), QString("旧社名"));
    keyOn(f, Qt::Key_F9);  // clear: no question
    QVERIFY(rec->messages.isEmpty());
    QVERIFY(f->txtFAX->text().isEmpty());
    QVERIFY(f->txt自社名->hasFocus());
    keyOn(f, Qt::Key_F5);
    for (const char* field : {"自社名", "自社名2", "郵便番号", "住所", "電話番号", "FAX"}) {
        const QVariant v = vktest::Scalar(QString("select %1 from 自社情報").arg(QString::fromUtf8(field)));
        // Null would not do: reading it back would leave the box alone instead of emptying it. The
        // field name is given as the failure message.
        QVERIFY2(!v.isNull() && v.toString().isEmpty(), field);
    }
    // These two columns belong to the same row but not to this screen, so a register that replaced
    // the whole row would lose them.
    QCOMPARE(vktest::Scalar("select 税区分 from 自社情報").toString(), QString("外税"));
    QCOMPARE(vktest::Scalar("select 税率 from 自社情報").toInt(), 10);
}

void TestJisyaInfo::answerNoWritesNothingButReloads()
{
    QVERIFY(vktest::DataExec("update 自社情報 set 自社名 = ?", {"保存済み"}));
    JisyaInfo* f = open();
    QVERIFY(f);
    // A value that is neither in the table nor in the box. Finding 保存済み in the record afterwards
    // proves that it was read from the file.
    JisyaRec.自社名 = "古い値";
    f->txt自社名->setText("変更");
    rec->answers = {vk::dlg::vbNo};
    f->cmd登録->click();
    QCOMPARE(vktest::Scalar("select 自社名 from 自社情報").toString(), QString("保存済み"));
    QCOMPARE(JisyaRec.自社名, QString("保存済み"));
}

// Answers the delete question with No and then with Yes. Deleting does not leave the table empty:
// one row remains, with an empty company name and Null in the settings columns.
void TestJisyaInfo::deleteLeavesOneAlmostEmptyRowAndReloads()
{
    QVERIFY(vktest::DataExec("update 自社情報 set 自社名 = ?, 税端数 = ?, 見積書番号max = 41",
                             {"消える会社", "切り上げ"}));
    // Loads the record by hand, so that it holds 切り上げ and the change at the end can be seen.
    Load自社情報();
    QCOMPARE(JisyaRec.税端数, QString("切り上げ"));
    JisyaInfo* f = open();
    QVERIFY(f);

    rec->answers = {vk::dlg::vbNo};
    keyOn(f, Qt::Key_F6);
    QCOMPARE(rec->last().defaultAnswer(), int(vk::dlg::vbNo));
    QCOMPARE(vktest::Scalar("select 自社名 from 自社情報").toString(), QString("消える会社"));
    QCOMPARE(f->txt自社名->text(), QString("消える会社"));

    rec->clear();
    rec->answers = {vk::dlg::vbYes};
    keyOn(f, Qt::Key_F6);
    QCOMPARE(rec->messages.size(), 2);
    QCOMPARE(rec->messages[0].text, QString("すべてのデータを削除します。よろしいですか"));
    QCOMPARE(rec->messages[1].text, QString("データ 自社情報 を削除しました。"));
    QCOMPARE(rec->messages[1].title, QString("削除の完了"));
    QCOMPARE(vktest::Scalar("select count(*) from 自社情報").toInt(), 1);
    const QVariant name = vktest::Scalar("select 自社名 from 自社情報");
    QVERIFY(!name.isNull() && name.toString().isEmpty());
    // The four conditions are joined in one count, so 1 means that the remaining row has Null in
    // all of them.
    QCOMPARE(vktest::Scalar("select count(*) from 自社情報 where 税端数 is null and 見積書番号max is null "
                            "and 顧客登録 is null and 年号 is null").toInt(),
             1);
    QVERIFY(f->txt自社名->text().isEmpty());
    // The settings record follows the table at once.
    QCOMPARE(JisyaRec.税端数, QString("切り捨て"));
}

// Deleting removes the row and adds a fresh one. When the second step fails, the first has to be
// undone, so the table must look as it did before.
void TestJisyaInfo::failedDeleteIsShownAndKeepsTheRow()
{
    QVERIFY(vktest::DataExec("update 自社情報 set 自社名 = ?", {"残る会社"}));
    // The fresh row cannot be added: the delete before it must not stay.
    QVERIFY(vktest::DataExec("create trigger no_insert before insert on 自社情報 "
                             "begin select raise(abort, 'insert refused'); end"));
    JisyaInfo* f = open();
    QVERIFY(f);
    // The delete question defaults to No, which would end the test before the trigger is reached.
    rec->answers = {vk::dlg::vbYes};
    f->cmd削除->click();
    QCOMPARE(vktest::Scalar("select count(*) from 自社情報").toInt(), 1);
    QCOMPARE(vktest::Scalar("select 自社名 from 自社情報").toString(), QString("残る会社"));
    // Shows that this is the old row with its other columns, not merely a row with the same name.
    QCOMPARE(vktest::Scalar("select 税区分 from 自社情報").toString(), QString("外税"));
    QCOMPARE(rec->messages.size(), 2);
    QVERIFY(rec->last().text.contains("データベースの処理に失敗しました。") && !rec->last().text.contains("refused"));
    QCOMPARE(rec->last().icon(), int(vk::dlg::vbExclamation));
    QCOMPARE(f->txt自社名->text(), QString("残る会社"));
}

// Makes the reload after F5 fail while the file is held elsewhere. The record must keep the values
// loaded before, and the user must be told that reading failed.
void TestJisyaInfo::unreadableSettingsAfterRegisterAreKeptAndShown()
{
    QVERIFY(vktest::DataExec("update 自社情報 set 自社名 = ?, 税区分 = ?, 税計算 = 1, 顧客登録 = 1",
                             {"使用中の会社", "内税"}));
    // Fills the record with values that differ from the usual ones, so that a reset to defaults
    // would be noticed.
    QVERIFY(Load自社情報());
    JisyaInfo* f = open();
    QVERIFY(f);
    // Another program holds the data file while the settings are read again.
    auto other = std::make_unique<vktest::FileHeld>(DataFile);
    QVERIFY(other->ok());
    // Gives up on the lock after 50 ms, so the test need not sit through a longer wait.
    QVERIFY(vktest::DataExec("PRAGMA busy_timeout = 50"));
    // No skips the writing but not the reload, so the failure comes from reading alone.
    rec->answers = {vk::dlg::vbNo};
    keyOn(f, Qt::Key_F5);
    other.reset();

    // The question first, then the report of the failed read.
    QCOMPARE(rec->messages.size(), 2);
    QCOMPARE(rec->messages[1].title, QString("データベースエラー"));
    QCOMPARE(rec->messages[1].text, QString("自社情報を読込みできませんでした。\n"
                                            "ほかのプログラムが使用中です。しばらくしてからやり直してください。"));
    // The settings in force stay: the next estimate still has its tax and
    // registers its customer.
    QCOMPARE(JisyaRec.自社名, QString("使用中の会社"));
    QCOMPARE(JisyaRec.税区分, QString("内税"));
    QVERIFY(JisyaRec.税計算);
    QVERIFY(JisyaRec.顧客登録);
}

// The dictionary made for the test knows one code, 1000001. Only that code, typed into a screen
// with an empty address, fills the address; the other rows must leave it unchanged.
void TestJisyaInfo::postalCodeFillsEmptyAddress_data()
{
    QTest::addColumn<bool>("dictionary");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("addressBefore");
    QTest::addColumn<QString>("addressAfter");
    QTest::newRow("code, empty address") << true << "1000001" << "" << "東京都千代田区千代田";
    QTest::newRow("typed address kept") << true << "1000001" << "大阪府" << "大阪府";
    // The lookup uses the typed text as it is: "100-0001" is not the same as "1000001", so nothing
    // is found.
    QTest::newRow("hyphen passed as typed") << true << "100-0001" << "" << "";
    QTest::newRow("unknown code") << true << "9999999" << "" << "";
    QTest::newRow("empty code") << true << "" << "" << "";
    QTest::newRow("no dictionary") << false << "1000001" << "" << "";
}

// Types the code, leaves the box with Return, and looks at the address, which must be filled in by
// the time the focus arrives there.
void TestJisyaInfo::postalCodeFillsEmptyAddress()
{
    QFETCH(bool, dictionary);
    QFETCH(QString, code);
    QFETCH(QString, addressBefore);
    QFETCH(QString, addressAfter);
    // Without the dictionary flag no file is made, which covers a lookup with nothing to search.
    if (dictionary)
        QVERIFY(vktest::MakeYubinFile(YubinFile, {{"1000001", "東京都", "千代田区", "千代田"}}));
    // Null in both columns opens both boxes empty, so the typed code is not added to a stored one.
    QVERIFY(vktest::DataExec("update 自社情報 set 郵便番号 = null, 住所 = null"));
    JisyaInfo* f = open();
    QVERIFY(f);
    // Set before the postal box is left, because leaving it starts the lookup, which checks
    // whether the address is empty.
    f->txt住所->setText(addressBefore);
    f->txt郵便番号->setFocus();
    typeText(f->txt郵便番号, code);
    QTest::keyClick(f->txt郵便番号, Qt::Key_Return);  // leaves the box
    QVERIFY(f->txt住所->hasFocus());
    QCOMPARE(f->txt住所->text(), addressAfter);
    // A code that is not found, or a missing dictionary, passes without a message.
    QVERIFY(rec->messages.isEmpty());
}

// Limits count bytes, not characters: a kanji or kana takes two, a half-width character one. Text
// beyond the limit is dropped, and characters a box does not accept are left out while the rest
// stays.
void TestJisyaInfo::halfWidthBoxesAndByteLimits_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Full-width digits and signs are taken as their half-width forms.
    QTest::newRow("postal takes full-width digits") << "txt郵便番号" << "１００－0001" << "100-0001";
    // The mark between the digits is the kana long-vowel sign. It only looks like the full-width
    // hyphen of the row above and is dropped instead of turned into "-".
    QTest::newRow("postal refuses kana") << "txt郵便番号" << "100ー0001" << "1000001";
    QTest::newRow("postal 10 bytes") << "txt郵便番号" << "100-0001-999" << "100-0001-9";
    QTest::newRow("phone refuses kanji") << "txt電話番号" << "電話03-1234" << "03-1234";
    QTest::newRow("phone 14 bytes") << "txt電話番号" << "03-1234-5678-90" << "03-1234-5678-9";
    QTest::newRow("fax takes full-width digits") << "txtFAX" << "０３ab" << "03ab";
    // 21 kanji would need 42 bytes; 20 fill the 40 exactly.
    QTest::newRow("name 40 bytes: 20 kanji") << "txt自社名" << QString(21, QChar(0x6F22)) << QString(20, QChar(0x6F22));
    // One byte for the A and 19 kanji make 39. The next kanji would end at 41, and half a
    // character is not kept, so the last byte stays unused.
    QTest::newRow("name 40 bytes: mixed") << "txt自社名2" << QString("A") + QString(20, QChar(0x6F22))
                                          << QString("A") + QString(19, QChar(0x6F22));
    // 30 kana would take 60 bytes; 28 take the full 56.
    QTest::newRow("address 56 bytes") << "txt住所" << QString(30, QChar(0x3042)) << QString(28, QChar(0x3042));
    QTest::newRow("address takes half-width") << "txt住所" << "1-2-3 ﾋﾞﾙ" << "1-2-3 ﾋﾞﾙ";
}

void TestJisyaInfo::halfWidthBoxesAndByteLimits()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    // No row means empty boxes, so the result holds only what the test enters.
    QVERIFY(vktest::DataExec("delete from 自社情報"));
    JisyaInfo* f = open();
    QVERIFY(f);
    auto* t = f->findChild<ImText*>(box);
    QVERIFY(t);
    t->setFocus();
    typeText(t, typed);
    QCOMPARE(t->text(), kept);
    // Committed through the input method: the same rules.
    t->setText(QString());
    // Arrives as one piece instead of key by key, so the box has to filter and cut inside the
    // text, not merely refuse single characters.
    commitText(t, typed);
    QCOMPARE(t->text(), kept);
}

void TestJisyaInfo::enterDownUpAndTabOrder()
{
    JisyaInfo* f = open();
    QVERIFY(f);
    // Asks for 13 names: the six boxes come first and the seven buttons after them. Up, Down and
    // Enter are then tried among the boxes.
    QCOMPARE(tabChain(f->txt自社名, 13),
             QStringList({"txt自社名", "txt自社名2", "txt郵便番号", "txt住所", "txt電話番号", "txtFAX", "cmd戻る",
                          "cmdメニュー", "cmd登録", "cmd削除", "cmdクリア", "cmd閉じる", "cmdHint"}));
    f->txt自社名->setFocus();
    keyOn(f, Qt::Key_Return);
    QVERIFY(f->txt自社名2->hasFocus());
    keyOn(f, Qt::Key_Down);
    QVERIFY(f->txt郵便番号->hasFocus());
    // The Enter key of the number pad; Return above is the one of the main block. Both move on.
    keyOn(f, Qt::Key_Enter);
    QVERIFY(f->txt住所->hasFocus());
    keyOn(f, Qt::Key_Up);
    QVERIFY(f->txt郵便番号->hasFocus());
    keyOn(f, Qt::Key_Up);
    QVERIFY(f->txt自社名2->hasFocus());
}

// F2 puts the screen's name on the stack and shows the menu; F1 takes one name off and unloads the
// screen. The same name may be stacked several times.
void TestJisyaInfo::menuAndBackThroughTheStack()
{
    JisyaInfo* f = open();
    QVERIFY(f);
    auto* menu = vk::Forms::get("FrmMainMenu");
    // F2 three times: three entries, the main menu shown each time.
    for (int i = 0; i < 3; ++i) {
        // F2 brought the menu up in the round before, so the screen must be made active again for
        // the next key.
        QVERIFY(activate(f));
        f->txt住所->setFocus();
        keyOn(f, Qt::Key_F2);
        QVERIFY(menu->isVisible());
    }
    QCOMPARE(FormStack[0], QString("JisyaInfo"));
    QCOMPARE(FormStack[2], QString("JisyaInfo"));
    QVERIFY(FormStack[3].isEmpty());

    // F1 with names on the stack: one is taken off and the screen unloads.
    QVERIFY(activate(f));
    f->txt住所->setFocus();
    // A press without a release: the screen unloads on this key, and its box goes with it.
    QTest::keyPress(f->txt住所, Qt::Key_F1);
    QTRY_VERIFY(!vk::Forms::get("JisyaInfo"));
    // Only the newest of the three entries is gone; the one below it is still there.
    QVERIFY(FormStack[2].isEmpty());
    QCOMPARE(FormStack[1], QString("JisyaInfo"));

    // On an empty stack the screen stays.
    FormStack.fill(QString());
    f = open();
    QVERIFY(f);
    f->cmd戻る->click();
    // Unloading may come a little later, so the event loop runs briefly before the screen is taken
    // to have stayed.
    QTest::qWait(10);
    QVERIFY(vk::Forms::get("JisyaInfo"));
    QVERIFY(f->isVisible());
}

// Two ways of leaving the screen while its hint is open. Esc leaves the hint standing, and that
// same hint is still open when the close button is tried on a newly opened screen.
void TestJisyaInfo::escapeAndCloseWithHintOpen()
{
    JisyaInfo* f = open();
    QVERIFY(f);
    f->cmdHint->click();
    auto* hint = qobject_cast<Hint*>(vk::Forms::get("Hint"));
    QVERIFY(hint);
    QCOMPARE(hint->lblFormName->text(), QString("JisyaInfo"));
    QCOMPARE(hint->lblCtlName->text(), QString("cmdHint"));
    QCOMPARE(hint->lblFormTitle->text(), QString("自社情報"));

    // Esc unloads this screen alone.
    QVERIFY(activate(f));
    f->txt自社名->setFocus();
    QTest::keyPress(f->txt自社名, Qt::Key_Escape);
    QTRY_VERIFY(!vk::Forms::get("JisyaInfo"));
    QVERIFY(vk::Forms::get("Hint"));

    // The close button takes the hint screen with it.
    f = open();
    QVERIFY(f);
    f->cmd閉じる->click();
    QTRY_VERIFY(!vk::Forms::get("JisyaInfo"));
    // Checked without waiting: by the time the screen is gone, the hint screen has to be gone too.
    // The main menu stays.
    QVERIFY(!vk::Forms::get("Hint"));
    QVERIFY(vk::Forms::get("FrmMainMenu"));
}

QTEST_MAIN(TestJisyaInfo)
#include "tst_jisyainfo.moc"
