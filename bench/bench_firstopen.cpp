// The first open of the customer screen and of the product screen over
// 10,000 customers and 10,000 products, as a user meets it: the program has
// started and shows its main menu, the work table still holds the list the
// last session left, and the screen is opened for the first time in the
// process. Measured from the open to the first paint of the screen's grid,
// each sample in a process of its own.
//
// Beside it, plain SQLite through its C library, each sample in a process
// of its own too, doing the work the screen must do: the rows of the master
// read from the data file in the screen's order (customers by code, products
// by name) and written into the work table the grid is bound to, in one
// transaction, under the journal and synchronous settings the program runs
// its connections with (its files opened and their schema read beforehand,
// as the program has them at start-up), then the first screenful read back
// from the work table. Plain SQLite copies the rows in two ways: read and
// written one by one (the yardstick), and in one INSERT … SELECT with the
// data file attached (as the program copies them).
//
// Prints the median, the fastest and the slowest of each, and the ratios of
// the medians: of the time passed, and of the processor time the process
// used in it (the steadier figure on a busy machine).
#include "BenchSupport.h"
#include "RawSqlite.h"
#include "core/App.h"
#include "core/ModVok.h"
#include "core/Startup.h"
#include "platform/forms/Form.h"
#include "platform/grid/DropDown.h"
#include "platform/grid/Grid.h"

#include <QApplication>
#include <QProcess>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr int kSamples = 9;
constexpr int kScreenful = 40;  // more rows than the grid shows at once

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

// One screen and the plain work beside it.
struct Screen {
    const char* key;     // the child's argument
    const char* form;    // the form's name
    const char* grid;    // its grid's name
    const char* table;   // the work table
    const char* master;  // the master it lists
    const char* fields;  // the fields it copies, the same in both tables
    const char* order;   // the list's order

    std::string select() const { return std::string("select ") + fields + " from " + master + " order by " + order; }
    std::string insert() const
    {
        std::string marks = "?";
        for (const char* c = fields; *c; ++c)
            if (*c == ',')
                marks += ", ?";
        return std::string("insert into ") + table + " (" + fields + ") values (" + marks + ")";
    }
    // The same copy in one statement, the data file attached as "d".
    std::string insertSelect() const
    {
        return std::string("insert into ") + table + " (" + fields + ") select " + fields + " from d." + master +
               " order by " + order;
    }
};

const Screen kScreens[] = {
    {"customers", "Kokyaku", "Grid顧客一覧", "w顧客一覧", "顧客マスタ",
     "code, 顧客名, ふりがな, 郵便番号, 住所1, 住所2, 電話番号, FAX, 顧客区分, 敬称", "code"},
    {"products", "syohin", "Grid商品マスタ", "w商品マスタ", "商品マスタ",
     "code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, ふりがな, 非課税", "商品名, rowid"},
};

const Screen* screenOf(const char* key)
{
    for (const Screen& s : kScreens)
        if (std::strcmp(s.key, key) == 0)
            return &s;
    return nullptr;
}

// Milliseconds passed and milliseconds of processor time used since start.
class Clock {
public:
    Clock()
    {
        wall_.start();
        cpu_ = cpuMs();
    }
    // Prints both on one line, as sample() reads them.
    void print() const { std::printf("%.3f %.3f\n", wall_.nsecsElapsed() / 1e6, cpuMs() - cpu_); }

private:
    static double cpuMs()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }
    QElapsedTimer wall_;
    double cpu_;
};

// The screen shown, to the first paint of its grid (a function of its own
// for a profiler to tell apart); nullptr when it failed.
vk::Form* showAndPaint(const Screen& s)
{
    bench::PaintWatch grid(QString::fromUtf8(s.grid));
    vk::Form* f = vk::Forms::show(QString::fromUtf8(s.form));
    return f && grid.wait() ? f : nullptr;
}

