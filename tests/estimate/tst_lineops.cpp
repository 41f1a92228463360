// Line insert, delete, move and copy, and subtotal lines, on the estimate
// screen's 100 lines.
#include "EstimateTest.h"
#include "support/ScreenTest.h"

#include <QPushButton>

using namespace esttest;
using M = Mitumori;

// Drives the line commands of the estimate screen through keys, button clicks and drags, then
// checks line order, numbering, totals, messages and the current row. Nearly every test starts
// from named lines whose amount equals their number, so a lost, doubled or misplaced line shows up
// in both the name list and the sum. Grid rows count from 0 while line numbers and the data
// columns "at", "from" and "to" count from 1, hence the many "- 1". The current row must be set
// before a command, since insert, delete and subtotal act on it.
class TestLineOps : public vktest::EnvTest {
    Q_OBJECT
private slots:
    void insertOnAFullGrid_data();
    void insertOnAFullGrid();
    void insertAfterAGapLandsOnTheNewLine();
    void deleteUntilNoLineIsLeft();
    void moveAndCopy_data();
    void moveAndCopy();
    void copyOnAFullGrid();
    void modeButtonToggles();
    void subtotalLines();
    void subtotalRefusals_data();
    void subtotalRefusals();
    void subtotalOnAFullGrid_data();
    void subtotalOnAFullGrid();

private:
    Mitumori* open(int namedLines, int lastNamed = 0);
};

// Lines 1..namedLines named "L<n>" with the amount n; when lastNamed is set,
// line 100 is named too.
Mitumori* TestLineOps::open(int namedLines, int lastNamed)
{
    Mitumori* f = openScreen();
    if (!f)
        return nullptr;
    f->resize(1100, 800);
    // Written straight to the work table, not typed, so neither the grid nor the totals know of it
    // until the refresh and Calc明細 below. With 0 named lines the condition matches nothing and the
    // screen stays blank.
    vktest::WorkExec("update w見積明細 set 商品名 = 'L' || 行番号, 金額 = 行番号 where 行番号 <= ?", {namedLines});
    if (lastNamed)
        vktest::WorkExec("update w見積明細 set 商品名 = 'L100', 金額 = 100 where 行番号 = 100");
    f->Grid明細->refresh();
    f->Calc明細();
    return f;
}

void TestLineOps::insertOnAFullGrid_data()
{
    QTest::addColumn<int>("named");
    QTest::addColumn<bool>("line100Named");
    QTest::addColumn<int>("at");
    QTest::addColumn<bool>("refused");
    QTest::newRow("line 5, last blank") << 99 << false << 5 << false;
    QTest::newRow("line 100, last blank") << 99 << false << 100 << false;
    QTest::newRow("line 5, last holds a product") << 10 << true << 5 << true;
    QTest::newRow("line 100, last holds a product") << 10 << true << 100 << true;
}

void TestLineOps::insertOnAFullGrid()
{
    QFETCH(int, named);
    QFETCH(bool, line100Named);
    QFETCH(int, at);
    QFETCH(bool, refused);
    Mitumori* f = open(named, line100Named);
    QVERIFY(f);
    const QString before = lineNames(f, 100);
    // Taken before the insert because a blank line pushed off the end must not change the sum.
    const qlonglong total = f->txt合計->value().toLongLong();
    f->Grid明細->setFocus();
    f->Grid明細->setCurrentRow(at - 1);
    QTest::keyClick(f->Grid明細->focusTarget(), Qt::Key_F12);
    QCOMPARE(f->Grid明細->rowCount(), 100);
    QVERIFY(numberedOneToN(f));
    if (refused) {
        QCOMPARE(env->rec->messages.size(), 1);
        QCOMPARE(env->rec->last().text, QString("行挿入する余白はありません。"));
        QCOMPARE(lineNames(f, 100), before);
        return;
    }
    QVERIFY(env->rec->messages.isEmpty());
    QCOMPARE(f->Grid明細->currentRow(), at - 1);
    QVERIFY(cell(f, at - 1, M::c商品名).isNull());
    QVERIFY(vk::isTrue(cell(f, at - 1, M::c行挿入)));
    QVERIFY(!vk::isTrue(cell(f, at - 1, M::c小計)));
    if (at < 100) {
        QCOMPARE(cell(f, at, M::c商品名).toString(), QString("L%1").arg(at));
        QCOMPARE(cell(f, 99, M::c商品名).toString(), QString("L99"));
    }
    QCOMPARE(f->txt合計->value().toLongLong(), total);
    QCOMPARE(vktest::WorkScalar("select count(*) from w見積明細").toInt(), 100);
}

