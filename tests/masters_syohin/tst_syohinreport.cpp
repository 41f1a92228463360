// The product list over a real work file: the page model (landscape A4,
// positions, fonts, formats, the tax-free mark, the class and the print
// date in the header, page numbers) and the PDF read back with pdftotext.
#include "../estimate_list/common/ListFixture.h"
#include "core/ModVok.h"
#include "masters/syohin/RptSyohinList.h"
#include "support/PdfRead.h"
#include "support/ReportChecks.h"
#include "support/TestSupport.h"

#include <QFont>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace vk::rpt;

namespace {

// Fills w商品マスタ as the product screen leaves it.
bool FillList(int n)
{
    // The rows go in under one transaction. The first insert that fails ends the loop, and the
    // function then gives false without a commit.
    bool ok = WorkDB.begin();
    // Expected values elsewhere follow from i. Row 1 is 商品001 of class 区分1, price 1000.4, purchase
    // 600, tax-free since 1 % 2 is 1. The name is padded to three digits so that a search for one
    // product can't match the start of another's name.
    for (int i = 1; ok && i <= n; ++i)
        ok = WorkDB.exec(QStringLiteral("insert into w商品マスタ (code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, "
                                        "ふりがな, 非課税, チェック) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {i, QStringLiteral("商品%1").arg(i, 3, 10, QChar('0')), QStringLiteral("区分%1").arg(i % 3),
                          QStringLiteral("個"), i * 1000 + 0.4, i * 600, i * 400, QStringLiteral("しょうひん%1").arg(i),
                          i % 2, i % 5 == 0 ? 1 : 0});
    return ok && WorkDB.commit();
}

using vktest::AllTexts;

}  // namespace

// QtTest calls init and cleanup around each test slot and again around each data row, and
// initTestCase once before them. The tests share WorkDB and PrnKubunTitle, so each one counts on
// init for an empty list and a blank class.
class TestSyohinReport : public QObject {
    Q_OBJECT
private slots:
    // The report asks for its fonts by their Windows names, and the substitution lets Qt resolve
    // them to the IPA fonts. The page model keeps the names asked for, which is what
    // layoutOverPages compares.
    void initTestCase();
    void init();
    void cleanup();
    void layoutOverPages();
    void rowsAndMarks();
    void headerClassAndDate_data();
    void headerClassAndDate();
    void pdfReadsBack();

private:
    std::unique_ptr<vktest::DataFolder> data;
};

void TestSyohinReport::initTestCase()
{
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐ明朝"), "IPAPMincho");
    QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), "IPAMincho");
}

void TestSyohinReport::init()
{
    // Every run starts on a new folder. The tests insert the same codes from 1 up and count rows
    // exactly, so rows left by an earlier test would break them.
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
    // The class title is a global that outlives the folder, so it has to be cleared by hand.
    PrnKubunTitle.clear();
}

void TestSyohinReport::cleanup()
{
    // Runs after a failed test as well, so the old folder is gone before the next init builds its
    // own.
    data.reset();
}

