// The report kit's output end to end: PDF read back with poppler's tools,
// the printer through the printer dialog, and the preview windows.
#include "common/TestReport.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/report/Preview.h"

#include <QApplication>
#include <QFont>
#include <QAction>
#include <QPrintDialog>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include "support/TestSupport.h"

#include <QtTest>

using namespace vk::rpt;
using rpttest::DesignSmall;
using rpttest::TestReport;
using rpttest::WorkFile;

namespace {

// The box has its origin at the paper's top left corner with y growing downwards, so a position in
// twips compares with it after adding the page margin and dividing by 20.
struct Word {
    QString text;
    QRectF box;  // points
};

// The words of a PDF with their boxes, from pdftotext -bbox.
QList<Word> words(const QString& pdf, int page = 1)
{
    // The same number for -f and -l limits the output to a single page, and the final "-" sends it
    // to standard output instead of a file.
    const QString html = vktest::RunTool("pdftotext", {"-bbox", "-f", QString::number(page), "-l",
                                               QString::number(page), pdf, "-"});
    // The text group stops at the first "<", which works because a literal "<" inside a word
    // arrives escaped as "&lt;".
    static const QRegularExpression re(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    QList<Word> out;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        const double x1 = m.captured(3).toDouble(), y1 = m.captured(4).toDouble();
        QString t = m.captured(5);
        t.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">");
        out << Word{t, QRectF(QPointF(x0, y0), QPointF(x1, y1))};
    }
    return out;
}

// Matches the whole word exactly and returns the first hit, or null when there is none. The
// pointer refers into the list passed in, so that list must outlive it and stay unchanged; callers
// keep it in a local.
const Word* findWord(const QList<Word>& ws, const QString& text)
{
    for (const Word& w : ws) {
        if (w.text == text)
            return &w;
    }
    return nullptr;
}

// Returns the trimmed rest of the first line that starts with the key and a colon, so "Pages:   3"
// gives "3" for "Pages". The colon keeps a shorter key from matching a longer one. An absent key
// gives an empty string, which then fails the caller's comparison.
QString pdfInfo(const QString& pdf, const QString& key)
{
    const QString info = vktest::RunTool("pdfinfo", {pdf});
    for (const QString& line : info.split('\n')) {
        if (line.startsWith(key + ":"))
            return line.mid(key.size() + 1).trimmed();
    }
    return QString();
}

// pdfinfo's "W x H pts (name)" within a point of the expected size.
bool samePageSize(const QString& info, const QSizeF& pts)
{
    // Anchored only at the start, so the paper name after "pts" is ignored. "595.32 x 841.92 pts
    // (A4)" passes against 595.3 x 841.9, being 0.02 off on both sides.
    static const QRegularExpression re("^([\\d.]+) x ([\\d.]+) pts");
    const auto m = re.match(info);
    const bool ok = m.hasMatch() && qAbs(m.captured(1).toDouble() - pts.width()) <= 1 &&
                    qAbs(m.captured(2).toDouble() - pts.height()) <= 1;
    // The callers check only a bool, so the two sizes are logged here or a failure would not show
    // them.
    if (!ok)
        qWarning() << "page size" << info << "expected" << pts;
    return ok;
}

