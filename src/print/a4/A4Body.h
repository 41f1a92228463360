#pragma once
// What the plain A4 estimate reports A4 Type A ('MA4') and A4 Type B
// ('MA4B') share beyond the common estimate body: their detail band of
// 300-twip rows, 30 rows on the first page and 45 on later pages.
#include "print/common/EstimateBody.h"

class RptA4Body : public RptEstimateBody {
public:
    static constexpr int k初頁行数 = 30;
    static constexpr int k次頁行数 = 45;
    static constexpr double kDetailHeight = 300;

protected:
    struct Heights {
        double baseTop;       // top margin before the stored offset
        double headerTaxOn;   // first page header with 税計算 on
        double headerTaxOff;  // ... and off
        double headerLater;   // the continuation header
    };
    explicit RptA4Body(const Heights& h);
};
