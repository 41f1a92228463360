// A5 Type A and the unit-price lists A4 Types F and G over a real work file:
// paging by the layouts' row counts whatever the line count handed over,
// the rows (formats, long names, subtotal lines), the first-page head with
// and without a stored layout row, the continuation header, the colours,
// and the launchers on their sheets (the margins of every layout:
// print/tst_layouts).
#include "common/A5fgFixture.h"
#include "core/App.h"
#include "platform/report/Format.h"
#include "platform/report/Preview.h"
#include "support/PrintTest.h"
#include "support/ReportChecks.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QtTest>

using namespace vk::rpt;
using namespace a5fgtest;

namespace {

// Works on its own copy, so a caller can pass a list it still needs. continuationHeader compares
// names through it: the order of drawing does not matter, but a missing, extra or doubled name
// does.
QStringList Sorted(QStringList l)
{
    l.sort();
    return l;
}

// The lines on each page: the first page's rows, then later pages' rows.
QList<int> RowsPerPage(int lines, const LayoutShape& s)
{
    // The first entry is there even for no lines, so an empty estimate counts as one page with 0
    // rows. For 29 lines on A5 the list starts with 10, the loop sees 19 and then 1 left, and the
    // result is 10, 18, 1.
    QList<int> out{std::min(lines, s.rowsFirst)};
    for (int left = lines - s.rowsFirst; left > 0; left -= s.rowsNext)
        out << std::min(left, s.rowsNext);
    return out;
}

}  // namespace

// The tests put their settings into the global records and the print table first and run the
// report last, as it reads them while running. Apart from launchers, which goes through the
// program's own entry functions, they build the report with Make and look up items by name in the
// finished document. Positions are in twips and written as margin plus designed offset, so a
// failure shows which of the two has moved.
class TestA5fgReport : public vktest::ReportTest {
    Q_OBJECT

private slots:

    void paging_data();
    void paging();
    void rows_data();
    void rows();
    void pageSubtotals();
    void firstPageHeaderA5_data();
    void firstPageHeaderA5();
    void firstPageHeaderFG_data();
    void firstPageHeaderFG();
    void blocks_data();
    void blocks();
    void title_data();
    void title();
    void continuationHeader_data();
    void continuationHeader();
    void colours_data();
    void colours();
    void launchers_data();
    void launchers();
};

// ---- paging ---------------------------------------------------------------------

void TestA5fgReport::paging_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("handedOver");  // 明細数 as the print record says
    // The loop variable is an int on purpose: a test column takes only values of exactly its
    // declared type, which is why the tables without this loop write int(TypeA5).
    for (int layout : {TypeA5, TypeF, TypeG}) {
        // The counts of the issue, and each layout's own page edges.
        QList<int> counts{0, 1, 10, 11, 31, 32, 100};
        // These are the edges where the second page is just full and where a third begins: 10 + 18
        // = 28 for A5, 31 + 40 = 71 for F, 16 + 21 = 37 for G. The first-page edges of A5 and F
        // are in the common list already; G's 16 and 17 are added here. The 100 lines fill the
        // last page exactly on A5 (10 + 5 x 18) and G (16 + 4 x 21).
        if (layout == TypeA5)
            counts << 28 << 29;
        else if (layout == TypeF)
            counts << 71 << 72;
        else
            counts << 16 << 17 << 37 << 38;
        for (int n : counts) {
            // Each count runs with and without a stored layout row, since the row may change
            // texts, fonts and colours but not the paging.
            for (bool stored : {false, true})
                QTest::addRow("%s %d lines%s", Key(layout), n, stored ? " stored row" : "")
                    << layout << n << stored << n;
        }
        // A count that disagrees with the print table drops no line and
        // stops nothing: 0 and 1 for 40 lines, 100 for 3.
        QTest::addRow("%s 40 lines told 0", Key(layout)) << layout << 40 << false << 0;
        QTest::addRow("%s 40 lines told 1", Key(layout)) << layout << 40 << true << 1;
        QTest::addRow("%s 3 lines told 100", Key(layout)) << layout << 3 << false << 100;
    }
}

