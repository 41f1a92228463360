/*
 * Builds the portrait estimate with coloured caption boxes. The constructor lays out header, row
 * band and footer once; page-time code then only recolours, moves or hides those controls, finding
 * them by name. On a page header the colours are taken first, then FormatPageHeader is given the
 * two head forms: one fills the tall first-page head, the other cuts it down to the column heads.
 * A control renamed in the constructor must be renamed in the lists below as well.
 */
#include "print/a4cde/RptA401C.h"

#include "print/PrintRecord.h"
#include "print/common/EstimateHeader.h"

using namespace vk::rpt;
using namespace vk::rpt::est;

namespace {

// The registrar is a namespace-scope object, so its constructor runs during static initialisation
// and nothing here has to call it. The lambda builds a new report on each call.
const LayoutReportRegistrar reg("MA4C", [] { return std::make_unique<Rpt見積書A401C>(); });

// A free function, because the base constructor needs these values before the report's own members
// exist. The row counts follow from the 16838-twip height of A4: 800 top, 4880 header, 16 rows of
// 600, 975 footer and 500 bottom make 16755, leaving 83. On a later page 800, 600, 23 rows of 600,
// 975 and 500 make 16675, leaving 163. Neither rest holds another row, so weigh a changed height
// against the counts.
RptEstimateBody::Geometry geometryC()
{
    RptEstimateBody::Geometry g;
    g.orientation = Orientation::Portrait;
    g.rowsFirst = Rpt見積書A401C::k初頁行数;
    g.rowsNext = Rpt見積書A401C::k次頁行数;
    g.detailHeight = 600;
    g.baseTop = 800;
    g.baseLeft = 1100;
    g.rightMargin = 200;
    g.bottomMargin = 500;
    g.headerTaxOn = 4880;
    g.headerTaxOff = 4820;
    g.headerLater = 600;
    g.printWidth = 10260;
    return g;
}

// A caption box: bold unless told otherwise, centred, filled with the rule
// colour and written in the title colour.
Label* boxed(Section& s, const char* name, const char* text, double left, double top, double width,
             double height, double size, bool bold = true)
{
    Label* l = AddLabel(s, name, text, left, top, width, height, Mincho(size, bold));
    l->alignment = Align::Center;
    l->backStyle = BackStyle::Normal;
    // These constants are only the starting colours; SetHeaderForm1 hands the boxes over again
    // with the colours taken for the layout.
    l->backColor = Rpt見積書A401C::kRuleColor;
    l->foreColor = Rpt見積書A401C::kTitleTextColor;
    return l;
}

const char* const kColumnHeads[] = {"Lbl商品名", "Lbl数量", "Lbl単位", "Lbl単価", "Lbl金額"};

}  // namespace

