// The estimate screen's commands and function keys: new estimate, delete,
// previous and next number, the list hand-over, the panels, the web link.
#include "EstimateTest.h"
#include "support/ScreenTest.h"
#include "print/PrintRecord.h"
#include "core/WebPage.h"
#include "platform/report/Preview.h"
#include "platform/sys/Format.h"
#include "platform/sys/Sys.h"
#include "support/PrintFixture.h"

#include <QPushButton>

using namespace esttest;
using M = Mitumori;

// Drives the estimate screen by key and mouse, then compares the screen, the stored tables 見積書ヘッダ
// and 見積書, the list hand-over globals and the recorded message boxes with the expected result.
// Rows and settings are written to the data file first; a changed 自社情報 row also needs Load自社情報
// before the screen works with it. Answers to a question are queued before the key or click that
// raises it. Paired _data methods supply the rows that their tests fetch by column name.
class TestCommands : public vktest::EnvTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void deleteAsksAndDeletesBothTables_data();
    void deleteAsksAndDeletesBothTables();
    void failedDeleteIsShownAndKeepsTheEstimate();
    void previousAndNextNumber_data();
    void previousAndNextNumber();
    void listButtonHandsOverCustomerAndDate();
    void functionKeys();
    void keysThatOpenABoxRunOnce_data();
    void keysThatOpenABoxRunOnce();
    void registrationPanel();
    void previewPrintsTheAmountsTheScreenShows();
    void conditionsPanelAndWebLink();

private:
    bool storeEstimate(const QString& number);
};

void TestCommands::init()
{
    EnvTest::init();
    // FormStack is global, so a name left by an earlier test could otherwise satisfy the check on
    // its first entry.
    FormStack.fill(QString());
}

void TestCommands::cleanup()
{
    // The hook set by the web link test refers to a list local to that test. Clearing it here also
    // covers a test that ended early on a failed check.
    vk::sys::setWebOpenHook({});
    EnvTest::cleanup();
}

// Stores one header row and two line rows under the number, the lines differing in 伝票区分 (1 and 5).
// The tests therefore count 1 header and 2 lines for an untouched estimate. The chain stops at the
// first insert that fails.
bool TestCommands::storeEstimate(const QString& number)
{
    return vktest::DataExec("insert into 見積書ヘッダ (伝票番号, 顧客名) values (?, 'X')", {number}) &&
           vktest::DataExec("insert into 見積書 (伝票番号, 伝票区分, 行番号, 商品名) values (?, 1, 0, 'A')", {number}) &&
           vktest::DataExec("insert into 見積書 (伝票番号, 伝票区分, 行番号) values (?, 5, 1)", {number});
}

void TestCommands::deleteAsksAndDeletesBothTables_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("stored");
    QTest::newRow("yes") << int(vk::dlg::vbYes) << true;
    QTest::newRow("no") << int(vk::dlg::vbNo) << true;
    // The screen shows 77, which is not stored: Yes then finds nothing to delete but still has to
    // reset the screen.
    QTest::newRow("never saved") << int(vk::dlg::vbYes) << false;
}

void TestCommands::deleteAsksAndDeletesBothTables()
{
    QFETCH(int, answer);
    QFETCH(bool, stored);
    // With the highest number at 30, a reset screen must show 31, which cannot be mistaken for a
    // neighbour of 12 or 13.
    QVERIFY(vktest::DataExec("update 自社情報 set 見積書番号max = 30"));
    Load自社情報();
    QVERIFY(storeEstimate("12"));
    // A bystander: its two lines must survive, which shows that the delete is limited to the
    // number on the screen.
    QVERIFY(storeEstimate("13"));
    Mitumori* f = openScreen();
    QVERIFY(f);
    f->txt伝票番号->setText(stored ? "12" : "77");
    QVERIFY(putLine(f, 1, "typed", 10));
    env->rec->answers = {answer};
    f->txt件名->setFocus();
    QTest::keyClick(focused(), Qt::Key_F6);
    QCOMPARE(env->rec->messages.size(), 1);
    const auto& m = env->rec->last();
    QCOMPARE(m.title, QString("削除の確認"));
    QCOMPARE(m.text, QString("%1  を削除します。よろしいですか").arg(stored ? "12" : "77"));
    QCOMPARE(m.defaultAnswer(), int(vk::dlg::vbNo));
    const bool yes = answer == vk::dlg::vbYes;
    // Yes resets the screen, but rows vanish only if the number was stored. For "never saved", yes
    // is true and gone is false: estimate 12 keeps its 1 header and 2 lines while the number box
    // moves to 31.
    const bool gone = yes && stored;
    QCOMPARE(vktest::Scalar("select count(*) from 見積書ヘッダ where 伝票番号 = '12'").toInt(), gone ? 0 : 1);
    QCOMPARE(vktest::Scalar("select count(*) from 見積書 where 伝票番号 = '12'").toInt(), gone ? 0 : 2);
    QCOMPARE(vktest::Scalar("select count(*) from 見積書 where 伝票番号 = '13'").toInt(), 2);
    // "12" is enough for the other case, because the only row answering No is a stored one.
    QCOMPARE(f->txt伝票番号->text(), yes ? QString("31") : QString("12"));
    QCOMPARE(cell(f, 0, M::c商品名).isNull(), yes);
    if (yes)
        QVERIFY(focused() == f->txt伝票番号);
}

