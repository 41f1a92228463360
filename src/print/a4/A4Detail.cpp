#include "print/a4/A4Body.h"

using namespace vk::rpt;
using namespace vk::rpt::est;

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
    Section& d = Detail;
    AddRowField(d, "txt商品名", 180, 40, 4410, 270, "商品名", Mincho(12), Align::Left);
    AddRowField(d, "txt数量", 4695, 40, 1170, 270, "数量", Mincho(12), Align::Right, "#,##0.00");
    AddRowField(d, "txt単位", 6030, 40, 690, 270, "単位", Mincho(12), Align::Center);
    AddRowField(d, "txt単価", 6855, 40, 1530, 270, "単価", Mincho(12), Align::Right, "#,##0.00");
    AddRowField(d, "txt金額", 8385, 40, 1440, 270, "金額", Mincho(12), Align::Right, "#,##0");
    AddRowFlags(d, true);
    d.addLine(QStringLiteral("Line2"), 90, 295, 9910, 295);
    AddColumnRules(d, {{"Line13", 90}, {"Line3", 4590}, {"Line14", 5940}, {"Line15", 6750}, {"Line16", 8460},
                       {"Line17", 9900}},
                   295);
}
