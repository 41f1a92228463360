#pragma once
// One line of text drawn whole inside its box: a text wider than the box is
// condensed horizontally to the box's width, as the paper prints it; it is
// never elided with "…" and never cut at the box's edge. The grid's number
// cells and the number boxes draw their numbers this way.
#include <QRectF>
#include <QString>
#include <Qt>

class QPainter;

namespace vk::sys {

// The horizontal scale at which a text of the given width fits a box of
// boxWidth: 1 when it fits as it is, less than 1 when it must be condensed.
double CondenseScale(double textWidth, double boxWidth);

// Draws one line of text in rect with the painter's font and pen, aligned as
// asked; condensed to rect's width when it is wider. Answers the scale used.
double DrawCondensedText(QPainter& p, const QRectF& rect, Qt::Alignment align, const QString& text);

}  // namespace vk::sys
