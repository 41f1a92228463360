/*
 * Builds the plain landscape estimate on top of RptA4Wide, which supplies the shared page, rows
 * and footer; the constructor here adds the captions, the column heads and the box with dividers
 * around them. At report start the rule colour is read and the rules and the box are painted. Each
 * page header then goes through FormatPageHeader, which gets one function for the full head and
 * one for the continuation head. The box and its dividers are separate controls and must be moved
 * together.
 */
#include "print/a4cde/RptA401D.h"

#include "print/PrintRecord.h"
#include "print/common/EstimateHeader.h"

using namespace vk::rpt;
using namespace vk::rpt::est;

namespace {

const LayoutReportRegistrar reg("MA4D", [] { return std::make_unique<Rpt見積書A401D>(); });

const Names kLines = {"Line1",  "Line2",  "Line8",  "Line9",  "Line10",  "Line11", "Line12", "Line13", "Line19",
                      "Line合計", "Line3", "Line14", "Line15", "Line16", "Line17", "Line21", "Line20"};

void placeHeadBox(Report& r, double top, qint64 color)
{
    // Does nothing if the shape is not found. The height is left alone, so the box keeps its
    // designed 425 twips, and callers must give the dividers a matching span.
    if (Shape* s = r.shape(QStringLiteral("Shラベル"))) {
        s->left = 90;
        s->top = top;
        s->width = 14700;
        s->lineColor = color;
    }
}

}  // namespace

// The variant is filled by position: the first 1360 is the width of txt税額, the second the left
// edge of tcp, so changing one must not change the other.
Rpt見積書A401D::Rpt見積書A401D() : RptA4Wide({k次頁行数, kBottomMargin, 284, 1360, 1360, true})
{
    Section& h = PageHeader;
    Label* title = AddLabel(h, "lblタイトル", "お見積書", 12685, 0, 1913, 354, Gothic(18, true));
    title->alignment = Align::Center;
    AddLabel(h, "Label9", "日付", 7016, 550, 638, 283, Mincho(11.5));
    AddLabel(h, "Label14", "番号", 7016, 850, 638, 284, Mincho(11.5));
    AddLabel(h, "Label2", "下記のとおりお見積り申し上げます", 1417, 1320, 3614, 213, Mincho(10, true));
    AddLabel(h, "Label28", "件　　　名", 142, 1630, 1204, 270, Mincho(11.5));
    AddLabel(h, "Label10", "有効期限", 142, 1913, 1204, 270, Mincho(11.5));
    AddLabel(h, "Label11", "支払条件", 142, 2200, 1204, 270, Mincho(11.5));
    AddLabel(h, "Label12", "受渡場所", 5882, 1913, 1205, 270, Mincho(11.5));
    AddLabel(h, "Label13", "納　　　期", 5882, 2200, 1205, 270, Mincho(11.5));
    AddLabel(h, "lbl税抜計", "税抜計", 360, 2625, 990, 320, Mincho(14.5, true));
    AddLabel(h, "lbl税", "税額", 3400, 2622, 720, 320, Mincho(14.5, true));
    AddLabel(h, "lbl合計", "合計金額", 5700, 2622, 1347, 320, Mincho(14.5, true));
    AddLabel(h, "Lbl税メッセージ", "但し消費税は含まれていません。", 9850, 2622, 3402, 284, Mincho(11.5));
    h.addShape(QStringLiteral("Shラベル"), 71, 2906, 14700, 425);
    // The dividers become Line8 to Line12, numbered from the left. Each head sits between two of
    // them, as 数量 from 6480 to 7472 between 6236 and 7583; 摘要 has only the last one, at 11740, on
    // its left.
    const double dividers[] = {6236, 7583, 8433, 10134, 11740};
    for (int i = 0; i < 5; ++i)
        h.addLine(QStringLiteral("Line%1").arg(8 + i), dividers[i], 3100, dividers[i], 3520);
    auto head = [&](const char* name, const char* text, double left, double top, double width, double height) {
        AddLabel(h, name, text, left, top, width, height, Mincho(14.5, true))->alignment = Align::Center;
    };
    head("lbl商品名", "商　　品　　名", 1800, 3200, 2339, 284);
    head("lbl数量", "数　量", 6480, 3200, 992, 284);
    head("lbl単位", "単位", 7654, 3200, 708, 284);
    head("lbl単価", "単　価", 8890, 3200, 1063, 284);
    head("lbl金額", "金　 額", 10450, 3200, 1063, 284);
    head("lbl摘要", "摘　　　要", 12402, 3189, 1700, 283);

    AddLabel(PageFooter, "Label27", "小　計", 12047, 0, 992, 283, Mincho(12, true))->alignment = Align::Center;
}

void Rpt見積書A401D::ActiveReport_ReportStart()
{
    RptA4Wide::ActiveReport_ReportStart();
    const PrnFormRec* slot = Slot();
    // Without a stored layout row Slot() is null and the rules are black.
    罫線色 = slot ? slot->白紙罫線色 : 0;
    SetLineColor(*this, kLines, 罫線色);
    // Moves the box from its designed top of 2906 to 3100, where the dividers begin; it then ends
    // at 3525, just below their 3520.
    placeHeadBox(*this, 3100, 罫線色);
}

void Rpt見積書A401D::PageHeader_Format()
{
    FormatPageHeader([this] { SetHeaderFrom1(); }, [this] { SetHeaderFrom2(); });
}

void Rpt見積書A401D::SetHeaderFrom1()
{
    // The head is filled first and coloured afterwards, so the colours set here are the last word
    // on the title and the column heads.
    FillFirstPage();
    const qint64 heads = Slot() ? 罫線色 : 0;
    SetForeColor(*this, "lblタイトル", heads);
    SetForeColor(*this, kColumnHeads, heads);
}

void Rpt見積書A401D::SetHeaderFrom2()
{
    // The column heads, the box and its dividers are left out of this list because they are moved
    // up and still show.
    TurnToLaterPages({"lblタイトル", "Line1", "Line19", "Label2", "Label28", "Label9", "Label10", "Label11",
                      "Label12", "Label13", "Label14", "txtNo", "txtCday", "txt自社名", "txt自社情報", "txt顧客名",
                      "txt有効期限", "txt支払条件", "txt受渡場所", "txt納期", "txt件名", "txt合計金額", "lbl合計",
                      "lbl税", "txt税額", "lbl税抜計", "txt税抜計", "Lbl税メッセージ", "txt敬称", "Line合計"});
    SetForeColor(*this, kColumnHeads, 罫線色);
    placeHeadBox(*this, 10, 罫線色);
    // The same span as the box, which runs from 10 to 435 and so stays inside the 440-twip header.
    for (const char* n : {"Line8", "Line9", "Line10", "Line11", "Line12"})
        SetLineY(*this, n, 10, 435);
}
