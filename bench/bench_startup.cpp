// Start-up to the shown main menu: folder choice, the folder lock, both files
// opened and checked, company settings loaded, main menu created and shown.
// Measures the whole program as a process, from its start to the first paint
// of its main menu, against the smallest Qt Widgets program showing one
// window measured the same way (both end after their first paint when the
// environment variable VOK_QUIT_AFTER_FIRST_PAINT is set; the program runs
// from a copy in a temporary program folder, whose data folder its first
// start creates). Then, inside this process: the first start (the files are
// created), later starts on the same folder, and starts on a data file of
// realistic size (100,000 estimates of ten lines, 10,000 customers and
// products): after a clean end, and after an unclean one (the lock file of a
// copy that died left behind), when both files are checked whole; beside
// plain SQLite opening that file and checking it whole.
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
#include "BenchSupport.h"
#include <algorithm>
#include <cstdio>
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

// The program and the one-window program as processes, to their first paint.
bool processStarts()
{
    QTemporaryDir tmp;
    QDir(tmp.path()).mkpath("prog/data");
    QDir(tmp.path()).mkpath("home");
    const QString program = tmp.filePath("prog/PrjVok");
    if (!QFile::copy(QStringLiteral(VOK_PROGRAM), program)) {
        std::fprintf(stderr, "cannot copy %s\n", VOK_PROGRAM);
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VOK_QUIT_AFTER_FIRST_PAINT", "1");
    env.insert("HOME", tmp.filePath("home"));
    if (!env.contains("QT_QPA_PLATFORM"))
        env.insert("QT_QPA_PLATFORM", "offscreen");

    const double first = runOnce(program, env);  // creates the data and work files
    if (first < 0)
        return false;
    std::vector<double> vok, qt;
    for (int i = 0; i < 15; ++i) {
        const double a = runOnce(program, env);
        const double b = runOnce(QStringLiteral(VOK_ONE_WINDOW), env);
        if (a < 0 || b < 0)
            return false;
        vok.push_back(a);
        qt.push_back(b);
    }
    const double mv = bench::median(vok), mq = bench::median(qt);
    std::printf("start-up, process to the first paint (median of 15, %s):\n", qPrintable(env.value("QT_QPA_PLATFORM")));
    std::printf("  first start (files created)          %7.1f ms\n", first);
    std::printf("  PrjVok to its shown main menu        %7.1f ms   (max %.1f ms, budget 200 ms)\n", mv,
                bench::maxOf(vok));
    std::printf("  a Qt Widgets program with one window %7.1f ms\n", mq);
    std::printf("  ratio                                %7.2f\n", mv / mq);
    return true;
}

}  // namespace

static double startOnce(const StartupPlaces& places, bool afterUncleanEnd = false)
{
    if (afterUncleanEnd) {
        // What a copy that was killed leaves: its lock file (here as a kill
        // between making it and writing it leaves it, empty).
        QDir().mkpath(places.programDir + "/data");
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

// Fills the data file of the started system with stored estimates and masters.
static bool fill()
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
    vk::Transaction tx(DataDB);
    for (const char* sql : steps)
        if (!tx.ok() || !DataDB.exec(QString::fromUtf8(sql)))
            return false;
    return tx.commit();
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    if (!processStarts())
        return 1;
    const bench::Folder tmp;
    const StartupPlaces& places = tmp.places;

    const double first = startOnce(places);
    std::vector<double> runs;
    for (int i = 0; i < 20; ++i)
        runs.push_back(startOnce(places));

    std::printf("start-up inside this process, first start (files created): %.1f ms\n", first);
    std::printf("start-up to shown main menu: median %.1f ms, max %.1f ms (budget 200 ms)\n",
                bench::median(runs), bench::maxOf(runs));

    if (!tmp.start() || !fill()) {
        std::fprintf(stderr, "filling the data file failed: %s\n", qPrintable(DataDB.lastError()));
        return 1;
    }
    const QString dataFile = DataFile;
    CloseSystem();
    std::vector<double> clean, unclean, plainOpen, plainCheck;
    for (int i = 0; i < 5; ++i)
        clean.push_back(startOnce(places));
    for (int i = 0; i < 5; ++i)
        unclean.push_back(startOnce(places, true));
    for (int i = 0; i < 5; ++i) {
        plainOpen.push_back(bench::timeMs([&] {
            vk::Database db;
            if (!db.openExisting(dataFile) || !db.scalar("select count(*) from 自社情報").isValid())
                std::fprintf(stderr, "plain open failed\n");
        }));
        plainCheck.push_back(bench::timeMs([&] {
            vk::Database db;
            if (!db.openExisting(dataFile) || db.scalar("PRAGMA quick_check").toString() != "ok")
                std::fprintf(stderr, "plain check failed\n");
        }));
    }
    std::printf("start-up on %.0f MB of data (100,000 estimates):\n", QFileInfo(dataFile).size() / 1e6);
    std::printf("  after a clean end                    median %7.1f ms, max %7.1f ms (budget 200 ms)\n",
                bench::median(clean), bench::maxOf(clean));
    std::printf("  plain SQLite: open, read one row     median %7.1f ms\n", bench::median(plainOpen));
    std::printf("  after an unclean end (whole check)   median %7.1f ms, max %7.1f ms\n", bench::median(unclean),
                bench::maxOf(unclean));
    std::printf("  plain SQLite: open, quick_check      median %7.1f ms\n", bench::median(plainCheck));
    return 0;
}