void TestA5fgReport::paging()
{
    QFETCH(int, layout);
    QFETCH(int, lines);
    QFETCH(bool, stored);
    QFETCH(int, handedOver);
    // The expected geometry comes from the fixture's own table and not from the report, so a
    // changed row height or margin in the report fails here until the table is changed as well.
    const LayoutShape shape = ShapeOf(layout);
    if (stored)
        QVERIFY(StoreLayoutRow(Key(layout), {{"タイトル1", "見積"}}) > 0);
    const QVector<Ln> data = MixedLines(lines);
    QVERIFY(AddLines(data));
    // Set after the lines are stored, so that the count under test is the one the report finds.
    PrnMitumori.明細数 = qint16(handedOver);
    auto r = Make(layout);
    const Document d = r->run();
    QVERIFY2(r->lastError().isEmpty(), qPrintable(r->lastError()));
    const QList<int> rows = RowsPerPage(lines, shape);
    QCOMPARE(d.pageCount(), rows.size());
    // The page count is checked twice: against this file's own reckoning, and against the function
    // the program offers for it, so the two cannot drift apart. With no lines both have to say 1.
    QCOMPARE(d.pageCount(), EstimatePageCount(lines, shape.rowsFirst, shape.rowsNext));
    QCOMPARE(d.paperSize, layout == TypeA5 ? int(PaperCustom) : int(PaperA4));
    // Half a twip of play, because the fixture's A5 measures are rounded: 210 mm is 11905.51
    // twips, and the table says 11905.5.
    QVERIFY(qAbs(d.paper.width() - shape.sheet.width()) < 0.5 && qAbs(d.paper.height() - shape.sheet.height()) < 0.5);

    int next = 0;  // the next line of the estimate to print
    // next is not reset between pages. On A5, page 2 therefore has to begin with data[10], and a
    // line lost or printed twice at a page break shifts every name after it.
    for (int p = 0; p < d.pageCount(); ++p) {
        const Page& page = d.pages[p];
        // The lines in order and nothing after them: no blank rows.
        const auto names = page.findAll("txt商品名");
        QCOMPARE(names.size(), rows[p]);
        QCOMPARE(page.findAll("Line2").size(), rows[p]);
        for (int i = 0; i < rows[p]; ++i)
            QCOMPARE(names[i]->text, Printed(data[next++].name));
        // Rows run down from under the page's header in steps of the row height.
        const double headerTop = shape.baseTop + (p == 0 ? shape.headerFirst : shape.headerLater);
        // Line13 gives the top of a row. On A5 the first page's rows start at 700 + 3270 = 3970,
        // so the third is at 3970 + 2 x 300 = 4570; on later pages they start at 700 + 800 = 1500.
        for (int i = 0; i < rows[p]; ++i)
            QCOMPARE(page.findAll("Line13")[i]->p1.y(), headerTop + i * shape.detail);
        // The footer at the foot of the sheet, below the last row, with its page numbers.
        const double footerTop = shape.sheet.height() - shape.bottom - (p == 0 ? shape.footerFirst : shape.footerLater);
        const Item* pageNo = page.find("Field1");
        QVERIFY(pageNo);
        // On A5 the page number stands 450 twips down in the footer, on F and G at its top edge.
        // For A5 the footer starts at 8418.9 - 400 - 975 = 7043.9, so the number is expected at
        // 7493.9.
        QVERIFY(qAbs(pageNo->rect.top() - (footerTop + (layout == TypeA5 ? 450 : 0))) < 0.5);
        // The guard is needed for the estimate without lines, where there is no last Line2 to look
        // at. On a full first page of A5 the rows take up 3970 + 10 x 300 = 6970, which leaves
        // about 74 twips above the footer.
        if (rows[p] > 0)
            QVERIFY(page.findAll("Line2").last()->p1.y() <= footerTop);
        // The page number is made of four items side by side; a reader sees them as one text, such
        // as Page 1/ 3.
        QCOMPARE(page.find("Label19")->text, QStringLiteral("Page  "));
        QCOMPARE(pageNo->text, QString::number(p + 1));
        QCOMPARE(page.find("Label20")->text, QStringLiteral("/ "));
        QCOMPARE(page.find("tcp")->text, QString::number(d.pageCount()));
        // The memo on the first page only.
        QCOMPARE(page.find("txtメモ") != nullptr, p == 0);
        QCOMPARE(page.find(layout == TypeA5 ? "lblメモ" : "Label29") != nullptr, p == 0);
        QVERIFY2(vktest::TextFitFaults(page).isEmpty(), qPrintable(vktest::TextFitFaults(page).join('\n')));
    }
    // Fails if the pages together hold fewer lines than were stored, even where each page looks
    // right in itself.
    QCOMPARE(next, lines);  // no line dropped
}

// ---- rows ---------------------------------------------------------------------------

void TestA5fgReport::rows_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("setting");
    // qtyText and zeroQty are read for A5 only, as F and G print no quantities.
    QTest::addColumn<QString>("qtyText");
    QTest::addColumn<QString>("priceText");
    QTest::addColumn<QString>("zeroQty");
    for (int layout : {TypeA5, TypeF, TypeG}) {
        // The setting decides separately for quantity and unit price whether two decimals are
        // printed. It also decides how a zero quantity looks: 0.00 with decimals, nothing at all
        // without them.
        QTest::addRow("%s 数量＋単価", Key(layout)) << layout << "数量＋単価" << "2.25" << "1,500.00" << "0.00";
        QTest::addRow("%s しない", Key(layout)) << layout << "しない" << "2" << "1,500" << "";
        QTest::addRow("%s 数量", Key(layout)) << layout << "数量" << "2.25" << "1,500" << "0.00";
        QTest::addRow("%s 単価", Key(layout)) << layout << "単価" << "2" << "1,500.00" << "";
    }
}

