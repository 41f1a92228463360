// The A4 Type A and Type B estimate reports over a real work file: paging,
// rows, page subtotals, number formats, long names, the first-page head and
// the continuation header, and the launchers (the tax block and the margins
// of every layout: print/tst_layouts).
#include "common/A4Fixture.h"
#include "core/App.h"
#include "platform/report/Format.h"
#include "platform/report/Preview.h"
#include "support/FormatCases.h"
#include "support/PrintTest.h"
#include "support/ReportChecks.h"

#include <QtTest>

using namespace vk::rpt;
using namespace a4test;

namespace {

// Runs the two A4 estimate layouts and inspects the resulting Document in memory: its pages, and
// the named items on them with their text, font, colour and position. A test first sets the global
// records, adds work-file lines and, where it needs one, stores a layout row; only then does it
// run the report, because the checks read the finished result. Items are looked up by name, and
// where a name repeats for every row, the index into findAll() is the row on that page. Expected
// positions add the page margins to offsets within the layout, all in twips.
int CountNamed(const Page& p, const QString& name) { return p.findAll(name).size(); }

// Rows of a page with a product name.
int DataRows(const Page& p)
{
    // A blank filler row can carry a txt商品名 item too, with empty text, so counting the items would
    // not give the number of data rows. With 31 lines, page 2 is ruled 45 times but must count 1
    // here.
    int n = 0;
    for (const Item* it : p.findAll(QStringLiteral("txt商品名")))
        n += it->text.isEmpty() ? 0 : 1;
    return n;
}

}  // namespace

// Both layouts go through the shared tests, either as a "layout" data column or in a loop inside
// the test. The first-page heads differ too much for that, so headerTypeA and headerTypeB build
// their report class directly instead of calling Make().
class TestA4Report : public vktest::ReportTest {
    Q_OBJECT

private slots:

    // Qt Test runs each private slot as a test and takes its rows from the slot of the same name
    // with "_data" added. Rename the two together, or the test runs without its rows and QFETCH
    // finds no data.
    void paging_data();
    void paging();
    void pageSubtotals_data();
    void pageSubtotals();
    void subtotalRow();
    void numberFormats_data();
    void numberFormats();
    void sharedFormatTable_data();
    void sharedFormatTable();
    void longNames_data();
    void longNames();
    void headerTypeB();
    void headerTypeA();
    void continuationHeader_data();
    void continuationHeader();
    void title_data();
    void title();
    void addressBlocks_data();
    void addressBlocks();
    void launchers_data();
    void launchers();
    void longestTexts_data();
    void longestTexts();
};

// ---- paging: rows per page, blank rows on the last page only, numbering ----

void TestA4Report::paging_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QList<int>>("data");  // data rows per page; every page but the last holds exactly its limit
    // The cases sit on the page limits of 30 rows, then 45. 30 lines must not open a second page
    // and 31 must; 75 fill two pages exactly and 76 put a single row on a third. No lines at all
    // still give one page, with no data rows.
    const struct {
        int n;
        QList<int> data;
    } cases[] = {{0, Ints({0})},          {1, Ints({1})},          {5, Ints({5})},
                 {30, Ints({30})},        {31, Ints({30, 1})},     {75, Ints({30, 45})},
                 {76, Ints({30, 45, 1})}, {100, Ints({30, 45, 25})}};
    // One table serves both layouts because they share the row limits, although their header
    // heights differ.
    for (int layout : {TypeA, TypeB}) {
        for (const auto& c : cases)
            QTest::addRow("%s %d lines", Key(layout), c.n) << layout << c.n << c.data;
    }
}

void TestA4Report::paging()
{
    QFETCH(int, layout);
    QFETCH(int, lines);
    QFETCH(QList<int>, data);
    QVERIFY(AddPlainLines(lines));
    // The record's line count is kept equal to the number of lines just added. The field is 16
    // bits wide, which the largest case, 100, fits easily.
    PrnMitumori.明細数 = qint16(lines);
    auto r = Make(layout);
    const Document d = r->run();
    QVERIFY2(r->lastError().isEmpty(), qPrintable(r->lastError()));
    // A failing QCOMPARE returns from the test, so from here on data[p] is a valid index for every
    // page of the document.
    QCOMPARE(d.pageCount(), data.size());
    QCOMPARE(d.paperSize, int(PaperA4));
    QCOMPARE(d.orientation, Orientation::Portrait);

    // Top margin, then the height of the head on page 1 and of the short header on later pages.
    // These are the layouts' own measures, so a change to a header band or margin must be made
    // here too.
    const double top = layout == TypeA ? 1200 : 800;
    const double first = layout == TypeA ? 4820 : 4880;
    const double later = layout == TypeA ? 390 : 540;
    // Runs on across the pages instead of restarting, so a row that is skipped, repeated or out of
    // order at a page break shows up as a wrong name.
    int expectedName = 1;
    for (int p = 0; p < d.pageCount(); ++p) {
        const Page& page = d.pages[p];
        const bool last = p == d.pageCount() - 1;
        // Every row of a page is ruled; the last page is filled up to its
        // limit with blank rows, earlier pages hold data rows only.
        const int limit = p == 0 ? 30 : 45;
        QCOMPARE(CountNamed(page, "Line2"), limit);
        QCOMPARE(DataRows(page), data[p]);
        if (!last)
            QCOMPARE(data[p], limit);
        // Rows run down from under the header in 300-twip steps, names in order.
        const auto rules = page.findAll("Line2");
        // The first row starts right under the header and its rule lies 295 twips further down.
        // Type A, page 1: 1200 + 4820 = 6020, so the first rule is at 6315 and the 30th at 6020 +
        // 29 * 300 + 295 = 15015. On later pages the rows start at 1590 and the 45th rule is at
        // 15085.
        const double y0 = top + (p == 0 ? first : later);
        QCOMPARE(rules.first()->p1.y(), y0 + 295);
        QCOMPARE(rules.last()->p1.y(), y0 + (limit - 1) * 300 + 295);
        const auto names = page.findAll("txt商品名");
        for (int i = 0; i < data[p]; ++i)
            QCOMPARE(names[i]->text, QStringLiteral("品%1").arg(expectedName++));
        // Whatever name items remain past the data belong to filler rows; both their name and
        // their amount must be empty, not zero.
        for (int i = data[p]; i < names.size(); ++i) {
            QVERIFY(names[i]->text.isEmpty());
            QVERIFY(page.findAll("txt金額")[i]->text.isEmpty());
        }
        // The footer stays below the last row.
        const Item* footer = page.find("Field1");
        QVERIFY(footer);
        QVERIFY(rules.last()->p1.y() <= footer->rect.top());
        QCOMPARE(page.find("Label19")->text, QStringLiteral("Page  "));
        QCOMPARE(footer->text, QString::number(p + 1));
        QCOMPARE(page.find("Label20")->text, QStringLiteral("/ "));
        QCOMPARE(page.find("tcp")->text, QString::number(d.pageCount()));
        // The memo prints on the first page only.
        QCOMPARE(page.find("Lblメモ") != nullptr, p == 0);
        QCOMPARE(page.find("txtメモ") != nullptr, p == 0);
    }
    QCOMPARE(expectedName, lines + 1);  // no line dropped
}

