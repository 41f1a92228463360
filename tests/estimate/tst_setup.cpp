// The estimate screen's set-up on real files: the lines, the pick lists, the
// next number, the grid layout by the settings, the hand-over from the list.
#include "EstimateTest.h"
#include "support/ScreenTest.h"
#include "platform/grid/DropDown.h"

#include <QPushButton>

using namespace esttest;
using M = Mitumori;

// Opens the estimate screen under different stored settings and compares its boxes, lists, grid
// columns and work table with expected values. Tests that depend on a setting or on master rows
// write them before the screen opens, because they check what opening alone produces. The two
// layout tests get their cases from the slot of the same name ending in _data, and Qt Test runs
// them once for each row. The remaining tests drive the open screen with clicks and keys, and some
// reopen it to see what survives.
class TestSetup : public vktest::EnvTest {
    Q_OBJECT
private slots:
    void opensFromMenuWithLinesListsAndNextNumber();
    void gridLayoutFollowsSettings_data();
    void gridLayoutFollowsSettings();
    void eraAndTaxSettings_data();
    void eraAndTaxSettings();
    void handOverSkipsTheResetAndIsReadOnce();
    void clearRefillsExactly100LinesAfterADelete();
    void grossProfitToggleTwiceReturnsAndCloseUnloads();
};

void TestSetup::opensFromMenuWithLinesListsAndNextNumber()
{
    // The stored maximum of 41 is what makes the number box expect 42 below. The table is changed
    // directly, so the settings are loaded again before the screen opens.
    QVERIFY(vktest::DataExec("update 自社情報 set 見積書番号max = 41, 見積書用紙 = 'B5 old'"));
    Load自社情報();
    // The display order runs against the code order: 01 gets 3 and 02 gets 1. The staff list must
    // therefore show 鈴木 before 佐藤, which a sort by code would not give.
    QVERIFY(vktest::DataExec("update コードマスタ set sname = ?, 表示順 = ? where kcode = '担当' and code = ?",
                             {"佐藤", 3, "01"}));
    QVERIFY(vktest::DataExec("update コードマスタ set sname = ?, 表示順 = ? where kcode = '担当' and code = ?",
                             {"鈴木", 1, "02"}));
    QVERIFY(vktest::DataExec("update コードマスタ set sname = ?, 表示順 = ? where kcode = '単位' and code = ?",
                             {"個", 2, "05"}));
    // Code 20 goes in before code 3, so the drop-down check can tell code order from insertion
    // order.
    QVERIFY(addProduct(20, "ボルト", "本", 30, 10));
    QVERIFY(addProduct(3, "ナット", "個", 12.5, 5));
    // The expected list starts with the second customer: the order follows the readings あおき and
    // やまだ, not the codes 1 and 2. The third customer, added with false, must stay out of the list.
    QVERIFY(addCustomer(1, "山田商店", "やまだ", true));
    QVERIFY(addCustomer(2, "青木工業", "あおき", true));
    QVERIFY(addCustomer(3, "非表示", "ひ", false));
    // Leftovers of an earlier run are replaced.
    QVERIFY(vktest::WorkExec("insert into w見積明細 (行番号, 商品名) values (101, 'old')"));

    auto* menu = vk::Forms::show("FrmMainMenu");
    QVERIFY(menu);
    // Opening goes through the menu button rather than the helper used in the other tests, so the
    // button's own wiring is covered too.
    menu->findChild<QPushButton*>("cmd見積書")->click();
    auto* f = qobject_cast<Mitumori*>(vk::Forms::get("Mitumori"));
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("見積書     "));
    QCOMPARE(f->Grid明細->rowCount(), 100);
    QVERIFY(numberedOneToN(f));
    // Counts only blank lines with both flags at 0. The leftover line has a name and would not be
    // counted, so 100 here together with 100 grid rows means that it is gone.
    QCOMPARE(vktest::WorkScalar("select count(*) from w見積明細 where 商品名 is null and 非課税 = 0 and 小計 = 0").toInt(), 100);
    QCOMPARE(f->txt伝票番号->text(), QString("42"));
    QCOMPARE(f->txt日付->date(), QDate::currentDate());
    QCOMPARE(items(f->cmb担当), QStringList({"鈴木", "佐藤"}));
    QCOMPARE(items(f->cmb顧客名), QStringList({"青木工業", "山田商店"}));
    QCOMPARE(items(f->cmbランク), QStringList({"A", "B", "C"}));
    QCOMPARE(items(f->cmb税区分), QStringList({"外税", "内税", "非課税"}));
    QCOMPARE(f->cmb税区分->text(), QString("外税"));
    QCOMPARE(items(f->cmb税端数), QStringList({"切り捨て", "四捨五入", "切り上げ"}));
    QCOMPARE(f->cmb見積書用紙->count(), 10);
    QCOMPARE(f->cmb見積書用紙->text(), QString("B5 old"));  // shown as stored
    // Before any calculation the total is null, not 0, while the gross profit box already holds 0.
    QVERIFY(f->txt合計->value().isNull());
    QCOMPARE(f->num粗利計->value().toInt(), 0);
    QVERIFY(!f->Cn見積条件->isVisible() && !f->Cn登録->isVisible() && !f->Cn商品詳細->isVisible());
    // Drop-down tables: products in code order with their codes; units.
    QCOMPARE(f->DD商品名->rowCount(), 2);
    QCOMPARE(f->DD商品名->value(0, "商品名").toString(), QString("ナット"));
    QCOMPARE(f->DD商品名->value(0, "商品コード").toInt(), 3);
    QCOMPARE(f->DD商品名->value(1, "単価").toDouble(), 30.0);
    // The expected number is queried rather than fixed, because it depends on the units already in
    // the code table. Units without a name are left out of the list.
    QCOMPARE(f->DD単位->rowCount(), vktest::Scalar("select count(*) from コードマスタ where kcode = '単位' "
                                                       "and sname is not null").toInt());
    QCOMPARE(items(f->cmb単位).size(), f->DD単位->rowCount());

    // Shown again: the same instance, nothing reset.
    f->txt件名->setText("typed");
    // The second click must bring back the open form. The typed subject would be lost if the form
    // were created anew or reset.
    menu->findChild<QPushButton*>("cmd見積書")->click();
    QCOMPARE(vk::Forms::get("Mitumori"), static_cast<vk::Form*>(f));
    QCOMPARE(f->txt件名->text(), QString("typed"));
}

