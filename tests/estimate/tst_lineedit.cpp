// Typing lines into the estimate grid: products by name and from the
// drop-down, amounts and gross profit with each rounding mode, range checks,
// new units and remarks, the grid's keys, drags and the grey subtotal lines.
#include "EstimateTest.h"
#include "support/ScreenTest.h"
#include "platform/grid/DropDown.h"

#include <QScrollBar>
#include <QTableView>

using namespace esttest;
using M = Mitumori;

class TestLineEdit : public vktest::EnvTest {
    Q_OBJECT
private slots:
    void typedProductFillsTheLineAndItsAmount();
    void unknownOrNullFieldsNeverKeepThePreviousProduct();
    void dropDownChoiceTakesTheProductByCode();
    void amountAndProfitByRoundingMode_data();
    void amountAndProfitByRoundingMode();
    void decimalsAreKeptAndShown();
    void rangeChecks_data();
    void rangeChecks();
    void nonNumberKeepsTheCellOpen();
    void newUnitAndRemarkAreRegisteredOnce();
    void nameAndRemarkTakeAtMost255Characters_data();
    void nameAndRemarkTakeAtMost255Characters();
    void gridKeys();
    void dragOnASubtotalLineDoesNothing();
    void subtotalLinesAreGrey();
    void subtotalLineRefusesEditing_data();
    void subtotalLineRefusesEditing();

private:
    Mitumori* open();
};

Mitumori* TestLineEdit::open()
{
    Mitumori* f = openScreen();
    if (f)
        f->resize(1100, 800);
    return f;
}

void TestLineEdit::typedProductFillsTheLineAndItsAmount()
{
    QVERIFY(addProduct(5, "ボルト", "本", 30, 10, 20, true, "金物", "ぼると"));
    Mitumori* f = open();
    QVERIFY(f);
    typeCell(f, 0, M::c数量, "3");
    QVERIFY(cell(f, 0, M::c金額).isNull());
    typeCell(f, 0, M::c商品名, "  ボルト ", Qt::Key_Return);
    QCOMPARE(cell(f, 0, M::c商品名).toString(), QString("  ボルト "));  // kept as typed
    QCOMPARE(cell(f, 0, M::c商品コード).toInt(), 5);
    QCOMPARE(cell(f, 0, M::c単位).toString(), QString("本"));
    QCOMPARE(cell(f, 0, M::c単価).toDouble(), 30.0);
    QCOMPARE(cell(f, 0, M::c仕入単価).toDouble(), 10.0);
    QVERIFY(vk::isTrue(cell(f, 0, M::c非課税)));
    QCOMPARE(cell(f, 0, M::c商品区分).toString(), QString("金物"));
    QCOMPARE(cell(f, 0, M::cふりがな).toString(), QString("ぼると"));
    // The amount and profit follow the product change at once.
    QCOMPARE(cell(f, 0, M::c金額).toDouble(), 90.0);
    QCOMPARE(cell(f, 0, M::c粗利).toDouble(), 60.0);
    // Enter in the name goes on to the quantity in the right-hand split.
    QCOMPARE(f->Grid明細->col(), int(M::c数量));
    QCOMPARE(f->Grid明細->split(), 1);
    // Stored, and the totals follow (the line is tax-exempt).
    QCOMPARE(vktest::WorkScalar("select 金額 from w見積明細 where 行番号 = 1").toDouble(), 90.0);
    QCOMPARE(f->txt合計->value().toInt(), 90);
    QCOMPARE(f->txt税計->value().toInt(), 0);
    QCOMPARE(f->num粗利計->value().toInt(), 60);

    // A product whose price is 0 leaves the price empty and the amount as
    // it was; so does a name that is not in the master (a retyped name).
    QVERIFY(addProduct(6, "サービス", QVariant(), 0, 0));
    typeCell(f, 0, M::c商品名, "サービス", Qt::Key_Return);
    QVERIFY(cell(f, 0, M::c単価).isNull());
    QCOMPARE(cell(f, 0, M::c金額).toDouble(), 90.0);
    QCOMPARE(cell(f, 0, M::c粗利).toDouble(), 0.0);  // a purchase price of 0 gives 0
    typeCell(f, 0, M::c商品名, "ボルトＭ８", Qt::Key_Return);
    QVERIFY(cell(f, 0, M::c単価).isNull());
    QCOMPARE(cell(f, 0, M::c金額).toDouble(), 90.0);
    QCOMPARE(vktest::WorkScalar("select 金額 from w見積明細 where 行番号 = 1").toDouble(), 90.0);
    QCOMPARE(f->txt合計->value().toInt(), 99);  // taxed again: the new name is not tax-exempt
}

