// The postal-code lookup over the full postal dictionary (about 120,000
// rows), as the user triggers it in its dialog: a code search (Enter in the
// code box), a kana contains-search (F5) and a prefecture's city listing
// (the prefecture typed ahead). Each path runs in the dialog loaded from the
// build's lookup folder, from the key to the rows in the grid; beside it the
// same query read by plain SQLite. Prints medians and maxima.
#include "BenchSupport.h"
#include "LookupSupport.h"
#include "RawSqlite.h"
#include "core/App.h"
#include "core/ModVok.h"
#include "lookup/postfind/ClsPostFind.h"
#include "platform/grid/DropDown.h"
#include "platform/grid/Grid.h"
#include "platform/input/Input.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <cstdio>

namespace {

constexpr int kRuns = 21;

// The same query by plain SQLite (its C library: prepared once, every
// value of every row read), median of the runs.
double plainMs(bench::RawSqlite& raw, const QString& sql, const QVariantList& params, int* rowsRead)
{
    std::vector<bench::RawValue> values;
    for (const QVariant& p : params)
        values.emplace_back(p.toString().toStdString());
    return bench::medianMs(kRuns, [&] { *rowsRead = int(raw.rows(sql.toStdString(), values).size()); });
}

struct Path {
    const char* what;
    std::function<void(QDialog*)> prepare;  // before each run, untimed
    std::function<void(QDialog*)> run;      // the user's key
    QString sql;                            // the query it runs
    QVariantList params;
};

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
    auto select = [](const char* tail) {
        return QStringLiteral("select 番号, 県かな, 市町村かな, 町名かな, 県漢字, 市町村漢字, 町名漢字 from 郵便番号 %1 "
                              "limit 30000")
            .arg(QString::fromUtf8(tail));
    };
    const QString exactSql = select("where 番号 = ? and 市町村漢字 is not null order by 番号, rowid");
    const QString codeSql = select("where 番号 like ? escape '\\' and 市町村漢字 is not null order by 番号, rowid");
    const QString kanaSql = select("where 市町村かな like ? escape '\\' and 市町村漢字 is not null "
                                   "order by 市町村かな, 番号, rowid");
    const QString townKanaSql = select("where 町名かな like ? escape '\\' and 市町村漢字 is not null "
                                       "order by 町名かな, 番号, rowid");
    const QString prefSql = select("where 県漢字 = ? and 町名漢字 is not null order by 市町村かな, 町名かな, rowid");

    auto codeSearch = [&](const QString& code) {
        return Path{nullptr,
                    [&, code](QDialog* d) {
                        text(d, "TXT郵便番号", code);
                        box(d, "TXT郵便番号")->setFocus();
                    },
                    [&](QDialog* d) { QTest::keyClick(box(d, "TXT郵便番号"), Qt::Key_Return); }, {}, {}};
    };
    auto kanaSearch = [&](const char* field, const QString& kana) {
        return Path{nullptr,
                    [&, field, kana](QDialog* d) {
                        text(d, "TXT市町村かな", QString());
                        text(d, "TXT町名かな", QString());
                        text(d, field, kana);
                        box(d, field)->setFocus();
                    },
                    [&, field](QDialog* d) { QTest::keyClick(box(d, field), Qt::Key_F5); }, {}, {}};
    };
    auto prefectureList = [&](const QString& key) {
        return Path{nullptr,
                    [&](QDialog* d) {
                        // Into the box afresh: the kana typed before are forgotten.
                        box(d, "TXT郵便番号")->setFocus();
                        box(d, "cmb都道府県")->setFocus();
                    },
                    [&, key](QDialog* d) { QTest::keyClick(box(d, "cmb都道府県"), key.at(0).toLatin1()); }, {}, {}};
    };
    std::vector<Path> paths;
    auto add = [&](Path p, const char* what, const QString& sql, const QVariantList& params) {
        p.what = what;
        p.sql = sql;
        p.params = params;
        paths.push_back(std::move(p));
    };
    add(codeSearch("1600022"), "code 1600022 (exact)", exactSql, {"1600022"});
    add(codeSearch("160"), "code prefix 160", codeSql, {"160%"});
    add(codeSearch("1"), "code prefix 1 (whole region)", codeSql, {"1%"});
    add(kanaSearch("TXT市町村かな", QString::fromUtf8("ｼﾝｼﾞｭｸ")), "city kana contains ｼﾝｼﾞｭｸ", kanaSql,
        {QString::fromUtf8("%ｼﾝｼﾞｭｸ%")});
    add(kanaSearch("TXT市町村かな", QString::fromUtf8("ﾁｭｳｵｳ")), "city kana contains ﾁｭｳｵｳ", kanaSql,
        {QString::fromUtf8("%ﾁｭｳｵｳ%")});
    add(kanaSearch("TXT町名かな", QString::fromUtf8("ﾁｮｳ")), "town kana contains ﾁｮｳ (capped 30,000)", townKanaSql,
        {QString::fromUtf8("%ﾁｮｳ%")});
    add(prefectureList("-"), "city list of 北海道 (largest)", prefSql, {QString::fromUtf8("北海道")});
    add(prefectureList("e"), "city list of 石川県", prefSql, {QString::fromUtf8("石川県")});

    vk::dlg::Recorder rec;
    bench::inDialog(rec, "ClsPostFind", [&](QDialog* d) {
        bench::RawSqlite raw(dictFile.toStdString());
        std::printf("the dialog's paths, key to rows in the grid (median of %d; budget 100 ms):\n", kRuns);
        for (const Path& p : paths) {
            std::vector<double> ms;
            for (int i = 0; i < kRuns; ++i) {
                p.prepare(d);
                ms.push_back(bench::timeMs([&] { p.run(d); }));
            }
            const int shown = grid(d)->rowCount() - 1;
            int plainRows = 0;
            const double plain = plainMs(raw, p.sql, p.params, &plainRows);
            const QByteArray what = QStringLiteral("%1: %2 rows").arg(QString::fromUtf8(p.what)).arg(shown).toUtf8();
            const QByteArray note = QStringLiteral("max %1 ms%2")
                                        .arg(bench::maxOf(ms), 0, 'f', 2)
                                        .arg(plainRows == shown ? "" : "; plain SQLite read other rows!")
                                        .toUtf8();
            bench::printBeside(what.constData(), bench::median(ms), plain, note.constData());
        }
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
    return 0;
}
