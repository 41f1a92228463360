// The customer screen over 10,000 customers: reading the list (all, by
// reading, one class) into w顧客一覧 as the read button does, and the
// address labels of 1,000 marked customers (rows and report layout). Each
// beside plain SQLite running the statements the screen ran (see
// StatementLog.h: the copy inside SQLite, its transaction and the grid's
// reads), the two sides in turn; the rows each side leaves in the work
// table are compared field by field, and the benchmark stops where they
// differ. Prints medians.
#include "BenchSupport.h"
#include "StatementLog.h"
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

// One action of the screen beside plain SQLite running the statements it
// ran (medians of 9), the rows of the work table it fills compared; false
// (with a message) when they cannot be compared or differ.
bool besidePlain(const char* what, const std::function<void()>& action, const std::string& table, bench::Plain& plain,
                 const char* note = "")
{
    const auto s = bench::besidePlain(what, 9, action, bench::pairing(plain),
                                      [&] { return bench::tableRows(plain.work, table); });
    if (s)
        bench::printBeside(what, s->program, s->plain, note);
    return s.has_value();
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
    };
    const Case cases[] = {
        {"all, code order", "", ""},
        {"all, by reading", "", QString::fromUtf8("ふりがな順")},
        {"all, newest first", "", QString::fromUtf8("新規登録順")},
        {"one class (2,000), by name", QString::fromUtf8("製造"), QString::fromUtf8("顧客名順")},
    };
    std::printf("list read into w顧客一覧 (medians of 9, the sides in turn; %s):\n", plainSide.text().c_str());
    for (const Case& c : cases) {
        screen->cmb顧客区分選択->setText(c.kubun);
        screen->cmb表示順->setText(c.order);
        const auto read = [&] { screen->Read顧客一覧(); };
        read();
        const int rows = WorkDB.scalar("select count(*) from w顧客一覧").toInt();
        if (!besidePlain(c.what, read, "w顧客一覧", plainSide,
                         QStringLiteral("%1 rows; budget 200 ms").arg(rows).toUtf8().constData()))
            return 1;
    }

    // Labels for 1,000 marked customers from position 5.
    screen->cmb顧客区分選択->setText(QString());
    screen->cmb表示順->setText(QString());
    screen->Read顧客一覧();
    WorkDB.exec("update w顧客一覧 set チェック = 1 where code <= ?", {kMarked});
    std::printf("labels for %d customers from position 5:\n", kMarked);
    if (!besidePlain("label rows", [&] { screen->FillTackSheet(5); }, "wタックシール印刷", plainSide))
        return 1;
    int pages = 0;
    const double layout = bench::medianMs(5, [&] {
        rptTack2601 r;
        pages = r.run().pageCount();
    });
    bench::printAlone("report layout", layout, QStringLiteral("%1 pages").arg(pages).toUtf8().constData());
    if (argc > 1) {
        rptTack2601 r;
        if (r.writePdf(QString::fromLocal8Bit(argv[1])))
            std::printf("written %s\n", argv[1]);
    }
    vk::Forms::unloadAll();
    return 0;
}
