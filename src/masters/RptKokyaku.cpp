/*
 * Lays out three printed reports in code and ties them to work tables. The constructors place
 * labels and text boxes at fixed twip positions, and a detail box names the column it shows. When
 * a run starts, the start handler sets the page margins and selects the rows; the format handlers
 * then fill in what does not come from a column. The work tables and PrnKubunTitle must therefore
 * be ready before run() is called.
 */
#include "masters/RptKokyaku.h"

#include "core/ListReport.h"
#include "core/ModVok.h"

using namespace vk::rpt;

namespace {

using vk::rpt::list::AddPageFields;
using vk::rpt::list::WithFont;

// The customer reports' page header: the class printed and the print date.
void fillKubunHeader(Report& r, const QDate& printDate)
{
    // Both boxes are looked up by name and used without a test, so a report calling this must have
    // created them under exactly these names.
    r.textBox("txt顧客区分")->text = PrnKubunTitle;
    r.textBox("txt印刷日")->text = vk::rpt::list::HeaderDate(printDate);
}

}  // namespace

// ---- customer list ------------------------------------------------------------------------

QString rpt顧客一覧::HeadingCaption()
{
    // One string carries all the column headings, spaced by blanks to stand over the detail boxes.
    // Moving a detail box means adjusting these blanks too.
    return QStringLiteral("　　　顧客名　/　住所1　　　    　　　　　　　　　　　　    　　    電話番号　/　住所2　　郵便番号");
}

// Each customer takes two lines: name, telephone and postal code above, the two address parts
// below.
rpt顧客一覧::rpt顧客一覧()
{
    caption = QStringLiteral("顧客一覧");
    printWidth = 10470;

    PageHeader.height = 1275;
    WithFont(PageHeader.addLabel("Label1", QStringLiteral("顧客一覧"), 180, 90, 1530, 360), 16, true);
    WithFont(PageHeader.addLabel("Label10", QStringLiteral("印刷日"), 4860, 90, 810, 270), 12);
    WithFont(PageHeader.addTextBox("txt印刷日", 5760, 90, 2160, 270), 12);
    AddPageFields(PageHeader, 8370, 630, 9000, 360, 9360, 270, 9630, 360, 90, 270);
    WithFont(PageHeader.addLabel("Label11", QStringLiteral("区分"), 1800, 360, 540, 270), 12);
    WithFont(PageHeader.addTextBox("txt顧客区分", 2430, 360, 3240, 270), 12);
    PageHeader.addShape("Shape1", 71, 709, 10205, 425);
    WithFont(PageHeader.addLabel("Label6", HeadingCaption(), 180, 810, 9900, 270), 12);

    Detail.height = 795;
    WithFont(Detail.addTextBox("txt名称", 142, 0, 5740, 283, "顧客名"), 12, true);
    WithFont(Detail.addTextBox("txt電話番号", 6024, 0, 1984, 283, "電話番号"), 12);
    WithFont(Detail.addTextBox("txt郵便番号", 8280, 0, 1710, 270, "郵便番号"), 12);
    WithFont(Detail.addTextBox("txt住所1", 420, 285, 5505, 285, "住所1"), 12);
    WithFont(Detail.addTextBox("txt住所2", 6024, 250, 4181, 283, "住所2"), 12);
    // The dotted rule parts one customer from the next and ends at 10350, inside the print width
    // of 10470.
    Detail.addLine("Line2", 90, 540, 10350, 540)->lineStyle = LineStyle::Dot;

    PageFooter.height = 0;
}

void rpt顧客一覧::ActiveReport_ReportStart()
{
    PageSettings.orientation = Orientation::Portrait;
    PageSettings.topMargin = 800;
    PageSettings.leftMargin = 800;
    PageSettings.bottomMargin = 300;
    PageSettings.rightMargin = 500;
    // The query states no order, so the print order rests on the order in which the screen
    // inserted the rows.
    setDataSource(WorkDB, QStringLiteral("select * from w顧客一覧印刷"));
}

void rpt顧客一覧::PageHeader_Format()
{
    // The title is read here, while the page is being formatted, not when the report object is
    // made.
    fillKubunHeader(*this, printDate);
}

// ---- customer details ---------------------------------------------------------------------------

