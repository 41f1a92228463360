/*
 * Runs the detail band of a plain A4 estimate from the work table to the page subtotal.
 * ActiveReport_ReportStart selects the rows, fits the margins to the paper and clears the
 * counters. For a row, Detail_Format writes the number texts and decides whether a new page opens,
 * then Detail_BeforePrint marks subtotals, adds the amount to 頁小計 and raises 行カウント. CountPage has
 * to run before the first row of a page is formatted, because the row limit is chosen from 頁番号.
 * PageFooter_Format prints the sum.
 */
#include "print/a4/A4Body.h"

#include "core/ModVok.h"
#include "platform/db/Recordset.h"
#include "platform/report/Format.h"
#include "platform/sys/Sys.h"
#include "print/PrintRecord.h"

#include <algorithm>
#include <cmath>

using namespace vk::rpt;

namespace vk::rpt::a4 {

Font Mincho(double size, bool bold)
{
    Font f;
    f.name = QStringLiteral("ＭＳ Ｐ明朝");
    f.size = size;
    f.bold = bold;
    return f;
}

Font Gothic(double size, bool bold)
{
    Font f;
    f.name = QStringLiteral("ＭＳ Ｐゴシック");
    f.size = size;
    f.bold = bold;
    return f;
}

QString QuantityFormat(const QString& 小数使用)
{
    // Two decimals are kept when the setting names the quantity, alone or with the unit price; an
    // empty or other value gives whole numbers.
    if (小数使用 == QStringLiteral("数量＋単価") || 小数使用 == QStringLiteral("数量"))
        return QStringLiteral("#,##0.00");
    return QStringLiteral("#,###");
}

QString UnitPriceFormat(const QString& 小数使用)
{
    if (小数使用 == QStringLiteral("数量＋単価") || 小数使用 == QStringLiteral("単価"))
        return QStringLiteral("#,##0.00");
    return QStringLiteral("#,###");
}

}  // namespace vk::rpt::a4

using vk::rpt::a4::Gothic;
using vk::rpt::a4::Mincho;

const PrnFormRec* RptA4Body::Slot()
{
    if (PrnFormIdx < 0 || PrnFormIdx >= int(PrnFormCache.size()))
        return nullptr;
    // The pointer leads into the cache itself, so it is good only while PrnFormCache keeps its
    // rows in place. Null means that no layout row is selected.
    return &PrnFormCache[PrnFormIdx];
}

RptA4Body::RptA4Body(const Geometry& g) : g_(g)
{
    Detail.height = kDetailHeight;
    auto field = [this](const char* name, double left, double width, const char* column,
                        Align align, const char* format) {
        TextBox* t = Detail.addTextBox(QString::fromUtf8(name), left, 40, width, 270,
                                       QString::fromUtf8(column));
        t->font = Mincho(12);
        t->alignment = align;
        t->outputFormat = QString::fromUtf8(format);
        return t;
    };
    field("txt商品名", 180, 4410, "商品名", Align::Left, "");
    field("txt数量", 4695, 1170, "数量", Align::Right, "#,##0.00");
    field("txt単位", 6030, 690, "単位", Align::Center, "");
    field("txt単価", 6855, 1530, "単価", Align::Right, "#,##0.00");
    field("txt金額", 8385, 1440, "金額", Align::Right, "#,##0");
    TextBox* fl = Detail.addTextBox(QStringLiteral("txt小計Fl"), 3331, 354, 425, 213, QStringLiteral("小計"));
    fl->font = Gothic(9);
    fl->visible = false;
    TextBox* bold = Detail.addTextBox(QStringLiteral("txtBold"), 2906, 0, 141, 283, QStringLiteral("Bold"));
    bold->font = Gothic(9);
    bold->visible = false;

    Detail.addLine(QStringLiteral("Line2"), 90, 295, 9910, 295);
    Detail.addLine(QStringLiteral("Line13"), 90, 0, 90, 295);
    Detail.addLine(QStringLiteral("Line3"), 4590, 0, 4590, 295);
    Detail.addLine(QStringLiteral("Line14"), 5940, 0, 5940, 295);
    Detail.addLine(QStringLiteral("Line15"), 6750, 0, 6750, 295);
    Detail.addLine(QStringLiteral("Line16"), 8460, 0, 8460, 295);
    Detail.addLine(QStringLiteral("Line17"), 9900, 0, 9900, 295);
}

void RptA4Body::ActiveReport_ReportStart()
{
    初頁行数 = k初頁行数;
    次頁行数 = k次頁行数;

    int topOffset = 0;
    int leftOffset = 0;
    if (const PrnFormRec* s = Slot()) {
        topOffset = ConvTwip(s->TM, QStringLiteral("T"));
        leftOffset = ConvTwip(s->LM, QStringLiteral("T"));
    }
    PageSettings.orientation = Orientation::Portrait;
    PageSettings.paperSize = PaperA4;

    setDataSource(WorkDB, QStringLiteral("select * from w見積明細印刷"));
    行カウント = 0;
    頁行数 = 初頁行数;

    PageHeader.height = JisyaRec.税計算 ? g_.headerTaxOn : g_.headerTaxOff;
    Detail.height = kDetailHeight;
    Detail.newPage = NewPage::None;

    PageSettings.rightMargin = kRightMargin;
    PageSettings.bottomMargin = kBottomMargin;
    // Both clamps read the sections, so the footer height and the controls must be set up before
    // this point.
    PageSettings.topMargin = ClampTop(g_.baseTop + topOffset);
    PageSettings.leftMargin = ClampLeft(kBaseLeft + leftOffset);

    行カウント = 0;
    頁番号 = 0;
    頁小計 = vk::Currency();
}

