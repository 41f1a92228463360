// The estimate screen over a data file of 10,000 customers and 10,000
// products: opening the screen, one line edit with its recalculation, a line
// insert and a subtotal, each on 100 lines. An open is shown beside plain
// SQLite running the statements the open ran (see StatementLog.h; the
// screen's widgets have no plain counterpart, and the line says so), the
// rows both leave in the screen's work tables compared. Like beside like:
// the open in this process again (the sides in turn) beside plain SQLite's
// runs on its open connections; the first open in this process beside plain
// SQLite's first run on new connections; the first open in a fresh process
// (this benchmark started again on the same folder with "--open-once", which
// starts the system, opens the screen once and prints the milliseconds)
// beside plain SQLite's first run in a fresh process ("--plain-open-once":
// the two files opened, then the open's statements run once), the two kinds
// of process in turn. Also that whole program process from its start to its
// end.
#include "BenchSupport.h"
#include "RawSqlite.h"
#include "StatementLog.h"
#include "core/App.h"
#include "core/ModVok.h"
#include "estimate/Mitumori.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool fill()
{
    if (!DataDB.begin())
        return false;
    for (int i = 1; i <= 10000; ++i) {
        if (!DataDB.exec("insert into 顧客マスタ (code, 顧客名, ふりがな, 住所1, クイック読込) values (?, ?, ?, ?, 1)",
                         {i, QString("顧客%1株式会社").arg(i), QString("こきゃく%1").arg(i, 5, 10, QChar('0')),
                          QString("東京都千代田区%1番地").arg(i)}) ||
            !DataDB.exec("insert into 商品マスタ (code, 商品名, 単位, 単価, 仕入単価, 粗利, 非課税, ふりがな) "
                         "values (?, ?, '個', ?, ?, ?, 0, ?)",
                         {i, QString("商品%1").arg(i), 100 + i % 900, 60 + i % 500, 40, QString("しょうひん%1").arg(i)}))
            return false;
    }
    return DataDB.commit();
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

// The work tables an open fills, every row of each, one after the other.
bench::RawRows openedRows(bench::RawSqlite& work)
{
    bench::RawRows all;
    for (const char* table : {"w見積商品", "w見積単位参照", "w摘要参照", "w見積明細"}) {
        all.push_back({std::string(table)});
        for (auto& r : bench::tableRows(work, table))
            all.push_back(std::move(r));
    }
    return all;
}

// The statements of an open, kept in a file for a plain process: the two
// files' settings, then each statement's side, text and expanded text.
bool writeLog(const QString& path, const bench::Writes& data, const bench::Writes& work,
              const std::vector<bench::LoggedStatement>& log)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const auto put = [&f](const std::string& t) {
        f.write(QByteArray::number(qlonglong(t.size())) + '\n');
        f.write(t.data(), qint64(t.size()));
        f.write("\n");
    };
    for (const bench::Writes& w : {data, work}) {
        put(w.journal);
        put(std::to_string(w.synchronous));
    }
    for (const bench::LoggedStatement& st : log) {
        put(std::to_string(st.side));
        put(st.sql);
        put(st.expanded);
    }
    return f.flush();
}

bool readLog(const QString& path, bench::Writes* data, bench::Writes* work, std::vector<bench::LoggedStatement>* log)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bool ok = true;
    const auto get = [&f, &ok]() -> std::string {
        const qint64 n = f.readLine().trimmed().toLongLong(&ok);
        const QByteArray t = f.read(n);
        f.read(1);
        ok = ok && t.size() == n;
        return t.toStdString();
    };
    for (bench::Writes* w : {data, work}) {
        w->journal = get();
        w->synchronous = std::stoi("0" + get());
    }
    while (ok && !f.atEnd()) {
        bench::LoggedStatement st;
        st.side = size_t(std::stoul("0" + get()));
        st.sql = get();
        st.expanded = get();
        if (!ok || !bench::valuesOf(st.sql, st.expanded, &st.values))
            return false;
        log->push_back(std::move(st));
    }
    return ok && !log->empty();
}

