// The first open of the customer screen and of the product screen over
// 10,000 customers and 10,000 products, as a user meets it: the program has
// started and shows its main menu, the work table still holds the list the
// last session left, and the screen is opened for the first time in the
// process. Measured from the open to the first paint of the screen's grid,
// each sample in a process of its own.
//
// Beside it, plain SQLite through its C library, each sample in a process
// of its own too, running the statements the screen's first open ran on the
// program's two connections (see StatementLog.h; taken from a child of
// their own, every connection traced from its opening on): the list copied
// inside SQLite (the data file attached read only, the old rows deleted, one
// INSERT … SELECT), the code lists, the grid's first rows read back; on new
// connections that have first run, untimed, every statement the program's
// start ran on its own, under the same journal and synchronous settings.
// The screen's widgets have no plain counterpart; the lines say so. The
// rows of the work table after the first of each are compared field by
// field, and the benchmark stops where they differ.
//
// Prints the median, the fastest and the slowest of each, and the ratios of
// the medians: of the time passed, and of the processor time the process
// used in it (the steadier figure on a busy machine; callgrind-sides.sh
// counts the instructions of both).
#include "BenchSupport.h"
#include "RawSqlite.h"
#include "StatementLog.h"
#include "core/App.h"
#include "core/ModVok.h"
#include "core/Startup.h"
#include "platform/forms/Form.h"
#include "platform/grid/DropDown.h"
#include "platform/grid/Grid.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr int kSamples = 9;

// The generated masters: Japanese texts, Null fields, five customer classes
// and ten product classes, names and readings not in code order.
const char* const kGenerate[] = {
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
    "INSERT INTO 顧客マスタ (code, 顧客名, ふりがな, 郵便番号, 住所1, 住所2, 電話番号, FAX, 顧客区分, 敬称, "
    "税区分, 税端数, クイック読込) "
    "SELECT i, '株式会社顧客' || (i * 7919 % 10007) || '商店', 'こきゃく' || (i * 104729 % 10007), "
    "printf('%07d', 1000000 + i * 31 % 8999999), '東京都千代田区千代田' || (i % 9 + 1) || '丁目' || i || '番地', "
    "CASE WHEN i % 7 THEN '第' || (i % 50) || 'ビル' || (i % 12 + 1) || '階' END, "
    "printf('03-%04d-%04d', 1000 + i % 9000, i), CASE WHEN i % 2 THEN printf('03-%04d-9999', 1000 + i % 9000) END, "
    "CASE i % 5 WHEN 0 THEN '小売' WHEN 1 THEN '製造' WHEN 2 THEN '建設' WHEN 3 THEN '卸' ELSE 'サービス' END, "
    "CASE WHEN i % 3 THEN '様' END, '外税', '切り捨て', 1 FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
    "INSERT INTO 商品マスタ (code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, 非課税, ふりがな) "
    "SELECT i, '商品' || (i * 7919 % 10007) || ' 規格' || i, "
    "CASE i % 10 WHEN 0 THEN '食品' WHEN 1 THEN '文具' WHEN 2 THEN '雑貨' WHEN 3 THEN '工具' WHEN 4 THEN '衣料' "
    "WHEN 5 THEN '家電' WHEN 6 THEN '薬品' WHEN 7 THEN '書籍' WHEN 8 THEN '玩具' ELSE '部品' END, "
    "CASE WHEN i % 11 THEN '個' END, i * 37 % 100000, CASE WHEN i % 13 THEN i * 17 % 50000 END, "
    "CASE WHEN i % 13 THEN i * 37 % 100000 - i * 17 % 50000 ELSE 0 END, i % 17 = 0, 'しょうひん' || i FROM n",
};

// One screen: the child's argument, the form's name, its grid's name and
// the work table the grid is bound to.
struct Screen {
    const char* key;
    const char* form;
    const char* grid;
    const char* table;
};

