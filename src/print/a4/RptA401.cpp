/*
 * Draws the plain A4 estimate whose colours come down to one rule colour. The constructor places
 * the controls at their design positions, and ActiveReport_ReportStart then moves two boxes and
 * takes the colour from the layout row. PageHeader_Format colours the title and column heads and
 * lets FormatPageHeader choose between the full head of the first page and the short one of later
 * pages. Both heads are the same controls, moved or hidden by name, so a control's name must agree
 * between the constructor and the lists further down.
 */
#include "print/a4/RptA401.h"

#include "core/ModVok.h"
#include "platform/report/Format.h"
#include "print/PrintRecord.h"
#include "print/common/EstimateHeader.h"

using namespace vk::rpt;
using namespace vk::rpt::est;

namespace {

// The registrar is constructed during static initialisation, so the factory is filed under 'MA4'
// without a call from elsewhere.
const LayoutReportRegistrar reg("MA4", [] { return std::make_unique<Rpt見積書A401>(); });

}  // namespace

// The four numbers are the base top margin and the header heights with tax on, with tax off and on
// later pages. The 390 must equal the height set in SetHeaderFrom2, because the top margin is
// limited by it.
Rpt見積書A401::Rpt見積書A401() : RptA4Body({1200, 4820, 4780, 390})
{
    caption = QStringLiteral("見積書");
    Section& h = PageHeader;
    h.height = 4830;

    Label* title = AddLabel(h, "lblタイトル", "お見積書", 8010, 0, 1913, 354, Gothic(18, true));
    title->alignment = Align::Center;
    h.addLine(QStringLiteral("Line1"), 90, 380, 10080, 380)->lineWeight = 3;
    AddText(h, "txt顧客情報", 283, 445, 5882, 720, Mincho(10));
    AddText(h, "txt顧客名", 283, 1200, 4819, 400, Mincho(16));
    AddText(h, "txt敬称", 5130, 1240, 720, 360, Mincho(16));
    h.addLine(QStringLiteral("Line19"), 270, 1600, 5850, 1600);
    AddLabel(h, "Label2", "下記のとおりお見積り申し上げます", 1630, 1720, 3614, 240, Mincho(10, true));

    AddLabel(h, "Lbl件名", "件　　　名", 354, 2060, 1205, 283, Mincho(11.5));
    AddText(h, "txt件名", 1635, 2055, 4290, 285, Mincho(11.5));
    AddLabel(h, "Lbl有効期限", "有効期限", 354, 2339, 1205, 283, Mincho(11.5));
    AddText(h, "txt有効期限", 1635, 2340, 4290, 285, Mincho(11.5));
    AddLabel(h, "Lbl支払条件", "支払条件", 354, 2622, 1205, 260, Mincho(11.5));
    AddText(h, "txt支払条件", 1635, 2625, 4290, 255, Mincho(11.5));
    AddLabel(h, "Lbl受渡場所", "受渡場所", 354, 2880, 1205, 250, Mincho(11.5));
    AddText(h, "txt受渡場所", 1635, 2880, 4290, 255, Mincho(11.5));
    AddLabel(h, "Lbl納期", "納　　　期", 354, 3160, 1205, 284, Mincho(11.5));
    AddText(h, "txt納期", 1635, 3165, 4290, 285, Mincho(11.5));

    AddLabel(h, "lbl税抜計", "税　抜　計", 354, 3430, 1347, 284, Mincho(14.5, true));
    AddText(h, "txt税抜計", 1772, 3402, 2622, 283, Mincho(14.5, true))->alignment = Align::Right;
    // At these design positions the total label (3685 to 3969) and the tax label (3750 to 4050)
    // overlap. SetHeaderFrom1 passes separate positions for tax on and tax off, so a change to the
    // amount rows belongs there as well.
    AddLabel(h, "lbl合計", "合計金額", 354, 3685, 1347, 284, Mincho(14.5, true));
    AddText(h, "txt合計金額", 1772, 3614, 2622, 284, Mincho(18, true))->alignment = Align::Right;
    AddLabel(h, "lbl税", "税　　  額", 354, 3750, 1347, 300, Mincho(14.5, true));
    AddText(h, "txt税額", 2622, 3756, 2622, 283, Mincho(14.5, true))->alignment = Align::Right;
    h.addLine(QStringLiteral("Line合計"), 285, 3900, 4635, 3900);
    AddLabel(h, "Lbl税メッセージ", "但し消費税は含まれていません。", 709, 4080, 3401, 284, Mincho(11.5));

    h.addShape(QStringLiteral("Shape1"), 6945, 530, 3118, 709);
    h.addLine(QStringLiteral("Line37"), 7724, 540, 7724, 1230);
    h.addLine(QStringLiteral("Line21"), 6940, 900, 10070, 900);
    AddLabel(h, "Lbl日付", "日付", 7020, 630, 630, 270, Mincho(11.5));
    AddText(h, "txtCday", 7830, 630, 2070, 270, Mincho(11.5));
    AddLabel(h, "Lbl番号", "番号", 7020, 950, 630, 270, Mincho(11.5));
    AddText(h, "txtNo", 7830, 950, 1170, 270, Mincho(11.5));
    AddText(h, "txt自社名", 6010, 1410, 4100, 510, Mincho(14, true));
    AddText(h, "txt自社情報", 6090, 1980, 3990, 1350, Mincho(10));

    h.addShape(QStringLiteral("Shape2"), 6661, 3402, 3260, 900);
    h.addLine(QStringLiteral("Line36"), 6661, 3700, 9920, 3700);
    h.addLine(QStringLiteral("Line32"), 7512, 3402, 7512, 4300);
    h.addLine(QStringLiteral("Line33"), 8291, 3402, 8291, 4300);
    h.addLine(QStringLiteral("Line34"), 9100, 3402, 9100, 4300);
    const double stampLeft[] = {6732, 7540, 8362, 9142};
    const double stampWidth[] = {709, 750, 709, 708};
    for (int i = 0; i < 4; ++i) {
        // The name is built in a temporary that lives until the end of this statement, so the raw
        // pointer may be used during the call but not kept. The index gives txt印鑑1 to txt印鑑4, the
        // names that SetHeaderFrom2 hides.
        TextBox* t = AddText(h, QStringLiteral("txt印鑑%1").arg(i + 1).toUtf8().constData(), stampLeft[i],
                             3440, stampWidth[i], 220, Mincho(10));
        t->alignment = Align::Center;
    }

    h.addShape(QStringLiteral("Shape4"), 71, 4181, 9850, 425);
    // All tuples in the list must have the same type, so left and width stay plain integers; a
    // single 1080.0 among them would not compile.
    for (auto [name, caption, left, width] :
         {std::tuple{"lbl商品名", "商　　品　　名", 1080, 2340}, std::tuple{"lbl数量", "数　量", 4770, 990},
          std::tuple{"lbl単位", "単位", 5950, 720}, std::tuple{"lbl単価", "単　　価", 7020, 1080},
          std::tuple{"lbl金額", "金　  額", 8640, 1080}})
        AddLabel(h, name, caption, left, 4480, width, 270, Mincho(12, true))->alignment = Align::Center;
    h.addLine(QStringLiteral("Line8"), 4590, 4410, 4590, 4770);
    h.addLine(QStringLiteral("Line9"), 5940, 4410, 5940, 4770);
    h.addLine(QStringLiteral("Line10"), 6750, 4410, 6750, 4770);
    h.addLine(QStringLiteral("Line11"), 8460, 4410, 8460, 4770);

    Section& f = PageFooter;
    f.height = 990;
    AddLabel(f, "Label27", "小　計", 7380, 50, 990, 270, Mincho(12, true))->alignment = Align::Center;
    AddText(f, "txt小計", 8460, 50, 1440, 270, Mincho(12, true))->alignment = Align::Right;
    f.addLine(QStringLiteral("Line20"), 7380, 330, 10080, 330);
    AddLabel(f, "Label19", "Page  ", 8575, 400, 567, 284, Mincho(11.5));
    TextBox* pageNo = AddText(f, "Field1", 9142, 400, 283, 284, Mincho(11.5));
    pageNo->alignment = Align::Right;
    // The page number and the page count are summaries, not columns of the data source.
    pageNo->summary = Summary::PageNumber;
    AddLabel(f, "Label20", "/ ", 9425, 425, 284, 284, Mincho(11.5));
    AddText(f, "tcp", 9660, 400, 283, 284, Mincho(11.5))->summary = Summary::PageCount;
    AddText(f, "txtメモ", 705, 75, 6480, 660, Mincho(12));
    AddLabel(f, "Lblメモ", "メモ", 71, 71, 496, 283, Mincho(12));
    f.addShape(QStringLiteral("Shape3"), 0, 0, 638, 354);
}