Rpt見積書A401C::Rpt見積書A401C() : RptEstimateBody(geometryC())
{
    caption = QStringLiteral("見積書");
    Section& h = PageHeader;
    h.height = 4880;

    Label* title = boxed(h, "lblタイトル", "見積書", 8200, 0, 1842, 425, 18);
    // boxed() gives its labels a Mincho font, so the title's Gothic has to be set after the call.
    title->font = Gothic(18, true);
    AddLabel(h, "Lbl下記", "下記のとおりお見積り申し上げます", 1630, 1720, 3614, 240, Mincho(10, true))->foreColor =
        kRuleColor;
    boxed(h, "Lbl商品名", "商　　品　　名", 90, 4500, 4677, 350, 12);
    AddText(h, "txt自社情報", 6240, 1980, 3825, 1320, Mincho(10));
    AddText(h, "txt自社名", 6236, 1400, 3898, 496, Mincho(14, true));
    AddText(h, "txt顧客名", 283, 1240, 4819, 425, Mincho(16));
    boxed(h, "lbl合計", "合計金額", 90, 3685, 1347, 320, 14.5);
    h.addLine(QStringLiteral("Line1"), 71, 420, 10040, 420)->lineWeight = 2;
    boxed(h, "lbl日付", "日付", 7020, 600, 630, 300, 11.5, false);
    boxed(h, "Lbl有効期限", "有効期限", 90, 2339, 1347, 283, 11.5);
    boxed(h, "Lbl支払条件", "支払条件", 90, 2622, 1347, 280, 11.5);
    boxed(h, "Lbl受渡場所", "受渡場所", 90, 2880, 1347, 280, 11.5);
    boxed(h, "Lbl納期", "納　　　期", 90, 3160, 1347, 280, 11.5);
    boxed(h, "lbl番号", "番号", 7020, 900, 630, 310, 11.5, false);
    AddText(h, "txt合計金額", 1772, 3614, 2622, 284, Mincho(18, true), Align::Right);
    boxed(h, "Lbl数量", "数　量", 4748, 4500, 1205, 350, 12);
    boxed(h, "Lbl単位", "単位", 5940, 4500, 870, 350, 12);
    boxed(h, "Lbl単価", "単　　価", 6800, 4500, 1700, 350, 12);
    boxed(h, "Lbl金額", "金　  額", 8460, 4500, 1450, 350, 12);
    AddText(h, "txtCday", 7830, 630, 2070, 270, Mincho(11.5));
    AddText(h, "txtNo", 7830, 950, 1170, 270, Mincho(11.5));
    AddText(h, "txt有効期限", 1560, 2340, 4470, 285, Mincho(11.5));
    AddText(h, "txt支払条件", 1560, 2625, 4470, 285, Mincho(11.5));
    AddText(h, "txt受渡場所", 1560, 2880, 4470, 285, Mincho(11.5));
    AddText(h, "txt納期", 1560, 3160, 4470, 285, Mincho(11.5));
    h.addLine(QStringLiteral("Line合計"), 90, 3900, 4460, 3900);
    h.addLine(QStringLiteral("Line19"), 270, 1600, 5850, 1600);
    AddText(h, "txt敬称", 5130, 1240, 720, 360, Mincho(16));
    h.addLine(QStringLiteral("Line21"), 7020, 900, 10040, 900);
    AddLabel(h, "Lbl税メッセージ", "但し消費税は含まれていません。", 709, 4080, 3401, 284, Mincho(11.5))->foreColor =
        kRuleColor;
    boxed(h, "lbl税", "税　　  額", 90, 3898, 1347, 320, 14.5);
    AddText(h, "txt税額", 2622, 3756, 2622, 283, Mincho(14.5, true), Align::Right);
    boxed(h, "lbl税抜計", "税  抜 計", 90, 3430, 1347, 320, 14.5);
    AddText(h, "txt税抜計", 1772, 3402, 2622, 283, Mincho(14.5, true), Align::Right);
    AddStampBoxes(h, 790, kRuleColor, kTitleTextColor);
    AddText(h, "txt顧客情報", 283, 500, 5882, 740, Mincho(10));
    boxed(h, "Lbl件名", "件　　　名", 90, 2060, 1347, 283, 11.5);
    AddText(h, "txt件名", 1560, 2055, 4470, 285, Mincho(11.5));
    // Frames the date and the number together: it spans 590 to 1228 around captions that run from
    // 600 to 1210, and Line21 at 900 parts the two.
    h.addShape(QStringLiteral("Shape3"), 7016, 590, 3047, 638);

    // Double-height rows; the name's size is set per row.
    Section& d = Detail;
    d.height = 600;
    // The pairs are left edge and width, in the order of the column heads, and each field must
    // stay between its column rules. The quantity, for example, runs from 4695 to 5865, between
    // the rules at 4590 and 5940.
    AddItemFields(d, 45, 450, Mincho(14.5), {{{180, 4410}, {4695, 1170}, {6030, 690}, {6855, 1530}, {8385, 1440}}});
    AddRowFlags(d, false);
    // Five twips above the end of the 600-twip band, so the rule stays inside its own row.
    d.addLine(QStringLiteral("Line2"), 90, 595, 9910, 595);
    AddColumnRules(d, {{"Line13", 90}, {"Line3", 4590}, {"Line14", 5940}, {"Line15", 6750}, {"Line16", 8460},
                       {"Line17", 9900}},
                   595);

    Section& f = PageFooter;
    f.height = 975;
    boxed(f, "Lbl小計", "小　計", 7300, 20, 990, 350, 12);
    AddText(f, "txt小計", 8360, 0, 1560, 350, Mincho(14.5, true), Align::Right);
    f.addLine(QStringLiteral("Line20"), 7380, 350, 9900, 350);
    // The page line's two labels have a fixed colour and are in neither colour list below, so they
    // do not follow the layout's colours.
    AddLabel(f, "Label19", "Page  ", 8575, 460, 567, 283, Mincho(11.5))->foreColor = 0x475034;
    AddText(f, "Field1", 9142, 460, 283, 283, Mincho(11.5), Align::Right)->summary = Summary::PageNumber;
    AddLabel(f, "Label20", "/ ", 9425, 460, 230, 283, Mincho(11.5))->foreColor = 0x475034;
    AddText(f, "tcp", 9650, 460, 283, 283, Mincho(11.5))->summary = Summary::PageCount;
    AddText(f, "txtメモ", 705, 75, 6480, 840, Mincho(12));
    // The memo caption is the one box set flush left, which must come after boxed() has centred
    // it.
    boxed(f, "Lblメモ", "メモ", 71, 71, 520, 350, 12, false)->alignment = Align::Left;
}

