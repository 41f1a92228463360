// The estimate screen over data files of 100, 10,000 and 50,000 products
// (and 10,000 customers, all in the screen's quick list): opening the screen,
// and on 10,000 products one line edit with its recalculation, a line insert
// and a subtotal, each on 100 lines.
//
// An open is shown beside plain SQLite running the statements the open ran
// (see StatementLog.h; the screen's widgets have no plain counterpart, and
// the line says so), in time passed and in processor time, the sides in
// turn, and the rows both leave in the screen's work tables compared field
// by field (a difference stops the run). Like beside like:
// - the first open in a fresh process: this benchmark started again on the
//   folder with "--open-once" (the system started, then the open timed)
//   beside "--plain-open-once" (the two files opened, every statement the
//   program's start ran on its two connections run on them untimed, then
//   the first open's statements timed), the work tables emptied before
//   each side;
// - the first open on new connections in this process: the system closed
//   and started again untimed before each open, beside new plain
//   connections that have run the start's statements untimed;
// - the open again (the screen closed untimed before each) beside plain
//   connections holding the temporary tables the program's hold;
// - the open again after a product was changed (untimed, before each
//   side's open, by that side's own connection to the data file, so that
//   neither finds its cache of the file changed by the other): the product
//   list is copied again.
// The statements of a start and of a first open come from a child of their
// own ("--log-open-once"), every connection traced from its opening on.
//
// "--callgrind-opens N" builds a folder of N products, opens the screen once
// and then again ten times, for valgrind's callgrind started with
// --collect-atstart=no: the instructions of those ten opens again.
#include "BenchSupport.h"
#include "RawSqlite.h"
#include "StatementLog.h"
#include "core/App.h"
#include "core/ModVok.h"
#include "estimate/Mitumori.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <valgrind/callgrind.h>
#include <vector>

namespace {

constexpr int kCustomers = 10000;
constexpr int kColdRuns = 5;
constexpr int kWarmRuns = 10;

// Customers 1..kCustomers, all in the quick list, and products 1..n.
bool fill(int products)
{
    return DataDB.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                       "INSERT INTO 顧客マスタ (code, 顧客名, ふりがな, 住所1, クイック読込) "
                       "SELECT i, '顧客' || i || '株式会社', printf('こきゃく%05d', i), '東京都千代田区' || i || '番地', 1 "
                       "FROM n",
                       {kCustomers}) &&
           DataDB.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                       "INSERT INTO 商品マスタ (code, 商品名, 単位, 単価, 仕入単価, 粗利, 非課税, ふりがな) "
                       "SELECT i, '商品' || i, '個', 100 + i % 900, 60 + i % 500, 40, i % 17 = 0, 'しょうひん' || i FROM n",
                       {products});
}

// Lines 1..n with products, quantities, prices and amounts.
void fillLines(Mitumori* f, int n)
{
    WorkDB.exec("update w見積明細 set 商品名 = '商品' || 行番号, 数量 = 2, 単価 = 150, 金額 = 300, 仕入単価 = 100, "
                "粗利 = 100 where 行番号 <= ?",
                {n});
    WorkDB.exec("update w見積明細 set 商品名 = null, 数量 = null, 単価 = null, 金額 = null where 行番号 > ?", {n});
    f->Grid明細->refresh();
}

const char* const kOpenedTables[] = {"w見積商品", "w見積単位参照", "w摘要参照", "w見積明細"};

// The work tables an open fills, every row of each, one after the other.
bench::RawRows openedRows(bench::RawSqlite& work)
{
    bench::RawRows all;
    for (const char* table : kOpenedTables) {
        all.push_back({std::string(table)});
        for (auto& r : bench::tableRows(work, table))
            all.push_back(std::move(r));
    }
    return all;
}

// The same read on a connection of its own (beside the program's, or with
// no process holding the file).
bench::RawRows openedRows(const QString& workFile)
{
    bench::RawSqlite work(workFile.toStdString());
    return work.ok() ? openedRows(work) : bench::RawRows{};
}

