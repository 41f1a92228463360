// The stationery report over a real work file: paging by space with the page
// number and total, the first page's head and the later pages', the total,
// fraction boxes and signs, fitted product names, the layout row or its
// defaults, offsets kept on the sheet, and the launcher.
#include "common/Q707Fixture.h"
#include "core/App.h"
#include "platform/report/Preview.h"
#include "support/PrintTest.h"
#include "support/ReportChecks.h"

#include <QtTest>

using namespace vk::rpt;
using namespace q707test;

namespace {

// Run takes no arguments, because the report reads its record, print table and layout slot from
// shared state. A test must therefore set all of these before calling it. A new report object is
// made each time, so a second run in one test starts afresh.
Document Run()
{
    rpt見積書707 r;
    return r.run();
}

}  // namespace

// QtTest runs the private slots as tests, and a slot named like another with _data at its end
// supplies that test's rows. A new test with rows needs both slots declared here.
class TestRpt707 : public vktest::ReportTest {
    Q_OBJECT

private slots:
    // Runs before each test and again before each data row, so what one row changes in the records
    // here does not reach the next. The base class goes first and these values are laid over what
    // it leaves.
    void init()
    {
        ReportTest::init();
        PrnMitumori.担当者 = QStringLiteral("鈴木");
        PrnMitumori.電話番号 = QStringLiteral("03-1234-5678");
        PrnMitumori.FAX = QStringLiteral("03-1234-5679");
        // An empty second name is the plain case: the company block then sits at its upper place,
        // 2130 twips below the header's top instead of 2415. Tests that want the line set it
        // themselves.
        JisyaRec.自社名2 = QString();
    }

    void paging_data();
    void paging();
    void firstAndLaterPages();
    void emptyTotal();
    void fractions_data();
    void fractions();
    void fittedNames_data();
    void fittedNames();
    void withoutStoredRow_data();
    void withoutStoredRow();
    void storedRow();
    void offsetsKeptOnSheet_data();
    void offsetsKeptOnSheet();
    void blocks_data();
    void blocks();
    void longestTexts();
    void launcher_data();
    void launcher();
};

// ---- paging --------------------------------------------------------------------------

void TestRpt707::paging_data()
{
    QTest::addColumn<int>("rows");
    // Expected number of product rows on each page; the length of the list is also the expected
    // page count.
    QTest::addColumn<QList<int>>("perPage");
    // 16838 twips less the margins 440 and 300, the header 4880 and the
    // footer 240 leave room for 38 rows of 282.
    QTest::newRow("1") << 1 << QList<int>{1};
    // The space for rows is 10978 twips and 38 rows take 10716. The 262 left over are less than
    // one row of 282, so the 39th row opens a page.
    QTest::newRow("38") << 38 << QList<int>{38};
    QTest::newRow("39") << 39 << QList<int>{38, 1};
    QTest::newRow("100") << 100 << QList<int>{38, 38, 24};
    // An empty print table still gives one page, with its head and no product names.
    QTest::newRow("none") << 0 << QList<int>{0};
}

void TestRpt707::paging()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, perPage);
    QVERIFY(AddPlainRows(rows));
    const Document d = Run();
    // Must come before the loop, which indexes perPage by page. A failed QCOMPARE leaves the
    // function, so the index can't run past the list.
    QCOMPARE(d.pageCount(), perPage.size());
    QCOMPARE(d.paperSize, int(PaperA4));
    QStringList all;
    for (int p = 0; p < d.pageCount(); ++p) {
        const QStringList names = ProductNames(d.pages[p]);
        QCOMPARE(names.size(), perPage[p]);
        all << names;
        // The page number and the number of pages laid out, on every page.
        QCOMPARE(d.text(p, "Field4"), QString::number(p + 1));
        QCOMPARE(d.text(p, "Field5"), QString::number(perPage.size()));
        QCOMPARE(d.text(p, "txtNo"), QStringLiteral("1024"));
        QVERIFY(d.find(p, "Line1"));
        // The last row ends above the footer.
        if (!names.isEmpty()) {
            // With 38 rows the last one ends at 440 + 4880 + 38 * 282 = 16036, and the limit is
            // about 16298. The half twip allows for rounding in the paper size.
            const auto items = d.pages[p].findAll(QStringLiteral("txt商品名"));
            QVERIFY(items.last()->rect.top() + 282 <= d.paper.height() - 300 - 240 + 0.5);
        }
    }
    QStringList want;
    for (int i = 1; i <= rows; ++i)
        want << QStringLiteral("品%1").arg(i);
    // Comparing the names of all pages in order shows that no row is lost, repeated or moved where
    // a page breaks.
    QCOMPARE(all, want);
}