const Screen kScreens[] = {
    {"customers", "Kokyaku", "Grid顧客一覧", "w顧客一覧"},
    {"products", "syohin", "Grid商品マスタ", "w商品マスタ"},
};

const Screen* screenOf(const char* key)
{
    for (const Screen& s : kScreens)
        if (std::strcmp(s.key, key) == 0)
            return &s;
    return nullptr;
}

std::string firstOpen(const Screen& s)
{
    return std::string(s.form) + ", first open";
}

// The screen shown, to the first paint of its grid (a function of its own
// for a profiler to tell apart); nullptr when it failed.
vk::Form* showAndPaint(const Screen& s)
{
    bench::PaintWatch grid(QString::fromUtf8(s.grid));
    vk::Form* f = vk::Forms::show(QString::fromUtf8(s.form));
    return f && grid.wait() ? f : nullptr;
}

// The program started on the folder, to its main menu painted; false when
// it did not start.
bool startToMenu(const StartupPlaces& places)
{
    bench::PaintWatch menu(QStringLiteral("FrmMainMenu"));
    return StartVok(places) == 0 && menu.wait();
}

// The child: the program started on the folder, its main menu painted, then
// the screen's first open to the first paint of its grid. Prints the
// milliseconds passed and of processor time of the open. With a log file,
// the statements of the start and of the open are written there instead
// (see bench::writeStartLog).
int openScreen(int argc, char** argv, const Screen& s, const StartupPlaces& places, const char* logFile = nullptr)
{
    QApplication app(argc, argv);
    PrepareApplication();
    vk::Form* f = nullptr;
    const auto open = [&] { f = showAndPaint(s); };
    if (logFile) {
        bench::StartLog log;
        if (!bench::logStartThen(&log, [&] { return startToMenu(places); }, open) || !f ||
            !bench::writeStartLog(QString::fromLocal8Bit(logFile), log))
            return 1;
        bench::printSpent({});
    } else {
        if (!startToMenu(places))
            return 1;
        const bench::Spent spent = bench::countedSpent(open, "program: " + firstOpen(s));
        if (!f)
            return 1;
        bench::printSpent(spent);
    }
    const auto* g = f->findChild<vk::grid::Grid*>(QString::fromUtf8(s.grid));
    const int rows = g && g->model() ? g->model()->rows() : -1;
    if (rows != kRows) {
        std::fprintf(stderr, "%s: %d rows listed\n", s.form, rows);
        return 1;
    }
    vk::Forms::unloadAll();
    CloseSystem();
    return 0;
}

// The child: plain SQLite's first open, on new connections that have run
// the start's statements; prints the milliseconds passed and of processor
// time of the open's statements.
int plainOpen(const Screen& s, const char* dataFile, const char* workFile, const char* logFile)
{
    bench::StartLog log;
    if (!bench::readStartLog(QString::fromLocal8Bit(logFile), &log)) {
        std::fprintf(stderr, "cannot read the statements of the start and the open\n");
        return 1;
    }
    bench::PlainAfterStart plain(QString::fromLocal8Bit(dataFile), QString::fromLocal8Bit(workFile));
    if (!plain.ready(log))
        return 1;
    const auto spent = plain.then(log, firstOpen(s));
    if (!spent)
        return 1;
    bench::printSpent(*spent);
    return 0;
}

// The rows of the screen's work table, read on a connection of its own
// while no child runs.
bench::RawRows workRows(const Screen& s, const QString& workFile)
{
    bench::RawSqlite work(workFile.toStdString());
    return work.ok() ? bench::tableRows(work, s.table) : bench::RawRows{};
}

bool emptyWorkTable(const Screen& s, const QString& workFile)
{
    bench::RawSqlite work(workFile.toStdString());
    return work.ok() && work.exec(std::string("delete from ") + s.table);
}

