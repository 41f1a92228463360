// The report kit: event order, pagination, layout actions, page fields,
// changes from events, formats, colours, paper and data sources, asserted
// through the page model of real runs over SQLite work tables.
#include "common/TestReport.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/report/Format.h"
#include "support/FormatCases.h"

#include <QFontDatabase>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QtTest>

using namespace vk::rpt;
using rpttest::DesignSmall;
using rpttest::TestReport;
using rpttest::Texts;
using rpttest::WorkFile;

namespace {

// The first page of a document drawn on a white image of its paper at a
// resolution (dots an inch).
QImage paintedAt(const Document& d, int dpi)
{
    // Paper is measured in twips, 1440 to the inch, so a 1440 x 1440 sheet at 96 dots an inch
    // becomes 96 x 96 pixels, and 4320 x 1440 at 600 becomes 1800 x 600.
    QImage img(qRound(d.paper.width() * dpi / 1440), qRound(d.paper.height() * dpi / 1440), QImage::Format_RGB32);
    // The image must carry the same resolution as its pixel size, since a painter takes its dots
    // an inch from here. An inch is 0.0254 m, so 96 dots an inch are stored as 3780 dots a metre.
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    // A new QImage holds undefined pixels. White also counts as zero in the tests that add up ink
    // as 255 minus the grey value.
    img.fill(Qt::white);
    QPainter p(&img);
    d.paintPage(p, 0);
    return img;
}

}  // namespace

// Qt Test runs each private slot as a test and fills its table from the slot of the same name
// ending in _data. The object holds no fields: each test builds its own work file, report or
// document, so the tests do not depend on their order. Most follow one path: design the report,
// hook its events, set the data source, run it, then compare the event log and the items placed on
// each page.
class TestReportKit : public QObject {
    Q_OBJECT
private slots:
    void eventOrderAndOverflowRow();
    void pageNumberAndPageCount();
    void blankRowsByLayoutAction_data();
    void blankRowsByLayoutAction();
    void rowLimitWithNewPageAndStop();
    void stopAndCancel();
    void changesFromEventsPersist();
    void formats_data();
    void formats();
    void sharedFormatTableOnBoundBoxes_data();
    void sharedFormatTableOnBoundBoxes();
    void printedText_data();
    void printedText();
    void linesShapesAndColours();
    void lineWeightsPrintThicker();
    void boldShowsWithoutABoldFace();
    void headerGrowsToHoldItsControls_data();
    void headerGrowsToHoldItsControls();
    void paperSizes_data();
    void paperSizes();
    void dataSources();
    void dataSourceFailure();
    void columnsAcrossThenDown();
};

// Pins the order of the events against the placing of rows. Between margins, header and footer
// 5000 - 1000 - 1000 - 500 = 2500 twips are left, which hold three rows of 800 (2400) but not a
// fourth (3200).
void TestReportKit::eventOrderAndOverflowRow()
{
    WorkFile wf(5);
    QVERIFY(wf.ok);
    TestReport r;
    DesignSmall(r);
    r.setDataSource(wf.db, QString::fromUtf8("w明細"));
    const Document d = r.run();
    const QStringList expected = {
        "RS",   "PH1",  "DF:1", "BP:1", "DF:2", "BP:2", "DF:3", "BP:3",
        // the fourth row no longer fits: formatted before page 1's footer,
        // placed after page 2's header
        "DF:4", "PF1",  "PH2",  "BP:4", "DF:5", "BP:5", "DF:eof", "PF2", "RE"};
    // Row 4 is formatted once only, although it moves to page 2; a second DF:4 after PH2 would run
    // the report's own counters twice. The detail is also formatted once past the last record, and
    // as no event asks for a layout action there, no BP follows.
    QCOMPARE(r.log, expected);
    QCOMPARE(d.pageCount(), 2);
    QCOMPARE(Texts(d, 0, "txtNo"), QStringList({"1", "2", "3"}));
    QCOMPARE(Texts(d, 1, "txtNo"), QStringList({"4", "5"}));
    QCOMPARE(Texts(d, 1, QString::fromUtf8("txt金額")), QStringList({"4,000", "5,000"}));
    // Rows stack under the header; the footer sits on the bottom margin.
    QCOMPARE(d.find(1, "txtNo", 0)->rect, QRectF(500, 1500, 1000, 300));
    // The second row starts one detail height below the first: 1500 + 800.
    QCOMPARE(d.find(1, "txtNo", 1)->rect.top(), 2300.0);
    // The third row starts at 1500 + 2 * 800, and its rule lies 790 below that, at 3890.
    QCOMPARE(d.find(0, "Line1", 2)->p1, QPointF(500, 1500 + 1600 + 790));
    // The footer band starts at 5000 - 500 - 500 = 4000 whatever the number of rows above it, and
    // the field lies 100 lower.
    QCOMPARE(d.find(0, "Field1")->rect.top(), 5000.0 - 500 - 500 + 100);
}

