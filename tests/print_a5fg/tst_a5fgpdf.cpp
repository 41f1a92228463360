// A5 Type A and the unit-price lists A4 Types F and G end to end: written
// as PDF and read back with poppler's pdfinfo (the sheet's size) and
// pdftotext (what each page says).
#include "common/A5fgFixture.h"
#include "core/App.h"
#include "platform/sys/Sys.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace a5fgtest;

namespace {

// pdfinfo's "Page size:  W x H pts" as a size; an invalid size when absent.
QSizeF PageSizeOf(const QString& info)
{
    static const QRegularExpression re("Page size:\\s+([\\d.]+) x ([\\d.]+) pts");
    const auto m = re.match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

}  // namespace

class TestA5fgPdf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void pdf_data();
    void pdf();
    void longestTexts_data();
    void longestTexts();
};

void TestA5fgPdf::pdf_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QSizeF>("points");  // the sheet in points (1/72 inch)
    QTest::addColumn<QStringList>("page1");
    QTest::addColumn<QStringList>("absent");  // on no page of this layout
    // 210 x 148.5 mm is 595.28 x 420.94 points; A5 (148 mm) would be 419.53.
    QTest::newRow("A5 Type A") << int(TypeA5) << QSizeF(595.28, 420.94)
                               << QStringList{"¥110,000", "税抜計", "100,000", "10,000", "数量", "金額", "2.50",
                                              "3,000", "メモ"}
                               << QStringList{"摘要", "事務機器一式"};
    QTest::newRow("A4 Type F") << int(TypeF) << QSizeF(595.28, 841.89)
                               << QStringList{"事務機器一式", "摘要", "備考1", "件名", "メモ"}
                               << QStringList{"¥110,000", "合計金額", "数量", "3,000", "小計"};
    QTest::newRow("A4 Type G") << int(TypeG) << QSizeF(595.28, 841.89)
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
    QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext (poppler-utils) is needed");
    const auto folder = FreshFolder();
    QVERIFY2(folder->ok(), qPrintable(folder->error()));
    JisyaRec.小数使用 = QStringLiteral("数量＋単価");
    QVERIFY(StoreLayoutRow(Key(layout), {{"タイトル1", "御見積書"}, {"白紙罫線色", 0x7F0000}}) > 0);
    const int first = ShapeOf(layout).rowsFirst;
    QVector<Ln> lines;
    for (int i = 1; i <= first; ++i)
        lines << Ln{QStringLiteral("商品%1").arg(i), 2.5, QStringLiteral("個"), 1200, 3000, false,
                    QStringLiteral("備考%1").arg(i)};
    lines << Ln{QStringLiteral("最終行"), 1, QStringLiteral("式"), 500, 500, false, QStringLiteral("別途")};
    QVERIFY(AddLines(lines));

    auto r = Make(layout);
    const QString pdf = folder->path("estimate.pdf");
    QVERIFY2(r->writePdf(pdf), qPrintable(r->lastError()));
    if (!qEnvironmentVariableIsEmpty("VOK_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("VOK_KEEP_PDF") + Key(layout) + ".pdf");
    const QString info = vktest::RunTool("pdfinfo", {pdf});
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+2\\b")), qPrintable(info));
    const QSizeF size = PageSizeOf(info);
    QVERIFY2(qAbs(size.width() - points.width()) < 0.5 && qAbs(size.height() - points.height()) < 0.5,
             qPrintable(info));

    const QString p1 = PdfPageText(pdf, 1);
    QStringList expected{QStringLiteral("御見積書"), QStringLiteral("下記のとおりお見積り申し上げます"),
                         QStringLiteral("株式会社山田商店"), QStringLiteral("御中"), QStringLiteral("〒123-4567"),
                         QStringLiteral("東京都千代田区1-1"), QStringLiteral("ボック商事株式会社"),
                         QStringLiteral("〒765-4321"), QStringLiteral("令和06年04月01日"), QStringLiteral("1024"),
                         QStringLiteral("商品名"), QStringLiteral("単位"), QStringLiteral("商品1"),
                         QStringLiteral("商品%1").arg(first), QStringLiteral("1,200.00"), QStringLiteral("Page1/2")};
    expected << page1;
    for (const QString& s : expected)
        QVERIFY2(p1.contains(s), qPrintable(s + " missing on page 1:\n" + p1));
    QVERIFY2(OnOneLine(p1, QStringLiteral("TEL06-1111-2222"), QStringLiteral("FAX06-1111-3333")), qPrintable(p1));
    QVERIFY(!p1.contains(QStringLiteral("最終行")));

    const QString p2 = PdfPageText(pdf, 2);
    for (const QString& s : {QStringLiteral("最終行"), QStringLiteral("商品名"), QStringLiteral("Page2/2")})
        QVERIFY2(p2.contains(s), qPrintable(s + " missing on page 2:\n" + p2));
    for (const QString& s : {QStringLiteral("御見積書"), QStringLiteral("株式会社山田商店"), QStringLiteral("商品1"),
                             QStringLiteral("ボック商事株式会社"), QStringLiteral("メモ"), QStringLiteral("¥110,000")})
        QVERIFY2(!p2.contains(s), qPrintable(s + " on page 2:\n" + p2));
    for (const QString& s : absent)
        QVERIFY2(!p1.contains(s) && !p2.contains(s), qPrintable(s + " printed:\n" + p1));
}

void TestA5fgPdf::longestTexts_data()
{
    QTest::addColumn<int>("layout");
    QTest::newRow("A5 Type A") << int(TypeA5);
    QTest::newRow("A4 Type F") << int(TypeF);
    QTest::newRow("A4 Type G") << int(TypeG);
}

// The longest texts the screen lets into the print read back whole from
// the paper, the fax number on the telephone's line.
void TestA5fgPdf::longestTexts()
{
    QFETCH(int, layout);
    QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext (poppler-utils) is needed");
    const auto folder = FreshFolder();
    QVERIFY2(folder->ok(), qPrintable(folder->error()));
    a4test::FillLongestRecord();
    const QString name = a4test::LongProductName();
    QVERIFY(AddLines({{name, 99999.99, QStringLiteral("ケース入り"), 99999999.99, 999999999, false,
                       QStringLiteral("現地で組立と動作確認")},
                      {QStringLiteral("品2"), 1, QStringLiteral("個"), 100, 100}}));
    auto r = Make(layout);
    const QString pdf = folder->path("longest.pdf");
    QVERIFY2(r->writePdf(pdf), qPrintable(r->lastError()));
    if (!qEnvironmentVariableIsEmpty("VOK_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("VOK_KEEP_PDF") + "longest-" + Key(layout) + ".pdf");

    const QString text = PdfPageText(pdf, 1);
    QStringList whole{PrnMitumori.顧客名, PrnMitumori.住所1, PrnMitumori.住所2, JisyaRec.住所,
                      vk::sys::Cp932Left(name, 50), QStringLiteral("99,999,999.99")};
    if (layout == TypeA5)
        whole << QStringLiteral("¥999,999,999,999") << QStringLiteral("909,090,909,090") << QStringLiteral("99,999.99");
    else
        whole << PrnMitumori.件名 << QStringLiteral("現地で組立と動作確認");
    for (const QString& s : whole)
        QVERIFY2(text.contains(s), qPrintable(s + " missing:\n" + text));
    QVERIFY2(OnOneLine(text, QStringLiteral("TEL(06)11112-2222"), QStringLiteral("FAX(06)11113-3333")), qPrintable(text));
}

QTEST_MAIN(TestA5fgPdf)
#include "tst_a5fgpdf.moc"
