/*
 * Builds the estimate for the A5 sheet. The constructor creates the controls at their designed
 * places, but several of those are not where they print: PlaceFirstPage and SetHeaderFrom2 move
 * the heading band, its rules and its heads for the page at hand. Report start sets the colours
 * once for the whole run. The first page then gets its places, its tax layout and its fonts in
 * that order, while a later page keeps only the band, the column heads, the rows and the subtotal
 * with the page line.
 */
#include "print/a5/RptA5.h"

#include "core/ModVok.h"
#include "print/PrintRecord.h"
#include "print/common/EstimateHeader.h"

using namespace vk::rpt;
using namespace vk::rpt::est;

namespace {

const LayoutReportRegistrar reg("MA5", [] { return std::make_unique<Rpt見積書A5>(); });

RptEstimateBody::Geometry geometryA5()
{
    RptEstimateBody::Geometry g;
    // The sheet is set up first, so that the values assigned below have the last word.
    RptEstimateBody::UseA5Sheet(g);
    g.rowsFirst = Rpt見積書A5::k初頁行数;
    g.rowsNext = Rpt見積書A5::k次頁行数;
    g.detailHeight = Rpt見積書A5::kDetailHeight;
    g.baseTop = 700;
    g.baseLeft = 900;
    g.rightMargin = 200;
    g.bottomMargin = 400;
    g.headerTaxOn = 3160;
    g.headerTaxOff = 3100;
    g.headerLater = Rpt見積書A5::kHeaderLater;
    g.headerReachFirst = Rpt見積書A5::kHeaderFirst;
    g.printWidth = 10395;
    // A short last page ends after its last line instead of being filled up with empty rows.
    g.blankRowsToPageEnd = false;
    return g;
}

const char* const kColumnHeads[] = {"lbl商品名", "lbl数量", "lbl単位", "lbl単価", "lbl金額"};
const char* const kBandRules[] = {"Line22", "Line23", "Line24", "Line25"};

// The heading band with its rules, and the heads in it.
void placeBand(Report& r, double top, double headsTop)
{
    // The band and its rules share one top and the height of 425, so they cannot drift apart. The
    // heads have a top of their own, which the caller must choose so that their 354 twips fit
    // inside the band.
    SetBox(r, "Shタイトル", 90, top, 10080, 425);
    for (const char* n : kBandRules)
        SetLineY(r, n, top, top + 425);
    for (const char* n : kColumnHeads)
        SetTop(r, n, headsTop);
}

}  // namespace