// Empties the work tables an open fills (on a connection of its own), so
// that what they hold after a side's open is that side's doing.
bool emptyOpenedTables(const QString& workFile)
{
    bench::RawSqlite work(workFile.toStdString());
    bool ok = work.ok();
    for (const char* table : kOpenedTables)
        ok = ok && work.exec(std::string("delete from ") + table);
    return ok;
}

// The plain child's part: plain SQLite's first open in a fresh process;
// prints its milliseconds passed and of processor time.
int plainOpenOnce(char** argv)
{
    bench::StartLog log;
    if (!bench::readStartLog(QString::fromLocal8Bit(argv[4]), &log)) {
        std::fprintf(stderr, "cannot read the statements of the start and the open\n");
        return 1;
    }
    bench::PlainAfterStart plain(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (!plain.ready(log))
        return 1;
    const auto spent = plain.then(log);
    if (!spent)
        return 1;
    bench::printSpent(*spent);
    return 0;
}

const auto show = [] {
    vk::Forms::show("Mitumori");
    QApplication::processEvents();
};
const auto unload = [] {
    if (vk::Form* f = vk::Forms::get("Mitumori"))
        vk::Forms::unload(f);
};

// The child's part: the system started on the folder, the screen opened
// once; prints the milliseconds passed and of processor time of the open.
// With a log file, the statements of the start and of the open are written
// there instead (see bench::writeStartLog).
int openOnce(int argc, char** argv, const char* logFile = nullptr)
{
    QApplication app(argc, argv);
    PrepareApplication();
    vk::dlg::Recorder answers;
    QString err;
    const StartupPlaces places{QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])};
    if (!logFile) {
        if (!StartupSystem(places, &err)) {
            std::fprintf(stderr, "start-up failed: %s\n", qPrintable(err));
            return 1;
        }
        bench::printSpent(bench::spentOn(show));
    } else {
        bench::StartLog log;
        if (!bench::logStartThen(&log, [&] { return StartupSystem(places, &err); }, show) ||
            !bench::writeStartLog(QString::fromLocal8Bit(logFile), log)) {
            std::fprintf(stderr, "%s\n", qPrintable(err));
            return 1;
        }
        bench::printSpent({});
    }
    vk::Forms::unloadAll();
    CloseSystem();
    return 0;
}

// Both sides' figures of one comparison: medians of time passed and of
// processor time, and the program's longest processor time.
struct Compared {
    std::vector<double> wall, cpu, plainWall, plainCpu;
    void add(const bench::Spent& program, const bench::Spent& plain)
    {
        wall.push_back(program.wall);
        cpu.push_back(program.cpu);
        plainWall.push_back(plain.wall);
        plainCpu.push_back(plain.cpu);
    }
    double cpuMedian() const { return bench::median(cpu); }
    // Two lines: time passed, then processor time.
    void print(const char* what, const QByteArray& note) const
    {
        bench::printBeside(what, bench::median(wall), bench::median(plainWall), note.constData());
        bench::printBeside("  processor time", bench::median(cpu), bench::median(plainCpu),
                           QStringLiteral("max %1 ms").arg(bench::maxOf(cpu), 0, 'f', 2).toUtf8().constData());
    }
};

// The program's side and plain's of an open, in turn, `runs` times each;
// `before` runs untimed before each of the program's, `beforePlain` (when
// given) before each of plain's; each run counted under callgrind as `what`
// (see bench::countedSpent). Nullopt when plain's side failed.
std::optional<Compared> inTurn(int runs, const std::function<void()>& program, const std::function<bool()>& plain,
                               const std::function<void()>& before, const std::function<void()>& beforePlain,
                               const std::string& what)
{
    Compared c;
    for (int i = 0; i < runs; ++i) {
        before();
        const bench::Spent a = bench::countedSpent(program, "program: " + what);
        if (beforePlain)
            beforePlain();
        bool ok = false;
        const bench::Spent b = bench::countedSpent([&] { ok = plain(); }, "plain: " + what);
        if (!ok)
            return std::nullopt;
        c.add(a, b);
    }
    return c;
}

