/*
 * Prints the unit-price list in two row heights from one class; the Member tables hold what
 * differs, and the two derived classes only pick a table. The constructor turns the table into
 * page geometry for the base class and then into controls. Report start sets the colours, the page
 * header switches between the full head and the bare column heads, and the page footer drops the
 * memo after page one. The heading band is a shape, three rules and four labels, which have to be
 * moved together.
 */
#include "print/a4fg/RptA4FG.h"

#include "print/PrintRecord.h"
#include "print/common/EstimateHeader.h"

using namespace vk::rpt;
using namespace vk::rpt::est;

// Filled by position, so a new field in Member shifts the values after it. The counts use up the
// 16838 twips of A4: on the first page 800 top, 3370 header, 31 rows of 350, 975 footer and 500
// bottom make 16495, and the 343 left are too few for another row. On a later page 800, 930, 40
// rows of 350, 350 and 500 make 16580.
const RptA4UnitPrice::Member RptA4UnitPrice::kTypeF = {
    "MA4F", 31, 40, 350, 465, 500, 350, 320, 348, 9480, 210, 330, 9650, QRectF(705, 75, 6480, 840)};
// The same sum with rows of 650 and a bottom margin of 800 gives 16345 on the first page and 16480
// on a later one, where the footer is 300; neither leaves room for another row.
const RptA4UnitPrice::Member RptA4UnitPrice::kTypeG = {
    "MA4G", 16, 21, 650, 885, 800, 300, 620, 640, 9420, 240, 283, 9660, QRectF(709, 71, 6448, 709)};

namespace {

const LayoutReportRegistrar regF("MA4F", [] { return std::make_unique<Rpt見積書A401F>(); });
const LayoutReportRegistrar regG("MA4G", [] { return std::make_unique<Rpt見積書A401G>(); });

// Takes the table as a parameter because the base class is constructed before m_, which cannot be
// read yet at that point.
RptEstimateBody::Geometry geometryOf(const RptA4UnitPrice::Member& m)
{
    RptEstimateBody::Geometry g;
    g.rowsFirst = m.rowsFirst;
    g.rowsNext = m.rowsNext;
    g.detailHeight = m.detailHeight;
    g.baseTop = 800;
    g.baseLeft = 1100;
    g.rightMargin = 200;
    g.bottomMargin = m.bottomMargin;
    // Both tax settings get the same height, since this list has no totals whose lines could come
    // or go.
    g.headerTaxOn = RptA4UnitPrice::kHeaderFirst;
    g.headerTaxOff = RptA4UnitPrice::kHeaderFirst;
    g.headerLater = RptA4UnitPrice::kHeaderLater;
    g.footerLater = m.footerLater;
    g.printWidth = 10230;
    // The page is not filled up with empty rows after the last line.
    g.blankRowsToPageEnd = false;
    return g;
}

const char* const kColumnHeads[] = {"lbl商品名", "lbl単位", "lbl単価", "Lbl摘要"};
// These stand at 5160, 7460 and 5920, the same positions as the row rules Line3, Line16 and
// Line15, so the lines run on from the heads into the rows. Change both sets together.
const char* const kBandRules[] = {"Line8", "Line10", "Line11"};

void placeBand(Report& r, double top)
{
    SetBox(r, "Shタイトル", 90, top, 9820, 425);
}

}  // namespace

