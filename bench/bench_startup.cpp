// Start-up to the shown main menu: folder choice, the folder lock, both files
// opened and checked, company settings loaded, main menu created and shown.
// Measured on an empty data folder (as the first start leaves it) and on a
// data file of realistic size (10,000 customers and products, 100,000
// estimates of ten lines), each two ways:
// - the whole program as a process, from its start to the first paint of its
//   main menu, beside the smallest Qt Widgets program showing one window
//   measured the same way (both end after their first paint when the
//   environment variable VOK_QUIT_AFTER_FIRST_PAINT is set; the program runs
//   from a copy in a temporary program folder, whose data folder its first
//   start creates);
// - the start inside this process, beside plain SQLite (its C library)
//   opening the same two files and doing what a start must do: check that
//   each is a file of this system and of which schema, read the work file's
//   management row and the company settings.
// A full check of the data file (quick_check) is shown for comparison, and
// on the large data file the start after an unclean end (the lock file of a
// copy that died left behind), which checks both files whole, beside it.
#include "BenchSupport.h"
#include "RawSqlite.h"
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
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// Milliseconds from starting the process to its end; -1 when it failed.
double runOnce(const QString& program, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s did not end cleanly (exit %d)\n%s\n", qPrintable(program), p.exitCode(),
                     p.readAllStandardError().constData());
        p.kill();
        p.waitForFinished();
        return -1;
    }
    return t.nsecsElapsed() / 1e6;
}

// The program and the one-window program as processes, to their first
// paint: medians of 15 runs each, and the longest run of the program.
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

// What a start must do with the two files, by plain SQLite: open each, see
// that it is a file of this system (its key table) and which schema it has,
// read the management row of the work file (and set the work file's way of
// writing) and the company settings of the data file.
double plainStart(const QString& dataDir)
{
    return bench::timeMs([&] {
        bench::RawSqlite work((dataDir + "/VokWork2K.mdb").toStdString());
        bool ok = work.ok() && !work.rows("select count(*) from sqlite_master where type = 'table' and name = '管理'").empty() &&
                  !work.rows("PRAGMA user_version").empty() && work.setWrites("wal", 1) &&
                  !work.rows("select * from 管理 order by rowid").empty();
        bench::RawSqlite data((dataDir + "/VokData2K.mdb").toStdString());
        ok = ok && data.ok() &&
             !data.rows("select count(*) from sqlite_master where type = 'table' and name = '自社情報'").empty() &&
             !data.rows("PRAGMA user_version").empty() && !data.rows("select * from 自社情報 limit 1").empty();
        if (!ok)
            std::fprintf(stderr, "plain start failed\n");
    });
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

static double startOnce(const StartupPlaces& places, bool afterUncleanEnd = false)
{
    if (afterUncleanEnd) {
        // What a copy that was killed leaves: its lock file (here as a kill
        // between making it and writing it leaves it, empty).
        QFile lock(DataFolderLockFile(places.programDir + "/data/"));
        if (!lock.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write the lock file\n");
            std::exit(1);
        }
    }
    QElapsedTimer t;
    t.start();
    QString err;
    if (!StartupSystem(places, &err)) {
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(err));
        std::exit(1);
    }
    vk::Forms::show("FrmMainMenu");
    QApplication::processEvents();
    const double ms = t.nsecsElapsed() / 1e6;
    vk::Forms::unloadAll();
    CloseSystem();
    return ms;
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

// One data set: the program as a process beside the one-window program, and
// the start in this process beside plain SQLite; medians.
static bool report(const char* what, const QString& program, const QProcessEnvironment& env,
                   const StartupPlaces& places, const QString& dataDir)
{
    const auto processes = processStarts(program, env);
    if (!processes)
        return false;
    std::vector<double> inside, plain, check;
    for (int i = 0; i < 15; ++i) {
        inside.push_back(startOnce(places));
        plain.push_back(plainStart(dataDir));
        check.push_back(plainCheck(dataDir + "/VokData2K.mdb"));
    }
    std::printf("start-up on %s (data file %.1f MB; median of 15, %s):\n", what,
                QFileInfo(dataDir + "/VokData2K.mdb").size() / 1e6, qPrintable(env.value("QT_QPA_PLATFORM")));
    bench::printBeside("PrjVok, process to its shown main menu", processes->program, processes->oneWindow,
                       QStringLiteral("max %1 ms; budget 200 ms").arg(processes->programMax, 0, 'f', 1).toUtf8().constData(),
                       "Qt one window");
    bench::printBeside("start-up in this process", bench::median(inside), bench::median(plain),
                       QStringLiteral("max %1 ms").arg(bench::maxOf(inside), 0, 'f', 1).toUtf8().constData());
    bench::printAlone("  (a full check of the data file, plain SQLite)", bench::median(check), "PRAGMA quick_check");
    return true;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallFontSubstitutions();

    // The first start inside this process creates the files.
    {
        const bench::Folder fresh;
        bench::printAlone("start-up in this process, first start (files created)", startOnce(fresh.places));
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
    if (!report("an empty data folder", program, env, places, dataDir))
        return 1;
    double filling = 0;
    bool filled = false;
    filling = bench::timeMs([&] { filled = fill(dataDir + "/VokData2K.mdb"); });
    if (!filled) {
        std::fprintf(stderr, "filling the data file failed\n");
        return 1;
    }
    std::printf("(filled 10,000 customers, 10,000 products, 100,000 estimates of ten lines in %.0f ms)\n", filling);
    if (!report("10,000 customers and products, 100,000 estimates", program, env, places, dataDir))
        return 1;
    std::vector<double> unclean, check;
    for (int i = 0; i < 5; ++i) {
        unclean.push_back(startOnce(places, true));
        check.push_back(plainCheck(dataDir + "/VokData2K.mdb"));
    }
    bench::printBeside("start-up after an unclean end (whole check)", bench::median(unclean), bench::median(check),
                       QStringLiteral("median of 5, max %1 ms").arg(bench::maxOf(unclean), 0, 'f', 1).toUtf8().constData(),
                       "quick_check");
    return 0;
}
