// The A5 Type B estimate end to end: written as PDF on the A5 sheet and
// read back with poppler's pdftotext and pdfinfo.
#include "core/App.h"
#include "print/a5b/RptA5B.h"
#include "print_a4/common/A4Fixture.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace a4test;

class TestRptA5BPdf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void pdf();
};

void TestRptA5BPdf::pdf()
{
    QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext (poppler-utils) is needed");
    const auto folder = FreshFolder();
    QVERIFY2(folder->ok(), qPrintable(folder->error()));
    JisyaRec.小数使用 = QStringLiteral("数量＋単価");
    QVector<Ln> lines;
    for (int i = 1; i <= 11; ++i)
        lines << Ln{QStringLiteral("商品%1").arg(i), 2.5, QStringLiteral("個"), 1200, 3000};
    lines << Ln{QStringLiteral("小計"), QVariant(), QVariant(), QVariant(), 33000, true};
    QVERIFY(AddLines(lines));
    PrnMitumori.明細数 = qint16(lines.size());

    Rpt見積書A5B r;
    const QString pdf = folder->path("a5b.pdf");
    QVERIFY2(r.writePdf(pdf), qPrintable(r.lastError()));
    const QString info = vktest::RunTool("pdfinfo", {pdf});
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+2\\b")), qPrintable(info));
    // 210 x 148.5 mm lying wide.
    QVERIFY2(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 42[01](\\.\\d+)? pts")), qPrintable(info));
    if (!qEnvironmentVariableIsEmpty("VOK_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("VOK_KEEP_PDF") + "a5b.pdf");

    const QString p1 = PdfPageText(pdf, 1);
    for (const QString& s : {QStringLiteral("見積書"), QStringLiteral("下記のとおりお見積り申し上げます"),
                             QStringLiteral("株式会社山田商店"), QStringLiteral("御中"), QStringLiteral("〒123-4567"),
                             QStringLiteral("ボック商事株式会社"), QStringLiteral("TEL06-1111-2222FAX06-1111-3333"),
                             QStringLiteral("日付"), QStringLiteral("令和06年04月01日"), QStringLiteral("番号"),
                             QStringLiteral("1024"), QStringLiteral("税抜計"), QStringLiteral("100,000"),
                             QStringLiteral("合計金額"), QStringLiteral("¥110,000"), QStringLiteral("商品名"),
                             QStringLiteral("数量"), QStringLiteral("単価"), QStringLiteral("商品1"),
                             QStringLiteral("商品10"), QStringLiteral("2.50"), QStringLiteral("1,200.00"),
                             QStringLiteral("30,000"), QStringLiteral("小計"), QStringLiteral("Page1/2"),
                             QStringLiteral("メモ")})
        QVERIFY2(p1.contains(s), qPrintable(s + " missing on page 1:\n" + p1));
    QVERIFY(!p1.contains(QStringLiteral("商品11")));

    const QString p2 = PdfPageText(pdf, 2);
    for (const QString& s : {QStringLiteral("商品名"), QStringLiteral("商品11"), QStringLiteral("33,000"),
                             QStringLiteral("3,000"), QStringLiteral("Page2/2")})
        QVERIFY2(p2.contains(s), qPrintable(s + " missing on page 2:\n" + p2));
    for (const QString& s : {QStringLiteral("株式会社山田商店"), QStringLiteral("メモ"), QStringLiteral("¥110,000")})
        QVERIFY2(!p2.contains(s), qPrintable(s + " on page 2"));
}

QTEST_MAIN(TestRptA5BPdf)
#include "tst_rpta5bpdf.moc"
