#pragma once
// Shared set-up of the stationery report tests: the print record and the
// company settings of the A4 tests, the stationery's own print table, the
// estimate lines it is built from, and the layout row.
#include "support/PrintFixture.h"
#include "print/q707/Rpt707.h"
#include "store/Estimate.h"

namespace q707test {

using namespace prntest;

// One row of w見積書明細印刷 as the launcher writes it.
struct Row {
    QVariant name, qty, qtyText, unit, price, priceText, amount;
    bool qtyNegative = false, priceNegative = false;
};

inline bool AddRows(const QVector<Row>& rows)
{
    bool ok = WorkDB.begin();
    for (const Row& r : rows) {
        ok = ok && WorkDB.exec(QStringLiteral("insert into w見積書明細印刷 (商品名, 数量, 数量小数部, 単位, 単価, "
                                              "単価小数部, 金額, 数量負, 単価負) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                               {r.name, r.qty, r.qtyText, r.unit, r.price, r.priceText, r.amount,
                                r.qtyNegative ? 1 : 0, r.priceNegative ? 1 : 0});
    }
    return ok && WorkDB.commit();
}

// n rows "品i", quantity 1, unit "個", unit price and amount i * 100.
inline bool AddPlainRows(int n)
{
    QVector<Row> rows;
    for (int i = 1; i <= n; ++i)
        rows << Row{QStringLiteral("品%1").arg(i), 1, QStringLiteral("  "), QStringLiteral("個"), i * 100,
                    QStringLiteral("  "), i * 100};
    return AddRows(rows);
}

// Estimate lines as the screen hands them to the print, from which the
// dispatch builds the stationery's table.
struct EstLine {
    QVariant name, qty, unit, price, amount;
};
inline QVector<store::EstimateLine> EstimateLines(const QVector<EstLine>& lines)
{
    QVector<store::EstimateLine> out;
    int no = 0;
    for (const EstLine& l : lines) {
        store::EstimateLine e;
        e.行番号 = ++no;
        e.商品名 = store::textOf(l.name);
        e.単位 = store::textOf(l.unit);
        e.数量 = store::moneyOf(l.qty);
        e.単価 = store::moneyOf(l.price);
        e.金額 = store::moneyOf(l.amount);
        out << e;
    }
    return out;
}
// Builds w見積書明細印刷 from the lines as the dispatch does.
inline bool BuildPrintTable(const QVector<EstLine>& lines)
{
    return Build見積書明細印刷(EstimateLines(lines));
}

}  // namespace q707test
