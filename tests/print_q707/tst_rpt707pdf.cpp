// The stationery estimate end to end: built from the estimate's lines,
// written as PDF and read back with poppler's pdftotext and pdfinfo.
#include "common/Q707Fixture.h"
#include "core/App.h"
#include "support/PrintTest.h"

#include <QtTest>

using namespace q707test;

// One test takes the whole path from estimate lines through the print table and the report to a
// PDF, and checks the text that can be read back from it. The lines are chosen so that the page
// break falls between the two total rows.
class TestRpt707Pdf : public vktest::ReportTest {
    Q_OBJECT

private slots:
    void pdf();
};

void TestRpt707Pdf::pdf()
{
    PrnMitumori.担当者 = QStringLiteral("鈴木");
    JisyaRec.小数使用 = QStringLiteral("数量＋単価");
    QVERIFY(StoreLayoutRow("Q707", {{"印鑑タイトル1", "承認"}, {"印鑑タイトル4", "担当"}}) > 0);
    QVector<EstLine> lines;
    for (int i = 1; i <= 36; ++i)
        lines << EstLine{QStringLiteral("事務用品%1").arg(i), 2.5, QStringLiteral("個"), 1200.75, 3001};
    // The 37th line brings a name long enough to need a smaller font and a negative quantity below
    // 1. With the two total rows the table has 39 rows, and page 1 takes 38 of them.
    lines << EstLine{QStringLiteral("業務用カラー複合機（両面印刷・無線ＬＡＮ対応）保守契約付き"), -0.5, QStringLiteral("台"),
                     100, -50};
    QVERIFY(BuildPrintTable(lines));

    rpt見積書707 r;
    const PdfRead pdf = WriteAndReadPdf(r, folder_->path("q707.pdf"), "q707");
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    QCOMPARE(pdf.pages, 2);
    QVERIFY2(SameSheet(pdf.points, kA4Points), qPrintable(pdf.info));

    const QString p1 = pdf.page(1);
    // The texts are written without the spaces the report puts in. Whole part and decimals stand
    // side by side in the PDF, so 1200.75 is sought as 1,20075 and -0.5 as -050. The end of the
    // long name shows it was not cut.
    const QStringList expected{QStringLiteral("お見積書"), QStringLiteral("1024"), QStringLiteral("令和06年04月01日"),
                             QStringLiteral("株式会社山田商店御中"), QStringLiteral("〒123-4567"),
                             QStringLiteral("ボック商事株式会社"), QStringLiteral("TEL06-1111-2222FAX06-1111-3333"),
                             QStringLiteral("担当鈴木"), QStringLiteral("事務機器一式"), QStringLiteral("承認"),
                             QStringLiteral("¥110,000"), QStringLiteral("事務用品1"), QStringLiteral("事務用品36"),
                             QStringLiteral("1,20075"), QStringLiteral("3,001"), QStringLiteral("-050"),
                               QStringLiteral("保守契約付き"), QStringLiteral("Page1"), QStringLiteral("税抜計")};
    QVERIFY2(Lacks(p1, expected, "on page 1").isEmpty(), qPrintable(Lacks(p1, expected, "on page 1")));
    QVERIFY(!p1.contains(QStringLiteral("**********")));
    // The tax total is the 39th row and belongs to page 2.
    QVERIFY(!p1.contains(QStringLiteral("税額計")));
    // No rules or captions of its own: the stationery has them.
    QVERIFY(!p1.contains(QStringLiteral("合計金額")));

    const QString p2 = pdf.page(2);
    const QStringList later{"**********", "税額計", "10,000", "株式会社山田商店御中", "ボック商事株式会社", "Page2"};
    QVERIFY2(Lacks(p2, later, "on page 2").isEmpty(), qPrintable(Lacks(p2, later, "on page 2")));
    // Terms, stamp titles and the real total belong to the first page only.
    const QStringList notLater{"事務機器一式", "承認", "¥110,000"};
    QVERIFY2(Holds(p2, notLater, "on page 2").isEmpty(), qPrintable(Holds(p2, notLater, "on page 2")));
}

QTEST_MAIN(TestRpt707Pdf)
#include "tst_rpt707pdf.moc"
