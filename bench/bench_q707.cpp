// The stationery Q-707: the text fitting over 10,000 product names, and a
// 100-line estimate built into the stationery's print table, laid out (page
// model) and written as PDF. Prints medians; the print table's build beside
// plain SQLite (its C library) running the statements the build ran (see
// StatementLog.h: the same 100 named rows and two summary rows), with the
// work file's settings, the two sides in turn; the rows each side leaves in
// the print table are compared field by field, and the benchmark stops
// where they differ.
#include "BenchSupport.h"
#include "StatementLog.h"
#include "core/App.h"
#include "core/ModVok.h"
#include "print/PrintRecord.h"
#include "print/q707/FitFontSize.h"
#include "print/q707/Rpt707.h"
#include "store/Estimate.h"

#include <QRandomGenerator>
#include <cstdio>
#include <vector>

namespace {

// Product names as a product master holds them: kanji and kana, full-width
// and half-width letters and digits, sizes and codes, 4 to 60 characters.
QStringList productNames(int n)
{
    const QStringList heads{"事務用", "業務用", "高性能", "ステンレス製", "ｽﾁｰﾙ", "アルミ", "木製", "強化ガラス"};
    const QStringList kinds{"デスク",     "チェア", "キャビネット", "ホワイトボード", "パーテーション",
                            "ロッカー",   "書庫",   "複合機",       "シュレッダー",   "プロジェクター",
                            "ﾌﾟﾘﾝﾀｰ用紙", "トナー", "ＬＡＮケーブル"};
    const QStringList tails{"", " W1200×D700", "（両面印刷・無線ＬＡＮ対応）保守契約付き", " 型番ABC-1234",
                            " ５段", " 黒", " A4 500枚×5冊", "　特注品　納期約３週間"};
    QRandomGenerator rng(707);
    QStringList out;
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out << heads[rng.bounded(heads.size())] + kinds[rng.bounded(kinds.size())] + tails[rng.bounded(tails.size())];
    return out;
}

// The lines of a 100-line estimate as the screen hands them to the print.
QVector<store::EstimateLine> estimateLines(int lines)
{
    const QStringList names = productNames(lines);
    QVector<store::EstimateLine> out;
    for (int i = 1; i <= lines; ++i) {
        store::EstimateLine l;
        l.行番号 = i;
        l.商品名 = names[i - 1];
        l.単位 = QStringLiteral("個");
        l.数量 = store::moneyOf((i % 7 + 1) + 0.25);
        l.単価 = store::moneyOf(1280.5);
        l.金額 = store::moneyOf((i % 7 + 1.25) * 1280.5);
        out << l;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::Run run(argc, argv);
    if (!run.start())
        return 1;
    bench::Plain plainSide;
    if (!plainSide.ok())
        return 1;

    // The fitting: 10,000 names, each a fit as the stationery's detail does it.
    const QStringList names = productNames(10000);
    std::vector<double> fit;
    int sizes[13] = {};
    for (int run = 0; run < 15; ++run) {
        fit.push_back(bench::timeMs([&] {
            for (const QString& name : names) {
                FitText = name;
                FitWidth = 68;
                FitLineMode = 0;
                GetFitFontSize();
                if (run == 0)
                    ++sizes[FitFontSize];
            }
        }));
    }
    bench::printAlone("fitting 10,000 product names", bench::median(fit),
                      QStringLiteral("%1 us a name").arg(bench::median(fit) * 1000 / names.size(), 0, 'f', 2).toUtf8().constData());
    std::printf("  sizes 12..5:");
    for (int s = 12; s >= 5; --s)
        std::printf(" %d", sizes[s]);
    std::printf("\n");

    // A 100-line estimate on the stationery.
    const QVector<store::EstimateLine> lines = estimateLines(100);
    PrnMitumori.顧客名 = QStringLiteral("株式会社山田商店");
    PrnMitumori.合計 = QStringLiteral("1,234,567");
    PrnMitumori.税抜計 = QStringLiteral("1,122,334");
    PrnMitumori.消費税 = QStringLiteral("112,233");
    JisyaRec.税計算 = true;
    JisyaRec.小数使用 = QStringLiteral("数量＋単価");
    PrnFormIdx = -1;
    const auto build = bench::besidePlain("print table of 100 lines", 15, [&] { Build見積書明細印刷(lines); },
                                          bench::pairing(plainSide),
                                          [&] { return bench::tableRows(plainSide.work, "w見積書明細印刷"); });
    if (!build)
        return 1;
    std::vector<double> layout, write;
    const QString pdf = run.folder.filePath("q707.pdf");
    int pages = 0;
    for (int i = 0; i < 15; ++i) {
        rpt見積書707 r;
        layout.push_back(bench::timeMs([&] { pages = r.run().pageCount(); }));
        write.push_back(bench::timeMs([&] { r.writePdf(pdf); }));
    }
    std::printf("Q-707, a 100-line estimate (median of 15; %s):\n", plainSide.text().c_str());
    bench::printBeside("print table of 100 lines + 2 summary rows", build->program, build->plain,
                       "(plain: the build's statements, the same rows)");
    bench::printAlone("layout of 100 lines", bench::median(layout),
                      QStringLiteral("%1 pages; budget 200 ms").arg(pages).toUtf8().constData());
    bench::printAlone("PDF of it", bench::median(write));
    return 0;
}
