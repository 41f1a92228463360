#pragma once
// The unit-price lists on plain A4 paper: for every line of the estimate its
// product name, unit, unit price and remark (摘要), without quantities,
// amounts or totals. "A4 Type F" (layout key 'MA4F') prints rows of 350
// twips, 31 on the first page and 40 on every later one; "A4 Type G"
// ('MA4G') the same list in rows of 650 twips, 16 and 21. One report built
// twice: the two differ only in their member values. Subtotal lines print
// as ordinary rows; nothing follows the last line; the memo prints on the
// first page only.
#include "print/common/EstimateBody.h"

class RptA4UnitPrice : public RptEstimateBody {
public:
    struct Member {
        const char* key;
        int rowsFirst, rowsNext;
        double detailHeight;      // the row band while printing
        double designHeight;      // ... and as designed
        double bottomMargin;
        double footerLater;       // the footer of later pages
        double boxHeight;         // the row's text boxes
        double ruleBottom;        // the row's rules
        double slashLeft, slashWidth, pageNoWidth, pageTotalLeft;  // Label20, Field1, tcp
        QRectF memo;              // txtメモ
    };
    static const Member kTypeF;
    static const Member kTypeG;
    static constexpr double kHeaderFirst = 3370;
    static constexpr double kHeaderLater = 930;

    const Member& member() const { return m_; }

    // The first page's head, and the column heads alone on later pages.
    void SetHeaderFrom1();
    void SetHeaderFrom2();
    void PlaceFirstPage() override;

protected:
    explicit RptA4UnitPrice(const Member& m);
    void ActiveReport_ReportStart() override;
    void PageHeader_Format() override;
    void PageFooter_Format() override;

private:
    Member m_;
};

class Rpt見積書A401F : public RptA4UnitPrice {
public:
    Rpt見積書A401F() : RptA4UnitPrice(kTypeF) {}
};

class Rpt見積書A401G : public RptA4UnitPrice {
public:
    Rpt見積書A401G() : RptA4UnitPrice(kTypeG) {}
};