// A one-page A4 sheet: texts in the Windows font names the reports use.
void designSheet(TestReport& r)
{
    r.caption = QString::fromUtf8("見積一覧");
    r.PageSettings.paperSize = PaperA4;
    // 1440 twips are 72 points, the offset that every position check in pdfTextFontsAndSizes adds.
    r.PageSettings.topMargin = 1440;
    r.PageSettings.leftMargin = 1440;
    // Must reach below the lowest box, which ends at 5000 + 300 = 5300 twips.
    r.PageHeader.height = 6000;
    auto text = [&](const QString& name, const QString& caption, double top, double size) {
        auto* l = r.PageHeader.addLabel(name, caption, 0, top, 6000, 500);
        l->font = {QString::fromUtf8("ＭＳ Ｐ明朝"), size};
        return l;
    };
    // Three different sizes on separate lines let the test tell a correct size from one scaled by
    // a wrong factor.
    text("a", QString::fromUtf8("見積一覧表"), 0, 10.5);
    text("b", QString::fromUtf8("印刷日"), 1000, 12);
    text("c", QString::fromUtf8("顧客名"), 2000, 21);
    auto* amount = r.PageHeader.addTextBox("txt合計金額", 0, 3000, 3000, 400);
    amount->font = {QString::fromUtf8("ＭＳ Ｐゴシック"), 12, true};
    // The literal holds a single backslash; the test looks for it in the PDF as a yen sign.
    amount->text = "\\1,234,567";
    amount->alignment = Align::Right;
    // The box is 600 twips or 30 points high, less than the 36 points that three lines of 12 would
    // take, so the lines have to sit closer together to fit.
    auto* block = r.PageHeader.addTextBox("txt自社情報", 0, 4000, 6000, 600);
    block->font = {QString::fromUtf8("ＭＳ Ｐ明朝"), 12};
    block->text = QString::fromUtf8("〒100-0005\r\n東京都千代田区丸の内\r\n三行目も入る");
    // A one-line box a little narrower than its text.
    auto* date = r.PageHeader.addTextBox("txt日付", 0, 5000, 1700, 300);
    date->font = {QString::fromUtf8("ＭＳ Ｐ明朝"), 11};
    // With half-width digits this takes about 5 x 11 + 6 x 5.5 = 88 points, while the box has 1700
    // / 20 = 85.
    date->text = QString::fromUtf8("令和06年04月01日");
}

}  // namespace

// Qt Test runs the private slots in the order declared, with initTestCase first and pdfPages once
// for each row of pdfPages_data. Each test builds its own report; what they share is the process:
// the font substitutions, the active dialog recorder and the open top-level windows. A test that
// leaves a preview open would therefore disturb a later one that counts them.
class TestReportPdf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pdfTextFontsAndSizes();
    void pdfPages_data();
    void pdfPages();
    void printThroughPrinterDialog();
    void printCancelPrintsNothing();
    void previewThroughSeam();
    void previewOpensMaximisedAtPageWidth();
    void previewsAreNonModalAndKeepTheirPages();
};

void TestReportPdf::initTestCase()
{
    // Substitutions hold for the whole process and have to be in place before the first report is
    // laid out, since the reports ask for these family names.
    QFont::insertSubstitution(QString::fromUtf8("ＭＳ Ｐ明朝"), "IPAPMincho");
    QFont::insertSubstitution(QString::fromUtf8("ＭＳ Ｐゴシック"), "IPAPGothic");
    QProcess p;
    p.start("pdftotext", {"-v"});
    // waitForFinished is also false when the program cannot be started. A failure here keeps Qt
    // Test from running the other tests, which read their PDFs through poppler.
    QVERIFY2(p.waitForFinished(10000) && p.exitCode() == 0, "pdftotext (poppler-utils) is needed");
}