void TestRpt707::firstAndLaterPages()
{
    // Title 2 is left out on purpose, to show that a stamp box without a stored title prints empty
    // between two filled ones. The 39 rows are one more than a page holds, which brings in the
    // second page.
    QVERIFY(StoreLayoutRow("Q707", {{"印鑑タイトル1", "社長"}, {"印鑑タイトル3", "担当"}}) > 0);
    QVERIFY(AddPlainRows(39));
    const Document d = Run();
    QCOMPARE(d.pageCount(), 2);
    // Page 1: terms, stamp titles, the total after the yen sign.
    QCOMPARE(d.text(0, "txt件名"), QStringLiteral("事務機器一式"));
    QCOMPARE(d.text(0, "txt有効期限"), QStringLiteral("30日"));
    QCOMPARE(d.text(0, "txt支払条件"), QStringLiteral("月末締め翌月払い"));
    QCOMPARE(d.text(0, "txt受渡場所"), QStringLiteral("貴社指定場所"));
    QCOMPARE(d.text(0, "txt納期"), QStringLiteral("受注後2週間"));
    QCOMPARE(d.text(0, "txt印鑑1"), QStringLiteral("社長"));
    QCOMPARE(d.text(0, "txt印鑑2"), QString());
    QCOMPARE(d.text(0, "txt印鑑3"), QStringLiteral("担当"));
    QCOMPARE(d.text(0, "txt合計金額"), QStringLiteral("¥110,000"));
    // Page 2: the total box starred, terms and stamp titles empty.
    QCOMPARE(d.text(1, "txt合計金額"), QStringLiteral("**********"));
    // The same boxes were checked on page 1, except that stamp title 2 is missing here, being
    // empty there too.
    for (const char* n : {"txt件名", "txt有効期限", "txt支払条件", "txt受渡場所", "txt納期", "txt印鑑1", "txt印鑑3"})
        QVERIFY2(d.text(1, n).isEmpty(), n);
    // Number, date, customer and company repeat.
    for (int p = 0; p < 2; ++p) {
        QCOMPARE(d.text(p, "txtNo"), QStringLiteral("1024"));
        QCOMPARE(d.text(p, "txtcday"), QStringLiteral("令和 06年04月01日"));
        QCOMPARE(d.text(p, "txt顧客名"), QStringLiteral("株式会社山田商店 御中"));
        QVERIFY(d.text(p, "txt顧客情報").startsWith(QStringLiteral("〒123-4567\n")));
        QCOMPARE(d.text(p, "txt自社名"), QStringLiteral("ボック商事株式会社"));
        QVERIFY(d.text(p, "txt自社情報").contains(QStringLiteral("大阪府大阪市北区2-2")));
        QCOMPARE(d.text(p, "lblタイトル"), QStringLiteral("お見積書"));
    }
}

// An estimate without a total prints nothing in the amount box, not the
// box's design caption.
void TestRpt707::emptyTotal()
{
    PrnMitumori.合計 = QString();
    // 40 rows are enough for a second page, whose stars must appear even when there is no total to
    // hide.
    QVERIFY(AddPlainRows(40));
    const Document d = Run();
    QCOMPARE(d.pageCount(), 2);
    // The item itself is looked up, so a box missing from the page fails here and is not taken for
    // one that is empty.
    const Item* total = d.find(0, "txt合計金額");
    QVERIFY(total);
    QCOMPARE(total->text, QString());
    QCOMPARE(d.text(1, "txt合計金額"), QStringLiteral("**********"));
}

// ---- the detail ---------------------------------------------------------------------