// Seven rows make pages of 3, 3 and 1. Page 1 must already show the total of 3, which is settled
// only when the last row has been placed, so the count has to reach pages laid out earlier, in the
// header as well as in the footer.
void TestReportKit::pageNumberAndPageCount()
{
    WorkFile wf(7);
    QVERIFY(wf.ok);
    TestReport r;
    DesignSmall(r);
    // "Page n/ m" in the header as well.
    r.PageHeader.addLabel("Label19", "Page  ", 6000, 0, 600, 300);
    r.PageHeader.addTextBox("Cp", 6600, 0, 300, 300)->summary = Summary::PageNumber;
    r.PageHeader.addLabel("Label20", "/ ", 6900, 0, 200, 300);
    r.PageHeader.addTextBox("Tp", 7100, 0, 300, 300)->summary = Summary::PageCount;
    QStringList seenInFooter;
    // Reads the number inside the event, not from the finished page: the footer of a page must
    // still see its own number, not that of the page to come.
    r.onFooter = [&](TestReport& rep) { seenInFooter << QString::number(rep.pageNumber()); };
    r.setDataSource(wf.db, QString::fromUtf8("w明細"));
    const Document d = r.run();
    QCOMPARE(d.pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        // Pages are indexed from 0 in the document, while the printed numbers start at 1.
        QCOMPARE(d.text(p, "Field1"), QString::number(p + 1));
        QCOMPARE(d.text(p, "Field2"), QString("3"));
        QCOMPARE(QStringList({d.text(p, "Label19"), d.text(p, "Cp"), d.text(p, "Label20"),
                              d.text(p, "Tp")}),
                 QStringList({"Page  ", QString::number(p + 1), "/ ", "3"}));
    }
    QCOMPARE(seenInFooter, QStringList({"1", "2", "3"}));
    QCOMPARE(Texts(d, 2, "txtNo"), QStringList({"7"}));
}

// Blank ruled rows after the data through the layout action, as the
// estimate reports fill their last page.
void TestReportKit::blankRowsByLayoutAction_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("action");
    // Both lists have one entry for each page, so the length of dataPerPage is also the page count
    // expected.
    QTest::addColumn<QList<int>>("dataPerPage");
    QTest::addColumn<QList<int>>("blankPerPage");
    // Past the last record, fill prints the section and moves down, and the event comes again
    // until the page is full. The other combination leaves out PrintSection, so the pass leaves
    // nothing on the page.
    const int fill = MoveLayout | PrintSection;
    const int skip = MoveLayout | NextRecord;
    // Two data rows on page 2 leave room for one more of the three, hence one blank.
    QTest::newRow("5 rows: blanks fill page 2") << 5 << fill << QList<int>{3, 2} << QList<int>{0, 1};
    // Three rows use 2400 of the 2500 twips, so the first blank does not fit. It must end the run,
    // not move on to page 2 as a data row would.
    QTest::newRow("3 rows: a full page opens no blank page") << 3 << fill << QList<int>{3}
                                                              << QList<int>{0};
    // With an empty table the very first detail pass is already past the end, and the page takes
    // three blanks.
    QTest::newRow("no rows: one page of blanks") << 0 << fill << QList<int>{0} << QList<int>{3};
    QTest::newRow("move and next: nothing printed after the data")
        << 5 << skip << QList<int>{3, 2} << QList<int>{0, 0};
}

void TestReportKit::blankRowsByLayoutAction()
{
    QFETCH(int, rows);
    QFETCH(int, action);
    QFETCH(QList<int>, dataPerPage);
    QFETCH(QList<int>, blankPerPage);
    WorkFile wf(rows);
    QVERIFY(wf.ok);
    TestReport r;
    DesignSmall(r);
    int eofPasses = 0;
    r.onFormat = [&](TestReport& rep) {
        // Rows with data leave the layout action alone; only the passes past the end ask for one.
        if (!rep.dataEof())
            return;
        ++eofPasses;
        // Clear the detail's fields as the reports do, then ask for the action.
        for (Control* c : rep.Detail.controls()) {
            // The kind is tested before the static_cast below, which checks nothing itself.
            // Emptying the text matters for the counts further down, where an empty txtNo is what
            // tells a blank row from a data row.
            if (c->name().startsWith("txt") && c->kind() == Control::Kind::TextBox) {
                static_cast<TextBox*>(c)->value = 0;
                static_cast<TextBox*>(c)->text.clear();
            }
        }
        rep.layoutAction = action;
    };
    r.setDataSource(wf.db, QString::fromUtf8("w明細"));
    const Document d = r.run();
    // A failed QCOMPARE leaves the test function, so the loop below cannot index the expected
    // lists past their end.
    QCOMPARE(d.pageCount(), dataPerPage.size());
    for (int p = 0; p < d.pageCount(); ++p) {
        const QStringList nos = Texts(d, p, "txtNo");
        // A null QString equals an empty one, so this counts the rows whose number was cleared.
        QCOMPARE(nos.count(QString()), blankPerPage[p]);
        QCOMPARE(nos.size() - nos.count(QString()), dataPerPage[p]);
        // Every printed row, blank or not, carries its rule.
        QCOMPARE(d.pages[p].findAll("Line1").size(), nos.size());
    }
    // Shows that the event really ran past the end; without such a pass the action under test
    // would never have been asked for.
    QVERIFY(eofPasses >= 1);
    QCOMPARE(r.log.last(), QString("RE"));
}

