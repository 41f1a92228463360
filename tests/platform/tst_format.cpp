// The one formatter and number reader of the program, the Windows colour
// numbers and twips. The table of support/FormatCases.h runs here against the
// formatter itself and in the grid, input, report and layout tests through
// each part that shows a number.
#include "platform/sys/Format.h"
#include "platform/sys/TextFit.h"
#include "support/FormatCases.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QtTest>

using vk::Currency;

// Checks how numbers become text, how text becomes numbers, and how colours and twips convert, by
// comparing the helpers of vk::sys with fixed expected values. Qt Test runs the private slots one
// after another; a slot with a _data partner is run once per row of that partner, and picks up the
// row's columns by name with QFETCH. The slots share no state, so each can run alone. Money is
// compared through the raw integer of a Currency, which counts ten-thousandths, so those checks
// are exact; the measures in double are compared within a small tolerance.
class TestFormat : public QObject {
    Q_OBJECT
private slots:
    void sharedTable_data();
    void sharedTable();
    void patterns_data();
    void patterns();
    void currencyValuesRoundOnTheirDecimals_data();
    void currencyValuesRoundOnTheirDecimals();
    void patternDecimals();
    void parsing_data();
    void parsing();
    void windowsColours();
    void twipsToDots_data();
    void twipsToDots();
    void twipsToPixels_data();
    void twipsToPixels();
    void millimetres();
    void condensedTextFitsItsBox();
};

void TestFormat::sharedTable_data()
{
    // The shared table has to supply the columns value, pattern, printed and boxed with the types
    // fetched in sharedTable(), because QFETCH looks them up by name and type at run time.
    vktest::AddFormatRows();
}

void TestFormat::sharedTable()
{
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, printed);
    QFETCH(QString, boxed);
    QCOMPARE(vk::sys::FormatNumber(value, pattern), printed);
    // The same value and pattern may give two texts: the call without options is held to the
    // printed column, the call with leadingDigit to the boxed one.
    QCOMPARE(vk::sys::FormatNumber(value, pattern, {.leadingDigit = true}), boxed);
    // A Currency of the value shows the same.
    Currency c;
    // Values that ToNumber refuses, so that no Currency exists for them, are checked only as the
    // variant above.
    if (vk::sys::ToNumber(value, &c))
        QCOMPARE(vk::sys::FormatNumber(c, pattern), printed);
}

