// The estimate screen in hurried hands: a number cell refused (letters,
// full-width letters, an emptied cell) says so where it is typed, and every
// command then stops at it and says so again, never saving, printing or
// changing anything; the leave steps of the header's boxes and of the
// product panel's prices run before a function key or a click on a command.
#include "EstimateTest.h"
#include "support/ScreenTest.h"
#include "../core_screens/ScreenTest.h"

#include <QPushButton>

using namespace esttest;
using M = Mitumori;

namespace {

// Line 1: A, 2 x 500 = 1,000, for 山田商店.
bool oneLine(Mitumori* f)
{
    f->cmb顧客名->setEditText("山田商店");
    const bool ok = vktest::WorkExec("update w見積明細 set 商品名 = 'A', 数量 = 2, 単価 = 500, 金額 = 1000 "
                                     "where 行番号 = 1");
    f->Grid明細->refresh();
    f->Calc明細();
    return ok;
}

// Types into a cell of the line grid and presses Enter; an empty text is a
// cell typed over and rubbed out.
void typeAndEnter(Mitumori* f, int row, int col, const QString& text)
{
    vk::grid::Grid* g = f->Grid明細;
    g->setFocus();
    g->setCurrentCell(row, col);
    if (text.isEmpty()) {
        typeText(g->focusTarget(), "9");
        QTest::keyClick(g->focusTarget(), Qt::Key_Backspace);
    } else {
        for (QChar c : text)
            typeText(g->focusTarget(), QString(c));
    }
    QTest::keyClick(g->focusTarget(), Qt::Key_Return);
}

bool inGrid(Mitumori* f)
{
    QWidget* w = focused();
    return w && f->Grid明細->isAncestorOf(w);
}

}  // namespace

class TestHurried : public vktest::EnvTest {
    Q_OBJECT
private slots:
    void refusedCellStopsEveryCommand_data();
    void refusedCellStopsEveryCommand();
    void registrationPanelStopsAtARefusedCell();
    void productPanelStopsAtARefusedCell_data();
    void productPanelStopsAtARefusedCell();
    void refusedBoxStopsEveryCommand_data();
    void refusedBoxStopsEveryCommand();
    void leaveStepsRunBeforeTheCommand_data();
    void leaveStepsRunBeforeTheCommand();
    void lineKeysLeaveTheUserInTheGrid();
};

void TestHurried::refusedCellStopsEveryCommand_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("column");  // as the warning names it
    QTest::newRow("単価 5OO") << int(M::c単価) << "5OO" << "単価";
    QTest::newRow("単価 full-width ５ＯＯ") << int(M::c単価) << "５ＯＯ" << "単価";
    QTest::newRow("単価 emptied") << int(M::c単価) << "" << "単価";
    QTest::newRow("数量 2x") << int(M::c数量) << "2x" << "数量";
    QTest::newRow("数量 full-width ａｂｃ") << int(M::c数量) << "ａｂｃ" << "数量";
    QTest::newRow("数量 emptied") << int(M::c数量) << "" << "数量";
}