// The estimate reports' paging: a row limit per page by a new page before
// the row, and a stop when a row would fall after the counted pages.
void TestReportKit::rowLimitWithNewPageAndStop()
{
    // Traced: rows 1 and 2 fill the limit of page 1, and row 3 finds the count at 2 and opens page
    // 2. Rows 3 and 4 and one blank bring the count to 3 there. The next pass finds the limit
    // reached and total (1) below pageNo (2), so it stops the run.
    WorkFile wf(4);
    QVERIFY(wf.ok);
    TestReport r;
    DesignSmall(r);
    r.Detail.height = 300;  // ten would fit; the limits are 2 and 3
    // The table holds more rows than the counted page total: the run stops
    // at the first row that would open a page after the last counted one.
    int rowCount = 0, pageNo = 0;
    const int first = 2, next = 3, total = 1;
    // Counted by the header event, so pageNo is 1 before the first row is formatted and becomes 2
    // only after row 3 has asked for its new page.
    r.onHeader = [&](TestReport&) { ++pageNo; };
    r.onFormat = [&](TestReport& rep) {
        const int limit = pageNo == 1 ? first : next;
        if (rowCount < limit) {
            // Takes back the Before set for an earlier row, since changes made in events stay on
            // the report. Left in place, it would send row 4 to a page of its own.
            rep.Detail.newPage = NewPage::None;
        } else if (total >= pageNo) {
            // Set to zero before the row is placed: its BeforePrint comes after the page change
            // and counts it as the first row of the new page.
            rowCount = 0;
            rep.Detail.newPage = NewPage::Before;
        } else {
            // Returns before the blank row is prepared, so the stopped pass asks for no printing.
            rep.stop();
            return;
        }
        if (rep.dataEof()) {
            rep.textBox("txtNo")->text.clear();
            rep.layoutAction = MoveLayout | PrintSection;
        }
    };
    // Counts in BeforePrint because only placed rows reach it; the pass that ends in stop() is
    // formatted but not counted.
    r.onBeforePrint = [&](TestReport&) { ++rowCount; };
    r.setDataSource(wf.db, QString::fromUtf8("w明細"));
    const Document d = r.run();
    QCOMPARE(d.pageCount(), 2);
    QCOMPARE(Texts(d, 0, "txtNo"), QStringList({"1", "2"}));
    QCOMPARE(Texts(d, 1, "txtNo"), QStringList({"3", "4", ""}));
    // The last DF:eof has no BP after it: that is the stopped pass. Page 2 still gets its footer,
    // and the end event still comes.
    QCOMPARE(r.log.mid(r.log.size() - 3), QStringList({"DF:eof", "PF2", "RE"}));
    // The field shows the pages really made, not the report's own total of 1.
    QCOMPARE(d.text(1, "Field2"), QString("2"));
}

// Sets two ways of ending a run against each other: stop() keeps what has been placed so far,
// while cancel() throws away all pages. The end event comes after both.
void TestReportKit::stopAndCancel()
{
    WorkFile wf(6);
    QVERIFY(wf.ok);
    {
        // Stop while the second row is formatted: it is not placed, the page
        // still gets its footer and the run ends.
        TestReport r;
        DesignSmall(r);
        r.onFormat = [](TestReport& rep) {
            if (rep.current() == "2")
                rep.stop();
        };
        r.setDataSource(wf.db, QString::fromUtf8("w明細"));
        const Document d = r.run();
        QCOMPARE(d.pageCount(), 1);
        QCOMPARE(Texts(d, 0, "txtNo"), QStringList({"1"}));
        QCOMPARE(r.log, QStringList({"RS", "PH1", "DF:1", "BP:1", "DF:2", "PF1", "RE"}));
        QCOMPARE(d.text(0, "Field2"), QString("1"));
    }
    {
        TestReport r;
        DesignSmall(r);
        // Stopping in the start event comes before any page is opened, so there is neither header
        // nor footer and the document is empty.
        r.onStart = [](TestReport& rep) { rep.stop(); };
        r.setDataSource(wf.db, QString::fromUtf8("w明細"));
        QCOMPARE(r.run().pageCount(), 0);
        QCOMPARE(r.log, QStringList({"RS", "RE"}));
    }
    {
        TestReport r;
        DesignSmall(r);
        // By row 5, page 1 is complete and row 4 stands on page 2, yet the cancelled run must
        // return no pages at all.
        r.onFormat = [](TestReport& rep) {
            if (rep.current() == "5")
                rep.cancel();
        };
        r.setDataSource(wf.db, QString::fromUtf8("w明細"));
        QCOMPARE(r.run().pageCount(), 0);
        QCOMPARE(r.log.last(), QString("RE"));
        QTemporaryDir dir;
        // After the cancelled run, writing a PDF must report failure and leave no file behind, not
        // even an empty one.
        QVERIFY(!r.writePdf(dir.filePath("x.pdf")));
        QVERIFY(!QFile::exists(dir.filePath("x.pdf")));
    }
}