void TestRpt707::fractions_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QVariant>("qty");
    QTest::addColumn<QVariant>("price");
    // The whole part and the two decimals go into separate boxes, because the stationery has a
    // place for each.
    QTest::addColumn<QStringList>("printed");  // 数量, 数量小数部, 単価, 単価小数部
    // Without fractions the decimals are cut off, not rounded: 2.75 prints 2 and 1500.5 prints
    // 1,500.
    QTest::newRow("しない") << "しない" << QVariant(2.75) << QVariant(1500.5)
                            << QStringList{"2", "", "1,500", ""};
    QTest::newRow("数量: 00 beside a whole quantity") << "数量" << QVariant(3) << QVariant(200.5)
                                                   << QStringList{"3", "00", "200", ""};
    QTest::newRow("単価") << "単価" << QVariant(2.75) << QVariant(1500.5) << QStringList{"2", "", "1,500", "50"};
    // The fraction box keeps its leading zero: 12345.05 gives 12,345 and 05. A price of 10 still
    // fills its box with 00.
    QTest::newRow("数量＋単価") << "数量＋単価" << QVariant(12345.05) << QVariant(10)
                                << QStringList{"12,345", "05", "10", "00"};
    // The setting is matched by its exact text, with the full-width plus. Any change to the stored
    // spelling would turn the fractions off.
    QTest::newRow("half-width plus is no setting") << "数量+単価" << QVariant(2.75) << QVariant(1500.5)
                                                  << QStringList{"2", "", "1,500", ""};
    // A value from 0 up to 1 leaves the whole box empty, so 0.5 prints as 50 in the fraction box
    // alone.
    QTest::newRow("below 1: empty whole part") << "数量＋単価" << QVariant(0.5) << QVariant(0.25)
                                              << QStringList{"", "50", "", "25"};
    // Between -1 and 0 the whole part keeps its sign.
    QTest::newRow("between -1 and 0") << "数量＋単価" << QVariant(-0.5) << QVariant(-0.05)
                                     << QStringList{"-0", "50", "-0", "05"};
    QTest::newRow("between -1 and 0, しない") << "しない" << QVariant(-0.5) << QVariant(100)
                                             << QStringList{"-0", "", "100", ""};
    // The sign is printed once, with the whole part: -1.25 gives -1 and 25. For values between -1
    // and 0 this is why -0 has to be printed, as the fraction box would not show the sign.
    QTest::newRow("below -1") << "数量＋単価" << QVariant(-1.25) << QVariant(-1500)
                             << QStringList{"-1", "25", "-1,500", "00"};
    // Null values leave all four boxes empty; they are not printed as 0 and 00.
    QTest::newRow("none") << "数量＋単価" << QVariant() << QVariant() << QStringList{"", "", "", ""};
}

// From the estimate's lines through the launcher's table to the page.
void TestRpt707::fractions()
{
    QFETCH(QString, setting);
    QFETCH(QVariant, qty);
    QFETCH(QVariant, price);
    QFETCH(QStringList, printed);
    // Set before the table is built as well as before the report runs, so that both work under the
    // same setting.
    JisyaRec.小数使用 = setting;
    QVERIFY(BuildPrintTable({{QStringLiteral("品"), qty, QStringLiteral("個"), price, 100}}));
    const Document d = Run();
    QStringList got;
    for (const char* n : {"txt数量", "txt数量小数部", "txt単価", "txt単価小数部"})
        got << d.text(0, n);
    QCOMPARE(got, printed);
    // The total rows after the line print neither quantity nor unit price.
    QCOMPARE(d.text(0, "txt商品名", 1), QStringLiteral("　　　　　**** 税抜計 ****"));
    QCOMPARE(d.text(0, "txt数量", 1), QString());
    QCOMPARE(d.text(0, "txt数量小数部", 1), QString());
    QCOMPARE(d.text(0, "txt単価", 1), QString());
    QCOMPARE(d.text(0, "txt単価小数部", 1), QString());
    // The only line has an amount of 100, yet this row prints 100,000: the total row does not add
    // up the lines.
    QCOMPARE(d.text(0, "txt金額", 1), QStringLiteral("100,000"));
}

