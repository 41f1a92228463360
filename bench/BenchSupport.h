#pragma once
// What the benchmarks share: a temporary program folder whose data folder is
// set up as at a first start and filled with generated rows, the program's
// start around it, and medians of timed runs.
#include "core/App.h"
#include "core/ModVok.h"
#include "core/Startup.h"
#include "RawSqlite.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <valgrind/callgrind.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// A program folder prog/ and a home folder home/ in a temporary folder.
struct Folder {
    QTemporaryDir tmp;
    StartupPlaces places;
    Folder()
    {
        QDir(tmp.path()).mkpath("prog/data");
        QDir(tmp.path()).mkpath("home");
        places = {tmp.path() + "/prog", tmp.path() + "/home"};
    }
    QString filePath(const QString& name) const { return tmp.filePath(name); }
    // Starts the system on the folder (files created on the first start);
    // false after telling why on stderr.
    bool start() const
    {
        QString err;
        if (StartupSystem(places, &err))
            return true;
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(err));
        return false;
    }
    // Starts the system, then fills its files by generate (the rows of
    // `what`); false after telling why on stderr.
    bool start(const char* what, const std::function<bool()>& generate) const
    {
        if (!start())
            return false;
        if (generate())
            return true;
        const QString why = DataDB.lastError();
        std::fprintf(stderr, "generating the %s failed%s%s\n", what, why.isEmpty() ? "" : ": ", qPrintable(why));
        return false;
    }
};

// A benchmark of the program's screens and reports: Qt's widgets with the
// program's own application settings (font, substitutions, translations),
// over a temporary folder. The system is
// closed (files and the folder's lock) before the folder goes.
struct Run {
    Run(int& argc, char** argv) : app(argc, argv) { PrepareApplication(); }
    ~Run() { CloseSystem(); }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    bool start() const { return folder.start(); }
    bool start(const char* what, const std::function<bool()>& generate) const { return folder.start(what, generate); }

    QApplication app;
    Folder folder;
};

