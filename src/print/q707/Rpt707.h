#pragma once
// The estimate on the pre-printed stationery "Q-707" (layout key 'Q707'):
// A4 portrait paper whose boxes, rules and captions are printed already, so
// the report prints the values alone, each at its place. The page header
// repeats the number, date, customer and company on every page; the terms,
// the stamp titles and the total print on the first page, later pages get
// "**********" in the total box. One detail line per row of
// w見積書明細印刷: the product name at the largest size from 12 down to 5
// points at which it fits its 68 mm column, quantity and unit price as a
// whole part and a two-digit fraction box, unit and amount. Pages take rows
// as long as there is room; the header shows the page number and the number
// of pages laid out.
#include "platform/report/Report.h"

struct PrnFormRec;

class rpt見積書707 : public vk::rpt::Report {
public:
    rpt見積書707();

    // The layout row the report prints with: the cache slot of PrnFormIdx,
    // or the cache's defaults (a row of Null fields) when the layout has no
    // stored row or no slot.
    static const PrnFormRec& LayoutRow();
    // A4 portrait, margins 440 (top), 780 (left), 10 and 300 before the
    // layout row's offsets.
    vk::rpt::PageSetup designedPage() const override;

    static constexpr double kHeaderHeight = 4880;
    static constexpr double kDetailHeight = 282;
    static constexpr double kFooterHeight = 240;
    static constexpr double kBaseTop = 440;
    static constexpr double kBaseLeft = 780;
    static constexpr double kRightMargin = 10;
    static constexpr double kBottomMargin = 300;
    static constexpr double kNameWidthMm = 68;  // the printed product-name column

protected:
    void ActiveReport_ReportStart() override;
    void PageHeader_Format() override;
    void Detail_Format() override;

private:
    int 頁番号 = 1;
};
