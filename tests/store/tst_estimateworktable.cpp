// The estimate screen's line work table on a real work file: its one column
// list against the tables, the reset, the rebuild (order, numbering, the
// hundred-line limit, values passing unchanged, a rebuild that fails
// half-way), filling the reset lines from a stored estimate, product codes
// and the count of named lines.
#include "core/ModVok.h"
#include "store/EstimateWorkTable.h"
#include "support/TestSupport.h"

#include <QtTest>

using store::EstimateLine;
using Lines = store::EstimateWorkTable;

namespace {

// The names of the lines, "-" for a line without one.
QString names(const QVector<EstimateLine>& lines)
{
    QStringList out;
    for (const EstimateLine& l : lines)
        out << l.商品名.value_or("-");
    return out.join(',');
}

bool numberedOneToN(const QVector<EstimateLine>& lines)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).行番号 != i + 1)
            return false;
    return true;
}

QVector<EstimateLine> readAll()
{
    QVector<EstimateLine> lines;
    if (!Lines(WorkDB).read(&lines))
        lines.clear();
    return lines;
}

// Lines 1..n named "L1".."Ln" with the amount 100 × i, the rest empty.
bool nameLines(int n)
{
    return Lines(WorkDB).reset() &&
           vktest::WorkExec("update w見積明細 set 商品名 = 'L' || 行番号, 金額 = 100 * 行番号 where 行番号 <= ?", {n});
}

}  // namespace

class TestEstimateWorkTable : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void columnsAreTheTables();
    void resetGivesEmptyLines();
    void failedResetChangesNothing();
    void rebuildKeepsEveryValue();
    void rebuildOrdersAndNumbers_data();
    void rebuildOrdersAndNumbers();
    void failedRebuildChangesNothing_data();
    void failedRebuildChangesNothing();
    void fillKeepsTheSlots();
    void codesAndNamedCount();

private:
    std::unique_ptr<vktest::DataFolder> data;
};

void TestEstimateWorkTable::init()
{
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
}

void TestEstimateWorkTable::cleanup()
{
    data.reset();
}

void TestEstimateWorkTable::columnsAreTheTables()
{
    // The grid's columns, the snapshot and the print table all take the one
    // list in its order.
    QCOMPARE(Lines::fields().size(), int(Lines::kColCount));
    QCOMPARE(WorkDB.columnsOf(Lines::table()), Lines::fields());
    QCOMPARE(WorkDB.columnsOf("w見積明細ソート"), Lines::fields());
    QCOMPARE(WorkDB.columnsOf("w見積明細印刷").mid(0, Lines::kColCount), Lines::fields());
    QCOMPARE(Lines::fields().at(Lines::c金額), QString("金額"));
    QCOMPARE(Lines::fields().at(Lines::c小計), QString("小計"));
}

void TestEstimateWorkTable::resetGivesEmptyLines()
{
    // Whatever was there, a line past 100 included, goes.
    QVERIFY(vktest::WorkExec("insert into w見積明細 (行番号, 商品名, 金額, 小計) values (101, '古い', 5, 1)"));
    QVERIFY(Lines(WorkDB).reset());
    const QVector<EstimateLine> lines = readAll();
    QCOMPARE(lines.size(), 100);
    QVERIFY(numberedOneToN(lines));
    QSet<qint64> rows;
    for (const EstimateLine& l : lines) {
        QVERIFY(!l.商品名 && !l.商品コード && !l.金額 && !l.数量);
        QVERIFY(!l.非課税 && !l.行挿入 && !l.小計);
        rows.insert(l.sourceRow);
    }
    QCOMPARE(rows.size(), 100);
    QVERIFY(!rows.contains(0));
    QCOMPARE(Lines(WorkDB).namedCount(), std::optional<int>(0));
    // Stored as a new row of the table is: the flags 0, not Null.
    QCOMPARE(vktest::WorkScalar("select count(*) from w見積明細 where 非課税 = 0 and 行挿入 = 0 and 小計 = 0").toInt(),
             100);
}

// A reset whose clearing of the lines fails leaves them as they were,
// with no empty lines added beside them.
void TestEstimateWorkTable::failedResetChangesNothing()
{
    QVERIFY(nameLines(3));
    const auto all = [] { return WorkDB.rows("select rowid, * from w見積明細 order by rowid"); };
    const auto before = all();
    QVERIFY(vktest::WorkExec("create trigger stop before delete on w見積明細 begin select raise(abort, 'no'); end"));
    QVERIFY(!Lines(WorkDB).reset());
    QVERIFY(WorkDB.lastError().contains("no"));
    QCOMPARE(all(), before);
}

