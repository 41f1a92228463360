#pragma once
// What the plain A4 estimate reports (A4 Type A 'MA4', A4 Type B 'MA4B')
// share: paper and margins, the data source w見積明細印刷, the detail band
// with its number formats, bold subtotal rows, long product names and page
// subtotal, the row limits (30 rows on the first page, 45 on later pages),
// the blank ruled rows that fill the last page, and the page footer's
// subtotal and page numbers. Each layout adds its own page header and the
// colours and places of its footer.
#include "platform/report/Report.h"
#include "platform/sys/Currency.h"

#include <QString>

struct PrnFormRec;

namespace vk::rpt::a4 {
// "ＭＳ Ｐ明朝" / "ＭＳ Ｐゴシック" at a size.
Font Mincho(double size, bool bold = false);
Font Gothic(double size, bool bold = false);
// The pattern of txt数量 and txt単価 for a value of 小数使用.
QString QuantityFormat(const QString& 小数使用);
QString UnitPriceFormat(const QString& 小数使用);
}  // namespace vk::rpt::a4

class RptA4Body : public vk::rpt::Report {
public:
    static constexpr int k初頁行数 = 30;
    static constexpr int k次頁行数 = 45;
    static constexpr double kDetailHeight = 300;
    static constexpr double kRightMargin = 200;
    static constexpr double kBottomMargin = 500;
    static constexpr double kBaseLeft = 1100;

    // The layout slot the report reads (PrnFormCache[PrnFormIdx]); nullptr
    // when the layout has no stored row.
    static const PrnFormRec* Slot();

protected:
    struct Geometry {
        double baseTop;       // top margin before the stored offset
        double headerTaxOn;   // first page header with 税計算 on
        double headerTaxOff;  // ... and off
        double headerLater;   // the continuation header
    };
    explicit RptA4Body(const Geometry& g);

    // The report start both layouts share: paper, margins with the stored
    // offsets, data source, band heights, counters.
    void ActiveReport_ReportStart() override;
    void Detail_Format() override;
    void Detail_BeforePrint() override;
    void PageFooter_Format() override;
    void Clear明細();

    // The start of every page, called by the layouts' page header steps
    // after their own colouring: counts the page and resets the row count.
    void CountPage();

    // Margins the page keeps whatever offsets the layout row holds: the
    // designed page (header, full row limit, footer) stays on the sheet.
    double ClampTop(double top) const;
    double ClampLeft(double left) const;

    int 初頁行数 = 0;
    int 次頁行数 = 0;
    int 頁行数 = 0;
    int 行カウント = 0;
    int 頁番号 = 0;
    vk::Currency 頁小計;
    qint64 罫線色 = 0;
    qint64 タイトル色 = 0;

private:
    Geometry g_;
};