void TestLineEdit::unknownOrNullFieldsNeverKeepThePreviousProduct()
{
    QVERIFY(addProduct(1, "A'品", "箱", 500, 300, 200, true, "区分A", "えー"));
    QVERIFY(addProduct(2, "B品", QVariant(), QVariant(), QVariant(), QVariant(), false, QVariant(), QVariant()));
    Mitumori* f = open();
    QVERIFY(f);
    typeCell(f, 0, M::c商品名, "A'品");  // a quote in the name is found like any other
    QCOMPARE(cell(f, 0, M::c商品コード).toInt(), 1);
    QCOMPARE(cell(f, 0, M::c単位).toString(), QString("箱"));

    typeCell(f, 1, M::c商品名, "B品");
    QCOMPARE(cell(f, 1, M::c商品コード).toInt(), 2);
    QVERIFY(cell(f, 1, M::c単位).isNull());
    QVERIFY(cell(f, 1, M::c単価).isNull());
    QCOMPARE(cell(f, 1, M::c仕入単価).toDouble(), 0.0);
    QVERIFY(!vk::isTrue(cell(f, 1, M::c非課税)));
    QVERIFY(cell(f, 1, M::c商品区分).isNull());
    QVERIFY(cell(f, 1, M::cふりがな).isNull());
    QCOMPARE(CurSyohin.code, 2);

    typeCell(f, 2, M::c数量, "4");
    typeCell(f, 2, M::c商品名, "どこにもない");
    QCOMPARE(cell(f, 2, M::c商品コード).toInt(), 0);
    QVERIFY(cell(f, 2, M::c単位).isNull());
    QVERIFY(cell(f, 2, M::c単価).isNull());
    QCOMPARE(cell(f, 2, M::c仕入単価).toDouble(), 0.0);
    QCOMPARE(cell(f, 2, M::c数量).toDouble(), 4.0);
    QCOMPARE(CurSyohin.商品名.toString(), QString("どこにもない"));

    // The lookup by code of a code that is not there.
    CurSyohin.code = 99;
    f->Seek商品withCode();
    QCOMPARE(CurSyohin.code, 0);
    QVERIFY(CurSyohin.商品名.isNull());
    CurSyohin.code = 1;
    f->Seek商品withCode();
    QCOMPARE(CurSyohin.商品名.toString(), QString("A'品"));
    QCOMPARE(CurSyohin.単価.toDouble(), 500.0);
}

void TestLineEdit::dropDownChoiceTakesTheProductByCode()
{
    // Two products of one name: the one chosen in the list is the one taken.
    QVERIFY(addProduct(7, "同名品", "個", 100, 60));
    QVERIFY(addProduct(8, "同名品", "台", 200, 150, QVariant(), false, "区分8", "どうめい"));
    Mitumori* f = open();
    QVERIFY(f);
    typeCell(f, 0, M::c数量, "2");
    typeCell(f, 0, M::c単価, "50");
    QCOMPARE(cell(f, 0, M::c金額).toDouble(), 100.0);
    vk::grid::Grid* g = f->Grid明細;
    g->setCurrentCell(0, M::c商品名);
    g->setFocus();
    QTest::keyClick(g->focusTarget(), Qt::Key_Down, Qt::AltModifier);
    QVERIFY(f->DD商品名->isOpen());
    for (int i = 0; i < 3 && f->DD商品名->currentRow() != 1; ++i)
        QTest::keyClick(g->focusTarget(), Qt::Key_Down);
    QCOMPARE(f->DD商品名->currentRow(), 1);
    QTest::keyClick(g->focusTarget(), Qt::Key_Return);
    QVERIFY(!f->DD商品名->isOpen());
    QCOMPARE(cell(f, 0, M::c商品名).toString(), QString("同名品"));
    QCOMPARE(cell(f, 0, M::c商品コード).toInt(), 8);
    QCOMPARE(cell(f, 0, M::c単価).toDouble(), 200.0);
    QCOMPARE(cell(f, 0, M::c単位).toString(), QString("台"));
    QCOMPARE(cell(f, 0, M::c商品区分).toString(), QString("区分8"));
    QCOMPARE(cell(f, 0, M::c金額).toDouble(), 400.0);
    QCOMPARE(cell(f, 0, M::c粗利).toDouble(), 100.0);
    QCOMPARE(f->txt税抜計->value().toInt(), 400);
}

