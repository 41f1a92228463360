// Totals, gross profit and consumption tax of the estimate screen, computed
// from the lines of w見積明細 when the tax boxes are left.
#include "EstimateTest.h"
#include "print/PrintRecord.h"
#include "support/ScreenTest.h"

using namespace esttest;
using M = Mitumori;

namespace {
// Puts lines straight into the work table, makes the screen recompute, and compares its tax, net,
// total and gross profit boxes with amounts worked out by hand. Most tests trigger the calculation
// as a user would, by leaving the date, rounding or tax class box; the failure test calls it
// directly. The typed-date test follows the result further, into the print record and the stored
// estimate. This struct describes one line of a case and is filled by position.
struct Line {
    double amount;
    bool exempt = false;
    // Third by position, so a subtotal has to spell out the exempt flag before it, as in {3000,
    // false, true}.
    bool subtotal = false;
    double profit = 0;
};
}  // namespace
// Lets a list of lines travel through a test table column, which stores its values by metatype.
// The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Line>)

class TestTotals : public vktest::EnvTest {
    Q_OBJECT
private slots:
    void taxCases_data();
    void taxCases();
    void rateFollowsTheEstimateDate();
    void typedDateCarriesItsRateToPaperAndStore_data();
    void typedDateCarriesItsRateToPaperAndStore();
    void failedQueryShowsNoTotal();
};

void TestTotals::taxCases_data()
{
    QTest::addColumn<QString>("taxClass");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("ratePct");
    QTest::addColumn<bool>("taxCalc");
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<QVariant>("tax");
    QTest::addColumn<QVariant>("net");
    QTest::addColumn<qlonglong>("total");

    // Stands for an empty box, which is a different result from a tax of 0.
    const QVariant none;
    using L = QList<Line>;
    // Only the 1000 is taxed, giving 50. The exempt 500 joins the net, 1500, and the total, 1550.
    QTest::newRow("外税 5% exempt line") << "外税" << "切り捨て" << 5 << true << L{{1000}, {500, true}}
                                          << QVariant(50) << QVariant(1500) << 1550LL;
    // The tax is 999 × 5% = 49.95, so this row and the next two separate rounding down, 49, from
    // the other two modes, 50.
    QTest::newRow("外税 999 切り捨て") << "外税" << "切り捨て" << 5 << true << L{{999}} << QVariant(49) << QVariant(999) << 1048LL;
    QTest::newRow("外税 999 四捨五入") << "外税" << "四捨五入" << 5 << true << L{{999}} << QVariant(50) << QVariant(999) << 1049LL;
    QTest::newRow("外税 999 切り上げ") << "外税" << "切り上げ" << 5 << true << L{{999}} << QVariant(50) << QVariant(999) << 1049LL;
    // The tax is 100.1, which only rounding up turns into 101.
    QTest::newRow("外税 10% 1001 切り上げ") << "外税" << "切り上げ" << 10 << true << L{{1001}} << QVariant(101) << QVariant(1001) << 1102LL;
    QTest::newRow("内税 5% 1050") << "内税" << "切り捨て" << 5 << true << L{{1050}} << QVariant(50) << QVariant(1000) << 1050LL;
    // The net part is 1000 ÷ 1.05 = 952.381 and the tax 47.619, cut to 47. The net shown is the
    // total less the rounded tax, 953, so the two boxes still add up to 1000.
    QTest::newRow("内税 5% 1000 切り捨て") << "内税" << "切り捨て" << 5 << true << L{{1000}} << QVariant(47) << QVariant(953) << 1000LL;
    QTest::newRow("内税 5% 1000 四捨五入") << "内税" << "四捨五入" << 5 << true << L{{1000}} << QVariant(48) << QVariant(952) << 1000LL;
    QTest::newRow("内税 5% 1000 切り上げ") << "内税" << "切り上げ" << 5 << true << L{{1000}} << QVariant(48) << QVariant(952) << 1000LL;
    QTest::newRow("内税 8% 1080") << "内税" << "切り捨て" << 8 << true << L{{1080}} << QVariant(80) << QVariant(1000) << 1080LL;
    // The tax is 1000 − 925.9259 = 74.0741, so rounding to nearest goes down here, unlike in the
    // 5% case.
    QTest::newRow("内税 8% 1000 四捨五入") << "内税" << "四捨五入" << 8 << true << L{{1000}} << QVariant(74) << QVariant(926) << 1000LL;
    // The tax inside 1100 is 100. The net is taken from the whole sum, 1400 − 100 = 1300, and so
    // includes the exempt 300.
    QTest::newRow("内税 with exempt line") << "内税" << "切り捨て" << 10 << true << L{{1100}, {300, true}}
                                            << QVariant(100) << QVariant(1300) << 1400LL;
    QTest::newRow("非課税") << "非課税" << "切り捨て" << 10 << true << L{{1000}, {234}} << none << none << 1234LL;
    QTest::newRow("tax calculation off") << "外税" << "切り捨て" << 10 << false << L{{1000}} << none << none << 1000LL;
    // With no lines the tax and net boxes stay empty, but the total must be a real 0.
    QTest::newRow("no amounts") << "外税" << "切り捨て" << 10 << true << L{} << none << none << 0LL;
    // The subtotal line repeats the three lines above it. Counting it would double the base to
    // 6000 and the tax to 600.
    QTest::newRow("subtotal counts once") << "外税" << "切り捨て" << 10 << true
                                          << L{{1000}, {1000}, {1000}, {3000, false, true}} << QVariant(300)
                                          << QVariant(3000) << 3300LL;
    // Amounts exist but none is taxable, so the tax is 0 rather than empty.
    QTest::newRow("all exempt") << "外税" << "切り捨て" << 10 << true << L{{500, true}} << QVariant(0) << QVariant(500)
                                << 500LL;
    // Taxable 1000 and an exempt -1000: the total is 0 but the tax is due.
    QTest::newRow("taxable total, grand total 0") << "外税" << "切り捨て" << 10 << true << L{{1000}, {-1000, true}}
                                                  << QVariant(100) << QVariant(0) << 100LL;
    // The tax comes from the taxable 1100 alone and is 100. The sum of the lines is 0, so the net
    // becomes 0 − 100 = −100.
    QTest::newRow("内税 taxable total, grand total 0") << "内税" << "切り捨て" << 10 << true
                                                       << L{{1100}, {-1100, true}} << QVariant(100) << QVariant(-100)
                                                       << 0LL;
}