void TestA5fgReport::rows()
{
    QFETCH(int, layout);
    QFETCH(QString, setting);
    QFETCH(QString, qtyText);
    QFETCH(QString, priceText);
    QFETCH(QString, zeroQty);
    JisyaRec.小数使用 = setting;
    // The subtotal line carries a quantity, unit and price on purpose, so that the empty boxes on
    // A5 show they were suppressed and not merely missing. The next three names test the length
    // limits, and 品F shows that the smaller font does not stick.
    QVERIFY(AddLines({{"品A", 2.25, "個", 1500, 3375, false, "至急"},
                      {"小計", 2.25, "個", 1500, 3375, true, "小計の備考"},
                      {QString(18, QChar(0x3042)), 0, "台", 1500, 0},
                      {QString(19, QChar(0x3042)), 1, "台", 100, 100},
                      {"a" + kWide30, 1, "台", 100, 100},
                      {"品F", 1, "個", 100, 100}}));
    auto r = Make(layout);
    const Document d = r->run();
    const Page& p = d.pages[0];
    const auto name = p.findAll("txt商品名");
    QCOMPARE(name.size(), 6);
    QCOMPARE(p.findAll("txt単価")[0]->text, priceText);
    QCOMPARE(p.findAll("txt単位")[0]->text, QStringLiteral("個"));
    QVERIFY(!name[0]->font.bold);
    QCOMPARE(name[0]->font.size, 12.0);
    // Names: up to 36 bytes at 12 points, longer at 10, cut to 50 bytes;
    // the row after a long name is back at 12.
    QCOMPARE(name[2]->font.size, 12.0);
    // A wide character counts as two bytes: 18 of them make 36 and stay at 12 points, 19 make 38
    // and are printed at 10, still uncut.
    QCOMPARE(name[3]->text, QString(19, QChar(0x3042)));
    QCOMPARE(name[3]->font.size, 10.0);
    // The one-byte letter in front makes the 50-byte limit fall inside a wide character. 1 + 24 x
    // 2 = 49 fits and one more would make 51, so the name ends at 49 bytes and no character is
    // split.
    QCOMPARE(name[4]->text, "a" + QString(24, QChar(0x3042)));
    QCOMPARE(name[4]->font.size, 10.0);
    QCOMPARE(name[5]->font.size, 12.0);
    if (layout == TypeA5) {
        QCOMPARE(p.findAll("txt数量")[0]->text, qtyText);
        QCOMPARE(p.findAll("txt金額")[0]->text, QStringLiteral("3,375"));
        // The subtotal line: name and amount bold, quantity, unit and unit price empty.
        QCOMPARE(name[1]->text, QStringLiteral("小計"));
        QVERIFY(name[1]->font.bold && p.findAll("txt金額")[1]->font.bold);
        for (const char* n : {"txt数量", "txt単位", "txt単価"})
            QVERIFY2(p.findAll(n)[1]->text.isEmpty(), n);
        // The next line is regular again; a zero quantity by the pattern.
        QVERIFY(!name[2]->font.bold && !p.findAll("txt金額")[2]->font.bold);
        // This line has the quantity 0 and follows the subtotal line, so it shows both the zero
        // pattern and the return to regular type.
        QCOMPARE(p.findAll("txt数量")[2]->text, zeroQty);
        QVERIFY(!p.find("txt備考"));
        QCOMPARE(name[0]->rect, QRectF(900 + 180, FirstRowTop(p) + 40, 4800, 270));
    } else {
        // A list of unit prices: no quantities or amounts, the remark
        // column; a subtotal line is an ordinary row.
        QVERIFY(!p.find("txt数量") && !p.find("txt金額") && !p.find("txt小計"));
        const auto remark = p.findAll("txt備考");
        QCOMPARE(remark[0]->text, QStringLiteral("至急"));
        QCOMPARE(name[1]->text, QStringLiteral("小計"));
        QVERIFY(!name[1]->font.bold);
        QCOMPARE(p.findAll("txt単位")[1]->text, QStringLiteral("個"));
        QCOMPARE(p.findAll("txt単価")[1]->text, priceText);
        QCOMPARE(remark[1]->text, QStringLiteral("小計の備考"));
        // The remark box is 30 twips lower than the row: 320 of 350 on F, 620 of 650 on G.
        const double box = layout == TypeF ? 320 : 620;
        QCOMPARE(remark[0]->rect, QRectF(1100 + 7550, FirstRowTop(p) + 10, 2280, box));
        // G's tall boxes hold their line in the middle, F's at the top.
        const double lineTop = remark[0]->lines.first().rect.top() - remark[0]->rect.top();
        // On G a text line of 240 twips in a box of 620 leaves 380 free, half of it above, so the
        // line starts 190 twips down.
        if (layout == TypeF)
            QVERIFY(lineTop < 1);
        else
            QVERIFY2(qAbs(lineTop - (620 - 240) / 2.0) < 1, qPrintable(QString::number(lineTop)));
    }
    QVERIFY(!p.find("txt小計Fl"));
}

