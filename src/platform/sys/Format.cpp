/*
 * Turns numbers into text shaped by a pattern and number text back into values, and converts
 * colour numbers and twips. Formatting reduces a value to a sign and a magnitude in
 * ten-thousandths, chooses a pattern section by the sign, parses it, then rounds and lays out the
 * digits in integer arithmetic. Reading first brings the text to one half-width form, then takes
 * it as a double or builds a Currency from its digits. The variant overloads sort by the stored
 * type and fall back on the readers for text. No state is kept between calls.
 */
#include "platform/sys/Format.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <cmath>

namespace vk::sys {

namespace {

using Int128 = __int128;

// A number as the formatter takes it: the sign and the magnitude in
// ten-thousandths. Beyond the range of a Currency a double still fits here.
struct Magnitude {
    // May be true for a value that later rounds to 0; formatSection then leaves the sign out.
    bool negative = false;
    unsigned __int128 raw = 0;  // 1e-4
};

Magnitude magnitudeOf(Currency c)
{
    const std::int64_t r = c.raw();
    Magnitude m;
    m.negative = r < 0;
    // Widened to 128 bits before the negation, because the lowest 64-bit value has no positive
    // counterpart in 64 bits.
    m.raw = r < 0 ? static_cast<unsigned __int128>(-Int128(r)) : static_cast<unsigned __int128>(r);
    return m;
}

// Doubles beyond this keep no four decimals that mean anything; they are
// taken through long double, and beyond kHuge printed plainly.
constexpr double kCurrencyLimit = 9.0e14;
// Times 10,000 this gives 10^34, which still fits the unsigned 128-bit magnitude (about 3.4 *
// 10^38).
constexpr double kHuge = 1.0e30;

// False for NaN, infinities and anything from kHuge up, leaving m as it was; the caller then
// prints the number without the pattern.
bool magnitudeOf(double d, Magnitude* m)
{
    if (!std::isfinite(d) || std::fabs(d) >= kHuge)
        return false;
    // In this range the double takes the Currency conversion, so that a double and a Currency made
    // from it print alike.
    if (std::fabs(d) < kCurrencyLimit) {
        *m = magnitudeOf(Currency::fromDouble(d));
        return true;
    }
    m->negative = d < 0;
    // The cast cuts the fraction off, so the added 0.5 makes it round to the nearest
    // ten-thousandth.
    m->raw = static_cast<unsigned __int128>(std::fabs(static_cast<long double>(d)) * 10000.0L + 0.5L);
    return true;
}

QString digitsOf(unsigned __int128 n)
{
    // The loop below yields no digit at all for 0.
    if (n == 0)
        return QStringLiteral("0");
    QString s;
    while (n > 0) {
        s.prepend(QChar('0' + int(n % 10)));
        n /= 10;
    }
    return s;
}

unsigned __int128 pow10(int n)
{
    unsigned __int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// The magnitude in units of 10^-decimals, halves away from zero.
unsigned __int128 roundedUnits(unsigned __int128 raw, int decimals)
{
    // From four decimals up nothing is rounded away: 1.2345 (raw 12345) at six decimals becomes
    // 1234500 units.
    if (decimals >= 4)
        return raw * pow10(decimals - 4);
    // 2.705 at two decimals: raw 27050, div 100, (27050 + 50) / 100 = 271 units, shown as 2.71.
    // The sign is held apart, so adding half of div moves negative values away from zero too.
    const unsigned __int128 div = pow10(4 - decimals);
    return (raw + div / 2) / div;
}

// One section taken apart. "#,##0.0#" gives minInt 1, group and point set, minDec 1 and optDec 1,
// with empty prefix and suffix.
struct Pattern {
    QString prefix, suffix;
    int minInt = 0;
    bool group = false;
    bool point = false;
    int minDec = 0;
    int optDec = 0;
};

QString literalText(const QString& s)
{
    // A backslash hands over the next character as it is, even a quote; a backslash at the very
    // end has nothing to escape and stays. Other quotes are dropped.
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size())
            out += s[++i];
        else if (s[i] != '"')
            out += s[i];
    }
    return out;
}

Pattern parsePattern(const QString& p)
{
    Pattern np;
    auto isCore = [](QChar c) { return c == '#' || c == '0' || c == ',' || c == '.'; };
    // The outermost '#' or '0' outside quotes and escapes. What lies before them becomes the
    // prefix, what follows them the suffix.
    int first = -1, last = -1;
    bool quoted = false;
    for (int i = 0; i < p.size(); ++i) {
        if (p[i] == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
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
    // Without a digit character the whole section is literal text, as the zero section in
    // "0;-0;none".
    if (first < 0) {
        np.prefix = literalText(p);
        return np;
    }
    // The core may begin with a point (".00") and spans every pattern character.
    while (first > 0 && isCore(p[first - 1]) && (first < 2 || p[first - 2] != '\\'))
        --first;
    // The walk back above stops at an escaped character, so in "\.00" the point stays in the
    // prefix as text.
    np.prefix = literalText(p.left(first));
    np.suffix = literalText(p.mid(last + 1));
    const QString core = p.mid(first, last - first + 1);
    // Only the first point divides the core. Required and optional digits are then merely counted,
    // so their order within each part has no effect.
    const qsizetype dot = core.indexOf('.');
    const QString ip = dot < 0 ? core : core.left(dot);
    const QString dp = dot < 0 ? QString() : core.mid(dot + 1);
    np.point = dot >= 0;
    np.group = ip.contains(',');
    np.minInt = int(ip.count('0'));
    np.minDec = int(dp.count('0'));
    np.optDec = int(dp.count('#'));
    return np;
}

QString formatSection(const Magnitude& m, const Pattern& np, bool withSign, NumberStyle style)
{
    const int decimals = np.minDec + np.optDec;
    // Rounding comes before any digit is laid out, so a carry reaches the integer part: 9.995 with
    // "0.00" is 1000 units and prints "10.00".
    const unsigned __int128 units = roundedUnits(m.raw, decimals);
    // Judged after rounding, so that -0.4 with "#,##0" prints "0" and not "-0".
    const bool zero = units == 0;
    const int minInt = style.leadingDigit ? std::max(1, np.minInt) : np.minInt;
    // No digit is required, so a zero shows only the literal text. The leadingDigit style raises
    // minInt to 1 and so never ends here.
    if (zero && minInt == 0 && np.minDec == 0)
        return np.prefix + np.suffix;

    QString digits = digitsOf(units);
    // Pads until one integer digit stands before the decimals: 5 units at two decimals become
    // "005", split into "0" and "05".
    if (digits.size() <= decimals)
        digits = QString(decimals - digits.size() + 1, '0') + digits;
    QString ip = digits.left(digits.size() - decimals);
    QString dp = digits.mid(digits.size() - decimals);
    // Optional decimals drop their trailing zeros; a point without decimals goes.
    while (dp.size() > np.minDec && dp.endsWith('0'))
        dp.chop(1);
    // The integer part: leading zeros down to the required digits.
    while (ip.size() > minInt && ip.startsWith('0'))
        ip.remove(0, 1);
    // Padding precedes grouping, so added zeros are grouped as well: 12 with "0,000" gives "0012",
    // then "0,012".
    while (ip.size() < minInt)
        ip.prepend('0');
    // Runs from right to left, so an inserted comma does not shift the places still to come:
    // "1234567", "1234,567", "1,234,567".
    if (np.group)
        for (qsizetype i = ip.size() - 3; i > 0; i -= 3)
            ip.insert(i, ',');
    QString out = ip;
    if (np.point && !dp.isEmpty())
        out += '.' + dp;
    // The sign goes between prefix and digits: -500 with "¥#,##0" prints "¥-500", a form
    // canonicalNumber reads back.
    if (withSign && m.negative && !zero)
        out.prepend('-');
    return np.prefix + out + np.suffix;
}

QString normalPattern(const QString& pattern)
{
    // Trimmed for the comparison only; other patterns are returned with their blanks, which print
    // as literal text. An empty result tells the callers to print the plain number.
    const QString f = pattern.trimmed();
    if (f.compare(QLatin1String("standard"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("#,##0.00");
    if (f.compare(QLatin1String("general number"), Qt::CaseInsensitive) == 0)
        return QString();
    return pattern;
}

QString formatMagnitude(const Magnitude& m, const QString& pattern, NumberStyle style)
{
    // The section is chosen by the value before rounding: 0.001 with "0.00;-0.00;none" takes the
    // first section and prints "0.00". The negative section gets no automatic sign, so it must
    // carry its own mark.
    const QStringList sections = pattern.split(';');
    if (sections.size() >= 3 && m.raw == 0)
        return formatSection(m, parsePattern(sections[2]), false, style);
    if (sections.size() >= 2 && m.negative && m.raw != 0)
        return formatSection(m, parsePattern(sections[1]), false, style);
    return formatSection(m, parsePattern(sections[0]), true, style);
}

// The text of a number in plain half-width form: full-width digits, signs,
// point and blanks made half-width, grouping commas and a yen sign in front
// dropped; empty when the text is no number.
QString canonicalNumber(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19)
            s += QChar('0' + (u - 0xFF10));
        else if (u == 0xFF0D || u == 0x2212 || u == 0x30FC)
            s += '-';
        else if (u == 0xFF0B)
            s += '+';
        else if (u == 0xFF0E)
            s += '.';
        else if (u == 0xFF45 || u == 0xFF25)
            s += 'e';
        else if (u == 0x3000)
            s += ' ';
        else if (u == ',' || u == 0xFF0C)
            continue;
        else
            s += c;
    }
    s = s.trimmed();
    // A yen sign before the amount ("\1,000", "¥-500").
    if (!s.isEmpty() && (s[0] == '\\' || s[0] == QChar(0x00A5) || s[0] == QChar(0xFFE5)))
        s = s.mid(1).trimmed();
    // One yen sign is dropped, and only in front of the sign: "¥-500" is read, while "-¥500" fails
    // in the scan below.
    if (s.isEmpty())
        return {};
    int i = 0;
    if (s[i] == '-' || s[i] == '+')
        ++i;
    // Counts digits on both sides of the point, so ".5" and "5." pass, but "." or a lone sign does
    // not.
    int mantissa = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c >= '0' && c <= '9') {
            ++mantissa;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (mantissa == 0)
        return {};
    // An exponent mark needs at least one digit after it; "1.5e" is no number.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+'))
            ++i;
        int exp = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            ++exp;
        if (exp == 0)
            return {};
    }
    // Anything left over, such as the unit in "12kg" or a blank between digits, makes the whole
    // text no number.
    return i == s.size() ? s : QString();
}

}  // namespace

// Looks at the first section only: "0.0;0.000" gives 1.
int PatternDecimals(const QString& pattern)
{
    const QString p = normalPattern(pattern).section(';', 0, 0);
    const Pattern np = parsePattern(p);
    return np.minDec + np.optDec;
}

QString PlainNumber(double value)
{
    // The bound keeps the cast well inside qint64. Whole numbers from 1.0e15 up take the other way
    // and may show an exponent.
    if (std::isfinite(value) && std::fabs(value) < 1.0e15 && value == std::floor(value))
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

Currency RoundHalfAway(Currency value, int decimals)
{
    if (decimals >= 4)
        return value;
    // Rounds the magnitude and puts the sign back last: -2.345 at two decimals is raw 23450, 235
    // units, raw 23500, so -2.35.
    const Magnitude m = magnitudeOf(value);
    const unsigned __int128 units = roundedUnits(m.raw, decimals);
    const std::int64_t raw = static_cast<std::int64_t>(units * pow10(4 - decimals));
    return Currency::fromRaw(m.negative ? -raw : raw);
}

QString FormatNumber(Currency value, const QString& pattern, NumberStyle style)
{
    const QString p = normalPattern(pattern);
    if (p.isEmpty())
        return value.toPlain();
    return formatMagnitude(magnitudeOf(value), p, style);
}

QString FormatNumber(const QVariant& value, const QString& pattern, NumberStyle style)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Tested apart from the switch, since the id of a registered type is looked up at run time and
    // cannot be a case label.
    if (value.typeId() == qMetaTypeId<Currency>())
        return FormatNumber(value.value<Currency>(), pattern, style);
    const QString p = normalPattern(pattern);
    Magnitude m;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool: {
        const bool unsignedType = value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::UInt;
        // Integers are carried in 128 bits instead of a double, so all digits of a 64-bit value
        // survive, also after the scaling by 10,000. Unsigned types need their own reading, or
        // values from 2^63 up would turn negative.
        const Int128 n = value.typeId() == QMetaType::Bool ? (value.toBool() ? -1 : 0)
                         : unsignedType                   ? Int128(value.toULongLong())
                                                          : Int128(value.toLongLong());
        if (p.isEmpty())
            return digitsOf(static_cast<unsigned __int128>(n < 0 ? -n : n)).prepend(n < 0 ? "-" : "");
        m.negative = n < 0;
        m.raw = static_cast<unsigned __int128>(n < 0 ? -n : n) * 10000;
        return formatMagnitude(m, p, style);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // A double without a usable magnitude ignores the pattern.
        if (p.isEmpty() || !magnitudeOf(d, &m))
            return PlainNumber(d);
        return formatMagnitude(m, p, style);
    }
    default:
        break;
    }
    const QString text = value.toString();
    if (p.isEmpty())
        return text;
    Currency c;
    // Currency comes first because it is built from the decimal digits; a double serves only texts
    // the Currency reader refuses, such as those with more than 14 integer digits.
    if (ParseNumber(text, &c))
        return formatMagnitude(magnitudeOf(c), p, style);
    double d = 0;
    if (ParseNumber(text, &d) && magnitudeOf(d, &m))
        return formatMagnitude(m, p, style);
    return text;
}

bool ParseNumber(const QString& text, double* out)
{
    const QString s = canonicalNumber(text);
    if (s.isEmpty())
        return false;
    bool ok = false;
    const double d = s.toDouble(&ok);  // QString reads the C form, whatever the locale
    // Catches exponents out of range, such as "1e999".
    if (!ok || !std::isfinite(d))
        return false;
    if (out)
        *out = d;
    return true;
}

bool ParseNumber(const QString& text, Currency* out)
{
    QString s = canonicalNumber(text);
    if (s.isEmpty())
        return false;
    // A text with an exponent goes through a double, and the limit keeps the result in the range
    // of a Currency.
    if (s.contains('e') || s.contains('E')) {
        double d = 0;
        if (!ParseNumber(s, &d) || std::fabs(d) >= kCurrencyLimit)
            return false;
        if (out)
            *out = Currency::fromDouble(d);
        return true;
    }
    bool neg = false;
    if (s[0] == '-' || s[0] == '+') {
        neg = s[0] == '-';
        s = s.mid(1);
    }
    const qsizetype dot = s.indexOf('.');
    QString whole = dot < 0 ? s : s.left(dot);
    const QString frac = dot < 0 ? QString() : s.mid(dot + 1);
    // Leading zeros must not count towards the limit of 14 digits, which keeps the scaled value
    // below 10^18 and so inside 64 bits.
    while (whole.size() > 1 && whole.startsWith('0'))
        whole.remove(0, 1);
    if (whole.size() > 14)
        return false;
    const std::int64_t w = whole.isEmpty() ? 0 : whole.toLongLong();
    // The fraction is filled up to four digits: "1.5" gives "5000" and raw 15000.
    std::int64_t raw = w * Currency::kScale + (frac + QStringLiteral("0000")).left(4).toLongLong();
    // Four decimals, halves to even.
    if (frac.size() > 4) {
        // The digits cut off decide the rounding: "0.00005" is an exact half and stays at raw 0,
        // "0.00015" goes from 1 to the even 2, and "0.000051" lies beyond half and gives 1.
        const QString rest = frac.mid(4);
        const int first = rest.at(0).digitValue();
        bool beyondHalf = first > 5;
        if (first == 5)
            for (qsizetype i = 1; i < rest.size() && !beyondHalf; ++i)
                beyondHalf = rest.at(i) != '0';
        if (beyondHalf || (first == 5 && raw % 2 != 0))
            raw += 1;
    }
    // The sign is applied after the rounding, so a negative text rounds as its positive twin does.
    if (out)
        *out = Currency::fromRaw(neg ? -raw : raw);
    return true;
}

// Unlike in ParseNumber, out must not be null. It is written only on success.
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
    case QMetaType::Short: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return false;
        *out = d;
        return true;
    }
    case QMetaType::Bool:
        *out = value.toBool() ? -1.0 : 0.0;  // True counts -1
        return true;
    default:
        break;
    }
    if (value.typeId() == qMetaTypeId<Currency>()) {
        *out = value.value<Currency>().toDouble();
        return true;
    }
    return ParseNumber(value.toString(), out);
}