void TestSyohinReport::layoutOverPages()
{
    // 80 rows fill two pages and part of a third. Every fifth row has チェック set, and all 80 are
    // still expected, so the mark doesn't filter the list.
    QVERIFY(FillList(80));
    rpt商品リスト r;
    const Document d = r.run();
    QVERIFY2(r.lastError().isEmpty(), qPrintable(r.lastError()));
    QCOMPARE(d.orientation, Orientation::Landscape);
    QCOMPARE(d.paperSize, 9);
    // The paper number stays that of the upright sheet. Landscape shows in the size, with width
    // and height exchanged.
    QCOMPARE(d.paper, QSizeF(PaperSizeTwips(9).height(), PaperSizeTwips(9).width()));
    QCOMPARE(r.caption, QString("商品リスト"));
    // Rows below the 1230-twip header from the top margin 800, bottom margin 300.
    const int perPage = int((d.paper.height() - 800 - 300 - 1230) / 330);
    // A4 is about 11906 twips wide, which is the height here: 11906 - 800 - 300 - 1230 leaves
    // 9576, and 9576 / 330 gives 29 whole rows.
    QCOMPARE(d.pages.at(0).findAll("txt名称").size(), perPage);
    // Division rounded up: (80 + 28) / 29 is 3 pages.
    QCOMPARE(d.pageCount(), (80 + perPage - 1) / perPage);
    QCOMPARE(AllTexts(d, "txt名称").size(), 80);
    QCOMPARE(AllTexts(d, "txt名称").first(), QString("商品001"));
    QCOMPARE(AllTexts(d, "txt名称").last(), QString("商品080"));
    for (int p = 0; p < d.pageCount(); ++p) {
        QCOMPARE(d.text(p, "Cp"), QString::number(p + 1));
        // The total is already right on the first page, so it can't be a count of the pages laid
        // out so far.
        QCOMPARE(d.text(p, "Field1"), QString::number(d.pageCount()));
        QCOMPARE(d.text(p, "Label1"), QString("商品情報"));
        QVERIFY2(vktest::TextFitFaults(d.pages.at(p)).isEmpty(),
                 qPrintable(vktest::TextFitFaults(d.pages.at(p)).join("\n")));
    }
    // Positions from the left margin 800 and top margin 800.
    const auto at = [&](const char* name) { return d.find(0, QString::fromUtf8(name))->rect; };
    QCOMPARE(at("Label1"), QRectF(800 + 360, 800 + 180, 1440, 360));
    QCOMPARE(at("txt商品区分"), QRectF(800 + 3331, 800 + 300, 3472, 284));
    QCOMPARE(at("cday"), QRectF(800 + 11480, 800 + 213, 2268, 283));
    QCOMPARE(at("Field1"), QRectF(800 + 15024, 800 + 213, 400, 250));
    QCOMPARE(at("Shape1"), QRectF(800 + 71, 800 + 710, 15307, 354));
    QCOMPARE(at("Label30"), QRectF(800 + 13890, 800 + 780, 992, 283));
    QCOMPARE(at("txt名称"), QRectF(800 + 71, 800 + 1230, 4920, 283));
    QCOMPARE(at("Field2"), QRectF(800 + 10980, 800 + 1230, 2340, 285));
    // The third argument picks the occurrence, counted from 0. The second row lies one row height
    // of 330 below the first.
    QCOMPARE(d.find(0, "txt名称", 1)->rect.top(), 800.0 + 1230 + 330);
    // The dotted rule belongs to the row and lies 285 below its top, within the 330 of the row
    // height.
    const Item* rule = d.find(0, "Line1");
    QCOMPARE(rule->p1, QPointF(800 + 75, 800 + 1230 + 285));
    QCOMPARE(rule->p2, QPointF(800 + 15405, 800 + 1230 + 285));
    QCOMPARE(rule->lineStyle, LineStyle::Dot);
    // Fonts: the title in ＭＳ 明朝 16 bold, the rest ＭＳ Ｐ明朝.
    const Item* title = d.find(0, "Label1");
    QCOMPARE(title->font.name, QString("ＭＳ 明朝"));
    QCOMPARE(title->font.size, 16.0);
    QVERIFY(title->font.bold);
    QCOMPARE(d.find(0, "cday")->font.size, 11.5);
    QCOMPARE(d.find(0, "txt単価")->font.name, QString("ＭＳ Ｐ明朝"));
    QCOMPARE(d.find(0, "txt単価")->font.size, 12.0);
    QCOMPARE(d.find(0, "Label22")->align, Align::Center);
    QCOMPARE(d.find(0, "txt粗利")->align, Align::Right);
    QCOMPARE(d.find(0, "txt非課税")->align, Align::Center);
}

void TestSyohinReport::rowsAndMarks()
{
    // Each row covers a case: a large price with all fields filled, nulls beside a zero price, and
    // fractions with the tax-free flag as -1.
    QVERIFY(WorkDB.exec(QStringLiteral(
        "insert into w商品マスタ (code, 商品名, 単位, 単価, 仕入単価, 粗利, 非課税, 商品区分, ふりがな) values "
        "(1, '税込品', '個', 1234567, 850000, 384567, 0, '食品', 'ぜいこみ'), "
        "(2, '非課税品', '枚', 0, null, null, 1, null, null), "
        "(3, '端数品', '本', 99.5, 12.25, 87.25, -1, '雑貨', 'はすう')")));
    rpt商品リスト r;
    const Document d = r.run();
    QCOMPARE(AllTexts(d, "txt名称"), QStringList({"税込品", "非課税品", "端数品"}));
    // The unit price with separators; purchase price and profit as stored.
    QCOMPARE(AllTexts(d, "txt単価"), QStringList({"1,234,567", "0", "100"}));
    QCOMPARE(AllTexts(d, "txt仕入単価"), QStringList({"850000", "", "12.25"}));
    QCOMPARE(AllTexts(d, "txt粗利"), QStringList({"384567", "", "87.25"}));
    // "○" for a tax-free product (True as 1 or -1), nothing otherwise.
    QCOMPARE(AllTexts(d, "txt非課税"), QStringList({"", "○", "○"}));
    QCOMPARE(AllTexts(d, "Field2"), QStringList({"食品", "", "雑貨"}));
    QCOMPARE(AllTexts(d, "txtふりがな"), QStringList({"ぜいこみ", "", "はすう"}));
    QCOMPARE(AllTexts(d, "txt単位"), QStringList({"個", "枚", "本"}));

    // An empty list prints its header page alone.
    QVERIFY(WorkDB.exec(QStringLiteral("delete from w商品マスタ")));
    // With no rows the row section isn't printed at all, so the name field isn't found, but the
    // column headings still are.
    rpt商品リスト empty;
    const Document e = empty.run();
    QCOMPARE(e.pageCount(), 1);
    QCOMPARE(e.text(0, "Label22"), QString("商　品　名"));
    QVERIFY(!e.find(0, "txt名称"));
}