// Page subtotals of A5 Type A: the ordinary lines of each page; subtotal
// lines stay out; a page without an amount prints an empty subtotal.
void TestA5fgReport::pageSubtotals()
{
    // Nine lines of 100 and one subtotal line fill the first page's ten rows. The 18 subtotal
    // lines then fill page 2 exactly, which leaves the last two lines alone on page 3.
    QVector<Ln> lines;
    for (int i = 1; i <= 9; ++i)
        lines << Ln{QStringLiteral("品%1").arg(i), 1, "個", 100, 100};
    lines << Ln{"小計", QVariant(), QVariant(), QVariant(), 900, true};
    for (int i = 0; i < 18; ++i)  // page 2: subtotal lines only
        lines << Ln{QStringLiteral("小計%1").arg(i), QVariant(), QVariant(), QVariant(), 5000, true};
    lines << Ln{"品Z", 1, "個", 0, 0} << Ln{"品Y", 1, "個", 1234567, 1234567};
    QVERIFY(AddLines(lines));
    auto r = Make(TypeA5);
    const Document d = r->run();
    QCOMPARE(d.pageCount(), 3);
    // If subtotal lines were added in, page 1 would say 1,800 and page 2 would say 90,000.
    QCOMPARE(d.text(0, "txt小計"), QStringLiteral("900"));
    QCOMPARE(d.text(1, "txt小計"), QString());
    // The sum starts anew on each page; carried on from page 1 it would be 1,235,467. The line
    // with amount 0 changes nothing.
    QCOMPARE(d.text(2, "txt小計"), QStringLiteral("1,234,567"));
    // The label is printed even on page 2, where the amount beside it is empty.
    for (int p = 0; p < 3; ++p)
        QCOMPARE(d.text(p, "lbl小計"), QStringLiteral("小　計"));
}

// ---- the first-page head -----------------------------------------------------------

void TestA5fgReport::firstPageHeaderA5_data()
{
    QTest::addColumn<bool>("tax");
    QTest::addColumn<QString>("taxClass");
    QTest::addColumn<QString>("total");
    // The note that tax is not included is due only when tax lines are off and the class is 外税; 内税
    // and 非課税 print none.
    QTest::addColumn<bool>("note");
    QTest::newRow("tax lines") << true << "外税" << "110,000" << false;
    QTest::newRow("tax lines, 内税") << true << "内税" << "110,000" << false;
    QTest::newRow("no tax lines, 外税") << false << "外税" << "110,000" << true;
    QTest::newRow("no tax lines, 内税") << false << "内税" << "110,000" << false;
    // The total is handed over as finished text, so a total of nothing is an empty string here and
    // not a zero.
    QTest::newRow("no tax lines, 非課税, total 0") << false << "非課税" << "" << false;
    QTest::newRow("tax lines, total 1234567") << true << "外税" << "1,234,567" << false;
}

void TestA5fgReport::firstPageHeaderA5()
{
    QFETCH(bool, tax);
    QFETCH(QString, taxClass);
    QFETCH(QString, total);
    QFETCH(bool, note);
    const double L = 900, T = 700;
    JisyaRec.税計算 = tax;
    PrnMitumori.税区分 = taxClass;
    PrnMitumori.合計 = total;
    // A record without tax calculation has neither a net total nor a tax amount. Later data rows
    // expect 100,000 and 10,000 again, so the record has to be filled afresh before each row.
    if (!tax) {
        PrnMitumori.税抜計.clear();
        PrnMitumori.消費税.clear();
    }
    QVERIFY(AddPlainLines(3));
    auto r = Make(TypeA5);
    const Document d = r->run();
    const Page& p = d.pages[0];
    QCOMPARE(p.find("txtNo")->text, QStringLiteral("1024"));
    QCOMPARE(p.find("txtCday")->text, QStringLiteral("令和 06年04月01日"));
    QCOMPARE(p.find("txt顧客名")->text, QStringLiteral("株式会社山田商店"));
    QCOMPARE(p.find("txt敬称")->text, QStringLiteral("御中"));
    // The report puts the yen sign in front of the text it is given, and must leave it out when
    // there is no total.
    QCOMPARE(p.find("txt合計金額")->text, total.isEmpty() ? QString() : QStringLiteral("¥") + total);
    QCOMPARE(p.find("lbl下記")->text, QStringLiteral("下記のとおりお見積り申し上げます"));
    QCOMPARE(p.find("Lbl税メッセージ") != nullptr, note);
    // The date and number frame, the heading band, its rules and heads where the first page has them.
    QCOMPARE(p.find("Shape3")->rect, QRectF(L + 7140, T + 590, 3048, 600));
    QCOMPARE(p.find("Line26")->p1, QPointF(L + 7840, T + 590));
    QCOMPARE(p.find("Line26")->p2, QPointF(L + 7840, T + 1190));
    // The band ends at 2820 + 425 = 3245, which is where its upright rules end as well. The first
    // row follows at 3270, the height of the first page's header.
    QCOMPARE(p.find("Shタイトル")->rect, QRectF(L + 90, T + 2820, 10080, 425));
    for (const char* n : {"Line22", "Line23", "Line24", "Line25"}) {
        QCOMPARE(p.find(n)->p1.y(), T + 2820);
        QCOMPARE(p.find(n)->p2.y(), T + 3245);
    }
    for (const char* n : {"lbl商品名", "lbl数量", "lbl単位", "lbl単価", "lbl金額"})
        QCOMPARE(p.find(n)->rect.top(), T + 2860);
    QCOMPARE(FirstRowTop(p), T + 3270);
    // With tax lines, the net total, tax and grand total stand 300 twips apart, at 1850, 2150 and
    // 2450.
    if (tax) {
        QCOMPARE(p.find("txt税抜計")->text, QStringLiteral("100,000"));
        QCOMPARE(p.find("txt税額")->text, QStringLiteral("10,000"));
        QCOMPARE(p.find("txt税抜計")->rect.topLeft(), QPointF(L + 1200, T + 1850));
        QCOMPARE(p.find("txt税額")->rect.topLeft(), QPointF(L + 1200, T + 2150));
        QCOMPARE(p.find("txt合計金額")->rect, QRectF(L + 1200, T + 2450, 2622, 320));
        QCOMPARE(p.find("lbl税抜計")->rect, QRectF(L + 90, T + 1850, 1346, 300));
        QCOMPARE(p.find("lbl税")->rect, QRectF(L + 90, T + 2150, 1346, 300));
        QCOMPARE(p.find("lbl合計")->rect, QRectF(L + 90, T + 2450, 1346, 300));
        // The rule at its designed height, between the tax and the total.
        QCOMPARE(p.find("Line合計")->p1, QPointF(L + 283, T + 2409));
        QCOMPARE(p.find("Line合計")->p2, QPointF(L + 3500, T + 2409));
    } else {
        // The two labels are left out altogether, but the amount boxes stay in the document with
        // empty text. The grand total moves up to where the net total was, and its rule goes from
        // 2409 to 2190.
        QVERIFY(!p.find("lbl税") && !p.find("lbl税抜計"));
        QVERIFY(p.find("txt税抜計")->text.isEmpty() && p.find("txt税額")->text.isEmpty());
        QCOMPARE(p.find("txt合計金額")->rect, QRectF(L + 800, T + 1860, 2622, 320));
        QCOMPARE(p.find("lbl合計")->rect.top(), T + 1850);
        QCOMPARE(p.find("Line合計")->p1, QPointF(L + 283, T + 2190));
        QCOMPARE(p.find("Line合計")->p2, QPointF(L + 3500, T + 2190));
        // The note stands at 2400, between the raised rule at 2190 and the heading band at 2820.
        if (note) {
            QCOMPARE(p.find("Lbl税メッセージ")->text, QStringLiteral("但し消費税は含まれていません。"));
            QCOMPARE(p.find("Lbl税メッセージ")->rect.top(), T + 2400);
        }
    }
    QVERIFY2(vktest::TextFitFaults(p).isEmpty(), qPrintable(vktest::TextFitFaults(p).join('\n')));
}