// Events change the report's own controls and sections, and nothing is set back for the next row
// or page. Each printed item, however, keeps the look its control had when it was placed, so
// earlier rows and pages stay as they were.
void TestReportKit::changesFromEventsPersist()
{
    WorkFile wf(8);
    QVERIFY(wf.ok);
    TestReport r;
    DesignSmall(r);
    auto* memo = r.PageFooter.addLabel(QString::fromUtf8("lblメモ"), QString::fromUtf8("メモ"), 0, 0,
                                       500, 300);
    auto* frame = r.PageHeader.addShape("Shape1", 0, 496, 9000, 425);
    Q_UNUSED(memo);
    // The start event comes before the first header is laid out, so page 1 already uses the new
    // height and position.
    r.onStart = [](TestReport& rep) {
        rep.shape("Shape1")->top = 500;  // moved once at the start
        rep.PageHeader.height = 1200;
    };
    // Page 3 is left alone on purpose: it can show the changes only if they last. The height set
    // here also counts for page 2 itself, whose header is just being formatted.
    r.onHeader = [](TestReport& rep) {
        if (rep.pageNumber() == 2) {  // only page 2 changes things
            rep.label("lblTitle")->visible = false;
            rep.label(QString::fromUtf8("lblメモ"))->visible = false;
            rep.PageHeader.height = 400;
        }
    };
    r.onFormat = [](TestReport& rep) {
        if (rep.current() == "2") {
            TextBox* t = rep.textBox(QString::fromUtf8("txt名称"));
            t->font.size = 10.5;
            t->font.bold = true;
            t->foreColor = 0x0000FF;  // red in Windows RGB
        }
    };
    // 1200 high, the first header leaves room for two rows; 400 high, the
    // later ones for three.
    r.setDataSource(wf.db, QString::fromUtf8("w明細"));
    const Document d = r.run();
    QCOMPARE(frame->top, 500.0);
    // With a header of 1200 there are 2300 twips for rows, enough for two; with 400 there are
    // 3100, enough for three. Eight rows therefore split into 2 + 3 + 3.
    QCOMPARE(d.pageCount(), 3);
    QVERIFY(d.find(0, "lblTitle"));
    QVERIFY(d.find(0, QString::fromUtf8("lblメモ")));
    for (int p = 1; p < 3; ++p) {
        QVERIFY(!d.find(p, "lblTitle"));
        QVERIFY(!d.find(p, QString::fromUtf8("lblメモ")));
        QCOMPARE(d.find(p, "txtNo")->rect.top(), 500.0 + 400);
        // The shape keeps its top of 500 although the band is now only 400 high. It is still
        // printed, below the band's end, and does not push the rows down.
        QCOMPARE(d.find(p, "Shape1")->rect.top(), 500.0 + 500);
    }
    QCOMPARE(d.find(0, "txtNo")->rect.top(), 500.0 + 1200);
    QCOMPARE(Texts(d, 0, "txtNo"), QStringList({"1", "2"}));
    QCOMPARE(Texts(d, 1, "txtNo"), QStringList({"3", "4", "5"}));
    // Row 1 was placed before the change made at row 2, so it must still have the 9-point black
    // text.
    const Item* first = d.find(0, QString::fromUtf8("txt名称"), 0);
    QCOMPARE(first->font.size, 9.0);
    QCOMPARE(first->color, QColor(Qt::black));
    // From row 2 on, every row keeps the change.
    for (const Item* it : {d.find(0, QString::fromUtf8("txt名称"), 1),
                           d.find(2, QString::fromUtf8("txt名称"), 1)}) {
        // find() gives null for an item that is not on the page, so this comes before the reads
        // below. The two items are rows 2 and 7.
        QVERIFY(it);
        QCOMPARE(it->font.size, 10.5);
        QVERIFY(it->font.bold);
        QCOMPARE(it->color, QColor(255, 0, 0));
    }
}

void TestReportKit::formats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("#,##0 thousands") << QVariant(1234567.0) << "#,##0" << "1,234,567";
    QTest::newRow("#,##0 zero prints 0") << QVariant(0) << "#,##0" << "0";
    // Half goes up, not to the even neighbour, which would give 2.
    QTest::newRow("#,##0 rounds half up") << QVariant(2.5) << "#,##0" << "3";
    QTest::newRow("#,##0 negative") << QVariant(-1234.4) << "#,##0" << "-1,234";
    QTest::newRow("#,### zero prints nothing") << QVariant(0.0) << "#,###" << "";
    QTest::newRow("#,### rounds to whole") << QVariant(1234.5) << "#,###" << "1,235";
    // Rounding comes before the test for zero: 0.4 becomes 0, and # prints no digit for it.
    QTest::newRow("#,### small rounds to nothing") << QVariant(0.4) << "#,###" << "";
    QTest::newRow("#,##0.00 two decimals") << QVariant(1200) << "#,##0.00" << "1,200.00";
    QTest::newRow("#,##0.00 zero") << QVariant(0) << "#,##0.00" << "0.00";
    // As a double, 1.005 lies slightly below its decimal value, so rounding the binary number
    // would give 1.00. The expected 1.01 needs rounding by the decimal digits.
    QTest::newRow("#,##0.00 decimal rounding") << QVariant(1.005) << "#,##0.00" << "1.01";
    QTest::newRow("#,##0.00 of a formatted text") << QVariant("2.50") << "#,##0.00" << "2.50";
    // Text that reads as a number, grouping commas included, is converted and formatted again;
    // other text, such as the blanks and the word below, passes unchanged.
    QTest::newRow("#,### of a grouped text") << QVariant("1,200.00") << "#,###" << "1,200";
    QTest::newRow("### long zero") << QVariant(0) << "###,###,###,###" << "";
    QTest::newRow("### long") << QVariant(123456789012.0) << "###,###,###,###"
                              << "123,456,789,012";
    QTest::newRow("### long negative") << QVariant(-5000) << "###,###,###,###" << "-5,000";
    QTest::newRow("00 pads") << QVariant("5") << "00" << "05";
    QTest::newRow("00 keeps two digits") << QVariant(25) << "00" << "25";
    QTest::newRow("00 passes blanks") << QVariant("  ") << "00" << "  ";
    QTest::newRow("text passes any pattern") << QVariant(QString::fromUtf8("式")) << "#,###"
                                             << QString::fromUtf8("式");
    QTest::newRow("empty text stays empty") << QVariant(QString()) << "#,##0.00" << "";
    // A Null that carries the type Double must not be taken for 0, which this pattern would print
    // as "0".
    QTest::newRow("Null prints nothing") << QVariant(QMetaType(QMetaType::Double)) << "#,##0" << "";
    QTest::newRow("no pattern: plain number") << QVariant(1200.0) << "" << "1200";
    // The sections are for positive, negative and zero values, in that order.
    QTest::newRow("sections: zero section") << QVariant(0) << "#,##0;(#,##0);-" << "-";
    // The negative section supplies its own sign, here the brackets, so no minus is added.
    QTest::newRow("sections: negative section") << QVariant(-12) << "#,##0;(#,##0)" << "(12)";
    // After C++ unescaping the pattern starts with two backslashes: the first makes the second a
    // literal, and one backslash is printed.
    QTest::newRow("literal prefix") << QVariant(1500) << QString::fromUtf8("\\\\#,##0")
                                    << QString::fromUtf8("\\1,500");
}

