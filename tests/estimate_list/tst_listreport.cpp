// The estimate list report over a real work file: page model (rows, header,
// page numbers, dates by 年号, amounts) and the PDF read back with pdftotext.
#include "common/ListFixture.h"
#include "core/ModVok.h"
#include "estimate/RptEstimateList.h"
#include "support/PdfRead.h"
#include "support/ReportChecks.h"
#include "support/TestSupport.h"

#include <QFont>
#include <QProcess>
#include <QtTest>

using namespace vk::rpt;

namespace {

// Fills w見積一覧 directly, as the list screen's search leaves it.
bool FillList(int n, int firstNo = 1)
{
    bool ok = WorkDB.begin();
    for (int i = 0; ok && i < n; ++i) {
        const int no = firstNo + i;
        ok = WorkDB.exec(QStringLiteral("insert into w見積一覧 (チェック, 日付, 伝票番号, 顧客コード, 顧客名, 担当者, 金額, "
                                        "ランク) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {i % 3 == 0 ? 1 : 0, QStringLiteral("2024-03-%1 17:45:00").arg(1 + i % 28, 2, 10, QChar('0')),
                          QString::number(no), 7, QStringLiteral("顧客%1").arg(no), QStringLiteral("担当%1").arg(no % 5),
                          no * 1000, QStringLiteral("A")});
    }
    return ok && WorkDB.commit();
}

using vktest::AllTexts;

}  // namespace

class TestListReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void thousandRowsOverPagesWithPageNumbers();
    void headerAndRowDatesFollowEra_data();
    void headerAndRowDatesFollowEra();
    void amountsNullsAndEmptyList();
    void pdfReadsBack();

private:
    std::unique_ptr<vktest::DataFolder> data;
};

void TestListReport::initTestCase()
{
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐ明朝"), "IPAPMincho");
}

void TestListReport::init()
{
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
    PrnListKokyaku = QStringLiteral("山田商店");
    PrnListFrom = QStringLiteral("2024/03/01");
    PrnListTo = QStringLiteral("2024/03/31");
}

void TestListReport::cleanup()
{
    data.reset();
}

void TestListReport::thousandRowsOverPagesWithPageNumbers()
{
    QVERIFY(FillList(1000));
    rpt見積一覧 r;
    const Document d = r.run();
    QVERIFY2(r.lastError().isEmpty(), qPrintable(r.lastError()));
    // Portrait, the printer's default paper (A4), margins from the report start.
    QCOMPARE(d.orientation, Orientation::Portrait);
    QCOMPARE(d.paper, PaperSizeTwips(9));
    // Every row, in stored order, marked or not.
    QStringList expected;
    for (int i = 1; i <= 1000; ++i)
        expected << QString::number(i);
    QCOMPARE(AllTexts(d, "txt伝票番号"), expected);
    // As many rows per page as fit below the 1605-twip header: (16838 - 500 - 400 - 1605) / 345.
    const int perPage = (16838 - 500 - 400 - 1605) / 345;
    QCOMPARE(d.pages.at(0).findAll("txt伝票番号").size(), perPage);
    QCOMPARE(d.pageCount(), (1000 + perPage - 1) / perPage);
    const QString total = QString::number(d.pageCount());
    for (int p = 0; p < d.pageCount(); ++p) {
        QCOMPARE(d.text(p, "Field2"), QString::number(p + 1));
        QCOMPARE(d.text(p, "Field3"), total);
        QCOMPARE(d.text(p, "Label7"), QString("Page"));
        QCOMPARE(d.text(p, "txt顧客名"), QString("山田商店"));
        QCOMPARE(d.text(p, "Label6"), rpt見積一覧::HeadingCaption());
        // The frame around the heading moved to 900 by the report start.
        QCOMPARE(d.find(p, "Shape1")->rect.top(), 500.0 + 900);
    }
    // Rows stack under the header from the top margin; a rule beneath each.
    QCOMPARE(d.find(0, "txt伝票番号", 0)->rect, QRectF(600 + 1410, 500 + 1605, 1170, 270));
    QCOMPARE(d.find(0, "txt伝票番号", 1)->rect.top(), 500.0 + 1605 + 345);
    QCOMPARE(d.find(0, "Line2", 0)->p1, QPointF(600, 500 + 1605 + 270));
    QCOMPARE(d.find(0, "Line2", 0)->p2, QPointF(600 + 10620, 500 + 1605 + 270));
    // The last page ends with row 1000; amounts with separators, right-aligned.
    const Page& last = d.pages.last();
    QCOMPARE(last.findAll("txt伝票番号").last()->text, QString("1000"));
    QCOMPARE(last.findAll("txt金額").last()->text, QString("1,000,000"));
    QCOMPARE(last.findAll("txt金額").last()->align, Align::Right);
    QCOMPARE(d.find(0, "txt名称")->text, QString("顧客1"));
    QCOMPARE(d.find(0, "txt担当者")->text, QString("担当1"));
    QCOMPARE(d.find(0, "txtランク")->text, QString("A"));
}

