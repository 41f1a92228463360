// The A4 Type C, D and E estimate reports over a real work file: paging by
// the layouts' row counts, rows and page subtotals, the first-page head with
// and without a stored layout row, the continuation header, and the
// launchers (the tax block and the margins of every layout:
// print/tst_layouts).
#include "common/CdeFixture.h"
#include "support/PrintTest.h"
#include "core/App.h"
#include "platform/report/Format.h"
#include "platform/report/Preview.h"

#include <QtTest>

using namespace vk::rpt;
using namespace cdetest;

namespace {

// Runs the three reports in memory and compares the resulting documents item by item: texts,
// fonts, colours and places. A test first sets the shared state that a report reads, such as the
// print table, JisyaRec and the layout row, then builds the report with Make and calls run(); the
// launchers are tried at the end. The same checks serve all three layouts, with the differing
// numbers kept in the data rows, in ShapeOf or in branches by layout. Expected places are measured
// from the corner of the sheet, so these two margins are added to the design coordinates.
const double L = 1100, T = 800;  // margins without offsets

}  // namespace

// Each test is called once for every row of the _data slot with its name. A call needs an empty
// print table at its start, since lines left from the call before would change the rows and sums
// expected here.
class TestA4CdeReport : public vktest::ReportTest {
    Q_OBJECT

private slots:

    void paging_data();
    void paging();
    void pageSubtotals_data();
    void pageSubtotals();
    void rowRules_data();
    void rowRules();
    void firstPageHeader_data();
    void firstPageHeader();
    void title_data();
    void title();
    void continuationHeader_data();
    void continuationHeader();
    void launchers_data();
    void launchers();
};

// ---- paging ---------------------------------------------------------------------

void TestA4CdeReport::paging_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QList<int>>("rows");  // lines per page; the last page is filled with blank rows
    // The counts sit on the edges: no lines, which still make a page, full pages, and one line
    // more. With 100 lines C prints 16 + 3 x 23 = 85 and leaves 15, D prints 18 + 3 x 27 = 99 and
    // leaves 1, and E prints 18 + 3 x 26 = 96 and leaves 4.
    const struct {
        int layout, n;
        QList<int> rows;
    } cases[] = {
        {TypeC, 0, Ints({0})},      {TypeC, 1, Ints({1})},          {TypeC, 16, Ints({16})},
        {TypeC, 17, Ints({16, 1})}, {TypeC, 39, Ints({16, 23})},    {TypeC, 40, Ints({16, 23, 1})},
        {TypeC, 100, Ints({16, 23, 23, 23, 15})},
        {TypeD, 0, Ints({0})},      {TypeD, 1, Ints({1})},          {TypeD, 18, Ints({18})},
        {TypeD, 19, Ints({18, 1})}, {TypeD, 45, Ints({18, 27})},    {TypeD, 46, Ints({18, 27, 1})},
        {TypeD, 100, Ints({18, 27, 27, 27, 1})},
        {TypeE, 0, Ints({0})},      {TypeE, 1, Ints({1})},          {TypeE, 18, Ints({18})},
        {TypeE, 19, Ints({18, 1})}, {TypeE, 44, Ints({18, 26})},    {TypeE, 45, Ints({18, 26, 1})},
        {TypeE, 100, Ints({18, 26, 26, 26, 4})},
    };
    for (const auto& c : cases) {
        // Each count runs twice, because a stored layout row must not change the paging.
        for (bool stored : {false, true})
            QTest::addRow("%s %d lines%s", Key(c.layout), c.n, stored ? " stored row" : "")
                << c.layout << c.n << stored << c.rows;
    }
}

