#include "platform/report/Format.h"

#include <QStringList>
#include <cmath>

namespace vk::rpt {

bool ToNumber(const QVariant& value, double* out)
{
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::Short:
        *out = value.toDouble();
        return true;
    case QMetaType::Bool:
        *out = value.toBool() ? -1.0 : 0.0;  // the old True
        return true;
    default:
        break;
    }
    QString t = value.toString().trimmed();
    if (t.isEmpty())
        return false;
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    *out = d;
    return true;
}

namespace {

struct NumberPattern {
    QString prefix, suffix;
    int minInt = 0;
    bool group = false;
    bool point = false;
    int minDec = 0;
    int optDec = 0;
};

NumberPattern parsePattern(const QString& p)
{
    NumberPattern np;
    auto isCore = [](QChar c) { return c == '#' || c == '0' || c == ',' || c == '.'; };
    int first = -1, last = -1;
    for (int i = 0; i < p.size(); ++i) {
        if (p[i] == '\\') {  // an escaped literal character
            ++i;
            continue;
        }
        if (p[i] == '#' || p[i] == '0') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        np.prefix = p;
        return np;
    }
    // The core may begin with a point (".00") and spans every pattern character.
    while (first > 0 && isCore(p[first - 1]))
        --first;
    auto literal = [](const QString& s) {
        QString out;
        for (int i = 0; i < s.size(); ++i) {
            if (s[i] == '\\' && i + 1 < s.size()) {
                out += s[++i];
            } else if (s[i] != '"') {
                out += s[i];
            }
        }
        return out;
    };
    np.prefix = literal(p.left(first));
    np.suffix = literal(p.mid(last + 1));
    const QString core = p.mid(first, last - first + 1);
    const int dot = core.indexOf('.');
    const QString ip = dot < 0 ? core : core.left(dot);
    const QString dp = dot < 0 ? QString() : core.mid(dot + 1);
    np.point = dot >= 0;
    np.group = ip.contains(',');
    np.minInt = ip.count('0');
    np.minDec = dp.count('0');
    np.optDec = dp.count('#');
    return np;
}

QString formatSection(double v, const NumberPattern& np, bool withSign)
{
    const int decimals = np.minDec + np.optDec;
    const double scale = std::pow(10.0, decimals);
    // Through 15 significant digits first, so that 1.005 rounds like the
    // decimal it stands for.
    const double scaled = QString::number(std::fabs(v) * scale, 'g', 15).toDouble();
    const double units = std::floor(scaled + 0.5);
    const bool zero = units == 0.0;
    QString digits = QString::number(units, 'f', 0);
    if (digits.size() <= decimals)
        digits = QString(decimals - digits.size() + 1, '0') + digits;
    QString ip = digits.left(digits.size() - decimals);
    QString dp = digits.mid(digits.size() - decimals);
    // Optional decimals drop their trailing zeros.
    while (dp.size() > np.minDec && dp.endsWith('0'))
        dp.chop(1);
    // The integer part: leading zeros down to the required digits.
    while (ip.size() > np.minInt && ip.startsWith('0'))
        ip.remove(0, 1);
    while (ip.size() < np.minInt)
        ip.prepend('0');
    if (np.group && ip.size() > 3) {
        for (int i = ip.size() - 3; i > 0; i -= 3)
            ip.insert(i, ',');
    }
    if (zero && np.minInt == 0 && np.minDec == 0 && !np.point)
        return np.prefix + np.suffix;
    QString out = ip;
    if (np.point)
        out += '.' + dp;
    if (withSign && v < 0 && !zero)
        out.prepend('-');
    return np.prefix + out + np.suffix;
}

}  // namespace

QString FormatNumber(const QVariant& value, const QString& pattern)
{
    if (!value.isValid() || value.isNull())
        return QString();
    double v = 0;
    if (!ToNumber(value, &v)) {
        return value.toString();
    }
    if (pattern.isEmpty()) {
        if (value.typeId() == QMetaType::QString)
            return value.toString();
        return QString::number(v, 'g', 15);
    }
    const QStringList sections = pattern.split(';');
    if (sections.size() >= 3 && v == 0)
        return formatSection(v, parsePattern(sections[2]), false);
    if (sections.size() >= 2 && v < 0)
        return formatSection(v, parsePattern(sections[1]), false);
    return formatSection(v, parsePattern(sections[0]), true);
}

QColor WinColor(qint64 rgb)
{
    const quint32 v = quint32(rgb) & 0xFFFFFFu;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint64 WinRgb(const QColor& c)
{
    return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16);
}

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
            out += QChar(0x00A5);
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace vk::rpt