Rpt見積書A5::Rpt見積書A5() : RptEstimateBody(geometryA5())
{
    caption = QStringLiteral("見積書");

    Section& h = PageHeader;
    // The designed height; PlaceFirstPage replaces it with kHeaderFirst before the first page
    // prints.
    h.height = 3435;
    AddLabel(h, "lblタイトル", "お見積書", 8360, 0, 1842, 425, Gothic(18, true))->alignment = Align::Center;
    AddLabel(h, "lbl下記", "下記のとおりお見積り申し上げます", 1630, 1559, 3614, 213, Mincho(10, true));
    AddLabel(h, "lbl商品名", "商　　品　　名", 90, 2800, 4980, 354, Mincho(12, true))->alignment = Align::Center;
    AddText(h, "txt自社情報", 6090, 1845, 4155, 780, Mincho(10));
    AddText(h, "txt自社名", 6030, 1275, 4140, 495, Mincho(14, true));
    AddText(h, "txt顧客名", 283, 1063, 4819, 425, Mincho(16));
    AddLabel(h, "lbl合計", "合計金額", 90, 1984, 1346, 355, Mincho(14.5, true))->alignment = Align::Center;
    AddLabel(h, "lbl日付", "日付", 7160, 600, 630, 300, Mincho(11.5))->alignment = Align::Center;
    AddLabel(h, "lbl番号", "番号", 7160, 900, 630, 300, Mincho(11.5))->alignment = Align::Center;
    AddText(h, "txt合計金額", 1772, 2126, 2622, 283, Mincho(16, true), Align::Right);
    AddLabel(h, "lbl数量", "数　量", 5060, 2800, 1160, 354, Mincho(12, true))->alignment = Align::Center;
    AddLabel(h, "lbl単位", "単位", 6160, 2800, 930, 354, Mincho(12, true))->alignment = Align::Center;
    AddLabel(h, "lbl単価", "単　　価", 7060, 2800, 1600, 354, Mincho(12, true))->alignment = Align::Center;
    AddLabel(h, "lbl金額", "金　  額", 8660, 2800, 1520, 354, Mincho(12, true))->alignment = Align::Center;
    AddText(h, "txtCday", 7960, 630, 2070, 270, Mincho(11.5));
    AddText(h, "txtNo", 7960, 930, 1170, 250, Mincho(11.5));
    AddText(h, "txt敬称", 5102, 1063, 780, 354, Mincho(16));
    AddLabel(h, "Lbl税メッセージ", "但し消費税は含まれていません。", 709, 2622, 3401, 284, Mincho(11.5));
    AddLabel(h, "lbl税", "税　　  額", 90, 2197, 1346, 354, Mincho(14.5, true))->alignment = Align::Center;
    AddText(h, "txt税額", 2622, 2268, 2622, 283, Mincho(14.5, true), Align::Right);
    AddLabel(h, "lbl税抜計", "税  抜 計", 90, 1772, 1346, 300, Mincho(14.5, true))->alignment = Align::Center;
    AddText(h, "txt税抜計", 1772, 1913, 2622, 284, Mincho(14.5, true), Align::Right);
    AddText(h, "txt顧客情報", 285, 495, 5880, 555, Mincho(11.5));
    // These two shapes are moved before printing: Shape3 from 1417 up to 590, round the date and
    // number, and the band from 2409 down to 2820.
    h.addShape(QStringLiteral("Shape3"), 7157, 1417, 3048, 600);
    h.addShape(QStringLiteral("Shタイトル"), 90, 2409, 10134, 426);
    h.addLine(QStringLiteral("Line1"), 71, 420, 10220, 420)->lineStyle = LineStyle::Dash;
    h.addLine(QStringLiteral("Line合計"), 71, 2409, 4465, 2409);
    h.addLine(QStringLiteral("Line19"), 283, 1417, 5882, 1417);
    h.addLine(QStringLiteral("Line21"), 7160, 900, 10180, 900);
    // Paired by index with kBandRules, and equal to the positions of Line3, Line14, Line15 and
    // Line16 in the row band, so that heads and rows share their columns. The heights given in the
    // loop are replaced by placeBand.
    const double bandRuleX[] = {5060, 6230, 7050, 8620};
    for (int i = 0; i < 4; ++i)
        h.addLine(QString::fromUtf8(kBandRules[i]), bandRuleX[i], 2764, bandRuleX[i], 3047);
    h.addLine(QStringLiteral("Line26"), 7866, 638, 7866, 1205);

    Section& d = Detail;
    d.height = 705;
    // Left edge and width of each field, in the order of the column heads. They must stay between
    // the rules below: the unit price runs from 7060 to 8590, between 7050 and 8620.
    AddItemFields(d, 40, 270, Mincho(12), {{{180, 4800}, {5030, 1170}, {6300, 690}, {7060, 1530}, {8670, 1417}}});
    AddRowFlags(d, false);
    d.addLine(QStringLiteral("Line2"), 90, 295, 10170, 295);
    AddColumnRules(d, {{"Line13", 90}, {"Line3", 5060}, {"Line14", 6230}, {"Line15", 7050}, {"Line16", 8620},
                       {"Line17", 10160}},
                   295);

    Section& f = PageFooter;
    f.height = 975;
    AddLabel(f, "Label19", "Page  ", 8575, 450, 567, 283, Mincho(11.5));
    // Leave this label out of the colour list at report start, or it loses the colour given here.
    AddLabel(f, "Label20", "/ ", 9425, 450, 220, 283, Mincho(11.5))->foreColor = kPageSlashColor;
    AddText(f, "Field1", 9142, 450, 283, 283, Mincho(11.5), Align::Right)->summary = Summary::PageNumber;
    AddText(f, "tcp", 9600, 450, 283, 283, Mincho(11.5))->summary = Summary::PageCount;
    AddLabel(f, "lbl小計", "小　計", 7380, 20, 990, 350, Mincho(12, true))->alignment = Align::Center;
    AddText(f, "txt小計", 8460, 0, 1580, 350, Mincho(12, true), Align::Right);
    AddText(f, "txtメモ", 705, 75, 6480, 820, Mincho(12));
    AddLabel(f, "lblメモ", "メモ", 71, 71, 520, 350, Mincho(12));
    f.addLine(QStringLiteral("Line20"), 7380, 350, 10080, 350);
}