void TestA4CdeReport::paging()
{
    QFETCH(int, layout);
    QFETCH(int, lines);
    QFETCH(bool, stored);
    QFETCH(QList<int>, rows);
    const LayoutShape shape = ShapeOf(layout);
    if (stored)
        QVERIFY(StoreLayoutRow(Key(layout), {{"タイトル1", "見積"}}) > 0);
    const QVector<Ln> data = MixedLines(lines);
    QVERIFY(AddLines(data));
    // The pages follow the print table, also when the line count handed
    // over disagrees with it.
    PrnMitumori.明細数 = qint16(stored ? lines : 1);
    auto r = Make(layout);
    const Document d = r->run();
    QVERIFY2(r->lastError().isEmpty(), qPrintable(r->lastError()));
    QCOMPARE(d.pageCount(), rows.size());
    // The expected list is written by hand; this checks that EstimatePageCount reaches the same
    // number from the two row counts.
    QCOMPARE(d.pageCount(), EstimatePageCount(lines, shape.rowsFirst, shape.rowsNext));
    QCOMPARE(d.orientation, shape.landscape ? Orientation::Landscape : Orientation::Portrait);
    QCOMPARE(d.paperSize, int(PaperA4));
    // The sheet's width and height must be swapped along with the orientation flag, or the two
    // would contradict each other.
    QCOMPARE(d.paper.width() > d.paper.height(), shape.landscape);

    // Runs on across the pages without a reset, so a page has to begin with the line after the
    // last one printed.
    int next = 0;  // the next line of the estimate to print
    for (int p = 0; p < d.pageCount(); ++p) {
        const Page& page = d.pages[p];
        const int limit = p == 0 ? shape.rowsFirst : shape.rowsNext;
        // Every row is ruled; the rows of a page are the lines in order, then
        // blank rows up to the limit on the last page only.
        const auto rules = page.findAll("Line2");
        // The number is limit and not rows[p], as a last page with a single line still carries its
        // full set of rules and name fields.
        QCOMPARE(rules.size(), limit);
        const auto names = page.findAll("txt商品名");
        QCOMPARE(names.size(), limit);
        for (int i = 0; i < limit; ++i) {
            // For C with 40 lines, page 3 has text in row 0 and then 22 blank rows.
            if (i < rows[p]) {
                QCOMPARE(names[i]->text, Printed(data[next].name));
                ++next;
            } else {
                QVERIFY(names[i]->text.isEmpty());
                QVERIFY(page.findAll("txt金額")[i]->text.isEmpty());
            }
        }
        // Rows run down from under the header in steps of the row height.
        const double top = FirstRowTop(page);
        // The first top is read off the page, because the header height differs between layouts
        // and between first and later pages. From there each row lies 600 lower on C and 360 lower
        // on D and E, blank rows included.
        for (int i = 0; i < limit; ++i)
            QCOMPARE(page.findAll("Line13")[i]->p1.y(), top + i * shape.detail);
        // The footer stays below the last row and on the sheet, with its page numbers.
        const Item* footer = page.find("Field1");
        QVERIFY(footer);
        // The last rule may touch the footer but not cross it, so a higher row count in a layout
        // fails here once its rows run into the footer.
        QVERIFY(rules.last()->p1.y() <= footer->rect.top());
        QVERIFY(page.find("tcp")->rect.bottom() <= d.paper.height());
        QCOMPARE(page.find("Label19")->text, QStringLiteral("Page  "));
        QCOMPARE(footer->text, QString::number(p + 1));
        QCOMPARE(page.find("Label20")->text, QStringLiteral("/ "));
        // The total is known only when all lines are paged, yet page 1 has to show the final
        // number too.
        QCOMPARE(page.find("tcp")->text, QString::number(d.pageCount()));
        if (layout == TypeC)  // the memo shows on the first page only
            QCOMPARE(page.find("Lblメモ") != nullptr, p == 0);
    }
    QCOMPARE(next, lines);  // no line dropped
}

// ---- page subtotals ---------------------------------------------------------------

void TestA4CdeReport::pageSubtotals_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QVector<Ln>>("lines");
    QTest::addColumn<QStringList>("subtotals");
    for (int layout : {TypeC, TypeD, TypeE}) {
        // Plain amounts add up to 1,000 + 2,000 - 500 = 2,500. The 3,000 of the subtotal row is
        // left out because of its true flag, and the note has a Null amount.
        const QVector<Ln> mixed = {{"A", 1, "個", 1000, 1000},
                                   {"B", 2, "個", 1000, 2000},
                                   {"小計", QVariant(), QVariant(), QVariant(), 3000, true},
                                   {"値引", 1, "式", -500, -500},
                                   {"注記", QVariant(), QVariant(), QVariant(), QVariant()}};
        QTest::addRow("%s mixed", Key(layout)) << layout << mixed << QStringList{"2,500"};
        // Nothing is left to add: a note without an amount, a flagged subtotal and a free item at
        // 0. The field then prints empty and not as 0.
        const QVector<Ln> none = {{"注記", QVariant(), QVariant(), QVariant(), QVariant()},
                                  {"小計", QVariant(), QVariant(), QVariant(), 5000, true},
                                  {"無償", 1, "個", 0, 0}};
        QTest::addRow("%s no amounts", Key(layout)) << layout << none << QStringList{""};
    }
    // Each page counts its own rows: C 1..16 | 17..39 | 40..41; D 1..18 | 19..41.
    QVector<Ln> many;
    // Line i costs i x 100, so a row counted on the wrong page changes the sums. On C the numbers
    // 1 to 16 add up to 136, 17 to 39 to 644, and 40 and 41 to 81, each times 100. On D and E they
    // are 171 and 690.
    for (int i = 1; i <= 41; ++i)
        many << Ln{QStringLiteral("品%1").arg(i), 1, "個", i * 100, i * 100};
    QTest::newRow("MA4C 41 lines") << int(TypeC) << many << QStringList{"13,600", "64,400", "8,100"};
    QTest::newRow("MA4D 41 lines") << int(TypeD) << many << QStringList{"17,100", "69,000"};
    // E holds one row fewer than D on later pages, but the 23 lines left over fit on both, so the
    // sums are equal.
    QTest::newRow("MA4E 41 lines") << int(TypeE) << many << QStringList{"17,100", "69,000"};
}