void TestTotals::taxCases()
{
    QFETCH(QString, taxClass);
    QFETCH(QString, mode);
    QFETCH(int, ratePct);
    QFETCH(bool, taxCalc);
    QFETCH(QList<Line>, lines);
    QFETCH(QVariant, tax);
    QFETCH(QVariant, net);
    QFETCH(qlonglong, total);

    // The rate starts in 2000, well before the estimate date set below, so the rate of the row
    // applies in every case.
    QVERIFY(vktest::DataExec("update 自社情報 set 税率 = ?, 税実施 = '2000-01-01 00:00:00', 税計算 = ?",
                             {ratePct, taxCalc ? 1 : 0}));
    Load自社情報();
    Mitumori* f = openScreen();
    QVERIFY(f);
    double profit = 0;
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY(putLine(f, i + 1, lines[i].subtotal ? " 小 計" : QString("品%1").arg(i), lines[i].amount,
                        lines[i].exempt, lines[i].subtotal));
        // Line n gets a profit of n × 100, and the subtotal line gets one too. The expected sum
        // leaves that one out: with three lines and a subtotal it is 100 + 200 + 300 = 600, not
        // 1000.
        QVERIFY(vktest::WorkExec("update w見積明細 set 粗利 = ? where 行番号 = ?", {100.0 * (i + 1), i + 1}));
        if (!lines[i].subtotal)
            profit += 100.0 * (i + 1);
    }
    f->Grid明細->refresh();
    f->txt日付->setDate(QDate(2024, 5, 1));
    f->cmb税区分->setText(taxClass);
    f->cmb税端数->setText(mode);
    // Leaving the tax class box recomputes.
    f->cmb税区分->setFocus();
    QTest::keyClick(f->cmb税区分, Qt::Key_Left);
    // Confirms that the key really moved the focus out of the box, since the calculation depends
    // on leaving it.
    QVERIFY(f->Grid明細->isAncestorOf(focused()));

    // Keeps null as null and brings numbers to one type, so that an empty box cannot pass for 0
    // and the integer type used in the table does not matter.
    auto num = [](const QVariant& v) { return v.isNull() ? QVariant() : QVariant(v.toLongLong()); };
    QCOMPARE(num(f->txt税計->value()), num(tax));
    QCOMPARE(num(f->txt税抜計->value()), num(net));
    QCOMPARE(f->txt合計->value().toLongLong(), total);
    // A null total would also convert to 0 and pass the comparison above in the case without
    // lines.
    QVERIFY(!f->txt合計->value().isNull());
    QCOMPARE(f->num粗利計->value().toLongLong(), qlonglong(profit));
    QVERIFY(env->rec->messages.isEmpty());
}

void TestTotals::rateFollowsTheEstimateDate()
{
    // Settings: 10% from 2019-10-01, 8% before.
    Mitumori* f = openScreen();
    QVERIFY(f);
    QVERIFY(putLine(f, 1, "品", 1000));
    f->cmb税区分->setText("外税");
    f->txt日付->setDate(QDate(2019, 9, 30));
    f->cmb税端数->setFocus();
    // At 8% the tax on 1000 is 80.
    QTest::keyClick(f->cmb税端数, Qt::Key_Return);  // to the tax class box: the rounding box is left
    QCOMPARE(f->txt税計->value().toInt(), 80);
    // The first day of the new rate already counts as new. The date is set by code, and the key
    // that leaves the tax class box then brings the tax to 100.
    f->txt日付->setDate(QDate(2019, 10, 1));
    QTest::keyClick(f->cmb税区分, Qt::Key_Right);
    QCOMPARE(f->txt税計->value().toInt(), 100);
    QCOMPARE(f->txt合計->value().toInt(), 1100);
}