void TestReportPdf::pdfTextFontsAndSizes()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sheet.pdf");
    TestReport r;
    designSheet(r);
    QVERIFY2(r.writePdf(pdf), qPrintable(r.lastError()));
    const QList<Word> ws = words(pdf);
    // Japanese round-trips through the IPA fonts.
    const Word* a = findWord(ws, QString::fromUtf8("見積一覧表"));
    const Word* b = findWord(ws, QString::fromUtf8("印刷日"));
    const Word* c = findWord(ws, QString::fromUtf8("顧客名"));
    // The pointers are checked before use, and a failure prints the page's full text to show what
    // came out instead.
    QVERIFY2(a && b && c, qPrintable(vktest::RunTool("pdftotext", {pdf, "-"})));
    // Measured heights follow the point sizes: 10.5 pt is 10.5 pt on paper
    // (a size resolved against a twips-scaled painter would give 8.75).
    QVERIFY2(qAbs(a->box.height() - 10.5) < 0.6, qPrintable(QString::number(a->box.height())));
    QVERIFY2(qAbs(b->box.height() - 12) < 0.6, qPrintable(QString::number(b->box.height())));
    QVERIFY2(qAbs(c->box.height() - 21) < 1.0, qPrintable(QString::number(c->box.height())));
    // Twips become points at 20 to the point, from the paper's corner.
    QVERIFY(qAbs(a->box.left() - 72) < 1.5);
    QVERIFY(qAbs(a->box.top() - 72) < 3);
    // (1440 + 1000) / 20 puts the second label 122 points down.
    QVERIFY(qAbs(b->box.top() - (1440 + 1000) / 20.0) < 3);
    // The yen sign before an amount, right-aligned in its box.
    const Word* yen = findWord(ws, QString::fromUtf8("¥1,234,567"));
    QVERIFY2(yen, qPrintable(vktest::RunTool("pdftotext", {pdf, "-"})));
    // Margin plus box width is 4440 twips, so the right edge belongs at 222 points whatever the
    // width of the text.
    QVERIFY(qAbs(yen->box.right() - (1440 + 3000) / 20.0) < 2);
    // CR LF breaks lines; three 12 pt lines in a box of 600 twips all print,
    // one under the other, inside the box (272 to 302 points down).
    const Word* l1 = findWord(ws, QString::fromUtf8("〒100-0005"));
    const Word* l2 = findWord(ws, QString::fromUtf8("東京都千代田区丸の内"));
    const Word* l3 = findWord(ws, QString::fromUtf8("三行目も入る"));
    QVERIFY2(l1 && l2 && l3, qPrintable(vktest::RunTool("pdftotext", {pdf, "-"})));
    // Three lines spread evenly over 30 points step by 10, so a step above 8 shows separate lines
    // without demanding the full 12.
    QVERIFY(l2->box.top() > l1->box.top() + 8 && l3->box.top() > l2->box.top() + 8);
    QVERIFY2(l1->box.top() >= 272 - 0.5 && l3->box.bottom() <= 302 + 0.5,
             qPrintable(QStringLiteral("%1 %2").arg(l1->box.top()).arg(l3->box.bottom())));
    // A one-line box prints its whole text on its line, condensed to the
    // box's width rather than cut or run past its right edge.
    const Word* d = findWord(ws, QString::fromUtf8("令和06年04月01日"));
    QVERIFY2(d, qPrintable(vktest::RunTool("pdftotext", {pdf, "-"})));
    QVERIFY(qAbs(d->box.top() - (1440 + 5000) / 20.0) < 3);
    // Finding the date as one word already proves that nothing was cut. Its right edge may reach
    // 3140 / 20 = 157 points, plus half a point of tolerance.
    QVERIFY2(qAbs(d->box.left() - 72) < 1 && d->box.right() <= (1440 + 1700) / 20.0 + 0.5,
             qPrintable(QStringLiteral("%1 %2").arg(d->box.left()).arg(d->box.right())));
}

void TestReportPdf::pdfPages_data()
{
    QTest::addColumn<int>("paper");
    // Held as a plain int and cast to Orientation in pdfPages.
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("A4 portrait") << 9 << 1 << QSizeF(595.3, 841.9);
    QTest::newRow("A4 landscape") << 9 << 2 << QSizeF(841.9, 595.3);
    QTest::newRow("A5") << 11 << 1 << QSizeF(419.5, 595.3);
    // Wider than tall although the orientation is the same as for "A4 portrait": the custom width
    // and height are expected as given, not swapped.
    QTest::newRow("custom A5 sheet") << 256 << 1 << QSizeF(595.3, 420.9);
}

