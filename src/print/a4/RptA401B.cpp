/*
 * Draws the plain A4 estimate with filled labels in two colours, one for boxes and rules and one
 * for the text on them. The constructor places the controls with fallback colours.
 * PageHeader_Format then takes the colours in force, paints the column heads and rules, and leaves
 * the choice between first and later head to FormatPageHeader. SetHeaderForm1 paints the remaining
 * filled labels, while SetHeaderForm2 hides them and moves the column heads up.
 */
#include "print/a4/RptA401B.h"

#include "core/ModVok.h"
#include "platform/report/Format.h"
#include "print/PrintRecord.h"
#include "print/common/EstimateHeader.h"

using namespace vk::rpt;
using namespace vk::rpt::est;

namespace {

constexpr qint64 kRule = 0x475034;    // rules and title backs without a stored row
constexpr qint64 kTitle = 0xFFFFFF;   // title texts without a stored row

// Hands back the label it was given, so a call can wrap AddLabel and still be chained. It
// overwrites the alignment, so any other alignment must be set afterwards.
Label* filled(Label* l)
{
    l->backStyle = BackStyle::Normal;
    l->backColor = kRule;
    l->foreColor = kTitle;
    l->alignment = Align::Center;
    return l;
}

const LayoutReportRegistrar reg("MA4B", [] { return std::make_unique<Rpt見積書A401B>(); });

}  // namespace

// The last number, 540, is the later header height that the margin limit counts on; SetHeaderForm2
// has to set the same value.
Rpt見積書A401B::Rpt見積書A401B() : RptA4Body({800, 4880, 4816, 540})
{
    caption = QStringLiteral("見積書");
    Section& h = PageHeader;
    h.height = 4995;

    filled(AddLabel(h, "lblタイトル", "見積書", 8200, 0, 1842, 425, Gothic(18, true)));
    Line* line1 = h.addLine(QStringLiteral("Line1"), 71, 420, 10040, 420);
    line1->lineWeight = 2;
    AddText(h, "txt顧客情報", 283, 500, 5882, 740, Mincho(10));
    AddText(h, "txt顧客名", 283, 1240, 4819, 425, Mincho(16));
    AddText(h, "txt敬称", 5130, 1240, 720, 360, Mincho(16));
    h.addLine(QStringLiteral("Line19"), 270, 1600, 5850, 1600);
    AddLabel(h, "Lbl下記", "下記のとおりお見積り申し上げます", 1630, 1720, 3614, 240, Mincho(10, true))->foreColor = kRule;
    h.addShape(QStringLiteral("Shape3"), 7016, 1276, 3047, 637);
    // The date label ends at 600 + 300 = 900, just where the number label begins, so the two read
    // as one filled column.
    filled(AddLabel(h, "Lbl日付", "日付", 7020, 600, 630, 300, Mincho(11.5)));
    AddText(h, "txtCday", 7830, 630, 2070, 270, Mincho(11.5));
    h.addLine(QStringLiteral("Line21"), 7016, 921, 10063, 921);
    filled(AddLabel(h, "Lbl番号", "番号", 7020, 900, 630, 310, Mincho(11.5)));
    AddText(h, "txtNo", 7830, 950, 1170, 270, Mincho(11.5));
    AddText(h, "txt自社名", 6236, 1400, 3898, 496, Mincho(14, true));
    AddText(h, "txt自社情報", 6240, 1980, 3825, 1320, Mincho(10));

    filled(AddLabel(h, "Lbl件名", "件　　　名", 90, 2060, 1347, 283, Mincho(11.5, true)));
    AddText(h, "txt件名", 1560, 2055, 4470, 285, Mincho(11.5));
    filled(AddLabel(h, "Lbl有効期限", "有効期限", 90, 2339, 1347, 283, Mincho(11.5, true)));
    AddText(h, "txt有効期限", 1560, 2340, 4470, 285, Mincho(11.5));
    filled(AddLabel(h, "Lbl支払条件", "支払条件", 90, 2622, 1347, 280, Mincho(11.5, true)));
    AddText(h, "txt支払条件", 1560, 2625, 4470, 285, Mincho(11.5));
    filled(AddLabel(h, "Lbl受渡場所", "受渡場所", 90, 2880, 1347, 280, Mincho(11.5, true)));
    AddText(h, "txt受渡場所", 1560, 2880, 4470, 285, Mincho(11.5));
    filled(AddLabel(h, "Lbl納期", "納　　　期", 90, 3160, 1347, 280, Mincho(11.5, true)));
    AddText(h, "txt納期", 1560, 3160, 4470, 285, Mincho(11.5));

    filled(AddLabel(h, "lbl税抜計", "税  抜 計", 90, 3430, 1347, 320, Mincho(14.5, true)));
    AddText(h, "txt税抜計", 1772, 3402, 2622, 283, Mincho(14.5, true))->alignment = Align::Right;
    filled(AddLabel(h, "lbl税", "税　　  額", 90, 3898, 1347, 320, Mincho(14.5, true)));
    AddText(h, "txt税額", 2622, 3756, 2622, 283, Mincho(14.5, true))->alignment = Align::Right;
    filled(AddLabel(h, "lbl合計", "合計金額", 90, 3685, 1347, 320, Mincho(14.5, true)));
    AddText(h, "txt合計金額", 1772, 3614, 2622, 284, Mincho(18, true))->alignment = Align::Right;
    h.addLine(QStringLiteral("Line合計"), 90, 3900, 4460, 3900);
    AddLabel(h, "Lbl税メッセージ", "但し消費税は含まれていません。", 709, 4080, 3401, 284, Mincho(11.5))->foreColor = kRule;

    // The stamp controls that the methods below colour and hide by name, such as txt印鑑1, are not
    // created by the other calls in this constructor.
    AddStampBoxes(h, 780, kRule, kTitle);

    // The filled heads meet or nearly meet, which stands in for dividers: the first ends at 90 +
    // 4677 = 4767, past the next one's left edge at 4748, and the last ends at 9910 like the row
    // rule. Their names begin with a capital Lbl, unlike the lbl of 'MA4', and the lists below
    // must keep that spelling.
    filled(AddLabel(h, "Lbl商品名", "商　　品　　名", 90, 4500, 4677, 350, Mincho(12, true)));
    filled(AddLabel(h, "Lbl数量", "数　量", 4748, 4500, 1205, 350, Mincho(12, true)));
    filled(AddLabel(h, "Lbl単位", "単位", 5940, 4500, 850, 350, Mincho(12, true)));
    filled(AddLabel(h, "Lbl単価", "単　　価", 6800, 4500, 1700, 350, Mincho(12, true)));
    filled(AddLabel(h, "Lbl金額", "金　  額", 8460, 4500, 1450, 350, Mincho(12, true)));

    Section& f = PageFooter;
    f.height = 975;
    filled(AddLabel(f, "Lbl小計", "小　計", 7300, 20, 990, 350, Mincho(12, true)));
    AddText(f, "txt小計", 8400, 0, 1500, 350, Mincho(14.5, true))->alignment = Align::Right;
    f.addLine(QStringLiteral("Line20"), 7380, 350, 9900, 350);
    AddLabel(f, "Label19", "Page  ", 8575, 420, 567, 284, Mincho(11.5))->foreColor = kRule;
    TextBox* pageNo = AddText(f, "Field1", 9142, 420, 283, 284, Mincho(11.5));
    pageNo->alignment = Align::Right;
    pageNo->summary = Summary::PageNumber;
    AddLabel(f, "Label20", "/ ", 9425, 420, 230, 284, Mincho(11.5))->foreColor = kRule;
    AddText(f, "tcp", 9620, 420, 283, 284, Mincho(11.5))->summary = Summary::PageCount;
    Label* memo = filled(AddLabel(f, "Lblメモ", "メモ", 71, 71, 520, 350, Mincho(12)));
    // Comes after filled, which has just centred the text.
    memo->alignment = Align::Left;
    AddText(f, "txtメモ", 705, 75, 6480, 840, Mincho(12));
}

