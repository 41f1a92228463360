// The hint screen and the shipped hint texts on a real work file.
#include "ScreenTest.h"
#include "core/Hint.h"
#include "core/ModVok.h"
#include "core/SettingInfo.h"

#include <QLabel>
#include <QPushButton>

using namespace screentest;

// Exercises the hint screen against the VoHint table of a work file, where a text is found by form
// name and control name together. A test asks for a hint with ShowHint, or through a screen's own
// button, then clicks the buttons of the Hint form and reads the table back with SQL. The Recorder
// supplies the answers to the questions: an empty queue means Yes for registering and No for
// deleting. Each test starts from a new data folder, so changed rows and triggers do not carry
// over to the next.
class TestHint : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void shipsATextForEveryHintButton_data();
    void shipsATextForEveryHintButton();
    void opensReadOnlyOnTheStoredText();
    void noRowOrNullContentsLeavesTheBox();
    void editRegisterKeepsOneRowPerKey();
    void registerEmptyTextStoresEmptyText();
    void deleteRemovesEveryRowOfTheKey();
    void laterRequestsDoNotChangeTheKey();
    void settingsHintHasEmptyTitle();
    void failedRegisterIsShownAndKeepsTheOldRow();

private:
    Hint* openFor(const QString& form, const QString& ctl, const QString& title);
    int rowsOf(const QString& form, const QString& ctl);
    std::unique_ptr<vktest::DataFolder> data;
    std::unique_ptr<vk::dlg::Recorder> rec;
};

void TestHint::init()
{
    data = std::make_unique<vktest::DataFolder>();
    // A failure leaves init at once, before the Recorder exists; QtTest then skips the test
    // itself.
    QVERIFY2(data->ok(), qPrintable(data->error()));
    rec = std::make_unique<vk::dlg::Recorder>();
}

void TestHint::cleanup()
{
    // Taken down in the reverse order of init.
    rec.reset();
    data.reset();
}

// Answers the Hint form only when it is loaded and its window is active, otherwise null. The
// activation matters because the tests check hasFocus and send keys. If the screen is already
// open, it keeps the key it was opened with, so close it first to get another key.
Hint* TestHint::openFor(const QString& form, const QString& ctl, const QString& title)
{
    ShowHint(form, ctl, title);
    auto* h = qobject_cast<Hint*>(vk::Forms::get("Hint"));
    if (h && !activate(h))
        return nullptr;
    return h;
}

// Counts by both halves of the key, since a form may have two hints: Kokyaku and Hosyu do.
int TestHint::rowsOf(const QString& form, const QString& ctl)
{
    return vktest::WorkScalar("select count(*) from VoHint where FormName = ? and CtlName = ?", {form, ctl}).toInt();
}

// One entry for each shipped row, 22 in all, named "form.control". Titles are compared to the
// letter: SettingInfo has an empty one and Mitumori ends in blanks. Adding a shipped hint means
// adding an entry here and raising the totals of 22 checked below.
void TestHint::shipsATextForEveryHintButton_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("ctl");
    QTest::addColumn<QString>("title");
    const char* rows[][3] = {
        {"FrmMainMenu", "cmdHint", "Vok見積書Pro"},    {"JisyaInfo", "cmdHint", "自社情報"},
        {"SettingInfo", "cmdHint", ""},                {"Mitumori", "cmdHint", "見積書     "},
        {"MitumoriList", "cmdHint", "見積一覧"},       {"Kokyaku", "cmdHint", "顧客情報"},
        {"Kokyaku", "cmdHint1", "顧客情報"},           {"syohin", "cmdHint", "商品情報"},
        {"CodeMaster", "cmdHint", "コード表"},         {"Hosyu", "cmdHint1", "保守"},
        {"Hosyu", "cmdHint2", "保守"},                 {"SetDenpyo", "cmdHint", "伝票設定"},
        {"SetPrnMA4", "cmdHint", "見積書　A4 Type A"}, {"SetPrnMA4B", "cmdHint", "見積書　A4 Type B"},
        {"SetPrnMA4C", "cmdHint", "見積書　A4 Type C"}, {"SetPrnMA4D", "cmdHint", "見積書　A4 Type D"},
        {"SetPrnMA4E", "cmdHint", "見積書　A4 Type E"}, {"SetPrnMA4F", "cmdHint", "見積書　A4白紙 Type F"},
        {"SetPrnMA4G", "cmdHint", "見積書　A4白紙 Type G"}, {"SetPrnMA5", "cmdHint", "見積書　A4白紙"},
        {"SetPrnMA5B", "cmdHint", "見積書　A5"},       {"SetPrnQ707", "cmdHint", "見積書 Q-707"},
    };
    for (const auto& r : rows)
        QTest::newRow((QString(r[0]) + "." + r[1]).toUtf8()) << QString(r[0]) << QString(r[1]) << QString(r[2]);
}