void TestReportPdf::pdfPages()
{
    QFETCH(int, paper);
    QFETCH(int, orientation);
    QFETCH(QSizeF, size);
    WorkFile wf(7);
    QVERIFY(wf.ok);
    TestReport r;
    DesignSmall(r);
    r.PageSettings.paperSize = paper;
    // Set for each row, but only the custom row expects this size: 11905.5 / 20 = 595.3 by 8418.9
    // / 20 = 420.9 points. The other rows show that a named paper size takes precedence over it.
    r.PageSettings.paperWidth = 11905.5;  // a custom sheet: the A5 sheet of 210 x 148.5 mm
    r.PageSettings.paperHeight = 8418.9;
    r.PageSettings.orientation = Orientation(orientation);
    // 3000 twips are 150 points a row, so even the tallest sheet, 841.9 points, holds at most five
    // of the seven rows and a second page is certain.
    r.Detail.height = 3000;
    r.setDataSource(wf.db, QString::fromUtf8("w明細"));
    const Document d = r.run();
    QVERIFY(d.pageCount() > 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("p.pdf");
    QVERIFY(r.writePdf(pdf));
    QCOMPARE(pdfInfo(pdf, "Pages"), QString::number(d.pageCount()));
    QVERIFY(samePageSize(pdfInfo(pdf, "Page size"), size));
    // Each page carries its rows and "n" of the page count.
    const QString last = vktest::RunTool("pdftotext", {"-layout", "-f", QString::number(d.pageCount()), "-l",
                                               QString::number(d.pageCount()), pdf, "-"});
    // The last record has to be on the last page, which shows that the rows run on to the end of
    // the document.
    QVERIFY2(last.contains(QString::fromUtf8("品7")), qPrintable(last));
    QVERIFY(last.contains(QString::fromUtf8("7,000")));
}

void TestReportPdf::printThroughPrinterDialog()
{
    WorkFile wf(5);
    QVERIFY(wf.ok);
    QTemporaryDir dir;
    const QString out = dir.filePath("printed.pdf");
    vk::dlg::Recorder rec;
    int shownPages = 0;
    // The recorder hands the dialog to this handler in place of a user, and the returned code
    // stands for the button pressed. If the cast fails, shownPages stays 0 and the comparison
    // below fails.
    rec.modalHandlers.push_back({"printer", [&](QDialog* d) {
                                     auto* pd = qobject_cast<QPrintDialog*>(d);
                                     if (!pd)
                                         return int(QDialog::Rejected);
                                     // The dialog's upper page limit must already be the real page
                                     // count, so the report has to have run before the dialog
                                     // opens.
                                     shownPages = pd->maxPage();
                                     // Changes the printer that the dialog holds, so the job goes
                                     // to a file that pdfinfo can read and needs no real printer.
                                     pd->printer()->setOutputFormat(QPrinter::PdfFormat);
                                     pd->printer()->setOutputFileName(out);
                                     return int(QDialog::Accepted);
                                 }});
    TestReport r;
    DesignSmall(r);
    r.setDataSource(wf.db, QString::fromUtf8("w明細"));
    QVERIFY(r.print(nullptr));  // runs first when it has not run
    QCOMPARE(rec.modalKinds, QStringList({"printer"}));
    QCOMPARE(shownPages, 2);
    QVERIFY(rec.messages.isEmpty());
    QCOMPARE(pdfInfo(out, "Pages"), QString("2"));
    QVERIFY(samePageSize(pdfInfo(out, "Page size"), QSizeF(500, 250)));  // 10000 x 5000 twips
    const QString text = vktest::RunTool("pdftotext", {"-layout", out, "-"});
    QVERIFY2(text.contains(QString::fromUtf8("品1")) && text.contains(QString::fromUtf8("品5")),
             qPrintable(text));
}

void TestReportPdf::printCancelPrintsNothing()
{
    WorkFile wf(2);
    QVERIFY(wf.ok);
    QTemporaryDir dir;
    const QString out = dir.filePath("never.pdf");
    vk::dlg::Recorder rec;
    rec.modalHandlers.push_back({"printer", [&](QDialog* d) {
                                     auto* pd = qobject_cast<QPrintDialog*>(d);
                                     // The output is directed to a file even though the dialog is
                                     // then rejected; otherwise the missing file at the end would
                                     // prove nothing.
                                     pd->printer()->setOutputFormat(QPrinter::PdfFormat);
                                     pd->printer()->setOutputFileName(out);
                                     return int(QDialog::Rejected);
                                 }});
    TestReport r;
    DesignSmall(r);
    r.setDataSource(wf.db, QString::fromUtf8("w明細"));
    r.run();
    QVERIFY(!r.print(nullptr));
    QCOMPARE(rec.modalKinds, QStringList({"printer"}));
    QVERIFY(rec.messages.isEmpty());  // says nothing
    QVERIFY(!QFile::exists(out));     // prints nothing
}

void TestReportPdf::previewThroughSeam()
{
    WorkFile wf(7);
    QVERIFY(wf.ok);
    vk::dlg::Recorder rec;
    // No document has -1 pages, so a handler that never ran or failed its cast cannot pass for a
    // result.
    int pages = -1;
    QString title;
    rec.modalHandlers.push_back({"preview", [&](QDialog* d) {
                                     auto* pv = dynamic_cast<PreviewDialog*>(d);
                                     if (!pv)
                                         return int(QDialog::Rejected);
                                     pages = pv->previewPageCount();
                                     title = pv->windowTitle();
                                     return int(QDialog::Rejected);
                                 }});
    TestReport r;
    DesignSmall(r);
    r.caption = QString::fromUtf8("顧客一覧");
    r.setDataSource(wf.db, QString::fromUtf8("w明細"));
    r.run();
    // True although the handler returned Rejected: closing a preview is no failure, whereas
    // rejecting the printer dialog makes print return false.
    QVERIFY(r.preview(nullptr));
    QCOMPARE(rec.modalKinds, QStringList({"preview"}));
    // Seven rows at three to a page give 3 + 3 + 1.
    QCOMPARE(pages, 3);
    QCOMPARE(title, QString::fromUtf8("顧客一覧"));
}

void TestReportPdf::previewOpensMaximisedAtPageWidth()
{
    WorkFile wf(7);
    QVERIFY(wf.ok);
    TestReport r;
    DesignSmall(r);
    r.setDataSource(wf.db, QString::fromUtf8("w明細"));
    r.run();
    // The zoom mode and the checked action are tested together, so that the toolbar state cannot
    // differ from what the page shows. Used for both the recorded dialog and the real window.
    auto opensAtPageWidth = [](PreviewDialog* pv) {
        auto* w = pv->findChild<QPrintPreviewWidget*>();
        auto* fitWidth = pv->findChild<QAction*>("fitWidthAction");
        return w && fitWidth && (pv->windowState() & Qt::WindowMaximized) &&
               w->zoomMode() == QPrintPreviewWidget::FitToWidth && fitWidth->isChecked();
    };
    {
        // Through the seam, as the tests see it.
        vk::dlg::Recorder rec;
        bool atWidth = false;
        // The check runs inside the handler, while the dialog exists. The recorder ends with this
        // block, which is what lets the next preview open a real window.
        rec.modalHandlers.push_back({"preview", [&](QDialog* d) {
                                         auto* pv = dynamic_cast<PreviewDialog*>(d);
                                         atWidth = pv && opensAtPageWidth(pv);
                                         return int(QDialog::Rejected);
                                     }});
        QVERIFY(r.preview(nullptr));
        QVERIFY(atWidth);
    }
    // On the screen: the window fills it and the page fills the window's width.
    QVERIFY(r.preview(nullptr));
    // preview returns only a bool, so the window has to be looked up among the visible top-level
    // widgets.
    PreviewDialog* pv = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = dynamic_cast<PreviewDialog*>(w); p && p->isVisible())
            pv = p;
    QVERIFY(pv);
    QVERIFY(opensAtPageWidth(pv));
    // The window manager may apply the maximised state later, hence the retries.
    QTRY_VERIFY(pv->isMaximized());
    auto* w = pv->findChild<QPrintPreviewWidget*>();
    // It shows the top of the first page, taller than the window.
    auto* view = w->findChild<QGraphicsView*>();
    QVERIFY(view);
    QScrollBar* bar = view->verticalScrollBar();
    // Waits for a real scroll range. With an empty one, minimum and maximum are equal and the
    // check for the top of the page would pass trivially.
    QTRY_VERIFY(bar->maximum() > bar->minimum());
    QCOMPARE(bar->value(), bar->minimum());
    // Also after the window manager has given the window its size (it may
    // do so after the window appeared).
    const QSize full = pv->size();
    // Multiplying before dividing matters in integers, as 2 / 3 alone is 0. Events are processed
    // after each resize so that both sizes reach the view, shrinking first and then growing back.
    pv->resize(full.width() * 2 / 3, full.height() * 2 / 3);
    QCoreApplication::processEvents();
    pv->resize(full);
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), bar->minimum());
    // Where the user scrolled to stays.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QVERIFY(bar->value() > bar->minimum());
    // Ten pixels less in width is enough to make the page refit, which must not throw the view
    // back to the top.
    pv->resize(full.width() - 10, full.height());
    QCoreApplication::processEvents();
    QVERIFY(bar->value() > bar->minimum());
    // Read before fitInView, which changes the zoom. Fitting a whole page taller than the window
    // needs a smaller factor than fitting its width.
    const double atWidth = w->zoomFactor();
    w->fitInView();
    QVERIFY2(atWidth > w->zoomFactor(), qPrintable(QString::number(atWidth)));
    pv->close();
    // Deletion needs the event loop, which the retries keep running. The pointer is only compared,
    // never dereferenced, as the dialog may already be gone.
    QTRY_VERIFY(QApplication::topLevelWidgets().indexOf(pv) < 0);
}

