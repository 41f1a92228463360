// The master lists over 10,000 customers and 10,000 products: the customer
// and product screens fill their work tables (w顧客一覧, w商品マスタ) from the
// stores and open the grid kit's grid on them. Prints the store's list read
// beside plain SQLite's same query, the fill of the work table, and the time
// from binding the grid to its first paint, beside plain SQLite reading every
// row of the work table (what a grid that reads all its rows at once would do
// first).
#include "BenchSupport.h"
#include "RawSqlite.h"
#include "core/App.h"
#include "core/ModVok.h"
#include "platform/grid/DropDown.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "store/CustomerStore.h"
#include "store/ProductStore.h"

#include <QApplication>
#include <QTableView>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr int kRuns = 11;

bool generate(bench::RawSqlite& raw)
{
    if (!raw.exec("begin immediate"))
        return false;
    for (int i = 1; i <= kRows; ++i)
        if (!raw.exec("insert into 顧客マスタ (code, 顧客名, ふりがな, 郵便番号, 住所1, 住所2, 電話番号, FAX, 顧客区分, 敬称, "
                      "クイック読込) values (?, ?, ?, '1000001', ?, 'ビル3F', '03-0000-0000', '03-0000-0001', '法人', "
                      "'御中', 1)",
                      {(long long)i, QString("顧客%1株式会社").arg(i).toStdString(),
                       QString("こきゃく%1").arg(i, 5, 10, QChar('0')).toStdString(),
                       QString("東京都千代田区%1番地").arg(i).toStdString()}) ||
            !raw.exec("insert into 商品マスタ (code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, 非課税, ふりがな) "
                      "values (?, ?, '部品', '個', ?, ?, 40.0, 0, ?)",
                      {(long long)i, QString("商品%1").arg(i).toStdString(), double(100 + i % 900),
                       double(60 + i % 500), QString("しょうひん%1").arg(i).toStdString()}))
            return false;
    return raw.exec("commit");
}

// The customer screen's work table, as its screen will have it.
bool makeCustomerTable()
{
    return WorkDB.hasTable("w顧客一覧") ||
           WorkDB.exec("create table w顧客一覧 (code INTEGER, 顧客名 TEXT COLLATE NOCASE, ふりがな TEXT COLLATE NOCASE, "
                       "郵便番号 TEXT COLLATE NOCASE, 住所1 TEXT COLLATE NOCASE, 住所2 TEXT COLLATE NOCASE, "
                       "電話番号 TEXT COLLATE NOCASE, FAX TEXT COLLATE NOCASE, 顧客区分 TEXT COLLATE NOCASE, "
                       "敬称 TEXT COLLATE NOCASE, チェック INTEGER DEFAULT 0)");
}

// The time from binding a grid to the work table to its first paint.
double openToFirstPaint(const QString& table)
{
    QWidget window;
    window.resize(1000, 600);
    auto* lay = new QVBoxLayout(&window);
    auto* grid = new vk::grid::Grid(&window);
    lay->addWidget(grid);
    struct Painted : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                painted = true;
            return false;
        }
    } watch;
    QElapsedTimer t;
    t.start();
    vk::grid::WorkTableModel model(WorkDB, table);
    grid->setModel(&model);
    grid->splitView(grid->splitCount() - 1)->viewport()->installEventFilter(&watch);
    window.show();
    while (!watch.painted)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = t.nsecsElapsed() / 1e6;
    if (grid->rowCount() != kRows)
        std::fprintf(stderr, "%s: the grid has %d rows\n", qPrintable(table), grid->rowCount());
    grid->setModel(nullptr);
    return ms;
}

// Plain SQLite: the same rows into the work table as the fill writes them
// (the old rows deleted, the new ones appended in one transaction).
void plainFill(bench::RawSqlite& work, const std::string& table, const QStringList& fields,
               const std::vector<std::vector<bench::RawValue>>& rows)
{
    const std::string sql = "insert into " + table + " (" + fields.join(", ").toStdString() + ") values (" +
                            QStringList(QVector<QString>(fields.size(), "?")).join(", ").toStdString() + ")";
    work.exec("delete from " + table);
    work.exec("begin immediate");
    for (const auto& r : rows)
        work.exec(sql, r);
    work.exec("commit");
}

// A master's row in the work table, as the screen writes it.
vk::Row workRow(const store::Customer& c)
{
    return {c.code, store::bindText(c.顧客名), store::bindText(c.ふりがな), store::bindText(c.郵便番号),
            store::bindText(c.住所1), store::bindText(c.住所2), store::bindText(c.電話番号),
            store::bindText(c.FAX), store::bindText(c.顧客区分), store::bindText(c.敬称)};
}

