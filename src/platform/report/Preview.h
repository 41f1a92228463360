#pragma once
// The report kit's preview window: a print preview that keeps its own copy
// of the pages, so several may stay open side by side while the program goes
// on; it prints through its own printer.
#include "platform/report/Document.h"

#include <QPrintPreviewDialog>
#include <memory>

class QPrinter;

namespace vk::rpt {

class PreviewDialog : public QPrintPreviewDialog {
public:
    PreviewDialog(const Document& doc, std::unique_ptr<QPrinter> printer, QWidget* parent);
    ~PreviewDialog() override;
    const Document& document() const { return doc_; }
    // The number of pages the preview shows (lays the preview out when needed).
    int previewPageCount();

private:
    Document doc_;
    std::unique_ptr<QPrinter> printer_;
    bool scrolled_ = false;  // the user moved the view
};

// A printer set to the document's paper, with coordinates from the paper's corner.
std::unique_ptr<QPrinter> MakePrinter(const Document& doc);
// Draws pages from..to (0-based, inclusive) onto a printer; false when the
// printer cannot start.
bool PaintDocument(const Document& doc, QPrinter& printer, int from, int to);

}  // namespace vk::rpt
