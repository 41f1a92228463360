#pragma once
// What the landscape A4 estimates "A4 Type D" ('MA4D') and "A4 Type E"
// ('MA4E') share: the page (18 rows of 360 twips on the first page), the
// row band with its 摘要 column, the first-page head's fields and rules,
// the footer's page subtotal and page numbers, the fill of the first-page
// head with its title places, and the turn to the continuation header,
// which keeps only the six column heads.
#include "print/common/EstimateBody.h"

#include <initializer_list>

class RptA4Wide : public RptEstimateBody {
public:
    static constexpr int k初頁行数 = 18;
    static constexpr double kDetailHeight = 360;
    static constexpr double kHeaderFirst = 3540;
    static constexpr double kHeaderLater = 440;
    static constexpr double kHeadsTopFirst = 3180;
    static constexpr double kHeadsTopLater = 60;

protected:
    struct Variant {
        int rowsNext;         // the rows of a later page
        double bottomMargin;  // room under the footer
        double headsHeight;   // the column heads' height (taller heads make the header grow)
        double taxWidth;      // txt税額
        double pageTotalLeft; // tcp
        bool boldField;       // the hidden txtBold bound to Bold
    };
    explicit RptA4Wide(const Variant& v);

    // Number, date, company block, customer name, conditions, totals and
    // tax, title and fonts; the totals' rule and the column heads moved to
    // their first-page places.
    void FillFirstPage();
    // The continuation header: 440 twips, the given controls hidden, the
    // column heads at the top.
    void TurnToLaterPages(std::initializer_list<const char*> hidden);

    static const std::initializer_list<const char*> kColumnHeads;
};
