#pragma once
// The page model a report run produces: pages of positioned items in twips
// from the paper's top left corner. One painter draws it onto the preview,
// the printer and PDF; tests read it.
#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

class QPainter;
class QPageLayout;

namespace vk::rpt {

// A text's alignment in its box: 0 left, 1 right, 2 centred.
enum class Align { Left = 0, Right = 1, Center = 2 };
// Where the lines of a text sit in a box taller than they need.
enum class VAlign { Top = 0, Middle = 1 };
enum class LineStyle { Transparent = 0, Solid = 1, Dash = 2, Dot = 3, DashDot = 4, DashDotDot = 5 };
enum class ShapeStyle { Rectangle = 0, Ellipse = 1, RoundRect = 2 };
enum class BackStyle { Transparent = 0, Normal = 1 };
enum class Orientation { Portrait = 1, Landscape = 2 };

struct Font {
    QString name = QString::fromUtf8("ＭＳ Ｐゴシック");
    double size = 9;  // points, fractions allowed (10.5)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const Font&) const = default;
};

// How a text sits in its box, the same for every layout: the text's own
// lines (CR LF), never wrapped, laid from the box's top (or centred in it,
// VAlign::Middle) at the pitch the
// layouts were drawn for (one em) and, when the box is too low for them, at
// a tighter pitch down to kTightestPitch em; only a box too low even for
// that prints its lines at a smaller size. A line wider than its box is
// condensed horizontally to the box's width. A column rule (a vertical line
// of the same band) that runs through a box keeps the text to the wider side
// of it, kRuleClearance away. Where the text of a box would print over the
// text of another box of the band that reaches over one of its sides (a
// total moved into its label's box), each takes its half of the strip the
// two boxes share; a filled box, where the other is not, keeps all of it,
// and the other text keeps off its colour. Boxes drawn one above the other
// that overlap by a few twips are no such neighbours: their lines share no
// more than the foot of an em (kOverprintFoot), and each text keeps its place.
// So every text prints whole and inside its box, at its designed place,
// never cut, wrapped away or drawn over its neighbour.
constexpr double kDrawnPitch = 1.0;      // em
constexpr double kTightestPitch = 0.92;  // em: the ideographs of two lines stay apart
constexpr double kRuleClearance = 60;    // twips between a column rule and the text it bounds
// Of the smaller em: two lines that share no more of their height than this
// (the foot of the em, below the baseline, where figures and kana leave the
// paper blank) do not print over each other.
constexpr double kOverprintFoot = 0.2;

struct TextLine {
    QString text;
    QRectF rect;        // twips on the page: the line's em box, as wide as it prints
    double baseline = 0;  // twips on the page
    double scaleX = 1;    // horizontal condensation; 1: the natural width
};

struct Item {
    enum class Kind { Text, Line, Rect, RoundRect, Ellipse, Fill };
    Kind kind = Kind::Text;
    QString name;     // the control's name (the section's name for a Fill)
    QString section;  // "PageHeader", "Detail", "PageFooter"
    QRectF rect;      // twips on the page (text, shapes, fills)
    QPointF p1, p2;   // lines
    // Text
    QString text;  // as printed (yen sign, line breaks resolved)
    Font font;
    Align align = Align::Left;
    VAlign valign = VAlign::Top;
    QRectF room;              // the part of rect the lines keep to (null: all of rect)
    double em = 0;            // the size printed, twips: the font's, or less where the box is too low
    QVector<TextLine> lines;  // where the text prints (LayOutText)
    QColor color = Qt::black;  // text colour or line colour
    bool filled = false;       // back style normal: rect filled with fill
    QColor fill = Qt::white;
    // Lines and shapes
    LineStyle lineStyle = LineStyle::Solid;
    double lineWeight = 1;  // in 1/96 inch (15 twips) per unit
    double radius = 0;      // rounded rectangle corner, twips
};

struct Page {
    QVector<Item> items;
    // The nth item of a control on this page; nullptr when there is none.
    const Item* find(const QString& name, int nth = 0) const;
    QList<const Item*> findAll(const QString& name) const;
    // Texts of the text items, in the order placed.
    QStringList texts() const;
};

struct Document {
    int paperSize = 9;  // the paper code the run used (256 custom)
    Orientation orientation = Orientation::Portrait;
    QSizeF paper;  // twips, as the sheet lies (landscape: wider than high)
    QString title;
    QVector<Page> pages;

    int pageCount() const { return pages.size(); }
    const Item* find(int pageIndex, const QString& name, int nth = 0) const;
    QString text(int pageIndex, const QString& name, int nth = 0) const;

    // The page layout for Qt's paint devices (no margins: items are placed
    // from the paper's corner).
    QPageLayout pageLayout() const;
    // Draws one page onto a painter whose device is a sheet of this paper;
    // twips are converted by the device's resolution.
    void paintPage(QPainter& painter, int pageIndex) const;
};

// Lays a text item's text into its box by the rule above: fills em and lines
// from text, font, rect (or room) and align. The run lays out every text it
// places.
void LayOutText(Item& item);

// Paper sizes by the Windows paper codes the system uses (portrait, twips).
// 0 (the printer's default) gives A4. Unknown codes give an invalid size.
QSizeF PaperSizeTwips(int paperCode);

}  // namespace vk::rpt
