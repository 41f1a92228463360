// The A5 Type B estimate report over a real work file: paging with 10 rows
// on the first page and 18 on later ones, the page total, the first page's
// head and the later pages' header, the colours from the layout row or the
// layout's own, totals, titles and fonts, offsets, and the launcher.
#include "core/App.h"
#include "platform/report/Format.h"
#include "platform/report/Preview.h"
#include "print/a5b/RptA5B.h"
#include "support/PrintFixture.h"
#include "support/PrintTest.h"
#include "support/ReportChecks.h"

#include <QtTest>

using namespace vk::rpt;
using namespace prntest;

namespace {

// A new report is built for every call, so whatever a test puts into the work lines, the layout
// row, PrnMitumori and JisyaRec has to be there before it. The Document comes back by value and
// outlives the report.
Document Run()
{
    Rpt見積書A5B r;
    return r.run();
}

// The designed top and left margins in twips. Layout positions count from them and a Document's
// rectangles from the corner of the sheet, so expected positions add these two. offsets() works
// with margins of its own.
constexpr double kTop = 700, kLeft = 900;

}  // namespace

// Most tests set up the shared records and the lines, lay the report out with Run(), and read the
// Document by page and control name. find() gives null for a control that did not print on the
// page, and its optional last argument picks a later occurrence, counted from 0. launcher() goes
// through ExePrnA5B instead.
class TestRptA5B : public vktest::ReportTest {
    Q_OBJECT

private slots:

    void paging_data();
    void paging();
    void headers_data();
    void headers();
    void colours_data();
    void colours();
    void totals_data();
    void totals();
    void titleAndFonts_data();
    void titleAndFonts();
    void rows();
    void offsets_data();
    void offsets();
    void longestTexts();
    void launcher();
};

// ---- paging ------------------------------------------------------------------------------

void TestRptA5B::paging_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("count");  // 明細数 as the dispatch counted it
    QTest::addColumn<QList<int>>("perPage");
    QTest::newRow("1") << 1 << 1 << QList<int>{1};
    QTest::newRow("10") << 10 << 10 << QList<int>{10};
    QTest::newRow("11") << 11 << 11 << QList<int>{10, 1};
    // 28 = 10 + 18 fills the second page to its last row, and 29 is the first count that needs a
    // third.
    QTest::newRow("28") << 28 << 28 << QList<int>{10, 18};
    QTest::newRow("29") << 29 << 29 << QList<int>{10, 18, 1};
    QTest::newRow("38") << 38 << 38 << QList<int>{10, 18, 10};
    // The last page holds 11 rows, more than a first page takes, so it shows that the larger limit
    // also applies to a closing page.
    QTest::newRow("39") << 39 << 39 << QList<int>{10, 18, 11};
    // 10 + 5 * 18 = 100: the last page is exactly full and no empty seventh one follows.
    QTest::newRow("100") << 100 << 100 << QList<int>{10, 18, 18, 18, 18, 18};
    // The page total is what was laid out: one page without lines, and no
    // line is lost when the count and the table disagree.
    QTest::newRow("no lines") << 0 << 0 << QList<int>{0};
    QTest::newRow("count 0, 30 lines") << 30 << 0 << QList<int>{10, 18, 2};
    QTest::newRow("count 5, 12 lines") << 12 << 5 << QList<int>{10, 2};
}

void TestRptA5B::paging()
{
    QFETCH(int, lines);
    QFETCH(int, count);
    QFETCH(QList<int>, perPage);
    QVERIFY(AddPlainLines(lines));
    // Set after the lines are added, so the row's count stands whatever AddPlainLines() did to the
    // field. The rows where count and lines disagree rest on this order.
    PrnMitumori.明細数 = qint16(count);
    const Document d = Run();
    QCOMPARE(d.pageCount(), perPage.size());
    QCOMPARE(d.paperSize, int(PaperCustom));
    // In twips, 56.69 to the millimetre, this is 210 by 148.5 mm, half of an A4 sheet cut across.
    QCOMPARE(d.paper, QSizeF(11905.5, 8418.9));
    // Names gathered over the pages in print order. Comparing them with the full list at the end
    // finds a line lost, doubled or out of order at a page break, which counts per page would not.
    QStringList all;
    for (int p = 0; p < d.pageCount(); ++p) {
        const QStringList names = ProductNames(d.pages[p]);
        QCOMPARE(names.size(), perPage[p]);
        // Nothing follows the last line: no blank ruled rows.
        QCOMPARE(d.pages[p].findAll(QStringLiteral("Line2")).size(), perPage[p]);
        all << names;
        QCOMPARE(d.text(p, "Field1"), QString::number(p + 1));
        QCOMPARE(d.text(p, "tcp"), QString::number(perPage.size()));
        QCOMPARE(d.text(p, "Label19"), QStringLiteral("Page  "));
        // Rows stay above the footer.
        const auto rows = d.pages[p].findAll(QStringLiteral("Line2"));
        // The page without lines has no last row to measure.
        if (!rows.isEmpty())
            QVERIFY(rows.last()->p1.y() <= d.find(p, "lbl小計")->rect.top());
    }
    QStringList want;
    for (int i = 1; i <= lines; ++i)
        want << QStringLiteral("品%1").arg(i);
    QCOMPARE(all, want);
}