void TestA4CdeReport::pageSubtotals()
{
    QFETCH(int, layout);
    QFETCH(QVector<Ln>, lines);
    QFETCH(QStringList, subtotals);
    QVERIFY(AddLines(lines));
    CheckPageSubtotals(Make(layout)->run(), subtotals);
}

// ---- row rules: subtotal rows, number formats, long names, remarks ----------------------

void TestA4CdeReport::rowRules_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("qtyText");
    QTest::addColumn<QString>("priceText");
    for (int layout : {TypeC, TypeD, TypeE}) {
        // The row behind these texts has quantity 1.5 and price 1200. The setting decides which of
        // the two columns shows two decimals; without them 1.5 prints as 2.
        QTest::addRow("%s 数量＋単価", Key(layout)) << layout << "数量＋単価" << "1.50" << "1,200.00";
        QTest::addRow("%s しない", Key(layout)) << layout << "しない" << "2" << "1,200";
        QTest::addRow("%s 単価", Key(layout)) << layout << "単価" << "2" << "1,200.00";
    }
}

void TestA4CdeReport::rowRules()
{
    QFETCH(int, layout);
    QFETCH(QString, setting);
    QFETCH(QString, qtyText);
    QFETCH(QString, priceText);
    JisyaRec.小数使用 = setting;
    // The subtotal row is given a quantity, unit and price so that their absence in the print is
    // the report's doing. The names of 18 and 19 wide characters, at two bytes each, are 36 and 38
    // bytes long and lie on both sides of the limit for the large type.
    QVERIFY(AddLines({{"品A", 1.5, "個", 1200, 1800, false, "至急"},
                      {"小計", 1.5, "個", 1200, 1800, true, "小計の備考"},
                      {QString(18, QChar(0x3042)), 0, "台", 1200, 0},
                      {QString(19, QChar(0x3042)), 1, "台", 100, 100},
                      {"a" + kWide30, 1, "台", 100, 100}}));
    auto r = Make(layout);
    const Document d = r->run();
    const Page& p = d.pages[0];
    const auto name = p.findAll("txt商品名");
    const auto amount = p.findAll("txt金額");
    // A plain row: every column by the setting, name at 12 points.
    QCOMPARE(p.findAll("txt数量")[0]->text, qtyText);
    QCOMPARE(p.findAll("txt単価")[0]->text, priceText);
    QCOMPARE(p.findAll("txt単位")[0]->text, QStringLiteral("個"));
    QCOMPARE(amount[0]->text, QStringLiteral("1,800"));
    QVERIFY(!name[0]->font.bold && !amount[0]->font.bold);
    QCOMPARE(name[0]->font.size, 12.0);
    // The subtotal row: name and amount bold, nothing else.
    QCOMPARE(name[1]->text, QStringLiteral("小計"));
    // Index 1 is the second line in every column. The rows before and after it are checked for
    // plain type, so bold must not spread or stay on.
    QVERIFY(name[1]->font.bold && amount[1]->font.bold);
    for (const char* n : {"txt数量", "txt単位", "txt単価"})
        QVERIFY2(p.findAll(n)[1]->text.isEmpty(), n);
    // The row after it is plain again; a zero quantity prints nothing without decimals.
    QVERIFY(!name[2]->font.bold);
    // A zero quantity is left blank unless quantities show decimals, where it prints 0.00. The
    // amount below follows another rule and shows its 0 under each setting.
    QCOMPARE(p.findAll("txt数量")[2]->text, setting == "数量＋単価" ? QStringLiteral("0.00") : QString());
    QCOMPARE(amount[2]->text, QStringLiteral("0"));
    // Names: up to 36 bytes at 12 points, longer at 10, cut to 50 bytes
    // without splitting a character.
    QCOMPARE(name[2]->font.size, 12.0);
    // 38 bytes are over 36 but under 50: smaller type and no cut.
    QCOMPARE(name[3]->text, QString(19, QChar(0x3042)));
    QCOMPARE(name[3]->font.size, 10.0);
    // The letter takes 1 byte and 24 wide characters take 48, together 49. One more would make 51,
    // so the name ends a byte short of the limit.
    QCOMPARE(name[4]->text, "a" + QString(24, QChar(0x3042)));
    QCOMPARE(name[4]->font.size, 10.0);
    // The row before was set at 10 points, and that size must not carry over.
    QCOMPARE(name[5]->font.size, 12.0);  // a blank row
    // The subtotal row stays out of the page subtotal.
    QCOMPARE(d.text(0, "txt小計"), QStringLiteral("2,000"));
    // The remark column of the landscape layouts; blank rows leave it empty.
    if (layout == TypeC) {
        QVERIFY(!p.find("txt備考"));
    } else {
        const auto remark = p.findAll("txt備考");
        QCOMPARE(remark[0]->text, QStringLiteral("至急"));
        // Unlike quantity, unit and price, the remark prints on a subtotal row as well.
        QCOMPARE(remark[1]->text, QStringLiteral("小計の備考"));
        QVERIFY(remark[5]->text.isEmpty());
        QCOMPARE(remark[0]->rect, QRectF(L + 11840, FirstRowTop(p) + 20, 2860, 320));
    }
    // Hidden fields never print.
    QVERIFY(!p.find("txt小計Fl"));
    QVERIFY(!p.find("txtBold"));
}