// Widths are in twips. Without the profit column the name column is 900 wider, 5700 instead of
// 4800. The rows for quantity only and price only keep the two formats apart, and the drop-down's
// prices follow the price setting, not the quantity setting.
void TestSetup::gridLayoutFollowsSettings_data()
{
    QTest::addColumn<bool>("profit");
    QTest::addColumn<QString>("decimals");
    QTest::addColumn<int>("nameWidth");
    QTest::addColumn<QString>("qtyFormat");
    QTest::addColumn<QString>("priceFormat");
    QTest::addColumn<QString>("ddPriceFormat");
    QTest::newRow("profit, none") << true << "しない" << 4800 << "#,###" << "#,###" << "#,###";
    QTest::newRow("no profit, both") << false << "数量＋単価" << 5700 << "standard" << "standard" << "standard";
    QTest::newRow("quantity only") << true << "数量" << 4800 << "standard" << "#,###" << "#,###";
    QTest::newRow("price only") << true << "単価" << 4800 << "#,###" << "standard" << "standard";
}

void TestSetup::gridLayoutFollowsSettings()
{
    QFETCH(bool, profit);
    QFETCH(QString, decimals);
    QFETCH(int, nameWidth);
    QFETCH(QString, qtyFormat);
    QFETCH(QString, priceFormat);
    QFETCH(QString, ddPriceFormat);
    QVERIFY(setSetting("粗利表示", profit ? 1 : 0));
    QVERIFY(setSetting("小数使用", decimals));
    Mitumori* f = openScreen();
    QVERIFY(f);
    vk::grid::Grid* g = f->Grid明細;
    QCOMPARE(g->column(M::c商品名).widthTwips, nameWidth);
    QCOMPARE(g->column(M::c粗利).visible, profit);
    QCOMPARE(f->Cn粗利->isVisible(), profit);
    QCOMPARE(f->cmd粗利表示->isVisible(), profit);
    int sum = 0;
    // Walks the column numbers from the name to the remarks, so these must stay consecutive in the
    // enum. Whatever is hidden, the visible widths must add up to the same 12900; a width changed
    // in one layout has to be balanced by another column.
    for (int c = M::c商品名; c <= M::c備考; ++c)
        if (g->column(c).visible)
            sum += g->column(c).widthTwips;
    QCOMPARE(sum, 12900);
    for (int c : {M::c行番号, M::c商品コード, M::c仕入単価, M::c非課税, M::c商品区分, M::cふりがな, M::c行挿入, M::c小計})
        QVERIFY(!g->column(c).visible);
    QCOMPARE(g->column(M::c商品名).caption, QString("商　品　名"));
    QCOMPARE(g->column(M::c備考).caption, QString("摘　要"));
    QCOMPARE(g->column(M::c数量).numberFormat, qtyFormat);
    QCOMPARE(g->column(M::c単価).numberFormat, priceFormat);
    QCOMPARE(g->column(M::c金額).numberFormat, QString("#,###"));
    // Columns 2 and 3 of the product drop-down share the price format, so both change with the
    // same setting.
    QCOMPARE(f->DD商品名->column(2).numberFormat, ddPriceFormat);
    QCOMPARE(f->DD商品名->column(3).numberFormat, ddPriceFormat);
    QVERIFY(!f->DD商品名->column(5).visible);
    // Split 0 holds the product name alone.
    QCOMPARE(g->frozenColumns(), QList<int>({M::c商品名}));
    QCOMPARE(g->splitOf(M::c数量), 1);
    // "#,###" shows nothing for 0; "standard" shows 0.00, and nothing for Null.
    QCOMPARE(vk::grid::DisplayText(g->column(M::c金額), 0.0), QString());
    QCOMPARE(vk::grid::DisplayText(g->column(M::c金額), 1234567.0), QString("1,234,567"));
    // The quantity column has the decimal format only in some rows of the table; the others would
    // show nothing for 0.
    if (qtyFormat == "standard") {
        QCOMPARE(vk::grid::DisplayText(g->column(M::c数量), 0.0), QString("0.00"));
        QCOMPARE(vk::grid::DisplayText(g->column(M::c数量), 1.5), QString("1.50"));
        QCOMPARE(vk::grid::DisplayText(g->column(M::c数量), QVariant()), QString());
    }
}