// Writes generated rows into the data file in one transaction: the
// statement sql, prepared once, bound to row(1) ... row(n) in turn. False on
// the first failure, its reason in DataDB.lastError().
inline bool fillData(const QString& sql, int n, const std::function<QVariantList(int)>& row)
{
    if (!DataDB.begin())
        return false;
    QSqlQuery q(DataDB.handle());
    const auto failed = [&q] {
        DataDB.setError(q.lastError().text());
        DataDB.rollback();
        return false;
    };
    if (!q.prepare(sql))
        return failed();
    for (int i = 1; i <= n; ++i) {
        const QVariantList values = row(i);
        for (int c = 0; c < values.size(); ++c)
            q.bindValue(c, values.at(c));
        if (!q.exec())
            return failed();
    }
    return DataDB.commit();
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double maxOf(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// Milliseconds of one run of f.
inline double timeMs(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// Milliseconds of processor time this process has used (all its threads).
inline double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Milliseconds passed and milliseconds of processor time used by one run of f.
struct Spent {
    double wall = 0, cpu = 0;
};
inline Spent spentOn(const std::function<void()>& f)
{
    const double cpu = cpuMs();
    const double wall = timeMs(f);
    return {wall, cpuMs() - cpu};
}

// Under valgrind's callgrind started with --collect-atstart=no (see
// callgrind-sides.sh beside this file), only the runs of f are collected,
// each dumped on its own under `name` (its side and its figure, such as
// "program: store save" and "plain: store save"): the instructions of each
// side, the steady figure where times move with the machine's load.
// Outside valgrind the requests cost a few instructions.
inline Spent countedSpent(const std::function<void()>& f, const std::string& name)
{
    CALLGRIND_TOGGLE_COLLECT;
    const Spent s = spentOn(f);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(name.c_str());
    return s;
}

inline double countedMs(const std::function<void()>& f, const std::string& name)
{
    return countedSpent(f, name).wall;
}

// What a benchmark's child prints of what it timed: the milliseconds
// passed and of processor time, as childSpent() reads them.
inline void printSpent(const Spent& s)
{
    std::printf("%.3f %.3f\n", s.wall, s.cpu);
}

// A benchmark's child: this program run again with `args` (on Qt's
// offscreen platform when no display is named), which prints what it timed
// by printSpent(). Nullopt (with a message) when it did not end cleanly or
// printed something else; *process, when given: the child's whole run.
inline std::optional<Spent> childSpent(const QStringList& args, double* process = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains("QT_QPA_PLATFORM") && !env.contains("DISPLAY"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "child %s did not end cleanly (exit %d)\n%s\n", qPrintable(args.join(' ')), p.exitCode(),
                     p.readAllStandardError().constData());
        return std::nullopt;
    }
    if (process)
        *process = t.nsecsElapsed() / 1e6;
    const QStringList out = QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    bool wall = false, cpu = false;
    const Spent s{out.value(0).toDouble(&wall), out.value(1).toDouble(&cpu)};
    if (wall && cpu && out.size() == 2)
        return s;
    std::fprintf(stderr, "child %s printed no figures\n", qPrintable(args.join(' ')));
    return std::nullopt;
}

// Every figure of the benchmarks is printed by this one line: the figure,
// the same work done plainly (plain SQLite through its C library, or the
// yardstick named), and their ratio. A note follows when given.
inline void printBeside(const char* what, double ms, double plain, const char* note = "",
                        const char* plainName = "plain SQLite")
{
    std::printf("  %-46s %9.2f ms   %-14s %9.2f ms   ratio %6.2f%s%s\n", what, ms, plainName, plain,
                plain > 0 ? ms / plain : 0.0, *note ? "   " : "", note);
}

// A figure that has no plain counterpart (laying out a report, painting a
// grid), in the same columns.
inline void printAlone(const char* what, double ms, const char* note = "")
{
    std::printf("  %-46s %9.2f ms   %-14s %12s   %12s%s%s\n", what, ms, "", "-", "", *note ? "   " : "", note);
}

// How a connection writes: its journal mode and synchronous setting.
struct Writes {
    std::string journal;
    int synchronous = -1;
    std::string text() const { return "journal " + journal + ", synchronous " + std::to_string(synchronous); }
};

inline Writes writesOf(const QSqlDatabase& db)
{
    Writes w;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next())
        w.journal = q.value(0).toString().toStdString();
    if (q.exec(QStringLiteral("PRAGMA synchronous")) && q.next())
        w.synchronous = q.value(0).toInt();
    return w;
}

// Another open Qt SQL connection of this process on a file (a lookup
// library's own connection), other than the program's own.
inline std::optional<QSqlDatabase> connectionOnFile(const QString& path, const vk::Database& except)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    for (const QString& name : QSqlDatabase::connectionNames()) {
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        if (!db.isOpen() || db.connectionName() == except.handle().connectionName())
            continue;
        QString opened = QUrl(db.databaseName()).toLocalFile();
        if (opened.isEmpty())
            opened = db.databaseName();
        if (QFileInfo(opened).canonicalFilePath() == file)
            return db;
    }
    return std::nullopt;
}

// The settings of that connection.
inline std::optional<Writes> writesOnFile(const QString& path, const vk::Database& except)
{
    const auto db = connectionOnFile(path, except);
    return db ? std::optional(writesOf(*db)) : std::nullopt;
}

// Plain SQLite writes as the given connection does; false (with a message)
// when it cannot be set so.
inline bool sameWrites(RawSqlite& raw, const Writes& w)
{
    if (raw.setWrites(w.journal, w.synchronous) && raw.journalMode() == w.journal && raw.synchronous() == w.synchronous)
        return true;
    std::fprintf(stderr, "plain SQLite cannot write as the program does (%s)\n", w.text().c_str());
    return false;
}

inline bool sameWrites(RawSqlite& raw, const vk::Database& db)
{
    return sameWrites(raw, writesOf(db.handle()));
}

// Plain SQLite on the program's data file and work file, each connection
// writing as the program's connection to that file does.
struct Plain {
    RawSqlite data{DataFile.toStdString()};
    RawSqlite work{WorkFile.toStdString()};
    // False (with a message) when a file does not open or a setting does not take.
    bool ok() { return data.ok() && work.ok() && sameWrites(data, DataDB) && sameWrites(work, WorkDB); }
    // The settings both sides run with, for the benchmark's heading.
    std::string text() { return "data file: " + writesOf(DataDB.handle()).text() + "; work file: " + writesOf(WorkDB.handle()).text(); }
};

// A value bound by the program's statements as plain SQLite binds it (texts
// as UTF-8, whole numbers as integers), and a plain value read back as the
// program holds it.
inline RawValue rawOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool: return (long long)v.toLongLong();
    case QMetaType::Double: return v.toDouble();
    default: return v.toString().toStdString();
    }
}

