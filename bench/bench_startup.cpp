// Start-up to the shown main menu: folder choice, the folder lock, both files
// opened and checked, company settings loaded, main menu created and shown.
// Measured on an empty data folder (as the first start leaves it) and on a
// data file of realistic size (10,000 customers and products, 100,000
// estimates of ten lines), each two ways:
// - the whole program as a process, from its start to the first paint of its
//   main menu, beside the smallest Qt Widgets program showing the menu's
//   window with its texts, started with the program's own application
//   settings (qt_one_window.cpp: fontconfig on a thread of its own, the
//   program's font, font substitutions and translations; it opens no file),
//   measured the same way, the two in turn (both end after their first paint
//   when the environment variable VOK_QUIT_AFTER_FIRST_PAINT is set; the
//   program runs from a copy in a temporary program folder, whose data
//   folder its first start creates). Times move by 2x from run to run on a
//   shared machine: the instructions each process runs, counted by
//   valgrind's callgrind (a few runs of each, in turn), give the steady
//   ratio beside the time;
// - inside this process, in two parts, each beside its like, in turn:
//   the system's start (no window) beside plain SQLite (its C library) doing
//   what the start does with the folder and the files: the
//   folder's lock taken as the program takes it (the lock file opened, made
//   when missing, flock, its owner written), the data folder swept for what
//   dead runs leave (its listings and the names looked for), then every
//   statement the start ran on each file it opened, from the opening on
//   (taken from one untimed start by SQLite's trace of each connection the
//   start opens: the schema and table checks, each table's first row, the
//   page count and page size against the file's size from stat() for a file
//   not in WAL mode, the settings read), on connections opened as the
//   program opens them; then the main menu built and shown, to its first
//   paint, beside the same yardstick window (MenuWindow.h) built and shown
//   in this process to its first paint. Under valgrind (callgrind-sides.sh
//   counts the instructions of each side) the processes are left out.
// A full check of the data file (quick_check) is shown for comparison,
// timed on its own; and on the large data file the start after an unclean
// end (the lock file of a copy that died left behind), which checks both
// files whole, beside plain SQLite doing that start's work the same way.
#include "BenchSupport.h"
#include "MenuWindow.h"
#include "RawSqlite.h"
#include "StatementLog.h"
#include "core/App.h"
#include "core/FrmMainMenu.h"
#include "core/ModVok.h"
#include "core/Startup.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs a process to its end; false (with a message) when it did not end
// cleanly within the time given.
bool runToEnd(const QString& program, const QStringList& args, const QProcessEnvironment& env, int timeoutMs)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    if (p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    std::fprintf(stderr, "%s %s did not end cleanly (exit %d)\n%s\n", qPrintable(program), qPrintable(args.join(' ')),
                 p.exitCode(), p.readAllStandardError().constData());
    p.kill();
    p.waitForFinished();
    return false;
}

// Milliseconds from starting the process to its end; -1 when it failed.
double runOnce(const QString& program, const QProcessEnvironment& env)
{
    QElapsedTimer t;
    t.start();
    return runToEnd(program, {}, env, 30000) ? t.nsecsElapsed() / 1e6 : -1;
}

// The program and the one-window program as processes, in turn, to their
// first paint: medians of 15 runs each, and the longest run of the program.
struct ProcessFigures {
    double program = 0, programMax = 0, oneWindow = 0;
};

std::optional<ProcessFigures> processStarts(const QString& program, const QProcessEnvironment& env)
{
    std::vector<double> vok, qt;
    for (int i = 0; i < 15; ++i) {
        const double a = runOnce(program, env);
        const double b = runOnce(QStringLiteral(VOK_ONE_WINDOW), env);
        if (a < 0 || b < 0)
            return std::nullopt;
        vok.push_back(a);
        qt.push_back(b);
    }
    return ProcessFigures{bench::median(vok), bench::maxOf(vok), bench::median(qt)};
}