void Rpt見積書A401C::ActiveReport_ReportStart()
{
    RptEstimateBody::ActiveReport_ReportStart();
    // Back to zero at each start, so that a second run of the same report object counts its pages
    // from the beginning.
    頁番号 = 0;
}

void Rpt見積書A401C::PageHeader_Format()
{
    // Must come first: the rules below and the boxes in SetHeaderForm1 are painted with the
    // colours this call takes.
    TakeColours(kRuleColor, kTitleTextColor);
    SetLineColor(*this, {"Line3", "Line14", "Line15", "Line16", "Line17", "Shape3", "Line20"}, 罫線色);
    FormatPageHeader([this] { SetHeaderForm1(); }, [this] { SetHeaderForm2(); });
}

void Rpt見積書A401C::SetHeaderForm1()
{
    // The list reaches into the footer: Lbl小計 and Lblメモ get their colours here too, and
    // SetHeaderForm2 does not paint them again.
    FillStampHead(*this, Slot(),
                  {"lblタイトル", "Lbl商品名", "Lbl単価", "Lbl単位", "Lbl金額", "Lbl数量", "Lbl件名", "Lbl支払条件",
                   "Lbl受渡場所", "Lbl有効期限", "Lbl納期", "lbl税抜計", "lbl税", "lbl合計", "lbl日付", "Lbl小計",
                   "Lblメモ", "lbl番号", "txt印鑑1", "txt印鑑2", "txt印鑑3", "txt印鑑4"},
                  罫線色, タイトル色);
}

void Rpt見積書A401C::SetHeaderForm2()
{
    // The header shrinks to 600 twips, while most of these controls lie lower than that, so they
    // have to go. The footer's memo and its caption are in the list as well, which keeps the memo
    // to the first page.
    Hide(*this, {"lblタイトル", "Lbl件名", "Lbl支払条件", "Lbl受渡場所", "Lbl有効期限", "Lbl納期", "lbl税抜計", "lbl税",
                 "lbl合計", "lbl日付", "lbl番号", "Lbl下記", "Lbl税メッセージ", "txt印鑑1", "txt印鑑2", "txt印鑑3",
                 "txt印鑑4", "Shape2", "Shape3", "Line32", "Line33", "Line34", "Line36", "txt顧客情報", "txt顧客名",
                 "txt敬称", "txt件名", "txt有効期限", "txt支払条件", "txt受渡場所", "txt納期", "txt自社情報", "txt自社名",
                 "txt税抜計", "txt合計金額", "txt税額", "txtCday", "txtNo", "Line1", "Line19", "Line21", "Line合計",
                 "txtメモ", "Lblメモ"});
    PageHeader.height = 600;
    // Only the top changes, from 4500 to 260; left edge and width stay, so the heads remain over
    // their columns.
    for (const char* n : kColumnHeads)
        SetTop(*this, n, 260);
}