void TestCommands::failedDeleteIsShownAndKeepsTheEstimate()
{
    QVERIFY(storeEstimate("12"));
    Mitumori* f = openScreen();
    QVERIFY(f);
    f->txt伝票番号->setText("12");
    // The header table refuses the delete: the lines must stay as well.
    QVERIFY(vktest::DataExec("create trigger no_del before delete on 見積書ヘッダ begin select raise(abort, 'locked'); end"));
    env->rec->answers = {vk::dlg::vbYes};
    QTest::mouseClick(f->cmd削除, Qt::LeftButton);
    // The question answered Yes comes first, then the error raised by the trigger.
    QCOMPARE(env->rec->messages.size(), 2);
    QCOMPARE(env->rec->last().title, QString("データベースエラー"));
    QCOMPARE(vktest::Scalar("select count(*) from 見積書 where 伝票番号 = '12'").toInt(), 2);
    QCOMPARE(vktest::Scalar("select count(*) from 見積書ヘッダ where 伝票番号 = '12'").toInt(), 1);
    QCOMPARE(f->txt伝票番号->text(), QString("12"));  // the screen is not reset
}

void TestCommands::previousAndNextNumber_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("next");
    QTest::addColumn<QString>("result");
    // True when the button moves to another number and the screen is refilled, false when the
    // press must leave everything alone.
    QTest::addColumn<bool>("read");
    QTest::newRow("previous of 5") << "5" << false << "4" << true;
    // Numbers do not go below 1, so the press changes nothing and the typed fields stay.
    QTest::newRow("previous of 1") << "1" << false << "1" << false;
    QTest::newRow("previous of empty") << "" << false << "" << false;
    QTest::newRow("previous of text") << "A12" << false << "A12" << false;
    QTest::newRow("next of 41") << "41" << true << "42" << true;
    // The text is taken as the number 7, so the result is 8 without the leading zeros.
    QTest::newRow("next of 007") << "007" << true << "8" << true;
    QTest::newRow("next of text") << "x" << true << "x" << false;
}

void TestCommands::previousAndNextNumber()
{
    QFETCH(QString, start);
    QFETCH(bool, next);
    QFETCH(QString, result);
    QFETCH(bool, read);
    Mitumori* f = openScreen();
    QVERIFY(f);
    f->txt伝票番号->setText(start);
    // The typed texts and the line are markers: they disappear if the screen is refilled and stay
    // if the press is ignored.
    f->txt件名->setText("typed");
    f->txt納期->setText("typed");
    QVERIFY(putLine(f, 1, "typed", 10));
    QTest::mouseClick(next ? f->cmdMonNext : f->cmdMonBef, Qt::LeftButton);
    QCOMPARE(f->txt伝票番号->text(), result);
    // A number with no stored estimate gives an emptied screen under it.
    QCOMPARE(cell(f, 0, M::c商品名).isNull(), read);
    QCOMPARE(f->txt件名->text().isEmpty(), read);
    QCOMPARE(f->txt納期->text().isEmpty(), read);
    // The focus may sit on an editor inside the date box, and isAncestorOf does not count the box
    // itself, so both cases are accepted.
    if (read)
        QVERIFY(f->txt日付->isAncestorOf(focused()) || focused() == f->txt日付);
}