void Rpt見積書A5::ActiveReport_ReportStart()
{
    // The base class starts first; the colours are taken after that, with black as the fallback,
    // and only then used.
    RptEstimateBody::ActiveReport_ReportStart();
    // The rules, the two frames and the labels in the rule colour; the page
    // line's "/ " keeps its own colour and the text boxes stay black.
    TakeColours(0, 0);
    SetForeColor(*this,
                 {"lblタイトル", "lbl下記", "lbl商品名", "lbl数量", "lbl単位", "lbl単価", "lbl金額", "lbl日付", "lbl番号",
                  "lbl合計", "lbl税", "lbl税抜計", "Lbl税メッセージ", "Label19", "lbl小計", "lblメモ"},
                 罫線色);
    SetEveryRuleColor(*this, 罫線色);
}

void Rpt見積書A5::PageHeader_Format()
{
    FormatPageHeader([this] { SetHeaderFrom1(); }, [this] { SetHeaderFrom2(); });
}

void Rpt見積書A5::PlaceFirstPage()
{
    PageHeader.height = kHeaderFirst;
    // The frame now spans 7140 to 10188 and 590 to 1190. Line26 has to follow it, so it gets the
    // same top and bottom and stands at 7840, between the captions, which end at 7790, and the
    // values, which begin at 7960.
    SetBox(*this, "Shape3", 7140, 590, 3048, 600);
    if (Line* l = line(QStringLiteral("Line26"))) {
        l->x1 = l->x2 = 7840;
        l->y1 = 590;
        l->y2 = 1190;
    }
    // The band covers 2820 to 3245 and the heads 2860 to 3214, so they lie inside it.
    placeBand(*this, 2820, 2860);
}

TaxBlock Rpt見積書A5::TaxPlaces()
{
    // The totals under the customer: with the tax lines the three amounts
    // one under the other and the rule at its designed height, drawn
    // between the tax and the total as under a sum; without them the total
    // alone with the rule under it.
    TaxBlock tax;
    // Filled by position. The three tops step by 300, from 1850 through 2150 to 2450, and the rule
    // at 2409 falls just above the last of them. If the steps change, the rule has to move too.
    tax.taxOn = {1850, 2150, 2450, 320, 1850, 2150, 2450, QLineF(283, 2409, 3500, 2409), 1200, 300};
    // With the total alone, the rule moves up by 219 twips, from 2409 to 2190, to stay close under
    // it.
    tax.taxOff = {1860, 1850, QLineF(283, 2190, 3500, 2190), 800, 320, 2400};
    return tax;
}

HeaderFonts Rpt見積書A5::TitleAndFonts()
{
    // Designated initialisers must keep the order of the struct's fields. The default left edge,
    // 8360, is the one the constructor gives the title.
    return {.leftLeft = 140, .centreLeft = 3900, .rightLeft = 8200, .defaultLeft = 8360,
            .defaultTitle = QStringLiteral("見積書"), .自社名 = 16, .自社情報 = 10, .顧客名 = 14, .顧客情報 = 12};
}

void Rpt見積書A5::SetHeaderFrom1()
{
    // Sets the rows per page to the first page's count before its head is laid out.
    頁行数 = 初頁行数;
    PlaceFirstPage();
    // A local object passed by address: it lives until this function returns, so the pointer must
    // not be kept beyond the call.
    const TaxBlock tax = TaxPlaces();
    FillFirstPageHeader(*this, Slot(), &tax, TitleAndFonts());
}

void Rpt見積書A5::SetHeaderFrom2()
{
    PageHeader.height = kHeaderLater;
    // The band now runs from 380 to 805 with the heads from 430 to 784; these controls are
    // therefore not in the list below.
    placeBand(*this, 380, 430);
    // The totals, captions and frame of the first page would otherwise show again under the short
    // header. The memo belongs to the footer but is hidden here too, so it prints on the first
    // page only, while lbl小計 and txt小計 stay.
    Hide(*this, {"txtNo", "txtCday", "txt自社名", "txt顧客名", "txt顧客情報", "txt自社情報", "txt敬称", "txt税抜計",
                 "txt税額", "txt合計金額", "lbl日付", "lbl番号", "lblタイトル", "lbl下記", "lbl税", "lbl税抜計",
                 "Lbl税メッセージ", "lbl合計", "Line1", "Line21", "Line26", "Line19", "Line合計", "Shape3", "lblメモ",
                 "txtメモ"});
}
