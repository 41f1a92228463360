#pragma once
// The estimate on plain A4 paper, "A4 Type A" (layout key 'MA4'): black on
// white, every rule and box in the layout's rule colour.
#include "print/a4/A4Body.h"

class Rpt見積書A401 : public RptA4Body {
public:
    Rpt見積書A401();

    // The continuation header of later pages, and the first page's head.
    void SetHeaderFrom2();
    void SetHeaderFrom1();

protected:
    void ActiveReport_ReportStart() override;
    void PageHeader_Format() override;
};
