// The estimate list: searches over 100,000 stored estimates (the ways the
// screen searches: a month, a customer's month, a long open period in the
// other orders) and the layout of a 1,000-row list report. The estimate
// store's list query is shown beside plain SQLite running the same query
// through its C library, and the whole search of the screen (query, work
// table, grid) beside both. Prints medians.
#include "BenchSupport.h"
#include "RawSqlite.h"
#include "core/App.h"
#include "core/ModVok.h"
#include "estimate/MitumoriList.h"
#include "estimate/RptEstimateList.h"
#include "platform/forms/Form.h"
#include "store/EstimateStore.h"

#include <QRandomGenerator>
#include <cstdio>
#include <vector>

namespace {

constexpr int kEstimates = 100000;
constexpr int kCustomers = 2000;
// Ten years of estimates, spread evenly.
const QDate kFirstDay(2015, 1, 1);
// Day offsets run from 0 to 3649, so the last estimate falls on 2024-12-28 and an end date of
// 2030-01-01 takes in the whole table.
constexpr int kDays = 3650;

bool generate()
{
    // The fixed seed repeats the same sequence on each run, so figures from different runs concern
    // the same rows.
    QRandomGenerator rnd(20240301);
    const QStringList people = {"佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村"};
    const QStringList ranks = {"A", "B", "C", "D", "E"};
    return bench::fillData("insert into 見積書ヘッダ (伝票番号, 日付, 顧客コード, 顧客名, 担当者, 金額, ランク, 税区分) "
                           "values (?, ?, ?, ?, ?, ?, ?, '外税')",
                           kEstimates, [&](int no) -> QVariantList {
                               // Spreads the numbers evenly in date order: no 1 gives day 0, no
                               // 100,000 gives 99,999 * 3650 / 100,000 = 3649. That is about 27
                               // estimates a day, or 822 in a 30-day month. The 64-bit product
                               // would overflow an int from roughly 588,000 estimates on.
                               const int day = int(qint64(no - 1) * kDays / kEstimates);
                               // Times lie between 08:00 and 17:59, never at midnight, so a stored
                               // value sorts after the bare text of its own day.
                               const QDateTime dt(kFirstDay.addDays(day),
                                                  QTime(8 + int(rnd.bounded(10)), int(rnd.bounded(60))));
                               // Customers 1 to 2000 are drawn evenly, which gives each about 50
                               // estimates, or 5 a year.
                               const int cust = int(rnd.bounded(kCustomers)) + 1;
                               return {QString::number(no),
                                       dt.toString("yyyy-MM-dd HH:mm:ss"),
                                       cust,
                                       QString::fromUtf8("顧客%1商店").arg(cust),
                                       people.at(int(rnd.bounded(people.size()))),
                                       double(rnd.bounded(10000)) * 100,
                                       ranks.at(int(rnd.bounded(ranks.size())))};
                           });
}

}  // namespace

