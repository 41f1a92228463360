/*
 * Builds the coloured landscape estimate on RptA4Wide: captions, column heads and the subtotal
 * caption are filled boxes instead of plain labels inside a frame. The constructor creates them
 * with the default colours. PageHeader_Format repaints boxes, labels and rules before it lets
 * FormatPageHeader choose the head, so the two head functions deal only with contents and places.
 * The name lists tie these steps together and must match the names given in the constructor.
 */
#include "print/a4cde/RptA401E.h"

#include "print/PrintRecord.h"
#include "print/common/EstimateHeader.h"

using namespace vk::rpt;
using namespace vk::rpt::est;

namespace {

const LayoutReportRegistrar reg("MA4E", [] { return std::make_unique<Rpt見積書A401E>(); });

// No column dividers of the heading band are listed: the filled head boxes touch each other and
// need none.
const Names kLines = {"Line1",  "Line2",  "Line13", "Line19", "Line合計", "Line3",
                      "Line14", "Line15", "Line16", "Line17", "Line21",  "Line20"};

// The boxed labels: filled with the rule colour, text in the title colour.
const Names kBoxed = {"lblタイトル", "lbl商品名",   "lbl単価",     "lbl単位",     "lbl金額", "lbl数量",
                      "lbl摘要",     "lbl税抜計",   "lbl税",       "lbl合計",     "Lbl日付", "Lbl番号",
                      "Lbl件名",     "Lbl有効期限", "Lbl支払条件", "Lbl受渡場所", "Lbl納期", "Lbl小計"};

Label* boxed(Section& s, const char* name, const char* text, double left, double top, double width,
             double height, const Font& font)
{
    Label* l = AddLabel(s, name, text, left, top, width, height, font);
    l->alignment = Align::Center;
    l->backStyle = BackStyle::Normal;
    l->backColor = Rpt見積書A401E::kRuleColor;
    l->foreColor = Rpt見積書A401E::kTitleTextColor;
    return l;
}

}  // namespace

// The heads are 420 twips tall here. On a later page they start at 60 and reach 480, which is 40
// more than the 440-twip header, so the header grows and a page takes 26 rows where the type with
// 284-twip heads takes 27.
Rpt見積書A401E::Rpt見積書A401E() : RptA4Wide({k次頁行数, 500, 420, 1240, 1350, false})
{
    Section& h = PageHeader;
    boxed(h, "lblタイトル", "お見積書", 12685, 0, 1913, 370, Gothic(18, true));
    AddLabel(h, "Lblメッセージ", "下記のとおりお見積り申し上げます", 1417, 1320, 3614, 213, Mincho(10, true))
        ->foreColor = kRuleColor;
    boxed(h, "Lbl日付", "日付", 7016, 550, 638, 300, Mincho(11.5));
    boxed(h, "Lbl番号", "番号", 7016, 850, 638, 300, Mincho(11.5));
    boxed(h, "Lbl件名", "件　　　名", 142, 1630, 1204, 300, Mincho(11.5));
    boxed(h, "Lbl有効期限", "有効期限", 142, 1913, 1204, 300, Mincho(11.5));
    boxed(h, "Lbl支払条件", "支払条件", 142, 2200, 1204, 280, Mincho(11.5));
    boxed(h, "Lbl受渡場所", "受渡場所", 5882, 1900, 1205, 300, Mincho(11.5));
    boxed(h, "Lbl納期", "納　　　期", 5882, 2200, 1205, 280, Mincho(11.5));
    boxed(h, "lbl税抜計", "税抜計", 340, 2625, 990, 320, Mincho(14.5, true));
    boxed(h, "lbl税", "税額", 3400, 2622, 720, 320, Mincho(14.5, true));
    boxed(h, "lbl合計", "合計金額", 5700, 2622, 1347, 320, Mincho(14.5, true));
    AddLabel(h, "Lbl税メッセージ", "但し消費税は含まれていません。", 9850, 2622, 3402, 284, Mincho(11.5))->foreColor =
        kRuleColor;
    // The six heads form one unbroken band from 90 to 14790. Each box starts at or slightly before
    // the end of the one to its left: 数量 ends at 7600, where 単位 begins, and 単位 ends at 8485, past
    // the start of 単価 at 8480. Narrowing a box would open a gap in the fill.
    boxed(h, "lbl商品名", "商　　品　　名", 90, 3195, 6450, 420, Mincho(14.5, true));
    boxed(h, "lbl数量", "数　量", 6460, 3195, 1140, 420, Mincho(14.5, true));
    boxed(h, "lbl単位", "単位", 7600, 3195, 885, 420, Mincho(14.5, true));
    boxed(h, "lbl単価", " 単　価", 8480, 3195, 1650, 420, Mincho(14.5, true));
    boxed(h, "lbl金額", "　金　 額", 10120, 3195, 1605, 420, Mincho(14.5, true));
    boxed(h, "lbl摘要", "摘　　　要", 11720, 3195, 3070, 420, Mincho(14.5, true));

    // This label is not created in this constructor, so it is looked up, and left alone if the
    // report has none.
    if (Label* page = label(QStringLiteral("Label19")))
        page->foreColor = kRuleColor;
    boxed(PageFooter, "Lbl小計", "小　計", 12047, 0, 992, 300, Mincho(12, true));
}

void Rpt見積書A401E::ActiveReport_ReportStart()
{
    RptA4Wide::ActiveReport_ReportStart();
    const PrnFormRec* slot = Slot();
    // Without a layout row the rules start out black, but PageHeader_Format paints the same list
    // again with 罫線色 before a page's rows are printed.
    SetLineColor(*this, kLines, slot ? slot->白紙罫線色 : 0);
}

void Rpt見積書A401E::PageHeader_Format()
{
    // The three calls below use the colours taken here, so this must stay first. Painting comes
    // before the head is chosen, and therefore applies to first and later pages alike.
    TakeColours(kRuleColor, kTitleTextColor);
    SetFilled(*this, kBoxed, 罫線色, タイトル色);
    SetForeColor(*this, {"Label19", "Lblメッセージ", "Lbl税メッセージ"}, 罫線色);
    SetLineColor(*this, kLines, 罫線色);
    FormatPageHeader([this] { SetHeaderFrom1(); }, [this] { SetHeaderFrom2(); });
}

void Rpt見積書A401E::SetHeaderFrom1()
{
    FillFirstPage();
}

void Rpt見積書A401E::SetHeaderFrom2()
{
    // The lbl column heads are absent from this list, since they are what the continuation header
    // shows.
    TurnToLaterPages({"lblタイトル", "Line1", "txt顧客名", "txt敬称", "Line19", "Lblメッセージ", "Lbl日付", "txtCday",
                      "Lbl番号", "txtNo", "txt自社名", "txt自社情報", "Lbl件名", "txt件名", "Lbl有効期限", "txt有効期限",
                      "Lbl支払条件", "txt支払条件", "Lbl受渡場所", "txt受渡場所", "Lbl納期", "txt納期", "lbl税抜計",
                      "txt税抜計", "lbl税", "txt税額", "lbl合計", "txt合計金額", "Line合計", "Lbl税メッセージ"});
}