void TestRptA5B::headers_data()
{
    QTest::addColumn<bool>("tax");
    QTest::addColumn<double>("firstRowTop");  // below the top margin
    // 3160 with the tax lines; 3100 without, where the headings (to 3154)
    // would reach into the first row: the header holds them.
    QTest::newRow("tax on") << true << 3160.0;
    QTest::newRow("tax off") << false << 3154.0;
}

void TestRptA5B::headers()
{
    QFETCH(bool, tax);
    QFETCH(double, firstRowTop);
    JisyaRec.税計算 = tax;
    // 29 lines make three pages, 10 + 18 + 1, so the later-page checks cover a full page and a
    // nearly empty one.
    QVERIFY(AddPlainLines(29));
    const Document d = Run();
    QCOMPARE(d.pageCount(), 3);
    // First page: the frame of date and number moved up, the headings at 2800.
    QCOMPARE(d.find(0, "Shape3")->rect, QRectF(kLeft + 7157, kTop + 590, 3048, 600));
    QCOMPARE(d.find(0, "lbl商品名")->rect.top(), kTop + 2800);
    // The name sits 40 below the top of its row: with the tax lines that is 3160 + 40 = 3200 under
    // the margin.
    QCOMPARE(d.find(0, "txt商品名")->rect.top(), kTop + firstRowTop + 40);
    QCOMPARE(d.text(0, "txtNo"), QStringLiteral("1024"));
    QCOMPARE(d.text(0, "txtCday"), QStringLiteral("令和 06年04月01日"));
    QCOMPARE(d.text(0, "txt顧客名"), QStringLiteral("株式会社山田商店"));
    QCOMPARE(d.text(0, "txt敬称"), QStringLiteral("御中"));
    QCOMPARE(d.text(0, "txt顧客情報"), QStringLiteral("〒123-4567\n東京都千代田区1-1\n山田ビル3F\n"));
    QCOMPARE(d.text(0, "txt自社名"), QStringLiteral("ボック商事株式会社"));
    QCOMPARE(d.text(0, "txt自社情報"),
             QStringLiteral("〒765-4321\n大阪府大阪市北区2-2\nTEL 06-1111-2222 FAX 06-1111-3333\n"));
    QVERIFY(d.find(0, "lblメモ") && d.find(0, "txtメモ"));
    // Later pages: only the headings, at 430, above 18 rows; no memo.
    for (int p = 1; p < 3; ++p) {
        QCOMPARE(d.find(p, "lbl商品名")->rect.top(), kTop + 430);
        QCOMPARE(d.find(p, "lbl金額")->rect.top(), kTop + 430);
        // The first row follows the headings directly: 430 + 354 + 40 = 824 below the margin.
        QCOMPARE(d.find(p, "txt商品名")->rect.top(), kTop + 430 + 354 + 40);
        // These belong to the first page's head. The name doubles as the failure message, to tell
        // which one printed.
        for (const char* n : {"txtNo", "txtCday", "txt自社名", "txt顧客名", "txt顧客情報", "txt自社情報", "txt敬称",
                              "txt税抜計", "txt税額", "txt合計金額", "lbl日付", "lbl番号", "lblタイトル", "lbl下記",
                              "lbl税", "lbl税抜計", "Lbl税メッセージ", "lbl合計", "Line1", "Line21", "Line19",
                              "Line合計", "Shape3", "lblメモ", "txtメモ"})
            QVERIFY2(!d.find(p, n), n);
        QVERIFY(d.find(p, "lbl小計"));
    }
}