// The child: the program started on the folder, its main menu painted, then
// the screen's first open to the first paint of its grid. Prints the
// milliseconds.
int openScreen(int argc, char** argv, const Screen& s, const StartupPlaces& places)
{
    QApplication app(argc, argv);
    PrepareApplication();
    {
        bench::PaintWatch menu(QStringLiteral("FrmMainMenu"));
        if (StartVok(places) != 0 || !menu.wait())
            return 1;
    }
    const Clock clock;
    vk::Form* f = showAndPaint(s);
    if (!f)
        return 1;
    clock.print();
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

// The child: plain SQLite doing the same rows, read from the data file and
// written into the work table one by one, or (insertSelect) in one
// INSERT … SELECT with the data file attached. Prints the milliseconds.
int plainCopy(const Screen& s, const std::string& dataFile, const std::string& workFile, const bench::Writes& dataWrites,
              const bench::Writes& workWrites, bool insertSelect)
{
    bench::RawSqlite data(dataFile), work(workFile);
    // Each connection writes as the program's to its file does, and has
    // read its schema.
    if (!data.ok() || !work.ok() || !bench::sameWrites(data, dataWrites) || !bench::sameWrites(work, workWrites) ||
        !work.exec("select count(*) from sqlite_master") || !data.exec("select count(*) from sqlite_master"))
        return 1;

    const Clock clock;
    int copied = 0;
    if (insertSelect) {
        if (!work.exec("attach database ? as d", {dataFile}) || !work.exec("begin immediate") ||
            !work.exec(std::string("delete from ") + s.table) || !work.exec(s.insertSelect()))
            return 1;
        copied = sqlite3_changes(work.handle());
        if (!work.exec("commit") || !work.exec("detach database d"))
            return 1;
    } else {
        sqlite3_stmt* sel = data.stmt(s.select());
        sqlite3_stmt* ins = work.stmt(s.insert());
        if (!sel || !ins || !work.exec("begin immediate") || !work.exec(std::string("delete from ") + s.table))
            return 1;
        const int n = sqlite3_column_count(sel);
        while (sqlite3_step(sel) == SQLITE_ROW) {
            for (int c = 0; c < n; ++c)
                sqlite3_bind_value(ins, c + 1, sqlite3_column_value(sel, c));
            if (sqlite3_step(ins) != SQLITE_DONE)
                return 1;
            sqlite3_reset(ins);
            ++copied;
        }
        sqlite3_reset(sel);
        if (!work.exec("commit"))
            return 1;
    }
    const auto first = work.rows(std::string("select rowid, * from ") + s.table + " order by rowid limit " +
                                 std::to_string(kScreenful));
    clock.print();
    return copied == kRows && first.size() == size_t(kScreenful) ? 0 : 1;
}

struct Sample {
    double wall = -1, cpu = -1;
};

// One sample: this program run again as a child; its milliseconds (-1 when
// it failed).
Sample sample(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains("QT_QPA_PLATFORM") && !env.contains("DISPLAY"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "child %s failed (exit %d)\n%s\n", qPrintable(args.join(' ')), p.exitCode(),
                     p.readAllStandardError().constData());
        return {};
    }
    const QStringList figures = QString::fromLatin1(p.readAllStandardOutput()).split(' ');
    bool wall = false, cpu = false;
    Sample s{figures.value(0).toDouble(&wall), figures.value(1).toDouble(&cpu)};
    return wall && cpu ? s : Sample{};
}

// The samples of one side, and its line of figures.
struct Side {
    std::vector<double> wall, cpu;
    bool add(const Sample& s)
    {
        wall.push_back(s.wall);
        cpu.push_back(s.cpu);
        return s.wall >= 0 && s.cpu >= 0;
    }
    void print(const char* what) const
    {
        const auto range = [](const std::vector<double>& v) {
            return std::pair{*std::min_element(v.begin(), v.end()), bench::maxOf(v)};
        };
        const auto [w0, w1] = range(wall);
        const auto [c0, c1] = range(cpu);
        std::printf("  %-22s %7.1f ms (%.1f to %.1f)   processor %7.1f ms (%.1f to %.1f)\n", what,
                    bench::median(wall), w0, w1, bench::median(cpu), c0, c1);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // bench_firstopen open <screen> <program folder> <home folder>
    // bench_firstopen plain|plain-insert-select <screen> <data file> <work file>
    //                 <data journal> <data synchronous> <work journal> <work synchronous>
    if (argc == 5 && std::strcmp(argv[1], "open") == 0) {
        const Screen* s = screenOf(argv[2]);
        return s ? openScreen(argc, argv, *s, {QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4])}) : 2;
    }
    if (argc == 9) {
        const Screen* s = screenOf(argv[2]);
        const bool insertSelect = std::strcmp(argv[1], "plain-insert-select") == 0;
        if (!s || (!insertSelect && std::strcmp(argv[1], "plain") != 0))
            return 2;
        return plainCopy(*s, argv[3], argv[4], {argv[5], std::atoi(argv[6])}, {argv[7], std::atoi(argv[8])},
                         insertSelect);
    }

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

    std::printf("first open over %d rows, each sample a process of its own (%d samples)\n", kRows, kSamples);
    std::printf("both sides: data file %s; work file %s\n", dataWrites.text().c_str(), workWrites.text().c_str());
    for (const Screen& s : kScreens) {
        const QStringList open = {"open", s.key, run.folder.places.programDir, run.folder.places.homeDir};
        const QStringList files = {dataFile,
                                   workFile,
                                   QString::fromStdString(dataWrites.journal),
                                   QString::number(dataWrites.synchronous),
                                   QString::fromStdString(workWrites.journal),
                                   QString::number(workWrites.synchronous)};
        const QStringList plain = QStringList{"plain", s.key} + files;
        const QStringList plainInsert = QStringList{"plain-insert-select", s.key} + files;
        // The first open leaves the list in the work table, as a last session would.
        if (sample(open).wall < 0)
            return 1;
        Side screen, raw, rawInsert;
        for (int i = 0; i < kSamples; ++i)
            if (!screen.add(sample(open)) || !raw.add(sample(plain)) || !rawInsert.add(sample(plainInsert)))
                return 1;
        std::printf(" %s (%s), median (fastest to slowest):\n", s.form, s.table);
        screen.print("screen, to grid painted");
        raw.print("plain, row by row");
        rawInsert.print("plain, INSERT … SELECT");
        const auto ratio = [&](const char* what, const Side& plainSide) {
            std::printf("  %-22s %7.2f %29s %7.2f\n", what, bench::median(screen.wall) / bench::median(plainSide.wall),
                        "", bench::median(screen.cpu) / bench::median(plainSide.cpu));
        };
        ratio("ratio to row by row", raw);
        ratio("ratio to INSERT … SELECT", rawInsert);
    }
    return 0;
}
