#pragma once
// Value formats and colours of the report kit.
#include "platform/sys/Format.h"

#include <QString>

namespace vk::rpt {

// Bound values print through the one formatter of the program (the same as
// the screen's grid and number boxes): FormatNumber(value, "#,##0") and the
// like, ToNumber, and the Windows RGB colours WinColor and WinRgb.
using vk::sys::FormatNumber;
using vk::sys::ToNumber;
using vk::sys::WinColor;
using vk::sys::WinRgb;

// Text as printed: a backslash before an amount is the yen sign of the
// Japanese Windows fonts, so it prints as "¥"; CR LF and lone CR become LF.
QString PrintedText(const QString& s);

}  // namespace vk::rpt
