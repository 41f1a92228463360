// Start-up to the shown main menu: folder choice, both files opened, company
// settings loaded, main menu created and shown. Measures the first start (the
// files are created) and later starts on the same folder.
#include "core/App.h"
#include "core/FrmMainMenu.h"
#include "core/ModVok.h"
#include "core/Startup.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include "BenchSupport.h"
#include <algorithm>
#include <cstdio>
#include <vector>

static double startOnce(const StartupPlaces& places)
{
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
    DataDB.close();
    WorkDB.close();
    return ms;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    const bench::Folder tmp;
    const StartupPlaces& places = tmp.places;

    const double first = startOnce(places);
    std::vector<double> runs;
    for (int i = 0; i < 20; ++i)
        runs.push_back(startOnce(places));

    std::printf("start-up, first start (files created): %.1f ms\n", first);
    std::printf("start-up to shown main menu: median %.1f ms, max %.1f ms (budget 200 ms)\n",
                bench::median(runs), bench::maxOf(runs));
    return 0;
}
