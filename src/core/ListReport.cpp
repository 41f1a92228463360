/*
 * Gives the list reports a common font, a page-number line and a header date. AddPageFields passes
 * every control through WithFont, so all four share one face and size, while HeaderDate chooses
 * its pattern from the global JisyaRec, which must be loaded beforehand.
 */
#include "core/ListReport.h"

#include "core/ModVok.h"
#include "platform/sys/Sys.h"

namespace vk::rpt::list {

Font Mincho(double size, bool bold)
{
    Font f;
    f.name = QStringLiteral("ＭＳ Ｐ明朝");
    f.size = size;
    f.bold = bold;
    return f;
}

void AddPageFields(Section& s, double labelLeft, double labelWidth, double pageLeft, double pageWidth,
                   double slashLeft, double slashWidth, double countLeft, double countWidth, double top,
                   double height)
{
    WithFont(s.addLabel("Label7", QStringLiteral("Page"), labelLeft, top, labelWidth, height), 12);
    auto* pageNo = WithFont(s.addTextBox("Field2", pageLeft, top, pageWidth, height), 12);
    pageNo->alignment = Align::Right;
    // The summary kind, not a text set here, makes the report supply the number.
    pageNo->summary = Summary::PageNumber;
    WithFont(s.addLabel("Label8", QStringLiteral("/"), slashLeft, top, slashWidth, height), 12);
    WithFont(s.addTextBox("Field3", countLeft, top, countWidth, height), 12)->summary = Summary::PageCount;
}

QString HeaderDate(const QDate& d)
{
    if (JisyaRec.年号 == QStringLiteral("西暦"))
        return vk::sys::FormatDate(d, QStringLiteral("yy/mm/dd"));
    // An empty 年号 ends here too. In these patterns "mm" is the month, unlike in Qt's own date
    // formats, where it means minutes.
    return vk::sys::FormatDate(d, QStringLiteral("gee/mm/dd"));
}

}  // namespace vk::rpt::list