void TestHint::shipsATextForEveryHintButton()
{
    QFETCH(QString, form);
    QFETCH(QString, ctl);
    QFETCH(QString, title);
    // The total rules out extra rows: 22 different keys with exactly one row each already use up
    // the 22.
    QCOMPARE(vktest::WorkScalar("select count(*) from VoHint").toInt(), 22);
    const auto rows = WorkDB.rows("select FormTitle, Contents from VoHint where FormName = ? and CtlName = ?",
                                  {form, ctl});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][0].toString(), title);
    const QString text = rows[0][1].toString();
    // A length check, so that a row with only a stub of a text does not pass.
    QVERIFY(text.size() > 30);
    // What the screen is for, and its keys where it has any.
    if (form == "JisyaInfo")
        QVERIFY(text.contains("F1") && text.contains("F5") && text.contains("Esc"));
    if (form == "Mitumori")
        QVERIFY(text.contains("F3") && text.contains("F11") && text.contains("F12"));
}

void TestHint::opensReadOnlyOnTheStoredText()
{
    Hint* h = openFor("JisyaInfo", "cmdHint", "自社情報");
    QVERIFY(h);
    QCOMPARE(h->windowTitle(), QString("ヒント        "));
    QCOMPARE(h->lblFormName->text(), QString("JisyaInfo"));
    QCOMPARE(h->lblCtlName->text(), QString("cmdHint"));
    QCOMPARE(h->lblFormTitle->text(), QString("自社情報"));
    const QString stored =
        vktest::WorkScalar("select Contents from VoHint where FormName = 'JisyaInfo' and CtlName = 'cmdHint'")
            .toString();
    QCOMPARE(h->txtContents->text(), stored);
    QVERIFY(h->txtContents->isReadOnly());
    QVERIFY(h->txtContents->hasFocus());
    // The colour of the button follows the edit state: this value goes with read-only, and the
    // edit test expects another one while typing is allowed.
    QCOMPARE(h->cmd編集->backColor(), quint32(13488593));
    // The box has the focus, so the keys do reach it; only the read-only state keeps them out.
    typeText(h->txtContents, "xyz");
    QCOMPARE(h->txtContents->text(), stored);
}

// First opens the screen for a key without a row, then adds a row whose Contents is Null and reads
// again. Neither case may put anything into the box.
void TestHint::noRowOrNullContentsLeavesTheBox()
{
    Hint* h = openFor("Nowhere", "cmdHint", "どこにもない");
    QVERIFY(h);
    QCOMPARE(h->txtContents->text(), QString());
    // Needs to be there before ReadHint: in an empty box, "left alone" and "emptied" would look
    // the same.
    h->txtContents->setText("手元の文");
    QVERIFY(vktest::WorkExec("insert into VoHint (FormName, CtlName, FormTitle, Contents) values (?, ?, ?, null)",
                             {"Nowhere", "cmdHint", "x"}));
    h->ReadHint();
    QCOMPARE(h->txtContents->text(), QString("手元の文"));
}

