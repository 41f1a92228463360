#pragma once
// A report written as PDF and read back with poppler's pdfinfo and
// pdftotext, and checks on the texts read.
#include "platform/report/Report.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QStringList>

namespace vktest {

// The text of one page of a PDF as pdftotext reads it in its layout,
// blanks removed unless asked to keep them (pdftotext spaces proportional
// text freely).
inline QString PdfPageText(const QString& pdf, int page, bool keepBlanks = false)
{
    QString t = RunTool("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    if (!keepBlanks)
        t.remove(' ').remove(QChar(0x3000));
    return t;
}

// Whether one line of a page text holds both a and b.
inline bool OnOneLine(const QString& text, const QString& a, const QString& b)
{
    for (const QString& l : text.split('\n')) {
        if (l.contains(a) && l.contains(b))
            return true;
    }
    return false;
}

// A report written as PDF and read back with poppler: what pdfinfo says
// (the page count and the sheet in points, 1/72 inch) and what pdftotext
// reads on each page (blanks removed unless asked to keep them). With
// VOK_KEEP_PDF set, a copy is kept under that prefix and the given name,
// for a look at the pages.
struct PdfRead {
    QString error;  // why it was not written or read; empty when it was
    QString info;   // what pdfinfo printed
    int pages = 0;
    QSizeF points;
    QStringList texts;
    QString page(int n) const { return n >= 1 && n <= texts.size() ? texts[n - 1] : QString(); }
};

inline PdfRead WriteAndReadPdf(vk::rpt::Report& r, const QString& path, const QString& keepAs, bool keepBlanks = false)
{
    PdfRead out;
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdfinfo").isEmpty()) {
        out.error = QStringLiteral("pdftotext and pdfinfo (poppler-utils) are needed");
        return out;
    }
    if (!r.writePdf(path)) {
        out.error = QStringLiteral("no PDF written: ") + r.lastError();
        return out;
    }
    if (!qEnvironmentVariableIsEmpty("VOK_KEEP_PDF"))
        QFile::copy(path, qEnvironmentVariable("VOK_KEEP_PDF") + keepAs + ".pdf");
    out.info = RunTool("pdfinfo", {path});
    static const QRegularExpression pages("Pages:\\s+(\\d+)\\b");
    static const QRegularExpression size("Page size:\\s+([\\d.]+) x ([\\d.]+) pts");
    const auto p = pages.match(out.info);
    const auto s = size.match(out.info);
    if (!p.hasMatch() || !s.hasMatch()) {
        out.error = QStringLiteral("pdfinfo read no pages or size:\n") + out.info;
        return out;
    }
    out.pages = p.captured(1).toInt();
    out.points = QSizeF(s.captured(1).toDouble(), s.captured(2).toDouble());
    for (int n = 1; n <= out.pages; ++n)
        out.texts << PdfPageText(path, n, keepBlanks);
    return out;
}

// The sheets of the layouts in points, as pdfinfo reads them.
inline const QSizeF kA4Points(595.28, 841.89);
inline const QSizeF kA4LandscapePoints(841.89, 595.28);
inline const QSizeF kA5SheetPoints(595.28, 420.94);  // 210 x 148.5 mm lying wide

// Whether a PDF's sheet is the one wanted within half a point.
inline bool SameSheet(const QSizeF& points, const QSizeF& wanted)
{
    return qAbs(points.width() - wanted.width()) < 0.5 && qAbs(points.height() - wanted.height()) < 0.5;
}

// The texts of the list a page text lacks, each with the page text, or an
// empty text when it holds them all.
inline QString Lacks(const QString& text, const QStringList& wanted, const QString& where)
{
    QStringList missing;
    for (const QString& s : wanted) {
        if (!text.contains(s))
            missing << s;
    }
    return missing.isEmpty() ? QString() : missing.join(", ") + " missing " + where + ":\n" + text;
}

// The texts of the list a page text holds, with the page text, or an empty
// text when it holds none of them.
inline QString Holds(const QString& text, const QStringList& unwanted, const QString& where)
{
    QStringList found;
    for (const QString& s : unwanted) {
        if (text.contains(s))
            found << s;
    }
    return found.isEmpty() ? QString() : found.join(", ") + " " + where + ":\n" + text;
}

}  // namespace vktest
