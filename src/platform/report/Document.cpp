#include "platform/report/Document.h"

#include "platform/sys/Format.h"
#include "platform/sys/TextFit.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace vk::rpt {

namespace {
constexpr int kMeasurePixels = 1000;  // texts are measured at this size and scaled

// The font of a text item at a size in pixels of the device it is drawn on
// (or measured for). Unhinted, without kerning: widths scale with the size.
QFont ReportFont(const Font& font, int pixels)
{
    QFont f(font.name);
    f.setPixelSize(pixels);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Whether bold must be drawn by hand: the family has no bold face of its
// own (the IPA fonts) and the device is no PDF, whose writer emboldens it.
// Qt emboldens such a family only where it draws glyphs from its cache, not
// where it draws large or transformed glyphs as outlines (the preview).
bool DrawBoldByHand(const QFont& f, const QPainter& p)
{
    if (!f.bold() || (p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Pdf))
        return false;
    static QHash<QString, bool> faceless;
    const QString family = QFontInfo(f).family();
    auto it = faceless.constFind(family);
    if (it == faceless.cend()) {
        const QStringList styles = QFontDatabase::styles(family);
        const bool none = std::none_of(styles.begin(), styles.end(), [](const QString& s) {
            return s.contains(QLatin1String("Bold"), Qt::CaseInsensitive);
        });
        it = faceless.insert(family, none);
    }
    return *it;
}
}  // namespace

void LayOutText(Item& it)
{
    it.lines.clear();
    it.em = std::max(0.0, it.font.size * vk::sys::kTwipsPerPoint);
    QStringList own = it.text.split('\n');
    while (!own.isEmpty() && own.last().isEmpty())  // a closing line break adds no line
        own.removeLast();
    const int n = int(own.size());
    if (n == 0)
        return;
    const QRectF box = it.room.isNull() ? it.rect : it.room;
    const double room = std::max(0.0, box.height());
    const double width = std::max(0.0, box.width());

    // One em apart; tighter when the box is too low for that; at the
    // tightest pitch the size shrinks until the lines fit.
    double pitch = it.em * kDrawnPitch;
    if ((n - 1) * pitch + it.em > room) {
        pitch = n > 1 ? (room - it.em) / (n - 1) : 0;
        if (n == 1 || pitch < kTightestPitch * it.em) {
            it.em = room / (1 + (n - 1) * kTightestPitch);
            pitch = kTightestPitch * it.em;
        }
    }

    // Centred lines start where the block of lines stands in the middle.
    const double used = (n - 1) * pitch + it.em;
    const double top0 = box.top() + (it.valign == VAlign::Middle ? std::max(0.0, (room - used) / 2) : 0.0);

    const QFontMetricsF fm(ReportFont(it.font, kMeasurePixels));
    const double k = it.em / kMeasurePixels;
    // The line's em box holds the ascent (the IPA fonts: 0.88 em) above the
    // baseline and the rest of the em below it.
    const double ascent = std::min(fm.ascent() * k, it.em);
    for (int i = 0; i < n; ++i) {
        TextLine l;
        l.text = own[i];
        const double natural = fm.horizontalAdvance(l.text) * k;
        double w = natural;
        if (natural > width) {
            l.scaleX = vk::sys::CondenseScale(natural, width);
            w = width;
        }
        double x = box.left();
        if (it.align == Align::Right)
            x = box.right() - w;
        else if (it.align == Align::Center)
            x = box.left() + (width - w) / 2;
        const double top = top0 + i * pitch;
        l.rect = QRectF(x, top, w, it.em);
        l.baseline = top + ascent;
        it.lines << l;
    }
}

QSizeF PaperSizeTwips(int code)
{
    auto mm = [](double w, double h) { return QSizeF(vk::sys::MmToTwips(w), vk::sys::MmToTwips(h)); };
    switch (code) {
    case 0:
    case 9: return mm(210, 297);        // A4
    case 1: return QSizeF(12240, 15840);  // Letter
    case 5: return QSizeF(12240, 20160);  // Legal
    case 8: return mm(297, 420);        // A3
    case 11: return mm(148, 210);       // A5
    case 12: return mm(257, 364);       // B4 (JIS)
    case 13: return mm(182, 257);       // B5 (JIS)
    case 43: return mm(100, 148);       // Japanese postcard
    default: return QSizeF();
    }
}

const Item* Page::find(const QString& name, int nth) const
{
    for (const Item& it : items) {
        if (it.name == name && nth-- == 0)
            return &it;
    }
    return nullptr;
}

QList<const Item*> Page::findAll(const QString& name) const
{
    QList<const Item*> out;
    for (const Item& it : items) {
        if (it.name == name)
            out << &it;
    }
    return out;
}

QStringList Page::texts() const
{
    QStringList out;
    for (const Item& it : items) {
        if (it.kind == Item::Kind::Text)
            out << it.text;
    }
    return out;
}

const Item* Document::find(int pageIndex, const QString& name, int nth) const
{
    if (pageIndex < 0 || pageIndex >= pages.size())
        return nullptr;
    return pages[pageIndex].find(name, nth);
}

QString Document::text(int pageIndex, const QString& name, int nth) const
{
    const Item* it = find(pageIndex, name, nth);
    return it ? it->text : QString();
}

QPageLayout Document::pageLayout() const
{
    // Qt wants the sheet's portrait size and an orientation.
    // Points are dots at 72 to the inch.
    const double w = vk::sys::TwipsToDots(paper.width(), 72), h = vk::sys::TwipsToDots(paper.height(), 72);
    const bool wide = w > h;
    const QSizeF portrait = wide ? QSizeF(h, w) : QSizeF(w, h);
    QPageSize size(portrait, QPageSize::Point, QString(), QPageSize::ExactMatch);
    // A standard sheet keeps its name (printers choose their trays by it); a
    // custom sheet keeps its own size, also when it is close to a standard
    // one (the A5 sheet of 210 x 148.5 mm is not A5's 210 x 148).
    if (paperSize != 256) {
        const QPageSize::PageSizeId id = QPageSize::id(portrait, QPageSize::Point, QPageSize::FuzzyMatch);
        if (id != QPageSize::Custom)
            size = QPageSize(id);
    }
    return QPageLayout(size, wide ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

namespace {

Qt::PenStyle penStyle(LineStyle s)
{
    switch (s) {
    case LineStyle::Transparent: return Qt::NoPen;
    case LineStyle::Solid: return Qt::SolidLine;
    case LineStyle::Dash: return Qt::DashLine;
    case LineStyle::Dot: return Qt::DotLine;
    case LineStyle::DashDot: return Qt::DashDotLine;
    case LineStyle::DashDotDot: return Qt::DashDotDotLine;
    }
    return Qt::SolidLine;
}

}  // namespace

void Document::paintPage(QPainter& p, int pageIndex) const
{
    if (pageIndex < 0 || pageIndex >= pages.size())
        return;
    QPaintDevice* dev = p.device();
    const double dpiX = dev ? dev->logicalDpiX() : vk::sys::kTwipsPerInch;
    const double dpiY = dev ? dev->logicalDpiY() : vk::sys::kTwipsPerInch;
    const double sx = vk::sys::TwipsToDots(1, dpiX), sy = vk::sys::TwipsToDots(1, dpiY);
    auto devRect = [&](const QRectF& r) {
        return QRectF(r.left() * sx, r.top() * sy, r.width() * sx, r.height() * sy);
    };
    auto devPoint = [&](const QPointF& pt) { return QPointF(pt.x() * sx, pt.y() * sy); };
    auto makePen = [&](const Item& it) {
        if (it.lineStyle == LineStyle::Transparent)
            return QPen(Qt::NoPen);
        QPen pen(it.color);
        pen.setStyle(penStyle(it.lineStyle));
        pen.setWidthF(std::max(1.0, it.lineWeight * dpiX / 96.0));
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    };

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Item& it : pages[pageIndex].items) {
        switch (it.kind) {
        case Item::Kind::Fill:
            p.fillRect(devRect(it.rect), it.fill);
            break;
        case Item::Kind::Line:
            p.setPen(makePen(it));
            p.drawLine(devPoint(it.p1), devPoint(it.p2));
            break;
        case Item::Kind::Rect:
        case Item::Kind::RoundRect:
        case Item::Kind::Ellipse: {
            const QRectF r = devRect(it.rect);
            p.setPen(makePen(it));
            p.setBrush(it.filled ? QBrush(it.fill) : QBrush(Qt::NoBrush));
            if (it.kind == Item::Kind::Rect) {
                p.drawRect(r);
            } else if (it.kind == Item::Kind::Ellipse) {
                p.drawEllipse(r);
            } else {
                const double rad = it.radius > 0 ? it.radius
                                                 : std::min(it.rect.width(), it.rect.height()) * 0.15;
                p.drawRoundedRect(r, rad * sx, rad * sy);
            }
            p.setBrush(Qt::NoBrush);
            break;
        }
        case Item::Kind::Text: {
            if (it.filled)
                p.fillRect(devRect(it.rect), it.fill);
            if (it.lines.isEmpty() || it.em <= 0)
                break;
            // The size in the device's own pixels: a point size would be
            // resolved against the device (and come out wrong under a scaled
            // painter). What rounding to whole pixels leaves, and the line's
            // condensation, go to the painter's scale, measured with the
            // device's own metrics: each line fills exactly the place the
            // page model gave it.
            const double emDev = it.em * sy;
            const int px = std::max(1, int(std::lround(emDev)));
            const QFont f = ReportFont(it.font, px);
            const QFontMetricsF fm(f, dev);
            p.setFont(f);
            p.setPen(it.color);
            // Drawn by hand, bold is the text drawn again a little to the
            // right, as far as a font engine widens its strokes (1/24 em).
            const bool byHand = DrawBoldByHand(f, p);
            for (const TextLine& l : it.lines) {
                const double natural = fm.horizontalAdvance(l.text);
                if (natural <= 0)
                    continue;
                p.save();
                p.translate(l.rect.left() * sx, l.baseline * sy);
                p.scale(l.rect.width() * sx / natural, emDev / px);
                p.drawText(QPointF(0, 0), l.text);
                if (byHand) {
                    p.drawText(QPointF(px / 48.0, 0), l.text);
                    p.drawText(QPointF(px / 24.0, 0), l.text);
                }
                p.restore();
            }
            break;
        }
        }
    }
    p.restore();
}

}  // namespace vk::rpt