// ---- the first-page head ------------------------------------------------------------

void TestA4CdeReport::firstPageHeader_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("stored");
    for (int layout : {TypeC, TypeD, TypeE}) {
        QTest::addRow("%s without a row", Key(layout)) << layout << false;
        QTest::addRow("%s stored row", Key(layout)) << layout << true;
    }
}

// Where a result depends on the stored row, the expected value is picked by the stored flag, so
// both runs share one list of checks. Texts come first, then the title and the fonts, and last the
// colours and places, which branch by layout.
void TestA4CdeReport::firstPageHeader()
{
    QFETCH(int, layout);
    QFETCH(bool, stored);
    // Red is in the low byte, so the first is a dark red and the second yellow. With two unlike
    // colours, an item that took the wrong one of the pair fails.
    const qint64 rule = 0x0000C0, titleText = 0x00FFFF;
    if (stored) {
        QVERIFY(StoreLayoutRow(Key(layout),
                               {{"タイトル1", "御見積書"}, {"タイトル位置", "中央"}, {"白紙罫線色", rule},
                                {"タイトル文字色", titleText}, {"自社名フォント", "ＭＳ ゴシック"}, {"自社名サイズ", 20.5},
                                {"自社情報サイズ", 9}, {"自社情報フォント", ""}, {"顧客名サイズ", 18},
                                {"顧客情報サイズ", 10.5}, {"顧客情報フォント", "ＭＳ 明朝"}, {"印鑑タイトル1", "承認"},
                                {"印鑑タイトル3", "担当"}}) > 0);
    } else {
        // PrnFormIdx is global and could still hold the row of an earlier case. The read sets it
        // to -1, meaning no row, and the report has to use its own design.
        PrnFormIdx = Read印刷フォーム(Key(layout));
        QCOMPARE(PrnFormIdx, -1);
    }
    QVERIFY(AddPlainLines(3));
    auto r = Make(layout);
    const Document d = r->run();
    const Page& p = d.pages[0];
    // Looks in the page header, while p.find further down searches the page as a whole. A missing
    // item comes back empty with its name in the log, so the comparison fails instead of reading
    // through a null pointer.
    auto item = [&](const char* n) {
        const Item* it = Head(p, n);
        if (!it)
            qWarning("%s not printed", n);
        return it ? *it : Item();
    };

    // Texts from the print record and the company settings.
    QCOMPARE(item("txtNo").text, QStringLiteral("1024"));
    QCOMPARE(item("txtCday").text, QStringLiteral("令和 06年04月01日"));
    QCOMPARE(item("txt顧客名").text, QStringLiteral("株式会社山田商店"));
    QCOMPARE(item("txt敬称").text, QStringLiteral("御中"));
    QCOMPARE(item("txt件名").text, QStringLiteral("事務機器一式"));
    QCOMPARE(item("txt有効期限").text, QStringLiteral("30日"));
    QCOMPARE(item("txt支払条件").text, QStringLiteral("月末締め翌月払い"));
    QCOMPARE(item("txt受渡場所").text, QStringLiteral("貴社指定場所"));
    QCOMPARE(item("txt納期").text, QStringLiteral("受注後2週間"));
    QCOMPARE(item("txt自社名").text, QStringLiteral("ボック商事株式会社"));
    // Every line of the address block ends in a line feed, the last one too, so the trailing one
    // belongs to the expected text.
    QCOMPARE(item("txt自社情報").text, QStringLiteral("〒765-4321\n大阪府大阪市北区2-2\nTEL 06-1111-2222 FAX 06-1111-3333\n"));
    QCOMPARE(item("txt合計金額").text, QStringLiteral("¥110,000"));
    // The total keeps this font with and without a row; the stored names and sizes do not reach
    // it.
    QCOMPARE(item("txt合計金額").font, (Font{"ＭＳ Ｐ明朝", 18, true}));
    QCOMPARE(item("txt合計金額").align, Align::Right);

    // Title: the stored one centred ("中央"), else the layout's own at the right.
    const Item title = item("lblタイトル");
    const bool portrait = layout == TypeC;
    QCOMPARE(title.text, stored ? QStringLiteral("御見積書") : portrait ? QStringLiteral("見積書") : QStringLiteral("お見積書"));
    // Centred, the title starts at 3900 on the portrait sheet and at 6520 on the landscape ones.
    // At the right it starts at 8200 and 12685.
    QCOMPARE(title.rect.left(), L + (portrait ? (stored ? 3900 : 8200) : (stored ? 6520 : 12685)));
    QCOMPARE(title.rect.top(), T);
    QCOMPARE(title.font, (Font{"ＭＳ Ｐゴシック", 18, true}));
    QCOMPARE(title.align, Align::Center);

    // Fonts of the four groups: the stored sizes and names (an empty name
    // keeps the designed one), else the layout's own sizes.
    const Font mincho{"ＭＳ Ｐ明朝", 0};
    // The half point of 20.5 must arrive unrounded.
    QCOMPARE(item("txt自社名").font.size, stored ? 20.5 : 16.0);
    QCOMPARE(item("txt自社名").font.name, stored ? QStringLiteral("ＭＳ ゴシック") : mincho.name);
    QVERIFY(item("txt自社名").font.bold);
    QCOMPARE(item("txt自社情報").font.size, stored ? 9.0 : portrait ? 10.0 : 11.0);
    // Both runs expect the same name: the stored font of this group is empty and must not blank
    // the designed one.
    QCOMPARE(item("txt自社情報").font.name, mincho.name);
    QCOMPARE(item("txt顧客名").font.size, stored ? 18.0 : 16.0);

    // Colours and places by layout.
    if (layout == TypeC) {
        // r0 colours fills and rules, t0 the text written on a fill. Without a row C uses a pair
        // of its own.
        const qint64 r0 = stored ? rule : 0xBD9C77, t0 = stored ? titleText : 0xFFFFFF;
        QCOMPARE(title.rect, QRectF(title.rect.left(), T, 1842, 425));
        for (const char* n : {"lblタイトル", "Lbl商品名", "Lbl数量", "Lbl単位", "Lbl単価", "Lbl金額", "Lbl件名",
                              "Lbl有効期限", "Lbl支払条件", "Lbl受渡場所", "Lbl納期", "lbl税抜計", "lbl税", "lbl合計",
                              "lbl日付", "lbl番号", "txt印鑑1", "txt印鑑4"}) {
            QVERIFY2(item(n).filled && item(n).fill == Win(r0), n);
            QCOMPARE(item(n).color, Win(t0));
        }
        QVERIFY(!item("lbl日付").font.bold);
        QVERIFY(item("Lbl件名").font.bold);
        // The guard allows either message to be absent; one that prints must take the rule colour.
        for (const char* n : {"Lbl下記", "Lbl税メッセージ"}) {
            if (Head(p, n))
                QCOMPARE(item(n).color, Win(r0));
        }
        for (const char* n : {"Line1", "Line19", "Line21", "Line合計", "Line32", "Line36", "Shape2", "Shape3"})
            QCOMPARE(item(n).color, Win(r0));
        QCOMPARE(item("Line1").lineWeight, 2.0);
        // These are searched for on the whole page, because item() sees the header alone.
        for (const char* n : {"Line2", "Line3", "Line13", "Line17"})
            QCOMPARE(p.find(n)->color, Win(r0));
        for (const char* n : {"Lbl小計", "Lblメモ"}) {
            QVERIFY(p.find(n)->filled);
            QCOMPARE(p.find(n)->fill, Win(r0));
        }
        // This label has a fixed colour, which a stored rule colour leaves alone.
        QCOMPARE(p.find("Label19")->color, Win(0x475034));
        QCOMPARE(item("Shape3").rect, QRectF(L + 7016, T + 590, 3047, 638));
        QCOMPARE(item("Lbl商品名").rect, QRectF(L + 90, T + 4500, 4677, 350));
        QCOMPARE(item("txt顧客情報").text, QStringLiteral("〒123-4567\n東京都千代田区1-1\n山田ビル3F\n"));
        QCOMPARE(item("txt顧客情報").font.size, stored ? 10.5 : 12.0);
        QCOMPARE(item("txt顧客情報").font.name, stored ? QStringLiteral("ＭＳ 明朝") : mincho.name);
        // Without a row the stamp boxes still print with their fill, but their titles are empty.
        QCOMPARE(item("txt印鑑1").text, stored ? QStringLiteral("承認") : QString());
        QCOMPARE(item("txt印鑑3").text, stored ? QStringLiteral("担当") : QString());
        QCOMPARE(item("txt印鑑1").rect, QRectF(L + 6670, T + 3410, 840, 300));
        QCOMPARE(item("txt印鑑4").rect, QRectF(L + 9120, T + 3410, 790, 300));
        // Rows of 600 under the 4880 header.
        QCOMPARE(FirstRowTop(p), T + 4880);
        // From the sheet's edge that is a margin of 800, a header of 4880 and 45 inside the row,
        // so the name starts at 5725.
        QCOMPARE(p.find("txt商品名")->rect, QRectF(L + 180, T + 4880 + 45, 4410, 450));
    } else {
        // No stamps, memo or customer address on the landscape layouts.
        for (const char* n : {"txt顧客情報", "txt印鑑1", "Shape2", "txtメモ", "Lblメモ"})
            QVERIFY2(!p.find(n), n);
        QCOMPARE(item("Line1").lineWeight, 3.0);
        QCOMPARE(item("Line合計").p1, QPointF(L + 283, T + 2940));
        QCOMPARE(item("Line合計").p2, QPointF(L + 9000, T + 2940));
        QCOMPARE(item("lbl商品名").rect.top(), T + 3180);
        QCOMPARE(item("lbl摘要").text, QStringLiteral("摘　　　要"));
        QCOMPARE(item("txt自社名").rect, QRectF(L + 10275, T + 570, 4575, 495));
        if (layout == TypeD) {
            // Black text on white; title, heads, head box and rules in the rule colour (black without a row).
            const qint64 r0 = stored ? rule : 0;
            // D fills no boxes, so its title and heads take the rule colour even though the stored
            // row also has a title colour.
            for (const char* n : {"lblタイトル", "lbl商品名", "lbl数量", "lbl単位", "lbl単価", "lbl金額", "lbl摘要"}) {
                QVERIFY2(!item(n).filled, n);
                QCOMPARE(item(n).color, Win(r0));
            }
            // These labels stay black even with a rule colour stored.
            for (const char* n : {"Label9", "Label14", "Label28", "Label2", "lbl合計"})
                QCOMPARE(item(n).color, Win(0));
            for (const char* n : {"Line1", "Line19", "Line合計", "Line8", "Line12", "Shラベル"})
                QCOMPARE(item(n).color, Win(r0));
            for (const char* n : {"Line2", "Line13", "Line21", "Line20"})
                QCOMPARE(p.find(n)->color, Win(r0));
            // The box ends at 3100 + 425 = 3525, inside the header of 3540, so on D the rows can
            // start right at the header's designed height.
            QCOMPARE(item("Shラベル").rect, QRectF(L + 90, T + 3100, 14700, 425));
            QCOMPARE(item("Line8").p1, QPointF(L + 6236, T + 3100));
            QCOMPARE(p.find("Label27")->text, QStringLiteral("小　計"));
            QCOMPARE(FirstRowTop(p), T + 3540);
        } else {
            // Boxes filled with the rule colour, written in the title colour.
            const qint64 r0 = stored ? rule : 4210688, t0 = stored ? titleText : 0xFFFFFF;
            for (const char* n : {"lblタイトル", "lbl商品名", "lbl数量", "lbl単位", "lbl単価", "lbl金額", "lbl摘要",
                                  "lbl税抜計", "lbl税", "lbl合計", "Lbl日付", "Lbl番号", "Lbl件名", "Lbl有効期限",
                                  "Lbl支払条件", "Lbl受渡場所", "Lbl納期"}) {
                QVERIFY2(item(n).filled && item(n).fill == Win(r0), n);
                QCOMPARE(item(n).color, Win(t0));
            }
            QVERIFY(p.find("Lbl小計")->filled);
            QCOMPARE(p.find("Lbl小計")->fill, Win(r0));
            QCOMPARE(item("Lblメッセージ").color, Win(r0));
            QVERIFY(!item("Lblメッセージ").filled);
            // Label19 follows the rule colour, while Label20 in the same page number stays black.
            QCOMPARE(p.find("Label19")->color, Win(r0));
            QCOMPARE(p.find("Label20")->color, Win(0));
            for (const char* n : {"Line1", "Line19", "Line合計"})
                QCOMPARE(item(n).color, Win(r0));
            for (const char* n : {"Line2", "Line13", "Line21", "Line20"})
                QCOMPARE(p.find(n)->color, Win(r0));
            QCOMPARE(item("lbl単価").text, QStringLiteral(" 単　価"));
            QCOMPARE(item("lbl金額").text, QStringLiteral("　金　 額"));
            // 3180 + 420 = 3600, 60 more than the designed header, and the first row has to move
            // down by that much.
            QCOMPARE(item("lbl商品名").rect, QRectF(L + 90, T + 3180, 6450, 420));
            // The heads reach below the 3540 band: the rows start under them.
            QCOMPARE(FirstRowTop(p), T + 3600);
        }
    }
}

