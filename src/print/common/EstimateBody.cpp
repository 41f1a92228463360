/*
 * Lays out an estimate page by page, driven by a Geometry that the derived layout hands to the
 * constructor. The start step sets paper, clamped margins and data source and zeroes the counters.
 * Each page header then counts the page and clears the page sum, and each row is formatted,
 * checked against the row limit and, just before printing, counted and added to that sum, which
 * the footer writes out. The steps share 頁番号, 行カウント, 頁行数 and 頁小計, so a layout that replaces its
 * page header step still has to go through FormatPageHeader or CountPage. Fields are found by
 * name, and a layout without one of them skips that rule.
 */
#include "print/common/EstimateBody.h"

#include "core/ModVok.h"
#include "platform/db/Recordset.h"
#include "platform/report/Format.h"
#include "platform/sys/Sys.h"
#include "print/PrintRecord.h"

#include <algorithm>
#include <cmath>

using namespace vk::rpt;

namespace vk::rpt::est {

Font Mincho(double size, bool bold)
{
    return {QStringLiteral("ＭＳ Ｐ明朝"), size, bold};
}

Font Gothic(double size, bool bold)
{
    return {QStringLiteral("ＭＳ Ｐゴシック"), size, bold};
}

TextBox* AddRowField(Section& d, const char* name, double left, double top, double width, double height,
                     const char* column, const Font& font, Align align, const char* format)
{
    TextBox* t = d.addTextBox(QString::fromUtf8(name), left, top, width, height, QString::fromUtf8(column));
    t->font = font;
    t->alignment = align;
    t->outputFormat = QString::fromUtf8(format);
    return t;
}

void AddRowFlags(Section& d, bool withBold)
{
    // Never printed: the box only carries the column's value to Detail_BeforePrint, which looks it
    // up by this name.
    TextBox* fl = d.addTextBox(QStringLiteral("txt小計Fl"), 3331, 354, 425, 213, QStringLiteral("小計"));
    fl->font = Gothic(9);
    fl->visible = false;
    if (withBold) {
        TextBox* bold = d.addTextBox(QStringLiteral("txtBold"), 2906, 0, 141, 283, QStringLiteral("Bold"));
        bold->font = Gothic(9);
        bold->visible = false;
    }
}

// Detail_Format and Detail_BeforePrint find the fields by these names, and the "txt" prefix lets
// Clear明細 empty them on blank rows. decimalFormat is only the designed pattern: Detail_Format
// rewrites quantity and unit price from their values.
void AddItemFields(Section& d, double top, double height, const Font& font, const std::array<ItemColumn, 5>& places,
                   const char* decimalFormat)
{
    const auto& [name, quantity, unit, price, amount] = places;
    AddRowField(d, "txt商品名", name.left, top, name.width, height, "商品名", font, Align::Left);
    AddRowField(d, "txt数量", quantity.left, top, quantity.width, height, "数量", font, Align::Right, decimalFormat);
    AddRowField(d, "txt単位", unit.left, top, unit.width, height, "単位", font, Align::Center);
    AddRowField(d, "txt単価", price.left, top, price.width, height, "単価", font, Align::Right, decimalFormat);
    AddRowField(d, "txt金額", amount.left, top, amount.width, height, "金額", font, Align::Right, "#,##0");
}

void AddColumnRules(Section& d, std::initializer_list<std::pair<const char*, double>> rules, double bottom)
{
    // The same x at both ends makes the rule vertical. Lines are not text boxes, so Clear明細 leaves
    // them and blank rows keep their rules.
    for (const auto& [name, x] : rules)
        d.addLine(QString::fromUtf8(name), x, 0, x, bottom);
}

QString QuantityFormat(const QString& 小数使用)
{
    // Any other setting, an empty one included, gives whole numbers.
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

}  // namespace vk::rpt::est

const PrnFormRec* RptEstimateBody::Slot()
{
    return PrnFormSlot();
}

RptEstimateBody::RptEstimateBody(const Geometry& g) : g_(g)
{
    Detail.height = g_.detailHeight;
    printWidth = g_.printWidth;
}

void RptEstimateBody::ActiveReport_ReportStart()
{
    初頁行数 = g_.rowsFirst;
    次頁行数 = g_.rowsNext;

    int topOffset = 0;
    int leftOffset = 0;
    // Without a stored row both offsets stay 0 and the base margins apply.
    if (const PrnFormRec* s = Slot()) {
        topOffset = ConvTwip(s->TM, QStringLiteral("T"));
        leftOffset = ConvTwip(s->LM, QStringLiteral("T"));
    }
    PageSettings.orientation = g_.orientation;
    PageSettings.paperSize = g_.paperSize;
    if (g_.paperSize == PaperCustom) {
        PageSettings.paperWidth = g_.customSheet.width();
        PageSettings.paperHeight = g_.customSheet.height();
    }

    setDataSource(WorkDB, QStringLiteral("select * from w見積明細印刷"));
    行カウント = 0;
    頁行数 = 初頁行数;

    PageHeader.height = JisyaRec.税計算 ? g_.headerTaxOn : g_.headerTaxOff;
    Detail.height = g_.detailHeight;
    // Detail_Format changes this from row to row, so a run has to begin without a page break
    // pending.
    Detail.newPage = NewPage::None;

    PageSettings.rightMargin = g_.rightMargin;
    PageSettings.bottomMargin = g_.bottomMargin;
    // The sum is clamped, not the offset: a base of 800 with an offset of -900 gives 0, not -100.
    PageSettings.topMargin = ClampTop(g_.baseTop + topOffset);
    PageSettings.leftMargin = ClampLeft(g_.baseLeft + leftOffset);

    行カウント = 0;
    頁番号 = 0;
    頁小計 = vk::Currency();
}

void RptEstimateBody::UseA5Sheet(Geometry& g)
{
    // Portrait although the sheet is wider than high, because customSheet already holds width and
    // height as the sheet lies. 210 mm / 25.4 x 1440 gives the 11905.5 twips. The report copies
    // the Geometry, so call this before constructing it.
    g.orientation = Orientation::Portrait;
    g.paperSize = PaperCustom;
    g.customSheet = QSizeF(kA5SheetWidth, kA5SheetHeight);
}

PageSetup RptEstimateBody::designedPage() const
{
    PageSetup page;
    page.paperSize = g_.paperSize;
    page.orientation = g_.orientation;
    if (g_.paperSize == PaperCustom) {
        page.paperWidth = g_.customSheet.width();
        page.paperHeight = g_.customSheet.height();
    }
    page.topMargin = g_.baseTop;
    page.leftMargin = g_.baseLeft;
    page.rightMargin = g_.rightMargin;
    page.bottomMargin = g_.bottomMargin;
    return page;
}

QSizeF RptEstimateBody::sheet() const
{
    return SheetSizeTwips(designedPage());
}

double RptEstimateBody::ClampTop(double top) const
{
    const double paper = sheet().height();
    const double footerFirst = g_.footerFirst > 0 ? g_.footerFirst : PageFooter.height;
    const double footerLater = g_.footerLater > 0 ? g_.footerLater : PageFooter.height;
    // The tallest of the first-page headers counts whatever 税計算 says, so the margin does not shift
    // with that setting. A header of 3270 with ten rows of 300 takes 6270 before the footer.
    const double firstPage = std::max({g_.headerTaxOn, g_.headerTaxOff, g_.headerReachFirst}) +
                             g_.rowsFirst * g_.detailHeight + footerFirst;
    const double laterPage =
        std::max(g_.headerLater, g_.headerReachLater) + g_.rowsNext * g_.detailHeight + footerLater;
    const double room = std::floor(paper - g_.bottomMargin - std::max(firstPage, laterPage));
    // With room for 700, a top of 950 becomes 700. The inner max keeps the upper bound from
    // falling below 0 when the page has no room left, since std::clamp needs ordered bounds.
    return std::clamp(top, 0.0, std::max(0.0, room));
}

double RptEstimateBody::ClampLeft(double left) const
{
    const double room = std::floor(sheet().width() - g_.rightMargin - DesignRight(*this));
    return std::clamp(left, 0.0, std::max(0.0, room));
}

void RptEstimateBody::TakeColours(qint64 rule, qint64 title)
{
    // A stored row wins as a whole, even where its colour is 0. Both colours are 0 until this has
    // run.
    if (const PrnFormRec* s = Slot()) {
        罫線色 = s->白紙罫線色;
        タイトル色 = s->タイトル文字色;
    } else {
        罫線色 = rule;
        タイトル色 = title;
    }
}

void RptEstimateBody::FormatPageHeader(const std::function<void()>& firstPage, const std::function<void()>& laterPage)
{
    // Counted first, because the choice below reads 頁番号: the start leaves it at 0, so the first
    // header sees 1.
    CountPage();
    if (頁番号 == 1)
        firstPage();
    else
        laterPage();
    頁小計 = vk::Currency();
}

void RptEstimateBody::CountPage()
{
    ++頁番号;
    // A page opened for any reason counts its rows from the top.
    行カウント = 0;
}

void RptEstimateBody::Detail_Format()
{
    頁行数 = 頁番号 == 1 ? 初頁行数 : 次頁行数;

    // From the stored values, not from the texts their designed formats
    // gave: a second rounding of a rounded text could differ from the screen.
    if (TextBox* q = textBox(QStringLiteral("txt数量")))
        q->text = FormatNumber(q->value, est::QuantityFormat(JisyaRec.小数使用));
    if (TextBox* p = textBox(QStringLiteral("txt単価")))
        p->text = FormatNumber(p->value, est::UnitPriceFormat(JisyaRec.小数使用));

    if (TextBox* name = textBox(QStringLiteral("txt商品名"))) {
        // The same control serves row after row, so the size goes back to 12 before a long name
        // reduces it. Lengths are CP932 bytes, two for a full-width character: 20 of them (40
        // bytes) print whole at size 10, 30 (60 bytes) are cut to 25.
        name->font.size = 12;
        if (vk::sys::Cp932Length(name->text) > 36) {
            name->text = vk::sys::Cp932Left(name->text, 50);
            name->font.size = 10;
        }
    }

    // The page is full: the row opens the next one. Rows never stop the run;
    // blank rows after the data end where the last page ends.
    if (行カウント >= 頁行数) {
        // With a limit of 10, the rows formatted at counts 0 to 9 stay on the page and the one
        // that finds 10 breaks before itself.
        Detail.newPage = NewPage::Before;
        行カウント = 0;
    } else {
        Detail.newPage = NewPage::None;
    }

    if (dataEof()) {
        // Without this the fields would still show what the last record left in them.
        Clear明細();
        // Blank ruled rows up to the page's end, or nothing more (3).
        layoutAction = g_.blankRowsToPageEnd ? MoveLayout | PrintSection : MoveLayout | NextRecord;
    }
}

void RptEstimateBody::Clear明細()
{
    for (Control* c : Detail.controls()) {
        if (c->kind() != Control::Kind::TextBox || !c->name().startsWith(QStringLiteral("txt")))
            continue;
        auto* t = static_cast<TextBox*>(c);
        // The zero also reaches the hidden subtotal flag and the amount, so Detail_BeforePrint
        // takes a blank row as an ordinary one and adds nothing to the page sum.
        t->value = 0;
        t->text.clear();
    }
}

void RptEstimateBody::Detail_BeforePrint()
{
    TextBox* fl = textBox(QStringLiteral("txt小計Fl"));
    TextBox* name = textBox(QStringLiteral("txt商品名"));
    TextBox* amount = textBox(QStringLiteral("txt金額"));
    const bool subtotal = fl && !vk::isNullValue(fl->value) && vk::isTrue(fl->value);
    // Set both ways on each row, otherwise the row after a subtotal would stay bold.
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
    // Lines of 1,000 and 2,000 followed by their subtotal row of 3,000 give a page sum of 3,000,
    // not 6,000. Null and empty amounts are passed over.
    if (amount && !subtotal && !vk::isNullValue(amount->value) &&
        !amount->value.toString().isEmpty())
        頁小計 += vk::Currency::fromVariant(amount->value);
    // Subtotal and blank rows use up the page's limit like any other row.
    ++行カウント;
}

void RptEstimateBody::PageFooter_Format()
{
    if (TextBox* t = textBox(QStringLiteral("txt小計")))
        t->text = FormatNumber(頁小計, QStringLiteral("###,###,###,###"));
}
