#pragma once
// The customer screen's reports: the customer list (rpt顧客一覧, from
// w顧客一覧印刷), the customer details (rpt顧客詳細, from w顧客マスタ) and
// the address labels (rptTack2601, from wタックシール印刷: A4 sheets of 2 x 6
// labels, across then down). The screen fills the work tables and
// PrnKubunTitle just before a run.
#include "platform/report/Report.h"

#include <QDate>

class rpt顧客一覧 : public vk::rpt::Report {
public:
    rpt顧客一覧();
    // The date printed as "印刷日" (today unless a caller fixes it).
    QDate printDate = QDate::currentDate();
    static QString HeadingCaption();

protected:
    void ActiveReport_ReportStart() override;
    void PageHeader_Format() override;
};

class rpt顧客詳細 : public vk::rpt::Report {
public:
    rpt顧客詳細();
    QDate printDate = QDate::currentDate();

protected:
    void ActiveReport_ReportStart() override;
    void PageHeader_Format() override;
};

class rptTack2601 : public vk::rpt::Report {
public:
    rptTack2601();

protected:
    void ActiveReport_ReportStart() override;
    void Detail_Format() override;
};