void TestReportKit::formats()
{
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(FormatNumber(value, pattern), expected);
}

void TestReportKit::sharedFormatTableOnBoundBoxes_data()
{
    // Fills the value, pattern and printed columns from a table in the test support, so the cases
    // are not repeated here.
    vktest::AddFormatRows();
}

// A text box bound to a stored amount prints it as the screen shows it.
void TestReportKit::sharedFormatTableOnBoundBoxes()
{
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, printed);
    WorkFile wf;
    QVERIFY(wf.ok);
    // The value goes through the database first. SQLite stores whole numbers in a REAL column as
    // floating point, so the box formats what comes back, not the value as given.
    QVERIFY(wf.db.exec("insert into w明細 values (1, 'x', ?)", {value}));
    TestReport r;
    r.Detail.height = 300;
    r.Detail.addTextBox("txt金額", 0, 0, 4000, 300, QString::fromUtf8("金額"))->outputFormat = pattern;
    r.setDataSource(wf.db, QString::fromUtf8("w明細"));
    QCOMPARE(Texts(r.run(), 0, QString::fromUtf8("txt金額")), QStringList{printed});
}

void TestReportKit::printedText_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // The backslash turns into a yen sign only in front of an amount; the path in the next row
    // keeps its own.
    QTest::newRow("yen before an amount") << "\\1,234,567" << QString::fromUtf8("¥1,234,567");
    QTest::newRow("backslash elsewhere") << "C:\\temp" << "C:\\temp";
    QTest::newRow("CR LF breaks lines") << QString::fromUtf8("〒123-4567\r\n東京都\r\n")
                                        << QString::fromUtf8("〒123-4567\n東京都\n");
}

void TestReportKit::printedText()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(PrintedText(in), out);
    // And through a run: a label prints the same text.
    TestReport r;
    r.PageHeader.height = 500;
    r.PageHeader.addLabel("lbl", in, 0, 0, 3000, 400);
    // A report without a data source still makes one page, so the header alone is enough here.
    QCOMPARE(r.run().text(0, "lbl"), out);
}

// Covers how design properties reach the page items: positions gain the left and top margins, and
// colours change from Windows order, with red in the lowest byte, to QColor. The report has no
// data source and makes a single page.
void TestReportKit::linesShapesAndColours()
{
    TestReport r;
    r.PageSettings.paperSize = PaperA4;
    r.PageSettings.topMargin = 800;
    r.PageSettings.leftMargin = 1100;
    r.PageHeader.height = 3000;
    r.PageHeader.backStyle = BackStyle::Normal;
    r.PageHeader.backColor = 0xE0E0E0;
    auto* solid = r.PageHeader.addLine("Line2", 90, 295, 9910, 295);
    // Read from the low byte up, 0x475034 is red 0x34, green 0x50 and blue 0x47, as compared
    // below.
    solid->lineColor = 0x475034;
    auto* dash = r.PageHeader.addLine("Line1", 71, 420, 10220, 420);
    dash->lineStyle = LineStyle::Dash;
    dash->lineWeight = 2;
    r.PageHeader.addLine("Line3", 0, 600, 100, 600)->lineStyle = LineStyle::Dot;
    auto* round = r.PageHeader.addShape("Shape2", 100, 1000, 2000, 500, ShapeStyle::RoundRect);
    round->backStyle = BackStyle::Normal;
    round->backColor = 0x72AF7B;
    round->lineColor = 0xFF0000;  // blue
    r.PageHeader.addShape("Shape3", 7157, 1417, 3048, 600);
    auto* filled = r.PageHeader.addLabel(QString::fromUtf8("Lbl小計"), QString::fromUtf8("小　計"), 7300,
                                         20, 990, 350);
    filled->backStyle = BackStyle::Normal;
    filled->backColor = 0x475034;
    filled->foreColor = 0xFFFFFF;
    filled->alignment = Align::Center;
    filled->font = {QString::fromUtf8("ＭＳ Ｐ明朝"), 12, true};
    const Document d = r.run();
    QCOMPARE(d.pageCount(), 1);
    const Item* l2 = d.find(0, "Line2");
    QCOMPARE(l2->kind, Item::Kind::Line);
    // The header starts at the margins, so 90, 295 in the design becomes 1190, 1095 on the paper.
    QCOMPARE(l2->p1, QPointF(1100 + 90, 800 + 295));
    QCOMPARE(l2->p2, QPointF(1100 + 9910, 800 + 295));
    QCOMPARE(l2->color, QColor(0x34, 0x50, 0x47));
    QCOMPARE(l2->lineStyle, LineStyle::Solid);
    QCOMPARE(d.find(0, "Line1")->lineStyle, LineStyle::Dash);
    QCOMPARE(d.find(0, "Line1")->lineWeight, 2.0);
    QCOMPARE(d.find(0, "Line3")->lineStyle, LineStyle::Dot);
    const Item* s2 = d.find(0, "Shape2");
    QCOMPARE(s2->kind, Item::Kind::RoundRect);
    QVERIFY(s2->filled);
    QCOMPARE(s2->fill, QColor(0x7B, 0xAF, 0x72));
    QCOMPARE(s2->color, QColor(0, 0, 255));
    QCOMPARE(s2->rect, QRectF(1200, 1800, 2000, 500));
    const Item* s3 = d.find(0, "Shape3");
    QCOMPARE(s3->kind, Item::Kind::Rect);
    // No back style was set on this shape, so only its outline is drawn.
    QVERIFY(!s3->filled);
    const Item* lbl = d.find(0, QString::fromUtf8("Lbl小計"));
    QVERIFY(lbl->filled);
    QCOMPARE(lbl->fill, QColor(0x34, 0x50, 0x47));
    QCOMPARE(lbl->color, QColor(Qt::white));
    QCOMPARE(lbl->align, Align::Center);
    QCOMPARE(lbl->font.name, QString::fromUtf8("ＭＳ Ｐ明朝"));
    QVERIFY(lbl->font.bold);
    // A section with a back style of Normal adds a fill item under its own name.
    const Item* band = d.find(0, "PageHeader");
    QVERIFY(band && band->kind == Item::Kind::Fill);
    QCOMPARE(band->fill, QColor(0xE0, 0xE0, 0xE0));
    // The way back must restore the number the design used.
    QCOMPARE(WinRgb(QColor(0x34, 0x50, 0x47)), qint64(0x475034));
}

