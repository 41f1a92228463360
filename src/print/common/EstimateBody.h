#pragma once
// What the estimate reports on plain paper share: paper and margins (with the
// layout row's offsets kept inside the sheet), the data source w見積明細印刷,
// the row rules (number formats by 小数使用, long product names at a smaller
// size cut to 50 bytes, bold subtotal rows that stay out of the page
// subtotal), a fixed number of rows on the first page and on every later
// page, the blank ruled rows that fill the last page, and the page footer's
// subtotal and page numbers. Each layout designs its own bands, its page
// header and its colours.
//
// Paging: a page takes rows until its row limit; the next row opens a new
// page. Blank rows after the data never open one, so a full last page ends
// the report; layouts without them end after the last line. The page total
// (tcp, a page-count field) is the number of pages laid out, at least 1: an
// estimate without lines prints one page, "Page 1/ 1". Every line of the
// print table prints.
//
// The sheet is A4 as the layout lies, or the custom A5 sheet of 210 x 148.5
// mm (UseA5Sheet), which the preview, the printer and PDF take as it is.
#include "platform/report/Report.h"
#include "platform/sys/Currency.h"

#include <QString>
#include <array>
#include <functional>
#include <initializer_list>
#include <utility>

struct PrnFormRec;

namespace vk::rpt::est {
// "ＭＳ Ｐ明朝" / "ＭＳ Ｐゴシック" at a size.
Font Mincho(double size, bool bold = false);
Font Gothic(double size, bool bold = false);
// The pattern of txt数量 and txt単価 for a value of 小数使用.
QString QuantityFormat(const QString& 小数使用);
QString UnitPriceFormat(const QString& 小数使用);

// Design of a row band: a field bound to a column of w見積明細印刷, on one
// line; the hidden txt小計Fl (小計) the row rules read, and txtBold (Bold)
// where the layout has it; vertical rules from the top of the row down.
TextBox* AddRowField(Section& d, const char* name, double left, double top, double width, double height,
                     const char* column, const Font& font, Align align, const char* format = "");
void AddRowFlags(Section& d, bool withBold);
// The five item fields of a row band at one top and height: txt商品名 on the
// left, txt数量 and txt単価 on the right with the given design format,
// txt単位 centred, txt金額 on the right as "#,##0". Places left to right.
struct ItemColumn {
    double left;
    double width;
};
void AddItemFields(Section& d, double top, double height, const Font& font, const std::array<ItemColumn, 5>& places,
                   const char* decimalFormat = "");
void AddColumnRules(Section& d, std::initializer_list<std::pair<const char*, double>> rules, double bottom);
}  // namespace vk::rpt::est

class RptEstimateBody : public vk::rpt::Report {
public:
    // What a layout's page is made of. Lengths in twips.
    struct Geometry {
        vk::rpt::Orientation orientation = vk::rpt::Orientation::Portrait;
        int rowsFirst = 0;    // detail rows on the first page
        int rowsNext = 0;     // ... and on every later page
        double detailHeight = 0;
        double baseTop = 800;  // margins before the layout row's offsets
        double baseLeft = 1100;
        double rightMargin = 200;
        double bottomMargin = 500;
        double headerTaxOn = 0;   // first page header with 税計算 on
        double headerTaxOff = 0;  // ... and off
        double headerLater = 0;   // the continuation header
        // Where a header that grows to hold its controls ends (0: at its height).
        double headerReachFirst = 0;
        double headerReachLater = 0;
        // The footer on the first page and on later pages (0: its design height).
        double footerFirst = 0;
        double footerLater = 0;
        double printWidth = 0;
        // The paper code; PaperCustom takes the sheet below (twips, as it lies).
        int paperSize = vk::rpt::PaperA4;
        QSizeF customSheet;
        // Blank ruled rows fill the last page; without them nothing follows the last line.
        bool blankRowsToPageEnd = true;
    };
    // The custom A5 sheet, 210 mm wide and 148.5 mm high, in portrait.
    static constexpr double kA5SheetWidth = 11905.5;
    static constexpr double kA5SheetHeight = 8418.9;
    static void UseA5Sheet(Geometry& g);

    // The layout slot the report reads (PrnFormCache[PrnFormIdx]); nullptr
    // when the layout has no stored row or no slot.
    static const PrnFormRec* Slot();
    const Geometry& geometry() const { return g_; }
    // The sheet, its orientation and the margins before the row's offsets.
    vk::rpt::PageSetup designedPage() const override;
    // Moves the controls to their places on the first page, without filling
    // them: the page as the layout settings dialog pictures it.
    virtual void PlaceFirstPage() {}

protected:
    explicit RptEstimateBody(const Geometry& g);

    // Rows per page, paper, margins with the stored offsets, data source,
    // band heights, counters.
    void ActiveReport_ReportStart() override;
    void Detail_Format() override;
    void Detail_BeforePrint() override;
    void PageFooter_Format() override;
    void Clear明細();

    // The start of every page, called by the layouts' page header steps:
    // counts the page and resets the row count.
    void CountPage();
    // The page header step after a layout's colouring: counts the page,
    // fills the first page's head or turns to the continuation header, and
    // starts the page subtotal.
    void FormatPageHeader(const std::function<void()>& firstPage, const std::function<void()>& laterPage);
    // 罫線色 and タイトル色 from the layout row, or the given ones without a row.
    void TakeColours(qint64 rule, qint64 title);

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
    QSizeF sheet() const;
    Geometry g_;
};
