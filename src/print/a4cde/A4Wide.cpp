/*
 * Builds the landscape A4 estimate body from a Variant holding the few sizes that differ between
 * its layouts. wideGeometry turns the Variant into the page geometry for the common body, and the
 * constructor places the shared controls. A derived layout is left to call FillFirstPage for the
 * first head and TurnToLaterPages for the rest. Both move the labels named in kColumnHeads, which
 * keeps the heads at one height.
 */
#include "print/a4cde/A4Wide.h"

#include "print/PrintRecord.h"
#include "print/common/EstimateHeader.h"

using namespace vk::rpt;
using namespace vk::rpt::est;

// The constructor below does not create these labels, so a derived layout has to add them under
// exactly these names. The list has static storage, and so does the array behind it.
const std::initializer_list<const char*> RptA4Wide::kColumnHeads = {"lbl商品名", "lbl数量", "lbl単位",
                                                                    "lbl単価",   "lbl金額", "lbl摘要"};

namespace {

RptEstimateBody::Geometry wideGeometry(int rowsNext, double bottomMargin, double headsHeight)
{
    RptEstimateBody::Geometry g;
    g.orientation = Orientation::Landscape;
    g.rowsFirst = RptA4Wide::k初頁行数;
    g.rowsNext = rowsNext;
    g.detailHeight = RptA4Wide::kDetailHeight;
    g.baseTop = 800;
    g.baseLeft = 1100;
    g.rightMargin = 200;
    g.bottomMargin = bottomMargin;
    g.headerTaxOn = RptA4Wide::kHeaderFirst;
    g.headerTaxOff = RptA4Wide::kHeaderFirst;
    g.headerLater = RptA4Wide::kHeaderLater;
    // The reach is the bottom edge of the column heads, their top plus their height, and is kept
    // apart from the header height.
    g.headerReachFirst = RptA4Wide::kHeadsTopFirst + headsHeight;
    g.headerReachLater = RptA4Wide::kHeadsTopLater + headsHeight;
    // A4 landscape is about 16838 twips wide, so the margins of 1100 and 200 leave some 373 twips
    // to spare beside this width.
    g.printWidth = 15165;
    return g;
}

}  // namespace

RptA4Wide::RptA4Wide(const Variant& v) : RptEstimateBody(wideGeometry(v.rowsNext, v.bottomMargin, v.headsHeight))
{
    caption = QStringLiteral("見積書");
    Section& h = PageHeader;
    h.height = kHeaderFirst;
    h.canGrow = true;
    h.addLine(QStringLiteral("Line1"), 90, 380, 14800, 380)->lineWeight = 3;
    AddText(h, "txt顧客名", 195, 645, 5715, 420, Mincho(16));
    AddText(h, "txt敬称", 5953, 700, 779, 354, Mincho(16));
    h.addLine(QStringLiteral("Line19"), 195, 1095, 6780, 1095);
    AddText(h, "txtCday", 7795, 550, 2126, 283, Mincho(11.5));
    AddText(h, "txtNo", 7795, 850, 1205, 284, Mincho(11.5));
    AddText(h, "txt自社名", 10275, 570, 4575, 495, Mincho(14, true));
    AddText(h, "txt自社情報", 10772, 1134, 3968, 1346, Mincho(10));
    AddText(h, "txt件名", 1417, 1630, 4323, 270, Mincho(11.5));
    AddText(h, "txt有効期限", 1417, 1913, 4323, 270, Mincho(11.5));
    AddText(h, "txt支払条件", 1417, 2200, 4323, 270, Mincho(11.5));
    AddText(h, "txt受渡場所", 7155, 1913, 3420, 270, Mincho(11.5));
    AddText(h, "txt納期", 7155, 2200, 3420, 270, Mincho(11.5));
    AddText(h, "txt税抜計", 1380, 2622, 1700, 320, Mincho(14.5, true), Align::Right);
    // The total box starts at 7000, so a width above 2800 would run into it.
    AddText(h, "txt税額", 4200, 2622, v.taxWidth, 320, Mincho(14.5, true), Align::Right);
    AddText(h, "txt合計金額", 7000, 2570, 1860, 320, Mincho(18, true), Align::Right);
    h.addLine(QStringLiteral("Line合計"), 283, 2900, 9000, 2900);

    Section& f = PageFooter;
    f.height = 465;
    AddText(f, "txt小計", 13110, 0, 1560, 283, Mincho(14.5, true), Align::Right);
    f.addLine(QStringLiteral("Line20"), 12047, 283, 14740, 283);
    AddLabel(f, "Label19", "Page  ", 283, 40, 567, 283, Mincho(11.5));
    AddText(f, "Field1", 850, 40, 284, 283, Mincho(11.5), Align::Right)->summary = Summary::PageNumber;
    AddLabel(f, "Label20", "/ ", 1150, 40, 220, 283, Mincho(11.5));
    AddText(f, "tcp", v.pageTotalLeft, 40, 284, 283, Mincho(11.5))->summary = Summary::PageCount;

    Section& d = Detail;
    d.height = kDetailHeight;
    // Each column ends short of its rule: the name at 180 + 6030 = 6210 before 6236, the amount at
    // 10276 + 1417 = 11693 before 11740.
    AddItemFields(d, 20, 320, Mincho(12), {{{180, 6030}, {6350, 1150}, {7724, 638}, {8504, 1559}, {10276, 1417}}},
                  "#,##0.00");
    AddRowField(d, "txt備考", 11840, 20, 2860, 320, "備考", Mincho(12), Align::Left);
    AddRowFlags(d, v.boldField);
    AddColumnRules(d, {{"Line13", 90}, {"Line3", 6236}, {"Line14", 7583}, {"Line15", 8433}, {"Line16", 10134},
                       {"Line17", 11740}},
                   345);
    AddColumnRules(d, {{"Line21", 14780}}, 354);
    d.addLine(QStringLiteral("Line2"), 90, 345, 14790, 345);
}

void RptA4Wide::FillFirstPage()
{
    // The null argument means no tax block: the amounts stand side by side here, and the header
    // has one height with tax on or off.
    FillFirstPageHeader(*this, Slot(), nullptr,
                        {.leftLeft = 200, .centreLeft = 6520, .rightLeft = 12685,
                         .defaultTitle = QStringLiteral("お見積書"), .自社名 = 16, .自社情報 = 11, .顧客名 = 16});
    SetLineY(*this, "Line合計", 2940, 2940);
    for (const char* n : kColumnHeads)
        SetTop(*this, n, kHeadsTopFirst);
}

// The caller names what to hide, since only the derived layout knows its own labels. FillFirstPage
// restores neither the height nor the hidden controls, so this step is one way.
void RptA4Wide::TurnToLaterPages(std::initializer_list<const char*> hidden)
{
    PageHeader.height = kHeaderLater;
    Hide(*this, hidden);
    for (const char* n : kColumnHeads)
        SetTop(*this, n, kHeadsTopLater);
}