void TestEstimateWorkTable::rebuildKeepsEveryValue()
{
    QVERIFY(Lines(WorkDB).reset());
    // Every kind of value: a code 0 beside a Null one, an empty name beside a
    // Null one, decimals, a Null price with an amount, the three flags.
    QVERIFY(vktest::WorkExec(
        "update w見積明細 set 商品コード = 0, 商品名 = '机', 数量 = 1.25, 単位 = '台', 単価 = 99999999.99, "
        "金額 = 124.5, 粗利 = -3.75, 備考 = '備考', 仕入単価 = 0.01, 非課税 = 1, 商品区分 = '家具', "
        "ふりがな = 'つくえ', 行挿入 = 1 where 行番号 = 1"));
    QVERIFY(vktest::WorkExec("update w見積明細 set 商品名 = '', 金額 = 7 where 行番号 = 2"));
    QVERIFY(vktest::WorkExec("update w見積明細 set 商品コード = 12, 商品名 = ' 小 計', 金額 = 131.5, 小計 = 1 "
                             "where 行番号 = 3"));
    const auto stored = [] {
        return WorkDB.rows("select 行番号, 商品コード, 商品名, 数量, 単位, 単価, 金額, 粗利, 備考, 仕入単価, 非課税, "
                           "商品区分, ふりがな, 行挿入, 小計 from w見積明細 order by 行番号, rowid");
    };
    const auto before = stored();
    QCOMPARE(before.size(), 100);
    QVERIFY(Lines(WorkDB).rebuild([](QVector<EstimateLine>&) {}));
    const auto after = stored();
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        for (int c = 0; c < Lines::kColCount; ++c)
            QVERIFY2(vk::isNullValue(after[i][c]) == vk::isNullValue(before[i][c]) &&
                         after[i][c].toString() == before[i][c].toString(),
                     qPrintable(QString("line %1 field %2: %3 became %4")
                                    .arg(i + 1)
                                    .arg(Lines::fields().at(c), before[i][c].toString(), after[i][c].toString())));
    // The snapshot holds the lines as they stood.
    QCOMPARE(WorkDB.rows("select * from w見積明細ソート order by rowid"), before);
}

void TestEstimateWorkTable::rebuildOrdersAndNumbers_data()
{
    QTest::addColumn<QString>("fixture");   // statement on the lines L1..L5 (then as many empty ones)
    QTest::addColumn<int>("lines");         // lines of the fixture
    QTest::addColumn<QString>("edit");      // what the rebuild does to the lines
    QTest::addColumn<QString>("expected");  // the first names after it
    QTest::addColumn<int>("count");

    QTest::newRow("as they are") << "" << 100 << "none" << "L1,L2,L3,L4,L5,-" << 100;
    // A gap left by a deleted line closes.
    QTest::newRow("gap") << "delete from w見積明細 where 行番号 = 2" << 99 << "none" << "L1,L3,L4,L5,-" << 99;
    // Two rows with one number: the one written first comes first.
    QTest::newRow("two rows, one number") << "insert into w見積明細 (行番号, 商品名) values (2, 'X')" << 101 << "none"
                                          << "L1,L2,X,L3,L4,L5,-" << 100;
    QTest::newRow("insert at 2") << "" << 100 << "insert" << "L1,-,L2,L3,L4,L5,-" << 100;
    QTest::newRow("move 1 after 3") << "" << 100 << "move" << "L2,L3,L1,L4,L5,-" << 100;
    QTest::newRow("all gone") << "" << 100 << "clear" << "" << 0;
}

void TestEstimateWorkTable::rebuildOrdersAndNumbers()
{
    QFETCH(QString, fixture);
    QFETCH(int, lines);
    QFETCH(QString, edit);
    QFETCH(QString, expected);
    QFETCH(int, count);
    QVERIFY(nameLines(5));
    if (!fixture.isEmpty())
        QVERIFY(vktest::WorkExec(fixture));
    QCOMPARE(readAll().size(), lines);

    int seen = -1;
    QVERIFY(Lines(WorkDB).rebuild([&](QVector<EstimateLine>& l) {
        seen = int(l.size());
        if (edit == "insert")
            l.insert(1, Lines::emptyLine());
        else if (edit == "move")
            l.insert(2, l.takeAt(0));
        else if (edit == "clear")
            l.clear();
    }));
    QCOMPARE(seen, lines);  // the edit is given every line
    const QVector<EstimateLine> after = readAll();
    QCOMPARE(after.size(), count);
    QVERIFY(numberedOneToN(after));
    const int shown = int(expected.split(',', Qt::SkipEmptyParts).size());
    QCOMPARE(names(after.mid(0, shown)), expected);
    // The hundredth line, the last one kept, holds no name: what was dropped
    // were empty lines.
    QCOMPARE(Lines(WorkDB).namedCount(), std::optional<int>(expected.count('L') + expected.count('X')));
}

void TestEstimateWorkTable::failedRebuildChangesNothing_data()
{
    QTest::addColumn<QString>("trigger");
    // The writing back fails at line 50, after 49 lines were written.
    QTest::newRow("writing back") << "create trigger stop before insert on w見積明細 when new.行番号 = 50 "
                                     "begin select raise(abort, 'no'); end";
    QTest::newRow("snapshot") << "create trigger stop before insert on w見積明細ソート "
                                 "begin select raise(abort, 'no'); end";
    QTest::newRow("clearing the snapshot") << "create trigger stop before delete on w見積明細ソート "
                                              "begin select raise(abort, 'no'); end";
    QTest::newRow("clearing the lines") << "create trigger stop before delete on w見積明細 "
                                           "begin select raise(abort, 'no'); end";
}

