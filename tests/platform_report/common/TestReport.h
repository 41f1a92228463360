#pragma once
// A small configurable report for the kit's tests: every event step is
// logged and may run a step given by the test.
#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>

namespace rpttest {

class TestReport : public vk::rpt::Report {
public:
    using Step = std::function<void(TestReport&)>;
    QStringList log;
    Step onStart, onHeader, onFormat, onBeforePrint, onFooter;

    QString current() const
    {
        auto* t = textBox("txtNo");
        return dataEof() ? QStringLiteral("eof") : (t ? t->text : QString());
    }

protected:
    void ActiveReport_ReportStart() override
    {
        log << "RS";
        if (onStart)
            onStart(*this);
    }
    void PageHeader_Format() override
    {
        log << QStringLiteral("PH%1").arg(pageNumber());
        if (onHeader)
            onHeader(*this);
    }
    void Detail_Format() override
    {
        log << "DF:" + current();
        if (onFormat)
            onFormat(*this);
    }
    void Detail_BeforePrint() override
    {
        log << "BP:" + current();
        if (onBeforePrint)
            onBeforePrint(*this);
    }
    void PageFooter_Format() override
    {
        log << QStringLiteral("PF%1").arg(pageNumber());
        if (onFooter)
            onFooter(*this);
    }
    void ActiveReport_ReportEnd() override { log << "RE"; }
};

// A temporary work file with a table w明細 (No INTEGER, 名称 TEXT, 金額 REAL)
// holding rows 1..n with names "品n" and amounts n * 1000.
class WorkFile {
public:
    explicit WorkFile(int rows = 0)
    {
        ok = db.createNew(dir.filePath("work.mdb")) &&
             db.exec("create table w明細 (No INTEGER, 名称 TEXT COLLATE NOCASE, 金額 REAL)");
        for (int i = 1; ok && i <= rows; ++i)
            ok = db.exec("insert into w明細 values (?, ?, ?)",
                         {i, QStringLiteral("品%1").arg(i), i * 1000.0});
    }
    QTemporaryDir dir;
    vk::Database db;
    bool ok = false;
};

// Custom paper 10000 x 5000 twips, margins 500, header 1000, footer 500,
// detail 800: three detail rows fit on a page. The detail holds txtNo (No),
// txt名称 (名称), txt金額 (金額, "#,##0") and the rule Line1.
inline void DesignSmall(TestReport& r)
{
    r.PageSettings.paperSize = vk::rpt::PaperCustom;
    r.PageSettings.paperWidth = 10000;
    r.PageSettings.paperHeight = 5000;
    r.PageSettings.topMargin = r.PageSettings.bottomMargin = 500;
    r.PageSettings.leftMargin = r.PageSettings.rightMargin = 500;
    r.PageHeader.height = 1000;
    r.PageHeader.addLabel("lblTitle", QString::fromUtf8("一覧"), 0, 0, 3000, 400);
    r.Detail.height = 800;
    r.Detail.addTextBox("txtNo", 0, 0, 1000, 300, "No");
    r.Detail.addTextBox("txt名称", 1000, 0, 4000, 300, QString::fromUtf8("名称"));
    r.Detail.addTextBox("txt金額", 5000, 0, 2000, 300, QString::fromUtf8("金額"))->outputFormat =
        "#,##0";
    r.Detail.addLine("Line1", 0, 790, 9000, 790);
    r.PageFooter.height = 500;
    r.PageFooter.addTextBox("Field1", 8000, 100, 400, 300)->summary = vk::rpt::Summary::PageNumber;
    r.PageFooter.addTextBox("Field2", 8500, 100, 400, 300)->summary = vk::rpt::Summary::PageCount;
}

// The texts of a control on one page, in order.
inline QStringList Texts(const vk::rpt::Document& d, int page, const QString& name)
{
    QStringList out;
    if (page < 0 || page >= d.pages.size())
        return out;
    for (const auto* it : d.pages[page].findAll(name))
        out << it->text;
    return out;
}

}  // namespace rpttest