// An open again beside plain SQLite: `before` (untimed), then the open,
// its statements taken from one run and run by plain connections that hold
// the temporary tables the program's hold, the rows both leave compared,
// then the sides in turn. `beforePlain`, when given, runs untimed before
// each of plain's runs (the same change as `before`, made by plain's own
// connection). *statements: how many the open ran.
std::optional<Compared> againBesidePlain(const char* what, bench::Plain& plain, const std::function<void()>& before,
                                         size_t* statements, const std::function<void()>& beforePlain = {})
{
    before();
    bool logged = false;
    const auto log = bench::logOf(bench::programConnections(), show, &logged);
    if (!logged || !bench::sameTemporaries(bench::programConnections()[0], plain.data) ||
        !bench::sameTemporaries(bench::programConnections()[1], plain.work))
        return std::nullopt;
    const bench::RawRows mine = openedRows(plain.work);
    if (beforePlain)
        beforePlain();
    if (!bench::replay(log, {&plain.data, &plain.work}, true) || !bench::sameRows(what, mine, openedRows(plain.work)))
        return std::nullopt;
    *statements = log.size();
    return inTurn(kWarmRuns, show, [&] { return bench::replay(log, {&plain.data, &plain.work}); }, before,
                  beforePlain, what);
}

// The figures of one size, for the summary.
struct SizeFigures {
    int products = 0;
    double againCpu = 0, coldCpu = 0;
};

// Opens the screen again n times; what callgrind collects when started
// with --collect-atstart=no.
void openAgainTimes(int n)
{
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < n; ++i) {
        unload();
        show();
    }
    CALLGRIND_TOGGLE_COLLECT;
}