// Walks through the edit state on one open screen: switch on, type, register, register again,
// switch off, and finally refuse the question. Each part builds on the state left by the one
// before.
void TestHint::editRegisterKeepsOneRowPerKey()
{
    // A second row of the key, added by other means, goes with the next register.
    QVERIFY(vktest::WorkExec("insert into VoHint (FormName, CtlName, FormTitle, Contents) values (?, ?, ?, ?)",
                             {"CodeMaster", "cmdHint", "コード表", "重複した行"}));
    QCOMPARE(rowsOf("CodeMaster", "cmdHint"), 2);
    Hint* h = openFor("CodeMaster", "cmdHint", "コード表");
    QVERIFY(h);

    QTest::mouseClick(h->cmd編集, Qt::LeftButton);
    QVERIFY(!h->txtContents->isReadOnly());
    QCOMPARE(h->cmd編集->backColor(), quint32(8421631));
    QVERIFY(h->txtContents->hasFocus());
    // Selected first, so the typed text replaces the old one instead of being added to it.
    h->txtContents->selectAll();
    typeText(h->txtContents, "区分を選んでから編集します。");

    QTest::mouseClick(h->cmd登録, Qt::LeftButton);  // the register question defaults to Yes
    // The question and then the completion notice; no answer was queued, so the question took its
    // default.
    QCOMPARE(rec->messages.size(), 2);
    QCOMPARE(rec->messages[0].text, QString("ヒント を登録します。よろしいですか"));
    QCOMPARE(rec->messages[1].text, QString("データ  ヒント を登録しました。"));
    QCOMPARE(rec->messages[1].title, QString("登録完了"));
    QCOMPARE(rowsOf("CodeMaster", "cmdHint"), 1);
    // The form name is enough here, because CodeMaster has a single hint button.
    QCOMPARE(vktest::WorkScalar("select Contents from VoHint where FormName = 'CodeMaster'").toString(),
             QString("区分を選んでから編集します。"));
    QCOMPARE(vktest::WorkScalar("select FormTitle from VoHint where FormName = 'CodeMaster'").toString(),
             QString("コード表"));
    // 22 shipped rows plus the duplicate made 23; the register brought that back to 22 by removing
    // only rows of its own key.
    QCOMPARE(vktest::WorkScalar("select count(*) from VoHint").toInt(), 22);  // other keys untouched

    // Registering again: still one row; the edit state lasts.
    QTest::mouseClick(h->cmd登録, Qt::LeftButton);
    QCOMPARE(rowsOf("CodeMaster", "cmdHint"), 1);
    QVERIFY(!h->txtContents->isReadOnly());
    // 編集 again: read-only, grey.
    QTest::mouseClick(h->cmd編集, Qt::LeftButton);
    QVERIFY(h->txtContents->isReadOnly());
    QCOMPARE(h->cmd編集->backColor(), quint32(13488593));

    // No to the question writes nothing.
    rec->clear();
    // Setting the text from code works although the box is read-only by now; that state stops only
    // the user's typing.
    h->txtContents->setText("書かれない");
    rec->answers = {vk::dlg::vbNo};
    QTest::mouseClick(h->cmd登録, Qt::LeftButton);
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(vktest::WorkScalar("select Contents from VoHint where FormName = 'CodeMaster'").toString(),
             QString("区分を選んでから編集します。"));
}

// Empties the box, registers that, and reads it back. Clearing must touch the box alone, and only
// the register may change the table.
void TestHint::registerEmptyTextStoresEmptyText()
{
    Hint* h = openFor("syohin", "cmdHint", "商品情報");
    QVERIFY(h);
    QVERIFY(!h->txtContents->text().isEmpty());
    QTest::mouseClick(h->cmdクリア, Qt::LeftButton);  // no question, nothing stored
    QVERIFY(rec->messages.isEmpty());
    QVERIFY(h->txtContents->text().isEmpty());
    QVERIFY(!vktest::WorkScalar("select Contents from VoHint where FormName = 'syohin'").toString().isEmpty());
    // Registered while read-only: the edit state only governs typing.
    QVERIFY(h->txtContents->isReadOnly());
    QTest::mouseClick(h->cmd登録, Qt::LeftButton);
    const QVariant v = vktest::WorkScalar("select Contents from VoHint where FormName = 'syohin'");
    // Empty but not Null. The difference counts, because reading a Null leaves the box as it was,
    // while an empty text is shown.
    QVERIFY(!v.isNull() && v.toString().isEmpty());

    // Read back into a fresh screen: the box shows the empty text.
    h->cmd閉じる->click();
    // Waits until the screen is really gone. Otherwise ShowHint would find the old one still
    // loaded and nothing would be read afresh.
    QTRY_VERIFY(!vk::Forms::get("Hint"));
    h = openFor("syohin", "cmdHint", "商品情報");
    QVERIFY(h);
    QVERIFY(h->txtContents->text().isEmpty());
}

// Deletes a key that has two rows, first answering No and then Yes, and checks that the form's
// other key keeps its row.
void TestHint::deleteRemovesEveryRowOfTheKey()
{
    QVERIFY(vktest::WorkExec("insert into VoHint (FormName, CtlName, FormTitle, Contents) values (?, ?, ?, ?)",
                             {"Kokyaku", "cmdHint1", "顧客情報", "二つ目"}));
    Hint* h = openFor("Kokyaku", "cmdHint1", "顧客情報");
    QVERIFY(h);

    QTest::mouseClick(h->cmd削除, Qt::LeftButton);  // No is the default: nothing goes
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(rec->last().text, QString("すべてのデータを削除します。よろしいですか"));
    // Both the shipped row and the one added above are still there.
    QCOMPARE(rowsOf("Kokyaku", "cmdHint1"), 2);

    rec->clear();
    // Yes has to be queued, since the delete question falls back to No.
    rec->answers = {vk::dlg::vbYes};
    QTest::mouseClick(h->cmd削除, Qt::LeftButton);
    QCOMPARE(rec->messages.size(), 2);
    QCOMPARE(rec->last().text, QString("データ ヒント を削除しました。"));
    QCOMPARE(rowsOf("Kokyaku", "cmdHint1"), 0);
    QCOMPARE(rowsOf("Kokyaku", "cmdHint"), 1);
    QVERIFY(h->txtContents->text().isEmpty());
}