// ---- page subtotals --------------------------------------------------------

void TestA4Report::pageSubtotals_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QVector<Ln>>("lines");
    QTest::addColumn<QStringList>("subtotals");
    for (int layout : {TypeA, TypeB}) {
        // The page subtotal adds ordinary rows only: 1000 + 2000 - 500 = 2500. The row flagged
        // true carries 3000 but is itself a sum, so counting it would give 5,500; the note with a
        // Null amount adds nothing.
        QVector<Ln> mixed = {{"A", 1, "個", 1000, 1000},          {"B", 2, "個", 1000, 2000},
                               {"小計", QVariant(), QVariant(), QVariant(), 3000, true},
                               {"値引", 1, "式", -500, -500},      {"注記", QVariant(), QVariant(), QVariant(), QVariant()}};
        QTest::addRow("%s mixed", Key(layout)) << layout << mixed << QStringList{"2,500"};
        // When no ordinary row has an amount the subtotal prints empty rather than "0", even
        // though the flagged row shows 5000.
        QVector<Ln> none = {{"注記1", QVariant(), QVariant(), QVariant(), QVariant()},
                              {"小計", QVariant(), QVariant(), QVariant(), 5000, true}};
        QTest::addRow("%s no amounts", Key(layout)) << layout << none << QStringList{""};
        QVector<Ln> negative = {{"返品", 1, "個", -5000, -5000}};
        QTest::addRow("%s negative", Key(layout)) << layout << negative << QStringList{"-5,000"};
        // Amounts that grow with the line number give every page a different sum, so a total
        // carried over from the page before, or a row added to the wrong page, cannot go
        // unnoticed.
        QVector<Ln> many;
        for (int i = 1; i <= 76; ++i)
            many << Ln{QStringLiteral("品%1").arg(i), 1, "個", i * 100, i * 100};
        // 100 * (1..30), 100 * (31..75), 100 * 76
        QTest::addRow("%s 76 lines", Key(layout)) << layout << many << QStringList{"46,500", "238,500", "7,600"};
    }
}

void TestA4Report::pageSubtotals()
{
    QFETCH(int, layout);
    QFETCH(QVector<Ln>, lines);
    QFETCH(QStringList, subtotals);
    QVERIFY(AddLines(lines));
    // The expected list has one text per page in page order, so it relies on the same 30 and 45
    // row limits as the paging test.
    CheckPageSubtotals(Make(layout)->run(), subtotals);
}

void TestA4Report::subtotalRow()
{
    // The flagged row is given a quantity, unit and price on purpose: they must be held back at
    // printing, not merely be absent from the data. The page subtotal then comes from the two
    // ordinary rows, 3000 + 4000 = 7000.
    QVERIFY(AddLines({{"品A", 2, "個", 1500, 3000},
                      {"小計", 2, "個", 1500, 3000, true},
                      {"品B", 1, "台", 4000, 4000}}));
    for (int layout : {TypeA, TypeB}) {
        auto r = Make(layout);
        const Document d = r->run();
        const Page& p = d.pages[0];
        const auto name = p.findAll("txt商品名");
        const auto amount = p.findAll("txt金額");
        // The subtotal row: name and amount in bold, nothing else.
        QCOMPARE(name[1]->text, QStringLiteral("小計"));
        QVERIFY(name[1]->font.bold);
        QVERIFY(amount[1]->font.bold);
        QCOMPARE(amount[1]->text, QStringLiteral("3,000"));
        for (const char* n : {"txt数量", "txt単位", "txt単価"})
            QVERIFY2(p.findAll(n)[1]->text.isEmpty(), n);
        // Ordinary rows before and after are not bold and show every column.
        for (int i : {0, 2}) {
            QVERIFY(!name[i]->font.bold);
            QVERIFY(!amount[i]->font.bold);
        }
        QCOMPARE(p.findAll("txt単位")[2]->text, QStringLiteral("台"));
        QCOMPARE(p.findAll("txt数量")[2]->text, QStringLiteral("1"));
        QCOMPARE(d.text(0, "txt小計"), QStringLiteral("7,000"));
        // Hidden flags never print.
        QVERIFY(!p.find("txt小計Fl"));
        QVERIFY(!p.find("txtBold"));
    }
}

