// Saving and reading back a 100-line estimate while 100,000 estimates,
// 10,000 customers and 10,000 products are stored: the estimate store's save
// (with the registration of the customer and the products) and read, beside
// plain SQLite doing the same statements on the same rows through its C
// library in the same run, and the whole 登録 click and the whole read on
// the estimate screen beside them.
#include "BenchSupport.h"
#include "RawSqlite.h"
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

// The same save through plain SQLite, done the plain way: one transaction
// with the customer and the products matched by name one by one (a product
// updated only where the line differs, as the store does), the deletes, one
// insert per line row, the tax row, the header row and the counter. Values
// are prepared as UTF-8 first, as a program on the C library would hold them.
struct RawDoc {
    std::vector<RawValue> header;  // the 25 header fields
    std::vector<std::vector<RawValue>> lines;
    std::vector<std::string> names;
    std::string number, date, taxDate;
};

RawDoc rawDoc(const store::EstimateDocument& d)
{
    RawDoc r;
    const store::EstimateHeader& h = d.header;
    r.number = u8(h.伝票番号);
    r.date = u8(h.日付.toString("yyyy-MM-dd HH:mm:ss"));
    r.taxDate = u8(h.日付.date().toString("yyyy-MM-dd") + " 23:59:50");
    auto t = [](const store::Text& x) -> RawValue { return x ? RawValue(u8(*x)) : RawValue(); };
    auto m = [](const store::Money& x) -> RawValue { return x ? RawValue(x->toDouble()) : RawValue(); };
    r.header = {r.number, r.date, (long long)*h.顧客コード, t(h.顧客名), 1LL, t(h.ふりがな), t(h.担当者),
                t(h.郵便番号), t(h.住所1), t(h.住所2), t(h.税区分), t(h.税端数), t(h.電話番号), t(h.FAX), t(h.敬称),
                t(h.ランク), m(h.消費税), m(h.税抜計), m(h.金額), m(h.粗利), t(h.納期), t(h.支払条件),
                t(h.受渡場所), t(h.有効期限), t(h.件名)};
    for (int i = 0; i < d.lines.size(); ++i) {
        const store::EstimateLine& l = d.lines[i];
        r.names.push_back(u8(*l.商品名));
        r.lines.push_back({r.number, (long long)*h.顧客コード, t(h.担当者), r.date, (long long)i,
                           (long long)l.商品コード.value_or(0), u8(*l.商品名), t(l.単位), m(l.単価), m(l.数量), m(l.金額),
                           m(l.仕入単価), m(l.粗利), 0LL, t(l.ふりがな), t(l.備考), 0LL, t(l.商品区分)});
    }
    return r;
}

bool sameRaw(const RawValue& a, const RawValue& b)
{
    if (a.index() == 0 || b.index() == 0)
        return a.index() == b.index();
    if (std::holds_alternative<std::string>(a) || std::holds_alternative<std::string>(b))
        return a == b;
    const auto num = [](const RawValue& v) {
        return std::holds_alternative<double>(v) ? std::get<double>(v) : double(std::get<long long>(v));
    };
    return num(a) == num(b);
}