// The opens of one size. False (with a message) when a step failed or the
// two sides' rows differ.
bool benchSize(int products, SizeFigures* figures)
{
    figures->products = products;
    bench::Folder folder;
    if (!folder.start("customers and products", [products] { return fill(products); }))
        return false;
    const QString dataFile = DataFile, workFile = WorkFile;
    const std::string settings = "data file: " + bench::writesOf(DataDB.handle()).text() +
                                 "; work file: " + bench::writesOf(WorkDB.handle()).text();

    // The children start the system on the same folder: this process lets
    // it go meanwhile.
    CloseSystem();
    const QString logFile = folder.filePath("open-statements");
    bench::StartLog log;
    if (!bench::childSpent({"--log-open-once", folder.places.programDir, folder.places.homeDir, logFile}) ||
        !bench::readStartLog(logFile, &log))
        return false;

    // First opens in fresh processes, the sides in turn, the rows each
    // leaves compared.
    Compared cold;
    std::vector<double> processes;
    for (int i = 0; i < kColdRuns; ++i) {
        double process = 0;
        if (!emptyOpenedTables(workFile))
            return false;
        const auto a = bench::childSpent({"--open-once", folder.places.programDir, folder.places.homeDir}, &process);
        const bench::RawRows mine = openedRows(workFile);
        if (!a || !emptyOpenedTables(workFile))
            return false;
        const auto b = bench::childSpent({"--plain-open-once", dataFile, workFile, logFile});
        if (!b || !bench::sameRows("open, first in a fresh process", mine, openedRows(workFile)))
            return false;
        cold.add(*a, *b);
        processes.push_back(process);
    }

    // First opens on new connections in this process: the system started
    // again (untimed) before each of the program's; new plain connections
    // that ran the start's statements before each of plain's.
    if (!folder.start())
        return false;
    Compared fresh;
    for (int i = 0; i < kColdRuns; ++i) {
        vk::Forms::unloadAll();
        CloseSystem();
        if (!emptyOpenedTables(workFile) || !folder.start())
            return false;
        const bench::Spent a = bench::spentOn(show);
        const bench::RawRows mine = openedRows(workFile);
        if (!emptyOpenedTables(workFile))
            return false;
        bench::PlainAfterStart plain(dataFile, workFile);
        if (!plain.ready(log))
            return false;
        const auto b = plain.then(log);
        if (!b || !bench::sameRows("open, first on new connections", mine, openedRows(plain.work)))
            return false;
        fresh.add(a, *b);
    }

    // Opens again in this process (the screen closed untimed before each);
    // then again after a product changed (untimed, before each of the
    // program's opens; plain runs the statements of such an open).
    bench::Plain plain;
    if (!plain.ok())
        return false;
    size_t againStatements = 0, changedStatements = 0;
    const std::string over = ", " + std::to_string(products) + " products";
    const auto again = againBesidePlain(("open again" + over).c_str(), plain, unload, &againStatements);
    auto* f = qobject_cast<Mitumori*>(vk::Forms::get("Mitumori"));
    if (!again || !f || f->DD商品名->rowCount() != products || f->cmb顧客名->count() != kCustomers) {
        std::fprintf(stderr, "the screen did not load its lists\n");
        return false;
    }
    // Each side changes the product on its own connection to the data file,
    // so that each finds its cache of the file as its own change left it
    // (the file changed by the other side's last change is read again
    // untimed, in the change): the program with a new price, plain with the
    // price the program set last, so that the rows both copy are the same.
    int price = 1000;
    const auto changeProduct = [&] {
        unload();
        DataDB.exec("update 商品マスタ set 単価 = ? where code = 1", {++price});
    };
    const auto changeProductPlainly = [&] {
        plain.data.exec("update 商品マスタ set 単価 = ? where code = 1", {(long long)price});
    };
    const auto changed = againBesidePlain(("open again after a product changed" + over).c_str(), plain, changeProduct,
                                          &changedStatements, changeProductPlainly);
    if (!changed)
        return false;

    // The drop-down's search as the user types: the name of the last
    // product, its rows read as the search reaches them.
    f = qobject_cast<Mitumori*>(vk::Forms::get("Mitumori"));
    if (!f)
        return false;
    bool found = false;
    const double typed =
        bench::timeMs([&] { found = f->DD商品名->positionOn(QStringLiteral("商品%1").arg(products)); });
    if (!found || f->DD商品名->currentRow() != products - 1) {
        std::fprintf(stderr, "the drop-down did not find the last product\n");
        return false;
    }

    const QByteArray plainDoes = "plain: the open's statements (no widgets)";
    const auto statements = [](size_t n) { return QByteArray::number(qulonglong(n)) + " statements; "; };
    std::printf("estimate screen over %d products and %d customers (medians; %s):\n", products, kCustomers,
                settings.c_str());
    cold.print(QStringLiteral("open, first in a fresh process (%1 each)").arg(kColdRuns).toUtf8().constData(),
               statements(log.then.size()) + "budget 200 ms; program: the system started, then the open; " + plainDoes +
                   ", after the start's statements run untimed on its new connections; processes in turn");
    bench::printAlone("  that process, start to end", bench::median(processes),
                      QStringLiteral("max %1 ms").arg(bench::maxOf(processes), 0, 'f', 2).toUtf8().constData());
    fresh.print("open, first on new connections",
                statements(log.then.size()) + "program: the system closed and started again untimed; " + plainDoes +
                    ", after the start's statements run untimed on new connections; in turn");
    again->print(QStringLiteral("open again (%1 each)").arg(kWarmRuns).toUtf8().constData(),
                 statements(againStatements) + "program: the screen closed untimed before; " + plainDoes + "; in turn");
    changed->print("open again, a product changed",
                   statements(changedStatements) + "a product's price changed untimed before each side's open, by the side's own connection: "
                                                "the list copied again; " + plainDoes + "; in turn");
    bench::printAlone("drop-down: typed name of the last product", typed, "its rows read as the search reaches them");
    figures->againCpu = again->cpuMedian();
    figures->coldCpu = cold.cpuMedian();

    if (products == 10000) {
        // One edit: a quantity typed and committed, with amount, profit and totals.
        fillLines(f, 100);
        std::vector<double> edits;
        for (int i = 0; i < 60; ++i) {
            vk::grid::Grid* g = f->Grid明細;
            g->setCurrentCell(i % 100, Mitumori::c数量);
            QElapsedTimer t;
            t.start();
            g->startEditWith(QString::number(3 + i % 7));
            g->commitEdit();
            QApplication::processEvents();
            edits.push_back(t.nsecsElapsed() / 1e6);
        }

        // A line insert and a subtotal on 100 lines (each undone afterwards).
        fillLines(f, 90);
        std::vector<double> inserts, subtotals;
        for (int i = 0; i < 30; ++i) {
            f->Grid明細->setCurrentRow(10 + i);
            QElapsedTimer t;
            t.start();
            f->InsertLine();
            QApplication::processEvents();
            inserts.push_back(t.nsecsElapsed() / 1e6);
            f->DeleteLine();
        }
        for (int i = 0; i < 30; ++i) {
            f->Grid明細->setCurrentRow(40 + i);
            QElapsedTimer t;
            t.start();
            f->Create小計();
            QApplication::processEvents();
            subtotals.push_back(t.nsecsElapsed() / 1e6);
            f->DeleteLine();
        }
        const auto spread = [](const std::vector<double>& v, const char* budget) {
            return QStringLiteral("max %1 ms%2").arg(bench::maxOf(v), 0, 'f', 2).arg(budget).toUtf8();
        };
        bench::printAlone("line edit with recalculation, 100 lines", bench::median(edits),
                          spread(edits, "; budget 16 ms").constData());
        bench::printAlone("line insert, 100 lines", bench::median(inserts), spread(inserts, "").constData());
        bench::printAlone("subtotal, 100 lines", bench::median(subtotals), spread(subtotals, "").constData());
    }
    vk::Forms::unloadAll();
    CloseSystem();
    return true;
}