void TestRpt707::fittedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("size");
    // Counting a kanji as wide as its point size, 16 at 12 take 192 points and just fit. 20 would
    // take 200 at size 10, so they drop to 9, where they take 180.
    QTest::newRow("16 kanji") << QString("机").repeated(16) << 12.0;
    QTest::newRow("20 kanji") << QString("机").repeated(20) << 9.0;
    QTest::newRow("38 kanji") << QString("机").repeated(38) << 5.0;
    // At 5 the shrinking stops: 39 kanji keep the size of 38, though they are wider.
    QTest::newRow("39 kanji: the smallest size") << QString("机").repeated(39) << 5.0;
    QTest::newRow("total row") << "　　　　　**** 税抜計 ****" << 12.0;
    // 7 kanji, れ (not in the hiragana list: a kanji's width) and 9 hiragana:
    // 68.25 mm at 12.
    QTest::newRow("note row") << "[合計金額には税額は含まれていません]" << 11.0;
}

void TestRpt707::fittedNames()
{
    QFETCH(QString, name);
    QFETCH(double, size);
    // The short second name is there to show that a size reduced for one row does not carry over
    // to the next.
    QVERIFY(AddRows({Row{name, {}, {}, {}, {}, {}, {}}, Row{QStringLiteral("短い名前"), {}, {}, {}, {}, {}, {}}}));
    const Document d = Run();
    const Item* it = d.find(0, "txt商品名");
    QVERIFY(it);
    // The text must come through whole; only the font size may give way to the width.
    QCOMPARE(it->text, name);
    QCOMPARE(it->font.size, size);
    // Each line is fitted anew.
    QCOMPARE(d.find(0, "txt商品名", 1)->font.size, 12.0);
    QVERIFY2(vktest::TextFitFault(*it).isEmpty(), qPrintable(vktest::TextFitFault(*it)));
}

// ---- the layout row ---------------------------------------------------------------------

void TestRpt707::withoutStoredRow_data()
{
    // Value put into PrnFormIdx. Both values stand for having no layout row, and real rows start
    // at slot 1.
    QTest::addColumn<int>("slot");
    QTest::newRow("no stored row") << -1;
    QTest::newRow("no free slot") << 0;
}

// Without a row the stationery prints with the cache's defaults; slot 0
// and -1 are never read.
void TestRpt707::withoutStoredRow()
{
    QFETCH(int, slot);
    // Slot 0 is given a title and a company block switch that would show on paper. If the report
    // read it, the title check and the company name check below would both fail.
    PrnFormCache[0].タイトル1 = QStringLiteral("読んではならない");
    PrnFormCache[0].自社情報印刷 = false;
    PrnFormIdx = slot;
    QVERIFY(AddPlainRows(1));
    const Document d = Run();
    QCOMPARE(d.text(0, "lblタイトル"), QStringLiteral("お見積書"));
    const Item* title = d.find(0, "lblタイトル");
    // Left margin 780 and top margin 440 plus the title's own place in the header, with no offset
    // added.
    QCOMPARE(title->rect.topLeft(), QPointF(780 + 425, 440 + 170));
    QCOMPARE(d.find(0, "txt商品名")->rect.left(), 780.0 + 425);
    QCOMPARE(d.text(0, "txt自社名"), QStringLiteral("ボック商事株式会社"));
    QVERIFY(!d.text(0, "txt自社情報").isEmpty());
    // The defaults print the company name at 11. A stored size of 0 is another case: it leaves the
    // layout's own size, 16 for that box, as storedRow shows.
    const QList<std::pair<const char*, double>> sizes{
        {"txt自社名", 11}, {"txt自社情報", 11}, {"txt自社名2", 11}, {"txt顧客名", 16}, {"txt顧客情報", 11}};
    for (const auto& [n, size] : sizes) {
        const Item* it = d.find(0, QString::fromUtf8(n));
        QVERIFY2(it, n);
        QCOMPARE(it->font.name, QStringLiteral("ＭＳ Ｐ明朝"));
        QCOMPARE(it->font.size, size);
        QVERIFY2(!it->font.bold, n);
    }
    for (const char* n : {"txt印鑑1", "txt印鑑2", "txt印鑑3", "txt印鑑4"})
        QCOMPARE(d.text(0, n), QString());
}