void TestA5fgReport::firstPageHeaderFG_data()
{
    QTest::addColumn<int>("layout");
    QTest::newRow("F") << int(TypeF);
    QTest::newRow("G") << int(TypeG);
}

void TestA5fgReport::firstPageHeaderFG()
{
    QFETCH(int, layout);
    // F and G share one first-page head, so a single set of positions serves both; only the memo
    // box in the footer is told apart below.
    const double L = 1100, T = 800;
    QVERIFY(AddPlainLines(2));
    auto r = Make(layout);
    const Document d = r->run();
    const Page& p = d.pages[0];
    QCOMPARE(p.find("txtNo")->text, QStringLiteral("1024"));
    QCOMPARE(p.find("txtCday")->text, QStringLiteral("令和 06年04月01日"));
    QCOMPARE(p.find("txt件名")->text, QStringLiteral("事務機器一式"));
    QCOMPARE(p.find("Label28")->text, QStringLiteral("件　名"));
    QCOMPARE(p.find("txt敬称")->text, QStringLiteral("御中"));
    QCOMPARE(p.find("Shape1")->rect, QRectF(L + 6930, T + 540, 3118, 709));
    QCOMPARE(p.find("Shape1")->kind, Item::Kind::RoundRect);
    QCOMPARE(p.find("Shタイトル")->rect, QRectF(L + 90, T + 2950, 9820, 425));
    for (const char* n : {"lbl商品名", "lbl単位", "lbl単価", "Lbl摘要"})
        QCOMPARE(p.find(n)->rect.top(), T + 3047);
    QCOMPARE(p.find("Line8")->p1.y(), T + 2976);
    QCOMPARE(p.find("Line1")->lineStyle, LineStyle::Dot);
    QCOMPARE(FirstRowTop(p), T + 3370);
    // No totals, tax or page subtotal on a unit-price list.
    for (const char* n : {"txt合計金額", "lbl合計", "txt税額", "txt小計", "Lbl税メッセージ"})
        QVERIFY2(!p.find(n), n);
    QCOMPARE(p.find("Shape3")->kind, Item::Kind::RoundRect);
    QCOMPARE(p.find("Label29")->text, QStringLiteral("メモ"));
    // The memo box has its own size on each of the two layouts, although the footer of the first
    // page is 975 twips high on both.
    QCOMPARE(p.find("txtメモ")->rect.size(), layout == TypeF ? QSizeF(6480, 840) : QSizeF(6448, 709));
    QVERIFY2(vktest::TextFitFaults(p).isEmpty(), qPrintable(vktest::TextFitFaults(p).join('\n')));
}