// ---- number formats by 小数使用 --------------------------------------------

void TestA4Report::numberFormats_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QVariant>("qty");
    QTest::addColumn<QVariant>("price");
    QTest::addColumn<QString>("qtyText");
    QTest::addColumn<QString>("priceText");
    // The setting names the columns that print two decimals: 数量 the quantity, 単価 the unit price,
    // 数量＋単価 both, しない neither. An empty setting behaves like しない.
    QTest::newRow("both 2.5 x 1200") << "数量＋単価" << QVariant(2.5) << QVariant(1200) << "2.50" << "1,200.00";
    QTest::newRow("none 3 x 1200") << "しない" << QVariant(3) << QVariant(1200) << "3" << "1,200";
    // Without decimals a zero quantity prints as nothing, while with decimals, as in the next row,
    // it prints as 0.00.
    QTest::newRow("none qty 0") << "しない" << QVariant(0) << QVariant(1200) << "" << "1,200";
    QTest::newRow("qty 0") << "数量" << QVariant(0) << QVariant(1234.5) << "0.00" << "1,235";
    QTest::newRow("qty 1234.5") << "数量" << QVariant(1234.5) << QVariant(80) << "1,234.50" << "80";
    // Halves round away from zero: the quantity 2.5 prints as 3 here, and in other rows the price
    // 1234.5 prints as 1,235 and 99.5 as 100.
    QTest::newRow("price 2.5") << "単価" << QVariant(2.5) << QVariant(1234.56) << "3" << "1,234.56";
    QTest::newRow("empty setting") << "" << QVariant(12.4) << QVariant(99.5) << "12" << "100";
    QTest::newRow("Null quantity") << "数量＋単価" << QVariant() << QVariant(50) << "" << "50.00";
    QTest::newRow("negative") << "数量＋単価" << QVariant(-1.25) << QVariant(-3000) << "-1.25" << "-3,000.00";
}

void TestA4Report::numberFormats()
{
    QFETCH(QString, setting);
    QFETCH(QVariant, qty);
    QFETCH(QVariant, price);
    QFETCH(QString, qtyText);
    QFETCH(QString, priceText);
    JisyaRec.小数使用 = setting;
    // The amount is a fixed figure unrelated to quantity times price. It must print as 123,456
    // under every setting, which shows that the report prints the stored amount and that the
    // setting leaves this column alone.
    QVERIFY(AddLines({{"品", qty, "個", price, 123456}}));
    for (int layout : {TypeA, TypeB}) {
        auto r = Make(layout);
        const Document d = r->run();
        QCOMPARE(d.text(0, "txt数量"), qtyText);
        QCOMPARE(d.text(0, "txt単価"), priceText);
        QCOMPARE(d.text(0, "txt金額"), QStringLiteral("123,456"));
        QCOMPARE(d.find(0, "txt数量")->align, Align::Right);
        QCOMPARE(d.find(0, "txt単位")->align, Align::Center);
    }
}

// ---- long product names -----------------------------------------------------

void TestA4Report::sharedFormatTable_data()
{
    // The patterns the estimate layouts use.
    vktest::AddFormatRows({QStringLiteral("#,###"), QStringLiteral("#,##0.00"), QStringLiteral("#,##0")});
}

// The estimate layouts print a line's quantity, unit price and amount as the
// estimate screen's grid shows them (the patterns the layouts use).
void TestA4Report::sharedFormatTable()
{
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, printed);
    const QString amountFormat = QStringLiteral("#,##0");
    // The pattern cannot be handed to the report, so it is chosen through the setting: "#,##0.00"
    // needs decimals on for both quantity and price, and "#,###" is what those columns use with
    // decimals off. "#,##0" is the amount's pattern and does not depend on the setting.
    JisyaRec.小数使用 = pattern == QLatin1String("#,##0.00") ? QStringLiteral("数量＋単価") : QStringLiteral("しない");
    const bool asAmount = pattern == amountFormat;
    const QVariant one = 1;
    // The value under test goes either into the amount, or into quantity and price together; the
    // other columns get a plain 1 so that the line stays an ordinary one.
    QVERIFY(AddLines({{"品", asAmount ? one : value, "個", asAmount ? one : value, asAmount ? value : one}}));
    for (int layout : {TypeA, TypeB}) {
        auto r = Make(layout);
        const Document d = r->run();
        if (asAmount) {
            QCOMPARE(d.text(0, "txt金額"), printed);
        } else {
            QCOMPARE(d.text(0, "txt数量"), printed);
            QCOMPARE(d.text(0, "txt単価"), printed);
        }
    }
}

void TestA4Report::longNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("size");
    QTest::addColumn<QString>("printed");
    const QString wide18 = QString(18, QChar(0x3042));  // あ: two bytes each
    const QString wide19 = QString(19, QChar(0x3042));
    const QString wide30 = QString(30, QChar(0x3042));
    // The size depends on the length in bytes, with a wide character counting two: 18 wide
    // characters are 36 bytes and stay at 12 points, 19 are 38 bytes and drop to 10.
    QTest::newRow("36 bytes") << wide18 << 12.0 << wide18;
    QTest::newRow("38 bytes") << wide19 << 10.0 << wide19;
    // Beyond 50 bytes the name is also cut: 25 of the 30 wide characters remain, or 50 of 60
    // half-width ones.
    QTest::newRow("60 bytes cut") << wide30 << 10.0 << QString(25, QChar(0x3042));
    QTest::newRow("40 half-width") << QString(40, 'a') << 10.0 << QString(40, 'a');
    QTest::newRow("60 half-width cut") << QString(60, 'a') << 10.0 << QString(50, 'a');
    // A wide character is never split. After the leading "a", 24 wide characters make 49 bytes and
    // a 25th would end at 51, so it is dropped whole and the printed name is one byte short of the
    // limit.
    QTest::newRow("cut inside a wide char") << "a" + wide30 << 10.0 << "a" + QString(24, QChar(0x3042));
}