void TestRpt707::storedRow()
{
    // Offsets of different sign and size are used so that a swap of LM and TM or a lost sign shows
    // up in the positions.
    QVERIFY(StoreLayoutRow("Q707", {{"タイトル1", "御見積書"},
                                    {"LM", 100},
                                    {"TM", -100},
                                    {"T1", 100},
                                    {"自社名フォント", "ＭＳ ゴシック"},
                                    {"自社名サイズ", 0},
                                    {"自社名太字", 1},
                                    {"自社情報サイズ", 0},
                                    {"顧客名サイズ", 0},
                                    {"顧客名太字", 1},
                                    {"顧客情報サイズ", 0},
                                    {"顧客情報フォント", "ＭＳ ゴシック"},
                                    {"自社情報印刷", 1}}) > 0);
    QVERIFY(AddPlainRows(1));
    Document d = Run();
    // Offsets are twips as stored: LM 100 shifts 100 twips, TM -100 lifts.
    const Item* title = d.find(0, "lblタイトル");
    QCOMPARE(title->text, QStringLiteral("御見積書"));
    // The left edge is 780 + 100 + 425 = 1305 and the top is 440 - 100 + 170 + 100 = 610. T1 is
    // added to the title's own place, on top of the shift of the whole page.
    QCOMPARE(title->rect.topLeft(), QPointF(880 + 425, 340 + 270));
    // The number box follows LM and TM but not T1, which moves the title alone.
    QCOMPARE(d.find(0, "txtNo")->rect.topLeft(), QPointF(880 + 7512, 340 + 1063));
    // Sizes stored as 0 print at the layout's own.
    QCOMPARE(d.find(0, "txt自社名")->font.size, 16.0);
    QCOMPARE(d.find(0, "txt自社名")->font.name, QStringLiteral("ＭＳ ゴシック"));
    QVERIFY(d.find(0, "txt自社名")->font.bold);
    QCOMPARE(d.find(0, "txt顧客名")->font.size, 16.0);
    QVERIFY(d.find(0, "txt顧客名")->font.bold);
    QCOMPARE(d.find(0, "txt顧客情報")->font.size, 11.0);
    QCOMPARE(d.find(0, "txt顧客情報")->font.name, QStringLiteral("ＭＳ ゴシック"));
    QCOMPARE(d.find(0, "txt自社情報")->font.size, 11.0);
    QCOMPARE(d.find(0, "txt自社名2")->font.size, 11.0);

    // With the company block off, its three boxes print nothing.
    QVERIFY(StoreLayoutRow("Q707", {{"自社情報印刷", 0}, {"自社名サイズ", 20}, {"顧客情報サイズ", 9.5}}) > 0);
    // The second name is filled so that its empty box below comes from the switch and not from an
    // empty record.
    JisyaRec.自社名2 = QStringLiteral("東京支店");
    d = Run();
    for (const char* n : {"txt自社名", "txt自社名2", "txt自社情報"})
        QVERIFY2(d.text(0, n).isEmpty(), n);
    // The fonts are still set on boxes that print no text.
    QCOMPARE(d.find(0, "txt自社名")->font.size, 20.0);
    QCOMPARE(d.find(0, "txt顧客情報")->font.size, 9.5);
    // The second stored row names no title, so the default returns: nothing of the row stored
    // first is left over.
    QCOMPARE(d.text(0, "lblタイトル"), QStringLiteral("お見積書"));
}

void TestRpt707::offsetsKeptOnSheet_data()
{
    QTest::addColumn<int>("tm");
    QTest::addColumn<int>("lm");
    QTest::addColumn<int>("t1");
    // An A4 sheet is about 11906 by 16838 twips, so an unlimited offset of this size would push
    // everything off the paper.
    QTest::newRow("far down and right") << 99999 << 99999 << 99999;
    QTest::newRow("far up and left") << -99999 << -99999 << -99999;
}