// Deleting leaves a gap in the line numbers, so from there on row and number differ by more than
// one. The insert has to find its place by position and leave the cursor on the new line, although
// the rebuild gives every line a new number.
void TestLineOps::insertAfterAGapLandsOnTheNewLine()
{
    Mitumori* f = open(20);
    QVERIFY(f);
    f->Grid明細->setFocus();
    f->Grid明細->setCurrentRow(3);
    QTest::mouseClick(f->cmd行削除, Qt::LeftButton);  // line 4 goes, the numbers keep a gap
    QCOMPARE(f->Grid明細->rowCount(), 99);
    QCOMPARE(cell(f, 3, M::c行番号).toInt(), 5);
    QCOMPARE(f->txt税抜計->value().toInt(), 210 - 4);
    // Insert on the line numbered 10 (the ninth line).
    f->Grid明細->setCurrentRow(8);
    QCOMPARE(cell(f, 8, M::c行番号).toInt(), 10);
    QTest::mouseClick(f->cmd行挿入, Qt::LeftButton);
    QCOMPARE(f->Grid明細->rowCount(), 100);
    QVERIFY(numberedOneToN(f));
    QCOMPARE(f->Grid明細->currentRow(), 8);
    QVERIFY(cell(f, 8, M::c商品名).isNull());
    QCOMPARE(cell(f, 9, M::c商品名).toString(), QString("L10"));
    QCOMPARE(lineNames(f, 10), QString("L1,L2,L3,L5,L6,L7,L8,L9,,L10"));
    // The snapshot table holds the lines before the rebuild.
    QCOMPARE(vktest::WorkScalar("select count(*) from w見積明細ソート").toInt(), 99);
}

void TestLineOps::deleteUntilNoLineIsLeft()
{
    Mitumori* f = open(3);
    QVERIFY(f);
    f->Grid明細->setFocus();
    f->Grid明細->setCurrentRow(0);
    // One press more than there are lines, so the last F11 meets an empty grid and must pass
    // without a message.
    for (int i = 0; i < 101; ++i)
        QTest::keyClick(f->Grid明細->focusTarget(), Qt::Key_F11);
    QCOMPARE(f->Grid明細->rowCount(), 0);
    QCOMPARE(f->txt合計->value().toInt(), 0);
    // An insert on the empty grid gives one line again.
    QTest::mouseClick(f->cmd行挿入, Qt::LeftButton);
    QCOMPARE(f->Grid明細->rowCount(), 1);
    QVERIFY(env->rec->messages.isEmpty());
}

void TestLineOps::moveAndCopy_data()
{
    QTest::addColumn<bool>("copy");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("total");
    QTest::newRow("move 3 onto 7") << false << 3 << 7 << "L1,L2,L4,L5,L6,L3,L7,L8" << 36;
    QTest::newRow("move 7 onto 3") << false << 7 << 3 << "L1,L2,L7,L3,L4,L5,L6,L8" << 36;
    QTest::newRow("move onto itself") << false << 4 << 4 << "L1,L2,L3,L4,L5,L6,L7,L8" << 36;
    QTest::newRow("copy 3 onto 7") << true << 3 << 7 << "L1,L2,L3,L4,L5,L6,L3,L7" << 39;
    QTest::newRow("copy 7 onto 3") << true << 7 << 3 << "L1,L2,L7,L3,L4,L5,L6,L7" << 43;
}

