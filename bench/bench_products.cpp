// The product screen over 10,000 products: opening it (set-up, clear, the
// list read into w商品マスタ, the screen shown and its events run until its
// grid has been painted: what the user waits for), reading the list again,
// one class, and the register of every row (unchanged, and after every
// price was changed). Beside each, plain SQLite running the statements the
// screen ran (see StatementLog.h; an open's statements include the grid's
// reads for its paint), the two sides in turn; the rows each side leaves
// (the work table, or the master after a register) are compared field by
// field, and the benchmark stops where they differ. The application is
// prepared as the program prepares it (its font, font substitutions and
// translations), so the screen is laid out and painted as the user sees it.
// Prints medians.
#include "BenchSupport.h"
#include "RawSqlite.h"
#include "StatementLog.h"
#include "core/App.h"
#include "core/ModVok.h"
#include "masters/syohin/SyohinScreen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"

#include <QRandomGenerator>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kProducts = 10000;
const char* const kClasses[] = {"食品", "文具", "雑貨", "工具", "衣料", "家電", "薬品", "書籍", "玩具", "部品"};

bool generate()
{
    QRandomGenerator rnd(20240401);
    return bench::fillData("insert into 商品マスタ (code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, 非課税, ふりがな) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           kProducts, [&](int i) -> QVariantList {
                               const double price = double(rnd.bounded(100000));
                               const double cost = double(rnd.bounded(int(price) + 1));
                               return {i,
                                       QString::fromUtf8("商品%1 規格%2").arg(rnd.bounded(1000000)).arg(i),
                                       QString::fromUtf8(kClasses[i % 10]),
                                       QString::fromUtf8("個"),
                                       price,
                                       cost,
                                       price - cost,
                                       i % 17 == 0 ? 1 : 0,
                                       QString::fromUtf8("しょうひん%1").arg(i)};
                           });
}

}  // namespace

int main(int argc, char** argv)
{
    bench::Run run(argc, argv);
    if (!run.start("products", generate))
        return 1;
    vk::dlg::Recorder answers;  // the register's question answered Yes
    bench::Plain plainSide;
    if (!plainSide.ok())
        return 1;
    const bench::Pairing sides = bench::pairing(plainSide);
    const auto workRows = [&] { return bench::tableRows(plainSide.work, "w商品マスタ"); };
    const auto masterRows = [&] { return bench::tableRows(plainSide.data, "商品マスタ"); };
    constexpr int kRuns = 9;

    // Opening: set-up, clear, the whole list, the screen shown and its
    // events run until its grid is painted. The first open is timed once,
    // alone; later opens (the screen closed untimed before each) beside
    // plain SQLite running an open's statements.
    syohin* f = nullptr;
    int unpainted = 0;  // opens whose grid was not painted
    const auto openScreen = [&] {
        bench::PaintWatch grid(QString::fromUtf8("Grid商品マスタ"));
        f = static_cast<syohin*>(vk::Forms::show("syohin"));
        if (!f || !grid.wait())
            ++unpainted;
    };
    const double open = bench::timeMs(openScreen);
    if (unpainted) {
        std::fprintf(stderr, "syohin is not registered or its grid was not painted\n");
        return 1;
    }
    std::printf("product screen over %d products (medians of %d, the sides in turn; plain SQLite runs the screen's "
                "statements, both with %s):\n",
                kProducts, kRuns, plainSide.text().c_str());
    const auto opens = bench::besidePlain("open the screen", kRuns, openScreen, sides, workRows,
                                          [&] { vk::Forms::unload(f); });
    if (!opens)
        return 1;
    if (unpainted) {
        std::fprintf(stderr, "the grid of syohin was not painted in %d opens\n", unpainted);
        return 1;
    }
    bench::printAlone("open the screen, to its grid painted (first)", open, "(budget 200 ms)");
    bench::printBeside("open the screen again, to its grid painted", opens->program, opens->plain,
                       "(plain: the open's statements, no widgets)");

    const auto read = bench::besidePlain("read all products", kRuns, [&] { f->Read商品マスタ(); }, sides, workRows);
    if (!read)
        return 1;
    bench::printBeside("read all products (10,000 rows)", read->program, read->plain);
    f->cmb商品区分選択->setText(QString::fromUtf8("文具"));
    const auto readClass = bench::besidePlain("read one class", kRuns, [&] { f->Read商品マスタ(); }, sides, workRows);
    if (!readClass)
        return 1;
    std::printf("  (one class: %d rows)\n", WorkDB.scalar("select count(*) from w商品マスタ").toInt());
    bench::printBeside("read one class", readClass->program, readClass->plain);
    f->cmb商品区分選択->setText(QString());
    f->Read商品マスタ();

    const auto reg = bench::besidePlain("register all rows, unchanged", kRuns, [&] { f->Entry商品マスタ(false); }, sides,
                                        masterRows);
    if (!reg)
        return 1;
    bench::printBeside("register all rows, unchanged", reg->program, reg->plain);

    // Every price changed: the statements of a register that raised each
    // price by 1 (its rows compared), then in turn the program's register
    // of the prices raised once more (untimed) and plain SQLite's of the
    // logged ones, so that each run of either side changes every row.
    WorkDB.exec("update w商品マスタ set 単価 = 単価 + 1");
    bool logged = false;
    const auto changed = bench::logOf(sides.program, [&] { f->Entry商品マスタ(false); }, &logged);
    if (!logged)
        return 1;
    const bench::RawRows mine = masterRows();
    WorkDB.exec("update w商品マスタ set 単価 = 単価 + 1");
    f->Entry商品マスタ(false);
    if (!bench::replay(changed, sides.plain, true) ||
        !bench::sameRows("register all rows, every price changed", mine, masterRows()))
        return 1;
    const bench::Sides regChanged = bench::alternate(
        kRuns, [&] { f->Entry商品マスタ(false); }, [&] { return bench::replay(changed, sides.plain); },
        [] { WorkDB.exec("update w商品マスタ set 単価 = 単価 + 1"); });
    if (!regChanged.ok)
        return 1;
    bench::printBeside("register all rows, every price changed", regChanged.program, regChanged.plain);
    f->Read商品マスタ();

    const auto button = bench::besidePlain("the register button", 5, [&] { f->cmd登録_Click(); }, sides, workRows);
    if (!button)
        return 1;
    bench::printBeside("the register button: register, read again", button->program, button->plain);

    vk::Forms::unloadAll();
    return 0;
}