void TestLineEdit::amountAndProfitByRoundingMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("price");
    QTest::addColumn<double>("cost");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("profit");
    QTest::newRow("3 x 1000 切り捨て") << "切り捨て" << "3" << "1000" << 700.0 << 3000.0 << 900.0;
    QTest::newRow("no cost gives profit 0") << "切り捨て" << "3" << "1000" << 0.0 << 3000.0 << 0.0;
    QTest::newRow("1.15 x 100 切り捨て") << "切り捨て" << "1.15" << "100" << 0.0 << 115.0 << 0.0;
    QTest::newRow("1.25 x 3 切り捨て") << "切り捨て" << "1.25" << "3" << 1.0 << 3.0 << 1.75;
    QTest::newRow("1.25 x 3 四捨五入") << "四捨五入" << "1.25" << "3" << 1.0 << 4.0 << 2.75;
    QTest::newRow("1.25 x 3 切り上げ") << "切り上げ" << "1.25" << "3" << 1.0 << 4.0 << 2.75;
    QTest::newRow("-1.25 x 3 四捨五入") << "四捨五入" << "-1.25" << "3" << 0.0 << -4.0 << 0.0;
    QTest::newRow("0.07 x 100 切り上げ") << "切り上げ" << "0.07" << "100" << 0.0 << 7.0 << 0.0;
}

void TestLineEdit::amountAndProfitByRoundingMode()
{
    QFETCH(QString, mode);
    QFETCH(QString, qty);
    QFETCH(QString, price);
    QFETCH(double, cost);
    QFETCH(double, amount);
    QFETCH(double, profit);
    QVERIFY(setSetting("行金額端数", mode));
    QVERIFY(setSetting("小数使用", "数量＋単価"));
    Mitumori* f = open();
    QVERIFY(f);
    QVERIFY(vktest::WorkExec("update w見積明細 set 仕入単価 = ? where 行番号 = 2", {cost}));
    f->Grid明細->refresh();
    typeCell(f, 1, M::c数量, qty);
    typeCell(f, 1, M::c単価, price);
    QCOMPARE(cell(f, 1, M::c金額).toDouble(), amount);
    QCOMPARE(cell(f, 1, M::c粗利).toDouble(), profit);
    QCOMPARE(vktest::WorkScalar("select 金額 from w見積明細 where 行番号 = 2").toDouble(), amount);
}

void TestLineEdit::decimalsAreKeptAndShown()
{
    QVERIFY(setSetting("小数使用", "数量＋単価"));
    Mitumori* f = open();
    QVERIFY(f);
    typeCell(f, 0, M::c数量, "1.15");
    typeCell(f, 0, M::c単価, "1234.5");
    QCOMPARE(f->Grid明細->setCurrentCell(0, M::c数量), true);
    QCOMPARE(f->Grid明細->text(M::c数量), QString("1.15"));
    QCOMPARE(f->Grid明細->text(M::c単価), QString("1,234.50"));
    QCOMPARE(f->Grid明細->text(M::c金額), QString("1,420"));  // 1419.675 rounded half up
}

void TestLineEdit::rangeChecks_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("refusedWithMessage");
    const QVariant null;
    QTest::newRow("quantity at the limit") << int(M::c数量) << "999999.99" << QVariant(999999.99) << false;
    QTest::newRow("quantity over") << int(M::c数量) << "1000000" << null << false;
    QTest::newRow("quantity under") << int(M::c数量) << "-1000000" << null << false;
    QTest::newRow("price at the limit") << int(M::c単価) << "99999999.99" << QVariant(99999999.99) << false;
    QTest::newRow("price over") << int(M::c単価) << "100000000" << null << false;
    QTest::newRow("amount at the limit") << int(M::c金額) << "9999999999" << QVariant(9999999999.0) << false;
    QTest::newRow("amount over: kept") << int(M::c金額) << "10000000000" << QVariant(500.0) << true;
    QTest::newRow("amount under: kept") << int(M::c金額) << "-10000000000" << QVariant(500.0) << true;
}