// The callgrind child: N products, the screen opened once, then again ten
// times in openAgainTimes().
int callgrindOpens(int products)
{
    bench::Folder folder;
    if (!folder.start("customers and products", [products] { return fill(products); }))
        return 1;
    show();
    openAgainTimes(10);
    vk::Forms::unloadAll();
    CloseSystem();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--open-once") == 0)
        return openOnce(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--log-open-once") == 0)
        return openOnce(argc, argv, argv[4]);
    if (argc == 5 && qstrcmp(argv[1], "--plain-open-once") == 0)
        return plainOpenOnce(argv);
    bench::Run run(argc, argv);
    vk::dlg::Recorder answers;  // no message box waits for a person
    if (argc == 3 && qstrcmp(argv[1], "--callgrind-opens") == 0)
        return callgrindOpens(QString::fromLocal8Bit(argv[2]).toInt());
    std::vector<SizeFigures> sizes;
    for (const int products : {100, 10000, 50000}) {
        sizes.push_back({});
        if (!benchSize(products, &sizes.back()))
            return 1;
    }
    if (!answers.messages.isEmpty())
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(answers.messages.first().text));
    std::printf("processor time of the open again at %d products / at %d: %.2f (at most 1.5); of the first open in "
                "a fresh process at %d products: %.2f ms (budget 200 ms)\n",
                sizes.back().products, sizes.front().products,
                sizes.front().againCpu > 0 ? sizes.back().againCpu / sizes.front().againCpu : 0.0,
                sizes.back().products, sizes.back().coldCpu);
    return 0;
}