// ---- colours -----------------------------------------------------------------------------

void TestRptA5B::colours_data()
{
    QTest::addColumn<QVariantMap>("row");  // no row when empty
    // Colours are numbers with blue in the highest byte and red in the lowest, so 0x112233 is red
    // 0x33, green 0x22 and blue 0x11.
    QTest::addColumn<qint64>("band");
    QTest::addColumn<qint64>("text");
    // Without a row the layout's own two colours apply, which differ from the defaults that a
    // stored row with null fields gets.
    QTest::newRow("no stored row") << QVariantMap() << qint64(0x769755) << qint64(0xFFFFFF);
    QTest::newRow("stored colours") << QVariantMap{{"白紙罫線色", 0x112233}, {"タイトル文字色", 0x00FFFF}}
                                    << qint64(0x112233) << qint64(0x00FFFF);
    // Null fields take the cache's defaults: black boxes, white text.
    QTest::newRow("null colours") << QVariantMap{{"タイトル1", "見積"}} << qint64(0) << qint64(0xFFFFFF);
    QTest::newRow("band and text alike") << QVariantMap{{"白紙罫線色", 0x475034}, {"タイトル文字色", 0x475034}}
                                         << qint64(0x475034) << qint64(0x475034);
}

void TestRptA5B::colours()
{
    QFETCH(QVariantMap, row);
    QFETCH(qint64, band);
    QFETCH(qint64, text);
    // An empty map means that no row is stored at all, a case of its own beside a stored row whose
    // colour fields are null.
    if (!row.isEmpty())
        QVERIFY(StoreLayoutRow("MA5B", row) > 0);
    JisyaRec.税計算 = false;  // the tax note shows
    // One line more than the first page holds, so that the second page's headings are checked too.
    QVERIFY(AddPlainLines(11));
    const Document d = Run();
    QCOMPARE(d.pageCount(), 2);
    const QColor b = WinColor(band), t = WinColor(text);
    for (int p = 0; p < 2; ++p) {
        QStringList filled{"lbl商品名", "lbl数量", "lbl単位", "lbl単価", "lbl金額", "lbl小計"};
        if (p == 0)
            filled << QStringList{"lblタイトル", "lbl合計", "lbl日付", "lbl番号", "lblメモ"};
        for (const QString& n : filled) {
            const Item* it = d.find(p, n);
            QVERIFY2(it, qPrintable(n));
            QVERIFY2(it->filled && it->fill == b && it->color == t, qPrintable(n + " " + it->fill.name()));
        }
        for (const char* n : {"Line2", "Line13", "Line3", "Line14", "Line15", "Line16", "Line17", "Line20"})
            QCOMPARE(d.find(p, n)->color, b);
        // The page line keeps its own colour; the values print black.
        QCOMPARE(d.find(p, "Label19")->color, WinColor(0x475034));
        QCOMPARE(d.find(p, "Label20")->color, WinColor(0x475034));
        QCOMPARE(d.find(p, "txt商品名")->color, QColor(Qt::black));
        QCOMPARE(d.find(p, "txt小計")->color, QColor(Qt::black));
    }
    // These rules belong to the head, so they are looked up on the first page alone.
    for (const char* n : {"Line1", "Line19", "Line21", "Line合計", "Shape3"})
        QCOMPARE(d.find(0, n)->color, b);
    QCOMPARE(d.find(0, "Lbl税メッセージ")->color, b);
    QCOMPARE(d.find(0, "lbl下記")->color, b);
    QCOMPARE(d.find(0, "txt合計金額")->color, QColor(Qt::black));
    QCOMPARE(d.find(0, "Line1")->lineStyle, LineStyle::Dash);
}

// ---- the head ----------------------------------------------------------------------------

void TestRptA5B::totals_data()
{
    QTest::addColumn<bool>("tax");
    QTest::addColumn<QString>("taxClass");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QRectF>("totalBox");
    QTest::addColumn<bool>("note");
    // The rule: with the tax lines at its designed height, between the tax
    // and the total; without them under the total.
    QTest::addColumn<QLineF>("rule");
    // Both are relative to the margins. under lies 10 below the total's box, which ends at 1860 +
    // 320 = 2180 when the tax lines are off.
    const QLineF sum(283, 2409, 3500, 2409), under(283, 2190, 3500, 2190);
    QTest::newRow("tax on") << true << "外税" << "110,000" << QRectF(1200, 2450, 2622, 320) << false << sum;
    // The note needs both conditions: tax not computed and the class 外税. The next row differs in
    // the class alone and has no note.
    QTest::newRow("tax off, 外税") << false << "外税" << "110,000" << QRectF(800, 1860, 2622, 320) << true << under;
    QTest::newRow("tax off, 内税") << false << "内税" << "110,000" << QRectF(800, 1860, 2622, 320) << false << under;
    // An empty total prints as empty text, without a lone ¥.
    QTest::newRow("empty total") << true << "外税" << "" << QRectF(1200, 2450, 2622, 320) << false << sum;
}