void Rpt見積書A401B::PageHeader_Format()
{
    // Has to come first, because the calls below and both head routines read 罫線色 and タイトル色. The
    // two constants serve when there is no stored row.
    TakeColours(kRule, kTitle);
    SetFilled(*this, {"Lbl商品名", "Lbl単価", "Lbl単位", "Lbl金額", "Lbl数量"}, 罫線色, タイトル色);
    if (Label* t = label(QStringLiteral("lblタイトル")))
        t->backColor = 罫線色;
    // Rules of the detail band and the footer are coloured here as well, ahead of the rows that
    // follow this header.
    SetLineColor(*this, {"Line3", "Line14", "Line15", "Line16", "Line17", "Shape3", "Line20"}, 罫線色);

    FormatPageHeader([this] { SetHeaderForm1(); }, [this] { SetHeaderForm2(); });
}

void Rpt見積書A401B::SetHeaderForm1()
{
    // The column heads are missing from this list because PageHeader_Format has already painted
    // them. Slot() may be null here.
    FillStampHead(*this, Slot(),
                  {"lblタイトル", "Lbl件名", "Lbl支払条件", "Lbl受渡場所", "Lbl有効期限", "Lbl納期", "lbl税抜計", "lbl税",
                   "lbl合計", "Lbl日付", "Lbl小計", "Lblメモ", "Lbl番号", "txt印鑑1", "txt印鑑2", "txt印鑑3", "txt印鑑4"},
                  罫線色, タイトル色);
}

// Nothing here shows the hidden controls again, so this may run only after the first page's head.
// Lbl小計 and txt小計 are left out of the list on purpose of the page subtotal, which later pages
// print too.
void Rpt見積書A401B::SetHeaderForm2()
{
    Hide(*this, {"Lbl件名", "Lbl有効期限", "Lbl支払条件", "Lbl受渡場所", "Lbl納期", "lblタイトル", "Lbl下記", "lbl合計",
                 "lbl税", "lbl税抜計", "Lbl税メッセージ", "Lbl日付", "Lbl番号", "txt印鑑1", "txt印鑑2", "txt印鑑3",
                 "txt印鑑4", "txtNo", "txtCday", "txt敬称", "txt顧客情報", "txt顧客名", "txt合計金額", "txt件名",
                 "txt有効期限", "txt支払条件", "txt受渡場所", "txt納期", "txt税額", "txt税抜計", "txt自社情報",
                 "txt自社名", "Line1", "Line19", "Line21", "Line合計", "Line32", "Line33", "Line34", "Line36", "Shape2",
                 "Shape3", "Lblメモ", "txtメモ"});
    PageHeader.height = 540;
    // The heads move up from 4500 to 200, since the controls above them are gone.
    for (const char* n : {"Lbl商品名", "Lbl単価", "Lbl単位", "Lbl数量", "Lbl金額"})
        SetTop(*this, n, 200);
    SetFilled(*this, {"Lbl商品名", "Lbl単価", "Lbl単位", "Lbl数量", "Lbl金額"}, 罫線色, タイトル色);
}