void Rpt見積書A401::ActiveReport_ReportStart()
{
    RptA4Body::ActiveReport_ReportStart();
    SetTop(*this, "Shape1", 530);
    // The box now spans 4394 to 4774 and so encloses the column heads (4480 to 4750) and their
    // dividers (4410 to 4770).
    SetBox(*this, "Shape4", 90, 4394, 9820, 380);
    const PrnFormRec* slot = Slot();
    // Without a layout row the rules are black (0). The colour has to be stored before
    // SetEveryRuleColor and before the header is formatted, since both use it.
    罫線色 = slot ? slot->白紙罫線色 : 0;
    SetEveryRuleColor(*this, 罫線色);
}

void Rpt見積書A401::PageHeader_Format()
{
    SetForeColor(*this, {"lblタイトル", "lbl商品名", "lbl単価", "lbl単位", "lbl金額", "lbl数量"}, 罫線色);
    FormatPageHeader([this] { SetHeaderFrom1(); }, [this] { SetHeaderFrom2(); });
}

void Rpt見積書A401::SetHeaderFrom1()
{
    const PrnFormRec* slot = Slot();
    TaxBlock tax;
    // The closing rule lies at 4310 with tax on and at 3910 with tax off, 400 twips higher, as
    // there is no tax row above it.
    tax.taxOn = {3400, 3670, 3980, 320, 3430, 3730, 4000, QLineF(283, 4310, 4860, 4310)};
    tax.taxOff = {3560, 3600, QLineF(283, 3910, 4320, 3910)};
    FillFirstPageHeader(*this, slot, &tax,
                        {.rightLeft = 8010, .defaultTitle = QStringLiteral("お見積書"), .自社名 = 16, .自社情報 = 11,
                         .顧客名 = 16, .顧客情報 = 12});
}