void TestRptA5B::totals()
{
    QFETCH(bool, tax);
    QFETCH(QString, taxClass);
    QFETCH(QString, total);
    QFETCH(QRectF, totalBox);
    QFETCH(bool, note);
    QFETCH(QLineF, rule);
    JisyaRec.税計算 = tax;
    PrnMitumori.税区分 = taxClass;
    // The total is text with its commas already in place; the report puts ¥ in front of it.
    PrnMitumori.合計 = total;
    QVERIFY(AddPlainLines(1));
    const Document d = Run();
    const Item* box = d.find(0, "txt合計金額");
    QCOMPARE(box->rect, totalBox.translated(kLeft, kTop));
    QCOMPARE(box->text, total.isEmpty() ? QString() : QStringLiteral("¥") + total);
    QCOMPARE(bool(d.find(0, "Lbl税メッセージ")), note);
    if (note)
        QCOMPARE(d.find(0, "Lbl税メッセージ")->rect.top(), kTop + 2400);
    if (tax) {
        QCOMPARE(d.find(0, "txt税抜計")->rect.topLeft(), QPointF(kLeft + 1200, kTop + 1850));
        QCOMPARE(d.find(0, "txt税額")->rect.topLeft(), QPointF(kLeft + 1200, kTop + 2150));
        QCOMPARE(d.text(0, "txt税抜計"), QStringLiteral("100,000"));
        QCOMPARE(d.text(0, "txt税額"), QStringLiteral("10,000"));
        for (const auto& [n, top] : QList<std::pair<const char*, double>>{{"lbl税抜計", 1850}, {"lbl税", 2150}, {"lbl合計", 2450}})
            QCOMPARE(d.find(0, n)->rect, QRectF(kLeft + 90, kTop + top, 1346, 300));
    } else {
        QVERIFY(!d.find(0, "lbl税") && !d.find(0, "lbl税抜計"));
        // The total's label moves up to 1850, the place 税抜計 has when the tax lines print.
        QCOMPARE(d.find(0, "lbl合計")->rect.top(), kTop + 1850);
        QCOMPARE(d.text(0, "txt税抜計"), QString());
    }
    const Item* line = d.find(0, "Line合計");
    QVERIFY(line);
    QCOMPARE(QLineF(line->p1, line->p2), rule.translated(kLeft, kTop));
}

void TestRptA5B::titleAndFonts_data()
{
    QTest::addColumn<QVariantMap>("row");  // no row when empty
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("titleLeft");
    QTest::addColumn<QList<double>>("sizes");  // 顧客名, 顧客情報, 自社名, 自社情報
    QTest::addColumn<QString>("font");         // of 自社名
    // No row, null fields and zeros give three different sets of sizes: 14, 12, 16, 10 here, 16,
    // 11, 11, 11 for nulls, and 16, 10, 14, 10 for zeros. The title also starts at 8360 here,
    // against 8200 for a stored row that puts it on the right.
    QTest::newRow("no stored row") << QVariantMap() << "見積書" << 8360.0 << QList<double>{14, 12, 16, 10}
                                   << "ＭＳ Ｐ明朝";
    QTest::newRow("left") << QVariantMap{{"タイトル1", "御見積"}, {"タイトル位置", "左"}} << "御見積" << 140.0
                          << QList<double>{16, 11, 11, 11} << "ＭＳ Ｐ明朝";
    QTest::newRow("centre") << QVariantMap{{"タイトル位置", "中央"}, {"自社名フォント", "ＭＳ ゴシック"}} << "見積書"
                            << 3900.0 << QList<double>{16, 11, 11, 11} << "ＭＳ ゴシック";
    // An empty title falls back to 見積書, and the position 上, neither 左 nor 中央, counts as right. The
    // two sizes given replace their own defaults and leave the others: 20, 11, 11, 9.
    QTest::newRow("other text: right")
        << QVariantMap{{"タイトル1", ""}, {"タイトル位置", "上"}, {"顧客名サイズ", 20}, {"自社情報サイズ", 9}}
        << "見積書" << 8200.0 << QList<double>{20, 11, 11, 9} << "ＭＳ Ｐ明朝";
    // Sizes stored as 0 keep the designed ones.
    QTest::newRow("sizes 0") << QVariantMap{{"顧客名サイズ", 0}, {"顧客情報サイズ", 0}, {"自社名サイズ", 0},
                                            {"自社情報サイズ", 0}}
                             << "見積書" << 8200.0 << QList<double>{16, 10, 14, 10} << "ＭＳ Ｐ明朝";
}

