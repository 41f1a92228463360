#include "print/a4/A4Body.h"

using namespace vk::rpt;
using vk::rpt::est::Gothic;
using vk::rpt::est::Mincho;

namespace {

RptEstimateBody::Geometry a4Geometry(double baseTop, double taxOn, double taxOff, double later)
{
    RptEstimateBody::Geometry g;
    g.rowsFirst = RptA4Body::k初頁行数;
    g.rowsNext = RptA4Body::k次頁行数;
    g.detailHeight = RptA4Body::kDetailHeight;
    g.baseTop = baseTop;
    g.headerTaxOn = taxOn;
    g.headerTaxOff = taxOff;
    g.headerLater = later;
    return g;
}

}  // namespace

RptA4Body::RptA4Body(const Heights& h)
    : RptEstimateBody(a4Geometry(h.baseTop, h.headerTaxOn, h.headerTaxOff, h.headerLater))
{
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
