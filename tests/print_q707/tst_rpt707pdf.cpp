// The stationery estimate end to end: built from the estimate's lines,
// written as PDF and read back with poppler's pdftotext and pdfinfo.
#include "common/Q707Fixture.h"
#include "core/App.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace q707test;

class TestRpt707Pdf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void pdf();
};

void TestRpt707Pdf::pdf()
{
    QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext (poppler-utils) is needed");
    const auto folder = FreshFolder();
    QVERIFY2(folder->ok(), qPrintable(folder->error()));
    PrnMitumori.担当者 = QStringLiteral("鈴木");
    JisyaRec.小数使用 = QStringLiteral("数量＋単価");
    QVERIFY(StoreLayoutRow("Q707", {{"印鑑タイトル1", "承認"}, {"印鑑タイトル4", "担当"}}) > 0);
    QVector<EstLine> lines;
    for (int i = 1; i <= 36; ++i)
        lines << EstLine{QStringLiteral("事務用品%1").arg(i), 2.5, QStringLiteral("個"), 1200.75, 3001};
    lines << EstLine{QStringLiteral("業務用カラー複合機（両面印刷・無線ＬＡＮ対応）保守契約付き"), -0.5, QStringLiteral("台"),
                     100, -50};
    QVERIFY(BuildPrintTable(lines));

    rpt見積書707 r;
    const QString pdf = folder->path("q707.pdf");
    QVERIFY2(r.writePdf(pdf), qPrintable(r.lastError()));
    const QString info = vktest::RunTool("pdfinfo", {pdf});
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+2\\b")), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts")), qPrintable(info));
    if (!qEnvironmentVariableIsEmpty("VOK_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("VOK_KEEP_PDF") + "q707.pdf");

    const QString p1 = PdfPageText(pdf, 1);
    for (const QString& s : {QStringLiteral("お見積書"), QStringLiteral("1024"), QStringLiteral("令和06年04月01日"),
                             QStringLiteral("株式会社山田商店御中"), QStringLiteral("〒123-4567"),
                             QStringLiteral("ボック商事株式会社"), QStringLiteral("TEL06-1111-2222FAX06-1111-3333"),
                             QStringLiteral("担当鈴木"), QStringLiteral("事務機器一式"), QStringLiteral("承認"),
                             QStringLiteral("¥110,000"), QStringLiteral("事務用品1"), QStringLiteral("事務用品36"),
                             QStringLiteral("1,20075"), QStringLiteral("3,001"), QStringLiteral("-050"),
                             QStringLiteral("保守契約付き"), QStringLiteral("Page1"), QStringLiteral("税抜計")})
        QVERIFY2(p1.contains(s), qPrintable(s + " missing on page 1:\n" + p1));
    QVERIFY(!p1.contains(QStringLiteral("**********")));
    QVERIFY(!p1.contains(QStringLiteral("税額計")));
    // No rules or captions of its own: the stationery has them.
    QVERIFY(!p1.contains(QStringLiteral("合計金額")));

    const QString p2 = PdfPageText(pdf, 2);
    for (const QString& s : {QStringLiteral("**********"), QStringLiteral("税額計"), QStringLiteral("10,000"),
                             QStringLiteral("株式会社山田商店御中"), QStringLiteral("ボック商事株式会社"),
                             QStringLiteral("Page2")})
        QVERIFY2(p2.contains(s), qPrintable(s + " missing on page 2:\n" + p2));
    for (const QString& s : {QStringLiteral("事務機器一式"), QStringLiteral("承認"), QStringLiteral("¥110,000")})
        QVERIFY2(!p2.contains(s), qPrintable(s + " on page 2"));
}

QTEST_MAIN(TestRpt707Pdf)
#include "tst_rpt707pdf.moc"