inline std::vector<RawValue> rawOf(const QVariantList& values)
{
    std::vector<RawValue> out;
    out.reserve(size_t(values.size()));
    for (const QVariant& v : values)
        out.push_back(rawOf(v));
    return out;
}

inline QVariant variantOf(const RawValue& v)
{
    if (const auto* t = std::get_if<std::string>(&v))
        return QString::fromStdString(*t);
    if (const auto* n = std::get_if<long long>(&v))
        return qint64(*n);
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    return {};
}

// The median milliseconds of `runs` runs of f.
inline double medianMs(int runs, const std::function<void()>& f)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
        ms.push_back(timeMs(f));
    return median(ms);
}

// The program's work and plain SQLite's, run in turn (program, plain,
// program, plain ...), `runs` times each, each run timed: whatever the
// machine does meanwhile falls on both alike. `before`, when given, runs
// untimed before each run of the program, `beforePlain` before each run of
// plain SQLite. The medians and the longest run of the program; ok false
// when plain's run answered false (the runs stop there). Under callgrind
// each run is counted under its side and `what` (see countedSpent), the
// other side named `otherSide` (plain SQLite, or a yardstick).
struct Sides {
    double program = 0, plain = 0, programMax = 0;
    bool ok = true;
};

inline Sides alternate(int runs, const std::function<void()>& program, const std::function<bool()>& plain,
                       const std::function<void()>& before = {}, const std::function<void()>& beforePlain = {},
                       const std::string& what = {}, const std::string& otherSide = "plain")
{
    std::vector<double> a, b;
    Sides s;
    for (int i = 0; i < runs && s.ok; ++i) {
        if (before)
            before();
        a.push_back(countedMs(program, "program: " + what));
        if (beforePlain)
            beforePlain();
        b.push_back(countedMs([&] { s.ok = plain(); }, otherSide + ": " + what));
    }
    s.program = median(a);
    s.plain = median(b);
    s.programMax = maxOf(a);
    return s;
}

// Tells when a widget named `name`, or one inside it, has been painted:
// made before the widget is shown, waited on after.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(const QString& name) : name_(name) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    // Lets events run until the paint; false after ten seconds without it.
    bool wait()
    {
        QElapsedTimer t;
        t.start();
        while (!painted_ && t.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        return painted_;
    }
    // Whether it has been painted so far (events not run).
    bool painted() const { return painted_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!painted_ && e->type() == QEvent::Paint)
            for (QObject* p = o; p; p = p->parent())
                if (p->objectName() == name_) {
                    painted_ = true;
                    break;
                }
        return false;
    }

private:
    QString name_;
    bool painted_ = false;
};

inline std::string valueText(const RawValue& v)
{
    if (const auto* t = std::get_if<std::string>(&v))
        return "'" + *t + "'";
    if (const auto* n = std::get_if<long long>(&v))
        return std::to_string(*n);
    if (const auto* d = std::get_if<double>(&v)) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", *d);
        return buf;
    }
    return "Null";
}

inline std::string rowText(const std::vector<RawValue>& row)
{
    std::string out;
    for (size_t i = 0; i < row.size(); ++i)
        out += (i ? ", " : "") + valueText(row[i]);
    return out;
}

// Whether the program's rows and plain SQLite's are the same rows, field by
// field, in the same order; when not, says on stderr where they part.
inline bool sameRows(const char* what, const RawRows& program, const RawRows& plain)
{
    for (size_t i = 0; i < program.size() && i < plain.size(); ++i) {
        if (program[i] != plain[i]) {
            std::fprintf(stderr, "%s: the program and plain SQLite give other rows: row %zu of %zu is\n"
                                 "  program:      %s\n  plain SQLite: %s\n",
                         what, i + 1, program.size(), rowText(program[i]).c_str(), rowText(plain[i]).c_str());
            return false;
        }
    }
    if (program.size() == plain.size())
        return true;
    std::fprintf(stderr, "%s: the program gives %zu rows, plain SQLite %zu\n", what, program.size(), plain.size());
    return false;
}

// Every row of a table, every field, in the table's order.
inline RawRows tableRows(RawSqlite& raw, const std::string& table)
{
    return raw.rows("select * from " + table + " order by rowid");
}

}  // namespace bench
