// The A4 Type C, D and E estimates end to end: written as PDF and read back
// with poppler's pdftotext and pdfinfo.
#include "common/CdeFixture.h"
#include "core/App.h"
#include "support/PrintTest.h"

#include <QtTest>

using namespace cdetest;

// Writes each layout to a PDF file and reads its pages back as text, so the checks see what a
// reader of the file gets. A case stores a layout row, fills the first page exactly and adds one
// subtotal line, which leaves a second page with that line alone. The test then looks for the text
// each page must show and the text that must stay on the first.
class TestA4CdePdf : public vktest::ReportTest {
    Q_OBJECT

private slots:
    void pdf_data();
    void pdf();
};

void TestA4CdePdf::pdf_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QSizeF>("points");  // the sheet, as pdfinfo reports it
    QTest::addColumn<QStringList>("firstPageOnly");
    QTest::addColumn<QString>("sum");  // of the first page's lines at 3,000 each
    // The sum is rows times 3,000: 16 rows make 48,000 on C, and 18 rows make 54,000 on D and E.
    QTest::newRow("A4 Type C") << int(TypeC) << kA4Points
                               << QStringList{"〒123-4567", "東京都千代田区1-1", "承認", "メモ"} << "48,000";
    QTest::newRow("A4 Type D") << int(TypeD) << kA4LandscapePoints << QStringList{"受注後2週間"} << "54,000";
    QTest::newRow("A4 Type E") << int(TypeE) << kA4LandscapePoints << QStringList{"受注後2週間"} << "54,000";
}

void TestA4CdePdf::pdf()
{
    QFETCH(int, layout);
    QFETCH(QSizeF, points);
    QFETCH(QStringList, firstPageOnly);
    QFETCH(QString, sum);
    // Settings and layout row have to be in place before the report runs. This one gives the two
    // decimals of 2.50 and 1,200.00.
    JisyaRec.小数使用 = QStringLiteral("数量＋単価");
    QVERIFY(StoreLayoutRow(Key(layout), {{"タイトル1", "御見積書"},
                                         {"印鑑タイトル1", "承認"},
                                         {"白紙罫線色", 0x7F0000},
                                         {"タイトル文字色", 0xFFFFFF}}) > 0);
    const int first = ShapeOf(layout).rowsFirst;
    QVector<Ln> lines = PricedLines(first, true);
    lines << Ln{QStringLiteral("小計"), QVariant(), QVariant(), QVariant(), 3000.0 * first, true};
    QVERIFY(AddLines(lines));

    auto r = Make(layout);
    const PdfRead pdf = WriteAndReadPdf(*r, folder_->path("estimate.pdf"), Key(layout));
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    QCOMPARE(pdf.pages, 2);
    QVERIFY2(SameSheet(pdf.points, points), qPrintable(pdf.info));

    const QString p1 = pdf.page(1);
    // The expected strings have no spaces: the page label, number, slash and total are looked for
    // as Page1/2.
    QStringList expected{QStringLiteral("御見積書"), QStringLiteral("下記のとおりお見積り申し上げます"),
                         QStringLiteral("株式会社山田商店"), QStringLiteral("御中"), QStringLiteral("ボック商事株式会社"),
                         QStringLiteral("〒765-4321"), QStringLiteral("TEL06-1111-2222FAX06-1111-3333"),
                         QStringLiteral("事務機器一式"), QStringLiteral("受注後2週間"), QStringLiteral("¥110,000"),
                         QStringLiteral("100,000"), QStringLiteral("10,000"), QStringLiteral("商品名"),
                         QStringLiteral("商品1"), QStringLiteral("商品%1").arg(first), QStringLiteral("2.50"),
                         QStringLiteral("1,200.00"), QStringLiteral("3,000"), sum, QStringLiteral("Page1/2")};
    expected << firstPageOnly;
    if (layout != TypeC)
        expected << QStringLiteral("摘要") << QStringLiteral("備考1");
    QVERIFY2(Lacks(p1, expected, "on page 1").isEmpty(), qPrintable(Lacks(p1, expected, "on page 1")));
    // Names on page 1 of C end at 商品16, so 商品17 cannot match as part of another one.
    QVERIFY(!p1.contains(QStringLiteral("商品%1").arg(first + 1)));

    const QString p2 = pdf.page(2);
    const QStringList later{"小計", "Page2/2", "商品名"};
    QVERIFY2(Lacks(p2, later, "on page 2").isEmpty(), qPrintable(Lacks(p2, later, "on page 2")));
    // 商品1 would also match 商品10, which does no harm here because page 2 has no product line.
    const QStringList notLater = QStringList{"御見積書", "株式会社山田商店", "商品1", "¥110,000"} + firstPageOnly;
    QVERIFY2(Holds(p2, notLater, "on page 2").isEmpty(), qPrintable(Holds(p2, notLater, "on page 2")));
}

QTEST_MAIN(TestA4CdePdf)
#include "tst_a4cdepdf.moc"