void TestCommands::listButtonHandsOverCustomerAndDate()
{
    QVERIFY(addCustomer(3, "一覧客", "いちらん", false));
    Mitumori* f = openScreen();
    QVERIFY(f);
    // Old values are planted so that a filter left alone can be told from one that was
    // overwritten.
    ListKokyakuCode = "old";
    ListKokyakuName = "old name";
    ListDate = QDate(2000, 1, 1);
    // Without a customer code the customer filters stay.
    f->txt日付->setDate(QDate(2024, 2, 10));
    f->txt件名->setFocus();
    QTest::keyClick(focused(), Qt::Key_F7);
    QCOMPARE(ListKokyakuCode, QString("old"));
    QCOMPARE(ListKokyakuName, QString("old name"));
    QCOMPARE(ListDate, QDate(2024, 2, 10));
    // The calling screen's name goes into the first entry, which init had emptied.
    QCOMPARE(FormStack[0], QString("Mitumori"));
    f->cmb顧客名->setFocus();
    f->cmb顧客名->setEditText("一覧客");
    // The focus enters the customer box before the edit and leaves it afterwards, as with a real
    // user; by then the code box must hold 3 from the customer master.
    f->txt件名->setFocus();
    QCOMPARE(f->txt顧客コード->text(), QString("3"));
    // With no date on the screen, ListDate must keep 2024-02-10 from the first hand-over, while
    // the customer filters now change.
    f->txt日付->setNull();
    QTest::mouseClick(f->cmd一覧, Qt::LeftButton);
    QCOMPARE(ListKokyakuCode, QString("3"));
    QCOMPARE(ListKokyakuName, QString("一覧客"));
    QCOMPARE(ListDate, QDate(2024, 2, 10));
}

void TestCommands::functionKeys()
{
    // The next new number is then 5, whatever the number box holds; 99 below is typed to show
    // that.
    QVERIFY(vktest::DataExec("update 自社情報 set 見積書番号max = 4"));
    Load自社情報();
    Mitumori* f = openScreen();
    QVERIFY(f);
    f->txt伝票番号->setText("99");
    f->txt件名->setFocus();
    // Esc and F8 do nothing.
    QTest::keyClick(focused(), Qt::Key_Escape);
    QTest::keyClick(focused(), Qt::Key_F8);
    QVERIFY(f->isVisible());
    QCOMPARE(f->txt伝票番号->text(), QString("99"));
    // F5 opens the registration panel on its first button.
    QTest::keyClick(focused(), Qt::Key_F5);
    QVERIFY(f->Cn登録->isVisible());
    QCOMPARE(focused(), static_cast<QWidget*>(f->cmd登録サブ[0]));
    // The fifth button closes the panel without registering anything.
    QTest::mouseClick(f->cmd登録サブ[4], Qt::LeftButton);
    QVERIFY(!f->Cn登録->isVisible());
    // F9 (Shift does not matter): a new estimate under the next number.
    f->txt件名->setFocus();
    QTest::keyClick(focused(), Qt::Key_F9, Qt::ShiftModifier);
    QCOMPARE(f->txt伝票番号->text(), QString("5"));
    // F2 shows the menu; the estimate screen stays.
    QTest::keyClick(focused(), Qt::Key_F2);
    QVERIFY(vk::Forms::get("FrmMainMenu"));
    QVERIFY(vk::Forms::get("Mitumori"));
    // Covers the whole sequence: none of these keys may have raised a message box.
    QVERIFY(env->rec->messages.isEmpty());
}

void TestCommands::keysThatOpenABoxRunOnce_data()
{
    QTest::addColumn<bool>("insert");
    QTest::newRow("F6 in the number box") << false;
    QTest::newRow("F12 on a full grid") << true;
}

void TestCommands::keysThatOpenABoxRunOnce()
{
    // Real modal boxes: each takes the focus from the screen while it is open.
    QFETCH(bool, insert);
    // Because the boxes really open, focus events run while the key is still being handled. A
    // command started twice would show as a second entry in messages.
    vktest::ModalRecorder boxes;
    QVERIFY(vktest::DataExec("update 自社情報 set 見積書番号max = 30"));
    Load自社情報();
    QVERIFY(storeEstimate("12"));
    Mitumori* f = openScreen();
    QVERIFY(f);
    if (insert) {
        // Fills every line so that no room is left for an insert. Lines count from 1 and grid rows
        // from 0, so row 4 holds "L5". The grid must be refreshed because the table was changed
        // directly.
        QVERIFY(vktest::WorkExec("update w見積明細 set 商品名 = 'L' || 行番号"));
        f->Grid明細->refresh();
        f->Grid明細->setFocus();
        f->Grid明細->setCurrentRow(4);
        QTest::keyClick(f->Grid明細->focusTarget(), Qt::Key_F12);
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(boxes.last().text, QString("行挿入する余白はありません。"));
        // The refused insert must not have shifted the lines.
        QCOMPARE(cell(f, 4, M::c商品名).toString(), QString("L5"));
        return;
    }
    f->txt伝票番号->setText("12");
    f->txt伝票番号->setFocus();
    boxes.answers = {vk::dlg::vbYes};
    // The key goes to the number box itself, the field that loses the focus when the question
    // opens.
    QTest::keyClick(f->txt伝票番号, Qt::Key_F6);
    QCOMPARE(boxes.messages.size(), 1);
    QCOMPARE(boxes.last().text, QString("12  を削除します。よろしいですか"));
    QCOMPARE(vktest::Scalar("select count(*) from 見積書ヘッダ where 伝票番号 = '12'").toInt(), 0);
    QCOMPARE(f->txt伝票番号->text(), QString("31"));
}