// The instructions one run of a process to its first paint costs, counted
// by callgrind (every thread, from the process's first instruction to its
// end); -1 (with a message) when the run failed.
double instructionsOnce(const QString& valgrind, const QString& program, const QProcessEnvironment& env,
                        const QString& outFile)
{
    QFile::remove(outFile);
    if (!runToEnd(valgrind, {QStringLiteral("--tool=callgrind"), QStringLiteral("--callgrind-out-file=") + outFile, program},
                  env, 300000))
        return -1;
    QFile out(outFile);
    if (out.open(QIODevice::ReadOnly))
        while (!out.atEnd()) {
            const QByteArray line = out.readLine().trimmed();
            if (line.startsWith("summary:") || line.startsWith("totals:"))
                return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble();
        }
    std::fprintf(stderr, "no instruction count in %s\n", qPrintable(outFile));
    return -1;
}

// The instructions of the program and of the one-window program to their
// first paint: medians of three runs of each, in turn. Zeros when valgrind is
// not installed; nullopt when a run failed.
struct Instructions {
    double program = 0, oneWindow = 0;
};

std::optional<Instructions> instructions(const QString& program, const QProcessEnvironment& env, const QString& dir)
{
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty())
        return Instructions{};
    std::vector<double> vok, qt;
    for (int i = 0; i < 3; ++i) {
        vok.push_back(instructionsOnce(valgrind, program, env, dir + QStringLiteral("/callgrind.program")));
        qt.push_back(instructionsOnce(valgrind, QStringLiteral(VOK_ONE_WINDOW), env, dir + QStringLiteral("/callgrind.qt")));
        if (vok.back() < 0 || qt.back() < 0)
            return std::nullopt;
    }
    return Instructions{bench::median(vok), bench::median(qt)};
}

// ---- the statements of a start ----------------------------------------------------------
//
// Every connection opened while the log records is traced from its opening
// on (an automatic extension of SQLite runs for each new connection, Qt's
// included): its statements are kept with the connection's place in the
// order of opening, and the file it opened.

struct StartLog {
    std::vector<bench::LoggedStatement> statements;
    std::vector<std::string> files;  // of each connection, in the order of opening
    bool failed = false;
};

// The statements of one run of `start`; false (with a message) when they
// could not be taken.
bool logStart(StartLog& log, const std::function<void()>& start)
{
    bench::StatementLog traced(std::vector<sqlite3*>{});
    const bool ok = bench::traceOpened(traced, start);
    traced.stop();
    log.statements = traced.statements();
    log.files = traced.files();
    log.failed = !ok || !traced.ok();
    if (ok && log.statements.empty())
        std::fprintf(stderr, "the start ran no statement\n");
    return !log.failed && !log.statements.empty();
}

// ---- plain SQLite's start ---------------------------------------------------------------

// The folder's lock as the program takes it: what stands at the path looked
// at, the lock file opened without following a link (made when missing),
// seen to be a plain file, locked, seen to be the file of that name and of
// no other name, what it holds read, this process written in as its owner.
// The descriptor, or -1.
int takeLock(const std::string& path)
{
    struct stat there {};
    if (::lstat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode))
        return -1;
    int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    struct stat held {}, named {};
    char buf[4096];
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        ::lstat(path.c_str(), &named) != 0 || held.st_dev != named.st_dev || held.st_ino != named.st_ino ||
        held.st_nlink != 1 || ::pread(fd, buf, sizeof buf, 0) < 0) {
        ::close(fd);
        return -1;
    }
    // pid, program, host, machine and boot: read where Qt reads them.
    std::string owner = std::to_string(::getpid()) + "\nPrjVok\n";
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    owner += std::string(host) + "\n";
    for (const char* file : {"/etc/machine-id", "/proc/sys/kernel/random/boot_id"}) {
        char id[64] = {};
        const int in = ::open(file, O_RDONLY | O_CLOEXEC);
        if (in >= 0) {
            const ssize_t n = ::read(in, id, sizeof id - 1);
            ::close(in);
            owner += std::string(id, size_t(std::max<ssize_t>(n, 0)));
        }
        if (owner.back() != '\n')
            owner += '\n';
    }
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, owner.data(), owner.size(), 0) != ssize_t(owner.size())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A listing of a folder, each name that matches a pattern looked at.
void listing(const std::string& dir, const std::vector<const char*>& patterns)
{
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    struct stat st {};
    while (const dirent* e = ::readdir(d))
        for (const char* p : patterns)
            if (::fnmatch(p, e->d_name, 0) == 0)
                ::lstat((dir + "/" + e->d_name).c_str(), &st);
    ::closedir(d);
}

