// The program's one gross-profit rule, as estimate lines and products use it.
#include "estimate/LineValues.h"
#include "store/ProductStore.h"

#include <QtTest>

using store::Money;

namespace {

// Passes a table cell on as Money for the direct call and the Product fields. An invalid
// QVariant() goes through it too, since three rows use one for a missing value.
Money m(const QVariant& v)
{
    return store::moneyOf(v);
}

}  // namespace

class TestGrossProfit : public QObject {
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
};

void TestGrossProfit::rule_data()
{
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<QVariant>("quantity");
    QTest::addColumn<QVariant>("cost");
    QTest::addColumn<double>("profit");
    QTest::newRow("price and cost") << QVariant(1200) << QVariant(1) << QVariant(850) << 350.0;
    QTest::newRow("cost 0") << QVariant(1200) << QVariant(1) << QVariant(0) << 0.0;
    QTest::newRow("no cost") << QVariant(1200) << QVariant(1) << QVariant() << 0.0;
    // The missing price is taken as 0 and the cost still counts: 0 - 1 × 800 = -800, so the profit
    // can be negative.
    QTest::newRow("no price counts as 0") << QVariant() << QVariant(1) << QVariant(800) << -800.0;
    // 1000 - 3 × 333.3333 = 0.0001. Subtracting in double would leave an error that QCOMPARE
    // notices at this size.
    QTest::newRow("quantity times cost, exactly") << QVariant(1000) << QVariant(3) << QVariant(333.3333) << 0.0001;
    QTest::newRow("no quantity") << QVariant(500) << QVariant() << QVariant(100) << 500.0;
}

void TestGrossProfit::rule()
{
    QFETCH(QVariant, amount);
    QFETCH(QVariant, quantity);
    QFETCH(QVariant, cost);
    QFETCH(double, profit);
    QCOMPARE(store::grossProfit(m(amount), m(quantity), m(cost)).toDouble(), profit);
    // The estimate line's rule is the same one.
    QCOMPARE(estimate::lineProfit(amount, quantity, cost).toDouble(), profit);
    // A product: its unit price for one unit.
    if (quantity.toInt() == 1) {
        // Only rows with quantity 1 come here, since unitProfit() takes no quantity; a missing one
        // reads as 0 in toInt() and is skipped.
        store::Product p;
        p.単価 = m(amount);
        p.仕入単価 = m(cost);
        QCOMPARE(p.unitProfit().toDouble(), profit);
    }
}

QTEST_MAIN(TestGrossProfit)
#include "tst_grossprofit.moc"