void TestSyohinReport::headerClassAndDate_data()
{
    // The era is a QVariant so that a row can pass a null for a setting that was never made.
    QTest::addColumn<QVariant>("era");
    QTest::addColumn<QString>("kubun");
    QTest::addColumn<QString>("printed");
    QTest::newRow("西暦, a class") << QVariant("西暦") << "文具" << "07/02/01";
    // 2007 is the 19th year of 平成 (2007 - 1988). The unset row expects the same text, so the
    // Japanese era is the default.
    QTest::newRow("和暦, no class") << QVariant("和暦") << "" << "平成 19年02月01日";
    QTest::newRow("unset") << QVariant() << "O'Neil" << "平成 19年02月01日";
}

void TestSyohinReport::headerClassAndDate()
{
    QFETCH(QVariant, era);
    QFETCH(QString, kubun);
    QFETCH(QString, printed);
    QVERIFY(listtest::SetEra(era));
    // The era, the rows and the class title must be in place before run, which builds the pages
    // from them. 40 rows make 29 + 11, so the header is also checked on a page after the first.
    QVERIFY(FillList(40));
    PrnKubunTitle = kubun;
    rpt商品リスト r;
    // A fixed print date keeps the expected text independent of the day the test runs.
    r.printDate = QDate(2007, 2, 1);
    const Document d = r.run();
    QVERIFY(d.pageCount() >= 2);
    for (int p = 0; p < d.pageCount(); ++p) {
        QCOMPARE(d.text(p, "txt商品区分"), kubun);
        QCOMPARE(d.text(p, "Label25"), QString("商品区分"));
        QCOMPARE(d.text(p, "cday"), printed);
    }
}

void TestSyohinReport::pdfReadsBack()
{
    QVERIFY(listtest::SetEra("西暦"));
    // 30 rows are one more than a page holds, so 商品030 stands alone on page 2.
    QVERIFY(FillList(30));
    PrnKubunTitle = QStringLiteral("区分1");
    QTemporaryDir dir;
    rpt商品リスト r;
    r.printDate = QDate(2024, 4, 2);
    const vktest::PdfRead pdf = vktest::WriteAndReadPdf(r, dir.filePath("list.pdf"), "syohin-list", true);
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    QCOMPARE(r.document().pageCount(), 2);
    QCOMPARE(pdf.pages, 2);
    QVERIFY2(vktest::SameSheet(pdf.points, vktest::kA4LandscapePoints) && pdf.info.contains("pts (A4)"), qPrintable(pdf.info));
    const QString p1 = pdf.page(1);
    const QString p2 = pdf.page(2);
    // The values of row 1 as printed: 1000.4 becomes "1,000", the purchase price stays "600", and
    // the odd code gives the mark.
    for (const char* s : {"商品情報", "商品区分", "区分1", "印刷日", "24/04/02", "仕入単価", "非課税",
                          "ふりがな", "商品001", "しょうひん1", "1,000", "600", "○"})
        QVERIFY2(p1.contains(QString::fromUtf8(s)), qPrintable(QString::fromUtf8(s) + "\n" + p1));
    // The text extraction decides how much space lies between separate pieces, so these patterns
    // accept a run of white space.
    QVERIFY2(p1.contains(QRegularExpression(QString::fromUtf8("商\\s+品\\s+名"))), qPrintable(p1));
    QVERIFY2(p1.contains(QRegularExpression("Page\\s+1\\s*/\\s*2")), qPrintable(p1));
    QVERIFY2(p2.contains(QRegularExpression("Page\\s+2\\s*/\\s*2")), qPrintable(p2));
    QVERIFY2(p2.contains(QString::fromUtf8("商品030")) && p2.contains("30,000"), qPrintable(p2));
    QVERIFY(!p1.contains(QString::fromUtf8("商品030")));
}

// The report works with fonts, so the test needs a GUI application object.
QTEST_MAIN(TestSyohinReport)
#include "tst_syohinreport.moc"
