#pragma once
// The estimate on A4 portrait, "A4 Type C" (layout key 'MA4C'): a tall
// first-page head with coloured caption boxes and four stamp boxes, then
// double-height rows, 16 on the first page and 23 on every later page.
#include "print/common/EstimateBody.h"

class Rpt見積書A401C : public RptEstimateBody {
public:
    static constexpr int k初頁行数 = 16;
    static constexpr int k次頁行数 = 23;
    // The rule and title colours without a stored layout row.
    static constexpr qint64 kRuleColor = 0xBD9C77;
    static constexpr qint64 kTitleTextColor = 0xFFFFFF;

    Rpt見積書A401C();

    // The first page's head, and the column heads alone on later pages.
    void SetHeaderForm1();
    void SetHeaderForm2();

protected:
    void ActiveReport_ReportStart() override;
    void PageHeader_Format() override;
};
