// The A5 Type B estimate end to end: written as PDF on the A5 sheet and
// read back with poppler's pdftotext and pdfinfo.
#include "core/App.h"
#include "print/a5b/RptA5B.h"
#include "support/PrintFixture.h"
#include "support/PrintTest.h"

#include <QtTest>

using namespace prntest;

// Takes one estimate across a page break and checks the text and sheet size of the written file,
// so a fault that shows only once the report is drawn as PDF is caught too.
class TestRptA5BPdf : public vktest::ReportTest {
    Q_OBJECT

private slots:
    void pdf();
};

void TestRptA5BPdf::pdf()
{
    JisyaRec.小数使用 = QStringLiteral("数量＋単価");
    // Eleven priced lines and a subtotal line make twelve. A priced line is 2.50 x 1,200.00 =
    // 3,000, so the ten on page 1 give the 30,000 expected there, and all eleven give the 33,000
    // of the subtotal line.
    QVector<Ln> lines = PricedLines(11);
    lines << Ln{QStringLiteral("小計"), QVariant(), QVariant(), QVariant(), 33000, true};
    QVERIFY(AddLines(lines));
    PrnMitumori.明細数 = qint16(lines.size());

    Rpt見積書A5B r;
    const PdfRead pdf = WriteAndReadPdf(r, folder_->path("a5b.pdf"), "a5b");
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    QCOMPARE(pdf.pages, 2);
    QVERIFY2(SameSheet(pdf.points, kA5SheetPoints), qPrintable(pdf.info));

    const QString p1 = pdf.page(1);
    // The 100,000 and ¥110,000 come from the print record, not from these lines, which add up to
    // 33,000. 小計 is due here although the subtotal line falls on page 2, because the page prints a
    // subtotal of its own.
    const QStringList expected{QStringLiteral("見積書"), QStringLiteral("下記のとおりお見積り申し上げます"),
                             QStringLiteral("株式会社山田商店"), QStringLiteral("御中"), QStringLiteral("〒123-4567"),
                             QStringLiteral("ボック商事株式会社"), QStringLiteral("TEL06-1111-2222FAX06-1111-3333"),
                             QStringLiteral("日付"), QStringLiteral("令和06年04月01日"), QStringLiteral("番号"),
                             QStringLiteral("1024"), QStringLiteral("税抜計"), QStringLiteral("100,000"),
                             QStringLiteral("合計金額"), QStringLiteral("¥110,000"), QStringLiteral("商品名"),
                             QStringLiteral("数量"), QStringLiteral("単価"), QStringLiteral("商品1"),
                             QStringLiteral("商品10"), QStringLiteral("2.50"), QStringLiteral("1,200.00"),
                             QStringLiteral("30,000"), QStringLiteral("小計"), QStringLiteral("Page1/2"),
                               QStringLiteral("メモ")};
    QVERIFY2(Lacks(p1, expected, "on page 1").isEmpty(), qPrintable(Lacks(p1, expected, "on page 1")));
    QVERIFY(!p1.contains(QStringLiteral("商品11")));

    const QString p2 = pdf.page(2);
    const QStringList later{"商品名", "商品11", "33,000", "3,000", "Page2/2"};
    QVERIFY2(Lacks(p2, later, "on page 2").isEmpty(), qPrintable(Lacks(p2, later, "on page 2")));
    // Customer, memo and grand total belong to the first page and must not come again.
    const QStringList notLater{"株式会社山田商店", "メモ", "¥110,000"};
    QVERIFY2(Holds(p2, notLater, "on page 2").isEmpty(), qPrintable(Holds(p2, notLater, "on page 2")));
}

QTEST_MAIN(TestRptA5BPdf)
#include "tst_rpta5bpdf.moc"