RptA4UnitPrice::RptA4UnitPrice(const Member& m) : RptEstimateBody(geometryOf(m)), m_(m)
{
    caption = QStringLiteral("単価見積書");

    Section& h = PageHeader;
    // The designed height only; PlaceFirstPage sets 3370 for printing.
    h.height = 3525;
    AddLabel(h, "lblタイトル", "お見積書", 7800, 0, 2085, 360, Gothic(18, true))->alignment = Align::Center;
    AddLabel(h, "Label2", "下記のとおりお見積り申し上げます", 1630, 1720, 3614, 240, Mincho(10, true));
    AddLabel(h, "lbl商品名", "商　　品　　名", 1300, 3047, 2339, 284, Mincho(12, true))->alignment = Align::Center;
    AddText(h, "txt自社情報", 6060, 1980, 4020, 900, Mincho(10));
    AddText(h, "txt自社名", 5960, 1380, 4100, 510, Mincho(14, true));
    AddText(h, "txt顧客名", 283, 1200, 4819, 425, Mincho(16));
    h.addLine(QStringLiteral("Line1"), 90, 380, 10080, 380)->lineStyle = LineStyle::Dot;
    AddLabel(h, "Label9", "日付", 7020, 630, 630, 270, Mincho(11.5));
    AddLabel(h, "Label14", "番号", 7020, 950, 630, 270, Mincho(11.5));
    AddLabel(h, "lbl単位", "単位", 5200, 3047, 680, 284, Mincho(12, true))->alignment = Align::Center;
    AddLabel(h, "lbl単価", "単　　価", 6200, 3047, 1063, 284, Mincho(12, true))->alignment = Align::Center;
    AddText(h, "txtCday", 7830, 630, 2070, 270, Mincho(11.5));
    AddText(h, "txtNo", 7830, 950, 1170, 270, Mincho(11.5));
    h.addLine(QStringLiteral("Line8"), 5160, 2976, 5160, 3360);
    h.addLine(QStringLiteral("Line10"), 7460, 2976, 7460, 3360);
    h.addLine(QStringLiteral("Line11"), 5920, 2976, 5920, 3360);
    h.addLine(QStringLiteral("Line19"), 270, 1600, 5850, 1600);
    AddText(h, "txt敬称", 5130, 1240, 720, 360, Mincho(16));
    h.addShape(QStringLiteral("Shape1"), 6945, 496, 3118, 709, ShapeStyle::RoundRect);
    h.addLine(QStringLiteral("Line21"), 6930, 900, 10050, 900);
    h.addLine(QStringLiteral("Line37"), 7724, 540, 7724, 1250);
    AddText(h, "txt顧客情報", 283, 445, 5882, 760, Mincho(10));
    AddLabel(h, "Label28", "件　名", 320, 2055, 660, 285, Mincho(11.5));
    AddText(h, "txt件名", 1065, 2055, 4605, 465, Mincho(11.5));
    h.addShape(QStringLiteral("Shタイトル"), 71, 2339, 9850, 425);
    AddLabel(h, "Lbl摘要", "摘　　要", 8140, 3047, 1063, 284, Mincho(12, true))->alignment = Align::Center;

    // The row: its boxes as tall as the row allows, the text in the middle
    // of G's double-height boxes.
    Section& d = Detail;
    d.height = m.designHeight;
    const double box = m.boxHeight;
    // F's boxes are exactly 320 high and keep their text at the top; G's are 620 and centre it
    // vertically.
    const VAlign valign = box > 320 ? VAlign::Middle : VAlign::Top;
    AddRowField(d, "txt商品名", 160, 10, 4940, box, "商品名", Mincho(12), Align::Left)->verticalAlignment = valign;
    AddRowField(d, "txt単位", 5220, 10, 638, box, "単位", Mincho(12), Align::Center)->verticalAlignment = valign;
    AddRowField(d, "txt単価", 6000, 10, 1380, box, "単価", Mincho(12), Align::Right)->verticalAlignment = valign;
    // The rule lies below the boxes and inside the printed band: for F the boxes end at 330, the
    // rule is at 348 and the row at 350; for G the figures are 630, 640 and 650.
    d.addLine(QStringLiteral("Line2"), 90, m.ruleBottom, 9910, m.ruleBottom);
    AddColumnRules(d, {{"Line3", 5160}, {"Line13", 90}, {"Line15", 5920}, {"Line16", 7460}, {"Line17", 9900}},
                   m.ruleBottom);
    AddRowField(d, "txt備考", 7550, 10, 2280, box, "備考", Mincho(12), Align::Left)->verticalAlignment = valign;

    Section& f = PageFooter;
    f.height = 975;
    AddLabel(f, "Label19", "Page  ", 8575, 0, 567, 283, Mincho(11.5));
    // The slash has to follow the right-aligned page number, whose width also comes from the
    // table: for F the number ends at 9472 and the slash starts at 9480.
    AddLabel(f, "Label20", "/ ", m.slashLeft, 0, m.slashWidth, 283, Mincho(11.5));
    AddText(f, "Field1", 9142, 0, m.pageNoWidth, 283, Mincho(11.5), Align::Right)->summary = Summary::PageNumber;
    AddText(f, "tcp", m.pageTotalLeft, 0, 283, 283, Mincho(11.5))->summary = Summary::PageCount;
    AddText(f, "txtメモ", m.memo.left(), m.memo.top(), m.memo.width(), m.memo.height(), Mincho(12));
    AddLabel(f, "Label29", "メモ", 71, 71, 496, 283, Mincho(12));
    f.addShape(QStringLiteral("Shape3"), 0, 0, 638, 354, ShapeStyle::RoundRect);
}