void TestLineOps::moveAndCopy()
{
    QFETCH(bool, copy);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, order);
    QFETCH(int, total);
    // With tax off the total is the plain sum of the amounts, which the expected totals rely on.
    QVERIFY(setSetting("税計算", 0));
    Mitumori* f = open(8);
    QVERIFY(f);
    QCOMPARE(f->txt合計->value().toInt(), 36);
    // The screen opens in move mode, so one click switches to copying.
    if (copy)
        QTest::mouseClick(f->cmd行モード, Qt::LeftButton);
    dragLine(f, from - 1, to - 1);
    QCOMPARE(lineNames(f, 8), order);
    QVERIFY(numberedOneToN(f));
    QCOMPARE(f->Grid明細->rowCount(), 100);
    QCOMPARE(f->txt合計->value().toInt(), total);
    QCOMPARE(f->DragFromLine, 0);
    QCOMPARE(f->DragToLine, 0);
    if (copy && from != to)
        QCOMPARE(f->Grid明細->currentRow(), to - 1);  // the copy
    else if (from != to)
        QCOMPARE(vk::nzText(cell(f, f->Grid明細->currentRow(), M::c商品名)), QString("L%1").arg(from));
}

void TestLineOps::copyOnAFullGrid()
{
    Mitumori* f = open(99);
    QVERIFY(f);
    QTest::mouseClick(f->cmd行モード, Qt::LeftButton);
    dragLine(f, 2, 6);  // the blank line 100 falls off
    QCOMPARE(f->Grid明細->rowCount(), 100);
    QCOMPARE(lineNames(f, 8), QString("L1,L2,L3,L4,L5,L6,L3,L7"));
    QCOMPARE(cell(f, 99, M::c商品名).toString(), QString("L99"));
    QVERIFY(env->rec->messages.isEmpty());
    // Now line 100 holds a product: a copy is refused and changes nothing.
    const QString before = lineNames(f, 100);
    dragLine(f, 2, 6);
    QCOMPARE(env->rec->messages.size(), 1);
    QCOMPARE(env->rec->last().title, QString("行挿入注意"));
    QCOMPARE(lineNames(f, 100), before);
    QCOMPARE(f->DragFromLine, 0);
}

void TestLineOps::modeButtonToggles()
{
    Mitumori* f = openScreen();
    QVERIFY(f);
    QCOMPARE(f->cmd行モード->text(), QString("行移動"));
    QTest::mouseClick(f->cmd行モード, Qt::LeftButton);
    QCOMPARE(f->cmd行モード->text(), QString("行コピー"));
    QTest::mouseClick(f->cmd行モード, Qt::LeftButton);
    QCOMPARE(f->cmd行モード->text(), QString("行移動"));
}

void TestLineOps::subtotalLines()
{
    Mitumori* f = open(0);
    QVERIFY(f);
    QVERIFY(putLine(f, 1, "A", 1000));
    QVERIFY(putLine(f, 2, "B", 2000));
    QVERIFY(putLine(f, 3, "C", 3000));
    f->Calc明細();
    // Read before any subtotal exists, so the comparison below shows that the 6000 of the subtotal
    // line stays out of the total.
    const int total = f->txt合計->value().toInt();
    f->Grid明細->setFocus();
    f->Grid明細->setCurrentRow(3);
    QTest::mouseClick(f->cmd小計, Qt::LeftButton);
    QCOMPARE(cell(f, 3, M::c商品名).toString(), QString(" 小 計"));
    QCOMPARE(cell(f, 3, M::c金額).toDouble(), 6000.0);
    QVERIFY(vk::isTrue(cell(f, 3, M::c小計)));
    QCOMPARE(f->Grid明細->currentRow(), 3);
    QCOMPARE(f->Grid明細->rowCount(), 100);
    QVERIFY(numberedOneToN(f));
    QCOMPARE(f->txt合計->value().toInt(), total);  // a subtotal never counts twice
    // The click on the button must hand the focus back to the grid.
    QVERIFY(f->Grid明細->isAncestorOf(focused()));

    // The next group: lines 5 and 6 (one without an amount), subtotal on line 7.
    QVERIFY(putLine(f, 5, "D", 400));
    QVERIFY(putLine(f, 6, "E", QVariant()));
    f->Grid明細->setCurrentRow(6);
    QTest::mouseClick(f->cmd小計, Qt::LeftButton);
    QCOMPARE(cell(f, 6, M::c金額).toDouble(), 400.0);
    // A group without any amount gives 0.
    QVERIFY(putLine(f, 8, "F", QVariant()));
    f->Grid明細->setCurrentRow(8);
    QTest::mouseClick(f->cmd小計, Qt::LeftButton);
    QVERIFY(vk::isTrue(cell(f, 8, M::c小計)));
    QCOMPARE(cell(f, 8, M::c金額).toDouble(), 0.0);
    QVERIFY(!cell(f, 8, M::c金額).isNull());
    QVERIFY(env->rec->messages.isEmpty());
}

