#include "print/a4cde/RptA401D.h"

#include "print/PrintRecord.h"
#include "print/common/EstimateHeader.h"

using namespace vk::rpt;
using namespace vk::rpt::est;

namespace {

const LayoutReportRegistrar reg("MA4D", [] { return std::make_unique<Rpt見積書A401D>(); });

const char* const kLines[] = {"Line1",  "Line2",  "Line8",   "Line9",  "Line10", "Line11",
                              "Line12", "Line13", "Line19",  "Line合計", "Line3",  "Line14",
                              "Line15", "Line16", "Line17",  "Line21", "Line20"};

void placeHeadBox(Report& r, double top, qint64 color)
{
    if (Shape* s = r.shape(QStringLiteral("Shラベル"))) {
        s->left = 90;
        s->top = top;
        s->width = 14700;
        s->lineColor = color;
    }
}

}  // namespace

Rpt見積書A401D::Rpt見積書A401D() : RptA4Wide(k次頁行数, kBottomMargin, 284, true)
{
    caption = QStringLiteral("見積書");
    Section& h = PageHeader;
    Label* title = AddLabel(h, "lblタイトル", "お見積書", 12685, 0, 1913, 354, Gothic(18, true));
    title->alignment = Align::Center;
    h.addLine(QStringLiteral("Line1"), 90, 380, 14800, 380)->lineWeight = 3;
    AddText(h, "txt顧客名", 195, 645, 5715, 420, Mincho(16));
    AddText(h, "txt敬称", 5953, 700, 779, 354, Mincho(16));
    h.addLine(QStringLiteral("Line19"), 195, 1095, 6780, 1095);
    AddLabel(h, "Label9", "日付", 7016, 550, 638, 283, Mincho(11.5));
    AddText(h, "txtCday", 7795, 550, 2126, 283, Mincho(11.5));
    AddLabel(h, "Label14", "番号", 7016, 850, 638, 284, Mincho(11.5));
    AddText(h, "txtNo", 7795, 850, 1205, 284, Mincho(11.5));
    AddText(h, "txt自社名", 10275, 570, 4575, 495, Mincho(14, true));
    AddText(h, "txt自社情報", 10772, 1134, 3968, 1346, Mincho(10));
    AddLabel(h, "Label2", "下記のとおりお見積り申し上げます", 1417, 1320, 3614, 213, Mincho(10, true));
    AddLabel(h, "Label28", "件　　　名", 142, 1630, 1204, 270, Mincho(11.5));
    AddText(h, "txt件名", 1417, 1630, 4323, 270, Mincho(11.5));
    AddLabel(h, "Label10", "有効期限", 142, 1913, 1204, 270, Mincho(11.5));
    AddText(h, "txt有効期限", 1417, 1913, 4323, 270, Mincho(11.5));
    AddLabel(h, "Label11", "支払条件", 142, 2200, 1204, 270, Mincho(11.5));
    AddText(h, "txt支払条件", 1417, 2200, 4323, 270, Mincho(11.5));
    AddLabel(h, "Label12", "受渡場所", 5882, 1913, 1205, 270, Mincho(11.5));
    AddText(h, "txt受渡場所", 7155, 1913, 3420, 270, Mincho(11.5));
    AddLabel(h, "Label13", "納　　　期", 5882, 2200, 1205, 270, Mincho(11.5));
    AddText(h, "txt納期", 7155, 2200, 3420, 270, Mincho(11.5));
    AddLabel(h, "lbl税抜計", "税抜計", 360, 2625, 990, 320, Mincho(14.5, true));
    AddText(h, "txt税抜計", 1380, 2622, 1700, 320, Mincho(14.5, true), Align::Right);
    AddLabel(h, "lbl税", "税額", 3400, 2622, 720, 320, Mincho(14.5, true));
    AddText(h, "txt税額", 4200, 2622, 1360, 320, Mincho(14.5, true), Align::Right);
    AddLabel(h, "lbl合計", "合計金額", 5700, 2622, 1347, 320, Mincho(14.5, true));
    AddText(h, "txt合計金額", 7000, 2570, 1860, 320, Mincho(18, true), Align::Right);
    AddLabel(h, "Lbl税メッセージ", "但し消費税は含まれていません。", 9850, 2622, 3402, 284, Mincho(11.5));
    h.addLine(QStringLiteral("Line合計"), 283, 2900, 9000, 2900);
    h.addShape(QStringLiteral("Shラベル"), 71, 2906, 14700, 425);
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

    Section& f = PageFooter;
    f.height = 465;
    AddLabel(f, "Label27", "小　計", 12047, 0, 992, 283, Mincho(12, true))->alignment = Align::Center;
    AddText(f, "txt小計", 13110, 0, 1560, 283, Mincho(14.5, true), Align::Right);
    f.addLine(QStringLiteral("Line20"), 12047, 283, 14740, 283);
    AddLabel(f, "Label19", "Page  ", 283, 40, 567, 283, Mincho(11.5));
    AddText(f, "Field1", 850, 40, 284, 283, Mincho(11.5), Align::Right)->summary = Summary::PageNumber;
    AddLabel(f, "Label20", "/ ", 1150, 40, 220, 283, Mincho(11.5));
    AddText(f, "tcp", 1360, 40, 284, 283, Mincho(11.5))->summary = Summary::PageCount;
}

void Rpt見積書A401D::ActiveReport_ReportStart()
{
    RptA4Wide::ActiveReport_ReportStart();
    const PrnFormRec* slot = Slot();
    罫線色 = slot ? slot->白紙罫線色 : 0;
    for (const char* n : kLines)
        SetLineColor(*this, n, 罫線色);
    placeHeadBox(*this, 3100, 罫線色);
}

void Rpt見積書A401D::PageHeader_Format()
{
    CountPage();
    if (頁番号 == 1)
        SetHeaderFrom1();
    else
        SetHeaderFrom2();
    頁小計 = vk::Currency();
}

void Rpt見積書A401D::SetHeaderFrom1()
{
    FillFirstPage();
    const qint64 heads = Slot() ? 罫線色 : 0;
    SetForeColor(*this, "lblタイトル", heads);
    for (const char* n : kColumnHeads)
        SetForeColor(*this, n, heads);
}

void Rpt見積書A401D::SetHeaderFrom2()
{
    TurnToLaterPages({"lblタイトル", "Line1", "Line19", "Label2", "Label28", "Label9", "Label10", "Label11",
                      "Label12", "Label13", "Label14", "txtNo", "txtCday", "txt自社名", "txt自社情報", "txt顧客名",
                      "txt有効期限", "txt支払条件", "txt受渡場所", "txt納期", "txt件名", "txt合計金額", "lbl合計",
                      "lbl税", "txt税額", "lbl税抜計", "txt税抜計", "Lbl税メッセージ", "txt敬称", "Line合計"});
    for (const char* n : kColumnHeads)
        SetForeColor(*this, n, 罫線色);
    placeHeadBox(*this, 10, 罫線色);
    for (int i = 8; i <= 12; ++i)
        SetLineY(*this, QStringLiteral("Line%1").arg(i).toUtf8().constData(), 10, 435);
}