// ---- title place ---------------------------------------------------------------------

void TestA4CdeReport::title_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QVariant>("position");
    QTest::addColumn<QVariant>("text");
    QTest::addColumn<double>("left");
    QTest::addColumn<QString>("printed");
    for (int layout : {TypeC, TypeD, TypeE}) {
        const bool c = layout == TypeC;
        QTest::addRow("%s 左", Key(layout)) << layout << QVariant("左") << QVariant("A") << (c ? 140.0 : 200.0) << "A";
        QTest::addRow("%s 中央", Key(layout)) << layout << QVariant("中央") << QVariant("A") << (c ? 3900.0 : 6520.0) << "A";
        // An empty stored title prints as 見積書 on D and E too, although their own title without a
        // row is お見積書.
        QTest::addRow("%s 右", Key(layout)) << layout << QVariant("右") << QVariant("") << (c ? 8200.0 : 12685.0) << "見積書";
        // A position other than the three known ones counts as 右, and a Null title is treated like
        // an empty one.
        QTest::addRow("%s other", Key(layout)) << layout << QVariant("上") << QVariant() << (c ? 8200.0 : 12685.0) << "見積書";
    }
}

void TestA4CdeReport::title()
{
    QFETCH(int, layout);
    QFETCH(QVariant, position);
    QFETCH(QVariant, text);
    QFETCH(double, left);
    QFETCH(QString, printed);
    QVERIFY(StoreLayoutRow(Key(layout), {{"タイトル位置", position}, {"タイトル1", text}}) > 0);
    QVERIFY(AddPlainLines(1));
    auto r = Make(layout);
    const Document d = r->run();
    QCOMPARE(d.text(0, "lblタイトル"), printed);
    QCOMPARE(d.find(0, "lblタイトル")->rect.left(), L + left);
}