// The top margin may grow only as far as the tallest page allows. With the 'MA4' heights the first
// page needs 4820 + 30 x 300 = 13820 twips and a later page 390 + 45 x 300 = 13890, so the later
// page sets the limit. Negative room becomes 0, since std::clamp needs an upper bound no lower
// than the lower one.
double RptA4Body::ClampTop(double top) const
{
    const double paper = PaperSizeTwips(PaperA4).height();
    const double firstPage = std::max(g_.headerTaxOn, g_.headerTaxOff) + k初頁行数 * kDetailHeight;
    const double laterPage = g_.headerLater + k次頁行数 * kDetailHeight;
    const double room = std::floor(paper - kBottomMargin - PageFooter.height - std::max(firstPage, laterPage));
    return std::clamp(top, 0.0, std::max(0.0, room));
}

// Finds the right-most edge of the three sections, hidden controls included; a line is measured at
// both ends because it may run right to left. In 'MA4' the box txt自社名 reaches 6010 + 4100 = 10110
// twips, and the margin may use only the width left beyond that.
double RptA4Body::ClampLeft(double left) const
{
    double right = 0;
    for (const Section* s : {&PageHeader, &Detail, &PageFooter}) {
        for (const Control* c : s->controls()) {
            if (c->kind() == Control::Kind::Line) {
                const auto* l = static_cast<const Line*>(c);
                right = std::max({right, l->x1, l->x2});
            } else {
                right = std::max(right, c->left + c->width);
            }
        }
    }
    const double paper = PaperSizeTwips(PaperA4).width();
    const double room = std::floor(paper - kRightMargin - right);
    return std::clamp(left, 0.0, std::max(0.0, room));
}

void RptA4Body::CountPage()
{
    ++頁番号;
    // A page opened for any reason counts its rows from the top.
    行カウント = 0;
}

void RptA4Body::Detail_Format()
{
    頁行数 = 頁番号 == 1 ? 初頁行数 : 次頁行数;

    // From the stored values, not from the texts their designed formats
    // gave: a second rounding of a rounded text could differ from the screen.
    if (TextBox* q = textBox(QStringLiteral("txt数量")))
        q->text = FormatNumber(q->value, a4::QuantityFormat(JisyaRec.小数使用));
    if (TextBox* p = textBox(QStringLiteral("txt単価")))
        p->text = FormatNumber(p->value, a4::UnitPriceFormat(JisyaRec.小数使用));

    // The box serves row after row, so the size returns to 12 before the length test. Lengths are
    // CP932 bytes, two for a kanji: 18 kanji (36) stay at 12 points, 20 (40) print whole at 10,
    // and 30 (60) are cut to 25.
    if (TextBox* name = textBox(QStringLiteral("txt商品名"))) {
        name->font.size = 12;
        if (vk::sys::Cp932Length(name->text) > 36) {
            name->text = vk::sys::Cp932Left(name->text, 50);
            name->font.size = 10;
        }
    }

    // The page is full: the row opens the next one. Rows never stop the run;
    // blank rows after the data end where the last page ends.
    if (行カウント >= 頁行数) {
        Detail.newPage = NewPage::Before;
        行カウント = 0;
    } else {
        // The setting stays on the band, so without this the row after a page break would open a
        // page too.
        Detail.newPage = NewPage::None;
    }

    if (dataEof()) {
        Clear明細();
        layoutAction = MoveLayout | PrintSection;
    }
}

void RptA4Body::Clear明細()
{
    for (Control* c : Detail.controls()) {
        if (c->kind() != Control::Kind::TextBox || !c->name().startsWith(QStringLiteral("txt")))
            continue;
        auto* t = static_cast<TextBox*>(c);
        // The zero also switches off the flag in txt小計Fl, so a blank row is not taken for a
        // subtotal and adds nothing to 頁小計.
        t->value = 0;
        t->text.clear();
    }
}

void RptA4Body::Detail_BeforePrint()
{
    TextBox* fl = textBox(QStringLiteral("txt小計Fl"));
    TextBox* name = textBox(QStringLiteral("txt商品名"));
    TextBox* amount = textBox(QStringLiteral("txt金額"));
    const bool subtotal = fl && !vk::isNullValue(fl->value) && vk::isTrue(fl->value);
    if (name)
        name->font.bold = subtotal;
    if (amount)
        amount->font.bold = subtotal;
    if (subtotal) {
        for (const char* n : {"txt単価", "txt単位", "txt数量"}) {
            if (TextBox* t = textBox(QString::fromUtf8(n)))
                t->text.clear();
        }
    }
    // Subtotal rows are left out so that amounts are not counted twice: rows of 1,000 and 2,500
    // with their subtotal of 3,500 add 3,500 to the sum, not 7,000.
    if (amount && !subtotal && !vk::isNullValue(amount->value) &&
        !amount->value.toString().isEmpty())
        頁小計 += vk::Currency::fromVariant(amount->value);
    ++行カウント;
}

void RptA4Body::PageFooter_Format()
{
    if (TextBox* t = textBox(QStringLiteral("txt小計")))
        t->text = FormatNumber(頁小計, QStringLiteral("###,###,###,###"));
}
