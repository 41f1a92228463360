/*
 * Runs a report: reads its rows, calls the report's event handlers and places the sections'
 * controls as positioned items on pages. run() loads the whole data, opens a page and repeats
 * layoutDetail() until something sets stopped_. A pass binds the current record, lets the handler
 * choose what happens, breaks the page when the band does not fit, and steps on in the data.
 * place() turns a section into items of the last page. Page totals are written last, when the
 * number of pages is known. Run holds the position on the page; the report itself holds the record
 * position and the stop flags.
 */
#include "platform/report/Report.h"

#include "platform/db/Database.h"
#include "platform/report/Format.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace vk::rpt {

namespace {
constexpr int kMaxPages = 20000;  // a report that never ends its data stops here
// In twips: smaller differences between edges or heights count as rounding, not as layout.
constexpr double kEps = 0.01;

// A new control of the given name in its box.
template <class T>
std::unique_ptr<T> boxed(const QString& name, double left, double top, double width, double height)
{
    auto c = std::make_unique<T>(name);
    c->left = left;
    c->top = top;
    c->width = width;
    c->height = height;
    return c;
}
}  // namespace

// ---------------------------------------------------------------- Section

template <class T>
T* Section::add(std::unique_ptr<T> c)
{
    // The section owns the control from here on. The pointer handed back stays good while the list
    // grows, because growing moves the unique_ptr and not the control.
    T* raw = c.get();
    controls_.push_back(std::move(c));
    return raw;
}

Label* Section::addLabel(const QString& name, const QString& caption, double left, double top,
                         double width, double height)
{
    auto c = boxed<Label>(name, left, top, width, height);
    c->caption = caption;
    return add(std::move(c));
}

TextBox* Section::addTextBox(const QString& name, double left, double top, double width,
                             double height, const QString& dataField)
{
    auto c = boxed<TextBox>(name, left, top, width, height);
    c->dataField = dataField;
    return add(std::move(c));
}

// A line has end points and no box, so code that measures controls has to test the kind before it
// reads left, top, width or height.
Line* Section::addLine(const QString& name, double x1, double y1, double x2, double y2)
{
    auto c = std::make_unique<Line>(name);
    c->x1 = x1;
    c->y1 = y1;
    c->x2 = x2;
    c->y2 = y2;
    return add(std::move(c));
}

Shape* Section::addShape(const QString& name, double left, double top, double width,
                         double height, ShapeStyle style)
{
    auto c = boxed<Shape>(name, left, top, width, height);
    c->style = style;
    return add(std::move(c));
}

// The height the band takes on the page: the designed height or, with canGrow, the foot of its
// lowest visible control when that lies further down. With a height of 300, a box at top 250 and
// 100 high gives 350, and a box that ends at 200 still gives 300. Boxes count here, not the texts
// in them.
double Section::layoutHeight() const
{
    double h = height;
    if (!canGrow)
        return h;
    for (const auto& c : controls_) {
        if (!c->visible)
            continue;
        if (c->kind() == Control::Kind::Line) {
            const auto* l = static_cast<const Line*>(c.get());
            h = std::max({h, l->y1, l->y2});
        } else {
            h = std::max(h, c->top + c->height);
        }
    }
    return h;
}

QVector<Control*> Section::controls() const
{
    QVector<Control*> out;
    out.reserve(int(controls_.size()));
    for (const auto& c : controls_)
        out << c.get();
    return out;
}

// Compares the exact spelling, upper and lower case included; of two controls with the same name
// the one added first is found.
Control* Section::control(const QString& name) const
{
    for (const auto& c : controls_) {
        if (c->name() == name)
            return c.get();
    }
    return nullptr;
}

// ---------------------------------------------------------------- Report