// An unset era must behave like 和暦, with the same date format and the same position. The western
// format puts the staff box 320 twips further left, at 6360 instead of 6680.
void TestSetup::eraAndTaxSettings_data()
{
    QTest::addColumn<QVariant>("era");
    QTest::addColumn<bool>("tax");
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<int>("tantoLeft");
    QTest::newRow("western, tax") << QVariant("西暦") << true << "yyyy年mm月dd日" << 6360;
    QTest::newRow("era, no tax") << QVariant("和暦") << false << "ggg ee年mm月dd日" << 6680;
    QTest::newRow("unset era") << QVariant() << true << "ggg ee年mm月dd日" << 6680;
}

void TestSetup::eraAndTaxSettings()
{
    QFETCH(QVariant, era);
    QFETCH(bool, tax);
    QFETCH(QString, dateFormat);
    QFETCH(int, tantoLeft);
    QVERIFY(setSetting("年号", era));
    QVERIFY(setSetting("税計算", tax ? 1 : 0));
    Mitumori* f = openScreen();
    QVERIFY(f);
    QCOMPARE(f->txt日付->displayFormat(), dateFormat);
    QCOMPARE(f->txt日付->inputFormat(), dateFormat);
    // The table holds twips while the widget reports pixels, so the expected value is converted
    // for this form first.
    QCOMPARE(f->Cn担当->x(), vk::input::twipsToPixels(tantoLeft, f));
    QCOMPARE(f->Cn税->isVisible(), tax);
    QCOMPARE(f->Cn税抜計->isVisible(), tax);
    QCOMPARE(f->Cn税処理->isVisible(), tax);
    // Switching the tax calculation off hides the tax boxes but must leave the total in view.
    QVERIFY(f->txt合計->isVisible());
    QCOMPARE(f->Cn見積条件->pos(), QPoint(vk::input::twipsToPixels(540, f), vk::input::twipsToPixels(600, f)));
}

