// Where every column of an estimate row stands on each of the ten estimate
// layouts: one row per control, "txt単価 of MA5 at left 7060, 1530 wide",
// in twips from the left margin (no stored layout row, so no offsets), on
// every row of the first page. And no row text prints without a row of its
// own here.
#include "core/ModVok.h"
#include "print_q707/common/Q707Fixture.h"
#include "support/PrintFixture.h"
#include "support/PrintTest.h"

#include <QtTest>

using namespace prntest;
using vk::rpt::Document;
using vk::rpt::Item;

namespace {

struct Column {
    const char* name;
    double left, width;
};

struct LayoutColumns {
    const char* key;
    double margin;  // the left margin without offsets
    QList<Column> columns;
};

// The row's columns as each layout draws them.
const QList<LayoutColumns>& Layouts()
{
    static const QList<LayoutColumns> layouts = [] {
        // A4 Types A, B and C: one table; C's rows are twice as high.
        const QList<Column> a4{{"txt商品名", 180, 4410},
                               {"txt数量", 4695, 1170},
                               {"txt単位", 6030, 690},
                               {"txt単価", 6855, 1530},
                               {"txt金額", 8385, 1440}};
        // A4 Types D and E, landscape, with the remark.
        const QList<Column> de{{"txt商品名", 180, 6030},  {"txt数量", 6350, 1150}, {"txt単位", 7724, 638},
                               {"txt単価", 8504, 1559},   {"txt金額", 10276, 1417}, {"txt備考", 11840, 2860}};
        // The unit-price lists A4 Types F and G: no quantity, no amount.
        const QList<Column> fg{
            {"txt商品名", 160, 4940}, {"txt単位", 5220, 638}, {"txt単価", 6000, 1380}, {"txt備考", 7550, 2280}};
        // A5 Types A and B: one table.
        const QList<Column> a5{{"txt商品名", 180, 4800},
                               {"txt数量", 5030, 1170},
                               {"txt単位", 6300, 690},
                               {"txt単価", 7060, 1530},
                               {"txt金額", 8670, 1417}};
        // The stationery Q-707: into its printed boxes, the fractions of
        // quantity and unit price in boxes of their own.
        const QList<Column> q707{{"txt商品名", 425, 3898},   {"txt数量", 4310, 850},   {"txt数量小数部", 5173, 284},
                                 {"txt単位", 5480, 540},     {"txt単価", 6024, 1100},  {"txt単価小数部", 7120, 284},
                                 {"txt金額", 7583, 1346}};
        return QList<LayoutColumns>{{"MA4", 1100, a4},  {"MA4B", 1100, a4}, {"MA4C", 1100, a4}, {"MA4D", 1100, de},
                                    {"MA4E", 1100, de}, {"MA4F", 1100, fg}, {"MA4G", 1100, fg}, {"MA5", 900, a5},
                                    {"MA5B", 900, a5},  {"Q707", 780, q707}};
    }();
    return layouts;
}

// The first page of a layout's estimate of three lines (in the print table
// of the stationery too), without a stored layout row.
Document FirstPageRun(const QString& key)
{
    JisyaRec.税計算 = true;
    if (!WorkDB.exec(QStringLiteral("delete from w見積明細印刷")) || !AddPlainLines(3) ||
        !q707test::BuildPrintTable({{QStringLiteral("品1"), 1, QStringLiteral("個"), 100, 100},
                                    {QStringLiteral("品2"), 1, QStringLiteral("個"), 200, 200},
                                    {QStringLiteral("品3"), 1, QStringLiteral("個"), 300, 300}}))
        return {};
    const LayoutReportMaker make = LayoutReport(key);
    return make ? make()->run() : Document();
}

QList<const Item*> DetailItems(const vk::rpt::Page& p, const QString& name)
{
    QList<const Item*> out;
    for (const Item& it : p.items)
        if (it.section == QLatin1String("Detail") && it.name == name)
            out << &it;
    return out;
}

}  // namespace

class TestDetailPlaces : public vktest::ReportTest {
    Q_OBJECT
private slots:
    void rowColumns_data();
    void rowColumns();
    void everyRowTextHasItsColumn();
};

void TestDetailPlaces::rowColumns_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("left");   // twips from the left margin
    QTest::addColumn<double>("width");  // twips
    for (const LayoutColumns& l : Layouts())
        for (const Column& c : l.columns)
            QTest::addRow("%s %s", l.key, c.name) << QString::fromLatin1(l.key) << QString::fromUtf8(c.name) << c.left
                                                 << c.width;
}

// The column's box stands where the layout draws it on every row of the
// first page, the blank rows some layouts print after the lines included.
void TestDetailPlaces::rowColumns()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(double, left);
    QFETCH(double, width);
    double margin = 0;
    for (const LayoutColumns& l : Layouts())
        if (key == QLatin1String(l.key))
            margin = l.margin;
    const Document d = FirstPageRun(key);
    QVERIFY(d.pageCount() > 0);
    const QList<const Item*> rows = DetailItems(d.pages[0], name);
    QVERIFY2(rows.size() >= 3, qPrintable(QStringLiteral("%1 of %2 prints on %3 rows").arg(name, key).arg(rows.size())));
    for (int i = 0; i < rows.size(); ++i) {
        const Item* it = rows[i];
        QCOMPARE(it->kind, Item::Kind::Text);
        const double at = it->rect.left() - margin;
        QVERIFY2(at == left && it->rect.width() == width,
                 qPrintable(QStringLiteral("%1 of %2, row %3, prints at left %4, %5 wide; the layout draws it at "
                                           "left %6, %7 wide")
                                .arg(name, key)
                                .arg(i + 1)
                                .arg(at)
                                .arg(it->rect.width())
                                .arg(left)
                                .arg(width)));
    }
}

// Every text a row prints on the first page has its column in the table.
void TestDetailPlaces::everyRowTextHasItsColumn()
{
    QStringList faults;
    for (const LayoutColumns& l : Layouts()) {
        const QString key = QString::fromLatin1(l.key);
        const Document d = FirstPageRun(key);
        QVERIFY2(d.pageCount() > 0, qPrintable(key));
        QStringList pinned;
        for (const Column& c : l.columns)
            pinned << QString::fromUtf8(c.name);
        for (const Item& it : d.pages[0].items)
            if (it.section == QLatin1String("Detail") && it.kind == Item::Kind::Text && !pinned.contains(it.name) &&
                !faults.contains(key + " " + it.name))
                faults << key + " " + it.name;
    }
    QVERIFY2(faults.isEmpty(), qPrintable("row texts without a column: " + faults.join(", ")));
}

QTEST_MAIN(TestDetailPlaces)
#include "tst_detailplaces.moc"