bool ToNumber(const QVariant& value, Currency* out)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == qMetaTypeId<Currency>()) {
        *out = value.value<Currency>();
        return true;
    }
    // Text goes straight to the Currency reader; by way of a double its decimals could shift
    // before the rounding.
    if (value.typeId() == QMetaType::QString)
        return ParseNumber(value.toString(), out);
    double d = 0;
    // The double serves as a range check; integers of the two types below are then converted from
    // their exact value.
    if (!ToNumber(value, &d) || std::fabs(d) >= kCurrencyLimit)
        return false;
    *out = value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int
               ? Currency::fromLong(value.toLongLong())
               : Currency::fromDouble(d);
    return true;
}

QColor WinColor(qint64 bgr)
{
    // Bits above the low 24 are dropped: 0x0080FF gives red 255, green 128 and blue 0.
    const quint32 v = quint32(bgr) & 0xFFFFFFu;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint64 WinRgb(const QColor& c)
{
    return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16);
}

int twipsToPixels(double twips, const QWidget* w)
{
    const QScreen* s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    // Without any screen 96 dots per inch are assumed, where 15 twips make one pixel. The
    // horizontal resolution is used for lengths in both directions.
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    return int(std::lround(TwipsToDots(twips, dpi)));
}

}  // namespace vk::sys
