#pragma once
// The report kit: a banded report (page header, detail, page footer) that a
// concrete report subclasses. The report designs its sections and controls in
// its constructor, changes them from its event steps while it runs, and the
// run lays the pages out into a Document that is previewed, printed or
// written as PDF.
//
//   class RptList : public vk::rpt::Report {
//   public:
//       RptList() {
//           PageHeader.height = 1605;
//           auto* t = PageHeader.addLabel("Label1", "見積一覧", 180, 90, 1530, 360);
//           t->font = {"ＭＳ Ｐ明朝", 16, true};
//           Detail.height = 345;
//           Detail.addTextBox("txt金額", 8220, 0, 1560, 283, "金額")->outputFormat = "#,##0";
//       }
//       void ActiveReport_ReportStart() override {
//           PageSettings.topMargin = 500; ...
//           setDataSource(WorkDB, "w見積一覧");
//       }
//       void Detail_Format() override { ... textBox("txt日付")->text = ...; }
//   };
//
// Events, in this order: ActiveReport_Initialize and
// ActiveReport_ReportStart once; for every page PageHeader_Format; for every
// detail pass Detail_Format and, when the row is printed, Detail_BeforePrint
// (raised after any page break the row causes, before the row is drawn, so
// changes made there show); PageFooter_Format at the end of every page;
// ActiveReport_ReportEnd once. A row that no longer fits is formatted before
// the full page's footer and placed after the next page's header.
//
// Data: one detail pass per record in order; after the last record one more
// pass runs with dataEof() true and the bound fields empty. In that pass the
// default layout action (with NextRecord) ends the data and prints nothing;
// a layout action without NextRecord prints (or skips) the band and runs a
// further pass, which gives blank ruled rows after the last record. Such end
// passes never open a new page: a pass that would open one ends the run.
//
// A report object serves one run: the launcher creates one per print.
// Changes made from events persist for the rest of the run (and would carry
// into a second run of the same object).
#include "platform/report/Document.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

class QWidget;

namespace vk {
class Database;
}

namespace vk::rpt {

class Report;

// The detail's layout action: bits set in Detail_Format.
// Blank ruled rows after the data: MoveLayout | PrintSection (print the band
// again without a further record). Move on without printing: MoveLayout |
// NextRecord (3).
enum LayoutActions : int {
    MoveLayout = 1,    // advance the layout position by the section height
    NextRecord = 2,    // go on to the next record afterwards
    PrintSection = 4,  // print the section
    DefaultLayoutAction = MoveLayout | NextRecord | PrintSection,
};

enum class NewPage { None = 0, Before = 1, After = 2, BeforeAfter = 3 };
// Text boxes the kit fills: the running page number over the whole report,
// or the page total. The events run once; the page total is written into its
// fields when the run knows the number of pages, so a report's own variables
// never see a second pass.
enum class Summary { None, PageNumber, PageCount };

// Windows paper codes used by the system.
enum PaperCodes : int { PaperDefault = 0, PaperA4 = 9, PaperA5 = 11, PaperCustom = 256 };

class Control {
public:
    enum class Kind { Label, TextBox, Line, Shape };
    virtual ~Control() = default;
    Kind kind() const { return kind_; }
    const QString& name() const { return name_; }

    double left = 0, top = 0, width = 0, height = 0;  // twips within the section
    bool visible = true;

protected:
    Control(Kind k, const QString& name) : kind_(k), name_(name) {}

private:
    Kind kind_;
    QString name_;
};

// What labels and text boxes share. Their texts print by the kit's one rule
// (Document.h, LayOutText): whole and inside the box, a line a line of the
// text, condensed where it is wider than the box.
class TextControl : public Control {
public:
    Font font;
    Align alignment = Align::Left;
    VAlign verticalAlignment = VAlign::Top;
    qint64 foreColor = 0x000000;  // Windows RGB
    qint64 backColor = 0xFFFFFF;  // Windows RGB
    BackStyle backStyle = BackStyle::Transparent;

protected:
    using Control::Control;
};

class Label : public TextControl {
public:
    explicit Label(const QString& name) : TextControl(Kind::Label, name) {}
    QString caption;
};

class TextBox : public TextControl {
public:
    explicit TextBox(const QString& name) : TextControl(Kind::TextBox, name) {}
    QString dataField;     // bound column; empty: the text is set by code
    QString text;          // what prints
    QVariant value;        // the bound value (DataValue), Null when the column is Null
    QString outputFormat;  // applied when a value is bound ("#,##0", ...)
    Summary summary = Summary::None;
};

class Line : public Control {
public:
    explicit Line(const QString& name) : Control(Kind::Line, name) {}
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    LineStyle lineStyle = LineStyle::Solid;
    double lineWeight = 1;
    qint64 lineColor = 0x000000;
};

class Shape : public Control {
public:
    explicit Shape(const QString& name) : Control(Kind::Shape, name) {}
    ShapeStyle style = ShapeStyle::Rectangle;
    LineStyle lineStyle = LineStyle::Solid;
    double lineWeight = 1;
    qint64 lineColor = 0x000000;
    BackStyle backStyle = BackStyle::Transparent;
    qint64 backColor = 0xFFFFFF;
    double radius = 0;  // rounded corners in twips; 0 picks a small radius
};

class Section {
public:
    explicit Section(const QString& name) : name_(name) {}
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;
    const QString& name() const { return name_; }