// The rest of the pattern language, and values of every kind.
void TestFormat::patterns_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    // Expected texts are those of FormatNumber without options, so 0.5 under "#,###.##" is ".5"
    // here, with no zero before the point.
    QTest::addColumn<QString>("expected");
    QTest::newRow("numeric text") << QVariant("2.50") << "#,##0.00" << "2.50";
    QTest::newRow("grouped text") << QVariant("1,200.00") << "#,###" << "1,200";
    QTest::newRow("full-width text") << QVariant("３０００") << "#,###" << "3,000";
    // Text that cannot be read as a number comes back unchanged, whatever the pattern asks for.
    QTest::newRow("text that is no number") << QVariant(QString::fromUtf8("式")) << "#,###" << QString::fromUtf8("式");
    // Blanks are not taken for zero, which this pattern would show as "00".
    QTest::newRow("blanks pass") << QVariant("  ") << "00" << "  ";
    QTest::newRow("empty text") << QVariant(QString()) << "#,##0.00" << "";
    QTest::newRow("no pattern: whole") << QVariant(1200.0) << "" << "1200";
    QTest::newRow("no pattern: fraction") << QVariant(1234.5) << "" << "1234.5";
    QTest::newRow("general number") << QVariant(0.125) << "General Number" << "0.125";
    QTest::newRow("no pattern: integer") << QVariant(qlonglong(-42)) << "" << "-42";
    QTest::newRow("True is -1") << QVariant(true) << "0" << "-1";
    // The third section serves zero alone; here it is a bare literal, so no digit is printed.
    QTest::newRow("sections: zero") << QVariant(0) << "#,##0;(#,##0);-" << "-";
    // The negative section brings its own marking: -12 gives "(12)", with no minus sign added to
    // the parentheses.
    QTest::newRow("sections: negative") << QVariant(-12) << "#,##0;(#,##0)" << "(12)";
    QTest::newRow("sections: positive") << QVariant(12) << "#,##0;(#,##0)" << "12";
    // After C++ unescaping the pattern is \\#,##0: the first backslash escapes the second, which
    // is then printed as a plain character before 1,500.
    QTest::newRow("escaped literal") << QVariant(1500) << "\\\\#,##0" << "\\1,500";
    QTest::newRow("quoted literal") << QVariant(3) << "#,##0\" 個\"" << QString::fromUtf8("3 個");
    // Without a negative section the minus sign goes between the literal prefix and the digits,
    // not in front of the prefix.
    QTest::newRow("negative after prefix") << QVariant(-5000) << "\\\\#,##0" << "\\-5,000";
    QTest::newRow("leading point") << QVariant(0.5) << ".00" << ".50";
    QTest::newRow("optional only") << QVariant(0.5) << "#,###.##" << ".5";
    QTest::newRow("one decimal of a size") << QVariant(10.5) << "0.#" << "10.5";
    // When the optional decimal is empty the point goes as well: 16 and not "16.".
    QTest::newRow("whole size") << QVariant(16.0) << "0.#" << "16";
    QTest::newRow("more decimals than kept") << QVariant(1.5) << "0.000000" << "1.500000";
    // A Currency's 64-bit count of ten-thousandths ends near 9.2e14, so this value can only be
    // formatted as a double and must not be forced through a Currency.
    QTest::newRow("beyond a Currency") << QVariant(1.0e20) << "#,##0" << "100,000,000,000,000,000,000";
    QTest::newRow("thirteen digits") << QVariant(9999999999999.0) << "#,##0" << "9,999,999,999,999";
    // The raw value is 18032797.7050, an exact half at the second decimal, and it rounds away from
    // zero to .71.
    QTest::newRow("Currency value") << QVariant::fromValue(Currency::fromRaw(180327977050)) << "#,##0.00"
                                    << "18,032,797.71";
}

void TestFormat::patterns()
{
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(vk::sys::FormatNumber(value, pattern), expected);
}

// A Currency already holds four decimals exactly: halves of the decimals
// shown round away from zero, whatever the digit before them.
void TestFormat::currencyValuesRoundOnTheirDecimals_data()
{
    // Both raw and rounded count ten-thousandths. For n decimals the rounding step is 10^(4-n):
    // 10000 for none, 100 for two, 1 for four.
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<qint64>("rounded");
    QTest::newRow("0.5 up") << qint64(5000) << 0 << qint64(10000);
    QTest::newRow("1.5 up") << qint64(15000) << 0 << qint64(20000);
    // 2.5 lies halfway between 20000 and 30000; rounding to even would give 20000, so this row
    // tells the two rules apart.
    QTest::newRow("2.5 up, not to even") << qint64(25000) << 0 << qint64(30000);
    QTest::newRow("-2.5 away") << qint64(-25000) << 0 << qint64(-30000);
    QTest::newRow("0.4999 down") << qint64(4999) << 0 << qint64(0);
    // With a step of 100, 1250 lies halfway between 1200 and 1300 and goes up; its negative below
    // goes to -1300, not towards zero.
    QTest::newRow("0.125 to 0.13") << qint64(1250) << 2 << qint64(1300);
    QTest::newRow("-0.125 to -0.13") << qint64(-1250) << 2 << qint64(-1300);
    QTest::newRow("four decimals stay") << qint64(12345) << 4 << qint64(12345);
}

void TestFormat::currencyValuesRoundOnTheirDecimals()
{
    QFETCH(qint64, raw);
    QFETCH(int, decimals);
    QFETCH(qint64, rounded);
    QCOMPARE(vk::sys::RoundHalfAway(Currency::fromRaw(raw), decimals).raw(), rounded);
}