void TestSetup::handOverSkipsTheResetAndIsReadOnce()
{
    // With a maximum of 9 a newly fetched number would be 10, so the 7 expected below can only
    // come from the hand-over.
    QVERIFY(vktest::DataExec("update 自社情報 set 見積書番号max = 9"));
    Load自社情報();
    QVERIFY(vktest::WorkExec("delete from w見積明細"));
    // Must be set before the screen opens, since the activation reads it and empties it.
    MitumoriOpenNo = "7";
    Mitumori* f = openScreen();
    QVERIFY(f);
    // The activation took the number and cleared the hand-over; no new number was fetched.
    QCOMPARE(f->txt伝票番号->text(), QString("7"));
    QVERIFY(MitumoriOpenNo.isEmpty());
    QCOMPARE(f->Grid明細->rowCount(), 100);  // emptied under the number by the reading
    f->txt伝票番号->setText("8");
    // Hiding keeps the form alive, so the pointer stays valid and opening again only activates it.
    // An 8 that survives shows that neither the old hand-over nor a new number was written over
    // it.
    f->hide();
    QVERIFY(openScreen());
    QCOMPARE(f->txt伝票番号->text(), QString("8"));  // a second activation reads nothing
}

void TestSetup::clearRefillsExactly100LinesAfterADelete()
{
    Mitumori* f = openScreen();
    QVERIFY(f);
    f->Grid明細->setFocus();
    f->Grid明細->setCurrentRow(3);
    QTest::keyClick(f->Grid明細->focusTarget(), Qt::Key_F11);
    QCOMPARE(f->Grid明細->rowCount(), 99);
    QCOMPARE(vk::nzLong(cell(f, 3, M::c行番号)), 5);
    // Clearing must fill up the missing line and restore the numbers 1 to 100, not merely blank
    // the 99 lines that are left.
    QTest::keyClick(f->Grid明細->focusTarget(), Qt::Key_F9);
    QCOMPARE(f->Grid明細->rowCount(), 100);
    QVERIFY(numberedOneToN(f));
    QCOMPARE(focused(), static_cast<QWidget*>(f->txt伝票番号));
}

void TestSetup::grossProfitToggleTwiceReturnsAndCloseUnloads()
{
    Mitumori* f = openScreen();
    QVERIFY(f);
    QTest::mouseClick(f->cmd粗利表示, Qt::LeftButton);
    QVERIFY(!f->Cn粗利->isVisible());
    QVERIFY(!f->Grid明細->column(M::c粗利).visible);
    // The amount column takes up 200 twips of the hidden profit column's width and must give them
    // back on the second click, 1500 and then 1300.
    QCOMPARE(f->Grid明細->column(M::c金額).widthTwips, 1500);
    QTest::mouseClick(f->cmd粗利表示, Qt::LeftButton);
    QVERIFY(f->Cn粗利->isVisible());
    QVERIFY(f->Grid明細->column(M::c粗利).visible);
    QCOMPARE(f->Grid明細->column(M::c金額).widthTwips, 1300);

    QTest::mouseClick(f->cmd閉じる, Qt::LeftButton);
    // Polls instead of checking once, because the form may be unloaded only when events are
    // processed after the click.
    QTRY_VERIFY(!vk::Forms::get("Mitumori"));
}

QTEST_MAIN(TestSetup)
#include "tst_setup.moc"