void TestA4Report::longNames()
{
    QFETCH(QString, name);
    QFETCH(double, size);
    QFETCH(QString, printed);
    // The short second name is there to catch a reduced font size that stays in force after the
    // long row.
    QVERIFY(AddLines({{name, 1, "個", 100, 100}, {"短い名前", 1, "個", 100, 100}}));
    for (int layout : {TypeA, TypeB}) {
        auto r = Make(layout);
        const Document d = r->run();
        const auto names = d.pages[0].findAll("txt商品名");
        QCOMPARE(names[0]->text, printed);
        QCOMPARE(names[0]->font.size, size);
        QCOMPARE(names[0]->font.name, QStringLiteral("ＭＳ Ｐ明朝"));
        // The next row is back at 12 points.
        QCOMPARE(names[1]->font.size, 12.0);
    }
}

// ---- the first-page head ------------------------------------------------------

void TestA4Report::headerTypeB()
{
    QVERIFY(AddPlainLines(3));
    // Without a stored row, then with one.
    for (bool stored : {false, true}) {
        // These start as the colours built into the layout. The stored pass replaces both, so the
        // same checks below serve either pass.
        qint64 rule = 0x475034, titleText = 0xFFFFFF;
        if (stored) {
            rule = 0x0000C0;
            titleText = 0x00FFFF;
            QVERIFY(StoreLayoutRow("MA4B", {{"タイトル1", "御見積書"}, {"タイトル位置", "左"}, {"白紙罫線色", rule},
                                            {"タイトル文字色", titleText}, {"自社名フォント", "ＭＳ ゴシック"},
                                            {"自社名サイズ", 20.5}, {"自社情報サイズ", 9}, {"顧客名サイズ", 18},
                                            {"顧客情報サイズ", 10.5}, {"顧客名フォント", ""}, {"印鑑タイトル1", "承認"},
                                            {"印鑑タイトル3", "担当"}}) > 0);
        } else {
            // This pass has to come first, while no row for MA4B is stored. The lookup then yields
            // -1, and with that index the report falls back on its built-in title, colours and
            // fonts.
            PrnFormIdx = Read印刷フォーム("MA4B");
            QCOMPARE(PrnFormIdx, -1);
        }
        Rpt見積書A401B r;
        const Document d = r.run();
        const Page& p = d.pages[0];
        const double L = 1100, T = 800;
        // Gives an empty rectangle for an item that is not on the page, so a missing item fails
        // the comparison instead of dereferencing a null pointer.
        auto at = [&](const char* n) {
            const Item* it = p.find(n);
            return it ? it->rect : QRectF();
        };

        const Item* title = p.find("lblタイトル");
        QVERIFY(title);
        QCOMPARE(title->text, stored ? QStringLiteral("御見積書") : QStringLiteral("見積書"));
        // Only the left edge follows the stored position: 左 puts the box 140 twips from the
        // margin, the built-in place is 8200. Width, height and top stay the same.
        QCOMPARE(title->rect, QRectF(L + (stored ? 140 : 8200), T, 1842, 425));
        QCOMPARE(title->font, (Font{"ＭＳ Ｐゴシック", 18, true}));
        QVERIFY(title->filled);
        QCOMPARE(title->fill, Win(rule));
        QCOMPARE(title->color, Win(titleText));
        QCOMPARE(title->align, Align::Center);

        // Filled labels and headings in the rule and title colours.
        for (const char* n : {"Lbl日付", "Lbl番号", "Lbl件名", "Lbl有効期限", "Lbl支払条件", "Lbl受渡場所", "Lbl納期",
                              "lbl税抜計", "lbl税", "lbl合計", "Lbl商品名", "Lbl数量", "Lbl単位", "Lbl単価", "Lbl金額",
                              "Lbl小計", "Lblメモ", "txt印鑑1", "txt印鑑4"}) {
            const Item* it = p.find(n);
            QVERIFY2(it, n);
            QVERIFY2(it->filled, n);
            QCOMPARE(it->fill, Win(rule));
            QCOMPARE(it->color, Win(titleText));
        }
        for (const char* n : {"Line1", "Line19", "Line21", "Line32", "Line33", "Line34", "Line36", "Line合計",
                              "Shape2", "Shape3", "Line2", "Line13", "Line3", "Line14", "Line15", "Line16", "Line17",
                              "Line20"})
            QCOMPARE(p.find(n)->color, Win(rule));
        QCOMPARE(p.find("Lbl下記")->color, Win(rule));
        QVERIFY(p.find("Line1")->lineWeight > p.find("Line19")->lineWeight);
        // Page numbers: the fixed texts in the design colour, the numbers black.
        QCOMPARE(p.find("Label19")->color, Win(0x475034));
        QCOMPARE(p.find("Field1")->color, QColor(Qt::black));

        QCOMPARE(at("Shape3"), QRectF(L + 7016, T + 590, 3047, 637));
        QCOMPARE(p.find("txtNo")->text, QStringLiteral("1024"));
        QCOMPARE(at("txtNo"), QRectF(L + 7830, T + 950, 1170, 270));
        QCOMPARE(p.find("txtCday")->text, QStringLiteral("令和 06年04月01日"));
        QCOMPARE(p.find("txt顧客名")->text, QStringLiteral("株式会社山田商店"));
        QCOMPARE(p.find("txt敬称")->text, QStringLiteral("御中"));
        // Each part of an address block is ended by a newline, the last one included, hence the
        // trailing "\n" in both blocks.
        QCOMPARE(p.find("txt顧客情報")->text, QStringLiteral("〒123-4567\n東京都千代田区1-1\n山田ビル3F\n"));
        QCOMPARE(p.find("txt自社名")->text, QStringLiteral("ボック商事株式会社"));
        QCOMPARE(p.find("txt自社情報")->text,
                 QStringLiteral("〒765-4321\n大阪府大阪市北区2-2\nTEL 06-1111-2222 FAX 06-1111-3333\n"));
        QCOMPARE(p.find("txt件名")->text, QStringLiteral("事務機器一式"));
        QCOMPARE(p.find("txt有効期限")->text, QStringLiteral("30日"));
        QCOMPARE(p.find("txt支払条件")->text, QStringLiteral("月末締め翌月払い"));
        QCOMPARE(p.find("txt受渡場所")->text, QStringLiteral("貴社指定場所"));
        QCOMPARE(p.find("txt納期")->text, QStringLiteral("受注後2週間"));
        QCOMPARE(p.find("Lbl件名")->text, QStringLiteral("件　　　名"));
        QCOMPARE(p.find("lbl税抜計")->text, QStringLiteral("税  抜 計"));
        QCOMPARE(p.find("lbl税")->text, QStringLiteral("税　　  額"));
        QCOMPARE(p.find("Lbl商品名")->text, QStringLiteral("商　　品　　名"));
        QCOMPARE(p.find("Lbl金額")->text, QStringLiteral("金　  額"));
        QCOMPARE(at("Lbl商品名"), QRectF(L + 90, T + 4500, 4677, 350));

        // Fonts of the four groups: stored sizes and names, or the built-in ones.
        QCOMPARE(p.find("txt自社名")->font, (Font{stored ? "ＭＳ ゴシック" : "ＭＳ Ｐ明朝", stored ? 20.5 : 16, true}));
        QCOMPARE(p.find("txt自社情報")->font, (Font{"ＭＳ Ｐ明朝", stored ? 9.0 : 10.0}));
        QCOMPARE(p.find("txt顧客名")->font, (Font{"ＭＳ Ｐ明朝", stored ? 18.0 : 16.0}));  // "" keeps the designed name
        QCOMPARE(p.find("txt顧客情報")->font, (Font{"ＭＳ Ｐ明朝", stored ? 10.5 : 12.0}));
        QCOMPARE(p.find("txt印鑑1")->text, stored ? QStringLiteral("承認") : QString());
        // Only seal titles 1 and 3 were stored, so the second must stay empty in both passes; this
        // catches titles that move up to fill a gap.
        QCOMPARE(p.find("txt印鑑2")->text, QString());
        QCOMPARE(p.find("txt印鑑3")->text, stored ? QStringLiteral("担当") : QString());
        QCOMPARE(p.find("txt印鑑1")->font, (Font{"ＭＳ Ｐゴシック", 10}));
    }
}