void TestHurried::refusedCellStopsEveryCommand()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, column);
    Mitumori* f = openScreen();
    QVERIFY(f);
    QVERIFY(oneLine(f));
    vk::grid::Grid* g = f->Grid明細;
    auto& rec = *env->rec;
    const QString warning = column + "が数値ではありません。数値を指定してください";

    // Refused where it is typed: the cell empty with its editor open, the
    // line and the totals as they were, and a warning.
    typeAndEnter(f, 0, col, typed);
    QVERIFY(g->editActive());
    QCOMPARE(g->editText(), QString());
    QCOMPARE(rec.messages.size(), 1);
    QCOMPARE(rec.last().text, warning);
    QCOMPARE(rec.last().title, QString("入力注意"));
    QCOMPARE(rec.last().icon(), int(vk::dlg::vbExclamation));
    QCOMPARE(boxValue(f->txt税抜計).toDouble(), 1000.0);

    // Every function key and every command button stops at the cell and
    // says so again.
    int said = 1;
    for (Qt::Key k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F9,
                      Qt::Key_F11, Qt::Key_F12}) {
        QTest::keyClick(g->focusTarget(), k);
        QCOMPARE(rec.messages.size(), ++said);
        QCOMPARE(rec.last().text, warning);
        QVERIFY(g->editActive());
        QVERIFY(inGrid(f));
    }
    for (vk::input::CmdButton* b : {f->cmd登録, f->cmd削除, f->cmd一覧, f->cmdクリア, f->cmd行削除, f->cmd行挿入,
                                    f->cmd小計, f->cmd商品詳細, f->cmd支払条件}) {
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(rec.messages.size(), ++said);
        QCOMPARE(rec.last().text, warning);
        QVERIFY(inGrid(f));
    }
    // Nothing else happened: no panel, no other screen, no question, the
    // line where it was, nothing stored.
    QVERIFY(!f->Cn登録->isVisible() && !f->Cn商品詳細->isVisible() && !f->Cn見積条件->isVisible());
    QVERIFY(!vk::Forms::get("FrmMainMenu"));
    QVERIFY(!vk::Forms::get("MitumoriList"));
    QVERIFY(rec.modalKinds.isEmpty());
    QCOMPARE(lineNames(f, 2), QString("A,"));
    QCOMPARE(f->cmb顧客名->text(), QString("山田商店"));
    QCOMPARE(vktest::Scalar("select count(*) from 見積書ヘッダ").toInt(), 0);

    // Esc drops what was typed; the estimate then registers as it stands.
    QTest::keyClick(g->focusTarget(), Qt::Key_Escape);
    QVERIFY(!g->editActive());
    QTest::keyClick(g->focusTarget(), Qt::Key_F5);
    QVERIFY(f->Cn登録->isVisible());
    QTest::mouseClick(f->cmd登録サブ[1], Qt::LeftButton);
    QCOMPARE(vktest::Scalar("select 税抜計 from 見積書ヘッダ").toDouble(), 1000.0);
    QCOMPARE(vktest::Scalar("select 単価 from 見積書 where 伝票区分 = 1").toDouble(), 500.0);
}

// The registration panel open, a cell refused: none of its five buttons
// acts; each says why.
void TestHurried::registrationPanelStopsAtARefusedCell()
{
    Mitumori* f = openScreen();
    QVERIFY(f);
    QVERIFY(oneLine(f));
    QTest::mouseClick(f->cmd登録, Qt::LeftButton);
    QVERIFY(f->Cn登録->isVisible());
    typeAndEnter(f, 0, M::c単価, "5OO");
    auto& rec = *env->rec;
    QCOMPARE(rec.messages.size(), 1);
    env->rec->answers = {vk::dlg::vbYes, vk::dlg::vbYes};
    for (int i = 0; i < 5; ++i) {
        QTest::mouseClick(f->cmd登録サブ[i], Qt::LeftButton);
        QCOMPARE(rec.messages.size(), i + 2);
        QCOMPARE(rec.last().text, QString("単価が数値ではありません。数値を指定してください"));
        QVERIFY(f->Cn登録->isVisible());
    }
    QVERIFY(rec.modalKinds.isEmpty());  // no preview, no printer dialog
    QCOMPARE(vktest::Scalar("select count(*) from 見積書ヘッダ").toInt(), 0);
    // Typed as a number, the cell goes in and 登録 stores it.
    f->Grid明細->setEditText("600");
    QTest::mouseClick(f->cmd登録サブ[1], Qt::LeftButton);
    QCOMPARE(vktest::Scalar("select 単価 from 見積書 where 伝票区分 = 1").toDouble(), 600.0);
    QCOMPARE(vktest::Scalar("select 税抜計 from 見積書ヘッダ").toDouble(), 1200.0);
}

void TestHurried::productPanelStopsAtARefusedCell_data()
{
    // The panel's commands reached without a press of the mouse (the
    // button's own click, as a keyboard or the program gives it): the
    // refused cell stops them as it stops a click.
    QTest::addColumn<QString>("command");
    QTest::newRow("商品詳細 opens no panel") << "商品詳細";
    QTest::newRow("詳細登録 stores nothing") << "詳細登録";
}