void TestTotals::typedDateCarriesItsRateToPaperAndStore_data()
{
    // Settings: 10% from 2019/10/01, 8% before. One line of 1,000, 外税.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("taxBefore");
    QTest::addColumn<int>("tax");
    QTest::addColumn<QString>("printedDate");
    QTest::addColumn<QString>("printedTotal");
    // The two rows cross the change of rate in opposite directions, so a rate kept from the first
    // date would fail in both.
    QTest::newRow("onto the first day") << "2019/09/30" << "2019/10/01" << 80 << 100 << "2019年10月01日" << "1,100";
    QTest::newRow("back from the first day") << "2019/10/01" << "2019/09/30" << 100 << 80 << "2019年09月30日"
                                             << "1,080";
}

void TestTotals::typedDateCarriesItsRateToPaperAndStore()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, taxBefore);
    QFETCH(int, tax);
    QFETCH(QString, printedDate);
    QFETCH(QString, printedTotal);
    // The expected paper date is written with the western year, so the era setting is fixed before
    // the screen opens.
    QVERIFY(setSetting("年号", "西暦"));
    Mitumori* f = openScreen();
    QVERIFY(f);
    // Read now because the stored rows are looked up by this number after registering, whatever
    // the box shows by then.
    const QString number = f->txt伝票番号->text();
    f->cmb顧客名->setEditText("客");
    QVERIFY(putLine(f, 1, "品", 1000));
    f->cmb税区分->setText("外税");
    // A date typed and left by Tab, as a user does.
    const auto typeDate = [&](const QString& date) {
        f->txt日付->setFocus();
        // Selects the present date so that the typed one replaces it.
        f->txt日付->selectAll();
        typeText(f->txt日付, date);
        // Leaving the date box must recompute by itself; no tax box is touched before the tax is
        // checked.
        QTest::keyClick(f->txt日付, Qt::Key_Tab);
        QVERIFY(!f->txt日付->hasFocus());
    };
    typeDate(from);
    QCOMPARE(f->txt税計->value().toInt(), taxBefore);
    typeDate(to);
    QCOMPARE(f->txt税計->value().toInt(), tax);
    QCOMPARE(f->txt税抜計->value().toInt(), 1000);
    QCOMPARE(f->txt合計->value().toInt(), 1000 + tax);

    // The paper carries the date and its tax.
    pressPreview(f);
    QCOMPARE(env->rec->modalKinds, QStringList({"preview"}));
    QCOMPARE(PrnMitumori.日付, printedDate);
    // The print record holds the tax as plain digits, but the total with a thousands separator.
    QCOMPARE(PrnMitumori.消費税, QString::number(tax));
    QCOMPARE(PrnMitumori.合計, printedTotal);
    // So does the store, registered with printing.
    env->rec->answers = {vk::dlg::vbYes};
    QTest::mouseClick(f->cmd登録, Qt::LeftButton);
    QTest::mouseClick(f->cmd登録サブ[0], Qt::LeftButton);
    // The list of dialogs keeps growing, so the earlier preview is still in front of the printer
    // dialog.
    QCOMPARE(env->rec->modalKinds, QStringList({"preview", "printer"}));
    QCOMPARE(PrnMitumori.消費税, QString::number(tax));
    QCOMPARE(vktest::Scalar("select 消費税 from 見積書ヘッダ where 伝票番号 = ?", {number}).toInt(), tax);
    QCOMPARE(vktest::Scalar("select 金額 from 見積書ヘッダ where 伝票番号 = ?", {number}).toInt(), 1000 + tax);
    // The tax is stored twice, in the header and as a detail row of its own with 伝票区分 5, and both
    // must agree.
    QCOMPARE(vktest::Scalar("select 金額 from 見積書 where 伝票番号 = ? and 伝票区分 = 5", {number}).toInt(), tax);
}

void TestTotals::failedQueryShowsNoTotal()
{
    Mitumori* f = openScreen();
    QVERIFY(f);
    QVERIFY(putLine(f, 1, "品", 1000));
    f->Calc明細();
    // Fills the boxes first, 1000 plus 10%, so that the nulls below show that old values were
    // removed.
    QCOMPARE(f->txt合計->value().toInt(), 1100);
    QVERIFY(vktest::WorkExec("alter table w見積明細 rename to w見積明細_x"));
    f->Calc明細();
    // The name is restored before any check, because a failed check leaves the test at once and
    // the table would stay renamed.
    QVERIFY(vktest::WorkExec("alter table w見積明細_x rename to w見積明細"));
    // One failed calculation must report exactly one error, although three boxes are emptied.
    QCOMPARE(env->rec->messages.size(), 1);
    QCOMPARE(env->rec->last().title, QString("データベースエラー"));
    QVERIFY(f->txt合計->value().isNull());
    QVERIFY(f->txt税計->value().isNull());
    QVERIFY(f->num粗利計->value().isNull());
}

QTEST_MAIN(TestTotals)
#include "tst_totals.moc"