// The own company's and the customer's blocks: empty parts leave no trace.
void TestA5fgReport::blocks_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("tel");
    QTest::addColumn<QString>("fax");
    QTest::addColumn<QString>("postal");
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("customer");
    // Each part a line; the company block ends with a line break also
    // without telephone and fax.
    for (int layout : {TypeA5, TypeF, TypeG}) {
        // A code of seven digits gets its hyphen from the report: 1234567 becomes 123-4567. The
        // next entry hands over a code that has the hyphen already and must come out the same.
        QTest::addRow("%s all", Key(layout)) << layout << "06-1" << "06-2" << "1234567"
                                             << "〒765-4321\n大阪府大阪市北区2-2\nTEL 06-1 FAX 06-2\n"
                                             << "〒123-4567\n東京都千代田区1-1\n山田ビル3F\n";
        // The blank before FAX belongs to the fax part, so it stays at the start of the line when
        // there is no telephone number.
        QTest::addRow("%s fax only", Key(layout)) << layout << "" << "06-2" << "123-4567"
                                                  << "〒765-4321\n大阪府大阪市北区2-2\n FAX 06-2\n"
                                                  << "〒123-4567\n東京都千代田区1-1\n山田ビル3F\n";
        // A code that is not seven digits long is printed as it stands. Without telephone and fax
        // their line remains as an empty one, hence the two line breaks at the end.
        QTest::addRow("%s neither, short code", Key(layout)) << layout << "" << "" << "12345"
                                                             << "〒765-4321\n大阪府大阪市北区2-2\n\n"
                                                             << "〒12345\n東京都千代田区1-1\n山田ビル3F\n";
        // No postal code and no address must give an empty text, without a lone postal mark or
        // blank lines.
        QTest::addRow("%s no customer address", Key(layout)) << layout << "06-1" << "" << ""
                                                             << "〒765-4321\n大阪府大阪市北区2-2\nTEL 06-1\n"
                                                             << "";
    }
}

void TestA5fgReport::blocks()
{
    QFETCH(int, layout);
    QFETCH(QString, tel);
    QFETCH(QString, fax);
    QFETCH(QString, postal);
    QFETCH(QString, own);
    QFETCH(QString, customer);
    JisyaRec.電話番号 = tel;
    JisyaRec.FAX = fax;
    PrnMitumori.郵便番号 = postal;
    // An empty expected block also tells the test to clear the address; the data row itself brings
    // only the postal code.
    if (customer.isEmpty()) {
        PrnMitumori.住所1.clear();
        PrnMitumori.住所2.clear();
    }
    QVERIFY(AddPlainLines(1));
    // The report object is gone after this statement. The document is held by value, so the checks
    // below can still read it.
    const Document d = Make(layout)->run();
    QCOMPARE(d.text(0, "txt自社情報"), own);
    QCOMPARE(d.text(0, "txt顧客情報"), customer);
    // The two names are items of their own and stay whatever is missing from the blocks under
    // them.
    QCOMPARE(d.text(0, "txt自社名"), QStringLiteral("ボック商事株式会社"));
    QCOMPARE(d.text(0, "txt顧客名"), QStringLiteral("株式会社山田商店"));
}

void TestA5fgReport::title_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QVariant>("title");
    QTest::addColumn<QVariant>("position");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("left");
    for (int layout : {TypeA5, TypeF, TypeG}) {
        // The place for 右 is also the fallback for a position that is unknown, empty or Null. On
        // A5 it differs from the designed place used without a stored row, 8200 against 8360; on F
        // and G both are 8010.
        const double right = layout == TypeA5 ? 8200 : 8010;
        // Without a row the layout's own caption is printed, and F and G have a different one from
        // A5. With a row but no title in it, all three print 見積書.
        const char* none = layout == TypeA5 ? "見積書" : "お見積書";
        QTest::addRow("%s no row", Key(layout)) << layout << false << QVariant() << QVariant() << none
                                                << (layout == TypeA5 ? 8360.0 : 8010.0);
        QTest::addRow("%s 左", Key(layout)) << layout << true << QVariant("御見積書") << QVariant("左") << "御見積書" << 140.0;
        QTest::addRow("%s 中央", Key(layout)) << layout << true << QVariant("見積") << QVariant("中央") << "見積" << 3900.0;
        QTest::addRow("%s 右", Key(layout)) << layout << true << QVariant("見積") << QVariant("右") << "見積" << right;
        QTest::addRow("%s other position", Key(layout)) << layout << true << QVariant("見積") << QVariant("上") << "見積"
                                                         << right;
        QTest::addRow("%s empty title and position", Key(layout)) << layout << true << QVariant("") << QVariant("")
                                                                   << "見積書" << right;
        QTest::addRow("%s Null title", Key(layout)) << layout << true << QVariant() << QVariant() << "見積書" << right;
    }
}

