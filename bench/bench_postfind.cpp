// The postal-code lookup over the full postal dictionary (about 120,000
// rows), as the user triggers it in its dialog: a code search (Enter in the
// code box), a kana contains-search (F5) and a prefecture's city listing
// (the prefecture typed ahead: its name read from the data file, its rows
// from the dictionary, the dictionary's city table rewritten in a
// transaction). Each path runs in the dialog loaded from the build's lookup
// folder, from the key to the rows in the grid; beside it plain SQLite
// running the statements the lookup ran on its own connections to the data
// file and the dictionary (see StatementLog.h), with their settings, the two
// sides in turn. The rows in the grid and the dictionary's city table are
// compared with those plain SQLite read and left, field by field, and the
// benchmark stops where they differ. Prints medians and maxima.
#include "BenchSupport.h"
#include "LookupSupport.h"
#include "RawSqlite.h"
#include "StatementLog.h"
#include "core/App.h"
#include "core/ModVok.h"
#include "lookup/postfind/ClsPostFind.h"
#include "platform/grid/DropDown.h"
#include "platform/grid/Grid.h"
#include "platform/input/Input.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <cstdio>

namespace {

constexpr int kRuns = 21;

struct Path {
    const char* what;
    std::function<void(QDialog*)> prepare;  // before each run, untimed
    std::function<void(QDialog*)> run;      // the user's key
};

// A path's figures: the medians and the longest run of the lookup, plain
// SQLite's median, and the rows the grid shows.
struct Figure {
    const char* what;
    bench::Sides s;
    int rows = 0;
};

// Every row of a table as a connection of the program reads it.
bench::RawRows rowsOn(const QSqlDatabase& db, const QString& table)
{
    bench::RawRows rows;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select * from %1 order by rowid").arg(table)))
        return rows;
    while (q.next()) {
        std::vector<bench::RawValue> row;
        for (int c = 0; c < q.record().count(); ++c)
            row.push_back(bench::rawOf(q.value(c)));
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::Run run(argc, argv);
    const QString built = QStringLiteral(VOK_YUBIN_FILE);
    if (!QFileInfo(built).isFile()) {
        std::printf("postal dictionary %s not built (no network during the set-up?): nothing to measure\n",
                    qPrintable(built));
        return 0;
    }
    if (!run.start())
        return 1;
    // A copy: the lookup rewrites its scratch tables in the dictionary.
    const QString dictFile = DataDir + "yubin2000.mdb";
    if (!QFile::copy(built, dictFile)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(built));
        return 1;
    }
    vk::com::SetLookupFolder(QStringLiteral(VOK_LOOKUP_DIR));
    {
        vk::Database d;
        if (d.openExisting(dictFile))
            std::printf("dictionary %s: %d postal rows\n", qPrintable(dictFile),
                        d.scalar("select count(*) from 郵便番号").toInt());
    }

    auto box = [](QDialog* d, const char* name) { return d->findChild<QWidget*>(QString::fromUtf8(name)); };
    auto text = [&](QDialog* d, const char* name, const QString& t) {
        if (auto* e = d->findChild<QLineEdit*>(QString::fromUtf8(name)))
            e->setText(t);
    };
    auto grid = [](QDialog* d) { return d->findChild<vk::grid::Grid*>("Grid"); };
    auto codeSearch = [&](const QString& code) {
        return Path{nullptr,
                    [&, code](QDialog* d) {
                        text(d, "TXT郵便番号", code);
                        box(d, "TXT郵便番号")->setFocus();
                    },
                    [&](QDialog* d) { QTest::keyClick(box(d, "TXT郵便番号"), Qt::Key_Return); }};
    };
    auto kanaSearch = [&](const char* field, const QString& kana) {
        return Path{nullptr,
                    [&, field, kana](QDialog* d) {
                        text(d, "TXT市町村かな", QString());
                        text(d, "TXT町名かな", QString());
                        text(d, field, kana);
                        box(d, field)->setFocus();
                    },
                    [&, field](QDialog* d) { QTest::keyClick(box(d, field), Qt::Key_F5); }};
    };
    auto prefectureList = [&](const QString& key) {
        return Path{nullptr,
                    [&](QDialog* d) {
                        // Into the box afresh: the kana typed before are forgotten.
                        box(d, "TXT郵便番号")->setFocus();
                        box(d, "cmb都道府県")->setFocus();
                    },
                    [&, key](QDialog* d) { QTest::keyClick(box(d, "cmb都道府県"), key.at(0).toLatin1()); }};
    };
    std::vector<Path> paths;
    auto add = [&](Path p, const char* what) {
        p.what = what;
        paths.push_back(std::move(p));
    };
    add(codeSearch("1600022"), "code 1600022 (exact)");
    add(codeSearch("160"), "code prefix 160");
    add(codeSearch("1"), "code prefix 1 (whole region)");
    add(kanaSearch("TXT市町村かな", QString::fromUtf8("ｼﾝｼﾞｭｸ")), "city kana contains ｼﾝｼﾞｭｸ");
    add(kanaSearch("TXT市町村かな", QString::fromUtf8("ﾁｭｳｵｳ")), "city kana contains ﾁｭｳｵｳ");
    add(kanaSearch("TXT町名かな", QString::fromUtf8("ﾁｮｳ")), "town kana contains ﾁｮｳ (capped 30,000)");
    add(prefectureList("-"), "city list of 北海道 (largest)");
    add(prefectureList("e"), "city list of 石川県");

    vk::dlg::Recorder rec;
    std::vector<Figure> figures;
    std::optional<bench::Writes> dataWrites, dictWrites;
    bool compared = false;
    bench::inDialog(rec, "ClsPostFind", [&](QDialog* d) {
        // The lookup's own connections to the data file and the dictionary,
        // and plain SQLite's to the same files, writing as those do.
        bench::RawSqlite rawData(DataFile.toStdString()), rawDict(dictFile.toStdString());
        const auto dataConn = bench::connectionOnFile(DataFile, DataDB);
        const auto dictConn = bench::connectionOnFile(dictFile, DataDB);
        if (dataConn)
            dataWrites = bench::writesOf(*dataConn);
        if (dictConn)
            dictWrites = bench::writesOf(*dictConn);
        if (!dataConn || !dictConn || !rawData.ok() || !rawDict.ok() || !bench::sameWrites(rawData, *dataWrites) ||
            !bench::sameWrites(rawDict, *dictWrites) || !bench::sameTemporaries(bench::handleOf(*dictConn), rawDict)) {
            std::fprintf(stderr, "the postal lookup's connections cannot be paired with plain SQLite's\n");
            return;
        }
        const bench::Pairing sides{{bench::handleOf(*dataConn), bench::handleOf(*dictConn)}, {&rawData, &rawDict}};
        const QString cities = QString::fromUtf8("市町村名");
        // The grid's rows (without the blank row after them), then the city
        // table as the lookup's connection has it; plain SQLite's: the rows of
        // its last read of postal rows, then the city table as it has it.
        const bench::Produced produced{
            [&] {
                bench::RawRows rows;
                const vk::grid::GridModel* m = grid(d)->model();
                for (int r = 0; r + 1 < m->rows(); ++r) {
                    std::vector<bench::RawValue> row;
                    for (int c = 0; c < 7; ++c)
                        row.push_back(bench::rawOf(m->value(r, c)));
                    rows.push_back(std::move(row));
                }
                const bench::RawRows table = rowsOn(*dictConn, cities);
                rows.insert(rows.end(), table.begin(), table.end());
                return rows;
            },
            [&](const std::vector<bench::RawRows>& rowsOf) {
                bench::RawRows rows;
                for (auto it = rowsOf.rbegin(); it != rowsOf.rend(); ++it)
                    if (!it->empty() && it->front().size() == 7) {
                        rows = *it;
                        break;
                    }
                const bench::RawRows table = bench::tableRows(rawDict, cities.toStdString());
                rows.insert(rows.end(), table.begin(), table.end());
                return rows;
            }};
        for (const Path& p : paths) {
            const auto s = bench::besidePlain(p.what, kRuns, [&] { p.run(d); }, sides, produced, [&] { p.prepare(d); });
            if (!s)
                return;
            figures.push_back({p.what, *s, grid(d)->rowCount() - 1});
        }
        compared = true;
    });
    if (!bench::openLookup<lookup::ClsPostFind>("postal", [&](lookup::ClsPostFind& find) {
            find.setDataFile(DataFile);
            find.setYubinFile(dictFile);
            if (find.FormShow())
                return true;
            std::fprintf(stderr, "the postal lookup could not open %s\n", qPrintable(dictFile));
            return false;
        }))
        return 1;
    if (!compared)
        return 1;
    std::printf("the dialog's paths, key to rows in the grid (%d runs each, the sides in turn; plain SQLite runs the "
                "statements the lookup ran on its connections, the data file with %s, the dictionary with %s; "
                "budget 100 ms):\n",
                kRuns, dataWrites->text().c_str(), dictWrites->text().c_str());
    for (const Figure& f : figures) {
        const QByteArray what = QStringLiteral("%1: %2 rows").arg(QString::fromUtf8(f.what)).arg(f.rows).toUtf8();
        const QByteArray note = QStringLiteral("max %1 ms").arg(f.s.programMax, 0, 'f', 2).toUtf8();
        bench::printBeside(what.constData(), f.s.program, f.s.plain, note.constData());
    }
    return 0;
}