void TestFormat::patternDecimals()
{
    // Places after the point count whether they are required (0) or optional (#), and a named
    // format has a count of its own, found here in lower case.
    QCOMPARE(vk::sys::PatternDecimals("#,##0.00"), 2);
    QCOMPARE(vk::sys::PatternDecimals("standard"), 2);
    QCOMPARE(vk::sys::PatternDecimals("#,##0.##"), 2);
    QCOMPARE(vk::sys::PatternDecimals("0.#"), 1);
    QCOMPARE(vk::sys::PatternDecimals("#,###,###,###"), 0);
    // Only the first section decides: one decimal, although the negative section has three.
    QCOMPARE(vk::sys::PatternDecimals("#,##0.0;(#,##0.000)"), 1);
    QCOMPARE(vk::sys::PatternDecimals(""), 0);
}

void TestFormat::parsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("number");
    QTest::addColumn<qint64>("raw");  // the Currency read, in ten-thousandths
    QTest::newRow("plain") << "1234" << true << 1234.0 << qint64(12340000);
    QTest::newRow("grouped") << "1,234,567.5" << true << 1234567.5 << qint64(12345675000);
    QTest::newRow("blanks") << "  -12 " << true << -12.0 << qint64(-120000);
    // The wide blank, minus sign, comma, digits and point must all be read like their ASCII forms.
    QTest::newRow("full-width") << QString::fromUtf8("　－１，２３４．５") << true << -1234.5 << qint64(-12345000);
    // A backslash in front is accepted as a yen mark, since Japanese Windows fonts draw that
    // character as a yen sign; in the next row the minus sign follows the mark.
    QTest::newRow("yen backslash") << "\\1,000" << true << 1000.0 << qint64(10000000);
    QTest::newRow("yen sign negative") << QString::fromUtf8("¥-5,000") << true << -5000.0 << qint64(-50000000);
    QTest::newRow("full-width yen") << QString::fromUtf8("￥300") << true << 300.0 << qint64(3000000);
    QTest::newRow("plus") << "+7" << true << 7.0 << qint64(70000);
    QTest::newRow("point first") << ".5" << true << 0.5 << qint64(5000);
    QTest::newRow("point last") << "5." << true << 5.0 << qint64(50000);
    QTest::newRow("exponent") << "1.5e3" << true << 1500.0 << qint64(15000000);
    // Reading into a Currency rounds halves to even, unlike RoundHalfAway: 0.00005 is 0.5 of a
    // unit and becomes 0, while 0.00015 is 1.5 units and becomes 2.
    QTest::newRow("fifth decimal half to even") << "0.00005" << true << 0.00005 << qint64(0);
    QTest::newRow("fifth decimal half, odd") << "0.00015" << true << 0.00015 << qint64(2);
    QTest::newRow("fifth decimal above half") << "0.000051" << true << 0.000051 << qint64(1);
    QTest::newRow("binary half below") << "18032797.705" << true << 18032797.705 << qint64(180327977050);
    // In the refused rows the number and raw columns are only fillers; parsing() does not look at
    // them when ok is false.
    QTest::newRow("letters") << "12a" << false << 0.0 << qint64(0);
    QTest::newRow("two points") << "1.2.3" << false << 0.0 << qint64(0);
    QTest::newRow("sign alone") << "-" << false << 0.0 << qint64(0);
    QTest::newRow("point alone") << "." << false << 0.0 << qint64(0);
    QTest::newRow("empty") << "" << false << 0.0 << qint64(0);
    QTest::newRow("inner blank") << "1 000" << false << 0.0 << qint64(0);
    QTest::newRow("exponent without digits") << "1e" << false << 0.0 << qint64(0);
}