void TestHurried::productPanelStopsAtARefusedCell()
{
    QFETCH(QString, command);
    QVERIFY(addProduct(8, "ボルト", "本", 1000, 600, 400));
    Mitumori* f = openScreen();
    QVERIFY(f);
    QVERIFY(vktest::WorkExec("update w見積明細 set 商品コード = 8, 商品名 = 'ボルト', 数量 = 1, 単価 = 1000, "
                             "仕入単価 = 600 where 行番号 = 1"));
    f->Grid明細->refresh();
    vk::grid::Grid* g = f->Grid明細;
    auto& rec = *env->rec;
    if (command == "詳細登録") {
        g->setCurrentCell(0, M::c商品名);
        QTest::mouseClick(f->cmd商品詳細, Qt::LeftButton);
        QVERIFY(f->Cn商品詳細->isVisible());
        f->num単価->setValue(1500);  // a new price in the panel
    }
    typeAndEnter(f, 0, M::c単価, "5OO");
    QVERIFY(g->editActive());
    QCOMPARE(rec.messages.size(), 1);
    (command == "詳細登録" ? f->cmd詳細登録 : f->cmd商品詳細)->click();
    QCOMPARE(rec.messages.size(), 2);
    QCOMPARE(rec.last().text, QString("単価が数値ではありません。数値を指定してください"));
    QVERIFY(g->editActive());
    QVERIFY(inGrid(f));
    // Nothing stored, the line as it was, the panel as it was.
    QCOMPARE(f->Cn商品詳細->isVisible(), command == "詳細登録");
    QCOMPARE(vktest::Scalar("select 単価 from 商品マスタ where code = 8").toDouble(), 1000.0);
    QCOMPARE(vktest::WorkScalar("select 単価 from w見積明細 where 行番号 = 1").toDouble(), 1000.0);
    QCOMPARE(vktest::Scalar("select count(*) from 商品マスタ").toInt(), 1);
}

void TestHurried::refusedBoxStopsEveryCommand_data()
{
    // A text that a box of the screen refuses, then every function key and
    // every command button shown: each stops at the box and says why.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::newRow("日付 no such day") << "txt日付" << "2026/02/30";
    QTest::newRow("商品詳細の単価 letters") << "num単価" << "15OO";
    QTest::newRow("商品詳細の仕入単価 decimals") << "num仕入単価" << "1.5";
    QTest::newRow("商品詳細の粗利 full-width letters") << "num粗利" << "ａｂｃ";
}

void TestHurried::refusedBoxStopsEveryCommand()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QVERIFY(addProduct(8, "ボルト", "本", 1000, 600, 400));
    Mitumori* f = openScreen();
    QVERIFY(f);
    QVERIFY(oneLine(f));
    QVERIFY(vktest::WorkExec("update w見積明細 set 商品コード = 8 where 行番号 = 1"));
    f->Grid明細->refresh();
    const bool panel = box != "txt日付";
    if (panel) {
        f->Grid明細->setCurrentCell(0, M::c商品名);
        QTest::mouseClick(f->cmd商品詳細, Qt::LeftButton);
        QVERIFY(f->Cn商品詳細->isVisible());
    }
    auto* b = f->findChild<vk::input::FieldBox*>(box);
    QVERIFY(b);
    const QString why = screentest::PressEveryCommand(f, b, typed, *env->rec);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    // Nothing else happened: no other panel or screen, nothing stored.
    QCOMPARE(f->Cn商品詳細->isVisible(), panel);
    QVERIFY(!f->Cn登録->isVisible() && !f->Cn見積条件->isVisible());
    QVERIFY(!vk::Forms::get("FrmMainMenu") && !vk::Forms::get("MitumoriList"));
    QVERIFY(env->rec->modalKinds.isEmpty());
    QCOMPARE(lineNames(f, 2), QString("A,"));
    QCOMPARE(vktest::Scalar("select count(*) from 見積書ヘッダ").toInt(), 0);
    QCOMPARE(vktest::Scalar("select 単価 || '/' || 仕入単価 || '/' || 粗利 from 商品マスタ where code = 8").toString(),
             QString("1000.0/600.0/400.0"));
}

void TestHurried::leaveStepsRunBeforeTheCommand_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");  // the function key, or 0 for a click on the command button
    for (const char* box : {"顧客名", "郵便番号", "敬称", "商品詳細の単価"}) {
        QTest::newRow(qPrintable(QString("%1, F5").arg(box))) << QString(box) << int(Qt::Key_F5);
        QTest::newRow(qPrintable(QString("%1, click").arg(box))) << QString(box) << 0;
    }
    // A key whose command reads the header at once: the list is handed the
    // customer whose name was typed.
    QTest::newRow("顧客名, F7") << "顧客名" << int(Qt::Key_F7);
}

