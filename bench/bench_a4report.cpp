// The plain-paper estimate reports: a 100-line estimate laid out (page
// model) and written as PDF, on A4 Types A to G and A5 Type A (the custom
// A5 sheet). Prints medians.
#include "BenchSupport.h"
#include "core/App.h"
#include "core/ModVok.h"
#include "print/PrintRecord.h"
#include "print/a4/RptA401.h"
#include "print/a4/RptA401B.h"
#include "print/a4cde/RptA401C.h"
#include "print/a4cde/RptA401D.h"
#include "print/a4cde/RptA401E.h"
#include "print/a4fg/RptA4FG.h"
#include "print/a5/RptA5.h"

#include <cstdio>
#include <vector>

namespace {

bool fillLines(int n)
{
    if (!WorkDB.begin())
        return false;
    for (int i = 1; i <= n; ++i) {
        const bool sub = i % 10 == 0;
        if (!WorkDB.exec(QStringLiteral("insert into w見積明細印刷 (行番号, 商品名, 数量, 単位, 単価, 金額, 小計, 備考) "
                                        "values (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {i, sub ? QStringLiteral("小計") : QStringLiteral("事務用品セット 品番%1 規格A4 白").arg(i),
                          sub ? QVariant() : QVariant(i % 7 + 1), QStringLiteral("個"), sub ? QVariant() : QVariant(1280.5),
                          (i % 7 + 1) * 1280.5, sub ? 1 : 0, i % 3 ? QVariant() : QVariant(QStringLiteral("納期別途"))}))
            return false;
    }
    return WorkDB.commit();
}

// R needs a default constructor, run() and writePdf(). Each pass builds a new R, so construction
// counts towards the layout time and no pass reuses an earlier object.
template <class R>
void measure(const char* name, const QString& pdf)
{
    std::vector<double> layout, write;
    for (int i = 0; i < 15; ++i) {
        QElapsedTimer t;
        t.start();
        R r;
        r.run();
        layout.push_back(t.nsecsElapsed() / 1e6);
        // Restarted so that the PDF figure leaves out the layout just timed.
        t.restart();
        r.writePdf(pdf);
        write.push_back(t.nsecsElapsed() / 1e6);
    }
    bench::printAlone(qPrintable(QStringLiteral("%1 layout of 100 lines").arg(QString::fromUtf8(name))),
                      bench::median(layout));
    bench::printAlone(qPrintable(QStringLiteral("%1 PDF of 100 lines").arg(QString::fromUtf8(name))),
                      bench::median(write));
}

}  // namespace

int main(int argc, char** argv)
{
    bench::Run run(argc, argv);
    if (!run.start())
        return 1;
    if (!fillLines(100)) {
        std::fprintf(stderr, "cannot fill the print table\n");
        return 1;
    }
    PrnMitumori.顧客名 = QStringLiteral("株式会社山田商店");
    PrnMitumori.合計 = QStringLiteral("1,234,567");
    // Must agree with the count given to fillLines() and with the "100 lines" in the printed
    // labels.
    PrnMitumori.明細数 = 100;
    PrnFormIdx = -1;
    // The 15 passes of a type all write to the same path.
    measure<Rpt見積書A401>("A4 Type A", run.folder.filePath("a.pdf"));
    measure<Rpt見積書A401B>("A4 Type B", run.folder.filePath("b.pdf"));
    measure<Rpt見積書A401C>("A4 Type C", run.folder.filePath("c.pdf"));
    measure<Rpt見積書A401D>("A4 Type D", run.folder.filePath("d.pdf"));
    measure<Rpt見積書A401E>("A4 Type E", run.folder.filePath("e.pdf"));
    measure<Rpt見積書A401F>("A4 Type F", run.folder.filePath("f.pdf"));
    measure<Rpt見積書A401G>("A4 Type G", run.folder.filePath("g.pdf"));
    measure<Rpt見積書A5>("A5 Type A", run.folder.filePath("a5.pdf"));
    return 0;
}