// ---- continuation header --------------------------------------------------------------

void TestA4CdeReport::continuationHeader_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QStringList>("shown");  // page header items of page 2 and later
    QTest::addColumn<double>("headsTop");
    QTest::addColumn<double>("rowsTop");     // the first row, under the header
    // Both heights are measured from the top margin. C leaves space above its heads, which start
    // at 260 in a header of 600.
    QTest::newRow("MA4C") << int(TypeC) << QStringList{"Lbl商品名", "Lbl数量", "Lbl単位", "Lbl単価", "Lbl金額"} << 260.0
                          << 600.0;
    // The box and the five column lines are listed as well, because the header is compared as a
    // complete list of names.
    QTest::newRow("MA4D") << int(TypeD)
                          << QStringList{"lbl商品名", "lbl数量", "lbl単位", "lbl単価", "lbl金額", "lbl摘要", "Shラベル",
                                         "Line8", "Line9", "Line10", "Line11", "Line12"}
                          << 60.0 << 440.0;
    QTest::newRow("MA4E") << int(TypeE) << QStringList{"lbl商品名", "lbl数量", "lbl単位", "lbl単価", "lbl金額", "lbl摘要"}
                          << 60.0 << 480.0;  // the 420-high heads at 60 reach 40 below the 440 band
}