// A box typed into and a command at once: the box's leave step has run
// before the command, as after Tab.
void TestHurried::leaveStepsRunBeforeTheCommand()
{
    QFETCH(QString, box);
    QFETCH(int, key);
    const bool byKey = key != 0;
    ListKokyakuCode.clear();
    ListKokyakuName.clear();
    QVERIFY(addCustomer(3, "山田商店", "やまだしょうてん", true, "5300001", "大阪府大阪市北区梅田", "06-1111-2222",
                        {}, {}, "御中"));
    QVERIFY(vktest::MakeYubinFile(YubinFile, {{"1000001", "東京都", "千代田区", "千代田"}}));
    QVERIFY(setSetting("敬称登録", 1));
    QVERIFY(addProduct(8, "ボルト", "本", 1000, 600, 400));
    Mitumori* f = openScreen();
    QVERIFY(f);
    auto command = [&](vk::input::CmdButton* button) {
        if (byKey)
            QTest::keyClick(focused(), Qt::Key(key));
        else
            QTest::mouseClick(button, Qt::LeftButton);
    };
    if (box == "顧客名") {
        f->cmb顧客名->setFocus();
        typeText(f->cmb顧客名->lineEdit(), "山田商店");
        command(f->cmd登録);
        QCOMPARE(f->txt顧客コード->text(), QString("3"));
        QCOMPARE(f->txtふりがな->text(), QString("やまだしょうてん"));
        QCOMPARE(f->txt住所1->text(), QString("大阪府大阪市北区梅田"));
        QCOMPARE(f->cmb敬称->text(), QString("御中"));
        if (key == Qt::Key_F7) {
            QCOMPARE(ListKokyakuCode, QString("3"));
            QCOMPARE(ListKokyakuName, QString("山田商店"));
            QVERIFY(vk::Forms::get("MitumoriList"));
            return;
        }
    } else if (box == "郵便番号") {
        f->txt郵便番号->setFocus();
        typeText(f->txt郵便番号, "1000001");
        command(f->cmd登録);
        QCOMPARE(f->txt住所1->text(), QString("東京都千代田区千代田"));
    } else if (box == "敬称") {
        f->cmb敬称->setFocus();
        typeText(f->cmb敬称->lineEdit(), "先生");
        command(f->cmd登録);
        QCOMPARE(vktest::Scalar("select count(*) from コードマスタ where kcode = '敬称' and sname = '先生'").toInt(), 1);
        QVERIFY(items(f->cmb敬称).contains("先生"));
    } else {
        QVERIFY(vktest::WorkExec("update w見積明細 set 商品コード = 8, 商品名 = 'ボルト', 数量 = 1, 単価 = 1000, "
                                 "仕入単価 = 600 where 行番号 = 1"));
        f->Grid明細->refresh();
        f->Grid明細->setCurrentCell(0, M::c商品名);
        QTest::mouseClick(f->cmd商品詳細, Qt::LeftButton);
        QCOMPARE(f->num粗利->value().toDouble(), 400.0);
        f->num単価->setFocus();
        f->num単価->selectAll();
        typeText(f->num単価, "1500");
        command(f->cmd詳細登録);
        if (byKey) {
            QCOMPARE(f->num粗利->value().toDouble(), 900.0);
        } else {
            QCOMPARE(vktest::Scalar("select 単価 from 商品マスタ where code = 8").toDouble(), 1500.0);
            QCOMPARE(vktest::Scalar("select 粗利 from 商品マスタ where code = 8").toDouble(), 900.0);
        }
    }
    // F5 and 登録 open the registration panel, after the step.
    if (box != "商品詳細の単価")
        QVERIFY(f->Cn登録->isVisible());
}

// F11 and F12 pressed while a line is typed: the line goes in, the command
// runs, and the user is still in the grid.
void TestHurried::lineKeysLeaveTheUserInTheGrid()
{
    Mitumori* f = openScreen();
    QVERIFY(f);
    QVERIFY(oneLine(f));
    vk::grid::Grid* g = f->Grid明細;
    g->setFocus();
    g->setCurrentCell(1, M::c商品名);
    typeText(g->focusTarget(), "B");
    QTest::keyClick(g->focusTarget(), Qt::Key_F12);
    QVERIFY(!g->editActive());
    QCOMPARE(lineNames(f, 3), QString("A,,B"));
    QVERIFY(inGrid(f));
    g->setCurrentCell(2, M::c数量);
    typeText(g->focusTarget(), "3");
    QTest::keyClick(g->focusTarget(), Qt::Key_F11);
    QVERIFY(inGrid(f));
    QCOMPARE(lineNames(f, 2), QString("A,"));
    QVERIFY(env->rec->messages.isEmpty());
}

QTEST_MAIN(TestHurried)
#include "tst_hurried.moc"
