#pragma once
// The estimate on plain A4 landscape, "A4 Type D" (layout key 'MA4D'):
// black text on white with a 摘要 column; the title, the column heads, the
// box around them and every rule in the layout's rule colour. 18 rows on
// the first page, 27 on every later page.
#include "print/a4cde/A4Wide.h"

class Rpt見積書A401D : public RptA4Wide {
public:
    static constexpr int k次頁行数 = 27;
    // 27 rows of 360 under a 440-twip header leave the 465-twip footer 19.5
    // twips short of the 500-twip bottom margin: the footer sits that much
    // into the margin.
    static constexpr double kBottomMargin = 480;

    Rpt見積書A401D();

    void SetHeaderFrom1();
    void SetHeaderFrom2();

protected:
    void ActiveReport_ReportStart() override;
    void PageHeader_Format() override;
};