void TestLineEdit::rangeChecks()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(bool, refusedWithMessage);
    // The limits with the decimals they have shown (with 小数使用 "しない"
    // 999,999.99 is taken as 1,000,000, beyond the limit).
    QVERIFY(setSetting("小数使用", "数量＋単価"));
    Mitumori* f = open();
    QVERIFY(f);
    QVERIFY(vktest::WorkExec("update w見積明細 set 金額 = 500, 粗利 = 77, 仕入単価 = 1 where 行番号 = 1"));
    f->Grid明細->refresh();
    typeCell(f, 0, col, typed);
    QCOMPARE(cell(f, 0, col).isNull(), stored.isNull());
    if (!stored.isNull())
        QCOMPARE(cell(f, 0, col).toDouble(), stored.toDouble());
    if (refusedWithMessage) {
        QCOMPARE(env->rec->messages.size(), 1);
        QCOMPARE(env->rec->last().title, QString("入力注意"));
        QVERIFY(env->rec->last().text.startsWith("金額"));
    } else {
        QVERIFY(env->rec->messages.isEmpty());
    }
    if (col != M::c金額 && stored.isNull()) {
        // Emptied: the amount is Null, the profit kept, the cursor back on the cell.
        QVERIFY(cell(f, 0, M::c金額).isNull());
        QCOMPARE(cell(f, 0, M::c粗利).toDouble(), 77.0);
        QCOMPARE(f->Grid明細->col(), col);
    }
}

void TestLineEdit::nonNumberKeepsTheCellOpen()
{
    Mitumori* f = open();
    QVERIFY(f);
    QVERIFY(vktest::WorkExec("update w見積明細 set 数量 = 2 where 行番号 = 1"));
    f->Grid明細->refresh();
    typeCell(f, 0, M::c数量, "abc");
    QVERIFY(f->Grid明細->editActive());
    QCOMPARE(f->Grid明細->editCol(), int(M::c数量));
    QCOMPARE(f->Grid明細->editText(), QString());
    QCOMPARE(vktest::WorkScalar("select 数量 from w見積明細 where 行番号 = 1").toDouble(), 2.0);
    // Refused visibly: the warning says that a number is needed.
    QCOMPARE(env->rec->messages.size(), 1);
    QCOMPARE(env->rec->last().text, QString("数量が数値ではありません。数値を指定してください"));
    env->rec->clear();

    // A product of quantity and price beyond the amount limit is refused
    // and the line keeps its previous quantity.
    QTest::keyClick(f->Grid明細->focusTarget(), Qt::Key_Escape);
    typeCell(f, 0, M::c単価, "99999999");
    QCOMPARE(cell(f, 0, M::c金額).toDouble(), 199999998.0);
    typeCell(f, 0, M::c数量, "999999");
    QCOMPARE(env->rec->messages.size(), 1);
    QCOMPARE(cell(f, 0, M::c数量).toDouble(), 2.0);
    QCOMPARE(cell(f, 0, M::c金額).toDouble(), 199999998.0);
}

void TestLineEdit::newUnitAndRemarkAreRegisteredOnce()
{
    Mitumori* f = open();
    QVERIFY(f);
    const int units = f->DD単位->rowCount();
    typeCell(f, 0, M::c単位, "ケース");
    QCOMPARE(vktest::Scalar("select count(*) from コードマスタ where kcode = '単位' and sname = 'ケース'").toInt(), 1);
    QCOMPARE(f->DD単位->rowCount(), units + 1);
    QVERIFY(items(f->cmb単位).contains("ケース"));
    typeCell(f, 1, M::c単位, "ケース");
    QCOMPARE(vktest::Scalar("select count(*) from コードマスタ where kcode = '単位' and sname = 'ケース'").toInt(), 1);
    QCOMPARE(f->DD単位->rowCount(), units + 1);

    typeCell(f, 0, M::c備考, "特注品");
    QCOMPARE(vktest::Scalar("select count(*) from コードマスタ where kcode = '摘要' and sname = '特注品'").toInt(), 1);
    bool listed = false;
    for (int i = 0; i < f->DD摘要->rowCount(); ++i)
        listed = listed || f->DD摘要->value(i, "sname").toString() == "特注品";
    QVERIFY(listed);

    // With the switch off nothing is registered.
    QVERIFY(setSetting("単位登録", 0));
    typeCell(f, 2, M::c単位, "パレット");
    QCOMPARE(vktest::Scalar("select count(*) from コードマスタ where sname = 'パレット'").toInt(), 0);
    QCOMPARE(cell(f, 2, M::c単位).toString(), QString("パレット"));
}