void TestLineOps::subtotalRefusals_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("first line") << "" << 0 << "1行目には小計を作成できません。";
    QTest::newRow("on a subtotal line") << "sub3" << 2 << "小計行を重ねて計を作成することはできません。";
    QTest::newRow("below a subtotal line") << "sub3" << 3 << "小計の次行には小計は作成できません。";
    QTest::newRow("below a blank line") << "blank2" << 2 << "直前行が空白行のとき小計は作成できません。";
    QTest::newRow("above a subtotal line") << "sub4" << 2 << "小計の前行には小計は作成できません。";
    QTest::newRow("first line after deleting line 1") << "del1" << 0 << "1行目には小計を作成できません。";
}

void TestLineOps::subtotalRefusals()
{
    QFETCH(QString, setup);
    QFETCH(int, row);
    QFETCH(QString, sentence);
    Mitumori* f = open(6);
    QVERIFY(f);
    if (setup == "sub3")
        QVERIFY(putLine(f, 3, " 小 計", 3, false, true));
    if (setup == "sub4")
        QVERIFY(putLine(f, 4, " 小 計", 6, false, true));
    // The line has no name but still gets an amount of 2: a line counts as blank by its name.
    if (setup == "blank2")
        QVERIFY(putLine(f, 2, QString(), 2));
    if (setup == "del1") {
        f->Grid明細->setCurrentRow(0);
        f->DeleteLine();
        // The top row now carries number 2, yet it must still be refused as the first line, so the
        // check cannot go by the stored number.
        QCOMPARE(cell(f, 0, M::c行番号).toInt(), 2);
    }
    const QString before = lineNames(f, 100);
    const int rows = f->Grid明細->rowCount();
    f->Grid明細->setCurrentRow(row);
    QTest::mouseClick(f->cmd小計, Qt::LeftButton);
    QCOMPARE(env->rec->messages.size(), 1);
    QCOMPARE(env->rec->last().title, QString("注意"));
    QCOMPARE(env->rec->last().text, sentence);
    QCOMPARE(env->rec->last().icon(), int(vk::dlg::vbInformation));
    QCOMPARE(lineNames(f, 100), before);
    QCOMPARE(f->Grid明細->rowCount(), rows);
}

void TestLineOps::subtotalOnAFullGrid_data()
{
    QTest::addColumn<bool>("line100Named");
    QTest::addColumn<int>("at");
    QTest::newRow("line 50, last blank") << false << 50;
    QTest::newRow("line 100, last blank") << false << 100;
    QTest::newRow("line 50, last holds a product") << true << 50;
}

void TestLineOps::subtotalOnAFullGrid()
{
    QFETCH(bool, line100Named);
    QFETCH(int, at);
    Mitumori* f = open(99, line100Named);
    QVERIFY(f);
    const QString before = lineNames(f, 100);
    f->Grid明細->setCurrentRow(at - 1);
    QTest::mouseClick(f->cmd小計, Qt::LeftButton);
    QCOMPARE(f->Grid明細->rowCount(), 100);
    QVERIFY(numberedOneToN(f));
    if (line100Named) {
        QCOMPARE(env->rec->last().text, QString("行挿入する余白はありません。"));
        QCOMPARE(lineNames(f, 100), before);
        return;
    }
    QVERIFY(env->rec->messages.isEmpty());
    QVERIFY(vk::isTrue(cell(f, at - 1, M::c小計)));
    QCOMPARE(f->Grid明細->currentRow(), at - 1);
    // The sum of lines 1 .. at-1.
    QCOMPARE(cell(f, at - 1, M::c金額).toInt(), (at - 1) * at / 2);
    QCOMPARE(cell(f, 99, M::c商品名).toString(), at == 100 ? QString(" 小 計") : QString("L99"));
}

QTEST_MAIN(TestLineOps)
#include "tst_lineops.moc"
