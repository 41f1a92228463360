// The tax and rounding rules of an estimate's totals as plain functions:
// everything comes in as values (the estimate's tax class, its rounding
// text, the company's tax settings, the date), so the program's settings
// record is set to contrary values while they run. The expected values are
// worked out by hand: 外税 tax = taxable × rate; 内税 net = taxable ÷ (1 +
// rate) to four decimals, tax = taxable − net; each tax rounded by the
// mode.
#include "core/ModVok.h"
#include "estimate/LineValues.h"

#include <QtTest>

using store::EstimateLine;

namespace {

// A line of `amount` (a text such as "1105.5"), tax-exempt or not.
EstimateLine line(const QString& amount, bool exempt = false)
{
    EstimateLine l;
    l.商品名 = QStringLiteral("品");
    vk::Currency a;
    if (!vk::Currency::parse(amount, &a))
        qFatal("bad amount in the test table");
    l.金額 = a;
    l.非課税 = exempt;
    return l;
}

vk::Currency yen(const QString& text)
{
    vk::Currency c;
    if (!vk::Currency::parse(text, &c))
        qFatal("bad amount in the test table");
    return c;
}

// Settings: 10 % from 2019-10-01, 8 % before.
TaxSettings settings2019()
{
    return {true, 10, QDate(2019, 10, 1), 8};
}

}  // namespace

Q_DECLARE_METATYPE(TaxSettings)

class TestTaxTerms : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void halfwayTax_data();
    void halfwayTax();
    void roundingText_data();
    void roundingText();
    void rateOfTheDate_data();
    void rateOfTheDate();

private:
    JisyaInfoRec saved_;
};

void TestTaxTerms::init()
{
    // Contrary settings in the program's record: a rule that read them would
    // give no tax (税計算 off) or a rate of 50 %.
    saved_ = JisyaRec;
    JisyaRec.税計算 = false;
    JisyaRec.税率 = 50;
    JisyaRec.税実施 = QDate(2000, 1, 1);
    JisyaRec.税率2 = 50;
    JisyaRec.税端数 = QStringLiteral("切り捨て");
    JisyaRec.行金額端数 = QStringLiteral("切り捨て");
}

void TestTaxTerms::cleanup()
{
    JisyaRec = saved_;
}

void TestTaxTerms::halfwayTax_data()
{
    QTest::addColumn<QString>("taxClass");
    QTest::addColumn<QString>("rounding");  // the stored text of the mode
    QTest::addColumn<double>("ratePct");
    QTest::addColumn<QStringList>("amounts");  // "-e" after an amount: tax-exempt
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QString>("net");    // 税抜計
    QTest::addColumn<QString>("grand");  // 合計

    const QString down = "切り捨て", half = "四捨五入", up = "切り上げ";
    // 外税 10 % on 1,005: tax 100.5.
    QTest::newRow("外税 10% 1005 切り捨て") << "外税" << down << 10.0 << QStringList{"1005"} << "100" << "1005" << "1105";
    QTest::newRow("外税 10% 1005 四捨五入") << "外税" << half << 10.0 << QStringList{"1005"} << "101" << "1005" << "1106";
    QTest::newRow("外税 10% 1005 切り上げ") << "外税" << up << 10.0 << QStringList{"1005"} << "101" << "1005" << "1106";
    // 外税 5 % on 1,010: tax 50.5; an exempt line of 200 adds to the totals only.
    QTest::newRow("外税 5% 1010 切り捨て") << "外税" << down << 5.0 << QStringList{"1010", "200-e"} << "50" << "1210"
                                          << "1260";
    QTest::newRow("外税 5% 1010 四捨五入") << "外税" << half << 5.0 << QStringList{"1010", "200-e"} << "51" << "1210"
                                          << "1261";
    QTest::newRow("外税 5% 1010 切り上げ") << "外税" << up << 5.0 << QStringList{"1010", "200-e"} << "51" << "1210"
                                          << "1261";
    // 外税 10 % on a credit of -1,005: tax -100.5, rounded by size as a positive one.
    QTest::newRow("外税 10% -1005 切り捨て") << "外税" << down << 10.0 << QStringList{"-1005"} << "-100" << "-1005"
                                            << "-1105";
    QTest::newRow("外税 10% -1005 四捨五入") << "外税" << half << 10.0 << QStringList{"-1005"} << "-101" << "-1005"
                                            << "-1106";
    QTest::newRow("外税 10% -1005 切り上げ") << "外税" << up << 10.0 << QStringList{"-1005"} << "-101" << "-1005"
                                            << "-1106";
    // 内税 10 % on 1,105.5: net 1,105.5 ÷ 1.1 = 1,005, tax 100.5; 税抜計 = total − tax.
    QTest::newRow("内税 10% 1105.5 切り捨て") << "内税" << down << 10.0 << QStringList{"1105.5"} << "100" << "1005.5"
                                             << "1105.5";
    QTest::newRow("内税 10% 1105.5 四捨五入") << "内税" << half << 10.0 << QStringList{"1105.5"} << "101" << "1004.5"
                                             << "1105.5";
    QTest::newRow("内税 10% 1105.5 切り上げ") << "内税" << up << 10.0 << QStringList{"1105.5"} << "101" << "1004.5"
                                             << "1105.5";
    // 内税 4 % on 1,001 (two lines): net 1,001 ÷ 1.04 = 962.5, tax 38.5.
    QTest::newRow("内税 4% 1001 切り捨て") << "内税" << down << 4.0 << QStringList{"1000", "1"} << "38" << "963" << "1001";
    QTest::newRow("内税 4% 1001 四捨五入") << "内税" << half << 4.0 << QStringList{"1000", "1"} << "39" << "962" << "1001";
    QTest::newRow("内税 4% 1001 切り上げ") << "内税" << up << 4.0 << QStringList{"1000", "1"} << "39" << "962" << "1001";
    // 内税 with an exempt line of 300: the tax of 1,105.5 as above, 税抜計 1,405.5 − tax.
    QTest::newRow("内税 10% exempt 切り捨て") << "内税" << down << 10.0 << QStringList{"1105.5", "300-e"} << "100"
                                             << "1305.5" << "1405.5";
    QTest::newRow("内税 10% exempt 四捨五入") << "内税" << half << 10.0 << QStringList{"1105.5", "300-e"} << "101"
                                             << "1304.5" << "1405.5";
    // 内税 4 % on a credit of -1,001: net -962.5, tax -38.5.
    QTest::newRow("内税 4% -1001 切り捨て") << "内税" << down << 4.0 << QStringList{"-1001"} << "-38" << "-963" << "-1001";
    QTest::newRow("内税 4% -1001 四捨五入") << "内税" << half << 4.0 << QStringList{"-1001"} << "-39" << "-962" << "-1001";
    QTest::newRow("内税 4% -1001 切り上げ") << "内税" << up << 4.0 << QStringList{"-1001"} << "-39" << "-962" << "-1001";
}

