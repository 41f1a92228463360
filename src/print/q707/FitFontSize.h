#pragma once
// Text fitting of the shared module: the largest point size, from 12 down to
// 5, at which a text fits a box of a given width in millimetres, estimated
// without a font from the text's characters. The characters are sorted into
// ten classes by their Shift_JIS (CP932) form and the printed width at a size
// is the sum of the class counts times the class's average width at that
// size (CharWidthTable).
//
// The caller sets FitText, FitWidth and FitLineMode, calls GetFitFontSize and
// reads FitFontSize:
//
//   FitText = name; FitWidth = 68; FitLineMode = 0;
//   GetFitFontSize();
//   box->font.size = FitFontSize;
//
// Line modes: 0 and 1 fit the text on one line of FitWidth, 2 on two lines
// (within twice FitWidth); any other mode fits nowhere and keeps 12. A width
// of 0 gives 12 at once. A text that fits at no size from 12 to 5 gets the
// smallest size, 5, so that it comes as near to its box as the sizes allow.
#include <QString>
#include <array>

extern QString FitText;     // the text to fit
extern double FitWidth;     // the box's width in millimetres
extern qint16 FitLineMode;  // 0, 1: one line; 2: two lines
extern qint16 FitFontSize;  // the result, 5 to 12 points

// The ten character classes, the columns of CharWidthTable (index 0 is
// column 1):
//  1 double-byte characters in none of the lists of 2 to 6 (kanji, full-width
//    signs, the kana those lists lack)
//  2 full-width capitals and signs   3 full-width small letters
//  4 katakana                         5 hiragana and the ideographic space
//  6 full-width digits                7 half-width katakana
//  8 single-byte capitals, signs and the blank
//  9 single-byte small letters       10 single-byte digits and the blank
constexpr int kCharClasses = 10;

struct CharWidthRow {
    qint16 size = 0;                           // points
    std::array<double, kCharClasses> width{};  // millimetres, by column
};
// Rows of the sizes 14, 13, 12, ..., 5: the row at position k is size 14 - k.
extern std::array<CharWidthRow, 10> CharWidthTable;

// Fills CharWidthTable with the average widths.
void InitCharWidthTable();
// Reads FitText, FitWidth and FitLineMode; writes FitFontSize.
void GetFitFontSize();

// The class counts of a text (index 0 is column 1). A single-byte blank
// counts in both columns 8 and 10; a single-byte character in none of their
// lists ("-", ".", "/") counts nowhere. A character outside CP932 counts as
// a double-byte character of column 1.
std::array<int, kCharClasses> CountCharClasses(const QString& text);
