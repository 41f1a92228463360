#pragma once
// The estimate on A4 landscape in the coloured look, "A4 Type E" (layout
// key 'MA4E'): title, captions, column heads and the page-subtotal caption
// in boxes filled with the rule colour and written in the title colour,
// rules in the rule colour, a 摘要 column. 18 rows on the first page, 26 on
// every later page.
#include "print/a4cde/A4Wide.h"

class Rpt見積書A401E : public RptA4Wide {
public:
    static constexpr int k次頁行数 = 26;
    // The colours without a stored layout row.
    static constexpr qint64 kRuleColor = 4210688;  // red 0, green 64, blue 64
    static constexpr qint64 kTitleTextColor = 0xFFFFFF;

    Rpt見積書A401E();

    void SetHeaderFrom1();
    void SetHeaderFrom2();

protected:
    void ActiveReport_ReportStart() override;
    void PageHeader_Format() override;
};