void TestReportKit::lineWeightsPrintThicker()
{
    // Weight 1, 2 and 3 rules drawn at 96 dots an inch: one, two and three pixels.
    Document d;
    // One inch square, so the image is 96 x 96 pixels and 15 twips make one pixel.
    d.paper = QSizeF(1440, 1440);
    Page page;
    for (int w = 1; w <= 3; ++w) {
        Item it;
        it.kind = Item::Kind::Line;
        it.name = QStringLiteral("Line%1").arg(w);
        // The rules run from pixel 10 to 80 and lie at heights of 20, 40 and 60 pixels. The column
        // read at 48 crosses all three.
        it.p1 = QPointF(150, w * 300);
        it.p2 = QPointF(1200, w * 300);
        it.lineWeight = w;
        page.items << it;
    }
    d.pages << page;
    const QImage img = paintedAt(d, 96);
    // The ink across each rule, in pixels (antialiased edges count by their grey).
    for (int w = 1; w <= 3; ++w) {
        double ink = 0;
        // Four pixels on either side take in the thickest rule with its soft edges but stay clear
        // of the next, 20 pixels away.
        for (int y = w * 20 - 4; y <= w * 20 + 4; ++y)
            ink += (255 - qGray(img.pixel(48, y))) / 255.0;
        QVERIFY2(std::abs(ink - w) < 0.25, qPrintable(QStringLiteral("weight %1: %2 pixels").arg(w).arg(ink)));
    }
}

// A bold text of a family without a bold face (the IPA fonts) prints bold
// also where Qt draws large glyphs as outlines (the preview, a page image),
// not only in PDF.
void TestReportKit::boldShowsWithoutABoldFace()
{
    if (!QFontDatabase::families().contains("IPAPMincho"))
        QSKIP("IPAPMincho is not installed");
    Document d;
    d.paper = QSizeF(4320, 1440);
    Page page;
    for (int b = 0; b < 2; ++b) {
        Item it;
        it.name = b ? "bold" : "regular";
        // At 600 dots an inch 2.4 twips make a pixel: the regular text has pixels 42 to 875, the
        // bold one 917 to 1750.
        it.rect = QRectF(100 + b * 2100, 300, 2000, 400);
        it.text = QString::fromUtf8("小計 3,080,140");
        it.font.name = "IPAPMincho";
        it.font.size = 12;
        it.font.bold = b;
        // These items do not come from a report run, so the test lays out their text itself, once
        // text, font and box are set and before the item is copied into the page.
        LayOutText(it);
        page.items << it;
    }
    d.pages << page;
    // 600 dots an inch: 12 points are 100 pixels, drawn as outlines.
    const QImage img = paintedAt(d, 600);
    auto ink = [&](int x0, int x1) {
        double n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = x0; x < x1; ++x)
                n += (255 - qGray(img.pixel(x, y))) / 255.0;
        return n;
    };
    // Pixel 875 is where the regular text's box ends, so each sum holds the ink of one text only.
    const double regular = ink(0, 875), bold = ink(875, 1800);
    // Without ink in the regular text the comparison below would prove nothing: any bold ink at
    // all would pass.
    QVERIFY(regular > 0);
    QVERIFY2(bold > regular * 1.2, qPrintable(QString("bold %1, regular %2").arg(bold).arg(regular)));
}

void TestReportKit::headerGrowsToHoldItsControls_data()
{
    QTest::addColumn<bool>("canGrow");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<double>("rowsTop");
    QTest::addColumn<int>("rowsOnPage1");
    QTest::newRow("fixed") << false << true << 1500.0 << 3;
    // The label ends at 900 + 300 = 1200, so the band grows by 200 and the rows start at 500 +
    // 1200. That leaves 2300 twips, room for two rows instead of three.
    QTest::newRow("grows") << true << true << 1700.0 << 2;
    // A control that does not print must not make the band grow.
    QTest::newRow("hidden control") << true << false << 1500.0 << 3;
}

