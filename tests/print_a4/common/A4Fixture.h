#pragma once
// Shared set-up of the A4 Type A/B report tests: the two layouts over the
// estimate print set-up of every layout's tests.
#include "print/a4/RptA401.h"
#include "print/a4/RptA401B.h"
#include "support/PrintFixture.h"

#include <memory>

namespace a4test {

using namespace prntest;

enum Layout { TypeA = 0, TypeB = 1 };

inline const char* Key(int layout) { return layout == TypeA ? "MA4" : "MA4B"; }

inline std::unique_ptr<RptA4Body> Make(int layout)
{
    if (layout == TypeA)
        return std::make_unique<Rpt見積書A401>();
    return std::make_unique<Rpt見積書A401B>();
}

}  // namespace a4test