// What the start looks for in the data folder: the leftovers of a dead
// backup or restore and of a dead first start, the notices of earlier
// starts, the mark of an unfinished backup, a data file's ".new".
void sweep(const std::string& dir)
{
    struct stat st {};
    listing(dir, {"vokbackup-*", "vokrestore-*"});
    for (const char* name : {"vokdata.lzh", "vokdata.lzh.new", "vokctl"})
        ::lstat((dir + "/" + name).c_str(), &st);
    listing(dir, {".*.tmp*"});
    ::unlink((dir + "/vokstart.notices.new").c_str());
    const int notices = ::open((dir + "/vokstart.notices").c_str(), O_RDONLY | O_CLOEXEC);
    if (notices >= 0)
        ::close(notices);
    ::stat((dir + "/vokbackup.unfinished").c_str(), &st);
    for (const char* side : {"", "-journal", "-wal", "-shm"})
        ::unlink((dir + "/VokData2K.mdb.new" + side).c_str());
}

// The file's name as the program opens it: a URI, for reading and writing.
std::string uriOf(const std::string& path)
{
    return (QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded) + "?mode=rw").toStdString();
}

// Plain SQLite's start: the lock, the sweep, then each file opened where the
// start opened it (seen there first) and the start's statements run on it; a
// file not in WAL mode is held against the pages its page count and page
// size give. The connections and the lock are let go after the timing.
// Milliseconds, or -1 (with a message) when a step failed.
double plainStart(const QString& dataDir, const StartLog& log, const std::string& what)
{
    const std::string dir = dataDir.toStdString();
    std::vector<std::unique_ptr<bench::RawSqlite>> conns(log.files.size());
    int lock = -1;
    bool ok = true;
    const double ms = bench::countedMs([&] {
        lock = takeLock(dir + "/PrjVok.lock");
        ok = lock >= 0;
        if (ok)
            sweep(dir);
        struct stat st {};
        struct Pages {
            long long count = 0, size = 0;
            bool wal = false;
        };
        std::vector<Pages> pages(log.files.size());
        bench::RawRows rows;
        for (size_t i = 0; ok && i < log.statements.size(); ++i) {
            const bench::LoggedStatement& s = log.statements[i];
            auto& conn = conns[s.side];
            if (!conn) {
                ok = ::stat(log.files[s.side].c_str(), &st) == 0 && S_ISREG(st.st_mode);
                conn = std::make_unique<bench::RawSqlite>(uriOf(log.files[s.side]), false);
                ok = ok && conn->ok();
                if (!ok)
                    break;
            }
            rows.clear();
            ok = conn->run(s.sql, s.values, &rows);
            const bench::RawValue first = rows.empty() || rows[0].empty() ? bench::RawValue() : rows[0][0];
            Pages& p = pages[s.side];
            if (s.sql == "PRAGMA journal_mode")
                p.wal = first == bench::RawValue(std::string("wal"));
            else if (s.sql == "PRAGMA page_count" && std::holds_alternative<long long>(first))
                p.count = std::get<long long>(first);
            else if (s.sql == "PRAGMA page_size" && std::holds_alternative<long long>(first)) {
                p.size = std::get<long long>(first);
                ok = ok && !p.wal && ::stat(log.files[s.side].c_str(), &st) == 0 && st.st_size >= p.count * p.size;
            }
        }
    }, "plain: " + what);
    conns.clear();
    if (lock >= 0) {
        ::unlink((dir + "/PrjVok.lock").c_str());
        ::close(lock);
    }
    if (!ok) {
        std::fprintf(stderr, "plain start failed\n");
        return -1;
    }
    return ms;
}