struct Report::Run {
    // Top of the next band, in twips from the paper's edge. It moves down only when a row of
    // columns is complete.
    double y = 0;
    int col = 0;
    int rowsOnPage = 0;  // detail passes that took room on the page
    bool breakAfter = false;
    bool pageOpen = false;
    // Indexes and not pointers, because the lists of pages and items move their contents as they
    // grow.
    QVector<QPair<int, int>> pageCountItems;  // page index, item index
};

Report::Report() = default;
Report::~Report() = default;

namespace {
// The control when it is of the kind asked for, else nullptr.
template <class T, Control::Kind K>
T* ofKind(Control* c)
{
    return c && c->kind() == K ? static_cast<T*>(c) : nullptr;
}
}  // namespace

// The sections are searched in this order and the first match wins. The typed lookups below build
// on it: when that first match is of another kind they give nullptr and do not search on.
Control* Report::control(const QString& name) const
{
    for (const Section* s : {&PageHeader, &Detail, &PageFooter}) {
        if (Control* c = s->control(name))
            return c;
    }
    return nullptr;
}

Label* Report::label(const QString& name) const
{
    return ofKind<Label, Control::Kind::Label>(control(name));
}

TextBox* Report::textBox(const QString& name) const
{
    return ofKind<TextBox, Control::Kind::TextBox>(control(name));
}

Line* Report::line(const QString& name) const
{
    return ofKind<Line, Control::Kind::Line>(control(name));
}

Shape* Report::shape(const QString& name) const
{
    return ofKind<Shape, Control::Kind::Shape>(control(name));
}

// Keeps only the address of the database, so db must be alive whenever the report runs. Each of
// the two overloads clears the database the other one set, and nothing is read before run().
void Report::setDataSource(vk::Database& db, const QString& tableOrSelect,
                           const QVariantList& params)
{
    db_ = &db;
    dbFile_.clear();
    source_ = tableOrSelect;
    params_ = params;
    hasSource_ = true;
}

void Report::setDataSource(const QString& databaseFile, const QString& tableOrSelect,
                           const QVariantList& params)
{
    db_ = nullptr;
    dbFile_ = databaseFile;
    source_ = tableOrSelect;
    params_ = params;
    hasSource_ = true;
}

bool Report::dataEof() const
{
    return pos_ >= rows_.size();
}

// The value in the current record, with the column's name in any case. Past the data, for an
// unknown column and for the empty row of an unbound report it is a null QVariant.
QVariant Report::field(const QString& name) const
{
    if (dataEof())
        return QVariant();
    const int i = columnIndex_.value(name.toLower(), -1);
    if (i < 0 || i >= rows_[pos_].size())
        return QVariant();
    return rows_[pos_][i];
}

// Ends the run but keeps its pages; a page still open gets its footer in run().
void Report::stop()
{
    stopped_ = true;
}

// Ends the run and drops its result: run() places no last footer and returns a document without
// pages.
void Report::cancel()
{
    stopped_ = true;
    cancelled_ = true;
}

QSizeF SheetSizeTwips(const PageSetup& page)
{
    QSizeF s;
    if (page.paperSize == PaperCustom)
        s = QSizeF(page.paperWidth, page.paperHeight);
    else
        s = PaperSizeTwips(page.paperSize);
    // An unknown code, or a custom size with a side of zero or less, gives A4, so that the page
    // limits are not computed from an empty sheet.
    if (s.width() <= 0 || s.height() <= 0)
        s = PaperSizeTwips(PaperA4);
    // A custom sheet is taken as given; a standard sheet lies as oriented.
    if (page.paperSize != PaperCustom && page.orientation == Orientation::Landscape)
        s.transpose();
    return s;
}

// The right edge of the design, in twips from the left of the sections, without the left margin.
// Hidden controls count too; a report without controls gives 0.
double DesignRight(const Report& report)
{
    double right = 0;
    for (const Section* s : {&report.PageHeader, &report.Detail, &report.PageFooter}) {
        for (const Control* c : s->controls()) {
            if (c->kind() == Control::Kind::Line) {
                const auto* l = static_cast<const Line*>(c);
                right = std::max({right, l->x1, l->x2});
            } else {
                right = std::max(right, c->left + c->width);
            }
        }
    }
    return right;
}

