/*
 * Rewrites a text into the form in which it prints, in one pass from left to right.
 */
#include "platform/report/Format.h"

namespace vk::rpt {

QString PrintedText(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == '\r') {
            out += '\n';
            if (i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
        } else if (c == '\\' && i + 1 < s.size() &&
                   (s[i + 1].isDigit() || s[i + 1] == '-' || s[i + 1] == ' ' ||
                    s[i + 1] == QChar(0x3000))) {
            // A backslash before any other character stays: \1200 becomes ¥1200, while C:\temp is
            // unchanged.
            out += QChar(0x00A5);
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace vk::rpt