// The title, and the fonts of the four blocks with and without a stored row.
void TestA5fgReport::title()
{
    QFETCH(int, layout);
    QFETCH(bool, stored);
    QFETCH(QVariant, title);
    QFETCH(QVariant, position);
    QFETCH(QString, caption);
    QFETCH(double, left);
    const double L = layout == TypeA5 ? 900 : 1100;
    // The fonts are stored with each title case. Only one font name is really given; the others
    // are left out or empty, to show that a size can be changed without touching the designed
    // font.
    if (stored)
        QVERIFY(StoreLayoutRow(Key(layout), {{"タイトル1", title},
                                             {"タイトル位置", position},
                                             {"自社名サイズ", 13},
                                             {"自社名フォント", "ＭＳ ゴシック"},
                                             {"自社情報サイズ", 9.5},
                                             {"顧客名サイズ", 18},
                                             {"顧客情報サイズ", 10},
                                             {"顧客情報フォント", ""}}) > 0);
    QVERIFY(AddPlainLines(1));
    const Document d = Make(layout)->run();
    const Item* t = d.find(0, "lblタイトル");
    QCOMPARE(t->text, caption);
    QCOMPARE(t->rect.left(), L + left);
    // The title keeps its font in every case, since the stored sizes and names are for the four
    // blocks only.
    QCOMPARE(t->font, (Font{"ＭＳ Ｐゴシック", 18, true}));
    auto font = [&](const char* n) { return d.find(0, n)->font; };
    const QString mincho = QStringLiteral("ＭＳ Ｐ明朝");
    if (stored) {
        // Bold comes from the design and has to survive a change of name and size.
        QCOMPARE(font("txt自社名"), (Font{"ＭＳ ゴシック", 13, true}));
        QCOMPARE(font("txt自社情報"), (Font{mincho, 9.5}));
        QCOMPARE(font("txt顧客名"), (Font{mincho, 18}));
        QCOMPARE(font("txt顧客情報"), (Font{mincho, 10}));  // an empty name keeps the designed font
    } else if (layout == TypeA5) {
        QCOMPARE(font("txt自社名"), (Font{mincho, 16, true}));
        QCOMPARE(font("txt自社情報"), (Font{mincho, 10}));
        QCOMPARE(font("txt顧客名"), (Font{mincho, 14}));
        QCOMPARE(font("txt顧客情報"), (Font{mincho, 12}));
    } else {
        QCOMPARE(font("txt自社名"), (Font{mincho, 16, true}));
        QCOMPARE(font("txt自社情報"), (Font{mincho, 11}));
        QCOMPARE(font("txt顧客名"), (Font{mincho, 16}));
        QCOMPARE(font("txt顧客情報"), (Font{mincho, 12}));
    }
}

// ---- later pages -----------------------------------------------------------------------

void TestA5fgReport::continuationHeader_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QStringList>("header");  // what a later page's header prints
    QTest::addColumn<double>("bandTop");
    QTest::addColumn<double>("headsTop");
    QTest::addColumn<QStringList>("footer");  // what a later page's footer prints
    QTest::newRow("A5") << int(TypeA5)
                        << QStringList{"Shタイトル", "Line22", "Line23", "Line24", "Line25", "lbl商品名", "lbl数量",
                                       "lbl単位", "lbl単価", "lbl金額"}
                        << 380.0 << 430.0
                        << QStringList{"Label19", "Label20", "Field1", "tcp", "lbl小計", "txt小計", "Line20"};
    // One list serves F and G, whose later pages differ in row height and footer height but not in
    // what they print around the rows.
    const QStringList fgHeader{"Shタイトル", "Line8", "Line10", "Line11", "lbl商品名", "lbl単位", "lbl単価", "Lbl摘要"};
    const QStringList fgFooter{"Label19", "Label20", "Field1", "tcp"};
    QTest::newRow("F") << int(TypeF) << fgHeader << 500.0 << 600.0 << fgFooter;
    QTest::newRow("G") << int(TypeG) << fgHeader << 500.0 << 600.0 << fgFooter;
}

void TestA5fgReport::continuationHeader()
{
    QFETCH(int, layout);
    QFETCH(QStringList, header);
    QFETCH(double, bandTop);
    QFETCH(double, headsTop);
    QFETCH(QStringList, footer);
    const LayoutShape shape = ShapeOf(layout);
    // One line more than two full pages, so 29, 72 or 38 lines. That gives a full second page and
    // a third with a single row, and the loop below checks both kinds.
    QVERIFY(AddPlainLines(shape.rowsFirst + shape.rowsNext + 1));
    const Document d = Make(layout)->run();
    QCOMPARE(d.pageCount(), 3);
    for (int p = 1; p < 3; ++p) {
        const Page& page = d.pages[p];
        // Comparing the complete lists also proves what is absent: a title, customer block or memo
        // repeated on a later page would be an extra name.
        QCOMPARE(SectionNames(page, "PageHeader"), Sorted(header));
        QCOMPARE(SectionNames(page, "PageFooter"), Sorted(footer));
        QCOMPARE(Head(page, "Shタイトル")->rect.top(), shape.baseTop + bandTop);
        QCOMPARE(Head(page, "lbl商品名")->rect.top(), shape.baseTop + headsTop);
        const Item* rule = Head(page, layout == TypeA5 ? "Line22" : "Line8");
        QCOMPARE(rule->p1.y(), shape.baseTop + bandTop);
        // The band is 425 twips high on later pages too, and the rules cross all of it.
        QCOMPARE(rule->p2.y(), shape.baseTop + bandTop + 425);
        // The rows start under the short header; none runs into the footer.
        QCOMPARE(FirstRowTop(page), shape.baseTop + shape.headerLater);
        QVERIFY(page.findAll("Line2").last()->p1.y() <= page.find("Field1")->rect.top());
    }
}

// ---- colours --------------------------------------------------------------------------

void TestA5fgReport::colours_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("stored");
    for (int layout : {TypeA5, TypeF, TypeG}) {
        QTest::addRow("%s no row", Key(layout)) << layout << false;
        QTest::addRow("%s rule colour", Key(layout)) << layout << true;
    }
}