// ShowHint changes the shared request variables even when the screen is already open. The screen
// must go on using the key it took over when it opened, or a register would write this text under
// another form's key.
void TestHint::laterRequestsDoNotChangeTheKey()
{
    Hint* h = openFor("JisyaInfo", "cmdHint", "自社情報");
    QVERIFY(h);
    const QString jisya = h->txtContents->text();
    ShowHint("Hosyu", "cmdHint2", "保守");
    QCOMPARE(HintFormName, QString("Hosyu"));
    QCOMPARE(vk::Forms::get("Hint"), static_cast<vk::Form*>(h));
    QCOMPARE(h->lblFormName->text(), QString("JisyaInfo"));
    QCOMPARE(h->txtContents->text(), jisya);
    h->txtContents->setText("自社情報の説明");
    QTest::mouseClick(h->cmd登録, Qt::LeftButton);
    QCOMPARE(vktest::WorkScalar("select Contents from VoHint where FormName = 'JisyaInfo'").toString(),
             QString("自社情報の説明"));
    // The row of the later request still has its shipped text, so the register did not go there.
    QVERIFY(vktest::WorkScalar("select Contents from VoHint where FormName = 'Hosyu' and CtlName = 'cmdHint2'")
                .toString()
                .contains("一括削除"));
}

void TestHint::settingsHintHasEmptyTitle()
{
    // Removes the shipped row, so the single row found at the end can come only from the register.
    QVERIFY(vktest::WorkExec("delete from VoHint where FormName = 'SettingInfo'"));
    auto* s = vk::Forms::show("SettingInfo");
    QVERIFY(s);
    child<QPushButton>(s, "cmdHint")->click();
    auto* h = qobject_cast<Hint*>(vk::Forms::get("Hint"));
    QVERIFY(h);
    QCOMPARE(h->lblFormName->text(), QString("SettingInfo"));
    QCOMPARE(h->lblFormTitle->text(), QString());
    h->txtContents->setText("設定の説明");
    h->cmd登録->click();
    const auto rows = WorkDB.rows("select FormTitle, Contents from VoHint where FormName = 'SettingInfo'");
    QCOMPARE(rows.size(), 1);
    // The empty title is stored as an empty text, not as Null.
    QVERIFY(!rows[0][0].isNull() && rows[0][0].toString().isEmpty());
    QCOMPARE(rows[0][1].toString(), QString("設定の説明"));
}

// Uses triggers to make the database refuse first the insert and then the delete, with the screen
// staying open in between.
void TestHint::failedRegisterIsShownAndKeepsTheOldRow()
{
    const QString before =
        vktest::WorkScalar("select Contents from VoHint where FormName = 'SetDenpyo'").toString();
    // Aborts each insert into VoHint from here on. The word "refused" in its message lets the
    // checks see whether the driver's text got into the box.
    QVERIFY(vktest::WorkExec("create trigger no_insert before insert on VoHint "
                             "begin select raise(abort, 'hint insert refused'); end"));
    Hint* h = openFor("SetDenpyo", "cmdHint", "伝票設定");
    QVERIFY(h);
    h->txtContents->setText("新しい説明");
    h->cmd登録->click();
    QCOMPARE(rec->messages.size(), 2);  // the question and the failure, no completion
    QVERIFY(rec->last().text.contains("データベースの処理に失敗しました。") && !rec->last().text.contains("refused"));
    QVERIFY(rec->last().title != QString("登録完了"));
    // The old row must still be there with its old text, whatever the register did before its
    // insert was refused.
    QCOMPARE(rowsOf("SetDenpyo", "cmdHint"), 1);
    QCOMPARE(vktest::WorkScalar("select Contents from VoHint where FormName = 'SetDenpyo'").toString(), before);

    // A failed delete: shown, no completion, the box keeps its text.
    QVERIFY(vktest::WorkExec("create trigger no_delete before delete on VoHint "
                             "begin select raise(abort, 'hint delete refused'); end"));
    rec->clear();
    // Without this the question would default to No, and the delete would never reach the trigger.
    rec->answers = {vk::dlg::vbYes};
    h->cmd削除->click();
    QCOMPARE(rec->messages.size(), 2);
    QVERIFY(rec->last().text.contains("データベースの処理に失敗しました。") && !rec->last().text.contains("refused"));
    // The box still shows what was set before the failed register, although it is stored nowhere:
    // a failed delete must not empty it.
    QCOMPARE(h->txtContents->text(), QString("新しい説明"));
    QCOMPARE(rowsOf("SetDenpyo", "cmdHint"), 1);
}

QTEST_MAIN(TestHint)
#include "tst_hint.moc"