void RptA4UnitPrice::ActiveReport_ReportStart()
{
    RptEstimateBody::ActiveReport_ReportStart();
    // The title, the opening sentence, the column heads, every rule and the
    // three frames in the rule colour; the other labels and the boxes black.
    TakeColours(0, 0);
    SetForeColor(*this, {"lblタイトル", "Label2", "lbl商品名", "lbl単位", "lbl単価", "Lbl摘要"}, 罫線色);
    SetEveryRuleColor(*this, 罫線色);
    // Brings the frame into line with the rules inside it: from 6930 it reaches 10048 and from 540
    // down to 1249, while Line21 runs from 6930 to 10050 and Line37 from 540 to 1250.
    SetPlace(*this, "Shape1", 6930, 540);
}

void RptA4UnitPrice::PageHeader_Format()
{
    FormatPageHeader([this] { SetHeaderFrom1(); }, [this] { SetHeaderFrom2(); });
}

void RptA4UnitPrice::PlaceFirstPage()
{
    PageHeader.height = kHeaderFirst;
    // The band under the heads and rules, which keep their places.
    placeBand(*this, 2950);
}

void RptA4UnitPrice::SetHeaderFrom1()
{
    PlaceFirstPage();
    // The null pointer stands where a tax block would go, as there are no totals to place. The
    // font settings use designated initialisers, which must keep the order of the struct's fields;
    // defaultLeft is not given and keeps its own default.
    FillFirstPageHeader(*this, Slot(), nullptr,
                        {.leftLeft = 140, .centreLeft = 3900, .rightLeft = 8010,
                         .defaultTitle = QStringLiteral("お見積書"), .自社名 = 16, .自社情報 = 11, .顧客名 = 16,
                         .顧客情報 = 12});
}

void RptA4UnitPrice::SetHeaderFrom2()
{
    PageHeader.height = kHeaderLater;
    // The later footer can be lower than the designed 975 because the memo is gone from it.
    PageFooter.height = m_.footerLater;
    // Only the column heads show above the rows. The opening sentence and
    // the customer's underline lie below this short header: they are hidden
    // with the rest of the first page's head.
    Hide(*this, {"txtNo", "txtCday", "txt自社情報", "txt顧客情報", "txt自社名", "txt顧客名", "txt敬称", "txt件名",
                 "lblタイトル", "Label28", "Label14", "Label9", "Line1", "Line21", "Line37", "Shape1", "Label2",
                 "Line19"});
    // Band and rules both run from 500 to 925, just inside the 930-twip header, and the heads, 284
    // high, sit between them from 600 to 884. Moving one of the three means moving the others.
    placeBand(*this, 500);
    for (const char* n : kBandRules)
        SetLineY(*this, n, 500, 925);
    for (const char* n : kColumnHeads)
        SetTop(*this, n, 600);
}

void RptA4UnitPrice::PageFooter_Format()
{
    // The base class formats the footer first, so hiding the memo afterwards has the last word. It
    // has to go on later pages: F's memo box reaches down to 915, far below a footer of 350.
    RptEstimateBody::PageFooter_Format();
    // The memo with its caption and frame on the first page only.
    if (頁番号 > 1)
        Hide(*this, {"Shape3", "Label29", "txtメモ"});
}