void TestListReport::headerAndRowDatesFollowEra_data()
{
    QTest::addColumn<QVariant>("era");
    QTest::addColumn<QString>("headerFrom");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("row");
    QTest::newRow("西暦") << QVariant("西暦") << "24/03/01"
                          << "07/02/01"
                          << "24/03/01";
    QTest::newRow("和暦") << QVariant("和暦") << "R06/03/01"
                          << "H19/02/01"
                          << "R06/03/01";
    // Unset: the header treats only 西暦 as western, the rows only 和暦 as era.
    QTest::newRow("unset") << QVariant() << "R06/03/01"
                           << "H19/02/01"
                           << "24/03/01";
}

void TestListReport::headerAndRowDatesFollowEra()
{
    QFETCH(QVariant, era);
    QFETCH(QString, headerFrom);
    QFETCH(QString, printed);
    QFETCH(QString, row);
    QVERIFY(listtest::SetEra(era));
    QVERIFY(FillList(1));
    rpt見積一覧 r;
    r.printDate = QDate(2007, 2, 1);
    const Document d = r.run();
    QCOMPARE(d.text(0, "txt開始日付"), headerFrom);
    QCOMPARE(d.text(0, "txt終了日付"), headerFrom.left(headerFrom.size() - 2) + "31");
    QCOMPARE(d.text(0, "txt印刷日"), printed);
    QCOMPARE(d.text(0, "txt日付"), row);  // the time of day is not printed
}

void TestListReport::amountsNullsAndEmptyList()
{
    QVERIFY(WorkDB.exec(QStringLiteral("insert into w見積一覧 (チェック, 日付, 伝票番号, 顧客名, 金額) values "
                                       "(0, '2024-03-05 09:00:00', '1', 'a', 0), (1, null, '2', 'b', null), "
                                       "(0, '2024-03-06 00:00:00', '3', 'c', 1234567.4)")));
    PrnListFrom.clear();
    PrnListTo.clear();
    {
        rpt見積一覧 r;
        const Document d = r.run();
        QCOMPARE(AllTexts(d, "txt金額"), QStringList({"0", "", "1,234,567"}));
        QCOMPARE(AllTexts(d, "txt日付"), QStringList({"24/03/05", "", "24/03/06"}));
        // Empty period boxes give empty fields; the labels still print.
        QCOMPARE(d.text(0, "txt開始日付"), QString());
        QCOMPARE(d.text(0, "txt終了日付"), QString());
        QCOMPARE(d.text(0, "Label3"), QString("期間"));
        QCOMPARE(d.text(0, "Label4"), QString("～"));
    }
    // An empty list prints one page with the header and no rows.
    QVERIFY(WorkDB.exec(QStringLiteral("delete from w見積一覧")));
    rpt見積一覧 r;
    const Document d = r.run();
    QCOMPARE(d.pageCount(), 1);
    QCOMPARE(d.text(0, "Label1"), QString("見積一覧"));
    QCOMPARE(d.text(0, "Field3"), QString("1"));
    QVERIFY(!d.find(0, "txt伝票番号"));
}

void TestListReport::pdfReadsBack()
{
    QVERIFY(listtest::SetEra("西暦"));
    QVERIFY(FillList(60));
    QTemporaryDir dir;
    const QString path = dir.filePath("list.pdf");
    rpt見積一覧 r;
    r.printDate = QDate(2024, 4, 2);
    const vktest::PdfRead pdf = vktest::WriteAndReadPdf(r, path, "estimate-list", true);
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    QCOMPARE(r.document().pageCount(), 2);
    QCOMPARE(pdf.pages, 2);
    const QString p1 = pdf.page(1);
    const QString p2 = pdf.page(2);
    for (const char* s : {"見積一覧", "顧客名", "山田商店", "期間", "24/03/01", "24/03/31", "印刷日", "24/04/02",
                          "伝票番号", "顧客1", "担当1", "1,000"})
        QVERIFY2(p1.contains(QString::fromUtf8(s)), qPrintable(QString::fromUtf8(s) + "\n" + p1));
    QVERIFY2(p1.contains(QRegularExpression("Page\\s+1\\s*/\\s*2")), qPrintable(p1));
    QVERIFY2(p2.contains(QRegularExpression("Page\\s+2\\s*/\\s*2")), qPrintable(p2));
    QVERIFY2(p2.contains("60,000") && p2.contains(QString::fromUtf8("顧客60")), qPrintable(p2));
    QVERIFY(!p2.contains(QString::fromUtf8("顧客1 ")));
    // The heading line stays within its 10630 twips: its last word "ランク"
    // ends before the right edge and stands over the rank column (9850).
    const QString boxes = vktest::RunTool("pdftotext", {"-bbox", "-f", "1", "-l", "1", path, "-"});
    const auto m = QRegularExpression(QString::fromUtf8("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\"[^>]*>ランク</word>"))
                       .match(boxes);
    QVERIFY2(m.hasMatch(), qPrintable(boxes.left(3000)));
    const double left = m.captured(1).toDouble() * 20, right = m.captured(2).toDouble() * 20;
    QVERIFY2(right <= 600 + 10630 + 20, qPrintable(QString::number(right)));
    QVERIFY2(left >= 600 + 9850 - 400, qPrintable(QString::number(left)));
    QVERIFY(r.document().find(0, "Label6")->font.size <= 12);
}

QTEST_MAIN(TestListReport)
#include "tst_listreport.moc"