void TestA4Report::headerTypeA()
{
    QVERIFY(AddPlainLines(3));
    for (bool stored : {false, true}) {
        // Type A draws its rules, title and column headings in black unless a stored row gives
        // another colour.
        qint64 rule = 0;
        if (stored) {
            rule = 0x123456;
            // Just a few columns are set; the others stay Null. That is how the checks below reach
            // the defaults of a stored row, which are not the same as the built-in values used
            // without one.
            QVERIFY(StoreLayoutRow("MA4", {{"白紙罫線色", rule}, {"自社情報フォント", "ＭＳ 明朝"}, {"自社情報サイズ", 9},
                                           {"印鑑タイトル2", "検印"}}) > 0);
        }
        Rpt見積書A401 r;
        const Document d = r.run();
        const Page& p = d.pages[0];
        const double L = 1100, T = 1200;
        auto at = [&](const char* n) {
            const Item* it = p.find(n);
            return it ? it->rect : QRectF();
        };
        const Item* title = p.find("lblタイトル");
        // A stored row with Null title and position: "見積書" at the right place.
        QCOMPARE(title->text, stored ? QStringLiteral("見積書") : QStringLiteral("お見積書"));
        QCOMPARE(title->rect, QRectF(L + 8010, T, 1913, 354));
        QCOMPARE(title->color, Win(rule));
        // Type A colours the text of its title and headings and leaves the boxes unfilled, where
        // Type B fills the box and has a separate text colour.
        QVERIFY(!title->filled);
        for (const char* n : {"lbl商品名", "lbl数量", "lbl単位", "lbl単価", "lbl金額"}) {
            QCOMPARE(p.find(n)->color, Win(rule));
            QVERIFY(!p.find(n)->filled);
        }
        // Every rule and box of all three bands in the rule colour.
        for (const Item& it : p.items) {
            if (it.kind == Item::Kind::Line || it.kind == Item::Kind::Rect)
                QVERIFY2(it.color == Win(rule), qPrintable(it.name));
        }
        // Labels stay black.
        for (const char* n : {"Lbl件名", "lbl合計", "Label27", "Label19", "Label2"})
            QCOMPARE(p.find(n)->color, QColor(Qt::black));
        QCOMPARE(at("Shape1"), QRectF(L + 6945, T + 530, 3118, 709));
        QCOMPARE(at("Shape4"), QRectF(L + 90, T + 4394, 9820, 380));
        QCOMPARE(at("lbl商品名"), QRectF(L + 1080, T + 4480, 2340, 270));
        QCOMPARE(p.find("Line8")->p1, QPointF(L + 4590, T + 4410));
        QCOMPARE(p.find("Line1")->lineWeight, 3.0);
        QCOMPARE(p.find("txt顧客情報")->text, QStringLiteral("〒123-4567\n東京都千代田区1-1\n山田ビル3F\n"));
        QCOMPARE(p.find("txt自社情報")->text,
                 QStringLiteral("〒765-4321\n大阪府大阪市北区2-2\nTEL 06-1111-2222 FAX 06-1111-3333\n"));
        QCOMPARE(p.find("txtNo")->text, QStringLiteral("1024"));
        QCOMPARE(p.find("txt敬称")->text, QStringLiteral("御中"));
        QCOMPARE(p.find("lbl税抜計")->text, QStringLiteral("税　抜　計"));
        QCOMPARE(p.find("Label2")->text, QStringLiteral("下記のとおりお見積り申し上げます"));
        // Built-in sizes 12 / 16 / 16 / 11; a stored row's sizes and names
        // (the loader gives Null sizes 11, 11, 16, 11).
        QCOMPARE(p.find("txt顧客情報")->font.size, stored ? 11.0 : 12.0);
        // Per text: the customer's address goes from 12 to 11 and the own company name from 16 to
        // 11 once a row with Null sizes is stored, while the customer name is 16 either way. The
        // own address is 11 built in and 9 from the row.
        QCOMPARE(p.find("txt顧客名")->font.size, 16.0);
        QCOMPARE(p.find("txt自社名")->font.size, stored ? 11.0 : 16.0);
        QCOMPARE(p.find("txt自社名")->font.bold, true);
        QCOMPARE(p.find("txt自社情報")->font, (Font{stored ? "ＭＳ 明朝" : "ＭＳ Ｐ明朝", stored ? 9.0 : 11.0}));
        QCOMPARE(p.find("txt印鑑2")->text, stored ? QStringLiteral("検印") : QString());
        QCOMPARE(p.find("txt印鑑1")->align, Align::Center);
        // The footer of Type A: black, with the memo box.
        QCOMPARE(p.find("Label27")->text, QStringLiteral("小　計"));
        QVERIFY(p.find("Shape3"));
    }
}

