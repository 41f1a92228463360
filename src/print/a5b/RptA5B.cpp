#include "print/a5b/RptA5B.h"

#include "print/PrintRecord.h"

using namespace vk::rpt;
using namespace vk::rpt::est;

namespace {

const LayoutReportRegistrar reg("MA5B", [] { return std::make_unique<Rpt見積書A5B>(); });

const Names kFilled{"lblタイトル", "lbl商品名", "lbl単価", "lbl単位", "lbl金額", "lbl数量", "lbl税抜計", "lbl税",
                    "lbl合計", "lbl日付", "lbl小計", "lblメモ", "lbl番号"};
const Names kHeadings{"lbl商品名", "lbl数量", "lbl単位", "lbl単価", "lbl金額"};

}  // namespace

Rpt見積書A5B::Rpt見積書A5B()
{
    // The head of this layout, by difference from Type A's: no heading
    // frame, no heading rules, no divider between the captions and the
    // values of date and number.
    Hide(*this, {"Shタイトル", "Line22", "Line23", "Line24", "Line25", "Line26"});
    PageHeader.height = 3165;
    // The headings (to 3154) reach below a header of 3100: the header grows
    // to hold them, so that the first row starts under them.
    PageHeader.canGrow = true;
    SetFilled(*this, kFilled, kBand, kBandText);
    SetForeColor(*this, {"lbl下記", "Lbl税メッセージ"}, kBand);
    SetForeColor(*this, {"Label19", "Label20"}, kPageSlashColor);
    SetEveryRuleColor(*this, kBand);
    if (TextBox* t = textBox(QStringLiteral("txt顧客情報")))
        t->font.size = 10;

    // The footer's own places.
    if (Control* c = control(QStringLiteral("tcp")))
        c->left = 9650;
    if (Control* c = control(QStringLiteral("lbl小計")))
        c->left = 7300;
    if (TextBox* t = textBox(QStringLiteral("txt小計"))) {
        t->left = 8400;
        t->width = 1650;
        t->font = Mincho(14.5, true);
    }
}

void Rpt見積書A5B::ActiveReport_ReportStart()
{
    RptEstimateBody::ActiveReport_ReportStart();
}

void Rpt見積書A5B::PageHeader_Format()
{
    FormatPageHeader([this] { SetHeaderForm1(); }, [this] { SetHeaderForm2(); });
}

void Rpt見積書A5B::PlaceFirstPage()
{
    // The frame of date and number; the header keeps the height of the start.
    SetPlace(*this, "Shape3", 7157, 590);
}

void Rpt見積書A5B::SetHeaderForm1()
{
    頁行数 = 初頁行数;
    PlaceFirstPage();
    const TaxBlock tax = TaxPlaces();
    FillFirstPageHeader(*this, Slot(), &tax, TitleAndFonts());

    // The colours, taken once for the run.
    TakeColours(kBand, kBandText);
    SetFilled(*this, kFilled, 罫線色, 帯文字色);
    SetForeColor(*this, {"Lbl税メッセージ", "lbl下記"}, 罫線色);
    SetLineColor(*this,
                 {"Line1", "Line19", "Line2", "Line13", "Line21", "Line合計", "Line3", "Line14", "Line15", "Line16",
                  "Line17", "Shape3", "Line20"},
                 罫線色);
}

void Rpt見積書A5B::SetHeaderForm2()
{
    PageHeader.height = kLaterHeader;
    for (const char* n : kHeadings)
        SetTop(*this, n, kHeadingsTopLater);
    Hide(*this, {"txtNo", "txtCday", "txt自社名", "txt顧客名", "txt顧客情報", "txt自社情報", "txt敬称", "txt税抜計",
                 "txt税額", "txt合計金額", "lbl日付", "lbl番号", "lblタイトル", "lbl下記", "lbl税", "lbl税抜計",
                 "Lbl税メッセージ", "lbl合計", "Line1", "Line21", "Line19", "Line合計", "Shape3", "lblメモ",
                 "txtメモ"});
}
