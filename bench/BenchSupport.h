#pragma once
// What the benchmarks share: a temporary program folder whose data folder is
// set up as at a first start and filled with generated rows, the program's
// start around it, and medians of timed runs.
#include "core/App.h"
#include "core/ModVok.h"
#include "core/Startup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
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
// program's font substitutions, over a temporary folder. The system is
// closed (files and the folder's lock) before the folder goes.
struct Run {
    Run(int& argc, char** argv) : app(argc, argv) { InstallFontSubstitutions(); }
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

// A figure beside plain SQLite's for the same work, and their ratio.
inline void printBeside(const char* what, double ms, double plain)
{
    std::printf("  %-44s %8.2f ms   plain SQLite %8.2f ms   ratio %5.2f\n", what, ms, plain, ms / plain);
}

// The median milliseconds of `runs` runs of f.
inline double medianMs(int runs, const std::function<void()>& f)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
        ms.push_back(timeMs(f));
    return median(ms);
}

}  // namespace bench