vk::Row workRow(const store::Product& p)
{
    return {p.code, store::bindText(p.商品名), store::bindText(p.商品区分), store::bindText(p.単位),
            store::bindMoney(p.単価), store::bindMoney(p.仕入単価), store::bindMoney(p.粗利),
            store::bindText(p.ふりがな), p.非課税 ? 1 : 0};
}

// One master list: its store's read, plain SQLite's same query, the work
// table filled from the read, and the grid opened on it; the times of every
// run.
template <class Record>
struct Master {
    const char* title;
    const char* readWhat;
    std::function<QVector<Record>()> read;  // the store's list
    std::string plainSql;                   // its query, by plain SQLite
    QString table;
    QStringList fields;
    std::vector<std::vector<bench::RawValue>> plainRows = {};  // what plain SQLite writes, read once
    std::vector<double> list = {}, plain = {}, fill = {}, fillPlain = {}, open = {}, all = {};

    void measure(bench::RawSqlite& raw, bench::RawSqlite& rawWork)
    {
        QVector<Record> records;
        list.push_back(bench::timeMs([&] { records = read(); }));
        plain.push_back(bench::timeMs([&] { raw.rows(plainSql); }));
        fill.push_back(bench::timeMs([&] {
            QVector<vk::Row> rows;
            rows.reserve(records.size());
            for (const Record& r : records)
                rows.push_back(workRow(r));
            WorkDB.exec("delete from " + table);
            vk::insertRows(WorkDB, table, fields, rows);
        }));
        fillPlain.push_back(bench::timeMs([&] { plainFill(rawWork, table.toStdString(), fields, plainRows); }));
        open.push_back(openToFirstPaint(table));
        all.push_back(bench::timeMs([&] { rawWork.rows("select rowid, * from " + table.toStdString() + " order by rowid"); }));
    }

    void print() const
    {
        std::printf("%s\n", title);
        bench::printBeside(readWhat, bench::median(list), bench::median(plain));
        bench::printBeside("work table filled from it", bench::median(fill), bench::median(fillPlain));
        // Plainly, a grid that has its rows has read every row of its table.
        bench::printBeside("grid bound to the work table, to its first paint", bench::median(open),
                           bench::median(all), "(plain: every row of the work table read)");
    }
};

}  // namespace

int main(int argc, char** argv)
{
    bench::Run run(argc, argv);
    if (!run.start())
        return 1;
    bench::Plain plainSide;
    if (!plainSide.ok())
        return 1;
    bench::RawSqlite &raw = plainSide.data, &rawWork = plainSide.work;
    if (!generate(raw) || !makeCustomerTable())
        return 1;

    // Customers in ふりがな order, products in 商品名 order.
    Master<store::Customer> customers{
        " customers (w顧客一覧):",
        "store list read (ふりがな order)",
        [] { return store::CustomerStore(DataDB).list({}, store::CustomerStore::Order::Kana); },
        "select code, 顧客名, ふりがな, 郵便番号, 住所1, 住所2, 電話番号, FAX, 顧客区分, 敬称, 税区分, 税端数, 備考, "
        "クイック読込 from 顧客マスタ order by ふりがな, rowid",
        "w顧客一覧",
        {"code", "顧客名", "ふりがな", "郵便番号", "住所1", "住所2", "電話番号", "FAX", "顧客区分", "敬称"}};
    Master<store::Product> products{
        " products (w商品マスタ):",
        "store list read (商品名 order)",
        [] { return store::ProductStore(DataDB).list({}, store::ProductStore::Order::Name); },
        "select code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, 非課税, ふりがな from 商品マスタ order by 商品名, rowid",
        "w商品マスタ",
        {"code", "商品名", "商品区分", "単位", "単価", "仕入単価", "粗利", "ふりがな", "非課税"}};
    customers.plainRows =
        raw.rows("select " + customers.fields.join(", ").toStdString() + " from 顧客マスタ order by ふりがな, rowid");
    products.plainRows =
        raw.rows("select " + products.fields.join(", ").toStdString() + " from 商品マスタ order by 商品名, rowid");
    for (int i = 0; i < kRuns; ++i) {
        customers.measure(raw, rawWork);
        products.measure(raw, rawWork);
    }

    std::printf("master lists over %d rows (median of %d; %s):\n", kRows, kRuns, plainSide.text().c_str());
    customers.print();
    products.print();
    std::printf(" budget: a screen over 10,000 rows opens within 200 ms (list read + fill + first paint)\n");
    return 0;
}
