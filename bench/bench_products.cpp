// The product screen over 10,000 products: opening it (set-up, clear, the
// list read into w商品マスタ), reading the list again, one class, and the
// register of every row (unchanged, and after every price was changed).
// Beside each, plain SQLite doing the same rows. Prints medians.
#include "BenchSupport.h"
#include "RawSqlite.h"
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

// Plain SQLite: the list read from the data file into the work table (one
// transaction on the work file).
void plainRead(bench::RawSqlite& data, bench::RawSqlite& work, const std::string& cls)
{
    const std::string fields = "code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, ふりがな, 非課税";
    const auto rows = cls.empty()
                          ? data.rows("select " + fields + " from 商品マスタ order by 商品名, rowid")
                          : data.rows("select " + fields + " from 商品マスタ where 商品区分 = ? order by 商品名, rowid",
                                      {cls});
    work.exec("begin immediate");
    work.exec("delete from w商品マスタ");
    for (const auto& r : rows)
        work.exec("insert into w商品マスタ (" + fields + ", チェック) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)", r);
    work.exec("commit");
}

// Plain SQLite: every work row written back by code (one transaction on the
// data file), the gross profit formed on the way.
void plainRegister(bench::RawSqlite& data, bench::RawSqlite& work)
{
    const auto rows = work.rows("select 商品名, 商品区分, 単位, 単価, 仕入単価, 非課税, ふりがな, code "
                                "from w商品マスタ order by rowid");
    const auto number = [](const bench::RawValue& v) {
        return std::holds_alternative<double>(v)      ? std::get<double>(v)
               : std::holds_alternative<long long>(v) ? double(std::get<long long>(v))
                                                      : 0.0;
    };
    data.exec("begin immediate");
    for (const auto& r : rows) {
        const double cost = number(r[4]);
        const double profit = cost == 0 ? 0.0 : number(r[3]) - cost;
        data.exec("update 商品マスタ set 商品名 = ?, 商品区分 = ?, 単位 = ?, 単価 = ?, 仕入単価 = ?, 非課税 = ?, "
                  "ふりがな = ?, 粗利 = ? where code = ?",
                  {r[0], r[1], r[2], r[3], r[4], r[5], r[6], profit, r[7]});
    }
    data.exec("commit");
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
    bench::RawSqlite &rawData = plainSide.data, &rawWork = plainSide.work;

    // Opening: set-up, clear, the whole list (the screen shown).
    syohin* f = nullptr;
    const double open = bench::timeMs([&] { f = static_cast<syohin*>(vk::Forms::show("syohin")); });
    if (!f) {
        std::fprintf(stderr, "syohin is not registered\n");
        return 1;
    }
    std::printf("product screen over %d products (medians of 9; plain SQLite beside, both with %s):\n", kProducts,
                plainSide.text().c_str());
    // Plainly, an open is the list read into the work table.
    const double plainOpen = bench::medianMs(9, [&] { plainRead(rawData, rawWork, {}); });
    bench::printBeside("open the screen (first show)", open, plainOpen, "(budget 200 ms)");

    const double read = bench::medianMs(9, [&] { f->Read商品マスタ(); });
    const double plain = bench::medianMs(9, [&] { plainRead(rawData, rawWork, {}); });
    bench::printBeside("read all products (10,000 rows)", read, plain);
    f->cmb商品区分選択->setText(QString::fromUtf8("文具"));
    const double readClass = bench::medianMs(9, [&] { f->Read商品マスタ(); });
    const double plainClass = bench::medianMs(9, [&] { plainRead(rawData, rawWork, "文具"); });
    std::printf("  (one class: %d rows)\n", WorkDB.scalar("select count(*) from w商品マスタ").toInt());
    bench::printBeside("read one class", readClass, plainClass);
    f->cmb商品区分選択->setText(QString());
    f->Read商品マスタ();

    const double reg = bench::medianMs(9, [&] { f->Entry商品マスタ(false); });
    const double plainReg = bench::medianMs(9, [&] { plainRegister(rawData, rawWork); });
    bench::printBeside("register all rows, unchanged", reg, plainReg);
    WorkDB.exec("update w商品マスタ set 単価 = 単価 + 1");
    const double regChanged = bench::timeMs([&] { f->Entry商品マスタ(false); });
    WorkDB.exec("update w商品マスタ set 単価 = 単価 + 1");
    const double plainChanged = bench::timeMs([&] { plainRegister(rawData, rawWork); });
    bench::printBeside("register all rows, every price changed", regChanged, plainChanged);
    const double button = bench::medianMs(5, [&] { f->cmd登録_Click(); });
    const double plainButton = bench::medianMs(5, [&] {
        plainRegister(rawData, rawWork);
        plainRead(rawData, rawWork, {});
    });
    bench::printBeside("the register button: register, read again", button, plainButton);

    vk::Forms::unloadAll();
    return 0;
}
