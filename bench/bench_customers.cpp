// The customer screen over 10,000 customers: reading the list (all, by
// reading, one class) into w顧客一覧 as the read button does, and the
// address labels of 1,000 marked customers (rows and report layout). Each
// beside plain SQLite doing the same copy. Prints medians.
#include "BenchSupport.h"
#include "core/App.h"
#include "core/ModVok.h"
#include "masters/Kokyaku.h"
#include "masters/RptKokyaku.h"
#include "platform/forms/Form.h"

#include <QRandomGenerator>
#include <cstdio>

namespace {

constexpr int kCustomers = 10000;
constexpr int kMarked = 1000;

bool generate()
{
    QRandomGenerator rnd(20240305);
    const QStringList classes = {"小売", "製造", "建設", "卸", "サービス"};
    const QStringList kana = {"あ", "か", "さ", "た", "な", "は", "ま", "や", "ら", "わ"};
    return bench::fillData("insert into 顧客マスタ (code, 顧客名, ふりがな, 郵便番号, 住所1, 住所2, 電話番号, FAX, 顧客区分, 敬称, "
                           "税区分, 税端数, クイック読込) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '外税', '切り捨て', 1)",
                           kCustomers, [&](int i) -> QVariantList {
                               return {i,
                                       QString::fromUtf8("株式会社顧客%1商店").arg(i),
                                       kana.at(int(rnd.bounded(kana.size()))) + QString::fromUtf8("こきゃく%1").arg(i),
                                       QString::number(1000000 + int(rnd.bounded(8999999))),
                                       QString::fromUtf8("東京都千代田区千代田%1丁目").arg(i % 9 + 1),
                                       QString::fromUtf8("第%1ビル%2階").arg(i % 50).arg(i % 12 + 1),
                                       QString::fromUtf8("03-%1-%2").arg(i % 9000 + 1000).arg(i % 10000, 4, 10, QChar('0')),
                                       QVariant(),
                                       classes.at(i % classes.size()),
                                       i % 3 ? QVariant(QString::fromUtf8("様")) : QVariant()};
                           });
}

// Plain SQLite: the same rows from the data file into the work table.
void plainCopy(bench::Plain& plain, const std::string& where, const std::string& order)
{
    const auto rows = plain.data.rows("select code, 顧客名, ふりがな, 郵便番号, 住所1, 住所2, 電話番号, FAX, 顧客区分, 敬称 "
                                      "from 顧客マスタ " + where + " order by " + order);
    plain.work.exec("begin immediate");
    plain.work.exec("delete from w顧客一覧");
    for (const auto& r : rows)
        plain.work.exec("insert into w顧客一覧 (code, 顧客名, ふりがな, 郵便番号, 住所1, 住所2, 電話番号, FAX, 顧客区分, 敬称) "
                        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        r);
    plain.work.exec("commit");
}

}  // namespace

int main(int argc, char** argv)
{
    bench::Run run(argc, argv);
    if (!run.start("customers", generate))
        return 1;
    bench::Plain plainSide;
    if (!plainSide.ok())
        return 1;
    QElapsedTimer open;
    open.start();
    auto* screen = static_cast<Kokyaku*>(vk::Forms::load("Kokyaku"));
    if (!screen) {
        std::fprintf(stderr, "Kokyaku is not registered\n");
        return 1;
    }
    std::printf("customer screen loaded over %d customers in %.1f ms (budget 200 ms)\n", kCustomers,
                open.nsecsElapsed() / 1e6);

    struct Case {
        const char* what;
        QString kubun, order;
        std::string where, plainOrder;
    };
    const Case cases[] = {
        {"all, code order", "", "", "", "code"},
        {"all, by reading", "", QString::fromUtf8("ふりがな順"), "", "ふりがな, rowid"},
        {"all, newest first", "", QString::fromUtf8("新規登録順"), "", "code desc"},
        {"one class (2,000), by name", QString::fromUtf8("製造"), QString::fromUtf8("顧客名順"),
         "where 顧客区分 = '製造'", "顧客名, rowid"},
    };
    std::printf("list read into w顧客一覧 (median of 9; %s):\n", plainSide.text().c_str());
    for (const Case& c : cases) {
        const double ms = bench::medianMs(9, [&] {
            screen->cmb顧客区分選択->setText(c.kubun);
            screen->cmb表示順->setText(c.order);
            screen->Read顧客一覧();
        });
        const int rows = WorkDB.scalar("select count(*) from w顧客一覧").toInt();
        const double plain = bench::medianMs(9, [&] { plainCopy(plainSide, c.where, c.plainOrder); });
        bench::printBeside(c.what, ms, plain, QStringLiteral("%1 rows; budget 200 ms").arg(rows).toUtf8().constData());
    }

    // Labels for 1,000 marked customers from position 5.
    screen->cmb顧客区分選択->setText(QString());
    screen->cmb表示順->setText(QString());
    screen->Read顧客一覧();
    WorkDB.exec("update w顧客一覧 set チェック = 1 where code <= ?", {kMarked});
    const double rows = bench::medianMs(9, [&] { screen->FillTackSheet(5); });
    const double plainRows = bench::medianMs(9, [&] {
        bench::RawSqlite& work = plainSide.work;
        work.exec("begin immediate");
        work.exec("delete from wタックシール印刷");
        const std::string insert = "insert into wタックシール印刷 (code, 郵便番号, 顧客名, 住所1, 住所2) values (?, ?, ?, ?, ?)";
        for (int i = 0; i < 5; ++i)
            work.exec(insert, {{}, {}, {}, {}, {}});
        const auto all = work.rows("select code, 郵便番号, 顧客名 || '　' || coalesce(trim(敬称), '様'), 住所1, 住所2 "
                                   "from w顧客一覧 where チェック = 1 order by rowid");
        for (const auto& r : all)
            work.exec(insert, r);
        work.exec("commit");
    });
    int pages = 0;
    const double layout = bench::medianMs(5, [&] {
        rptTack2601 r;
        pages = r.run().pageCount();
    });
    std::printf("labels for %d customers from position 5:\n", kMarked);
    bench::printBeside("label rows", rows, plainRows);
    bench::printAlone("report layout", layout, QStringLiteral("%1 pages").arg(pages).toUtf8().constData());
    if (argc > 1) {
        rptTack2601 r;
        if (r.writePdf(QString::fromLocal8Bit(argv[1])))
            std::printf("written %s\n", argv[1]);
    }
    vk::Forms::unloadAll();
    return 0;
}