void TestEstimateWorkTable::failedRebuildChangesNothing()
{
    QFETCH(QString, trigger);
    QVERIFY(nameLines(60));
    QVERIFY(vktest::WorkExec("delete from w見積明細 where 行番号 = 7"));
    QVERIFY(vktest::WorkExec("insert into w見積明細ソート (行番号, 商品名) values (1, '前の写し')"));
    const auto all = [] { return WorkDB.rows("select rowid, * from w見積明細 order by rowid"); };
    const auto before = all();
    QVERIFY(vktest::WorkExec(trigger));

    QVERIFY(!Lines(WorkDB).rebuild([](QVector<EstimateLine>& l) { l.insert(0, Lines::emptyLine()); }));
    QVERIFY(WorkDB.lastError().contains("no"));
    QCOMPARE(all(), before);
    QCOMPARE(vktest::WorkScalar("select group_concat(商品名) from w見積明細ソート").toString(), QString("前の写し"));

    // Nothing is left half-done: without the fault the same rebuild goes through.
    QVERIFY(vktest::WorkExec("drop trigger stop"));
    QVERIFY(Lines(WorkDB).rebuild([](QVector<EstimateLine>& l) { l.insert(0, Lines::emptyLine()); }));
    const QVector<EstimateLine> after = readAll();
    QCOMPARE(after.size(), 100);
    QVERIFY(numberedOneToN(after));
    QCOMPARE(names(after.mid(0, 8)), QString("-,L1,L2,L3,L4,L5,L6,L8"));
}

void TestEstimateWorkTable::fillKeepsTheSlots()
{
    QVERIFY(Lines(WorkDB).reset());
    QVERIFY(vktest::WorkExec("delete from w見積明細 where 行番号 = 2"));
    QVERIFY(vktest::WorkExec("update w見積明細 set 行挿入 = 1 where 行番号 = 3"));
    // Stored lines as a read gives them: numbered 1, 2, 3 ... by the store.
    QVector<EstimateLine> stored;
    for (int i = 1; i <= 120; ++i) {
        EstimateLine l;
        l.行番号 = i;
        l.商品コード = 1000 + i;
        l.商品名 = QString("品%1").arg(i);
        l.金額 = vk::Currency(i);
        l.小計 = i == 2;
        stored.push_back(l);
    }
    QVERIFY(Lines(WorkDB).fill(stored));
    const QVector<EstimateLine> lines = readAll();
    QCOMPARE(lines.size(), 99);  // no row added or deleted
    for (int i = 0; i < lines.size(); ++i) {
        const EstimateLine& l = lines.at(i);
        QCOMPARE(l.行番号, i == 0 ? 1 : i + 2);  // the slots keep their numbers, the gap too
        QCOMPARE(l.商品名, std::optional<QString>(QString("品%1").arg(i + 1)));
        QCOMPARE(l.商品コード, std::optional<qint64>(1001 + i));
        QCOMPARE(l.金額, std::optional<vk::Currency>(vk::Currency(i + 1)));
        QCOMPARE(l.小計, i == 1);
        QCOMPARE(l.行挿入, l.行番号 == 3);
    }
}

void TestEstimateWorkTable::codesAndNamedCount()
{
    QVERIFY(Lines(WorkDB).reset());
    QVERIFY(vktest::WorkExec("update w見積明細 set 商品名 = 'A', 商品コード = 5 where 行番号 = 1"));
    QVERIFY(vktest::WorkExec("update w見積明細 set 商品名 = '' where 行番号 = 2"));
    QVERIFY(vktest::WorkExec("update w見積明細 set 金額 = 300 where 行番号 = 3"));
    QVERIFY(vktest::WorkExec("update w見積明細 set 商品名 = 'B' where 行番号 = 40"));
    // A name, an empty name and a name after a gap count; an amount without a name does not.
    QCOMPARE(Lines(WorkDB).namedCount(), std::optional<int>(3));

    QVector<EstimateLine> lines = readAll();
    lines[0].商品コード = std::nullopt;
    lines[39].商品コード = 77;
    QVERIFY(Lines(WorkDB).writeCodes({&lines[0], &lines[39]}));
    QVERIFY(vktest::WorkScalar("select 商品コード from w見積明細 where 行番号 = 1").isNull());
    QCOMPARE(vktest::WorkScalar("select 商品コード from w見積明細 where 行番号 = 40").toInt(), 77);
    QCOMPARE(vktest::WorkScalar("select count(*) from w見積明細 where 商品コード is not null").toInt(), 1);

    QVERIFY(vktest::WorkExec("drop table w見積明細"));
    QCOMPARE(Lines(WorkDB).namedCount(), std::optional<int>());
    QVector<EstimateLine> none;
    QVERIFY(!Lines(WorkDB).read(&none));
}

QTEST_MAIN(TestEstimateWorkTable)
#include "tst_estimateworktable.moc"