// Whatever the offsets hold, every item stays on the sheet, each page holds
// rows, and the title stays in the header band or the margin above it.
void TestRpt707::offsetsKeptOnSheet()
{
    QFETCH(int, tm);
    QFETCH(int, lm);
    QFETCH(int, t1);
    QVERIFY(StoreLayoutRow("Q707", {{"TM", tm}, {"LM", lm}, {"T1", t1}}) > 0);
    QVERIFY(AddPlainRows(50));
    const Document d = Run();
    // 50 rows need two pages at 38 a page. More than 50 pages would mean pages without a row, as
    // when the offset uses up the space for the detail.
    QVERIFY(d.pageCount() >= 2 && d.pageCount() <= 50);
    QStringList all;
    for (int p = 0; p < d.pageCount(); ++p) {
        all << ProductNames(d.pages[p]);
        for (const Item& it : d.pages[p].items) {
            // A line has two end points in place of a rectangle. They may run in either direction,
            // so the rectangle is normalized before its edges are compared.
            const QRectF r = it.kind == Item::Kind::Line ? QRectF(it.p1, it.p2).normalized() : it.rect;
            QVERIFY2(r.left() >= -0.5 && r.top() >= -0.5 && r.right() <= d.paper.width() + 0.5 &&
                         r.bottom() <= d.paper.height() + 0.5,
                     qPrintable(it.name));
        }
        const Item* title = d.find(p, "lblタイトル");
        const Item* no = d.find(p, "txtNo");
        // The number box lies 1063 twips below the header's top, so its own top less 1063 gives
        // where the header really begins, whatever part of TM was used. Adding the header's height
        // gives the band's lower edge.
        QVERIFY(title->rect.bottom() <= no->rect.top() - 1063 + rpt見積書707::kHeaderHeight + 0.5);
    }
    // Limiting the offsets must not cost any rows.
    QCOMPARE(all.size(), 50);
}

void TestRpt707::blocks_data()
{
    QTest::addColumn<QString>("ownTel");
    QTest::addColumn<QString>("ownFax");
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("ownBlock");
    QTest::addColumn<double>("blockTop");
    QTest::addColumn<QString>("custTel");
    QTest::addColumn<QString>("custFax");
    QTest::addColumn<QString>("custBlock");
    const QString head = QStringLiteral("〒765-4321\n大阪府大阪市北区2-2\n");
    const QString cust = QStringLiteral("〒123-4567\n東京都千代田区1-1\n山田ビル3F\n");
    // The spaces before the person are part of the printed text and set its indent, so the
    // comparison counts them.
    const QString person = QStringLiteral("   　　　　　　担当  鈴木");
    QTest::newRow("phone and fax, person")
        << "06-1" << "06-2" << "鈴木" << "" << head + "TEL 06-1  FAX 06-2\n" + person << 2130.0 << "03-1" << "03-2"
        << cust + "TEL 03-1    FAX  03-2\n";
    // The own block drops the gap along with the fax, while the customer's keeps four spaces after
    // its phone. With a second name the block starts 285 twips lower, at 2415.
    QTest::newRow("phone without fax")
        << "06-1" << "" << "" << "本社" << head + "TEL 06-1\n" << 2415.0 << "03-1" << "" << cust + "TEL 03-1    \n";
    // Here it is the other way round: the own block keeps the two spaces before FAX and the
    // customer's begins at once. The gap belongs to the fax in one block and to the phone in the
    // other.
    QTest::newRow("fax without phone")
        << "" << "06-2" << "" << "" << head + "  FAX 06-2\n" << 2130.0 << "" << "03-2" << cust + "FAX  03-2\n";
    // With neither number the whole line goes, its line break too, so the person follows the
    // address directly.
    QTest::newRow("neither") << "" << "" << "鈴木" << "" << head + person << 2130.0 << "" << "" << cust;
}

void TestRpt707::blocks()
{
    QFETCH(QString, ownTel);
    QFETCH(QString, ownFax);
    QFETCH(QString, person);
    QFETCH(QString, second);
    QFETCH(QString, ownBlock);
    QFETCH(double, blockTop);
    QFETCH(QString, custTel);
    QFETCH(QString, custFax);
    QFETCH(QString, custBlock);
    JisyaRec.電話番号 = ownTel;
    JisyaRec.FAX = ownFax;
    JisyaRec.自社名2 = second;
    PrnMitumori.担当者 = person;
    PrnMitumori.電話番号 = custTel;
    PrnMitumori.FAX = custFax;
    QVERIFY(AddPlainRows(1));
    const Document d = Run();
    QCOMPARE(d.text(0, "txt自社情報"), ownBlock);
    QCOMPARE(d.text(0, "txt自社名2"), second);
    // Without a second name line the block moves up into its place.
    QCOMPARE(d.find(0, "txt自社情報")->rect.top(), 440 + blockTop);
    // The first name line keeps its place whether or not a second one follows; only the block
    // below moves.
    QCOMPARE(d.find(0, "txt自社名")->rect.top(), 440 + 1630.0);
    QCOMPARE(d.text(0, "txt顧客情報"), custBlock);
}