void TestRptA5B::titleAndFonts()
{
    QFETCH(QVariantMap, row);
    QFETCH(QString, title);
    QFETCH(double, titleLeft);
    QFETCH(QList<double>, sizes);
    QFETCH(QString, font);
    if (!row.isEmpty())
        QVERIFY(StoreLayoutRow("MA5B", row) > 0);
    QVERIFY(AddPlainLines(1));
    const Document d = Run();
    QCOMPARE(d.text(0, "lblタイトル"), title);
    QCOMPARE(d.find(0, "lblタイトル")->rect.left(), kLeft + titleLeft);
    // Filled in the same order as the sizes column, since the two lists are compared position by
    // position.
    QList<double> got;
    for (const char* n : {"txt顧客名", "txt顧客情報", "txt自社名", "txt自社情報"})
        got << d.find(0, n)->font.size;
    QCOMPARE(got, sizes);
    QCOMPARE(d.find(0, "txt自社名")->font.name, font);
    // No row of the table stores a 太字 field, so this is the weight the names have by default.
    QVERIFY(d.find(0, "txt自社名")->font.bold);
    QVERIFY(!d.find(0, "txt顧客名")->font.bold);
}

// ---- rows --------------------------------------------------------------------------------

// The rows of the A5 band: number formats, a subtotal line in bold outside
// the page subtotal, a long name cut to 50 bytes at 10 points.
void TestRptA5B::rows()
{
    // Decimals are switched on for the quantity alone: 2.25 keeps its decimals while the price
    // prints as 1,500.
    JisyaRec.小数使用 = QStringLiteral("数量");
    // 2.25 * 1500 = 3375. The second line repeats that sum and is marked as a subtotal by its last
    // value, true; the third line adds 100.
    QVERIFY(AddLines({{QStringLiteral("机"), 2.25, QStringLiteral("台"), 1500, 3375},
                      {QStringLiteral(" 小 計"), QVariant(), QVariant(), QVariant(), 3375, true},
                      {LongProductName(), 1, QStringLiteral("式"), 100, 100}}));
    const Document d = Run();
    QCOMPARE(d.text(0, "txt数量"), QStringLiteral("2.25"));
    QCOMPARE(d.text(0, "txt単価"), QStringLiteral("1,500"));
    QCOMPARE(d.text(0, "txt金額"), QStringLiteral("3,375"));
    const Item* sub = d.find(0, "txt商品名", 1);
    QVERIFY(sub->font.bold);
    QVERIFY(d.find(0, "txt金額", 1)->font.bold);
    // The subtotal line's null quantity prints as nothing, not as 0.
    QCOMPARE(d.text(0, "txt数量", 1), QString());
    const Item* longName = d.find(0, "txt商品名", 2);
    QVERIFY(!longName->font.bold);
    QCOMPARE(longName->font.size, 10.0);
    QCOMPARE(longName->text, kLongNamePrinted);
    QCOMPARE(d.find(0, "txt商品名", 0)->font.size, 12.0);
    // 3,375 + 100; counting the subtotal line as well would give 6,850.
    QCOMPARE(d.text(0, "txt小計"), QStringLiteral("3,475"));
}

// ---- offsets -----------------------------------------------------------------------------