void TestTaxTerms::halfwayTax()
{
    QFETCH(QString, taxClass);
    QFETCH(QString, rounding);
    QFETCH(double, ratePct);
    QFETCH(QStringList, amounts);
    QFETCH(QString, tax);
    QFETCH(QString, net);
    QFETCH(QString, grand);
    QVector<EstimateLine> lines;
    for (const QString& a : amounts)
        lines.push_back(a.endsWith("-e") ? line(a.chopped(2), true) : line(a));
    const estimate::TaxTerms terms{taxClass, RoundingOf(rounding), {true, ratePct, QDate(2019, 10, 1), 0},
                                   QDate(2024, 5, 1)};
    const estimate::EstimateTotals t = estimate::ComputeTotals(lines, terms);
    QVERIFY(t.tax && t.net);
    QCOMPARE(t.tax->toPlain(), yen(tax).toPlain());
    QCOMPARE(t.net->toPlain(), yen(net).toPlain());
    QCOMPARE(t.grand.toPlain(), yen(grand).toPlain());
}

void TestTaxTerms::roundingText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tax");          // 外税 10 % on 1,005: 100.5
    QTest::addColumn<QString>("lineAmounts");  // 3.0001 × 4.0001 = 12.00070001, and -12.5
    QTest::newRow("切り捨て") << "切り捨て" << "100" << "12,-12";
    QTest::newRow("四捨五入") << "四捨五入" << "101" << "12,-13";
    QTest::newRow("切り上げ") << "切り上げ" << "101" << "13,-13";
    // Any other text rounds away from zero.
    QTest::newRow("empty") << "" << "101" << "13,-13";
    QTest::newRow("切捨て") << "切捨て" << "101" << "13,-13";
    QTest::newRow("with a blank") << "切り捨て " << "101" << "13,-13";
}

void TestTaxTerms::roundingText()
{
    QFETCH(QString, text);
    QFETCH(QString, tax);
    QFETCH(QString, lineAmounts);
    const Rounding mode = RoundingOf(text);
    const estimate::EstimateTotals t =
        estimate::ComputeTotals({line("1005")}, {"外税", mode, settings2019(), QDate(2024, 5, 1)});
    QVERIFY(t.tax);
    QCOMPARE(t.tax->toPlain(), tax);
    // The same mode rounds a line amount, formed exactly from quantity × price.
    const vk::Exact product = yen("3.0001") * yen("4.0001");
    const vk::Exact credit = yen("-12.5") * yen("1");
    QCOMPARE(QString("%1,%2").arg(Calc端数(product, mode).toPlain(), Calc端数(credit, mode).toPlain()), lineAmounts);
    // The text form that the program's callers use means the same.
    QCOMPARE(Calc端数(product, text).raw(), Calc端数(product, mode).raw());
}

void TestTaxTerms::rateOfTheDate_data()
{
    QTest::addColumn<TaxSettings>("settings");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("tax");  // 外税 on 1,050, 切り捨て
    QTest::newRow("from the start day: 10%") << settings2019() << QDate(2019, 10, 1) << "105";
    QTest::newRow("the day before: 8%") << settings2019() << QDate(2019, 9, 30) << "84";
    // No earlier rate: 3 %, and 1,050 × 3 % = 31.5 rounds down.
    QTest::newRow("before, no earlier rate: 3%") << TaxSettings{true, 10, QDate(2019, 10, 1), 0} << QDate(2019, 9, 30)
                                                << "31";
    QTest::newRow("no start day: 5%") << TaxSettings{true, 10, QDate(), 8} << QDate(2024, 1, 1) << "52";
    QTest::newRow("rate 0: 5%") << TaxSettings{true, 0, QDate(2019, 10, 1), 8} << QDate(2024, 1, 1) << "52";
    QTest::newRow("no date: 5%") << settings2019() << QDate() << "52";
    QTest::newRow("tax calculation off") << TaxSettings{false, 10, QDate(2019, 10, 1), 8} << QDate(2024, 1, 1) << "";
}

void TestTaxTerms::rateOfTheDate()
{
    QFETCH(TaxSettings, settings);
    QFETCH(QDate, date);
    QFETCH(QString, tax);
    const estimate::EstimateTotals t =
        estimate::ComputeTotals({line("1050")}, {"外税", Rounding::切り捨て, settings, date});
    QCOMPARE(t.tax ? t.tax->toPlain() : QString(), tax);
    QCOMPARE(t.grand.toPlain(), QString::number(1050 + tax.toInt()));
}

QTEST_MAIN(TestTaxTerms)
#include "tst_taxterms.moc"
