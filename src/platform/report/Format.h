#pragma once
// Value formats and colours of the report kit.
#include <QColor>
#include <QString>
#include <QVariant>

namespace vk::rpt {

// Formats a value with a number pattern of the old kind ("#,##0", "#,###",
// "#,##0.00", "###,###,###,###", "00", "0.0#", sections "pos;neg;zero").
// '0' is a required digit, '#' an optional one, ',' in the integer part
// groups thousands, '.' is the decimal point; other characters are printed as
// they stand. Values are rounded half away from zero to the decimals shown.
// A pattern without a required digit prints nothing for a value that rounds
// to 0 ("#,###" and "###,###,###,###" leave 0 empty).
// A Null gives an empty text; a text that is not a number passes through
// unchanged; a numeric text ("1,200.00") is read as its number. An empty
// pattern gives the value's plain text.
QString FormatNumber(const QVariant& value, const QString& pattern);

// A value's number, when it has one (numeric values and numeric texts,
// thousands separators allowed).
bool ToNumber(const QVariant& value, double* out);

// Windows RGB numbers (0x00BBGGRR) to colours and back.
QColor WinColor(qint64 rgb);
qint64 WinRgb(const QColor& c);

// Text as printed: a backslash before an amount is the yen sign of the
// Japanese Windows fonts, so it prints as "¥"; CR LF and lone CR become LF.
QString PrintedText(const QString& s);

}  // namespace vk::rpt