void TestA4Report::continuationHeader_data()
{
    QTest::addColumn<int>("layout");
    QTest::newRow("A") << int(TypeA);
    QTest::newRow("B") << int(TypeB);
}

void TestA4Report::continuationHeader()
{
    QFETCH(int, layout);
    // 100 lines make pages of 30, 45 and 25 rows, so the short header is checked both on a full
    // middle page and on the last one.
    QVERIFY(AddPlainLines(100));
    auto r = Make(layout);
    const Document d = r->run();
    QCOMPARE(d.pageCount(), 3);
    const double L = 1100;
    const double T = layout == TypeA ? 1200 : 800;
    const QStringList heads = layout == TypeA
                                  ? QStringList{"lbl商品名", "lbl数量", "lbl単位", "lbl単価", "lbl金額"}
                                  : QStringList{"Lbl商品名", "Lbl数量", "Lbl単位", "Lbl単価", "Lbl金額"};
    for (int p : {1, 2}) {
        const Page& page = d.pages[p];
        QStringList header;
        // Collects the whole header band and compares it as a sorted list. Order does not matter,
        // but an extra item, such as a piece of the first-page head, fails just as a missing
        // heading does.
        for (const Item& it : page.items) {
            if (it.section == "PageHeader")
                header << it.name;
        }
        QStringList expected = heads;
        if (layout == TypeA)
            expected << "Shape4" << "Line8" << "Line9" << "Line10" << "Line11";
        header.sort();
        expected.sort();
        QCOMPARE(header, expected);
        for (const QString& h : heads)
            QCOMPARE(page.find(h)->rect.top(), T + (layout == TypeA ? 80 : 200));
        if (layout == TypeA) {
            QCOMPARE(page.find("Shape4")->rect, QRectF(L + 90, T + 10, 9820, 380));
            QCOMPARE(page.find("Line10")->p1, QPointF(L + 6750, T + 10));
            QCOMPARE(page.find("Line10")->p2, QPointF(L + 6750, T + 370));
        } else {
            QVERIFY(page.find("Lbl商品名")->filled);
            // No layout row is stored in this test, so the heading has the built-in fill colour.
            QCOMPARE(page.find("Lbl商品名")->fill, Win(0x475034));
        }
        // The page's rows follow the short header.
        QCOMPARE(page.find("Line2")->p1.y(), T + (layout == TypeA ? 390 : 540) + 295);
    }
    // The first page still has its head and memo.
    QVERIFY(d.pages[0].find("txt件名"));
    QVERIFY(d.pages[0].find("Lblメモ"));
}

void TestA4Report::title_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QVariant>("caption");
    QTest::addColumn<QVariant>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("left");
    for (int layout : {TypeA, TypeB}) {
        // The right-hand place differs between the layouts; left and centre are the same offsets
        // in both.
        const double right = layout == TypeA ? 8010 : 8200;
        QTest::addRow("%s left", Key(layout)) << layout << QVariant("御見積書") << QVariant("左") << "御見積書" << 140.0;
        QTest::addRow("%s centre", Key(layout)) << layout << QVariant("見積") << QVariant("中央") << "見積" << 3900.0;
        // An empty title and a Null one both print 見積書, and any position other than 左 or 中央, Null
        // included, ends up on the right. In Type A this default differs from the お見積書 printed
        // when no row is stored.
        QTest::addRow("%s right", Key(layout)) << layout << QVariant("") << QVariant("右") << "見積書" << right;
        QTest::addRow("%s other", Key(layout)) << layout << QVariant() << QVariant("上") << "見積書" << right;
        QTest::addRow("%s Null", Key(layout)) << layout << QVariant() << QVariant() << "見積書" << right;
    }
}

