// Saving and reading back a 100-line estimate while 100,000 estimates,
// 10,000 customers and 10,000 products are stored: the estimate store's save
// (with the registration of the customer and the products) and read, beside
// plain SQLite (its C library) running the statements the store ran (see
// StatementLog.h: the customer matched by name, the products read in
// batches of names, the deletes, the rows, the header, the counter), on the
// same rows with the same settings, the two sides in turn. Before each run
// of either side the estimate saved is taken away again and the counter put
// back (untimed), so each side saves it anew: by that side's own connection,
// which so finds the file changed by the other side's save untimed and
// saves with its cache as its own change left it. The rows each side's save
// leaves (the estimate's header and lines, the customer, the products, the
// counter) and the lines and header fields each side's read gives are
// compared field by field; the benchmark stops where they differ. The whole
// 登録 click and the whole read on the estimate screen are shown beside them.
#include "BenchSupport.h"
#include "RawSqlite.h"
#include "StatementLog.h"
#include "core/App.h"
#include "core/ModVok.h"
#include "estimate/Mitumori.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"
#include "store/EstimateStore.h"

#include <QApplication>
#include <cstdio>
#include <vector>

namespace {

constexpr int kStored = 100000;
constexpr int kMasters = 10000;
constexpr int kLines = 100;
constexpr int kRuns = 15;

using bench::RawSqlite;
using bench::RawValue;

std::string u8(const QString& s)
{
    return s.toStdString();
}

// 100,000 stored estimates of five lines and a tax row, 10,000 customers and
// 10,000 products, written through plain SQLite (the generation is not timed).
bool generate(RawSqlite& raw)
{
    if (!raw.exec("begin immediate"))
        return false;
    for (int i = 1; i <= kMasters; ++i) {
        if (!raw.exec("insert into 顧客マスタ (code, 顧客名, ふりがな, 住所1, 電話番号, 税区分, 税端数, クイック読込) "
                      "values (?, ?, ?, ?, '03-0000-0000', '外税', '切り捨て', 1)",
                      {(long long)i, u8(QString("顧客%1株式会社").arg(i)),
                       u8(QString("こきゃく%1").arg(i, 5, 10, QChar('0'))),
                       u8(QString("東京都千代田区%1番地").arg(i))}) ||
            !raw.exec("insert into 商品マスタ (code, 商品名, 単位, 単価, 仕入単価, 粗利, 非課税, 商品区分, ふりがな) "
                      "values (?, ?, '個', 150.0, 100.0, 50.0, 0, '部品', ?)",
                      {(long long)i, u8(QString("商品%1").arg(i)), u8(QString("しょうひん%1").arg(i))}))
            return false;
    }
    for (int n = 1; n <= kStored; ++n) {
        const std::string no = std::to_string(n);
        const std::string date = u8(QStringLiteral("2023-%1-%2 10:00:00")
                                        .arg(1 + n % 12, 2, 10, QChar('0'))
                                        .arg(1 + n % 28, 2, 10, QChar('0')));
        const long long cust = 1 + n % kMasters;
        if (!raw.exec("insert into 見積書ヘッダ (伝票番号, 日付, 顧客コード, 顧客名, 担当者, 税区分, 税端数, 消費税, "
                      "税抜計, 金額, 粗利, ランク) values (?, ?, ?, ?, '山田', '外税', '切り捨て', 50, 500, 550, 100, 'B')",
                      {no, date, cust, u8(QString("顧客%1株式会社").arg(cust))}))
            return false;
        for (int i = 0; i < 5; ++i)
            if (!raw.exec("insert into 見積書 (伝票番号, 顧客コード, 伝票区分, 日付, 行番号, 商品コード, 商品名, 数量, "
                          "単価, 金額, 非課税, 小計) values (?, ?, 1, ?, ?, ?, ?, 1, 100, 100, 0, 0)",
                          {no, cust, date, (long long)i, (long long)(i + 1), u8(QString("商品%1").arg(i + 1))}))
                return false;
        if (!raw.exec("insert into 見積書 (伝票番号, 顧客コード, 伝票区分, 日付, 行番号, 商品名, 金額, 非課税) "
                      "values (?, ?, 5, ?, 1, ' 消費税', 50, 0)",
                      {no, cust, date}))
            return false;
    }
    return raw.exec("update 自社情報 set 見積書番号max = ?", {(long long)kStored}) && raw.exec("commit");
}

// The estimate saved: customer 42 and 100 lines of products 1..100, with the
// values the masters hold, so the registration matches every one.
store::EstimateDocument document(const QString& number)
{
    store::EstimateDocument d;
    store::EstimateHeader& h = d.header;
    h.伝票番号 = number;
    h.日付 = QDateTime(QDate(2024, 5, 20), QTime(10, 15, 30));
    h.顧客コード = 42;
    h.顧客名 = "顧客42株式会社";
    h.ふりがな = "こきゃく00042";
    h.住所1 = "東京都千代田区42番地";
    h.電話番号 = "03-0000-0000";
    h.税区分 = "外税";
    h.税端数 = "切り捨て";
    h.クイック読込 = true;
    h.担当者 = "山田";
    h.件名 = "ベンチマーク";
    h.消費税 = vk::Currency::fromDouble(3000);
    h.税抜計 = vk::Currency::fromDouble(30000);
    h.金額 = vk::Currency::fromDouble(33000);
    h.粗利 = vk::Currency::fromDouble(10000);
    for (int i = 1; i <= kLines; ++i) {
        store::EstimateLine l;
        l.行番号 = i;
        l.商品コード = i;
        l.商品名 = QString("商品%1").arg(i);
        l.単位 = "個";
        l.数量 = vk::Currency::fromDouble(2);
        l.単価 = vk::Currency::fromDouble(150);
        l.仕入単価 = vk::Currency::fromDouble(100);
        l.金額 = vk::Currency::fromDouble(300);
        l.粗利 = vk::Currency::fromDouble(100);
        l.商品区分 = "部品";
        l.ふりがな = QString("しょうひん%1").arg(i);
        d.lines.push_back(l);
    }
    return d;
}

// A number or a money field read back as plain SQLite reads it (an INTEGER
// or a REAL), and as the program holds it: one kind for both.
bench::RawValue asReal(const bench::RawValue& v)
{
    if (const auto* n = std::get_if<long long>(&v))
        return double(*n);
    return v;
}

bench::RawRows numbersAlike(bench::RawRows rows)
{
    for (auto& r : rows)
        for (auto& v : r)
            v = asReal(v);
    return rows;
}

// What the store's read gives: the header's number, customer name and
// total, then each line in the fields of the read's line statement
// (伝票区分 1 for every line).
bench::RawRows readRows(const store::EstimateDocument& d)
{
    const auto text = [](const store::Text& t) { return t ? RawValue(u8(*t)) : RawValue(); };
    const auto money = [](const store::Money& m) { return m ? RawValue(m->toDouble()) : RawValue(); };
    bench::RawRows rows{{u8(d.header.伝票番号), text(d.header.顧客名), money(d.header.金額)}};
    for (const store::EstimateLine& l : d.lines)
        rows.push_back({1LL, (long long)l.商品コード.value_or(0), text(l.商品名), money(l.数量), text(l.単位),
                        money(l.単価), money(l.金額), money(l.粗利), money(l.仕入単価), l.非課税 ? 1LL : 0LL,
                        text(l.備考), text(l.商品区分), l.小計 ? 1LL : 0LL, text(l.ふりがな)});
    return numbersAlike(rows);
}

// The same from the rows of the read's statements as plain SQLite ran them:
// the header statement's first row (fields 伝票番号, 顧客名, 金額), then the
// line statement's rows but the tax row.
bench::RawRows readRows(const std::vector<bench::RawRows>& rowsOf)
{
    bench::RawRows rows;
    if (rowsOf.size() != 2 || rowsOf[0].empty())
        return rows;
    const auto& h = rowsOf[0].front();
    rows.push_back({h[0], h[3], h[18]});
    for (const auto& r : rowsOf[1])
        if (r[0] != RawValue(5LL))
            rows.push_back(r);
    return numbersAlike(rows);
}

// The rows a save of the number leaves: its header and lines, customer 42,
// the products of the lines, the counter.
bench::RawRows savedRows(RawSqlite& raw, const std::string& number)
{
    bench::RawRows rows;
    for (const auto& [sql, values] : std::vector<std::pair<std::string, std::vector<RawValue>>>{
             {"select * from 見積書ヘッダ where 伝票番号 = ? order by rowid", {number}},
             {"select * from 見積書 where 伝票番号 = ? order by rowid", {number}},
             {"select * from 顧客マスタ where code = 42 order by rowid", {}},
             {"select * from 商品マスタ where code <= ? order by rowid", {(long long)kLines}},
             {"select 見積書番号max from 自社情報 order by rowid", {}}}) {
        auto r = raw.rows(sql, values);
        rows.insert(rows.end(), r.begin(), r.end());
    }
    return rows;
}

void fillScreen(Mitumori* f)
{
    WorkDB.exec("update w見積明細 set 商品コード = 行番号, 商品名 = '商品' || 行番号, 数量 = 2, 単価 = 150, 金額 = 300, "
                "仕入単価 = 100, 粗利 = 100, 単位 = '個', 商品区分 = '部品', ふりがな = 'しょうひん' || 行番号");
    f->Grid明細->refresh();
    f->cmb顧客名->setEditText("顧客42株式会社");
    f->txt顧客コード->setText("42");
    f->Calc明細();
}

}  // namespace