void TestCommands::registrationPanel()
{
    Mitumori* f = openScreen();
    QVERIFY(f);
    // "登録" with a failing check: the panel hides, the check told why.
    QTest::mouseClick(f->cmd登録, Qt::LeftButton);
    QTest::mouseClick(f->cmd登録サブ[1], Qt::LeftButton);
    QVERIFY(!f->Cn登録->isVisible());
    QCOMPARE(env->rec->messages.size(), 1);
    QCOMPARE(env->rec->last().text, QString("入力必須項目が空白です。"));
    QVERIFY(f->cmb顧客名->isAncestorOf(focused()) || focused() == f->cmb顧客名);
    // "登録+印刷" with a failing check hides without asking.
    QTest::mouseClick(f->cmd登録, Qt::LeftButton);
    QTest::mouseClick(f->cmd登録サブ[0], Qt::LeftButton);
    QVERIFY(!f->Cn登録->isVisible());
    // One more box than before: the failed check alone, with no question after it.
    QCOMPARE(env->rec->messages.size(), 2);
    // With a customer but no line: the product check.
    f->cmb顧客名->setEditText("客");
    QTest::mouseClick(f->cmd登録, Qt::LeftButton);
    QTest::mouseClick(f->cmd登録サブ[0], Qt::LeftButton);
    QCOMPARE(env->rec->last().text, QString("登録商品データがありません。"));
    // A full estimate: the question names the customer; No keeps the panel.
    QVERIFY(putLine(f, 1, "品", 100));
    // Queued only now, since the earlier presses stop at a check and never reach the question.
    env->rec->answers = {vk::dlg::vbNo};
    QTest::mouseClick(f->cmd登録, Qt::LeftButton);
    QTest::mouseClick(f->cmd登録サブ[0], Qt::LeftButton);
    QCOMPARE(env->rec->last().text, QString(" 客 を登録します。よろしいですか"));
    QCOMPARE(env->rec->last().defaultAnswer(), int(vk::dlg::vbYes));
    QVERIFY(f->Cn登録->isVisible());
    // Preview and print neither check nor save; the estimate stays.
    const int shown = env->rec->messages.size();
    QTest::mouseClick(f->cmd登録サブ[2], Qt::LeftButton);
    QVERIFY(!f->Cn登録->isVisible());
    QCOMPARE(env->rec->messages.size(), shown);
    QCOMPARE(cell(f, 0, M::c商品名).toString(), QString("品"));
    // Preview runs the paper's layout on this estimate; print goes through the printer dialog.
    QCOMPARE(env->rec->modalKinds, QStringList({"preview"}));
    // The print data is taken from the screen, as nothing has been saved: the customer and line
    // count in PrnMitumori, the line itself in w見積明細印刷.
    QCOMPARE(PrnMitumori.顧客名, QString("客"));
    QCOMPARE(int(PrnMitumori.明細数), 1);
    QCOMPARE(vktest::WorkScalar("select 商品名 from w見積明細印刷").toString(), QString("品"));
    pressPrint(f);
    QCOMPARE(env->rec->modalKinds, QStringList({"preview", "printer"}));
    // Neither the failed checks, the answer No, the preview nor the print may have stored an
    // estimate.
    QCOMPARE(vktest::Scalar("select count(*) from 見積書ヘッダ").toInt(), 0);
}