void TestA4Report::title()
{
    QFETCH(int, layout);
    QFETCH(QVariant, caption);
    QFETCH(QVariant, place);
    QFETCH(QString, text);
    QFETCH(double, left);
    QVERIFY(StoreLayoutRow(Key(layout), {{"タイトル1", caption}, {"タイトル位置", place}}) > 0);
    auto r = Make(layout);
    const Document d = r->run();
    QCOMPARE(d.text(0, "lblタイトル"), text);
    // The stored offset counts from the left margin of 1100 twips: a title placed 左 starts at
    // 1240.
    QCOMPARE(d.find(0, "lblタイトル")->rect.left(), 1100 + left);
}

// ---- address blocks ---------------------------------------------------------------

void TestA4Report::addressBlocks_data()
{
    QTest::addColumn<QStringList>("own");       // 郵便番号, 住所, 電話番号, FAX
    QTest::addColumn<QString>("ownText");
    QTest::addColumn<QStringList>("customer");  // 郵便番号, 住所1, 住所2
    QTest::addColumn<QString>("customerText");
    // Empty parts leave no blank line: without a postal code the own block starts at the address,
    // and the customer block is the postal code alone.
    QTest::newRow("tel, no fax") << QStringList{"", "本社", "03-1", ""} << "本社\nTEL 03-1\n"
                                 << QStringList{"123-4567", "", ""} << "〒123-4567\n";
    // The FAX part brings its own leading space, which stays when there is no telephone number
    // before it. The postal code is printed as stored, with the 〒 mark in front and no hyphen
    // added.
    QTest::newRow("fax, no tel") << QStringList{"", "", "", "03-2"} << " FAX 03-2\n"
                                 << QStringList{"12345", "住所", ""} << "〒12345\n住所\n";
    // The own block ends in its telephone line even when both numbers are empty, so a lone newline
    // is left. The customer's second address line simply moves up when the parts before it are
    // empty.
    QTest::newRow("nothing") << QStringList{"", "", "", ""} << "\n" << QStringList{"", "", "二行目"} << "二行目\n";
}

void TestA4Report::addressBlocks()
{
    QFETCH(QStringList, own);
    QFETCH(QString, ownText);
    QFETCH(QStringList, customer);
    QFETCH(QString, customerText);
    // The indexes follow the order noted at the columns in addressBlocks_data; a new row must keep
    // to it.
    JisyaRec.郵便番号 = own[0];
    JisyaRec.住所 = own[1];
    JisyaRec.電話番号 = own[2];
    JisyaRec.FAX = own[3];
    PrnMitumori.郵便番号 = customer[0];
    PrnMitumori.住所1 = customer[1];
    PrnMitumori.住所2 = customer[2];
    for (int layout : {TypeA, TypeB}) {
        auto r = Make(layout);
        const Document d = r->run();
        QCOMPARE(d.text(0, "txt自社情報"), ownText);
        QCOMPARE(d.text(0, "txt顧客情報"), customerText);
    }
}

// ---- launchers -------------------------------------------------------------------------

void TestA4Report::launchers_data()
{
    QTest::addColumn<int>("layout");
    QTest::newRow("A4 Type A") << int(TypeA);
    QTest::newRow("A4 Type B") << int(TypeB);
}

void TestA4Report::launchers()
{
    QFETCH(int, layout);
    // The stored title differs from the built-in title of either layout, so finding it on the page
    // shows that the launcher picked up the row stored under its own key.
    QVERIFY(StoreLayoutRowForLauncher(Key(layout), {{"タイトル1", "テスト見積"}}));
    // 40 lines are enough for a second page, 30 + 10, so the preview is shown to receive the whole
    // document and not just its first sheet.
    QVERIFY(AddPlainLines(40));
    const LauncherRun run = RunLauncher(layout == TypeA ? &Exe見積印刷A4 : &ExePrnA4B);
    QCOMPARE(run.previewKinds, QStringList{"preview"});
    QCOMPARE(run.shown.pageCount(), 2);
    QCOMPARE(run.shown.text(0, "lblタイトル"), QStringLiteral("テスト見積"));
    QVERIFY(run.formIdx > 0);

    // Printing goes through the printer dialog; a cancel prints nothing.
    QCOMPARE(run.printKinds, QStringList{"printer"});
    QCOMPARE(run.printMessages, QStringList());
}

// ---- every text whole and inside its box ------------------------------------

void TestA4Report::longestTexts_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("tax");
    QTest::addColumn<bool>("stored");  // a layout row with large sizes
    for (int layout : {TypeA, TypeB}) {
        const char* type = layout == TypeA ? "A" : "B";
        QTest::addRow("%s, tax on", type) << layout << true << false;
        QTest::addRow("%s, tax off", type) << layout << false << false;
        QTest::addRow("%s, large sizes", type) << layout << true << true;
    }
}