// A full check of the data file by plain SQLite.
double plainCheck(const QString& dataFile)
{
    return bench::timeMs([&] {
        bench::RawSqlite data(dataFile.toStdString());
        const auto r = data.rows("PRAGMA quick_check");
        if (r.empty() || !std::holds_alternative<std::string>(r[0][0]) || std::get<std::string>(r[0][0]) != "ok")
            std::fprintf(stderr, "plain check failed\n");
    });
}

}  // namespace

// What a copy that was killed leaves: its lock file (here as a kill
// between making it and writing it leaves it, empty).
static void leaveLockFile(const QString& dataDir)
{
    QFile lock(DataFolderLockFile(dataDir));
    if (!lock.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write the lock file\n");
        std::exit(1);
    }
}

// The system started on the folder: the folder's lock, both files opened
// and checked, company settings loaded (no window).
static void systemStart(const StartupPlaces& places)
{
    QString err;
    if (!StartupSystem(places, &err)) {
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(err));
        std::exit(1);
    }
}

// The main menu built and shown, its events run until its first paint.
static void showMenu()
{
    bench::PaintWatch menu(QStringLiteral("FrmMainMenu"));
    vk::Forms::show("FrmMainMenu");
    if (!menu.wait()) {
        std::fprintf(stderr, "the main menu was not painted\n");
        std::exit(1);
    }
}

// The yardstick of the menu in this process: the menu's window as the
// smallest Qt program lays it out (MenuWindow.h), built and shown, its
// events run until its first paint; milliseconds (the window closed after
// the timing).
static double yardstickShown()
{
    std::unique_ptr<bench::MenuWindow> w;
    return bench::countedMs(
        [&] {
            bench::PaintWatch painted(QStringLiteral("MenuWindow"));
            w = std::make_unique<bench::MenuWindow>();
            w->show();
            if (!painted.wait()) {
                std::fprintf(stderr, "the yardstick window was not painted\n");
                std::exit(1);
            }
        },
        "Qt menu window: main menu shown");
}

// Milliseconds of one start in this process: the system started (counted
// under callgrind as `what`), then the main menu shown; the system is
// closed again after the timing.
struct InProcess {
    double system = 0, menu = 0;
};

static InProcess startOnce(const StartupPlaces& places, const std::string& what, bool afterUncleanEnd = false)
{
    if (afterUncleanEnd)
        leaveLockFile(places.programDir + "/data/");
    InProcess t;
    t.system = bench::countedMs([&] { systemStart(places); }, "program: " + what);
    t.menu = bench::countedMs(showMenu, "program: main menu shown");
    vk::Forms::unloadAll();
    CloseSystem();
    return t;
}

// Fills a data file with stored estimates and masters, by plain SQLite in one
// transaction.
static bool fill(const QString& dataFile)
{
    const char* const steps[] = {
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
        "INSERT INTO 顧客マスタ (code, 顧客名, ふりがな, 住所1, 電話番号, 税区分, 税端数) "
        "SELECT i, '顧客' || i || '商店', 'こきゃく' || i, '東京都港区' || i, '03-0000-' || i, '外税', '切り捨て' FROM n",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
        "INSERT INTO 商品マスタ (code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, 非課税, ふりがな) "
        "SELECT i, '商品' || i, '区分' || (i % 20), '個', 1200, 800, 400, 0, 'しょうひん' || i FROM n",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO 見積書ヘッダ (伝票番号, 日付, 顧客コード, 顧客名, 担当者, 税区分, 税端数, 消費税, 税抜計, 金額, 件名) "
        "SELECT i, date('2015-01-01', '+' || (i * 3650 / 100000) || ' days') || ' 10:00:00', i % 10000 + 1, "
        "'顧客' || (i % 10000 + 1) || '商店', '佐藤', '外税', '切り捨て', 3600, 36000, 39600, '件名' || i FROM n",
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999) "
        "INSERT INTO 見積書 (伝票番号, 顧客コード, 担当者, 伝票区分, 日付, 行番号, 商品コード, 商品名, 単位, 単価, 数量, "
        "金額, 仕入単価, 粗利, 非課税, 備考, 小計) "
        "SELECT i / 10 + 1, i % 10000 + 1, '佐藤', 1, '2020-01-01 10:00:00', i % 10, i % 10000 + 1, "
        "'商品' || (i % 10000 + 1), '個', 1200, 3, 3600, 800, 1200, 0, '備考', 0 FROM n",
    };
    bench::RawSqlite raw(dataFile.toStdString());
    if (!raw.ok() || !raw.exec("begin immediate"))
        return false;
    for (const char* sql : steps)
        if (!raw.exec(sql))
            return false;
    return raw.exec("commit");
}