// The controls are hidden by name and nothing here shows them again, so this may run only once the
// first page's head is done. A control added to the first head needs its name in the list too, or
// it will print over the rows of later pages. The page subtotal is not listed and stays on each
// page.
void Rpt見積書A401::SetHeaderFrom2()
{
    PageHeader.height = 390;
    // Only the column-head band shows on later pages: every other control of
    // the first page's head is hidden, the memo of the footer with them.
    Hide(*this, {"lblタイトル", "Line1", "Line19", "txtNo", "txtCday", "txt自社名", "txt自社情報", "txt顧客名",
                 "txt有効期限", "txt支払条件", "txt受渡場所", "txt納期", "txt件名", "txt合計金額", "txtメモ", "Lbl件名",
                 "Lbl有効期限", "Lbl支払条件", "Lbl納期", "Lbl受渡場所", "Lbl番号", "Lbl日付", "Lblメモ", "lbl税",
                 "lbl税抜計", "Lbl税メッセージ", "txt敬称", "Line合計", "Shape3", "txt顧客情報", "Label2", "lbl合計",
                 "txt税抜計", "txt税額", "Shape1", "Line37", "Line21", "Shape2", "Line36", "Line32", "Line33", "Line34",
                 "txt印鑑1", "txt印鑑2", "txt印鑑3", "txt印鑑4"});
    // The heads end at 80 + 270 = 350 and the box at 10 + 380 = 390, so both fit the header height
    // set above.
    for (const char* n : {"lbl商品名", "lbl単価", "lbl単位", "lbl金額", "lbl数量"})
        SetTop(*this, n, 80);
    SetBox(*this, "Shape4", 90, 10, 9820, 380);
    for (const char* n : {"Line8", "Line9", "Line10", "Line11"})
        SetLineY(*this, n, 10, 370);
}