void TestA4CdeReport::continuationHeader()
{
    QFETCH(int, layout);
    QFETCH(QStringList, shown);
    QFETCH(double, headsTop);
    QFETCH(double, rowsTop);
    const qint64 rule = 0x123456;
    QVERIFY(StoreLayoutRow(Key(layout), {{"白紙罫線色", rule}, {"タイトル文字色", 0xEEEEEE}}) > 0);
    // 100 lines make five pages on each layout, so the loop checks four continuation headers and
    // not just the first.
    QVERIFY(AddPlainLines(100));
    auto r = Make(layout);
    const Document d = r->run();
    QVERIFY(d.pageCount() >= 3);
    // Sorted because the comparison is about which items print, not their order. It covers the
    // whole list, so an extra item fails just as a missing one does.
    shown.sort();
    for (int p = 1; p < d.pageCount(); ++p) {
        const Page& page = d.pages[p];
        QCOMPARE(SectionNames(page), shown);
        QCOMPARE(FirstRowTop(page), T + rowsTop);
        for (const QString& n : shown) {
            // The names were just found equal, so the lookup has an item to return.
            const Item* it = Head(page, n.toUtf8().constData());
            // The box and the lines have tops of their own, which are checked after this loop.
            if (it->kind != Item::Kind::Text)
                continue;
            QCOMPARE(it->rect.top(), T + headsTop);
            // The heads keep the page's colours.
            if (layout == TypeD) {
                // As on page 1, the stored title colour has no effect on D's heads.
                QCOMPARE(it->color, Win(rule));
            } else {
                QVERIFY(it->filled);
                QCOMPARE(it->fill, Win(rule));
                QCOMPARE(it->color, Win(0xEEEEEE));
            }
        }
        if (layout == TypeD) {
            // This is the box of page 1 moved up from 3100 to 10 with its size unchanged. The
            // column lines move with it and run from 10 to 10 + 425 = 435.
            QCOMPARE(Head(page, "Shラベル")->rect, QRectF(L + 90, T + 10, 14700, 425));
            QCOMPARE(Head(page, "Shラベル")->color, Win(rule));
            QCOMPARE(Head(page, "Line10")->p1, QPointF(L + 8433, T + 10));
            QCOMPARE(Head(page, "Line10")->p2, QPointF(L + 8433, T + 435));
        }
        QVERIFY(!page.find("txtメモ"));
        QVERIFY(!page.find("Lblメモ"));
    }
}