bool rawSave(RawSqlite& raw, const RawDoc& d)
{
    bool ok = raw.exec("begin immediate");
    // The customer, matched by name (its own code first), updated.
    auto cust = raw.rows("select code, rowid from 顧客マスタ where 顧客名 = ? and code = ? order by rowid limit 1",
                         {d.header[3], d.header[2]});
    ok = ok && !cust.empty() &&
         raw.exec("update 顧客マスタ set 顧客名 = ?, ふりがな = ?, 電話番号 = ?, FAX = ?, 郵便番号 = ?, 住所1 = ?, "
                  "住所2 = ?, 税区分 = ?, 税端数 = ?, クイック読込 = ?, 敬称 = ? where rowid = ?",
                  {d.header[3], d.header[5], d.header[12], d.header[13], d.header[7], d.header[8], d.header[9],
                   d.header[10], d.header[11], 1LL, d.header[14], cust[0][1]});
    // Every product, matched by name, updated where the line differs.
    for (size_t i = 0; ok && i < d.lines.size(); ++i) {
        const auto& l = d.lines[i];
        auto prod = raw.rows("select rowid, 商品名, 単位, 単価, 仕入単価, 粗利, 非課税, 商品区分, ふりがな from 商品マスタ "
                             "where 商品名 = ? and code = ? order by rowid limit 1",
                             {l[6], l[5]});
        ok = !prod.empty();
        const std::vector<RawValue> values = {l[6], l[7], l[8], l[11], 50.0, 0LL, l[17], l[14]};
        bool changed = false;
        for (size_t v = 0; ok && v < values.size(); ++v)
            changed = changed || !sameRaw(values[v], prod[0][v + 1]);
        if (ok && changed)
            ok = raw.exec("update 商品マスタ set 商品名 = ?, 単位 = ?, 単価 = ?, 仕入単価 = ?, 粗利 = ?, 非課税 = ?, "
                          "商品区分 = ?, ふりがな = ? where rowid = ?",
                          {l[6], l[7], l[8], l[11], 50.0, 0LL, l[17], l[14], prod[0][0]});
    }
    ok = ok && raw.exec("delete from 見積書 where 伝票番号 = ?", {d.number}) &&
         raw.exec("delete from 見積書ヘッダ where 伝票番号 = ?", {d.number});
    for (size_t i = 0; ok && i < d.lines.size(); ++i)
        ok = raw.exec("insert into 見積書 (伝票番号, 顧客コード, 担当者, 伝票区分, 日付, 行番号, 商品コード, 商品名, 単位, "
                      "単価, 数量, 金額, 仕入単価, 粗利, 非課税, ふりがな, 備考, 小計, 商品区分) "
                      "values (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      d.lines[i]);
    ok = ok && raw.exec("insert into 見積書 (顧客コード, 日付, 伝票番号, 伝票区分, 行番号, 商品名, 金額, 非課税) "
                        "values (?, ?, ?, 5, 1, ' 消費税', ?, 0)",
                        {d.header[2], d.taxDate, d.number, d.header[16]});
    ok = ok && raw.exec("insert into 見積書ヘッダ (伝票番号, 日付, 顧客コード, 顧客名, クイック読込, ふりがな, 担当者, "
                        "郵便番号, 住所1, 住所2, 税区分, 税端数, 電話番号, FAX, 敬称, ランク, 消費税, 税抜計, 金額, 粗利, "
                        "納期, 支払条件, 受渡場所, 有効期限, 件名) "
                        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        d.header);
    auto counter = raw.rows("select rowid, 見積書番号max from 自社情報 order by rowid limit 1");
    const long long n = std::stoll(d.number);
    if (ok && !counter.empty() && std::get<long long>(counter[0][1]) < n)
        ok = raw.exec("update 自社情報 set 見積書番号max = ? where rowid = ?", {n, counter[0][0]});
    return raw.exec(ok ? "commit" : "rollback") && ok;
}

// The same read through plain SQLite: the statements of the store's read
// (the header row with the first row's customer and date, the rows of the
// number), every column taken out.
size_t rawRead(RawSqlite& raw, const std::string& number)
{
    const auto head = raw.rows(
        "select 伝票番号, 日付, 顧客コード, 顧客名, クイック読込, ふりがな, 担当者, 郵便番号, 住所1, 住所2, 税区分, 税端数, "
        "電話番号, FAX, 敬称, ランク, 消費税, 税抜計, 金額, 粗利, 納期, 支払条件, 受渡場所, 有効期限, 件名, "
        "(select 顧客コード from 見積書 where 伝票番号 = 見積書ヘッダ.伝票番号 order by 伝票番号, 伝票区分, 行番号 limit 1), "
        "(select 1 from 見積書 where 伝票番号 = 見積書ヘッダ.伝票番号 limit 1), "
        "(select 日付 from 見積書 where 伝票番号 = 見積書ヘッダ.伝票番号 order by 伝票番号, 伝票区分, 行番号 limit 1) "
        "from 見積書ヘッダ where 伝票番号 = ? order by rowid limit 1",
        {number});
    const auto lines = raw.rows("select 伝票区分, 商品コード, 商品名, 数量, 単位, 単価, 金額, 粗利, 仕入単価, 非課税, "
                                "備考, 商品区分, 小計, ふりがな from 見積書 where 伝票番号 = ? "
                                "order by 伝票番号, 伝票区分, 行番号",
                                {number});
    return head.size() + lines.size();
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
    RawSqlite raw(DataFile.toStdString());
    if (!raw.ok())
        return 1;
    std::printf("filling %d stored estimates, %d customers and %d products...\n", kStored, kMasters, kMasters);
    if (!generate(raw))
        return 1;

    // The store and plain SQLite in turn, each saving its own number (each
    // connection finds the other's writes since its last turn, so both start
    // their turn alike). Once as the program runs, once without waiting for
    // the disk (synchronous = off on both), which shows the work itself.
    store::EstimateStore st(DataDB);
    std::vector<double> storeSaves, rawSaves, storeSavesNoSync, rawSavesNoSync, storeReads, rawReads;
    const auto saves = [&](int first, std::vector<double>& mine, std::vector<double>& plain) {
        for (int i = 0; i < kRuns; ++i) {
            const QString a = QString::number(first + 2 * i), b = QString::number(first + 1 + 2 * i);
            store::EstimateDocument doc = document(a);
            mine.push_back(bench::timeMs([&] {
                if (!st.save(doc, {true, true}))
                    std::fprintf(stderr, "store save failed: %s\n", qPrintable(DataDB.lastError()));
            }));
            const RawDoc rd = rawDoc(document(b));
            plain.push_back(bench::timeMs([&] {
                if (!rawSave(raw, rd))
                    std::fprintf(stderr, "plain save failed\n");
            }));
        }
    };
    saves(200001, storeSaves, rawSaves);
    DataDB.exec("pragma synchronous = off");
    raw.exec("pragma synchronous = off");
    saves(300001, storeSavesNoSync, rawSavesNoSync);
    DataDB.exec("pragma synchronous = full");
    raw.exec("pragma synchronous = full");
    // Reads of the saved estimates, the store and plain SQLite in turn.
    for (int r = 0; r < 5; ++r)
        for (int i = 0; i < kRuns; ++i) {
            const QString a = QString::number(200001 + 2 * i);
            const std::string b = std::to_string(200002 + 2 * i);
            size_t n = 0;
            storeReads.push_back(bench::timeMs([&] {
                const auto d = st.read(a);
                n = d ? d->lines.size() : 0;
            }));
            if (n != kLines) {
                std::fprintf(stderr, "store read back %zu lines\n", n);
                return 1;
            }
            rawReads.push_back(bench::timeMs([&] { n = rawRead(raw, b); }));
            if (n != kLines + 2) {
                std::fprintf(stderr, "plain read back %zu rows\n", n);
                return 1;
            }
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
                "(median of %d saves, %d reads; budget: the store within 2x of plain SQLite):\n",
                kStored, kMasters, kMasters, kRuns, int(storeReads.size()));
    bench::printBeside("store save (with registration)", bench::median(storeSaves), bench::median(rawSaves));
    bench::printBeside("  the same, not waiting for the disk", bench::median(storeSavesNoSync), bench::median(rawSavesNoSync));
    bench::printBeside("store read", bench::median(storeReads), bench::median(rawReads));
    bench::printAlone("the whole 登録 click", bench::median(clicks),
                      "(check, save, the screen reset for the next estimate)");
    bench::printAlone("the whole read on the screen", bench::median(reads));
    if (!answers.messages.isEmpty())
        std::printf("messages shown: %d (first: %s)\n", int(answers.messages.size()),
                    qPrintable(answers.messages.first().text));
    vk::Forms::unloadAll();
    return 0;
}
