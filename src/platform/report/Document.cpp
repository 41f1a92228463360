#include "platform/report/Document.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace vk::rpt {

namespace {
constexpr double kTwipsPerMm = 1440.0 / 25.4;
}

QSizeF PaperSizeTwips(int code)
{
    auto mm = [](double w, double h) { return QSizeF(w * kTwipsPerMm, h * kTwipsPerMm); };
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
    const double w = paper.width() / 20.0, h = paper.height() / 20.0;  // points
    const bool wide = w > h;
    const QSizeF portrait = wide ? QSizeF(h, w) : QSizeF(w, h);
    QPageSize size(portrait, QPageSize::Point, QString(), QPageSize::ExactMatch);
    // A standard sheet keeps its name (printers choose their trays by it).
    const QPageSize::PageSizeId id = QPageSize::id(portrait, QPageSize::Point, QPageSize::FuzzyMatch);
    if (id != QPageSize::Custom)
        size = QPageSize(id);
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

Qt::Alignment hAlign(Align a)
{
    switch (a) {
    case Align::Right: return Qt::AlignRight;
    case Align::Center: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

}  // namespace

void Document::paintPage(QPainter& p, int pageIndex) const
{
    if (pageIndex < 0 || pageIndex >= pages.size())
        return;
    QPaintDevice* dev = p.device();
    const double dpiX = dev ? dev->logicalDpiX() : 1440;
    const double dpiY = dev ? dev->logicalDpiY() : 1440;
    const double sx = dpiX / 1440.0, sy = dpiY / 1440.0;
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
            const QRectF r = devRect(it.rect);
            if (it.filled)
                p.fillRect(r, it.fill);
            if (it.text.isEmpty())
                break;
            // Sizes in the device's own pixels: a 10.5 point text is 10.5
            // points on paper whatever the painter's resolution.
            QFont f(it.font.name);
            f.setPixelSize(std::max(1, int(std::lround(it.font.size * dpiY / 72.0))));
            f.setBold(it.font.bold);
            f.setItalic(it.font.italic);
            f.setUnderline(it.font.underline);
            f.setKerning(false);
            p.setFont(f);
            p.setPen(it.color);
            p.save();
            // A box one line high shows its text whole on that line, even
            // where this font runs a little wider than the one the layout was
            // drawn for; taller boxes wrap and keep to their width.
            const bool oneLine = r.height() < 2 * QFontMetricsF(f, dev).height() && !it.text.contains('\n');
            if (!oneLine)
                p.setClipRect(r.adjusted(-1, 0, 1, 0));
            QTextOption opt(hAlign(it.align));
            opt.setWrapMode(it.wordWrap && !oneLine ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                    : QTextOption::NoWrap);
            double y = r.top();
            bool first = true;
            const QStringList paragraphs = it.text.split('\n');
            for (const QString& para : paragraphs) {
                QTextLayout layout(para, f, dev);
                layout.setTextOption(opt);
                layout.beginLayout();
                double ly = 0;
                int placed = 0;
                bool full = false;
                for (;;) {
                    QTextLine line = layout.createLine();
                    if (!line.isValid())
                        break;
                    line.setLineWidth(r.width());
                    // Only whole lines are printed (the first always is).
                    if (!first && y + ly + line.height() > r.bottom() + 0.5) {
                        full = true;
                        break;
                    }
                    line.setPosition(QPointF(0, ly));
                    ly += line.height();
                    ++placed;
                    first = false;
                }
                layout.endLayout();
                for (int i = 0; i < placed; ++i)
                    layout.lineAt(i).draw(&p, QPointF(r.left(), y));
                y += ly;
                if (full)
                    break;
            }
            p.restore();
            break;
        }
        }
    }
    p.restore();
}

}  // namespace vk::rpt
