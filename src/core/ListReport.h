#pragma once
// What the list reports of the masters and the estimates share: their
// controls in "ＭＳ Ｐ明朝", the page number and page count of the page
// header ("Page" n "/" m), and the print date of the header.
#include "platform/report/Report.h"

#include <QDate>
#include <QString>

namespace vk::rpt::list {

// "ＭＳ Ｐ明朝" at a size.
Font Mincho(double size, bool bold = false);

// The control with its font set to Mincho(size, bold).
template <class T>
T* WithFont(T* c, double size, bool bold = false)
{
    c->font = Mincho(size, bold);
    return c;
}

// Label7 "Page", Field2 (the page number, right-aligned), Label8 "/" and
// Field3 (the page count), at 12 points on one line.
void AddPageFields(Section& s, double labelLeft, double labelWidth, double pageLeft, double pageWidth,
                   double slashLeft, double slashWidth, double countLeft, double countWidth, double top,
                   double height);

// A header date: "yy/mm/dd" when 年号 is "西暦", the era form "gee/mm/dd"
// otherwise; an invalid date gives the empty text.
QString HeaderDate(const QDate& d);

}  // namespace vk::rpt::list
