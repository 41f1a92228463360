// A5 Type A and the unit-price lists A4 Types F and G end to end: written
// as PDF and read back with poppler's pdfinfo (the sheet's size) and
// pdftotext (what each page says).
#include "common/A5fgFixture.h"
#include "core/App.h"
#include "support/PrintTest.h"

#include <QtTest>

using namespace a5fgtest;

class TestA5fgPdf : public vktest::ReportTest {
    Q_OBJECT

private slots:
    void pdf_data();
    void pdf();
};

void TestA5fgPdf::pdf_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QSizeF>("points");  // the sheet in points (1/72 inch)
    QTest::addColumn<QStringList>("page1");
    QTest::addColumn<QStringList>("absent");  // on no page of this layout
    // 210 x 148.5 mm is 595.28 x 420.94 points; A5 (148 mm) would be 419.53.
    QTest::newRow("A5 Type A") << int(TypeA5) << kA5SheetPoints
                               << QStringList{"¥110,000", "税抜計", "100,000", "10,000", "数量", "金額", "2.50",
                                              "3,000", "メモ"}
                               << QStringList{"摘要", "事務機器一式"};
    QTest::newRow("A4 Type F") << int(TypeF) << kA4Points
                               << QStringList{"事務機器一式", "摘要", "備考1", "件名", "メモ"}
                               << QStringList{"¥110,000", "合計金額", "数量", "3,000", "小計"};
    QTest::newRow("A4 Type G") << int(TypeG) << kA4Points
                               << QStringList{"事務機器一式", "摘要", "備考1", "件名", "メモ"}
                               << QStringList{"¥110,000", "合計金額", "数量", "3,000", "小計"};
}

// A full first page and one line more: two pages, the second with the
// column heads and the last line only.
void TestA5fgPdf::pdf()
{
    QFETCH(int, layout);
    QFETCH(QSizeF, points);
    QFETCH(QStringList, page1);
    QFETCH(QStringList, absent);
    JisyaRec.小数使用 = QStringLiteral("数量＋単価");
    QVERIFY(StoreLayoutRow(Key(layout), {{"タイトル1", "御見積書"}, {"白紙罫線色", 0x7F0000}}) > 0);
    const int first = ShapeOf(layout).rowsFirst;
    QVector<Ln> lines = PricedLines(first, true);
    lines << Ln{QStringLiteral("最終行"), 1, QStringLiteral("式"), 500, 500, false, QStringLiteral("別途")};
    QVERIFY(AddLines(lines));

    auto r = Make(layout);
    const PdfRead pdf = WriteAndReadPdf(*r, folder_->path("estimate.pdf"), Key(layout));
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    QCOMPARE(pdf.pages, 2);
    QVERIFY2(SameSheet(pdf.points, points), qPrintable(pdf.info));

    const QString p1 = pdf.page(1);
    QStringList expected{QStringLiteral("御見積書"), QStringLiteral("下記のとおりお見積り申し上げます"),
                         QStringLiteral("株式会社山田商店"), QStringLiteral("御中"), QStringLiteral("〒123-4567"),
                         QStringLiteral("東京都千代田区1-1"), QStringLiteral("ボック商事株式会社"),
                         QStringLiteral("〒765-4321"), QStringLiteral("令和06年04月01日"), QStringLiteral("1024"),
                         QStringLiteral("商品名"), QStringLiteral("単位"), QStringLiteral("商品1"),
                         QStringLiteral("商品%1").arg(first), QStringLiteral("1,200.00"), QStringLiteral("Page1/2")};
    expected << page1;
    QVERIFY2(Lacks(p1, expected, "on page 1").isEmpty(), qPrintable(Lacks(p1, expected, "on page 1")));
    QVERIFY2(OnOneLine(p1, QStringLiteral("TEL06-1111-2222"), QStringLiteral("FAX06-1111-3333")), qPrintable(p1));
    QVERIFY(!p1.contains(QStringLiteral("最終行")));

    const QString p2 = pdf.page(2);
    const QStringList later{"最終行", "商品名", "Page2/2"};
    QVERIFY2(Lacks(p2, later, "on page 2").isEmpty(), qPrintable(Lacks(p2, later, "on page 2")));
    const QStringList notLater{"御見積書", "株式会社山田商店", "商品1", "ボック商事株式会社", "メモ", "¥110,000"};
    QVERIFY2(Holds(p2, notLater, "on page 2").isEmpty(), qPrintable(Holds(p2, notLater, "on page 2")));
    for (const QString& s : absent)
        QVERIFY2(!p1.contains(s) && !p2.contains(s), qPrintable(s + " printed:\n" + p1));
}

QTEST_MAIN(TestA5fgPdf)
#include "tst_a5fgpdf.moc"