void TestReportKit::headerGrowsToHoldItsControls()
{
    QFETCH(bool, canGrow);
    QFETCH(bool, visible);
    QFETCH(double, rowsTop);
    QFETCH(int, rowsOnPage1);
    WorkFile w(5);
    QVERIFY(w.ok);
    TestReport r;
    DesignSmall(r);
    // A head that reaches 200 twips below the 1000-twip band.
    r.PageHeader.addLabel("lblHead", QString::fromUtf8("見出し"), 0, 900, 3000, 300)->visible = visible;
    r.PageHeader.canGrow = canGrow;
    r.setDataSource(w.db, "w明細");
    const Document d = r.run();
    QCOMPARE(d.find(0, "txtNo")->rect.top(), rowsTop);
    QCOMPARE(Texts(d, 0, "txtNo").size(), rowsOnPage1);
    QCOMPARE(Texts(d, 0, "txtNo").first(), QStringLiteral("1"));
    // Every row prints, the footer stays at the foot of the page.
    QStringList all;
    // The rows are gathered over all pages because the cases break them differently; none may be
    // lost or printed twice when the header takes up more room.
    for (int p = 0; p < d.pageCount(); ++p)
        all << Texts(d, p, "txtNo");
    QCOMPARE(all, (QStringList{"1", "2", "3", "4", "5"}));
    QCOMPARE(d.find(0, "Field1")->rect.top(), 5000.0 - 500 - 500 + 100);
}

void TestReportKit::paperSizes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("qtSize");
    QTest::addColumn<int>("qtOrientation");
    // Twips: 210 mm are 11905.5, 297 mm 16837.8, 148 mm 8390.6.
    QTest::newRow("A4 portrait") << 9 << 1 << 11905.5 << 16837.8 << int(QPageSize::A4)
                                 << int(QPageLayout::Portrait);
    // Landscape swaps the two sides of a standard sheet.
    QTest::newRow("A4 landscape") << 9 << 2 << 16837.8 << 11905.5 << int(QPageSize::A4)
                                  << int(QPageLayout::Landscape);
    QTest::newRow("A5 portrait") << 11 << 1 << 8390.6 << 11905.5 << int(QPageSize::A5)
                                 << int(QPageLayout::Portrait);
    QTest::newRow("printer default is A4") << 0 << 1 << 11905.5 << 16837.8
                                           << int(QPageSize::A4) << int(QPageLayout::Portrait);
    // A custom sheet keeps its own size, also when close to a standard one:
    // the A5 sheet is 148.5 mm high, A5 148 mm.
    QTest::newRow("custom A5 sheet lying wide") << 256 << 1 << 11905.5 << 8418.9
                                                << int(QPageSize::Custom)
                                                << int(QPageLayout::Landscape);
}

void TestReportKit::paperSizes()
{
    QFETCH(int, code);
    QFETCH(int, orientation);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(int, qtSize);
    QFETCH(int, qtOrientation);
    TestReport r;
    r.PageSettings.paperSize = code;
    r.PageSettings.orientation = Orientation(orientation);
    // Set for every case but meant for the custom code 256 only. The standard codes and the
    // printer default must ignore these sizes.
    r.PageSettings.paperWidth = 11905.5;
    r.PageSettings.paperHeight = 8418.9;
    r.PageSettings.bottomMargin = 400;
    r.PageFooter.height = 975;
    r.PageFooter.addLabel("Label19", "Page  ", 8575, 450, 567, 283);
    const Document d = r.run();
    QVERIFY(qAbs(d.paper.width() - width) < 0.5);
    QVERIFY(qAbs(d.paper.height() - height) < 0.5);
    // The document keeps the orientation as it was set, even for the wide custom sheet whose Qt
    // layout is landscape.
    QCOMPARE(d.orientation, Orientation(orientation));
    // The footer stands on the bottom margin of this paper.
    QVERIFY(qAbs(d.find(0, "Label19")->rect.top() - (height - 400 - 975 + 450)) < 0.5);
    const QPageLayout layout = d.pageLayout();
    QCOMPARE(int(layout.pageSize().id()), qtSize);
    QCOMPARE(int(layout.orientation()), qtOrientation);
    const QRectF full = layout.fullRect(QPageLayout::Point);
    // Within half a millimetre (a standard sheet close to the size takes its
    // name); a custom sheet within a tenth of a point.
    const double within = code == 256 ? 0.1 : 1.5;
    // A point is 20 twips: the A4 width of 11905.5 twips is 595.3 points, while Qt's own A4 is a
    // whole 595.
    QVERIFY2(qAbs(full.width() - width / 20) < within && qAbs(full.height() - height / 20) < within,
             qPrintable(QString("%1 x %2").arg(full.width()).arg(full.height())));
}

