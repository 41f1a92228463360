#include "print/a4cde/A4Wide.h"

#include "print/PrintRecord.h"
#include "print/common/EstimateHeader.h"

using namespace vk::rpt;
using namespace vk::rpt::est;

const char* const RptA4Wide::kColumnHeads[6] = {"lbl商品名", "lbl数量", "lbl単位", "lbl単価", "lbl金額", "lbl摘要"};

namespace {

RptEstimateBody::Geometry wideGeometry(int rowsNext, double bottomMargin, double headsHeight)
{
    RptEstimateBody::Geometry g;
    g.orientation = Orientation::Landscape;
    g.rowsFirst = RptA4Wide::k初頁行数;
    g.rowsNext = rowsNext;
    g.detailHeight = RptA4Wide::kDetailHeight;
    g.baseTop = 800;
    g.baseLeft = 1100;
    g.rightMargin = 200;
    g.bottomMargin = bottomMargin;
    g.headerTaxOn = RptA4Wide::kHeaderFirst;
    g.headerTaxOff = RptA4Wide::kHeaderFirst;
    g.headerLater = RptA4Wide::kHeaderLater;
    g.headerReachFirst = RptA4Wide::kHeadsTopFirst + headsHeight;
    g.headerReachLater = RptA4Wide::kHeadsTopLater + headsHeight;
    g.printWidth = 15165;
    return g;
}

}  // namespace

RptA4Wide::RptA4Wide(int rowsNext, double bottomMargin, double headsHeight, bool boldField)
    : RptEstimateBody(wideGeometry(rowsNext, bottomMargin, headsHeight))
{
    PageHeader.height = kHeaderFirst;
    PageHeader.canGrow = true;
    Section& d = Detail;
    d.height = kDetailHeight;
    auto row = [&](const char* name, double left, double width, const char* column, Align align,
                   const char* format) {
        TextBox* t = d.addTextBox(QString::fromUtf8(name), left, 20, width, 320, QString::fromUtf8(column));
        t->font = Mincho(12);
        t->alignment = align;
        t->outputFormat = QString::fromUtf8(format);
        return t;
    };
    row("txt商品名", 180, 6030, "商品名", Align::Left, "");
    row("txt数量", 6350, 1150, "数量", Align::Right, "#,##0.00");
    row("txt単位", 7724, 638, "単位", Align::Center, "");
    row("txt単価", 8504, 1559, "単価", Align::Right, "#,##0.00");
    row("txt金額", 10276, 1417, "金額", Align::Right, "#,##0");
    row("txt備考", 11840, 2860, "備考", Align::Left, "");
    if (boldField) {
        TextBox* bold = d.addTextBox(QStringLiteral("txtBold"), 2906, 0, 141, 283, QStringLiteral("Bold"));
        bold->font = Gothic(9);
        bold->visible = false;
    }
    TextBox* fl = d.addTextBox(QStringLiteral("txt小計Fl"), 3331, 20, 425, 213, QStringLiteral("小計"));
    fl->font = Gothic(9);
    fl->visible = false;
    d.addLine(QStringLiteral("Line13"), 90, 0, 90, 345);
    d.addLine(QStringLiteral("Line3"), 6236, 0, 6236, 345);
    d.addLine(QStringLiteral("Line14"), 7583, 0, 7583, 345);
    d.addLine(QStringLiteral("Line15"), 8433, 0, 8433, 345);
    d.addLine(QStringLiteral("Line16"), 10134, 0, 10134, 345);
    d.addLine(QStringLiteral("Line17"), 11740, 0, 11740, 345);
    d.addLine(QStringLiteral("Line21"), 14780, 0, 14780, 354);
    d.addLine(QStringLiteral("Line2"), 90, 345, 14790, 345);
}

void RptA4Wide::FillFirstPage()
{
    HeaderFonts fonts;
    fonts.leftLeft = 200;
    fonts.centreLeft = 6520;
    fonts.rightLeft = 12685;
    fonts.defaultTitle = QStringLiteral("お見積書");
    fonts.自社名 = 16;
    fonts.自社情報 = 11;
    fonts.顧客名 = 16;
    FillFirstPageHeader(*this, Slot(), nullptr, fonts);
    SetLineY(*this, "Line合計", 2940, 2940);
    for (const char* n : kColumnHeads)
        SetTop(*this, n, kHeadsTopFirst);
}

void RptA4Wide::TurnToLaterPages(std::initializer_list<const char*> hidden)
{
    PageHeader.height = kHeaderLater;
    for (const char* n : hidden)
        Hide(*this, n);
    for (const char* n : kColumnHeads)
        SetTop(*this, n, kHeadsTopLater);
}
