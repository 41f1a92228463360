#pragma once
// Shared set-up of the A5 Type A and A4 Type F and G report tests: the
// print record, company settings, print table and layout rows of the A4
// fixture, and the three layouts with their row counts and page geometry.
#include "support/PrintFixture.h"
#include "print/a4fg/RptA4FG.h"
#include "print/a5/RptA5.h"

namespace a5fgtest {

using namespace prntest;

enum Layout { TypeA5 = 0, TypeF = 1, TypeG = 2 };

inline const char* Key(int layout)
{
    return layout == TypeA5 ? "MA5" : layout == TypeF ? "MA4F" : "MA4G";
}

inline std::unique_ptr<RptEstimateBody> Make(int layout)
{
    if (layout == TypeA5)
        return std::make_unique<Rpt見積書A5>();
    if (layout == TypeF)
        return std::make_unique<Rpt見積書A401F>();
    return std::make_unique<Rpt見積書A401G>();
}

// What the pages of a layout are made of (twips).
struct LayoutShape {
    int rowsFirst, rowsNext;
    double detail;
    double headerFirst, headerLater;
    double footerFirst, footerLater;
    double baseTop, baseLeft, bottom;
    QSizeF sheet;
};

inline LayoutShape ShapeOf(int layout)
{
    if (layout == TypeA5)
        return {10, 18, 300, 3270, 800, 975, 975, 700, 900, 400, QSizeF(11905.5, 8418.9)};
    const QSizeF a4(1440 * 210 / 25.4, 1440 * 297 / 25.4);
    if (layout == TypeF)
        return {31, 40, 350, 3370, 930, 975, 350, 800, 1100, 500, a4};
    return {16, 21, 650, 3370, 930, 975, 300, 800, 1100, 800, a4};
}

}  // namespace a5fgtest
