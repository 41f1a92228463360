/*
 * Measures a line of text with the painter's own font and device, then draws it as it is or
 * squeezes it horizontally through the painter's transform, its height unchanged.
 */
#include "platform/sys/TextFit.h"

#include <QFontMetricsF>
#include <QPainter>

namespace vk::sys {

double CondenseScale(double textWidth, double boxWidth)
{
    if (textWidth <= boxWidth || textWidth <= 0)
        return 1.0;
    // A text 200 wide in a box 150 wide gives 0.75; a box without width gives 0, and
    // DrawCondensedText then draws nothing.
    return boxWidth > 0 ? boxWidth / textWidth : 0.0;
}

double DrawCondensedText(QPainter& p, const QRectF& rect, Qt::Alignment align, const QString& text)
{
    const QFontMetricsF fm(p.font(), p.device());
    const double width = fm.horizontalAdvance(text);
    const double scale = CondenseScale(width, rect.width());
    const int flags = int(align) | Qt::TextSingleLine;
    if (scale >= 1.0) {
        p.drawText(rect, flags, text);
        return 1.0;
    }
    if (scale <= 0.0)
        return 0.0;
    // Laid out at its natural width from the box's left edge, then squeezed
    // into the box.
    p.save();
    // Scaling works from the origin, so the box's left edge is moved there first.
    p.translate(rect.left(), 0);
    p.scale(scale, 1.0);
    const Qt::Alignment vertical = align & Qt::AlignVertical_Mask;
    p.drawText(QRectF(0, rect.top(), width, rect.height()),
               int(vertical | Qt::AlignLeft) | Qt::TextSingleLine | Qt::TextDontClip, text);
    p.restore();
    return scale;
}

}  // namespace vk::sys