// The paper prints a line's unit price and amount and the grand total as the
// screen shows them: a half cent below the half in binary (18,032,797.705)
// rounds up on both, and a ten-digit amount is shown and printed whole.
void TestCommands::previewPrintsTheAmountsTheScreenShows()
{
    // Set before the screen opens, so that the unit price typed below can keep its decimals.
    QVERIFY(setSetting("小数使用", "数量＋単価"));
    QVERIFY(setSetting("税計算", 0));
    Mitumori* f = openScreen();
    QVERIFY(f);
    f->cmb顧客名->setEditText("客");
    typeCell(f, 0, M::c商品名, "机");
    typeCell(f, 0, M::c数量, "1");
    typeCell(f, 0, M::c単価, "18032797.705");
    typeCell(f, 1, M::c商品名, "棚");
    // This amount is typed directly, with no quantity or unit price on the line.
    typeCell(f, 1, M::c金額, "1018646681");
    vk::grid::Grid* g = f->Grid明細;
    // Formats a value by its column's own display rules, so the paper is compared with the text in
    // the grid and not with the raw number.
    auto shown = [&](int row, int col) { return vk::grid::DisplayText(g->column(col), g->valueAt(row, col)); };
    QCOMPARE(shown(0, M::c単価), QString("18,032,797.71"));
    QCOMPARE(shown(1, M::c金額), QString("1,018,646,681"));

    // Must exist before the preview is pressed, and outlive the checks, because page refers to the
    // document it holds.
    const prntest::PrintCatch caught(*env->rec);
    const vk::rpt::Document& page = caught.shown;
    pressPreview(f);
    QCOMPARE(env->rec->modalKinds, QStringList({"preview"}));
    QVERIFY(page.pageCount() >= 1);
    // Row 1 has no typed unit price or quantity, so the paper must also match the screen for cells
    // left unset.
    for (int row : {0, 1}) {
        QCOMPARE(page.text(0, "txt単価", row), shown(row, M::c単価));
        QCOMPARE(page.text(0, "txt数量", row), shown(row, M::c数量));
    }
    QCOMPARE(page.text(0, "txt金額", 1), shown(1, M::c金額));
    QCOMPARE(page.text(0, "txt金額", 0), shown(0, M::c金額));
    // 18,032,797.705 x 1 rounds half up to 18,032,798; with 1,018,646,681
    // the total is 1,036,679,479 (no tax).
    QCOMPARE(shown(0, M::c金額), QString("18,032,798"));
    const QString total = f->txt合計->text();
    QCOMPARE(total, QString("1,036,679,479"));
    // Only the end is compared, so the printed total may carry other text before the digits.
    QVERIFY2(page.text(0, "txt合計金額").endsWith(total), qPrintable(page.text(0, "txt合計金額")));
}

void TestCommands::conditionsPanelAndWebLink()
{
    QList<QUrl> opened;
    // The hook notes each address it is given, so the test can compare the link without looking at
    // a browser.
    vk::sys::setWebOpenHook([&](const QUrl& u) {
        opened << u;
        return true;
    });
    Mitumori* f = openScreen();
    QVERIFY(f);
    QTest::mouseClick(f->cmd支払条件, Qt::LeftButton);
    QVERIFY(f->Cn見積条件->isVisible());
    f->txt件名->setText("件名");
    f->txt納期->setText("納期");
    f->cmb有効期限->setEditText("1か月");
    f->cmb支払条件->setEditText("現金");
    f->cmb受渡場所->setEditText("現場");
    // Clicks near the top left corner; without a position the click would land in the centre.
    QTest::mouseClick(f->imContainer3D2, Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(opened, QList<QUrl>({QUrl(VokWebPage)}));
    // Confirming hides the panel, keeps the entered texts and moves the focus on to the customer
    // box.
    QTest::mouseClick(f->cmd確定, Qt::LeftButton);
    QVERIFY(!f->Cn見積条件->isVisible());
    QCOMPARE(f->txt件名->text(), QString("件名"));
    QVERIFY(f->cmb顧客名->isAncestorOf(focused()) || focused() == f->cmb顧客名);
    QTest::mouseClick(f->cmd支払条件, Qt::LeftButton);
    // Clearing empties all five condition fields but leaves the panel open, so closing it takes a
    // separate button below.
    QTest::mouseClick(f->cmd条件クリア, Qt::LeftButton);
    QVERIFY(f->Cn見積条件->isVisible());
    for (QString t : {f->txt件名->text(), f->txt納期->text(), f->cmb有効期限->text(), f->cmb支払条件->text(),
                      f->cmb受渡場所->text()})
        QVERIFY(t.isEmpty());
    QTest::mouseClick(f->CSCmdBtn1, Qt::LeftButton);
    QVERIFY(!f->Cn見積条件->isVisible());
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