int main(int argc, char** argv)
{
    bench::Run run(argc, argv);
    vk::dlg::Recorder answers;  // no message box waits for a person
    if (!run.start())
        return 1;
    bench::Plain plainSide;
    if (!plainSide.ok())
        return 1;
    RawSqlite& raw = plainSide.data;
    std::printf("filling %d stored estimates, %d customers and %d products...\n", kStored, kMasters, kMasters);
    if (!generate(raw))
        return 1;

    // One estimate saved by each side in turn, taken away again before each
    // save. Once as the program runs, once without waiting for the disk
    // (synchronous = off on both), which shows the work itself.
    store::EstimateStore st(DataDB);
    const QString number = QStringLiteral("200001");
    const bench::Pairing sides{{bench::handleOf(DataDB)}, {&raw}};
    // The saved estimate taken away and the counter put back, by the
    // program's connection before its save, by plain's before plain's.
    const std::pair<QString, QVariantList> takeAwaySteps[] = {
        {QStringLiteral("delete from 見積書 where 伝票番号 = ?"), {number}},
        {QStringLiteral("delete from 見積書ヘッダ where 伝票番号 = ?"), {number}},
        {QStringLiteral("update 自社情報 set 見積書番号max = ?"), {kStored}}};
    // The document to save is made with it (untimed: the screen has it
    // before the store's save is called).
    store::EstimateDocument doc;
    const auto takeAway = [&] {
        for (const auto& [sql, values] : takeAwaySteps)
            if (!DataDB.exec(sql, values))
                std::fprintf(stderr, "cannot take the saved estimate away: %s\n", qPrintable(DataDB.lastError()));
        doc = document(number);
    };
    const auto takeAwayPlainly = [&] {
        for (const auto& [sql, values] : takeAwaySteps)
            if (!raw.exec(sql.toStdString(), bench::rawOf(values)))
                std::fprintf(stderr, "plain SQLite cannot take the saved estimate away\n");
    };
    const auto save = [&] {
        if (!st.save(doc, {true, true}))
            std::fprintf(stderr, "store save failed: %s\n", qPrintable(DataDB.lastError()));
    };
    const auto saved = [&] { return savedRows(raw, number.toStdString()); };
    const std::string settings = plainSide.text();
    const auto saves = bench::besidePlain("store save", kRuns, save, sides, saved, takeAway, takeAwayPlainly);
    if (!saves)
        return 1;
    const std::string synchronous = "pragma synchronous = " + std::to_string(bench::writesOf(DataDB.handle()).synchronous);
    DataDB.exec("pragma synchronous = off");
    raw.exec("pragma synchronous = off");
    const auto savesNoSync =
        bench::besidePlain("store save, not waiting for the disk", kRuns, save, sides, saved, takeAway,
                           takeAwayPlainly);
    DataDB.exec(QString::fromStdString(synchronous));
    raw.exec(synchronous);
    if (!savesNoSync)
        return 1;

    // Reads of the saved estimate, the store and plain SQLite in turn.
    store::EstimateDocument read;
    const auto storeReads = bench::besidePlain(
        "store read", 5 * kRuns,
        [&] {
            const auto d = st.read(number);
            read = d ? *d : store::EstimateDocument{};
        },
        sides, bench::Produced{[&] { return readRows(read); }, [](const auto& rowsOf) { return readRows(rowsOf); }});
    if (!storeReads)
        return 1;
    if (read.lines.size() != kLines) {
        std::fprintf(stderr, "store read back %d lines\n", int(read.lines.size()));
        return 1;
    }

    // The estimate screen: the whole 登録 click (check, save, reset, next
    // number) and the whole read of a number.
    auto* f = qobject_cast<Mitumori*>(vk::Forms::show("Mitumori"));
    if (!f)
        return 1;
    std::vector<double> clicks, reads;
    for (int i = 0; i < kRuns; ++i) {
        const QString no = f->txt伝票番号->text();
        fillScreen(f);
        f->cmd登録->click();
        clicks.push_back(bench::timeMs([&] { f->cmd登録サブ[1]->click(); }));
        f->txt伝票番号->setText(no);
        reads.push_back(bench::timeMs([&] { f->Read見積書(); }));
        if (f->Grid明細->valueAt(99, Mitumori::c商品名).toString() != QStringLiteral("商品100")) {
            std::fprintf(stderr, "read back wrong\n");
            return 1;
        }
    }

    std::printf("a 100-line estimate with %d estimates, %d customers and %d products stored "
                "(median of %d saves, %d reads, the sides in turn; plain SQLite runs the store's statements; %s; "
                "budget: the store within 2x of plain SQLite):\n",
                kStored, kMasters, kMasters, kRuns, 5 * kRuns, settings.c_str());
    bench::printBeside("store save (with registration)", saves->program, saves->plain,
                       "(both: customer by name, products by batches of names, rows, header, counter; the "
                       "estimate taken away untimed before, by the side's own connection)");
    bench::printBeside("  the same, not waiting for the disk", savesNoSync->program, savesNoSync->plain,
                       "(synchronous off on both)");
    bench::printBeside("store read", storeReads->program, storeReads->plain, "(both: the header, then the lines)");
    bench::printAlone("the whole 登録 click", bench::median(clicks),
                      "(check, save, the screen reset for the next estimate)");
    bench::printAlone("the whole read on the screen", bench::median(reads));
    if (!answers.messages.isEmpty())
        std::printf("messages shown: %d (first: %s)\n", int(answers.messages.size()),
                    qPrintable(answers.messages.first().text));
    vk::Forms::unloadAll();
    return 0;
}