void TestA4Report::longestTexts()
{
    QFETCH(int, layout);
    QFETCH(bool, tax);
    QFETCH(bool, stored);
    FillLongestRecord();
    JisyaRec.税計算 = tax;
    if (stored)
        QVERIFY(StoreLayoutRow(Key(layout), {{"タイトル1", QStringLiteral("御見積書（控）")},
                                             {"顧客情報サイズ", 14}, {"顧客名サイズ", 24},
                                             {"自社名サイズ", 24}, {"自社情報サイズ", 14},
                                             {"印鑑タイトル1", QStringLiteral("代表取締役社長")},
                                             {"印鑑タイトル2", QStringLiteral("営業部長")}}) > 0);
    const QString longName = LongProductName();
    // Every column gets a very wide value at once. The 30 amounts of 999,999,999 add up to
    // 29,999,999,970, the figure on the flagged row below; it is written as a double because it
    // does not fit a 32-bit integer.
    QVector<Ln> lines{{longName, 99999.99, QStringLiteral("ケース入り"), 99999999.99, 999999999}};
    for (int i = 2; i <= 30; ++i)
        lines << Ln{QStringLiteral("品%1").arg(i), 99999.99, QStringLiteral("個"), 9999.99, 999999999};
    // Row 31, so it lands on page 2 and brings the long name back in the bold subtotal style.
    lines << Ln{longName, QVariant(), QVariant(), QVariant(), 29999999970.0, true};
    QVERIFY(AddLines(lines));

    auto r = Make(layout);
    const Document d = r->run();
    QCOMPARE(d.pageCount(), 2);
    // The fit check covers every text on both pages; a failure names the page and lists each fault
    // on a line of its own.
    for (int p = 0; p < d.pageCount(); ++p)
        QVERIFY2(vktest::TextFitFaults(d.pages[p]).isEmpty(),
                 qPrintable(QStringLiteral("page %1:\n").arg(p + 1) + vktest::TextFitFaults(d.pages[p]).join('\n')));

    // The customer block prints all three lines, the second address too;
    // at its designed 12 points they keep the pitch of one em.
    const Item* customer = d.find(0, QStringLiteral("txt顧客情報"));
    QVERIFY(customer);
    QCOMPARE(customer->lines.size(), 3);
    QCOMPARE(customer->lines[0].text, QStringLiteral("〒123-4567"));
    QCOMPARE(customer->lines[1].text, PrnMitumori.住所1);
    QCOMPARE(customer->lines[2].text, PrnMitumori.住所2);
    // The pitch is checked only at the designed size: 12 points are 240 twips, and the lines must
    // be exactly that far apart. The stored row sets this block to 14 points, so these figures do
    // not apply to it.
    if (!stored) {
        QCOMPARE(customer->em, 240.0);
        QCOMPARE(customer->lines[2].rect.top() - customer->lines[1].rect.top(), 240.0);
    }

    // The fax number stays on the telephone's line.
    const Item* own = d.find(0, QStringLiteral("txt自社情報"));
    QVERIFY(own);
    // Postal code, address and telephone line make three. A fourth would mean that a text had
    // wrapped, most likely the long telephone and fax line.
    QCOMPARE(own->lines.size(), 3);
    QCOMPARE(own->lines[2].text, QStringLiteral("TEL (06)11112-2222 FAX (06)11113-3333"));

    // The long name: its first 50 bytes on one line, condensed to its box,
    // clear of the rule before the quantity.
    const Item* name = d.find(0, QStringLiteral("txt商品名"));
    QVERIFY(name && name->lines.size() == 1);
    QCOMPARE(name->lines[0].text, kLongNamePrinted);
    // A horizontal scale below 1 shows that the name was squeezed to fit instead of wrapped or
    // left to run past its box.
    QVERIFY(name->lines[0].scaleX < 1);
    const Item* rule = d.find(0, QStringLiteral("Line3"));
    QVERIFY(rule && name->lines[0].rect.right() <= rule->p1.x());
    const Item* qty = d.find(0, QStringLiteral("txt数量"));
    // The rule between name and quantity is bounded from both sides: the name must end at or
    // before it, and the quantity, right-aligned and growing leftwards, must not reach back across
    // it.
    QVERIFY(qty && qty->lines.size() == 1 && qty->lines[0].rect.left() >= rule->p1.x());
    QCOMPARE(qty->text, QStringLiteral("99,999.99"));

    // The totals stand clear of the rule beneath them.
    const Item* total = d.find(0, QStringLiteral("txt合計金額"));
    const Item* totalRule = d.find(0, QStringLiteral("Line合計"));
    QVERIFY(total && totalRule && total->lines.size() == 1);
    QCOMPARE(total->lines[0].text, QStringLiteral("¥999,999,999,999"));
    QVERIFY2(total->lines[0].rect.bottom() < totalRule->p1.y(),
             qPrintable(QStringLiteral("%1 / %2").arg(total->lines[0].rect.bottom()).arg(totalRule->p1.y())));
    // The amount before tax and the tax itself are checked only with tax calculation on; the grand
    // total above is checked in every case.
    if (tax) {
        for (const char* n : {"txt税抜計", "txt税額"}) {
            const Item* t = d.find(0, QString::fromUtf8(n));
            QVERIFY(t && t->lines.size() == 1 && t->lines[0].rect.bottom() < totalRule->p1.y());
        }
    }

    // Page 2: the subtotal row's long name, bold, on its one line.
    const Item* sub = d.find(1, QStringLiteral("txt商品名"));
    QVERIFY(sub && sub->font.bold && sub->lines.size() == 1);
    QCOMPARE(sub->lines[0].text, kLongNamePrinted);
}

// The class with Q_OBJECT is defined in this source file rather than in a header, so the moc
// output has to be included after it; without that the meta-object would be undefined at link
// time.
QTEST_MAIN(TestA4Report)
#include "tst_a4report.moc"
