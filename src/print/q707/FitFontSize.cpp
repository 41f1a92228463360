#include "print/q707/FitFontSize.h"

#include "platform/sys/Sys.h"

#include <memory>

QString FitText;
double FitWidth = 0;
qint16 FitLineMode = 0;
qint16 FitFontSize = 12;
std::array<CharWidthRow, 10> CharWidthTable;

namespace {

// The lists of the columns 2 to 6 and 8 to 10, compared character by
// character with case. They are the system's own lists, gaps and repeats
// included: column 2 holds Ｇ twice and no Ｍ; the kana lists hold じ, ず
// (ジ, ズ) twice and lack ぢ, づ, the ば and ら rows, the small っ ゃ ゅ ょ ゎ
// and ゐ (and their katakana, and ヴ ヵ ヶ ー), which therefore count in
// column 1; the ideographic space closes the lists of 5 and 6 and column 5
// takes it first.
const QString kList2 = QStringLiteral("ＡＢＣＤＥＦＧＨＩＧＪＫＬＮＯＰＱＲＳＴＵＶＷＸＹＺ！＃＄％＆’（）＝");
const QString kList3 = QStringLiteral("ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｑｐｒｓｔｕｖｗｘｙｚ");
const QString kList4 = QStringLiteral(
    "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨワヱヲンァィゥェォガギグゲゴザ"
    "ジズゼゾダジズデドパピプペポ");
const QString kList5 = QStringLiteral(
    "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよわゑをんぁぃぅぇぉがぎぐげござ"
    "じずぜぞだじずでどぱぴぷぺぽ　");
const QString kList6 = QStringLiteral("０１２３４５６７８９　");
const QString kList8 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ#$%&'()=~! ");
const QString kList9 = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
const QString kList10 = QStringLiteral("0123456789 ");

// The order in which the widths are added up, by column (1-based).
constexpr int kSumOrder[kCharClasses] = {1, 5, 4, 2, 3, 6, 7, 10, 8, 9};

// What the lists make of one character of the basic plane: for a
// double-byte character the column it counts in; for a single-byte one a set
// of bits, one per list of the columns 8, 9 and 10 that holds it.
struct CharTable {
    enum : quint8 { Unknown = 0, DoubleByte = 0x10, SingleByte = 0x20, HalfKana = 0x40 };
    enum : quint8 { In8 = 1, In9 = 2, In10 = 4 };  // single-byte list bits
    std::array<quint8, 0x10000> entry{};

    CharTable()
    {
        // Double-byte lists: the first list that holds a character decides,
        // tried in the order of the columns 5, 4, 2, 3, 6.
        const std::pair<const QString*, int> lists[] = {{&kList5, 5}, {&kList4, 4}, {&kList2, 2},
                                                        {&kList3, 3}, {&kList6, 6}};
        for (auto it = std::rbegin(lists); it != std::rend(lists); ++it) {
            for (QChar c : *it->first)
                entry[c.unicode()] = quint8(DoubleByte | it->second);
        }
        for (char16_t u = 0; u < 0x80; ++u) {
            quint8 bits = SingleByte;
            if (kList8.contains(QChar(u)))
                bits |= In8;
            if (kList9.contains(QChar(u)))
                bits |= In9;
            if (kList10.contains(QChar(u)))
                bits |= In10;
            entry[u] = bits;
        }
        for (char16_t u = 0xFF61; u <= 0xFF9F; ++u)
            entry[u] = HalfKana;
    }

    // The entry of a character, learning its CP932 width on first sight.
    quint8 of(QChar c)
    {
        quint8& e = entry[c.unicode()];
        if (e == Unknown)
            e = vk::sys::IsHalfWidth(c) ? quint8(SingleByte) : quint8(DoubleByte | 1);
        return e;
    }
};

CharTable& charTable()
{
    static const std::unique_ptr<CharTable> table = std::make_unique<CharTable>();
    return *table;
}

bool fits(double sum, double width, int lineMode)
{
    switch (lineMode) {
    case 0:
    case 1:
        return width > sum;
    case 2:
        return width * 2 > sum;
    default:
        return false;
    }
}

}  // namespace

void InitCharWidthTable()
{
    // Millimetres by column 1 to 10; the rows of the sizes 14 down to 5.
    static constexpr double widths[10][kCharClasses] = {
        {4.9, 3.6, 2.5, 4.3, 4.45, 3.0, 2.95, 3.05, 2.1, 2.45},     // 14
        {4.55, 3.35, 2.35, 4.0, 4.15, 2.8, 2.75, 2.85, 1.95, 2.25}, // 13
        {4.2, 3.1, 2.15, 3.7, 3.85, 2.6, 2.55, 2.65, 1.85, 2.1},    // 12
        {3.85, 2.85, 2.0, 3.4, 3.5, 2.4, 2.3, 2.4, 1.65, 1.9},      // 11
        {3.5, 2.55, 1.8, 3.1, 3.15, 2.2, 2.1, 2.2, 1.5, 1.75},      // 10
        {3.15, 2.3, 1.9, 2.8, 2.85, 2.0, 1.9, 2.0, 1.35, 1.55},     // 9 (column 3 as measured: 1.9)
        {2.8, 2.05, 1.45, 2.5, 2.55, 1.75, 1.7, 1.8, 1.25, 1.4},    // 8
        {2.45, 1.8, 1.25, 2.2, 2.25, 1.55, 1.5, 1.55, 1.05, 1.2},   // 7
        {2.1, 1.55, 1.1, 1.85, 1.85, 1.35, 1.3, 1.35, 0.9, 1.05},   // 6
        {1.75, 1.3, 0.9, 1.55, 1.6, 1.1, 1.05, 1.1, 0.75, 0.85},    // 5
    };
    for (int k = 0; k < 10; ++k) {
        CharWidthTable[k].size = qint16(14 - k);
        for (int c = 0; c < kCharClasses; ++c)
            CharWidthTable[k].width[c] = widths[k][c];
    }
}

std::array<int, kCharClasses> CountCharClasses(const QString& text)
{
    std::array<int, kCharClasses> n{};
    CharTable& table = charTable();
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            ++n[0];  // outside CP932: one wide character
            ++i;
            continue;
        }
        const quint8 e = table.of(c);
        if (e & CharTable::DoubleByte) {
            ++n[(e & 0x0F) - 1];
        } else if (e & CharTable::HalfKana) {
            ++n[6];
        } else {
            // Three tests of their own: a blank counts in 10 and in 8.
            if (e & CharTable::In10)
                ++n[9];
            if (e & CharTable::In8)
                ++n[7];
            if (e & CharTable::In9)
                ++n[8];
        }
    }
    return n;
}

void GetFitFontSize()
{
    FitFontSize = 12;
    if (FitWidth == 0)
        return;
    InitCharWidthTable();
    const std::array<int, kCharClasses> counts = CountCharClasses(FitText);
    const bool anyMode = FitLineMode == 0 || FitLineMode == 1 || FitLineMode == 2;
    // The rows of the sizes 12 (position 2) down to 5 (position 9).
    for (int k = 2; k < 10; ++k) {
        const CharWidthRow& row = CharWidthTable[k];
        double sum = 0;
        for (int column : kSumOrder)
            sum += counts[column - 1] * row.width[column - 1];
        if (fits(sum, FitWidth, FitLineMode)) {
            FitFontSize = row.size;
            return;
        }
    }
    // Too long for every size: the smallest comes nearest to the box.
    if (anyMode)
        FitFontSize = CharWidthTable[9].size;
}