void TestFormat::parsing()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, number);
    QFETCH(qint64, raw);
    // No row reads as -1, so finding -1 afterwards proves that a refused text left the output
    // untouched.
    double d = -1;
    QCOMPARE(vk::sys::ParseNumber(text, &d), ok);
    Currency c = Currency::fromRaw(-1);
    QCOMPARE(vk::sys::ParseNumber(text, &c), ok);
    if (ok) {
        QCOMPARE(d, number);
        QCOMPARE(c.raw(), raw);
    } else {
        QCOMPARE(d, -1.0);  // left alone
        QCOMPARE(c.raw(), qint64(-1));
    }
    // The currency type reads numbers with the same reader.
    Currency viaType;
    QCOMPARE(Currency::parse(text, &viaType), ok);
    // A Currency beyond its range is refused, not wrapped.
    Currency big;
    // This text times 10000 is about 1.2e21, far above the 64-bit limit of about 9.2e18.
    QVERIFY(!vk::sys::ParseNumber(QStringLiteral("123456789012345678"), &big));
}

void TestFormat::windowsColours()
{
    // 0x00BBGGRR: red in the low byte.
    QCOMPARE(vk::sys::WinColor(0x0000FF), QColor(255, 0, 0));
    QCOMPARE(vk::sys::WinColor(0xFF0000), QColor(0, 0, 255));
    // Three different bytes show any mix-up of the order: 0x47 is blue, 0x50 green and 0x34 red.
    QCOMPARE(vk::sys::WinColor(0x475034), QColor(0x34, 0x50, 0x47));
    QCOMPARE(vk::sys::WinColor(0xE0E0E0), QColor(0xE0, 0xE0, 0xE0));
    QCOMPARE(vk::sys::WinRgb(QColor(0x34, 0x50, 0x47)), qint64(0x475034));
    // 205 * 65536 + 209 * 256 + 209 = 13488593.
    QCOMPARE(vk::sys::WinRgb(QColor(209, 209, 205)), qint64(13488593));
    // Only the three colour bytes count.
    QCOMPARE(vk::sys::WinColor(0x7F0000FFLL), QColor(255, 0, 0));
    // The round trip holds for values within 24 bits; anything above them is dropped by WinColor
    // and could not come back.
    for (qint64 v : {qint64(0), qint64(0xFFFFFF), qint64(8421631), qint64(0x123456)})
        QCOMPARE(vk::sys::WinRgb(vk::sys::WinColor(v)), v);
}

// Twips on devices of several resolutions: 1440 twips are one inch, so a
// twip is dpi / 1440 dots.
void TestFormat::twipsToDots_data()
{
    QTest::addColumn<double>("twips");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("dots");
    QTest::newRow("an inch on a 96 dpi screen") << 1440.0 << 96.0 << 96.0;
    // 567 * 300 / 1440 = 118.125: the fraction is kept, and rounding is left to twipsToPixels.
    QTest::newRow("a centimetre at 300 dpi") << 567.0 << 300.0 << 118.125;
    QTest::newRow("a centimetre at 600 dpi") << 567.0 << 600.0 << 236.25;
    QTest::newRow("a centimetre at 96 dpi") << 567.0 << 96.0 << 37.8;
    QTest::newRow("ten inches in points") << 14400.0 << 72.0 << 720.0;
    QTest::newRow("twips as they are") << 567.0 << 1440.0 << 567.0;
    QTest::newRow("A4 width at 120 dpi") << 11906.0 << 120.0 << 992.1666666666666;
    QTest::newRow("a negative offset") << -283.0 << 300.0 << -58.958333333333336;
    QTest::newRow("nothing") << 0.0 << 600.0 << 0.0;
}

void TestFormat::twipsToDots()
{
    QFETCH(double, twips);
    QFETCH(double, dpi);
    QFETCH(double, dots);
    const double got = vk::sys::TwipsToDots(twips, dpi);
    QVERIFY2(qAbs(got - dots) < 1e-9, qPrintable(QString::number(got, 'f', 9)));
}