int main(int argc, char** argv)
{
    bench::Run run(argc, argv);
    double generating = 0;
    // The inner timer covers the inserts alone, apart from whatever else start does; a false
    // result ends the program with code 1.
    if (!run.start("estimates", [&] {
            bool ok = false;
            generating = bench::timeMs([&] { ok = generate(); });
            return ok;
        }))
        return 1;
    std::printf("generated %d stored estimates in %.0f ms\n", kEstimates, generating);

    // The cast is unchecked, so the name passed to load must be the one MitumoriList is registered
    // under.
    auto* list = static_cast<MitumoriList*>(vk::Forms::load("MitumoriList"));
    if (!list) {
        std::fprintf(stderr, "MitumoriList is not registered\n");
        return 1;
    }
    // An empty name searches without a customer, and an invalid from date leaves the start of the
    // period open.
    struct Case {
        const char* what;
        QString name;
        QDate from, to;
        QString order;
    };
    const QDate m1(2020, 6, 1), m30(2020, 6, 30);
    const Case cases[] = {
        {"one month by date (~830 rows)", "", m1, m30, "日付順"},
        {"one month by rank", "", m1, m30, "ランク順"},
        {"a customer's year (~5 rows)", QString::fromUtf8("顧客123商店"), QDate(2020, 1, 1), QDate(2020, 12, 31),
         "日付順"},
        {"a customer, open period, by person (~50)", QString::fromUtf8("顧客123商店"), QDate(), QDate(2030, 1, 1),
         "担当者順"},
        {"open start, all years by date (1000 of 100,000)", "", QDate(), QDate(2030, 1, 1), "日付順"},
        {"open start, all years by rank (1000 of 100,000)", "", QDate(), QDate(2030, 1, 1), "ランク順"},
        {"open start, all years by person (1000 of 100,000)", "", QDate(), QDate(2030, 1, 1), "担当者順"},
        {"no match", QString::fromUtf8("どこにもない"), m1, m30, "日付順"},
    };
    // The store's query beside plain SQLite's, the same statement and columns.
    {
        bench::RawSqlite raw(DataFile.toStdString());
        if (!raw.ok())
            return 1;
        // order goes to the store and orderBy into the plain SQL. Both must name the same
        // ordering, because only the row counts are compared below.
        struct Query {
            const char* what;
            QDate from, to;
            store::EstimateStore::ListQuery::Order order;
            const char* orderBy;
        };
        const Query queries[] = {
            {"one month by date", QDate(2020, 6, 1), QDate(2020, 6, 30), store::EstimateStore::ListQuery::Order::Date,
             "日付"},
            {"one month by rank", QDate(2020, 6, 1), QDate(2020, 6, 30), store::EstimateStore::ListQuery::Order::Rank,
             "ランク"},
            {"open period by rank", QDate(), QDate(2030, 1, 1),
             store::EstimateStore::ListQuery::Order::Rank, "ランク"},
        };
        std::printf("list query over %d stored estimates (median of 15):\n", kEstimates);
        for (const Query& c : queries) {
            // No limit is set here, so the store's default applies. The open period matches all
            // 100,000 rows, so the counts agree only while that default equals the 1000 bound for
            // plain SQLite.
            store::EstimateStore::ListQuery q;
            q.from = c.from;
            q.to = c.to;
            q.order = c.order;
            size_t mine = 0, plain = 0;
            std::vector<double> a, b;
            // Both sides run in each round, so a drift in the machine's load falls on both.
            for (int i = 0; i < 15; ++i) {
                a.push_back(bench::timeMs([&] { mine = store::EstimateStore(DataDB).list(q).size(); }));
                // The upper bound is the day after, exclusive: for 2020-06-30 it is '2020-07-01',
                // which keeps '2020-06-30 17:45:00'. Comparing with <= '2020-06-30' would lose
                // that whole day, since the longer text sorts higher.
                const std::string to = c.to.addDays(1).toString("yyyy-MM-dd").toStdString();
                // The text is built outside the timed call. The column name is concatenated
                // because SQLite cannot bind an identifier; the values are bound.
                const std::string sql =
                    std::string("select 日付, 伝票番号, 顧客コード, 顧客名, 担当者, 金額, ランク from 見積書ヘッダ where ") +
                    (c.from.isValid() ? "日付 >= ? and " : "") + "日付 < ? order by " + c.orderBy + " limit ?";
                // The values must follow the placeholders in number and order: the start only when
                // the condition is present, then the end, then the limit.
                const std::vector<bench::RawValue> params =
                    c.from.isValid()
                        ? std::vector<bench::RawValue>{c.from.toString("yyyy-MM-dd").toStdString(), to, 1000LL}
                        : std::vector<bench::RawValue>{to, 1000LL};
                b.push_back(bench::timeMs([&] { plain = raw.rows(sql, params).size(); }));
            }
            if (mine != plain) {
                std::fprintf(stderr, "the store found %zu rows, plain SQLite %zu\n", mine, plain);
                return 1;
            }
            bench::printBeside(qPrintable(QString("%1 (%2 rows)").arg(c.what).arg(mine)), bench::median(a),
                               bench::median(b));
        }
    }

    std::printf("the screen's whole search over %d stored estimates into w見積一覧 (median of 15):\n", kEstimates);
    for (const Case& c : cases) {
        // Each case sets all four boxes, so no condition carries over from the case before;
        // filling them is part of the measured time.
        const double ms = bench::medianMs(15, [&] {
            list->cmb顧客名->setText(c.name);
            list->cmb表示順->setText(c.order);
            list->txt開始->setValue(c.from.isValid() ? QVariant(c.from) : QVariant());
            list->txt終了->setValue(c.to.isValid() ? QVariant(c.to) : QVariant());
            list->Read見積一覧();
        });
        // Counted after the timing, from the rows the last of the 15 searches left in the work
        // table.
        const int rows = WorkDB.scalar("select count(*) from w見積一覧").toInt();
        std::printf("  %-52s %5d rows  %7.1f ms  (budget 200 ms)\n", c.what, rows, ms);
    }

    // The list report over 1000 listed rows.
    list->cmb顧客名->setText(QString());
    // The last case above finds nothing, so this search has to refill the work table before the
    // report is laid out.
    list->cmb表示順->setText(QString::fromUtf8("日付順"));
    list->txt開始->setNull();
    list->txt終了->setValue(QDate(2030, 1, 1));
    list->Read見積一覧();
    // These repeat the conditions of the search just run: no customer, open start, end 2030/01/01.
    // Change them together with the boxes above.
    PrnListKokyaku = QString();
    PrnListFrom = QString();
    PrnListTo = QStringLiteral("2030/01/01");
    int pages = 0;
    // A new report object in each run makes each one lay out from the start; its construction is
    // timed too.
    const double layout = bench::medianMs(15, [&] {
        rpt見積一覧 r;
        pages = r.run().pageCount();
    });
    std::printf("list report, %d rows: layout median %.1f ms (%d pages)\n",
                WorkDB.scalar("select count(*) from w見積一覧").toInt(), layout, pages);
    // An optional first argument names a PDF to write, from another report object and outside the
    // timing.
    if (argc > 1) {
        rpt見積一覧 r;
        if (r.writePdf(QString::fromLocal8Bit(argv[1])))
            std::printf("written %s\n", argv[1]);
    }
    vk::Forms::unloadAll();
    return 0;
}