// The plain child's part: the two files of the data folder opened, written
// as the program writes them, then the open's statements run once; prints
// the milliseconds of the run.
int plainOpenOnce(char** argv)
{
    bench::Writes dataWrites, workWrites;
    std::vector<bench::LoggedStatement> log;
    if (!readLog(QString::fromLocal8Bit(argv[3]), &dataWrites, &workWrites, &log)) {
        std::fprintf(stderr, "cannot read the open's statements\n");
        return 1;
    }
    const std::string dir = argv[2];
    bench::RawSqlite data(dir + "/data/VokData2K.mdb"), work(dir + "/data/VokWork2K.mdb");
    if (!data.ok() || !work.ok() || !bench::sameWrites(data, dataWrites) || !bench::sameWrites(work, workWrites))
        return 1;
    bool ok = false;
    const double ms = bench::timeMs([&] { ok = bench::replay(log, {&data, &work}); });
    if (!ok)
        return 1;
    std::printf("%.3f\n", ms);
    return 0;
}

// The child's part: the system started on the folder, the screen opened
// once; prints the milliseconds of the open. With a log file, the open's
// statements are written there instead (see writeLog): those of a first
// open in a process, which makes the stores' temporary tables.
int openOnce(int argc, char** argv, const char* logFile = nullptr)
{
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    vk::dlg::Recorder answers;
    QString err;
    if (!StartupSystem({QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])}, &err)) {
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(err));
        return 1;
    }
    const auto show = [] {
        vk::Forms::show("Mitumori");
        QApplication::processEvents();
    };
    if (logFile) {
        bool logged = false;
        const auto log = bench::logOf({bench::handleOf(DataDB), bench::handleOf(WorkDB)}, show, &logged);
        if (!logged || !writeLog(QString::fromLocal8Bit(logFile), bench::writesOf(DataDB.handle()),
                                 bench::writesOf(WorkDB.handle()), log))
            return 1;
        std::printf("0\n");
    } else {
        std::printf("%.3f\n", bench::timeMs(show));
    }
    vk::Forms::unloadAll();
    CloseSystem();
    return 0;
}

// Milliseconds printed by this benchmark run again as a child with the
// arguments; -1 when it failed. *process: the child's whole run.
double childRun(const QStringList& args, double* process = nullptr)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s did not end cleanly: %s\n", qPrintable(args.first()), p.readAllStandardError().constData());
        return -1;
    }
    if (process)
        *process = t.nsecsElapsed() / 1e6;
    bool ok = false;
    const double ms = QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? ms : -1;
}

