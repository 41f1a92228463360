#pragma once
// Numbers as the user sees them: the one formatter of the number patterns
// and the one number reader, shared by the grid, the input boxes, the report
// kit and the print pipeline, so that the screen and the paper never show an
// amount differently. Beside them the Windows colour numbers and twips.
//
// Rounding: a value is first read into a Currency (rounded to four decimals),
// then rounded to the decimals the pattern shows, halves away from zero on
// that exact decimal value: 18,032,797.705 shows "18,032,797.71", -2.5 with
// "#,##0" shows "-3".
#include "platform/sys/Currency.h"

#include <QColor>
#include <QString>
#include <QVariant>

class QWidget;

namespace vk::sys {

// Options of a formatting.
struct NumberStyle {
    // The integer part always shows at least one digit, also where the
    // pattern has only optional ones: a number box shows 0 for a zero value,
    // as an empty box means no value at all.
    bool leadingDigit = false;
};

// Formats a value by a number pattern: '0' a required digit, '#' an
// optional one, ',' in the integer part groups thousands, '.' the decimal
// point; other characters print as they stand ('\' escapes one, "..." quotes
// a text). "#,###" and "###,###,###,###" print nothing for a value that rounds
// to 0; "#,##0" prints "0"; "#,##0.00" two decimals; "#,##0.##" up to two
// ("12.5", "12"); "00" pads to two digits. Sections "positive;negative;zero"
// choose by the value's sign (the negative section prints without a sign).
// "standard" is "#,##0.00"; an empty pattern or "general number" gives the
// plain number. A Null gives an empty text; a numeric text ("1,200.00",
// full-width digits) is read as its number; any other text passes unchanged.
QString FormatNumber(Currency value, const QString& pattern, NumberStyle style = {});
QString FormatNumber(const QVariant& value, const QString& pattern, NumberStyle style = {});

// The most decimals a pattern shows ("#,##0.00" and "standard": 2, "#,##0.#": 1).
int PatternDecimals(const QString& pattern);

// The plain text of a number: a whole number without decimals ("1200"),
// otherwise up to fifteen significant digits ("1234.5").
QString PlainNumber(double value);

// The value rounded to the decimals given, halves away from zero (the rule
// the formatter uses).
Currency RoundHalfAway(Currency value, int decimals);

// Reads a number typed or kept as text: blanks around it (half- and
// full-width), thousands separators, full-width digits, signs and points, a
// leading yen sign ("\", "¥", "￥") and an exponent ("1.5e3") are accepted.
// False, leaving out alone, when the text is not a number (or, for a
// Currency, lies outside its range). A Currency is rounded to four
// decimals, halves to even, as the currency type converts.
bool ParseNumber(const QString& text, double* out);
bool ParseNumber(const QString& text, Currency* out);

// A value's number, when it has one: numbers, True (-1) and False
// (0), numeric texts as ParseNumber reads them. False for Null and other
// texts.
bool ToNumber(const QVariant& value, double* out);
bool ToNumber(const QVariant& value, Currency* out);

// Colours stored as Windows RGB numbers: 0x00BBGGRR, red in the low byte.
QColor WinColor(qint64 bgr);
qint64 WinRgb(const QColor& c);

// Twips: 1440 to the inch, 20 to the point.
inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kTwipsPerPoint = 20.0;
// Twips in device dots at a resolution of dpi dots per inch.
constexpr double TwipsToDots(double twips, double dpi) { return twips * dpi / kTwipsPerInch; }
constexpr double MmToTwips(double mm) { return mm * kTwipsPerInch / 25.4; }
// Twips in whole pixels of the screen of a widget (or of the primary screen),
// rounded to the nearest pixel.
int twipsToPixels(double twips, const QWidget* w = nullptr);

}  // namespace vk::sys
