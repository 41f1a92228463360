#pragma once
// What the benchmarks share: a temporary program folder whose data folder is
// set up as at a first start, and medians of timed runs.
#include "core/Startup.h"

#include <QDir>
#include <QElapsedTimer>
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
};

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

// The median milliseconds of runs of f.
inline double medianMs(int runs, const std::function<void()>& f)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
        ms.push_back(timeMs(f));
    return median(ms);
}

}  // namespace bench
