/*
 * Lays out the product list and fills the texts that are not plain columns. The constructor builds
 * the header and detail controls; ActiveReport_Initialize sets the page and binds the report to
 * w商品マスタ in WorkDB, so each detail box takes the column it names. PageHeader_Format and
 * Detail_Format then replace texts section by section. The class in the header comes from the
 * shared PrnKubunTitle, which the caller must set before it runs the report.
 */
#include "masters/syohin/RptSyohinList.h"

#include "core/ModVok.h"
#include "platform/sys/Format.h"
#include "platform/sys/Sys.h"

using namespace vk::rpt;

namespace {

// Sets the font, alignment and black text, and returns the same pointer so that a call can be
// chained, as the page-number boxes do to set their summary.
template <class T>
T* styled(T* c, double size, Align align = Align::Left, const QString& font = QStringLiteral("ＭＳ Ｐ明朝"),
          bool bold = false)
{
    c->font.name = font;
    c->font.size = size;
    c->font.bold = bold;
    c->alignment = align;
    c->foreColor = 0x000000;
    return c;
}

}  // namespace

rpt商品リスト::rpt商品リスト()
{
    caption = QStringLiteral("商品リスト");
    printWidth = 15585;

    PageHeader.height = 1230;
    styled(PageHeader.addLabel("Label1", QStringLiteral("商品情報"), 360, 180, 1440, 360), 16, Align::Left,
           QStringLiteral("ＭＳ 明朝"), true);
    styled(PageHeader.addLabel("Label25", QStringLiteral("商品区分"), 2126, 300, 1063, 284), 12);
    styled(PageHeader.addTextBox("txt商品区分", 3331, 300, 3472, 284), 12);
    styled(PageHeader.addLabel("Label2", QStringLiteral("印刷日"), 10701, 213, 779, 283), 12);
    styled(PageHeader.addTextBox("cday", 11480, 213, 2268, 283), 11.5);
    styled(PageHeader.addLabel("Label19", QStringLiteral("Page  "), 13819, 213, 567, 283), 11.5);
    styled(PageHeader.addTextBox("Cp", 14386, 213, 400, 283), 11.5, Align::Right)->summary = Summary::PageNumber;
    styled(PageHeader.addLabel("Label20", QStringLiteral("/ "), 14811, 213, 213, 250), 11.5);
    styled(PageHeader.addTextBox("Field1", 15024, 213, 400, 250), 11.5)->summary = Summary::PageCount;
    PageHeader.addShape("Shape1", 71, 710, 15307, 354);
    struct Head {
        const char* name;
        const char* caption;
        double left, width;
    };
    // The headings share top 780 and height 283, so they end at 1063, just inside the frame
    // Shape1, which runs from 710 to 1064.
    const Head heads[] = {
        {"Label22", "商　品　名", 1134, 1842}, {"Label23", "単位", 5031, 780},
        {"Label24", "単　　価", 6236, 992},    {"Label26", "仕入単価", 7724, 1134},
        {"Label27", "粗　利", 9280, 850},      {"Label28", "非課税", 10205, 779},
        {"Label29", "商品区分", 11551, 1205},  {"Label30", "ふりがな", 13890, 992},
    };
    for (const Head& h : heads)
        styled(PageHeader.addLabel(QString::fromUtf8(h.name), QString::fromUtf8(h.caption), h.left, 780, h.width, 283),
               12, Align::Center);

    Detail.height = 330;
    // The column argument must match a field of w商品マスタ. The box is returned so that the unit price
    // can get its number format.
    auto field = [this](const char* name, double left, double width, double height, const char* column,
                        Align align = Align::Left) {
        return styled(Detail.addTextBox(QString::fromUtf8(name), left, 0, width, height, QString::fromUtf8(column)), 12,
                      align);
    };
    field("txt名称", 71, 4920, 283, "商品名");
    field("txt単位", 5031, 567, 283, "単位");
    field("txt単価", 5669, 1488, 283, "単価", Align::Right)->outputFormat = QStringLiteral("#,##0");
    field("txt仕入単価", 7370, 1417, 283, "仕入単価", Align::Right);
    field("txt粗利", 8929, 1205, 283, "粗利", Align::Right);
    field("txt非課税", 10205, 638, 283, "非課税", Align::Center);
    field("Field2", 10980, 2340, 285, "商品区分");
    field("txtふりがな", 13465, 1913, 283, "ふりがな");
    // The dotted rule lies at 285, under boxes 283 to 285 high and within the row height of 330.
    Detail.addLine("Line1", 75, 285, 15405, 285)->lineStyle = LineStyle::Dot;

    PageFooter.height = 0;
}

void rpt商品リスト::ActiveReport_Initialize()
{
    PageSettings.orientation = Orientation::Landscape;
    PageSettings.paperSize = PaperA4;
    PageSettings.topMargin = 800;
    PageSettings.bottomMargin = 300;
    PageSettings.leftMargin = 800;
    PageSettings.rightMargin = 500;
    setDataSource(WorkDB, QStringLiteral("select * from w商品マスタ"));
    Detail.height = 330;
    PageHeader.height = 1230;
    if (Shape* s = shape("Shape1"))
        s->top = 710;
}

void rpt商品リスト::PageHeader_Format()
{
    textBox("txt商品区分")->text = PrnKubunTitle;
    // When JisyaRec.年号 is 西暦, 3 May 2024 prints as 24/05/03; any other value gives the Japanese
    // era form.
    textBox("cday")->text = vk::sys::FormatDate(printDate, JisyaRec.年号 == QStringLiteral("西暦")
                                                               ? QStringLiteral("yy/mm/dd")
                                                               : QStringLiteral("ggg ee年mm月dd日"));
}

void rpt商品リスト::Detail_Format()
{
    // A tax-exempt product is marked; the flag itself does not print.
    TextBox* t = textBox("txt非課税");
    double v = 0;
    // Any non-zero number gives the circle, so 1 and -1 both count as exempt; 0, or text that is
    // not a number, leaves the box blank.
    const bool number = vk::sys::ParseNumber(t->text, &v);
    t->text = number && v != 0 ? QStringLiteral("○") : QString();
}