void TestA5fgReport::colours()
{
    QFETCH(int, layout);
    QFETCH(bool, stored);
    // Stored colours have red in the lowest byte and green in the middle one, so this is a green
    // of 160 without red or blue.
    const qint64 rule = 0x00A000;
    if (stored)
        QVERIFY(StoreLayoutRow(Key(layout), {{"白紙罫線色", rule}}) > 0);
    const QColor expected = stored ? Win(rule) : QColor(Qt::black);
    QVERIFY(AddPlainLines(2));
    const Document d = Make(layout)->run();
    const Page& p = d.pages[0];
    // These labels follow the rule colour. A label missing from this list is expected in black by
    // the loop below, so one added to the design has to be entered here if it is to be coloured.
    QStringList ruled = layout == TypeA5
        ? QStringList{"lblタイトル", "lbl下記", "lbl商品名", "lbl数量", "lbl単位", "lbl単価", "lbl金額", "lbl日付",
                      "lbl番号", "lbl合計", "lbl税", "lbl税抜計", "Label19", "lbl小計", "lblメモ"}
        : QStringList{"lblタイトル", "Label2", "lbl商品名", "lbl単位", "lbl単価", "Lbl摘要"};
    for (const QString& n : ruled)
        QVERIFY2(p.find(n) && p.find(n)->color == expected, qPrintable(n));
    // The loop can only judge items it meets, so a rule that was never drawn would go unnoticed;
    // the counts after it close that gap.
    int lines = 0, shapes = 0;
    for (const Item& it : p.items) {
        if (it.kind == Item::Kind::Line) {
            ++lines;
            QVERIFY2(it.color == expected, qPrintable(it.name));
        } else if (it.kind == Item::Kind::Rect || it.kind == Item::Kind::RoundRect) {
            ++shapes;
            QVERIFY2(it.color == expected, qPrintable(it.name));
        } else if (it.kind == Item::Kind::Text && !ruled.contains(it.name)) {
            // Text boxes and the other labels black, A5's "/ " in its own colour.
            const QColor own = it.name == "Label20" && layout == TypeA5 ? Win(0x475034) : QColor(Qt::black);
            QVERIFY2(it.color == own, qPrintable(it.name));
        }
    }
    // Every rule and frame of the design, the rows' rules once a row.
    const int rowRules = layout == TypeA5 ? 7 : 6;
    // The design's rules include one row's worth, which is taken out and put back once for each of
    // the two rows: 17 - 7 + 14 = 24 on A5, 13 - 6 + 12 = 19 on F and G.
    QCOMPARE(lines, (layout == TypeA5 ? 17 : 13) - rowRules + 2 * rowRules);
    // A5 has the date and number frame and the heading band; F and G have one frame more.
    QCOMPARE(shapes, layout == TypeA5 ? 2 : 3);
}

// ---- launchers -------------------------------------------------------------------------

void TestA5fgReport::launchers_data()
{
    QTest::addColumn<int>("layout");
    // The 30 lines split into 10 + 18 + 2 on A5, fit the 31 rows of F's first page, and make 16 +
    // 14 on G.
    QTest::addColumn<int>("pages");  // for 30 lines
    QTest::newRow("A5 Type A") << int(TypeA5) << 3;
    QTest::newRow("A4 Type F") << int(TypeF) << 1;
    QTest::newRow("A4 Type G") << int(TypeG) << 2;
}

// The launchers run the layout's report on its own sheet: the preview and
// the printer take the custom A5 sheet as it is.
void TestA5fgReport::launchers()
{
    QFETCH(int, layout);
    QFETCH(int, pages);
    QVERIFY(StoreLayoutRowForLauncher(Key(layout), {{"タイトル1", "テスト見積"}}));
    QVERIFY(AddPlainLines(30));
    // RunLauncher gets the launcher as a function pointer and gives back what was shown, which
    // sheets were used and which messages came up, so the checks need no window of their own.
    const LauncherRun run = RunLauncher(layout == TypeA5 ? &ExePrnA5 : layout == TypeF ? &ExePrnA4F : &ExePrnA4G);
    QCOMPARE(run.previewKinds, QStringList{"preview"});
    QCOMPARE(run.shown.pageCount(), pages);
    QCOMPARE(run.shown.text(0, "lblタイトル"), QStringLiteral("テスト見積"));
    // A stored row has an index above 0. The cache entry behind it must belong to this layout, or
    // the report would have printed with another layout's settings.
    QVERIFY(run.formIdx > 0);
    QCOMPARE(PrnFormCache[run.formIdx].型番, QString::fromUtf8(Key(layout)));
    // The A5 sheet is half an A4 sheet, 297 / 2 = 148.5 mm high, and lies wide.
    const QSizeF mm = layout == TypeA5 ? QSizeF(210, 148.5) : QSizeF(210, 297);
    QVERIFY2(SheetFault(run.previewSheet, mm).isEmpty(), qPrintable(SheetFault(run.previewSheet, mm)));

    // Printing goes through the printer dialog on the same sheet; a cancel prints nothing.
    QCOMPARE(run.printKinds, QStringList{"printer"});
    QVERIFY2(SheetFault(run.printerSheet, mm).isEmpty(), qPrintable(SheetFault(run.printerSheet, mm)));
    QCOMPARE(run.printMessages, QStringList());
}

// Makes the main function that runs the slots. The moc output is included after it because the
// Q_OBJECT class is defined in this source and not in a header; without it the test does not link.
QTEST_MAIN(TestA5fgReport)
#include "tst_a5fgreport.moc"