void TestReportKit::dataSources()
{
    WorkFile wf;
    QVERIFY(wf.ok);
    // Rows without an order clause may come back in any order: the
    // connection is told to return them reversed, as SQLite may.
    QVERIFY(wf.db.exec("create table w一覧 (名前 TEXT COLLATE NOCASE, 区分 TEXT)"));
    QVERIFY(wf.db.exec("pragma reverse_unordered_selects = 1"));
    const QStringList names = {QString::fromUtf8("山田"), "Abe", "zz", QString::fromUtf8("伊藤")};
    // The row "zz" gets a Null in its second column, for the Null checks further down.
    for (const QString& n : names)
        QVERIFY(wf.db.exec("insert into w一覧 values (?, ?)",
                           {n, n == "zz" ? QVariant(QMetaType(QMetaType::QString)) : QVariant("A")}));
    QStringList plainOrder;
    for (const vk::Row& row : wf.db.rows(QString::fromUtf8("select * from w一覧")))
        plainOrder << row[0].toString();
    // If SQLite gave the rows in insertion order anyway, the checks below would pass without the
    // report doing anything for the order.
    QVERIFY(plainOrder != names);  // the fixture shows the fault
    auto design = [](TestReport& r) {
        r.Detail.height = 300;
        // Named txtNo although it shows a name, because current() in TestReport reads the box of
        // that name.
        r.Detail.addTextBox("txtNo", 0, 0, 2000, 300, QString::fromUtf8("名前"));
        r.Detail.addTextBox("txt区分", 2000, 0, 2000, 300, QString::fromUtf8("区分"));
    };
    {
        TestReport r;
        design(r);
        r.setDataSource(wf.db, QString::fromUtf8("w一覧"));
        QCOMPARE(Texts(r.run(), 0, "txtNo"), names);
    }
    {
        // A plain statement on the work file reads in insertion order as well.
        TestReport r;
        design(r);
        // Taken during the row's own Format event, since the box and the field move on to the next
        // record afterwards.
        QVariant nullSeen, textSeen;
        r.onFormat = [&](TestReport& rep) {
            if (rep.current() == "zz") {
                nullSeen = rep.textBox(QString::fromUtf8("txt区分"))->value;
                textSeen = rep.field(QString::fromUtf8("区分"));
            }
        };
        r.setDataSource(wf.dir.filePath("work.mdb"), QString::fromUtf8("select * from w一覧"));
        const Document d = r.run();
        QCOMPARE(Texts(d, 0, "txtNo"), names);
        QCOMPARE(Texts(d, 0, QString::fromUtf8("txt区分")), QStringList({"A", "A", "", "A"}));
        // The Null prints as empty text, but the box and the field must still tell an event that
        // it was Null.
        QVERIFY(nullSeen.isNull());
        QVERIFY(textSeen.isNull());
    }
    {
        // A statement with a bound parameter: a quote in the value is data.
        QVERIFY(wf.db.exec("insert into w一覧 values (?, ?)", {"O'Brien", "x' or '1'='1"}));
        TestReport r;
        design(r);
        // Pasted into the statement, this value would make the condition true for every row;
        // bound, it matches the one row that holds it.
        r.setDataSource(wf.db, QString::fromUtf8("select * from w一覧 where 区分 = ? order by 名前"),
                        {"x' or '1'='1"});
        QCOMPARE(Texts(r.run(), 0, "txtNo"), QStringList({"O'Brien"}));
    }
}

void TestReportKit::dataSourceFailure()
{
    WorkFile wf;
    QVERIFY(wf.ok);
    // Has to exist before preview() and print(): it records the messages and windows they would
    // show.
    vk::dlg::Recorder rec;
    TestReport r;
    r.Detail.height = 300;
    r.setDataSource(wf.db, QString::fromUtf8("select * from w無い表"));
    const Document d = r.run();
    QCOMPARE(d.pageCount(), 0);
    QVERIFY(!r.lastError().isEmpty());
    QVERIFY(!r.preview(nullptr));
    // One message after both run() and preview(), and two after print(): the run itself only sets
    // lastError(), and each command the user gives tells of the failure once.
    QCOMPARE(rec.messages.size(), 1);
    QVERIFY(rec.last().text.startsWith(QString::fromUtf8("帳票を作成できませんでした。")));
    // No modal window may have been opened for a report that could not be made.
    QVERIFY(rec.modalKinds.isEmpty());
    QVERIFY(!r.print(nullptr));
    QCOMPARE(rec.messages.size(), 2);
    QVERIFY(rec.modalKinds.isEmpty());
    // A missing file is not created by the run.
    TestReport r2;
    r2.setDataSource(wf.dir.filePath("none.mdb"), QString::fromUtf8("w明細"));
    QCOMPARE(r2.run().pageCount(), 0);
    // Opening a missing file with SQLite normally creates it, so a mistyped path could leave an
    // empty database behind.
    QVERIFY(!QFile::exists(wf.dir.filePath("none.mdb")));
}

// Address labels: two columns across, then down, twelve to an A4 sheet.
void TestReportKit::columnsAcrossThenDown()
{
    // Fourteen labels are one full sheet of twelve and two more. A4 leaves 16837.8 - 1207 - 400 =
    // 15230.8 twips, which hold six rows of 2408, two labels in each.
    WorkFile wf(14);
    QVERIFY(wf.ok);
    TestReport r;
    r.PageSettings.paperSize = PaperA4;
    r.PageSettings.topMargin = 1207;
    r.PageSettings.bottomMargin = 400;
    r.PageSettings.leftMargin = r.PageSettings.rightMargin = 1059;
    r.printWidth = 9790;
    r.Detail.height = 2408;
    // The print width is shared between the columns: 9790 / 2 = 4895 twips each, and the box,
    // ending at 270 + 4545 = 4815, stays inside its own.
    r.Detail.columnCount = 2;
    r.Detail.addTextBox("txtNo", 270, 1260, 4545, 885, "No");
    r.setDataSource(wf.db, QString::fromUtf8("w明細"));
    const Document d = r.run();
    QCOMPARE(d.pageCount(), 2);
    QCOMPARE(Texts(d, 0, "txtNo").size(), 12);
    QCOMPARE(Texts(d, 1, "txtNo"), QStringList({"13", "14"}));
    for (int i = 0; i < 12; ++i) {
        const Item* it = d.find(0, "txtNo", i);
        QCOMPARE(it->text, QString::number(i + 1));
        // Odd and even i choose the column, and i / 2, a whole number, the row. The fourth label
        // (i = 3) is in the second column and second row, at 6224, 4875.
        QCOMPARE(it->rect.topLeft(), QPointF(1059 + (i % 2) * 4895 + 270, 1207 + (i / 2) * 2408 + 1260));
    }
    // The last label starts no row of its own on page 2; it stands beside the thirteenth at the
    // top.
    QCOMPARE(d.find(1, "txtNo", 1)->rect.topLeft(), QPointF(1059 + 4895 + 270, 1207 + 1260));
}

// Painting, fonts and widgets need a full application object, which this macro creates before it
// runs the tests.
QTEST_MAIN(TestReportKit)
#include "tst_report.moc"
