#pragma once
// The estimate on the plain A5 sheet, "A5 Type A" (layout key 'MA5'): the
// custom sheet 210 mm wide and 148.5 mm high, ten rows on the first page
// under the full head (title, date and number, customer, own company, total
// with or without the tax lines, column heads) and eighteen on every later
// page under the column heads alone; each page ends with its subtotal and
// the page line, the first also with the memo box. Nothing follows the last
// line.
#include "print/common/EstimateBody.h"
#include "print/common/EstimateHeader.h"

class Rpt見積書A5 : public RptEstimateBody {
public:
    static constexpr int k初頁行数 = 10;
    static constexpr int k次頁行数 = 18;
    static constexpr double kDetailHeight = 300;
    static constexpr double kHeaderFirst = 3270;
    static constexpr double kHeaderLater = 800;
    // Label20 keeps this colour whatever the rule colour.
    static constexpr qint64 kPageSlashColor = 0x475034;

    Rpt見積書A5();

    // The first page's head, and the column heads alone on later pages.
    void SetHeaderFrom1();
    void SetHeaderFrom2();
    void PlaceFirstPage() override;

    // The first page's totals by 税計算, and its title and fonts.
    static vk::rpt::est::TaxBlock TaxPlaces();
    static vk::rpt::est::HeaderFonts TitleAndFonts();

protected:
    void ActiveReport_ReportStart() override;
    void PageHeader_Format() override;
};
