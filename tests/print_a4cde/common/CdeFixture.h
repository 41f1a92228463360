#pragma once
// Shared set-up of the A4 Type C, D and E report tests: the print record,
// company settings, print table and layout rows of the A4 fixture, and the
// three layouts with their row counts and page sizes.
#include "support/PrintFixture.h"
#include "print/a4cde/RptA401C.h"
#include "print/a4cde/RptA401D.h"
#include "print/a4cde/RptA401E.h"

namespace cdetest {

using namespace prntest;

enum Layout { TypeC = 0, TypeD = 1, TypeE = 2 };

inline const char* Key(int layout)
{
    return layout == TypeC ? "MA4C" : layout == TypeD ? "MA4D" : "MA4E";
}

inline std::unique_ptr<RptEstimateBody> Make(int layout)
{
    if (layout == TypeC)
        return std::make_unique<Rpt見積書A401C>();
    if (layout == TypeD)
        return std::make_unique<Rpt見積書A401D>();
    return std::make_unique<Rpt見積書A401E>();
}

struct LayoutShape {
    int rowsFirst, rowsNext;
    double detail, headerFirstTaxOn, headerFirstTaxOff, headerLater, footer;
    bool landscape;
};

inline LayoutShape ShapeOf(int layout)
{
    if (layout == TypeC)
        return {16, 23, 600, 4880, 4820, 600, 975, false};
    if (layout == TypeD)
        return {18, 27, 360, 3540, 3540, 440, 465, true};
    return {18, 26, 360, 3540, 3540, 440, 465, true};
}

}  // namespace cdetest