rpt顧客詳細::rpt顧客詳細()
{
    caption = QStringLiteral("顧客詳細");
    printWidth = 10605;

    PageHeader.height = 840;
    WithFont(PageHeader.addLabel("Label1", QStringLiteral("顧客一覧(詳細)"), 180, 90, 2430, 360), 16, true);
    WithFont(PageHeader.addLabel("Label25", QStringLiteral("区分"), 2790, 200, 540, 270), 12);
    WithFont(PageHeader.addTextBox("txt顧客区分", 3420, 200, 4050, 270), 12);
    AddPageFields(PageHeader, 8787, 638, 9425, 355, 9780, 212, 9992, 425, 71, 283);
    WithFont(PageHeader.addLabel("Label10", QStringLiteral("印刷日"), 8008, 425, 850, 284), 12);
    WithFont(PageHeader.addTextBox("txt印刷日", 8929, 425, 1559, 284), 12);
    PageHeader.addLine("Line1", 180, 810, 10440, 810)->lineWeight = 2;

    Detail.height = 1110;
    // These two helpers give captions and values the same size, with the values set apart by the
    // extra font argument. The names are UTF-8 literals and are converted before use.
    auto label = [this](const char* name, const char* caption, double l, double t, double w, double h) {
        WithFont(Detail.addLabel(QString::fromUtf8(name), QString::fromUtf8(caption), l, t, w, h), 12);
    };
    auto field = [this](const char* name, const char* column, double l, double t, double w, double h) {
        WithFont(Detail.addTextBox(QString::fromUtf8(name), l, t, w, h, QString::fromUtf8(column)), 12, true);
    };
    label("Label13", "顧客名", 71, 0, 850, 283);
    field("txt名称", "顧客名", 1065, 0, 5550, 285);
    label("Label14", "ふりがな", 6750, 0, 900, 270);
    field("txtふりがな", "ふりがな", 7724, 0, 2764, 283);
    label("Label17", "郵便番号", 1260, 270, 1170, 270);
    field("txt郵便番号", "郵便番号", 2520, 270, 1080, 270);
    label("Label15", "住所1", 3690, 270, 720, 270);
    field("txt住所1", "住所1", 4394, 283, 6094, 284);
    label("Label16", "住所2", 3690, 540, 720, 270);
    field("txt住所2", "住所2", 4394, 567, 6094, 213);
    label("Label11", "電話番号", 1260, 810, 1170, 270);
    field("txt電話番号", "電話番号", 2520, 810, 1620, 270);
    label("Label20", "敬称", 4200, 810, 630, 270);
    field("txt敬称", "敬称", 4860, 810, 630, 270);
    label("Label18", "税区分", 5670, 810, 810, 270);
    field("txt税区分", "税区分", 6570, 810, 1080, 270);
    label("Label19", "税端数", 7740, 810, 810, 270);
    field("txt税端数", "税端数", 8640, 810, 1080, 270);
    // The rule at 1080 lies below the last row of boxes and just inside the section height of
    // 1110.
    Detail.addLine("Line2", 0, 1080, 10035, 1080)->lineStyle = LineStyle::Dot;

    PageFooter.height = 0;
}

void rpt顧客詳細::ActiveReport_ReportStart()
{
    PageSettings.orientation = Orientation::Portrait;
    PageSettings.topMargin = 600;
    PageSettings.leftMargin = 800;
    PageSettings.bottomMargin = 500;
    PageSettings.rightMargin = 400;
    // As with the list, the records come without a stated order, and the screen's insert order
    // decides.
    setDataSource(WorkDB, QStringLiteral("select * from w顧客マスタ"));
}

void rpt顧客詳細::PageHeader_Format()
{
    fillKubunHeader(*this, printDate);
}

// ---- address labels ------------------------------------------------------------------------------

rptTack2601::rptTack2601()
{
    caption = QStringLiteral("A4 2x6 (42.3mm x 86.4mm) ");
    printWidth = 9790;
    PageHeader.height = 0;
    PageFooter.height = 0;

    Detail.height = 2408;
    // Two columns of 4895 make up the print width of 9790, so these values change together.
    Detail.columnCount = 2;  // 4895 twips each, across then down
    WithFont(Detail.addLabel("Label1", QStringLiteral("〒"), 270, 90, 270, 270), 10);
    WithFont(Detail.addTextBox("txt郵便番号", 540, 90, 1440, 270, "郵便番号"), 10);
    WithFont(Detail.addTextBox("txt住所1", 270, 360, 4530, 450, "住所1"), 11.5);
    WithFont(Detail.addTextBox("txt住所2", 270, 810, 4590, 450, "住所2"), 11.5)->alignment = Align::Center;
    WithFont(Detail.addTextBox("txt名称", 270, 1260, 4545, 885, "顧客名"), 14.5)->alignment = Align::Center;
}

void rptTack2601::ActiveReport_ReportStart()
{
    PageSettings.orientation = Orientation::Portrait;
    PageSettings.paperSize = PaperA4;
    // The margins fit the label sheet. Across, 1059 + 9790 + 1059 = 11908 twips, about the width
    // of A4. Down, A4 is about 16838 twips, which leaves 15231 between the margins: room for six
    // labels of 2408 but not for a seventh.
    PageSettings.topMargin = 1207;
    PageSettings.bottomMargin = 400;
    PageSettings.leftMargin = 1059;
    PageSettings.rightMargin = 1059;
    setDataSource(WorkDB, QStringLiteral("select * from wタックシール印刷 "));
}

void rptTack2601::Detail_Format()
{
    // Empty rows stand for labels already used, and this keeps the postal mark off them.
    // Visibility is set both ways for each record, because the same label object serves the next
    // one.
    label("Label1")->visible = !textBox("txt郵便番号")->text.isEmpty();
}
