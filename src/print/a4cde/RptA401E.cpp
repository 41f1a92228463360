#include "print/a4cde/RptA401E.h"

#include "print/PrintRecord.h"
#include "print/common/EstimateHeader.h"

using namespace vk::rpt;
using namespace vk::rpt::est;

namespace {

const LayoutReportRegistrar reg("MA4E", [] { return std::make_unique<Rpt見積書A401E>(); });

const char* const kLines[] = {"Line1",  "Line2",  "Line13", "Line19", "Line合計", "Line3",
                              "Line14", "Line15", "Line16", "Line17", "Line21",  "Line20"};

// The boxed labels: filled with the rule colour, text in the title colour.
const char* const kBoxed[] = {"lblタイトル", "lbl商品名", "lbl単価",     "lbl単位",     "lbl金額",   "lbl数量",
                              "lbl摘要",     "lbl税抜計", "lbl税",       "lbl合計",     "Lbl日付",   "Lbl番号",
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

Rpt見積書A401E::Rpt見積書A401E() : RptA4Wide(k次頁行数, 500, 420, false)
{
    caption = QStringLiteral("見積書");
    Section& h = PageHeader;
    boxed(h, "lblタイトル", "お見積書", 12685, 0, 1913, 370, Gothic(18, true));
    h.addLine(QStringLiteral("Line1"), 90, 380, 14800, 380)->lineWeight = 3;
    AddText(h, "txt顧客名", 195, 645, 5715, 420, Mincho(16));
    AddText(h, "txt敬称", 5953, 700, 779, 354, Mincho(16));
    h.addLine(QStringLiteral("Line19"), 195, 1095, 6780, 1095);
    AddLabel(h, "Lblメッセージ", "下記のとおりお見積り申し上げます", 1417, 1320, 3614, 213, Mincho(10, true))
        ->foreColor = kRuleColor;
    boxed(h, "Lbl日付", "日付", 7016, 550, 638, 300, Mincho(11.5));
    AddText(h, "txtCday", 7795, 550, 2126, 283, Mincho(11.5));
    boxed(h, "Lbl番号", "番号", 7016, 850, 638, 300, Mincho(11.5));
    AddText(h, "txtNo", 7795, 850, 1205, 284, Mincho(11.5));
    AddText(h, "txt自社名", 10275, 570, 4575, 495, Mincho(14, true));
    AddText(h, "txt自社情報", 10772, 1134, 3968, 1346, Mincho(10));
    boxed(h, "Lbl件名", "件　　　名", 142, 1630, 1204, 300, Mincho(11.5));
    AddText(h, "txt件名", 1417, 1630, 4323, 270, Mincho(11.5));
    boxed(h, "Lbl有効期限", "有効期限", 142, 1913, 1204, 300, Mincho(11.5));
    AddText(h, "txt有効期限", 1417, 1913, 4323, 270, Mincho(11.5));
    boxed(h, "Lbl支払条件", "支払条件", 142, 2200, 1204, 280, Mincho(11.5));
    AddText(h, "txt支払条件", 1417, 2200, 4323, 270, Mincho(11.5));
    boxed(h, "Lbl受渡場所", "受渡場所", 5882, 1900, 1205, 300, Mincho(11.5));
    AddText(h, "txt受渡場所", 7155, 1913, 3420, 270, Mincho(11.5));
    boxed(h, "Lbl納期", "納　　　期", 5882, 2200, 1205, 280, Mincho(11.5));
    AddText(h, "txt納期", 7155, 2200, 3420, 270, Mincho(11.5));
    boxed(h, "lbl税抜計", "税抜計", 340, 2625, 990, 320, Mincho(14.5, true));
    AddText(h, "txt税抜計", 1380, 2622, 1700, 320, Mincho(14.5, true), Align::Right);
    boxed(h, "lbl税", "税額", 3400, 2622, 720, 320, Mincho(14.5, true));
    AddText(h, "txt税額", 4200, 2622, 1240, 320, Mincho(14.5, true), Align::Right);
    boxed(h, "lbl合計", "合計金額", 5700, 2622, 1347, 320, Mincho(14.5, true));
    AddText(h, "txt合計金額", 7000, 2570, 1860, 320, Mincho(18, true), Align::Right);
    h.addLine(QStringLiteral("Line合計"), 283, 2900, 9000, 2900);
    AddLabel(h, "Lbl税メッセージ", "但し消費税は含まれていません。", 9850, 2622, 3402, 284, Mincho(11.5))->foreColor =
        kRuleColor;
    boxed(h, "lbl商品名", "商　　品　　名", 90, 3195, 6450, 420, Mincho(14.5, true));
    boxed(h, "lbl数量", "数　量", 6460, 3195, 1140, 420, Mincho(14.5, true));
    boxed(h, "lbl単位", "単位", 7600, 3195, 885, 420, Mincho(14.5, true));
    boxed(h, "lbl単価", " 単　価", 8480, 3195, 1650, 420, Mincho(14.5, true));
    boxed(h, "lbl金額", "　金　 額", 10120, 3195, 1605, 420, Mincho(14.5, true));
    boxed(h, "lbl摘要", "摘　　　要", 11720, 3195, 3070, 420, Mincho(14.5, true));

    Section& f = PageFooter;
    f.height = 465;
    AddLabel(f, "Label19", "Page  ", 283, 40, 567, 283, Mincho(11.5))->foreColor = kRuleColor;
    AddText(f, "Field1", 850, 40, 284, 283, Mincho(11.5), Align::Right)->summary = Summary::PageNumber;
    AddLabel(f, "Label20", "/ ", 1150, 40, 220, 283, Mincho(11.5));
    AddText(f, "tcp", 1350, 40, 284, 283, Mincho(11.5))->summary = Summary::PageCount;
    boxed(f, "Lbl小計", "小　計", 12047, 0, 992, 300, Mincho(12, true));
    AddText(f, "txt小計", 13110, 0, 1560, 283, Mincho(14.5, true), Align::Right);
    f.addLine(QStringLiteral("Line20"), 12047, 283, 14740, 283);
}

void Rpt見積書A401E::ActiveReport_ReportStart()
{
    RptA4Wide::ActiveReport_ReportStart();
    const PrnFormRec* slot = Slot();
    for (const char* n : kLines)
        SetLineColor(*this, n, slot ? slot->白紙罫線色 : 0);
}

void Rpt見積書A401E::PageHeader_Format()
{
    if (const PrnFormRec* s = Slot()) {
        罫線色 = s->白紙罫線色;
        タイトル色 = s->タイトル文字色;
    } else {
        罫線色 = kRuleColor;
        タイトル色 = kTitleTextColor;
    }
    for (const char* n : kBoxed)
        SetFilled(*this, n, 罫線色, タイトル色);
    for (const char* n : {"Label19", "Lblメッセージ", "Lbl税メッセージ"})
        SetForeColor(*this, n, 罫線色);
    for (const char* n : kLines)
        SetLineColor(*this, n, 罫線色);
    CountPage();
    if (頁番号 == 1)
        SetHeaderFrom1();
    else
        SetHeaderFrom2();
    頁小計 = vk::Currency();
}

void Rpt見積書A401E::SetHeaderFrom1()
{
    FillFirstPage();
}

void Rpt見積書A401E::SetHeaderFrom2()
{
    TurnToLaterPages({"lblタイトル", "Line1", "txt顧客名", "txt敬称", "Line19", "Lblメッセージ", "Lbl日付", "txtCday",
                      "Lbl番号", "txtNo", "txt自社名", "txt自社情報", "Lbl件名", "txt件名", "Lbl有効期限", "txt有効期限",
                      "Lbl支払条件", "txt支払条件", "Lbl受渡場所", "txt受渡場所", "Lbl納期", "txt納期", "lbl税抜計",
                      "txt税抜計", "lbl税", "txt税額", "lbl合計", "txt合計金額", "Line合計", "Lbl税メッセージ"});
}