void TestLineEdit::nameAndRemarkTakeAtMost255Characters_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("field");
    QTest::newRow("商品名") << int(M::c商品名) << "商品名";
    QTest::newRow("摘要") << int(M::c備考) << "備考";
}

void TestLineEdit::nameAndRemarkTakeAtMost255Characters()
{
    QFETCH(int, col);
    QFETCH(QString, field);
    Mitumori* f = open();
    QVERIFY(f);
    vk::grid::Grid* g = f->Grid明細;
    g->setFocus();
    QVERIFY(g->setCurrentCell(0, col));
    // A character of four bytes typed on a cell not yet in edit starts the
    // edit whole; then far more text than the column takes.
    const QString yoshi = QString::fromUtf8("𠮷");
    QTest::sendKeyEvent(QTest::Click, g->focusTarget(), Qt::Key_unknown, yoshi, Qt::NoModifier);
    QVERIFY(g->editActive());
    QCOMPARE(g->editText(), yoshi);
    QInputMethodEvent ime(QString(), {});
    ime.setCommitString(QString(10000, QChar(0x6F22)));
    QApplication::sendEvent(g->focusTarget(), &ime);
    QTest::keyClick(g->focusTarget(), Qt::Key_Tab);
    const QString stored = vktest::WorkScalar(QString("select %1 from w見積明細 where 行番号 = 1").arg(field)).toString();
    QCOMPARE(int(stored.toUcs4().size()), 255);
    QVERIFY(stored.startsWith(yoshi));
    // A remark registered in the code list is no longer than the cell.
    QVERIFY(vktest::Scalar("select max(length(sname)) from コードマスタ").toInt() <= 255);
}

void TestLineEdit::gridKeys()
{
    Mitumori* f = open();
    QVERIFY(f);
    vk::grid::Grid* g = f->Grid明細;
    // Enter in the amount goes to the next line's name.
    typeCell(f, 4, M::c金額, "100", Qt::Key_Return);
    QCOMPARE(g->currentRow(), 5);
    QCOMPARE(g->col(), int(M::c商品名));
    QCOMPARE(cell(f, 4, M::c金額).toDouble(), 100.0);
    // On line 100 it stays on line 100.
    g->setCurrentCell(99, M::c金額);
    QTest::keyClick(g->focusTarget(), Qt::Key_Return);
    QCOMPARE(g->currentRow(), 99);
    QCOMPARE(g->col(), int(M::c商品名));
    // Left arrow in the quantity goes to the name.
    g->setCurrentCell(3, M::c数量);
    QTest::keyClick(g->focusTarget(), Qt::Key_Left);
    QCOMPARE(g->col(), int(M::c商品名));
    QCOMPARE(g->currentRow(), 3);
    // F12 and F11 reach the line commands from the grid.
    QVERIFY(putLine(f, 4, "四", 40));
    g->setCurrentRow(3);
    QTest::keyClick(g->focusTarget(), Qt::Key_F12);
    QCOMPARE(lineNames(f, 6), QString(",,,,四,"));
    g->setCurrentRow(4);
    QTest::keyClick(g->focusTarget(), Qt::Key_F11);
    QCOMPARE(g->rowCount(), 99);
}

