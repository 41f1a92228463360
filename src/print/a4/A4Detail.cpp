/*
 * Hands the plain A4 row counts, row height and header heights to the common estimate body, then
 * fills its detail band with item columns, row flags and rules.
 */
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
    // Each pair is left edge and width, and a column must end by its rule: the name ends at 180 +
    // 4410 = 4590, exactly on Line3.
    AddItemFields(d, 40, 270, Mincho(12), {{{180, 4410}, {4695, 1170}, {6030, 690}, {6855, 1530}, {8385, 1440}}},
                  "#,##0.00");
    AddRowFlags(d, true);
    d.addLine(QStringLiteral("Line2"), 90, 295, 9910, 295);
    AddColumnRules(d, {{"Line13", 90}, {"Line3", 4590}, {"Line14", 5940}, {"Line15", 6750}, {"Line16", 8460},
                       {"Line17", 9900}},
                   295);
}