void TestRptA5B::offsets_data()
{
    // Down comes first in these columns, but QPointF takes across first, so lm goes into x and tm
    // into y.
    QTest::addColumn<int>("tm");
    QTest::addColumn<int>("lm");
    QTest::addColumn<QPointF>("origin");  // the top-left margins
    // Tenths of a millimetre: 10 is 57 twips, 20 is 113.
    QTest::newRow("10, 20") << 10 << 20 << QPointF(900 + 113, 700 + 57);
    // -50 is 5 mm up, 283.5 twips rounded to 284; -30 is 3 mm to the left, 170 twips.
    QTest::newRow("-50, -30") << -50 << -30 << QPointF(900 - 170, 700 - 284);
    // Far out: the page stays on the sheet, the rows and footer below the
    // first page's header included.
    QTest::newRow("far down and right") << 99999 << 99999 << QPointF(1460, 773);
    QTest::newRow("far up and left") << -99999 << -99999 << QPointF(0, 0);
}

void TestRptA5B::offsets()
{
    QFETCH(int, tm);
    QFETCH(int, lm);
    QFETCH(QPointF, origin);
    QVERIFY(StoreLayoutRow("MA5B", {{"TM", tm}, {"LM", lm}}) > 0);
    // Gives a full first page, a full later page and a short one, so the lowest rows of both kinds
    // of page are measured.
    QVERIFY(AddPlainLines(29));
    const Document d = Run();
    QCOMPARE(d.pageCount(), 3);
    QCOMPARE(d.find(0, "lbl商品名")->rect.topLeft(), origin + QPointF(90, 2800));
    for (int p = 0; p < d.pageCount(); ++p) {
        for (const Item& it : d.pages[p].items) {
            // A line is held as two end points and may run in either direction; normalized() puts
            // left before right and top before bottom, as the bounds check needs.
            const QRectF r = it.kind == Item::Kind::Line ? QRectF(it.p1, it.p2).normalized() : it.rect;
            // Half a twip of room on each side allows for rounding.
            QVERIFY2(r.left() >= -0.5 && r.top() >= -0.5 && r.right() <= d.paper.width() + 0.5 &&
                         r.bottom() <= d.paper.height() + 0.5,
                     qPrintable(it.name));
        }
    }
}

// The longest texts the screens let through print whole and inside their
// boxes on every page.
void TestRptA5B::longestTexts()
{
    // The record is filled with the longest texts and the layout row below adds large fonts, so
    // both strains act at once.
    FillLongestRecord();
    QVERIFY(StoreLayoutRow("MA5B", {{"タイトル1", QString(20, QChar(0x898B))},
                                    {"自社名サイズ", 20},
                                    {"顧客名サイズ", 20},
                                    {"自社情報サイズ", 14},
                                    {"顧客情報サイズ", 14}}) > 0);
    QVector<Ln> lines;
    // 20 lines spread over two pages, 10 and 10, so the later page is checked with the long values
    // as well.
    for (int i = 0; i < 20; ++i)
        lines << Ln{LongProductName(), 99999.99, QString(4, QChar(0x500B)), 999999999.99, 999999999999.0};
    QVERIFY(AddLines(lines));
    // The total and its label sit in different places with and without the tax lines, so both
    // heads are laid out.
    for (bool tax : {true, false}) {
        JisyaRec.税計算 = tax;
        const Document d = Run();
        QCOMPARE(d.pageCount(), 2);
        for (int p = 0; p < d.pageCount(); ++p) {
            const QStringList faults = vktest::TextFitFaults(d.pages[p]);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        }
    }
}

// ---- the launcher ------------------------------------------------------------------------

void TestRptA5B::launcher()
{
    QVERIFY(StoreLayoutRowForLauncher("MA5B", {{"タイトル1", "テスト見積"}, {"白紙罫線色", 0x0000FF}}));
    QVERIFY(AddPlainLines(11));
    // One call covers both the preview and the print, and their results are kept apart in
    // previewKinds and printKinds.
    const LauncherRun run = RunLauncher(&ExePrnA5B);
    QCOMPARE(run.previewKinds, QStringList{"preview"});
    QCOMPARE(run.shown.pageCount(), 2);
    QCOMPARE(run.shown.paper, QSizeF(11905.5, 8418.9));
    QCOMPARE(run.shown.text(0, "lblタイトル"), QStringLiteral("テスト見積"));
    // The stored 0x0000FF has its set byte in the lowest place, which is red, so the title's band
    // is pure red.
    QCOMPARE(run.shown.find(0, "lblタイトル")->fill, QColor(255, 0, 0));
    QVERIFY(run.formIdx > 0);

    QCOMPARE(run.printKinds, QStringList{"printer"});
    QCOMPARE(run.printMessages, QStringList());
}

QTEST_MAIN(TestRptA5B)
#include "tst_rpta5b.moc"