PageSetup Report::designedPage() const
{
    return PageSettings;
}

// Fills rows_, columns_ and columnIndex_ and goes to the first record. On failure the message is
// in error_ and the result is false, which run() treats like a cancel.
bool Report::loadData()
{
    rows_.clear();
    columns_.clear();
    columnIndex_.clear();
    pos_ = 0;
    if (!hasSource_) {
        rows_.push_back({});  // an unbound report prints its detail once
        return true;
    }
    // A database opened from a file lives only as long as this function, which is enough because
    // rows() returns the whole result.
    vk::Database own;
    vk::Database* db = db_;
    if (!db) {
        if (!own.openExisting(dbFile_)) {
            error_ = own.userError();
            return false;
        }
        db = &own;
    }
    const QString src = source_.trimmed();
    QString sql = src;
    bool ordered = false;
    // A source without blanks or semicolons is taken as a table name and quoted. "select * from
    // Orders;" becomes "select * from Orders order by rowid", with the name as written. Any other
    // select, such as one with its own where or order, goes to the database unchanged.
    static const QRegularExpression word(QStringLiteral("^[^\\s;]+$"));
    static const QRegularExpression plain(QStringLiteral("^select\\s+\\*\\s+from\\s+([^\\s;]+)\\s*;?$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // A table (or a plain select of a whole table) is read in insertion order.
    if (word.match(src).hasMatch()) {
        sql = QStringLiteral("select * from %1 order by rowid").arg(vk::quoteId(src));
        ordered = true;
    } else if (const auto m = plain.match(src); m.hasMatch()) {
        sql = QStringLiteral("select * from %1 order by rowid").arg(m.captured(1));
        ordered = true;
    }
    bool ok = false;
    QVector<vk::Row> rows = db->rows(sql, params_, &ok, &columns_);
    // Any failure of the ordered query leads here. If the cause was not the rowid, a missing table
    // for example, the second query fails too and supplies the message.
    if (!ok && ordered) {  // a view or a table without rowid: as it comes
        sql = word.match(src).hasMatch() ? QStringLiteral("select * from %1").arg(vk::quoteId(src))
                                         : src;
        rows = db->rows(sql, params_, &ok, &columns_);
    }
    if (!ok) {
        error_ = db->userError();
        return false;
    }
    rows_ = std::move(rows);
    for (int i = 0; i < columns_.size(); ++i) {
        const QString key = columns_[i].toLower();
        // When a select returns two columns of one name, as a join can, the name means the first.
        if (!columnIndex_.contains(key))
            columnIndex_.insert(key, i);
    }
    return true;
}

// Loads the bound text boxes from the current record. It is called before the section's Format
// handler, so the handler finds the values and can replace them. Unbound boxes keep the text they
// have; a page number gets its text in place(), a page count at the end of run().
void Report::bindSection(Section& s)
{
    for (Control* c : s.controls()) {
        if (c->kind() != Control::Kind::TextBox)
            continue;
        auto* t = static_cast<TextBox*>(c);
        if (t->dataField.isEmpty() || t->summary != Summary::None)
            continue;
        t->value = field(t->dataField);
        t->text = FormatNumber(t->value, t->outputFormat);
    }
}

namespace {

// The part of a text control's box its text keeps to beside the band's
// column rules: the box, less the narrower side of every rule that runs
// through it.
QRectF RuleRoom(const Control& c, const QVector<const Line*>& rules)
{
    // All in the section's own coordinates. A box from 0 to 1000 with a rule at 300 keeps 360 to
    // 1000. A second rule at 700 is measured against that rest, 340 to its left and 300 to its
    // right, and leaves 360 to 640.
    QRectF room(c.left, c.top, c.width, c.height);
    for (const Line* l : rules) {
        const double rx = l->x1;
        // A rule that only touches the top or foot of the box does not bound its text, nor does
        // one standing on its left or right edge.
        const bool across = std::min(l->y1, l->y2) < room.bottom() - kEps &&
                            std::max(l->y1, l->y2) > room.top() + kEps;
        if (!across || rx <= room.left() + kEps || rx >= room.right() - kEps)
            continue;
        // With equal sides the right one is kept. Where the kept side is narrower than the
        // clearance, the room ends at zero width and does not turn negative.
        if (room.right() - rx >= rx - room.left())
            room.setLeft(std::min(rx + kRuleClearance, room.right()));
        else
            room.setRight(std::max(rx - kRuleClearance, room.left()));
    }
    return room;
}

// What of the page a laid text covers: a filled box all of its box (its
// colour), any other its lines.
QVector<QRectF> Footprint(const Item& it)
{
    if (it.filled)
        return {it.rect};
    QVector<QRectF> out;
    for (const TextLine& l : it.lines)
        out << l.rect;
    return out;
}

// Whether two laid texts print over each other: what they cover shares some
// width and more than the foot of the smaller em.
bool PrintOver(const Item& a, const Item& b)
{
    // A text without lines prints over nothing, even when its box is filled.
    if (a.lines.isEmpty() || b.lines.isEmpty())
        return false;
    // With sizes of 180 and 240 twips the foot is 36: lines sharing 30 twips of height pass, lines
    // sharing 50 print over each other.
    const double foot = kOverprintFoot * std::min(a.em, b.em);
    for (const QRectF& ra : Footprint(a)) {
        for (const QRectF& rb : Footprint(b)) {
            const QRectF both = ra & rb;
            if (both.width() > kEps && both.height() > foot)
                return true;
        }
    }
    return false;
}

// The room of a laid text beside the texts of its band that it prints over
// and whose box reaches over one of its sides: its half of the strip the
// two boxes share, none of it beside a filled box, all of it where only its
// own box is filled.
QRectF SharedRoom(const Item& c, const QVector<const Item*>& band)
{
    // Starts from what the column rules left and only ever narrows it.
    QRectF room = c.room.isNull() ? c.rect : c.room;
    const double left = c.rect.left(), right = c.rect.right();
    for (const Item* n : band) {
        if (n == &c || !PrintOver(c, *n))
            continue;
        const double nl = n->rect.left(), nr = n->rect.right();
        // Boxes from 0 to 1000 and from 900 to 1500 share 100 twips. Both filled or both not, each
        // gives up 50 and the texts meet at 950. If only the right one is filled, the left text
        // ends at 900 and the right one keeps its whole box.
        const double share = n->filled == c.filled ? 0.5 : n->filled ? 1.0 : 0.0;
        // Only a neighbour that crosses one side narrows the room. A box strictly inside this one,
        // or one spanning its full width, changes nothing.
        if (nl <= left && nr > left + kEps && nr < right)
            room.setLeft(std::min(std::max(room.left(), left + (nr - left) * share), room.right()));
        else if (nr >= right && nl < right - kEps && nl > left)
            room.setRight(std::max(std::min(room.right(), right - (right - nl) * share), room.left()));
    }
    return room;
}

}  // namespace

// Adds the items of one section to the last page, with the section's corner at x, y; a page must
// have been started. Each text is first laid on its own, and those that collide with a neighbour
// are laid a second time.
void Report::place(Run& r, Section& s, double x, double y)
{
    Page& pg = doc_.pages.last();
    const QString sec = s.name();
    if (s.backStyle == BackStyle::Normal && s.layoutHeight() > 0) {
        Item it;
        it.kind = Item::Kind::Fill;
        it.name = sec;
        it.section = sec;
        // The print width or, when none is set, the paper between the margins. A detail in columns
        // colours one column per pass, 3000 of 9000 twips with three columns; layoutDetail() steps
        // x by the same width.
        const double w = printWidth > 0 ? printWidth
                                        : doc_.paper.width() - PageSettings.leftMargin -
                                              PageSettings.rightMargin;
        it.rect = QRectF(x, y, &s == &Detail ? w / std::max(1, s.columnCount) : w, s.layoutHeight());
        it.fill = WinColor(s.backColor);
        it.filled = true;
        pg.items << it;
    }
    const QVector<Control*> controls = s.controls();
    QVector<const Line*> rules;  // the band's column rules
    for (const Control* c : controls) {
        if (c->visible && c->kind() == Control::Kind::Line) {
            const auto* l = static_cast<const Line*>(c);
            // Slanted, level and transparent lines do not bound texts.
            if (std::abs(l->x1 - l->x2) < kEps && l->lineStyle != LineStyle::Transparent)
                rules << l;
        }
    }
    // The sharing below looks only at items from this index on, so a band does not push the texts
    // of bands placed before it.
    const int first = int(pg.items.size());
    for (Control* c : controls) {
        if (!c->visible)
            continue;
        Item it;
        it.name = c->name();
        it.section = sec;
        switch (c->kind()) {
        case Control::Kind::Label:
        case Control::Kind::TextBox: {
            auto* t = static_cast<TextControl*>(c);
            it.kind = Item::Kind::Text;
            it.rect = QRectF(x + c->left, y + c->top, c->width, c->height);
            // RuleRoom() works in section coordinates, so its result is moved to the page here.
            it.room = RuleRoom(*c, rules).translated(x, y);
            it.font = t->font;
            it.align = t->alignment;
            it.valign = t->verticalAlignment;
            it.color = WinColor(t->foreColor);
            it.filled = t->backStyle == BackStyle::Normal;
            it.fill = WinColor(t->backColor);
            if (c->kind() == Control::Kind::Label) {
                it.text = PrintedText(static_cast<Label*>(c)->caption);
            } else {
                auto* tb = static_cast<TextBox*>(c);
                if (tb->summary == Summary::PageNumber)
                    tb->text = FormatNumber(pageNo_, tb->outputFormat);
                // The item is appended after the switch, so the present size of the list is the
                // index it will get. Until the end of run() it carries whatever text the box
                // holds.
                if (tb->summary == Summary::PageCount)
                    r.pageCountItems << qMakePair(int(doc_.pages.size() - 1), int(pg.items.size()));
                it.text = PrintedText(tb->text);
            }
            LayOutText(it);
            break;
        }
        case Control::Kind::Line: {
            auto* l = static_cast<Line*>(c);
            it.kind = Item::Kind::Line;
            it.p1 = QPointF(x + l->x1, y + l->y1);
            it.p2 = QPointF(x + l->x2, y + l->y2);
            it.rect = QRectF(it.p1, it.p2).normalized();
            it.lineStyle = l->lineStyle;
            it.lineWeight = l->lineWeight;
            it.color = WinColor(l->lineColor);
            break;
        }
        case Control::Kind::Shape: {
            auto* sh = static_cast<Shape*>(c);
            it.kind = sh->style == ShapeStyle::RoundRect ? Item::Kind::RoundRect
                      : sh->style == ShapeStyle::Ellipse ? Item::Kind::Ellipse
                                                         : Item::Kind::Rect;
            it.rect = QRectF(x + c->left, y + c->top, c->width, c->height);
            it.lineStyle = sh->lineStyle;
            it.lineWeight = sh->lineWeight;
            it.color = WinColor(sh->lineColor);
            it.filled = sh->backStyle == BackStyle::Normal;
            it.fill = WinColor(sh->backColor);
            it.radius = sh->radius;
            break;
        }
        }
        pg.items << it;
    }

    // Texts that would print over each other share the strip of their boxes:
    // the rooms are taken from the texts as laid so far, then laid anew.
    const QVector<Item>& placed = pg.items;
    // These pointers hold only while nothing is appended to the page's items.
    QVector<const Item*> band;
    for (int i = first; i < placed.size(); ++i) {
        if (placed[i].kind == Item::Kind::Text)
            band << &placed[i];
    }
    // The new rooms are collected first and applied afterwards, so both partners are judged by the
    // same layout. If the first text were laid anew at once, it could leave the strip, and the
    // second would no longer collide and would keep its full width.
    QVector<QPair<int, QRectF>> shared;  // item index, its room
    for (int i = first; i < placed.size(); ++i) {
        if (placed[i].kind != Item::Kind::Text)
            continue;
        const QRectF room = SharedRoom(placed[i], band);
        if (room != placed[i].room)
            shared << qMakePair(i, room);
    }
    for (const auto& [index, room] : shared) {
        pg.items[index].room = room;
        LayOutText(pg.items[index]);
    }
}

// Opens a page and places its header. At the page limit it opens none, sets an error and stops the
// run, and the pages made so far are kept. Callers have to test stopped_ afterwards.
void Report::startPage(Run& r)
{
    if (pageNo_ >= kMaxPages) {
        error_ = QString::fromUtf8("%1 ページを超えたため中止しました。").arg(kMaxPages);
        stopped_ = true;
        return;
    }
    doc_.pages.append(Page());
    ++pageNo_;
    r.pageOpen = true;
    r.y = PageSettings.topMargin;
    r.col = 0;
    r.rowsOnPage = 0;
    r.breakAfter = false;
    // After a page break the current record is the one about to print as the first row of the new
    // page, so the header shows its fields.
    bindSection(PageHeader);
    PageHeader_Format();
    if (PageHeader.visible) {
        place(r, PageHeader, PageSettings.leftMargin, r.y);
        r.y += PageHeader.layoutHeight();
    }
}

// The footer stands on the bottom margin however far down the detail came. Its bound boxes read
// the current record: at a page break that is the one waiting for the next page, after the data
// there is none.
void Report::finishPage(Run& r)
{
    bindSection(PageFooter);
    PageFooter_Format();
    if (PageFooter.visible)
        place(r, PageFooter, PageSettings.leftMargin,
              doc_.paper.height() - PageSettings.bottomMargin - PageFooter.layoutHeight());
    r.pageOpen = false;
}

Document Report::run()
{
    doc_ = Document();
    error_.clear();
    stopped_ = cancelled_ = false;
    pageNo_ = 0;
    rows_.clear();
    pos_ = 0;
    // Set even when the run then fails, so that writePdf() returns the failure instead of running
    // the report again.
    ran_ = true;
    Run r;

    // Both handlers come before the sheet, the title and the data are read, so they can still
    // change the page settings, the caption and the source.
    ActiveReport_Initialize();
    ActiveReport_ReportStart();
    doc_.paperSize = PageSettings.paperSize == PaperDefault ? PaperA4 : PageSettings.paperSize;
    doc_.orientation = PageSettings.orientation;
    doc_.paper = SheetSizeTwips(PageSettings);
    doc_.title = caption;

    // A failed load opens no page, but ActiveReport_ReportEnd is still called.
    if (!stopped_ && !loadData()) {
        stopped_ = true;
        cancelled_ = true;
    }
    if (!stopped_) {
        startPage(r);
        while (!stopped_)
            layoutDetail(r);
        // A stop during a page break can leave no page open: finishPage() has placed the footer
        // already, and it must not be placed twice.
        if (r.pageOpen && !cancelled_)
            finishPage(r);
    }
    ActiveReport_ReportEnd();

    // The noted indexes still fit, because items are only appended during the run. The final
    // number may be wider than the text laid before, so it is laid again in the room it got in
    // place().
    for (const auto& [page, index] : r.pageCountItems) {
        Item& it = doc_.pages[page].items[index];
        const Control* c = control(it.name);
        const QString fmt = c && c->kind() == Control::Kind::TextBox
                                ? static_cast<const TextBox*>(c)->outputFormat
                                : QString();
        it.text = FormatNumber(doc_.pages.size(), fmt);
        LayOutText(it);
    }
    // Tested after ActiveReport_ReportEnd, so a cancel() made there empties the document too.
    if (cancelled_)
        doc_.pages.clear();
    return doc_;
}

// One detail pass. Sets stopped_ when the run is over.
void Report::layoutDetail(Run& r)
{
    // After the last record a pass still runs, with no record behind it. With NextRecord set it
    // ends the run; a handler that clears NextRecord can go on to place blank rows until the page
    // is full.
    const bool eof = dataEof();
    bindSection(Detail);
    layoutAction = DefaultLayoutAction;
    Detail_Format();
    if (stopped_)
        return;
    // Copied, so that handlers called later in the pass cannot change what it does.
    const int la = layoutAction;
    if (eof && (la & NextRecord)) {  // the data is used up
        stopped_ = true;
        return;
    }
    // Either flag makes the band take its room; MoveLayout without PrintSection leaves that room
    // blank.
    const bool print = (la & PrintSection) && Detail.visible;
    const bool move = (la & MoveLayout) && Detail.visible;  // a hidden band takes no room
    const int columns = std::max(1, Detail.columnCount);
    if (print || move) {
        const double h = Detail.layoutHeight();
        // The lowest point a band may reach: on paper 16838 high, with a bottom margin of 567 and
        // a footer of 300, that is 15971. A band ending exactly there still fits.
        const double limit = doc_.paper.height() - PageSettings.bottomMargin -
                             (PageFooter.visible ? PageFooter.layoutHeight() : 0);
        bool newPage = false;
        // A page needs one band before it can break. A band taller than the page is therefore
        // placed on a fresh page as it is, instead of opening page after page. The height is
        // tested in the first column only, which keeps the bands of a row side by side.
        if (r.rowsOnPage > 0) {
            if (r.breakAfter || Detail.newPage == NewPage::Before ||
                Detail.newPage == NewPage::BeforeAfter)
                newPage = true;
            else if (r.col == 0 && r.y + h > limit + kEps)
                newPage = true;
        }
        if (newPage) {
            if (eof) {  // rows after the data never open a page
                stopped_ = true;
                return;
            }
            // The handlers in either call may stop the run; the waiting record is then not
            // printed.
            finishPage(r);
            if (stopped_)
                return;
            startPage(r);
            if (stopped_)
                return;
        }
        r.breakAfter = false;
        if (print) {
            // The page and the height h are settled by now, so a height changed in this handler
            // does not move the next band.
            Detail_BeforePrint();
            const double colWidth = (printWidth > 0 ? printWidth
                                                    : doc_.paper.width() - PageSettings.leftMargin -
                                                          PageSettings.rightMargin) /
                                    columns;
            place(r, Detail, PageSettings.leftMargin + r.col * colWidth, r.y);
        }
        // With three columns, three passes stand side by side at the same y; the third returns to
        // column 0 and moves y down by its own height.
        if (++r.col >= columns) {
            r.col = 0;
            r.y += h;
        }
        ++r.rowsOnPage;
        if (Detail.newPage == NewPage::After || Detail.newPage == NewPage::BeforeAfter)
            r.breakAfter = true;
        if (stopped_)
            return;
    }
    // Without NextRecord the record stays for the next pass, so a handler can print it several
    // times. It has to set NextRecord or stop at some point, or the run goes on to the page limit.
    if (la & NextRecord) {
        if (pos_ < rows_.size())
            ++pos_;
    } else if (!print && !move) {
        // Neither placed nor advanced: step on, or the pass would repeat forever.
        if (eof)
            stopped_ = true;
        else
            ++pos_;
    }
}

}  // namespace vk::rpt