void TestLineEdit::dragOnASubtotalLineDoesNothing()
{
    Mitumori* f = open();
    QVERIFY(f);
    for (int i = 1; i <= 6; ++i)
        QVERIFY(putLine(f, i, QString("品%1").arg(i), 100 * i));
    QVERIFY(putLine(f, 3, " 小 計", 300, false, true));
    vk::grid::Grid* g = f->Grid明細;
    QWidget* vp = g->splitView(0)->viewport();
    auto centre = [&](int row) {
        QTableView* v = g->splitView(0);
        return v->visualRect(v->model()->index(row, M::c商品名)).center();
    };
    auto drag = [&](int fromRow, int toRow) {
        const QPoint a = centre(fromRow), b = centre(toRow);
        QTest::mousePress(vp, Qt::LeftButton, {}, a);
        for (int i = 1; i <= 4; ++i) {
            const QPoint p = a + (b - a) * i / 4 + QPoint(0, i == 1 ? QApplication::startDragDistance() + 1 : 0);
            QMouseEvent mv(QEvent::MouseMove, p, vp->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(vp, &mv);
        }
        QTest::mouseRelease(vp, Qt::LeftButton, {}, b);
    };
    drag(2, 5);  // the subtotal line
    QCOMPARE(lineNames(f, 6), QString("品1,品2, 小 計,品4,品5,品6"));
    QCOMPARE(f->DragFromLine, 0);
    drag(1, 5);  // line 2 onto line 6: moved before it
    QCOMPARE(lineNames(f, 6), QString("品1, 小 計,品4,品5,品2,品6"));
    QVERIFY(numberedOneToN(f));
    QCOMPARE(f->DragFromLine, 0);
    QCOMPARE(f->DragToLine, 0);
}

void TestLineEdit::subtotalLinesAreGrey()
{
    Mitumori* f = open();
    QVERIFY(f);
    QVERIFY(putLine(f, 1, "品", 100));
    f->Grid明細->setCurrentRow(1);
    QTest::mouseClick(f->cmd小計, Qt::LeftButton);
    QVERIFY(vk::isTrue(cell(f, 1, M::c小計)));
    QCOMPARE(f->Grid明細->rowStyle(1).backColor, QColor(0xE0, 0xE0, 0xE0));
    QVERIFY(!f->Grid明細->rowStyle(0).backColor.isValid());
}

void TestLineEdit::subtotalLineRefusesEditing_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::newRow("数量") << int(M::c数量) << "5";
    QTest::newRow("単価") << int(M::c単価) << "100";
    QTest::newRow("商品名") << int(M::c商品名) << "ネジ";
    QTest::newRow("金額") << int(M::c金額) << "1";
    QTest::newRow("摘要") << int(M::c備考) << "x";
}

void TestLineEdit::subtotalLineRefusesEditing()
{
    // A subtotal line keeps the sum it was made with until it is deleted:
    // typing on it is refused with a notice, so it never loses its sum nor
    // turns into a product that the totals leave out.
    QFETCH(int, col);
    QFETCH(QString, typed);
    QVERIFY(addProduct(5, "ネジ", "本", 1000, 0));
    Mitumori* f = open();
    QVERIFY(f);
    for (int i = 1; i <= 3; ++i)
        QVERIFY(putLine(f, i, QString("品%1").arg(i), 1000));
    vk::grid::Grid* g = f->Grid明細;
    g->setCurrentRow(3);
    QTest::mouseClick(f->cmd小計, Qt::LeftButton);
    QCOMPARE(cell(f, 3, M::c金額).toDouble(), 3000.0);
    QCOMPARE(f->txt合計->value().toInt(), 3300);

    typeCell(f, 3, col, typed);
    QVERIFY(!g->editActive());
    QVERIFY(!env->rec->messages.isEmpty());  // one for each key that tried
    for (const auto& m : env->rec->messages)
        QCOMPARE(m.text, QString("小計行は変更できません。"));
    // Nor by the drop-down of its column, nor by a double click.
    g->setCurrentCell(3, col);
    g->showDropDown();
    QVERIFY(!g->editActive());
    QWidget* vp = g->splitView(g->splitOf(col))->viewport();
    QTest::mouseDClick(vp, Qt::LeftButton, {}, vp->mapFrom(g, g->cellRect(3, col).center()));
    QVERIFY(!g->editActive());
    QCOMPARE(cell(f, 3, M::c商品名).toString(), QString(" 小 計"));
    QVERIFY(cell(f, 3, M::c数量).isNull());
    QVERIFY(cell(f, 3, M::c単価).isNull());
    QCOMPARE(cell(f, 3, M::c金額).toDouble(), 3000.0);
    QVERIFY(vk::isTrue(cell(f, 3, M::c小計)));
    QCOMPARE(f->txt合計->value().toInt(), 3300);
    // The lines around it are edited as before.
    typeCell(f, 4, col, typed);
    QVERIFY(!vk::isNullValue(cell(f, 4, col)));
}

QTEST_MAIN(TestLineEdit)
#include "tst_lineedit.moc"
