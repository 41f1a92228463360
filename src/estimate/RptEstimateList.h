#pragma once
// The estimate list report: every row of the work table w見積一覧 as the
// list screen last filled it, one line per estimate, under a page header
// with the customer name and the period of the search, the print date and
// "Page n / m".
#include "platform/report/Report.h"

#include <QDate>
#include <QString>

// Header texts of the list report, set by the list screen just before a run:
// the customer name, and the period start and end as dates in text form
// ("yyyy/mm/dd"; empty when the box was empty).
extern QString PrnListKokyaku, PrnListFrom, PrnListTo;

class rpt見積一覧 : public vk::rpt::Report {
public:
    rpt見積一覧();

    // The date printed as "印刷日" (today unless a caller fixes it).
    QDate printDate = QDate::currentDate();

    // The caption of the column heading line, spaced to stand over the columns.
    static QString HeadingCaption();
    // Brings the heading line's size down where the font would run it past
    // its width (run by the report start).
    void FitHeading();

protected:
    void ActiveReport_ReportStart() override;
    void PageHeader_Format() override;
    void Detail_Format() override;
};
