// The A4 Type A and Type B estimates end to end: written as PDF and read
// back with poppler's pdftotext and pdfinfo.
#include "common/A4Fixture.h"
#include "core/App.h"
#include "support/PrintTest.h"

#include <QtTest>

using namespace a4test;

// Renders an estimate in each A4 layout to a PDF file, reads its text and sheet size back, and
// checks what landed on which page. One data row per layout supplies the title to expect. The test
// then fills the work file, builds the report through Make() and searches each page's text for
// strings that must, or must not, be there.
class TestA4Pdf : public vktest::ReportTest {
    Q_OBJECT

private slots:
    void pdf_data();
    void pdf();
};

void TestA4Pdf::pdf_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("title");
    QTest::newRow("A4 Type A") << int(TypeA) << "お見積書";
    QTest::newRow("A4 Type B") << int(TypeB) << "見積書";
}

void TestA4Pdf::pdf()
{
    QFETCH(int, layout);
    QFETCH(QString, title);
    // With decimals on for both columns, the quantity and price must read back below as 2.50 and
    // 1,200.00.
    JisyaRec.小数使用 = QStringLiteral("数量＋単価");
    // These 30 lines fill page 1 exactly, so the flagged subtotal row appended next is row 31 and
    // opens page 2 alone.
    QVector<Ln> lines = PricedLines(30);
    lines << Ln{QStringLiteral("小計"), QVariant(), QVariant(), QVariant(), 90000, true};
    QVERIFY(AddLines(lines));

    auto r = Make(layout);
    const PdfRead pdf = WriteAndReadPdf(*r, folder_->path("estimate.pdf"), Key(layout));
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    QCOMPARE(pdf.pages, 2);
    QVERIFY2(SameSheet(pdf.points, kA4Points), qPrintable(pdf.info));

    const QString p1 = pdf.page(1);
    const QStringList expected{title, QStringLiteral("下記のとおりお見積り申し上げます"), QStringLiteral("株式会社山田商店"),
                             QStringLiteral("〒123-4567"), QStringLiteral("ボック商事株式会社"), QStringLiteral("TEL06-1111-2222"),
                             QStringLiteral("事務機器一式"), QStringLiteral("件名"), QStringLiteral("¥110,000"),
                             QStringLiteral("100,000"), QStringLiteral("商品名"), QStringLiteral("商品1"),
                             QStringLiteral("商品30"), QStringLiteral("2.50"), QStringLiteral("1,200.00"),
                             QStringLiteral("90,000"), QStringLiteral("Page1/2"), QStringLiteral("メモ")};
    QVERIFY2(Lacks(p1, expected, "on page 1").isEmpty(), qPrintable(Lacks(p1, expected, "on page 1")));
    QVERIFY(!p1.contains(QStringLiteral("商品31")));

    const QString p2 = pdf.page(2);
    const QStringList later{"小計", "Page2/2", "商品名"};
    QVERIFY2(Lacks(p2, later, "on page 2").isEmpty(), qPrintable(Lacks(p2, later, "on page 2")));
    // The head and the memo belong to page 1, and no product row may spill over; of the page 1
    // texts only the column headings repeat.
    const QStringList notLater{title, "株式会社山田商店", "メモ", "商品1"};
    QVERIFY2(Holds(p2, notLater, "on page 2").isEmpty(), qPrintable(Holds(p2, notLater, "on page 2")));
}

QTEST_MAIN(TestA4Pdf)
#include "tst_a4pdf.moc"