// Whole pixels of the screen (the test platform's 96 dots an inch): the
// nearest pixel, halves away from zero.
void TestFormat::twipsToPixels_data()
{
    // At 96 dots an inch a pixel is 15 twips, so 22.5 twips are 1.5 pixels and give 2, while 7.4
    // twips are 0.49 and give 0.
    QTest::addColumn<double>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("an inch") << 1440.0 << 96;
    QTest::newRow("1700 twips: 113.33") << 1700.0 << 113;
    QTest::newRow("a centimetre: 37.8") << 567.0 << 38;
    QTest::newRow("a pixel and a half") << 22.5 << 2;
    QTest::newRow("just below a half") << 7.4 << 0;
    QTest::newRow("a negative half") << -22.5 << -2;
    QTest::newRow("nothing") << 0.0 << 0;
    QTest::newRow("a millimetre") << 56.7 << 4;
}

void TestFormat::twipsToPixels()
{
    QFETCH(double, twips);
    QFETCH(int, pixels);
    QWidget w;
    // The expected pixels hold only for 15 twips a pixel, so another resolution skips the row
    // instead of failing it.
    if (w.screen()->logicalDotsPerInchX() != 96)
        QSKIP("written for a screen of 96 dots an inch (the offscreen platform)");
    QCOMPARE(vk::sys::twipsToPixels(twips, &w), pixels);
    QCOMPARE(vk::sys::twipsToPixels(twips), pixels);  // the primary screen
}

void TestFormat::millimetres()
{
    // The result stays fractional: 210 / 25.4 * 1440 = 11905.5118, not the whole 11906. The
    // expected figures have four decimals, hence the wider tolerance.
    QVERIFY(qAbs(vk::sys::MmToTwips(210) - 11905.5118) < 1e-3);
    QVERIFY(qAbs(vk::sys::MmToTwips(297) - 16837.7953) < 1e-3);
    QVERIFY(qAbs(vk::sys::MmToTwips(25.4) - 1440) < 1e-9);
}

// The drawing helper condenses a wide text to its box and leaves a text that
// fits as it is.
void TestFormat::condensedTextFitsItsBox()
{
    QImage img(200, 40, QImage::Format_RGB32);
    // A new QImage has undefined pixels; without the fill the search for dark ink below would find
    // leftovers.
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPixelSize(16);
    p.setFont(f);
    p.setPen(Qt::black);
    const QString text = QStringLiteral("1,018,646,681");
    // Measured for the image itself, so that the width matches the resolution the text is painted
    // at.
    const double width = QFontMetricsF(f, &img).horizontalAdvance(text);
    // The box is cut to 60% of the measured width, so the expected scale is 0.6 whatever the
    // font's real widths are.
    const QRectF box(20, 5, width * 0.6, 30);
    const double scale = vk::sys::DrawCondensedText(p, box, Qt::AlignRight | Qt::AlignVCenter, text);
    p.end();
    QVERIFY(qAbs(scale - 0.6) < 1e-6);
    // The ink lies inside the box.
    int left = -1, right = -1;
    // Columns are walked from left to right: the first with a dark pixel sets left, the last one
    // sets right. The threshold leaves out the pale edges of smoothed glyphs.
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 128) {
                if (left < 0)
                    left = x;
                right = x;
            }
    // Also fails when nothing was drawn, as left is then still -1 and the box starts at 20. One
    // pixel of slack is allowed on the right.
    QVERIFY(left >= int(box.left()) && right <= int(box.right()) + 1);
    // The ink must also nearly fill the box, which catches a text squeezed too far or cut short.
    QVERIFY(right - left > box.width() * 0.8);
    // A text of 50 in a room of 100 is never widened, so the scale stops at 1; 200 in 100 gives
    // one half.
    QCOMPARE(vk::sys::CondenseScale(50, 100), 1.0);
    QCOMPARE(vk::sys::CondenseScale(200, 100), 0.5);
}

// Supplies main() with the application object that the fonts, the widget and the screen lookups
// above need.
QTEST_MAIN(TestFormat)
#include "tst_format.moc"