// The samples of one side, and its line of figures.
struct Side {
    std::vector<double> wall, cpu;
    bool add(const std::optional<bench::Spent>& s)
    {
        if (!s)
            return false;
        wall.push_back(s->wall);
        cpu.push_back(s->cpu);
        return true;
    }
    void print(const char* what) const
    {
        const auto range = [](const std::vector<double>& v) {
            return std::pair{*std::min_element(v.begin(), v.end()), bench::maxOf(v)};
        };
        const auto [w0, w1] = range(wall);
        const auto [c0, c1] = range(cpu);
        std::printf("  %-34s %7.1f ms (%.1f to %.1f)   processor %7.1f ms (%.1f to %.1f)\n", what,
                    bench::median(wall), w0, w1, bench::median(cpu), c0, c1);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // bench_firstopen open <screen> <program folder> <home folder>
    // bench_firstopen log <screen> <program folder> <home folder> <log file>
    // bench_firstopen plain <screen> <data file> <work file> <log file>
    const Screen* child = argc >= 5 ? screenOf(argv[2]) : nullptr;
    if (child && argc == 5 && std::strcmp(argv[1], "open") == 0)
        return openScreen(argc, argv, *child, {QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4])});
    if (child && argc == 6 && std::strcmp(argv[1], "log") == 0)
        return openScreen(argc, argv, *child, {QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4])},
                          argv[5]);
    if (child && argc == 6 && std::strcmp(argv[1], "plain") == 0)
        return plainOpen(*child, argv[3], argv[4], argv[5]);

    bench::Run run(argc, argv);
    if (!run.start())
        return 1;
    const QString dataFile = DataFile, workFile = WorkFile;
    const bench::Writes dataWrites = bench::writesOf(DataDB.handle()), workWrites = bench::writesOf(WorkDB.handle());
    {
        bench::RawSqlite raw(dataFile.toStdString());
        for (const char* sql : kGenerate)
            if (!raw.ok() || !raw.exec(sql))
                return 1;
    }
    CloseSystem();  // the children take the data folder

    std::printf("first open over %d rows, each sample a process of its own (%d samples, the sides in turn)\n", kRows,
                kSamples);
    std::printf("both sides: data file %s; work file %s\n", dataWrites.text().c_str(), workWrites.text().c_str());
    for (const Screen& s : kScreens) {
        const QString prog = run.folder.places.programDir, home = run.folder.places.homeDir;
        const QString logFile = run.folder.filePath(QStringLiteral("statements-") + s.key);
        const QStringList open = {"open", s.key, prog, home};
        const QStringList plain = {"plain", s.key, dataFile, workFile, logFile};
        // The statements of a start and of the first open; that open leaves
        // the list in the work table, as a last session would. Plain's
        // first open, on the table emptied, must leave the same rows.
        bench::StartLog log;
        if (!bench::childSpent({"log", s.key, prog, home, logFile}) || !bench::readStartLog(logFile, &log))
            return 1;
        const bench::RawRows mine = workRows(s, workFile);
        if (mine.size() != size_t(kRows) || !emptyWorkTable(s, workFile) || !bench::childSpent(plain) ||
            !bench::sameRows(s.table, mine, workRows(s, workFile)))
            return 1;
        Side screen, raw;
        for (int i = 0; i < kSamples; ++i)
            if (!screen.add(bench::childSpent(open)) || !raw.add(bench::childSpent(plain)))
                return 1;
        std::printf(" %s (%s), median (fastest to slowest):\n", s.form, s.table);
        screen.print("screen, to grid painted");
        raw.print(QStringLiteral("plain, the open's %1 statements").arg(log.then.size()).toUtf8().constData());
        std::printf("  %-34s %7.2f %29s %7.2f   (plain: after the start's %zu statements run untimed on its new "
                    "connections; no widgets)\n",
                    "ratio", bench::median(screen.wall) / bench::median(raw.wall), "",
                    bench::median(screen.cpu) / bench::median(raw.cpu), log.start.size());
    }
    return 0;
}