// ---- launchers -------------------------------------------------------------------------

void TestA4CdeReport::launchers_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("pages");
    // The 30 lines split into 16 + 14 on C and 18 + 12 on D and E.
    QTest::newRow("A4 Type C") << int(TypeC) << 2;
    QTest::newRow("A4 Type D") << int(TypeD) << 2;
    QTest::newRow("A4 Type E") << int(TypeE) << 2;
}

// Goes through the public launch functions instead of Make, so finding the layout row, the preview
// and the way to the printer are covered too.
void TestA4CdeReport::launchers()
{
    QFETCH(int, layout);
    QFETCH(int, pages);
    QVERIFY(StoreLayoutRowForLauncher(Key(layout), {{"タイトル1", "テスト見積"}}));
    QVERIFY(AddPlainLines(30));
    const LauncherRun run = RunLauncher(layout == TypeC ? &ExePrnA4C : layout == TypeD ? &ExePrnA4D : &ExePrnA4E);
    // One entry means that the preview opens once and that no other dialog is recorded with it.
    QCOMPARE(run.previewKinds, QStringList{"preview"});
    QCOMPARE(run.shown.pageCount(), pages);
    QCOMPARE(run.shown.text(0, "lblタイトル"), QStringLiteral("テスト見積"));
    QCOMPARE(run.shown.orientation, layout == TypeC ? Orientation::Portrait : Orientation::Landscape);
    // Must come before the index is used: -1, the value for no row, would read outside the cache.
    QVERIFY(run.formIdx > 0);
    QCOMPARE(PrnFormCache[run.formIdx].型番, QString::fromUtf8(Key(layout)));

    // Printing goes through the printer dialog; a cancel prints nothing.
    QCOMPARE(run.printKinds, QStringList{"printer"});
    // Cancelling is the user's choice and not an error, so no message may follow it.
    QCOMPARE(run.printMessages, QStringList());
}

QTEST_MAIN(TestA4CdeReport)
#include "tst_a4cdereport.moc"