// Cold opens, in turn: the program's first open in a fresh process (and that
// process's whole run) and plain SQLite's first run of the open's statements
// in a fresh process.
bool coldOpens(const StartupPlaces& places, const QString& log, std::vector<double>& opens,
               std::vector<double>& processes, std::vector<double>& plain)
{
    for (int i = 0; i < 5; ++i) {
        double process = 0;
        const double a = childRun({"--open-once", places.programDir, places.homeDir}, &process);
        const double b = childRun({"--plain-open-once", places.programDir, log});
        if (a < 0 || b < 0)
            return false;
        opens.push_back(a);
        processes.push_back(process);
        plain.push_back(b);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--open-once") == 0)
        return openOnce(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--log-open-once") == 0)
        return openOnce(argc, argv, argv[4]);
    if (argc == 4 && qstrcmp(argv[1], "--plain-open-once") == 0)
        return plainOpenOnce(argv);
    bench::Run run(argc, argv);
    vk::dlg::Recorder answers;  // no message box waits for a person
    if (!run.start("customers and products", fill))
        return 1;
    const bench::Writes dataWrites = bench::writesOf(DataDB.handle()), workWrites = bench::writesOf(WorkDB.handle());

    // The children start the system on the same folder: this process lets it
    // go meanwhile. The statements of a first open in a process come from a
    // child of their own.
    CloseSystem();
    const QString firstLog = run.folder.filePath("first-open-statements");
    if (childRun({"--log-open-once", run.folder.places.programDir, run.folder.places.homeDir, firstLog}) < 0)
        return 1;
    std::vector<double> coldOpen, coldProcess, coldPlain;
    if (!coldOpens(run.folder.places, firstLog, coldOpen, coldProcess, coldPlain) || !run.start())
        return 1;

    const auto show = [] {
        vk::Forms::show("Mitumori");
        QApplication::processEvents();
    };
    const auto unload = [] {
        if (vk::Form* f = vk::Forms::get("Mitumori"))
            vk::Forms::unload(f);
    };
    // The first open in this process beside plain SQLite's first run of a
    // first open's statements on new connections, their rows compared.
    const double firstOpen = bench::timeMs(show);
    double plainFirst = 0;
    {
        bench::Writes d, w;
        std::vector<bench::LoggedStatement> first;
        bench::Plain fresh;
        if (!readLog(firstLog, &d, &w, &first) || !fresh.ok())
            return 1;
        const bench::RawRows mine = openedRows(fresh.work);
        bool ok = false;
        plainFirst = bench::timeMs([&] { ok = bench::replay(first, {&fresh.data, &fresh.work}); });
        if (!ok || !bench::sameRows("first open", mine, openedRows(fresh.work)) ||
            !bench::replay(first, {&fresh.data, &fresh.work}, true))
            return 1;
    }

    // Opens again in this process, the sides in turn (the screen closed
    // untimed before each): the statements of a later open, on plain
    // connections that hold the temporary tables this process's hold.
    unload();
    bool logged = false;
    const std::vector<sqlite3*> program = {bench::handleOf(DataDB), bench::handleOf(WorkDB)};
    const auto log = bench::logOf(program, show, &logged);
    if (!logged)
        return 1;
    bench::Sides again;
    {
        bench::Plain plain;
        if (!plain.ok() || !bench::sameTemporaries(program[0], plain.data) ||
            !bench::sameTemporaries(program[1], plain.work))
            return 1;
        const bench::RawRows mine = openedRows(plain.work);
        if (!bench::replay(log, {&plain.data, &plain.work}, true) ||
            !bench::sameRows("open again", mine, openedRows(plain.work)))
            return 1;
        again = bench::alternate(10, show, [&] { return bench::replay(log, {&plain.data, &plain.work}); }, unload);
        if (!again.ok)
            return 1;
    }
    auto* f = qobject_cast<Mitumori*>(vk::Forms::get("Mitumori"));
    if (!f || f->DD商品名->rowCount() != 10000 || f->cmb顧客名->count() != 10000) {
        std::fprintf(stderr, "the screen did not load its lists\n");
        return 1;
    }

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
    if (!answers.messages.isEmpty())
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(answers.messages.first().text));

    const auto spread = [](const std::vector<double>& v, const char* budget) {
        return QStringLiteral("max %1 ms%2").arg(bench::maxOf(v), 0, 'f', 2).arg(budget).toUtf8();
    };
    const QByteArray plainDoes = "plain: the open's statements (no widgets), ";
    std::printf("estimate screen over 10,000 customers and products (medians; data file: %s; work file: %s):\n",
                dataWrites.text().c_str(), workWrites.text().c_str());
    bench::printBeside("open, first in a fresh process (5 processes)", bench::median(coldOpen), bench::median(coldPlain),
                       (spread(coldOpen, "; budget 200 ms; ") + plainDoes + "first run in a fresh process").constData());
    bench::printAlone("  that process, start to end", bench::median(coldProcess), spread(coldProcess, "").constData());
    bench::printBeside("open, first in this process", firstOpen, plainFirst,
                       (plainDoes + "first run on new connections").constData());
    bench::printBeside("open, again in this process (10 more)", again.program, again.plain,
                       (QStringLiteral("max %1 ms; budget 200 ms; ").arg(again.programMax, 0, 'f', 2).toUtf8() + plainDoes +
                        "the sides in turn")
                           .constData());
    bench::printAlone("line edit with recalculation, 100 lines", bench::median(edits), spread(edits, "; budget 16 ms").constData());
    bench::printAlone("line insert, 100 lines", bench::median(inserts), spread(inserts, "").constData());
    bench::printAlone("subtotal, 100 lines", bench::median(subtotals), spread(subtotals, "").constData());
    vk::Forms::unloadAll();
    return 0;
}