    double height = 0;  // twips
    // The band grows to hold its visible controls when they reach below its
    // height (controls placed lower from an event push what follows down).
    bool canGrow = false;
    bool visible = true;
    qint64 backColor = 0xFFFFFF;
    BackStyle backStyle = BackStyle::Transparent;
    NewPage newPage = NewPage::None;  // detail only
    int columnCount = 1;              // detail only: labels across, then down

    Label* addLabel(const QString& name, const QString& caption, double left, double top,
                    double width, double height);
    TextBox* addTextBox(const QString& name, double left, double top, double width,
                        double height, const QString& dataField = {});
    Line* addLine(const QString& name, double x1, double y1, double x2, double y2);
    Shape* addShape(const QString& name, double left, double top, double width, double height,
                    ShapeStyle style = ShapeStyle::Rectangle);

    // The room the band takes on the page: its height, or with canGrow the
    // bottom of its lowest visible control when that is lower.
    double layoutHeight() const;

    // In design order.
    QVector<Control*> controls() const;
    Control* control(const QString& name) const;

private:
    template <class T>
    T* add(std::unique_ptr<T> c);
    QString name_;
    std::vector<std::unique_ptr<Control>> controls_;
};

struct PageSetup {
    int paperSize = PaperDefault;  // Windows paper code; PaperCustom uses the two sizes below
    double paperWidth = 0;         // twips, custom paper
    double paperHeight = 0;
    Orientation orientation = Orientation::Portrait;
    double topMargin = 1440, bottomMargin = 1440, leftMargin = 1440, rightMargin = 1440;
};

// The right edge of a report's controls over its three sections (lines by
// their ends), twips from the left margin: what a left margin must leave
// room for.
double DesignRight(const Report& report);

// The sheet of a page set-up as it lies, in twips: a custom size as given, a
// standard size turned by the orientation; an unknown size gives A4.
QSizeF SheetSizeTwips(const PageSetup& page);

class Report {
public:
    Report();
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Design
    Section PageHeader{"PageHeader"};
    Section Detail{"Detail"};
    Section PageFooter{"PageFooter"};
    PageSetup PageSettings;
    double printWidth = 0;  // twips; 0 means the paper less both side margins
    QString caption;        // the preview window's title

    // The page the report is designed for, before a run sets it up: paper,
    // orientation and the margins without a layout's stored offsets. A
    // report whose start sets its page answers what the start will set.
    virtual PageSetup designedPage() const;

    // Controls by name over all sections; nullptr when there is none (or,
    // for the typed look-ups, when it is of another kind).
    Control* control(const QString& name) const;
    Label* label(const QString& name) const;
    TextBox* textBox(const QString& name) const;
    Line* line(const QString& name) const;
    Shape* shape(const QString& name) const;

    // Data source: a table name (read in insertion order) or a select
    // statement with bound parameters, on an open database or on a file
    // opened for the run ("select * from t" without order reads in insertion
    // order too).
    void setDataSource(vk::Database& db, const QString& tableOrSelect,
                       const QVariantList& params = {});
    void setDataSource(const QString& databaseFile, const QString& tableOrSelect,
                       const QVariantList& params = {});
    // During the run: the data source is past its last record.
    bool dataEof() const;
    // A field of the current record; Null past the end or for an unknown field.
    QVariant field(const QString& name) const;
    int recordCount() const { return int(rows_.size()); }

    // During the run.
    int layoutAction = DefaultLayoutAction;  // reset before every detail pass
    int pageNumber() const { return pageNo_; }
    void stop();    // end the run; the pages laid out so far are kept
    void cancel();  // end the run and keep nothing
    bool stopped() const { return stopped_; }

    // Running and output. run() lays the report out (again) and keeps the
    // document; preview, print and writePdf run it first when it has not run.
    Document run();
    const Document& document() const { return doc_; }
    bool hasRun() const { return ran_; }
    QString lastError() const { return error_; }
    // Shows the preview window (non-modal, keeping its own pages); through
    // the dialog seam as "preview" when a script is installed.
    bool preview(QWidget* parent = nullptr);
    // The printer dialog (seam kind "printer"), then the pages. A cancel
    // prints nothing and says nothing.
    bool print(QWidget* parent = nullptr);
    bool writePdf(const QString& path);

protected:
    // Event steps, in the order the kit raises them.
    virtual void ActiveReport_Initialize() {}
    virtual void ActiveReport_ReportStart() {}
    virtual void PageHeader_Format() {}
    virtual void Detail_Format() {}
    virtual void Detail_BeforePrint() {}
    virtual void PageFooter_Format() {}
    virtual void ActiveReport_ReportEnd() {}

private:
    struct Run;
    bool loadData();
    void bindSection(Section& s);
    void startPage(Run& r);
    void finishPage(Run& r);
    void place(Run& r, Section& s, double x, double y);
    void layoutDetail(Run& r);

    // data
    vk::Database* db_ = nullptr;
    QString dbFile_;
    QString source_;
    QVariantList params_;
    bool hasSource_ = false;
    QStringList columns_;
    QVector<QVector<QVariant>> rows_;
    QHash<QString, int> columnIndex_;
    int pos_ = 0;

    int pageNo_ = 0;
    bool stopped_ = false;
    bool cancelled_ = false;
    bool ran_ = false;
    QString error_;
    Document doc_;
};

}  // namespace vk::rpt
