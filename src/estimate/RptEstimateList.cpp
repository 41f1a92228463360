/*
 * Prints the rows of the work table as a list of estimates. The constructor fixes the layout and
 * ties each detail box to a column by name; the report start then sets the page and the data
 * source and fits the heading line. The format handlers last replace texts in the header and the
 * date box. The header texts are globals rather than members, so they must hold their values
 * before the page header is formatted.
 */
#include "estimate/RptEstimateList.h"

#include "core/ListReport.h"
#include "core/ModVok.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Sys.h"

#include <QFont>
#include <QFontMetricsF>
#include <cmath>

using namespace vk::rpt;

QString PrnListKokyaku, PrnListFrom, PrnListTo;

namespace {

using vk::rpt::list::WithFont;

}  // namespace

// The words stand over their columns only through the blanks between them, so moving a detail
// column in the constructor means respacing this text too.
QString rpt見積一覧::HeadingCaption()
{
    return QStringLiteral("  日　付　　　　伝票番号　　  　　　　　　顧　客　名　　　　　   　　　　　　　　  "
                          "　担　当　　　　    金　　額　ランク");
}

rpt見積一覧::rpt見積一覧()
{
    caption = QStringLiteral("見積一覧");
    printWidth = 10860;

    PageHeader.height = 1605;
    WithFont(PageHeader.addLabel("Label3", QStringLiteral("期間"), 2250, 450, 540, 270), 12);
    WithFont(PageHeader.addLabel("Label4", QStringLiteral("～"), 4140, 450, 270, 270), 12);
    WithFont(PageHeader.addLabel("Label10", QStringLiteral("印刷日"), 7650, 450, 810, 270), 12);
    WithFont(PageHeader.addLabel("Label1", QStringLiteral("見積一覧"), 180, 90, 1530, 360), 16, true);
    WithFont(PageHeader.addLabel("Label2", QStringLiteral("顧客名"), 1980, 90, 810, 270), 12);
    WithFont(PageHeader.addTextBox("txt顧客名", 2880, 90, 4410, 270), 14.5);
    WithFont(PageHeader.addTextBox("txt開始日付", 2880, 450, 1260, 270), 12);
    WithFont(PageHeader.addTextBox("txt終了日付", 4410, 450, 1350, 270), 12);
    WithFont(PageHeader.addTextBox("txt印刷日", 8460, 450, 1530, 270), 12);
    vk::rpt::list::AddPageFields(PageHeader, 8858, 638, 9638, 354, 9992, 213, 10205, 425, 71, 283);
    WithFont(PageHeader.addLabel("Label6", HeadingCaption(), 0, 992, 10630, 284), 12);
    PageHeader.addShape("Shape1", 0, 496, 10701, 425);

    Detail.height = 345;
    // Only left, width and height vary: the boxes share the top 0 and the size 12. The columns are
    // packed closely; 担当者 ends at 7228 + 922 = 8150 and 金額 starts at 8220, so a wider box would
    // run into its neighbour.
    auto field = [this](const char* name, double left, double width, double height, const char* column) {
        return WithFont(Detail.addTextBox(QString::fromUtf8(name), left, 0, width, height,
                                          QString::fromUtf8(column)),
                        12);
    };
    field("txt日付", 0, 1350, 270, "日付");
    field("txt伝票番号", 1410, 1170, 270, "伝票番号");
    field("txt名称", 2622, 4535, 283, "顧客名");
    auto* amount = field("txt金額", 8220, 1560, 283, "金額");
    amount->outputFormat = QStringLiteral("#,##0");
    amount->alignment = Align::Right;
    field("txtランク", 9850, 709, 283, "ランク");
    field("txt担当者", 7228, 922, 283, "担当者");
    Detail.addLine("Line2", 0, 270, 10620, 270);

    PageFooter.height = 0;
}

void rpt見積一覧::ActiveReport_ReportStart()
{
    PageSettings.orientation = Orientation::Portrait;
    PageSettings.topMargin = 500;
    PageSettings.leftMargin = 600;
    PageSettings.rightMargin = 300;
    PageSettings.bottomMargin = 400;
    setDataSource(WorkDB, QStringLiteral("w見積一覧"));
    // The frame was made at top 496; here it moves down to span 900 to 1325, around the heading
    // line at 992 to 1276.
    if (Shape* s = shape("Shape1"))
        s->top = 900;
    FitHeading();
}

void rpt見積一覧::FitHeading()
{
    // The heading line places its words with blanks. Where the font draws
    // the ideographic blank wider than the heading's blanks were spaced for,
    // the line would run past the amount column and lose its last headings;
    // the size then comes down just enough for the line to fit its width.
    Label* h = label("Label6");
    if (!h || h->width <= 0)
        return;
    QFont f(h->font.name);
    // With one pixel standing for one twip, the measured advance can be compared directly with the
    // label's width.
    f.setPixelSize(240);  // 12 pt in twips
    const double at12 = QFontMetricsF(f).horizontalAdvance(h->caption);
    if (at12 <= h->width)
        return;
    // Rounds down to a tenth of a point, since rounding up could overrun again: a width of 10630
    // against 11500 gives 11.09, so 11.0. The measure is taken at 12 points whatever the current
    // size, so a repeated call does not shrink the line further.
    h->font.size = std::floor(12.0 * h->width / at12 * 10) / 10;
}

void rpt見積一覧::PageHeader_Format()
{
    textBox("txt顧客名")->text = PrnListKokyaku;
    textBox("txt開始日付")->text = vk::rpt::list::HeaderDate(ParseDateText(PrnListFrom));
    textBox("txt終了日付")->text = vk::rpt::list::HeaderDate(ParseDateText(PrnListTo));
    textBox("txt印刷日")->text = vk::rpt::list::HeaderDate(printDate);
}

void rpt見積一覧::Detail_Format()
{
    TextBox* t = textBox("txt日付");
    if (t->text.isEmpty())
        return;
    // Reads the date from the bound value, not from the displayed text; a value that is no date
    // leaves the text as it was.
    const QDate d = vk::toDateTime(t->value).date();
    if (!d.isValid())
        return;
    // Any setting other than 和暦 prints the two-digit western year.
    t->text = vk::sys::FormatDate(d, JisyaRec.年号 == QStringLiteral("和暦") ? QStringLiteral("gee/mm/dd")
                                                                             : QStringLiteral("yy/mm/dd"));
}