// The longest texts the screens let through print whole and inside their
// boxes on every page.
void TestRpt707::longestTexts()
{
    // Comes first, as the lines after it replace some of the record's fields with long values of
    // their own.
    FillLongestRecord();
    PrnMitumori.担当者 = QString(20, QChar(0x90E8));
    PrnMitumori.電話番号 = QStringLiteral("(03)11112-2222");
    PrnMitumori.FAX = QStringLiteral("(03)11113-3333");
    JisyaRec.自社名2 = QString(20, QChar(0x652F));
    // 20 characters for the title and 10 for a stamp title are the limits of the settings dialog.
    // The large font sizes make the boxes tighter still.
    QVERIFY(StoreLayoutRow("Q707", {{"タイトル1", QString(20, QChar(0x898B))},
                                    {"印鑑タイトル1", QString(10, QChar(0x5370))},
                                    {"自社名サイズ", 20},
                                    {"顧客名サイズ", 20},
                                    {"自社情報サイズ", 14},
                                    {"顧客情報サイズ", 14}}) > 0);
    // These rows go straight into the print table, where the decimals are texts in columns of
    // their own, unlike the estimate's lines. 40 of them make a second page, so its head is
    // checked too.
    QVector<Row> rows;
    for (int i = 0; i < 40; ++i)
        rows << Row{LongProductName(), 99999.99, "99", QString(4, QChar(0x500B)), 999999999, "99",
                    999999999999.0};
    QVERIFY(AddRows(rows));
    const Document d = Run();
    QCOMPARE(d.pageCount(), 2);
    for (int p = 0; p < d.pageCount(); ++p) {
        const QStringList faults = vktest::TextFitFaults(d.pages[p]);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }
}

// ---- the launcher ------------------------------------------------------------------------

void TestRpt707::launcher_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    // The lines and the two total rows share the 38 rows of a page.
    QTest::newRow("36 lines") << 36 << 1;
    // 37 lines and two total rows are 39, one too many for a page, so the last total row stands
    // alone on page 2.
    QTest::newRow("37 lines") << 37 << 2;
}

void TestRpt707::launcher()
{
    QFETCH(int, lines);
    QFETCH(int, pages);
    // This title is found only in the stored row, so seeing it in the preview shows that the
    // launcher looked the row up itself.
    QVERIFY(StoreLayoutRowForLauncher("Q707", {{"タイトル1", "テスト見積"}}));
    QVector<EstLine> ls;
    for (int i = 1; i <= lines; ++i)
        ls << EstLine{QStringLiteral("品%1").arg(i), 1, QStringLiteral("個"), 100, 100};
    QVERIFY(BuildPrintTable(ls));
    const LauncherRun run = RunLauncher(&Exe見積印刷専用707);
    QCOMPARE(run.previewKinds, QStringList{"preview"});
    QCOMPARE(run.shown.pageCount(), pages);
    QCOMPARE(run.shown.text(0, "lblタイトル"), QStringLiteral("テスト見積"));
    // The tax total closes the table, so it must be the last product name on the last page,
    // however the rows are divided.
    const QStringList last = ProductNames(run.shown.pages.last());
    QCOMPARE(last.last(), QStringLiteral("　　　　　**** 税額計 ****"));
    QVERIFY(run.formIdx > 0);

    // The same launcher run also covers printing, which must reach the printer once and show no
    // message.
    QCOMPARE(run.printKinds, QStringList{"printer"});
    QCOMPARE(run.printMessages, QStringList());
}

QTEST_MAIN(TestRpt707)
#include "tst_rpt707.moc"
