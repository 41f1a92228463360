#pragma once
// The product list: every row of the work table w商品マスタ as the product
// screen holds it (edits not yet registered included), one line per
// product on landscape A4, under a page header with the class chosen on the
// screen (PrnKubunTitle), the print date and "Page n / m".
#include "platform/report/Report.h"

#include <QDate>

class rpt商品リスト : public vk::rpt::Report {
public:
    rpt商品リスト();

    // The date printed as "印刷日" (today unless a caller fixes it).
    QDate printDate = QDate::currentDate();

protected:
    void ActiveReport_Initialize() override;
    void PageHeader_Format() override;
    void Detail_Format() override;
};