void TestReportPdf::previewsAreNonModalAndKeepTheirPages()
{
    // With a recorder active the previews would go to its handlers instead of opening windows.
    QVERIFY(!vk::dlg::script());
    WorkFile wf(7);
    QVERIFY(wf.ok);
    QList<int> expected;
    // The report is destroyed at the end of each pass while its window stays open, so the page
    // counts read after the loop can only come from pages the preview keeps alive.
    for (int rows : {7, 2}) {
        // Each report object is released right after its preview opens.
        auto r = std::make_unique<TestReport>();
        DesignSmall(*r);
        // The bound value limits the records, giving the two previews different page counts: 3 for
        // seven rows and 1 for two.
        r->setDataSource(wf.db, QString::fromUtf8("select * from w明細 where No <= ?"), {rows});
        r->caption = QStringLiteral("preview %1").arg(rows);
        expected << r->run().pageCount();
        QVERIFY(r->preview(nullptr));  // returns at once: the window stays open
    }
    QCOMPARE(expected, QList<int>({3, 1}));
    QList<PreviewDialog*> open;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* pv = dynamic_cast<PreviewDialog*>(w); pv && pv->isVisible())
            open << pv;
    }
    QCOMPARE(open.size(), 2);
    // The order of the top-level widgets is not to be relied on. Sorting by title in descending
    // order puts "preview 7" before "preview 2".
    std::sort(open.begin(), open.end(), [](PreviewDialog* a, PreviewDialog* b) {
        return a->windowTitle() > b->windowTitle();
    });
    QCOMPARE(open[0]->windowTitle(), QString("preview 7"));
    QCOMPARE(open[0]->previewPageCount(), 3);
    QCOMPARE(open[1]->previewPageCount(), 1);
    QVERIFY(!open[0]->isModal());
    for (PreviewDialog* pv : open)
        pv->close();  // deleted on close
    // The lambda is called again at each retry and also counts hidden dialogs, so it becomes true
    // only once both are destroyed and not merely closed.
    QTRY_VERIFY([] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (dynamic_cast<PreviewDialog*>(w))
                return false;
        }
        return true;
    }());
}

// Supplies main with a QApplication, which the dialogs and previews need. The moc include after it
// is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestReportPdf)
#include "tst_report_pdf.moc"
