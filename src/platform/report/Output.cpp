#include "platform/dialogs/Dialogs.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"

#include <QAction>
#include <QCoreApplication>
#include <QGraphicsView>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>

namespace vk::rpt {

namespace {

// Puts the document's sheet on the printer. A printer that refuses a custom
// sheet gets the standard sheet nearest to it (the A5 sheet of 210 x 148.5
// mm prints on A5), the pages at their own size from its corner.
void SetSheet(QPrinter& printer, const Document& doc)
{
    printer.setFullPage(true);
    const QPageLayout layout = doc.pageLayout();
    if (printer.setPageLayout(layout))
        return;
    const QPageSize nearest(QPageSize::id(layout.pageSize().size(QPageSize::Point), QPageSize::Point,
                                          QPageSize::FuzzyMatch));
    if (nearest.isValid())
        printer.setPageLayout(QPageLayout(nearest, layout.orientation(), QMarginsF(0, 0, 0, 0), QPageLayout::Point));
}

// The printer dialog (seam kind "printer") over the document's pages, then
// the pages chosen there on the document's own sheet, whatever printer or
// file was chosen (the dialog sets its printer up with the sheet it shows,
// which need not be the document's). A cancel prints nothing and says
// nothing; a printer that cannot start is reported.
bool PrintThroughDialog(const Document& doc, QPrinter& printer, QWidget* parent)
{
    int from = 0, to = int(doc.pages.size()) - 1;
    {
        QPrintDialog dlg(&printer, parent);
        dlg.setMinMax(1, int(doc.pages.size()));
        if (vk::dlg::execModal(&dlg, QStringLiteral("printer")) != QDialog::Accepted)
            return false;
    }
    SetSheet(printer, doc);
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage() - 1;
        to = std::min(to, std::max(from, printer.toPage() - 1));
    }
    if (!PaintDocument(doc, printer, from, to)) {
        vk::dlg::showError(QString::fromUtf8("印刷できませんでした。"));
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<QPrinter> MakePrinter(const Document& doc)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    SetSheet(*printer, doc);
    printer->setDocName(doc.title);
    return printer;
}

bool PaintDocument(const Document& doc, QPrinter& printer, int from, int to)
{
    QPainter p;
    if (!p.begin(&printer))
        return false;
    for (int i = from; i <= to && i < doc.pages.size(); ++i) {
        if (i > from)
            printer.newPage();
        doc.paintPage(p, i);
    }
    return p.end();
}

PreviewDialog::PreviewDialog(const Document& doc, std::unique_ptr<QPrinter> printer,
                             QWidget* parent)
    : QPrintPreviewDialog(printer.get(), parent), doc_(doc), printer_(std::move(printer))
{
    setObjectName(QStringLiteral("ReportPreview"));
    if (!doc_.title.isEmpty())
        setWindowTitle(doc_.title);
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) {
        PaintDocument(doc_, *p, 0, int(doc_.pages.size()) - 1);
    });
    // The print button prints as the report's own print does: through the
    // printer dialog of the seam and on the document's sheet (Qt's own runs
    // its dialog past the seam and prints on whatever sheet the dialog set,
    // Letter for the A5 sheet). The preview closes after a print, as Qt's.
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* a : findChildren<QAction*>()) {
        if (a->text() != printText || !a->objectName().isEmpty())
            continue;
        a->setObjectName(QStringLiteral("printAction"));
        a->disconnect(this);
        connect(a, &QAction::triggered, this, [this] {
            if (PrintThroughDialog(doc_, *printer_, this))
                accept();
        });
        break;
    }
    // The preview fills the screen and shows the page at the window's width,
    // readable at once (Qt opens a small window with the whole page in it).
    setWindowState(windowState() | Qt::WindowMaximized);
    auto* preview = findChild<QPrintPreviewWidget*>();
    if (auto* fitWidth = findChild<QAction*>(QStringLiteral("fitWidthAction")))
        fitWidth->trigger();  // the tool bar shows the mode too
    else if (preview)
        preview->fitToWidth();
    // At the page width the page is taller than the window: its top shows,
    // also when the window gets its size after it appeared (Qt keeps the
    // middle of the view), until the user scrolls or turns the page.
    auto* view = preview ? preview->findChild<QGraphicsView*>() : nullptr;
    if (!view)
        return;
    QScrollBar* bar = view->verticalScrollBar();
    connect(bar, &QAbstractSlider::actionTriggered, this, [this] { scrolled_ = true; });
    connect(preview, &QPrintPreviewWidget::previewChanged, this, [this, preview, bar] {
        if (!scrolled_ && preview->currentPage() == 1 && preview->zoomMode() == QPrintPreviewWidget::FitToWidth)
            bar->setValue(bar->minimum());
    });
}

PreviewDialog::~PreviewDialog() = default;

int PreviewDialog::previewPageCount()
{
    auto* w = findChild<QPrintPreviewWidget*>();
    if (!w)
        return 0;
    if (w->pageCount() == 0)
        w->updatePreview();
    return w->pageCount();
}

namespace {

bool readyToShow(Report& r)
{
    if (!r.hasRun())
        r.run();
    if (!r.lastError().isEmpty()) {
        vk::dlg::showError(QString::fromUtf8("帳票を作成できませんでした。\n") + r.lastError());
        return false;
    }
    return !r.document().pages.isEmpty();
}

}  // namespace

bool Report::preview(QWidget* parent)
{
    if (!readyToShow(*this))
        return false;
    auto* dlg = new PreviewDialog(doc_, MakePrinter(doc_), parent);
    if (vk::dlg::script()) {
        vk::dlg::execModal(dlg, QStringLiteral("preview"));
        delete dlg;
        return true;
    }
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setWindowModality(Qt::NonModal);
    dlg->show();
    return true;
}

bool Report::print(QWidget* parent)
{
    if (!readyToShow(*this))
        return false;
    auto printer = MakePrinter(doc_);
    return PrintThroughDialog(doc_, *printer, parent);
}

bool Report::writePdf(const QString& path)
{
    if (!ran_)
        run();
    if (!error_.isEmpty())
        return false;
    if (doc_.pages.isEmpty()) {
        error_ = QStringLiteral("The report has no pages.");
        return false;
    }
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(doc_.pageLayout());
    writer.setTitle(doc_.title);
    QPainter p;
    if (!p.begin(&writer)) {
        error_ = QStringLiteral("Cannot write %1").arg(path);
        return false;
    }
    for (int i = 0; i < doc_.pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        doc_.paintPage(p, i);
    }
    return p.end();
}

}  // namespace vk::rpt