// The statements of a start (an unclean one: after the lock file of a dead
// copy), from one untimed start of the system; *menuStatements, when given:
// how many the main menu's show ran after it.
static bool logOfStart(StartLog& log, const StartupPlaces& places, bool afterUncleanEnd,
                       size_t* menuStatements = nullptr)
{
    if (afterUncleanEnd)
        leaveLockFile(places.programDir + "/data/");
    const bool ok = logStart(log, [&] { systemStart(places); });
    if (ok && menuStatements) {
        bench::StatementLog menu(bench::programConnections());
        showMenu();
        menu.stop();
        *menuStatements = menu.statements().size();
    }
    vk::Forms::unloadAll();
    CloseSystem();
    return ok;
}

// One data set: the program as a process beside the one-window program
// (not under valgrind, which counts their instructions itself), and in this
// process the system's start beside plain SQLite's and the main menu beside
// the yardstick window, each two in turn; the data file's full check on its
// own; medians. `key` names the data set in callgrind's counts.
static bool report(const char* what, const char* key, const QString& program, const QProcessEnvironment& env,
                   const StartupPlaces& places, const QString& dataDir)
{
    std::optional<ProcessFigures> processes;
    std::optional<Instructions> counted;
    if (!RUNNING_ON_VALGRIND) {
        processes = processStarts(program, env);
        if (!processes)
            return false;
        counted = instructions(program, env, QFileInfo(dataDir).path());
        if (!counted)
            return false;
    }
    StartLog log;
    size_t menuStatements = 0;
    if (!logOfStart(log, places, false, &menuStatements))
        return false;
    const std::string figure = std::string("start-up, ") + key;
    std::vector<double> system, plain, menu, window, check;
    for (int i = 0; i < 15; ++i) {
        const InProcess t = startOnce(places, figure);
        system.push_back(t.system);
        menu.push_back(t.menu);
        plain.push_back(plainStart(dataDir, log, figure));
        if (plain.back() < 0)
            return false;
        window.push_back(yardstickShown());
    }
    for (int i = 0; i < 5; ++i)
        check.push_back(plainCheck(dataDir + "/VokData2K.mdb"));
    std::printf("start-up on %s (data file %.1f MB; median of 15, the sides in turn, %s):\n", what,
                QFileInfo(dataDir + "/VokData2K.mdb").size() / 1e6, qPrintable(env.value("QT_QPA_PLATFORM")));
    if (processes) {
        const QString counts =
            counted->program > 0
                ? QStringLiteral("instructions %1 M : %2 M, ratio %3 (callgrind, median of 3)")
                      .arg(counted->program / 1e6, 0, 'f', 1)
                      .arg(counted->oneWindow / 1e6, 0, 'f', 1)
                      .arg(counted->program / counted->oneWindow, 0, 'f', 2)
                : QStringLiteral("instructions not counted: valgrind is not installed");
        bench::printBeside("PrjVok, process to its shown main menu", processes->program, processes->oneWindow,
                           QStringLiteral("%1; max %2 ms; budget 200 ms; the yardstick: the menu's texts, the "
                                          "program's font and settings, no file")
                               .arg(counts)
                               .arg(processes->programMax, 0, 'f', 1)
                               .toUtf8()
                               .constData(),
                           "Qt menu window");
    } else {
        std::printf("  (the processes are not measured under valgrind)\n");
    }
    bench::printBeside("in this process: the system started", bench::median(system), bench::median(plain),
                       QStringLiteral("max %1 ms; program: lock, files opened and checked, settings read; plain: "
                                      "lock, sweep, the start's %2 statements; no window on either side")
                           .arg(bench::maxOf(system), 0, 'f', 1)
                           .arg(log.statements.size())
                           .toUtf8()
                           .constData());
    bench::printBeside("  then the main menu shown, to its paint", bench::median(menu), bench::median(window),
                       QStringLiteral("max %1 ms; the yardstick: the menu's texts in a plain Qt window in this "
                                      "process, no file; the menu ran %2 statements")
                           .arg(bench::maxOf(menu), 0, 'f', 1)
                           .arg(menuStatements)
                           .toUtf8()
                           .constData(),
                       "Qt menu window");
    bench::printAlone("  (a full check of the data file, plain SQLite)", bench::median(check),
                      "PRAGMA quick_check, median of 5, timed on its own");
    return true;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    PrepareApplication();

    // The first start inside this process creates the files.
    {
        const bench::Folder fresh;
        const InProcess t = startOnce(fresh.places, "start-up, first");
        bench::printAlone("in this process: first start (files created)", t.system + t.menu,
                          "the system started and the main menu shown, to its paint");
    }

    QTemporaryDir tmp;
    QDir(tmp.path()).mkpath("prog/data");
    QDir(tmp.path()).mkpath("home");
    const QString program = tmp.filePath("prog/PrjVok");
    if (!QFile::copy(QStringLiteral(VOK_PROGRAM), program)) {
        std::fprintf(stderr, "cannot copy %s\n", VOK_PROGRAM);
        return 1;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VOK_QUIT_AFTER_FIRST_PAINT", "1");
    env.insert("HOME", tmp.filePath("home"));
    if (!env.contains("QT_QPA_PLATFORM"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    const double first = runOnce(program, env);  // creates the data and work files
    if (first < 0)
        return 1;
    bench::printAlone("PrjVok, process, first start (files created)", first);

    const StartupPlaces places{tmp.filePath("prog"), tmp.filePath("home")};
    const QString dataDir = tmp.filePath("prog/data");
    if (!report("an empty data folder", "empty data folder", program, env, places, dataDir))
        return 1;
    double filling = 0;
    bool filled = false;
    filling = bench::timeMs([&] { filled = fill(dataDir + "/VokData2K.mdb"); });
    if (!filled) {
        std::fprintf(stderr, "filling the data file failed\n");
        return 1;
    }
    std::printf("(filled 10,000 customers, 10,000 products, 100,000 estimates of ten lines in %.0f ms)\n", filling);
    if (!report("10,000 customers and products, 100,000 estimates", "full data file", program, env, places, dataDir))
        return 1;
    StartLog uncleanLog;
    if (!logOfStart(uncleanLog, places, true))
        return 1;
    std::vector<double> unclean, plainUnclean;
    for (int i = 0; i < 5; ++i) {
        unclean.push_back(startOnce(places, "start-up after an unclean end", true).system);
        leaveLockFile(dataDir);
        plainUnclean.push_back(plainStart(dataDir, uncleanLog, "start-up after an unclean end"));
        if (plainUnclean.back() < 0)
            return 1;
    }
    bench::printBeside("the system started after an unclean end", bench::median(unclean), bench::median(plainUnclean),
                       QStringLiteral("median of 5, the sides in turn, max %1 ms; program: lock, files opened and "
                                      "checked whole, settings read; plain: lock, sweep, the start's %2 statements; "
                                      "no window on either side")
                           .arg(bench::maxOf(unclean), 0, 'f', 1)
                           .arg(uncleanLog.statements.size())
                           .toUtf8()
                           .constData());
    return 0;
}
