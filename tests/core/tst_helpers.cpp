// Rounding, tax rate, dates, input lengths, progress and the form stack.
#include "core/ModVok.h"
#include "platform/forms/Form.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Exercises the core helpers against tables of expected values and a few fixed call sequences. A
// table test fetches by column name the row that its _data function added, calls the helper and
// compares. The tax, progress and form stack helpers work on globals (JisyaRec, the Progress
// variables, FormStack), so those tests set the globals before the call, and the last two also
// read their results from them. The input length and stack tests use real widgets and forms, some
// of them shown on screen.
QString u(const char* s) { return QString::fromUtf8(s); }
// An invalid QVariant, used in the tax rows where the date is a database Null.
const QVariant Null;

// A stand-in for the estimate screen where the program's own is not linked in.
class StandInMitumori : public vk::Form {
public:
    // The form carries the same name under which the stack test registers its factory and looks it
    // up.
    StandInMitumori() : vk::Form("Mitumori") {}
};
}  // namespace

// Qt Test runs the private slots in the order declared here and feeds a slot X from X_data where
// there is one. A new test must be declared here under its exact name, or it does not run.
class TestHelpers : public QObject {
    Q_OBJECT
private slots:
    void rounding_data();
    void rounding();
    void roundingExactProducts_data();
    void roundingExactProducts();
    void roundingRange();

    void taxRate_data();
    void taxRate();

    void parseDate_data();
    void parseDate();
    void daysInMonth_data();
    void daysInMonth();
    void period_data();
    void period();
    void addDate_data();
    void addDate();
    void monthStartEnd_data();
    void monthStartEnd();
    void monthStartEndOfToday();

    void inputLength_data();
    void inputLength();

    void progress_data();
    void progress();

    void stackPushSix();
    void stackPopEmpty();
    void stackPushThenPop();
    void stackOddCalls();
};

// ---- rounding ---------------------------------------------------------------------

void TestHelpers::rounding_data()
{
    // Down cuts towards zero and up goes away from zero, so -1234.5 gives -1234 and -1235. Half
    // also moves away from zero: -12.5 becomes -13, not -12.
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<qint64>("expected");
    const QString down = u("切り捨て"), half = u("四捨五入"), up = u("切り上げ");
    QTest::newRow("1234.5 half") << 1234.5 << half << qint64(1235);
    QTest::newRow("1234.5 down") << 1234.5 << down << qint64(1234);
    QTest::newRow("1234.5 up") << 1234.5 << up << qint64(1235);
    // With an empty mode 1234.5 gives 1235, the same as with half.
    QTest::newRow("1234.5 empty mode") << 1234.5 << QString() << qint64(1235);
    QTest::newRow("-1234.5 half") << -1234.5 << half << qint64(-1235);
    QTest::newRow("-1234.5 down") << -1234.5 << down << qint64(-1234);
    QTest::newRow("-1234.5 up") << -1234.5 << up << qint64(-1235);
    QTest::newRow("12.9 down") << 12.9 << down << qint64(12);
    // A value a hair below a whole number counts as that number, so rounding down gives 3 and not
    // 2.
    QTest::newRow("2.99999999999 down") << 2.99999999999 << down << qint64(3);
    QTest::newRow("-12.7 down") << -12.7 << down << qint64(-12);
    QTest::newRow("12.5 half") << 12.5 << half << qint64(13);
    QTest::newRow("12.49 half") << 12.49 << half << qint64(12);
    QTest::newRow("-12.5 half") << -12.5 << half << qint64(-13);
    QTest::newRow("-12.4 half") << -12.4 << half << qint64(-12);
    QTest::newRow("0 half") << 0.0 << half << qint64(0);
    QTest::newRow("0 up") << 0.0 << up << qint64(0);
    QTest::newRow("12.01 up") << 12.01 << up << qint64(13);
    // The same tolerance works the other way: an excess of 0.000005 does not push the result up to
    // 13, while the 0.01 of the row before does.
    QTest::newRow("12.000005 up") << 12.000005 << up << qint64(12);
    QTest::newRow("-12.2 up") << -12.2 << up << qint64(-13);
    QTest::newRow("99.999999996 down") << 99.999999996 << down << qint64(100);
    // 9999999999.99 is the largest amount accepted, and the bound applies to the input. Rounding
    // it by half may therefore give 10000000000, although that number as an input gives 0.
    QTest::newRow("limit down") << 9999999999.99 << down << qint64(9999999999);
    QTest::newRow("limit half") << 9999999999.99 << half << qint64(10000000000);
    QTest::newRow("-limit up") << -9999999999.99 << up << qint64(-10000000000);
    // Past the bound the result is 0 rather than a clamped value: 0.001 too much is enough, and
    // 1e300 must not overflow on the way.
    QTest::newRow("above limit down") << 9999999999.991 << down << qint64(0);
    QTest::newRow("above limit half") << 10000000000.0 << half << qint64(0);
    QTest::newRow("below limit up") << -10000000000.0 << up << qint64(0);
    QTest::newRow("far above") << 1e300 << up << qint64(0);
    // In binary doubles 0.29 * 50 comes out just below 14.5 and 0.57 * 100 just below 57. Rounding
    // the bare double would give 14 and -56.
    QTest::newRow("0.29*50 half") << 0.29 * 50 << half << qint64(15);
    QTest::newRow("-0.57*100 down") << -0.57 * 100 << down << qint64(-57);
}

void TestHelpers::rounding()
{
    QFETCH(double, amount);
    QFETCH(QString, mode);
    QFETCH(qint64, expected);
    const vk::Currency c = Calc端数(amount, mode);
    // truncated() would hide a leftover fraction, so the result is first checked to be whole.
    QVERIFY(c.isWhole());
    QCOMPARE(c.truncated(), expected);
}

void TestHelpers::roundingExactProducts_data()
{
    // Quantity and price are kept as text so that they are parsed into exact decimals and never
    // pass through a double.
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("0.29 x 50 half") << "0.29" << "50" << u("四捨五入") << qint64(15);
    QTest::newRow("-0.57 x 100 down") << "-0.57" << "100" << u("切り捨て") << qint64(-57);
    QTest::newRow("1.15 x 100 down") << "1.15" << "100" << u("切り捨て") << qint64(115);
    // The product is 0.00000001. Too small a fraction to count, it stays 0 even when rounding up.
    QTest::newRow("0.0001 x 0.0001 up") << "0.0001" << "0.0001" << u("切り上げ") << qint64(0);
    QTest::newRow("0.0001 x 100 up") << "0.0001" << "100" << u("切り上げ") << qint64(1);
    // 0.0001 x 0.05 is 0.000005 and is dropped, while 0.0001 x 0.2 in the next row is 0.00002 and
    // rounds up to 1. The threshold lies between the two.
    QTest::newRow("below 0.00001 up") << "0.0001" << "0.05" << u("切り上げ") << qint64(0);
    QTest::newRow("0.00002 up") << "0.0001" << "0.2" << u("切り上げ") << qint64(1);
    QTest::newRow("0.00002 negative up") << "-0.0001" << "0.2" << u("切り上げ") << qint64(-1);
    QTest::newRow("12.0004 up") << "12.0004" << "1.0000" << u("切り上げ") << qint64(13);
    QTest::newRow("1.5 x 3 half") << "1.5" << "3" << u("四捨五入") << qint64(5);
    QTest::newRow("-1.5 x 3 half") << "-1.5" << "3" << u("四捨五入") << qint64(-5);
    // The product is 9999.9999. Its missing 0.0001 is a real difference and not noise, so rounding
    // down must not reach 10000.
    QTest::newRow("3333.3333 x 3 down") << "3333.3333" << "3" << u("切り捨て") << qint64(9999);
    // 99999999.9999 x 100 is exactly 9999999999.99, the largest product still in range.
    QTest::newRow("limit") << "99999999.9999" << "100" << u("切り捨て") << qint64(9999999999);
    QTest::newRow("limit half") << "-99999999.9999" << "100" << u("四捨五入") << qint64(-10000000000);
}

void TestHelpers::roundingExactProducts()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, mode);
    QFETCH(qint64, expected);
    vk::Currency q, p;
    QVERIFY(vk::Currency::parse(quantity, &q));
    QVERIFY(vk::Currency::parse(price, &p));
    const vk::Exact product = q * p;
    // Calc端数 also answers 0 for a product out of range. This check keeps the rows with an expected
    // 0 from passing for that reason.
    QVERIFY(InCalc端数Range(product));
    QCOMPARE(Calc端数(product, mode).truncated(), expected);
}

void TestHelpers::roundingRange()
{
    // 999999999999 hundredths times 1000000 gives units of 1e-8, the scale of a product of two
    // numbers with four decimals. Adding 1 below is thus the smallest possible step over the
    // bound.
    const __int128 limit = __int128(999999999999) * 1000000;  // 9999999999.99 in 1e-8
    QVERIFY(InCalc端数Range(vk::Exact{limit}));
    QVERIFY(InCalc端数Range(vk::Exact{-limit}));
    QVERIFY(!InCalc端数Range(vk::Exact{limit + 1}));
    QVERIFY(!InCalc端数Range(vk::Exact{-limit - 1}));
    // raw() is compared here because it shows that not even a fraction is left.
    QCOMPARE(Calc端数(vk::Exact{limit + 1}, u("切り捨て")).raw(), 0);
    QCOMPARE(Calc端数(vk::Exact{-limit - 1}, u("四捨五入")).raw(), 0);
    // Quantity 100000 x price 100000 is out of range.
    QVERIFY(!InCalc端数Range(vk::Currency(100000) * vk::Currency(100000)));
}

// ---- tax ---------------------------------------------------------------------------

void TestHelpers::taxRate_data()
{
    // Rates are entered in percent and come back as fractions: 8.0 gives 0.08. rate2 is the rate
    // that applied before the date in from.
    QTest::addColumn<double>("rate");
    QTest::addColumn<QVariant>("from");
    QTest::addColumn<double>("rate2");
    QTest::addColumn<QVariant>("date");
    QTest::addColumn<double>("expected");
    const QVariant from2014 = QDate(2014, 4, 1), from2019 = QDate(2019, 10, 1);
    // Before the start date an earlier rate of 0 means that none was entered, and the answer is
    // 0.03. With an earlier rate of 5 the same day gives 0.05.
    QTest::newRow("day before, no earlier rate") << 8.0 << from2014 << 0.0 << QVariant(QDate(2014, 3, 31)) << 0.03;
    QTest::newRow("first day") << 8.0 << from2014 << 0.0 << QVariant(QDate(2014, 4, 1)) << 0.08;
    QTest::newRow("later") << 8.0 << from2014 << 0.0 << QVariant(QDate(2030, 1, 1)) << 0.08;
    QTest::newRow("day before, earlier rate 5") << 8.0 << from2014 << 5.0 << QVariant(QDate(2014, 3, 31)) << 0.05;
    QTest::newRow("2019 day before") << 10.0 << from2019 << 8.0 << QVariant(QDate(2019, 9, 30)) << 0.08;
    QTest::newRow("2019 first day") << 10.0 << from2019 << 8.0 << QVariant(QDate(2019, 10, 1)) << 0.10;
    // The time of day plays no part: 23:59 on the first day already has the new rate.
    QTest::newRow("date and time") << 10.0 << from2019 << 8.0 << QVariant(QDateTime(QDate(2019, 10, 1), QTime(23, 59)))
                                   << 0.10;
    QTest::newRow("date text") << 10.0 << from2019 << 8.0 << QVariant(u("19/09/30")) << 0.08;
    // A current rate of 0 gives 0.05 on either side of the start date. The earlier rate of 8 is
    // not used in its place.
    QTest::newRow("rate 0") << 0.0 << from2014 << 8.0 << QVariant(QDate(2020, 1, 1)) << 0.05;
    QTest::newRow("rate 0 before") << 0.0 << from2014 << 8.0 << QVariant(QDate(2000, 1, 1)) << 0.05;
    // A Null of type QDate and, in the next row, a QVariant without a type both count as no start
    // date. The next row has no earlier rate, so its 0.05 can only be the fallback.
    QTest::newRow("start Null") << 8.0 << QVariant(QMetaType::fromType<QDate>()) << 5.0
                                << QVariant(QDate(2020, 1, 1)) << 0.05;
    QTest::newRow("start empty") << 8.0 << QVariant() << 0.0 << QVariant(QDate(2020, 1, 1)) << 0.05;
    // A date that is Null or cannot be read gives 0.05 and no error. In these two rows that is
    // also the earlier rate.
    QTest::newRow("date Null") << 8.0 << from2014 << 5.0 << Null << 0.05;
    QTest::newRow("date unreadable") << 8.0 << from2014 << 5.0 << QVariant(u("abc")) << 0.05;
}

void TestHelpers::taxRate()
{
    QFETCH(double, rate);
    QFETCH(QVariant, from);
    QFETCH(double, rate2);
    QFETCH(QVariant, date);
    QFETCH(double, expected);
    // Get消費税率 is passed just the date and takes the rates from the global JisyaRec. The record is
    // therefore copied, filled from the row, and put back after the comparison.
    const JisyaInfoRec saved = JisyaRec;
    JisyaRec.税率 = rate;
    JisyaRec.税実施 = from;
    JisyaRec.税率2 = rate2;
    QCOMPARE(Get消費税率(date), expected);
    JisyaRec = saved;
}

// ---- dates ----------------------------------------------------------------------------

void TestHelpers::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    // Two-digit years 00 to 29 belong to the 2000s and 30 to 99 to the 1900s. These four rows sit
    // on the edges of that window.
    QTest::newRow("yy 00") << "00/02/10" << QDate(2000, 2, 10);
    QTest::newRow("yy 29") << "29/12/31" << QDate(2029, 12, 31);
    QTest::newRow("yy 30") << "30/01/01" << QDate(1930, 1, 1);
    QTest::newRow("yy 99") << "99/01/01" << QDate(1999, 1, 1);
    QTest::newRow("yyyy slash") << "2008/02/29" << QDate(2008, 2, 29);
    // Four digits are taken as written, so 2031 is reachable this way, whereas 31 would mean 1931.
    QTest::newRow("yyyy dash 2031") << "2031-05-06" << QDate(2031, 5, 6);
    QTest::newRow("one-digit parts") << "2007/2/5" << QDate(2007, 2, 5);
    // A day that the month does not have makes the whole text invalid. It is not moved into March.
    QTest::newRow("no such day") << "07/02/30" << QDate();
    QTest::newRow("not a date") << "abc" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestHelpers::parseDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(ParseDateText(text), date);
    // The display text reads back as the same date inside the two-digit window.
    if (date.isValid() && date.year() >= 1930 && date.year() < 2030)
        QCOMPARE(ParseDateText(FormatYYMMDD(date)), date);
}

void TestHelpers::daysInMonth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("days");
    QTest::newRow("00/02/10 leap 2000") << "00/02/10" << 29;
    QTest::newRow("07/02/10") << "07/02/10" << 28;
    QTest::newRow("2008/02/29") << "2008/02/29" << 29;
    QTest::newRow("07/11/30") << "07/11/30" << 30;
    QTest::newRow("07/12/01") << "07/12/01" << 31;
    // Century years need four digits here, since 00 would be read as the leap year 2000. 1900 and
    // 2100 divide by 100 but not by 400 and have 28 days.
    QTest::newRow("1900 not leap") << "1900/02/01" << 28;
    QTest::newRow("2100 not leap") << "2100/02/01" << 28;
    // Empty text parses to an invalid date, for which the day count is 0.
    QTest::newRow("empty") << "" << 0;
}

void TestHelpers::daysInMonth()
{
    QFETCH(QString, text);
    QFETCH(int, days);
    QCOMPARE(Get月日数(ParseDateText(text)), days);
}

void TestHelpers::period_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("closing");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    // Closing 0 stands for the end of the month, so the period is the calendar month of the date.
    QTest::newRow("month end") << "07/02/15" << 0 << QDate(2007, 2, 1) << QDate(2007, 2, 28);
    QTest::newRow("month end leap") << "08/02/15" << 0 << QDate(2008, 2, 1) << QDate(2008, 2, 29);
    QTest::newRow("closing 31") << "07/04/30" << 31 << QDate(2007, 4, 1) << QDate(2007, 4, 30);
    // 28 is treated like 0 and 31. Taken literally, a closing on the 28th would put 29 March into
    // the period from 29 March to 28 April.
    QTest::newRow("closing 28 as month end") << "07/03/29" << 28 << QDate(2007, 3, 1) << QDate(2007, 3, 31);
    // For other closing days the period runs from the day after one closing to the next closing.
    // 25 February is past the 20th and falls into the period that ends in March.
    QTest::newRow("closing 20 after") << "07/02/25" << 20 << QDate(2007, 2, 21) << QDate(2007, 3, 20);
    QTest::newRow("closing 20 before") << "07/02/15" << 20 << QDate(2007, 1, 21) << QDate(2007, 2, 20);
    // The closing day itself still belongs to the period it ends.
    QTest::newRow("closing 20 on the day") << "07/02/20" << 20 << QDate(2007, 1, 21) << QDate(2007, 2, 20);
    QTest::newRow("closing 25 year end") << "07/12/31" << 25 << QDate(2007, 12, 26) << QDate(2008, 1, 25);
    // 27 is the largest closing day here that is taken literally. The period then starts on the
    // 28th, a day that every month has.
    QTest::newRow("closing 27 into feb") << "07/01/30" << 27 << QDate(2007, 1, 28) << QDate(2007, 2, 27);
    QTest::newRow("2031 stays") << "2031/01/15" << 0 << QDate(2031, 1, 1) << QDate(2031, 1, 31);
}

void TestHelpers::period()
{
    QFETCH(QString, text);
    QFETCH(int, closing);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QDate f, l;
    Get期間(ParseDateText(text), f, l, closing);
    QCOMPARE(f, first);
    QCOMPARE(l, last);

    // An empty date leaves both as they were.
    QDate keepF(1999, 1, 1), keepL(1999, 1, 2);
    // The two dates differ, so a swap would be noticed as well as an overwrite.
    Get期間(QDate(), keepF, keepL, closing);
    QCOMPARE(keepF, QDate(1999, 1, 1));
    QCOMPARE(keepL, QDate(1999, 1, 2));
}

void TestHelpers::addDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<int>("number");
    QTest::addColumn<QDate>("expected");
    // If the target month is too short, its last day is taken: 31 January plus a month is 28
    // February, without spilling over into March.
    QTest::newRow("31st plus a month") << QDate(2007, 1, 31) << "m" << 1 << QDate(2007, 2, 28);
    QTest::newRow("into a leap february") << QDate(2008, 1, 31) << "m" << 1 << QDate(2008, 2, 29);
    QTest::newRow("31st into 30 days") << QDate(2007, 5, 31) << "m" << 1 << QDate(2007, 6, 30);
    QTest::newRow("back a month") << QDate(2007, 3, 31) << "m" << -1 << QDate(2007, 2, 28);
    // The sum must be made on the date itself. Going through two-digit text, 2030 would come back
    // as 1930.
    QTest::newRow("over the year") << QDate(2029, 12, 15) << "m" << 2 << QDate(2030, 2, 15);
    QTest::newRow("days") << QDate(2007, 12, 31) << "d" << 1 << QDate(2008, 1, 1);
    QTest::newRow("days back") << QDate(2008, 3, 1) << "d" << -1 << QDate(2008, 2, 29);
    // An invalid date stays invalid, so callers can pass on an empty field.
    QTest::newRow("empty date") << QDate() << "m" << 1 << QDate();
}

void TestHelpers::addDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, interval);
    QFETCH(int, number);
    QFETCH(QDate, expected);
    QCOMPARE(Add日付(date, interval, number), expected);
}

// The first and last day of a date's month, and their display texts.
void TestHelpers::monthStartEnd_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("firstText");
    QTest::addColumn<QString>("lastText");
    QTest::newRow("february 2007") << QDate(2007, 2, 10) << QDate(2007, 2, 1) << QDate(2007, 2, 28) << "07/02/01"
                                   << "07/02/28";
    QTest::newRow("leap february 2008") << QDate(2008, 2, 10) << QDate(2008, 2, 1) << QDate(2008, 2, 29)
                                        << "08/02/01" << "08/02/29";
    QTest::newRow("2000 is a leap year") << QDate(2000, 2, 29) << QDate(2000, 2, 1) << QDate(2000, 2, 29)
                                         << "00/02/01" << "00/02/29";
    // 1900, 2000 and 2100 all show as 00, so the text cannot tell them apart. The QDate columns
    // check the century.
    QTest::newRow("1900 is none") << QDate(1900, 2, 15) << QDate(1900, 2, 1) << QDate(1900, 2, 28) << "00/02/01"
                                  << "00/02/28";
    QTest::newRow("2100 is none") << QDate(2100, 2, 1) << QDate(2100, 2, 1) << QDate(2100, 2, 28) << "00/02/01"
                                  << "00/02/28";
    QTest::newRow("the first of a month") << QDate(2024, 4, 1) << QDate(2024, 4, 1) << QDate(2024, 4, 30)
                                          << "24/04/01" << "24/04/30";
    QTest::newRow("the last of a year") << QDate(2024, 12, 31) << QDate(2024, 12, 1) << QDate(2024, 12, 31)
                                        << "24/12/01" << "24/12/31";
    QTest::newRow("1999") << QDate(1999, 11, 30) << QDate(1999, 11, 1) << QDate(1999, 11, 30) << "99/11/01"
                          << "99/11/30";
    QTest::newRow("2031") << QDate(2031, 1, 5) << QDate(2031, 1, 1) << QDate(2031, 1, 31) << "31/01/01"
                          << "31/01/31";
}

void TestHelpers::monthStartEnd()
{
    QFETCH(QDate, today);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QString, firstText);
    QFETCH(QString, lastText);
    QCOMPARE(Get月初日(today), first);
    QCOMPARE(Get月末日(today), last);
    QCOMPARE(FormatYYMMDD(Get月初日(today)), firstText);
    QCOMPARE(FormatYYMMDD(Get月末日(today)), lastText);
    // The day count and the last day of the month are separate helpers and must agree.
    QCOMPARE(Get月日数(today), last.day());
}

// Without a date, the month is the system date's.
void TestHelpers::monthStartEndOfToday()
{
    const QDate today = QDate::currentDate();
    QCOMPARE(Get月初日(), QDate(today.year(), today.month(), 1));
    const QDate last = Get月末日();
    QCOMPARE(last.year(), today.year());
    QCOMPARE(last.month(), today.month());
    QVERIFY(last.day() >= 28 && last.day() >= today.day());
    // The day after is a first, which proves the last day without a table of month lengths.
    QCOMPARE(last.addDays(1).day(), 1);
    // An invalid date shows as empty text.
    QCOMPARE(FormatYYMMDD(QDate()), QString());
}

// ---- input length ------------------------------------------------------------------

void TestHelpers::inputLength_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QString>("after");
    const QString full20 = QString(20, QChar(0x3042));  // あ
    const QString pair = u("𠮷");                        // one character, two code units
    // The limit counts two columns for each UTF-16 unit, whatever the character's real width: 40
    // allows 20 units.
    QTest::newRow("20 full-width fit") << "line" << full20 << 40 << true << full20;
    QTest::newRow("21 full-width cut") << "line" << full20 + u("い") << 40 << false << full20;
    // Half-width letters also cost two columns. 21 of them are cut to 20, although they would fill
    // just 21 columns on screen.
    QTest::newRow("21 half-width cut") << "line" << QString(21, 'a') << 40 << false << QString(20, 'a');
    // 19 letters and the pair make 21 units, so a cut after 20 would leave half a character. The
    // whole pair goes, and 19 units remain.
    QTest::newRow("surrogate pair at the cut") << "line" << QString(19, 'a') + pair + "b" << 40 << false
                                               << QString(19, 'a');
    QTest::newRow("surrogate pair just fits") << "line" << QString(18, 'a') + pair << 40 << true
                                              << QString(18, 'a') + pair;
    QTest::newRow("pair before the cut") << "line" << QString(18, 'a') + pair + "bc" << 40 << false
                                         << QString(18, 'a') + pair;
    // が written as か and the voiced mark: the mark is never cut off.
    const QString ga = u("か\u3099");
    // The cut after 20 units would keep か and lose its mark, turning one letter into another. Both
    // are dropped.
    QTest::newRow("letter and mark at the cut") << "line" << QString(19, 'a') + ga << 40 << false
                                                << QString(19, 'a');
    QTest::newRow("combo: mark at the cut") << "combo" << QString(18, QChar(0x3042)) + u("い") + ga << 40
                                            << false << QString(18, QChar(0x3042)) + u("い");
    QTest::newRow("26 in a limit of 50") << "line" << QString(26, QChar(0x5C71)) << 50 << false
                                         << QString(25, QChar(0x5C71));
    // Typed text in an editable combo box is cut by the same rule, here from 22 units to 20.
    QTest::newRow("editable combo") << "combo" << full20 + u("いう") << 40 << false << full20;
    QTest::newRow("combo fits") << "combo" << u("様") << 40 << true << u("様");
    QTest::newRow("text property") << "label" << QString(25, 'x') << 40 << false << QString(20, 'x');
}

void TestHelpers::inputLength()
{
    QFETCH(QString, widget);
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(bool, fits);
    QFETCH(QString, after);

    // The layout makes the controls children of window, which deletes them when the test ends.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* line = new QLineEdit;
    auto* combo = new QComboBox;
    combo->setEditable(true);
    combo->addItems({u("様"), u("御中")});
    auto* label = new QLabel;
    // A QLabel takes no focus by default, but the test has to leave it and, after a cut, return to
    // it.
    label->setFocusPolicy(Qt::StrongFocus);
    auto* next = new QLineEdit;
    // The casts give the braced list one element type, without which the loop does not compile.
    for (QWidget* w : {static_cast<QWidget*>(line), static_cast<QWidget*>(combo), static_cast<QWidget*>(label), static_cast<QWidget*>(next)})
        layout->addWidget(w);
    window.show();
    window.activateWindow();
    // Keyboard focus is given only inside an active window, so the focus checks below depend on
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QWidget* control = widget == "line" ? static_cast<QWidget*>(line)
                       : widget == "combo" ? static_cast<QWidget*>(combo)
                                           : static_cast<QWidget*>(label);
    // The user typed into the control and is leaving it.
    control->setFocus();
    if (widget == "line")
        line->setText(text);
    else if (widget == "combo")
        combo->setEditText(text);
    else
        label->setText(text);
    next->setFocus();
    // Chk入力桁数 is called once the focus has moved on, as happens when a user leaves a field.
    QTRY_VERIFY(next->hasFocus());

    QCOMPARE(Chk入力桁数(control, limit), fits);
    const QString now = widget == "line" ? line->text() : widget == "combo" ? combo->currentText() : label->text();
    QCOMPARE(now, after);
    // Text that fits leaves the focus where the user went. After a cut it returns to the control,
    // perhaps only once events have run, hence the retry. Focus on a child of the control, such as
    // a combo box's edit field, counts too.
    if (fits)
        QVERIFY(next->hasFocus());
    else
        QTRY_VERIFY(control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()));
}

// ---- progress -------------------------------------------------------------------------

void TestHelpers::progress_data()
{
    // The expected numbers follow from a step of a ninth of the total, rounded and at least 1.
    // Each row that is a multiple of the step adds 10 to the rate.
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("startRate");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("step");
    // 90 / 9 is 10. Rows 10, 20 and so on to 90 make nine additions, so the rate ends at 90 and
    // not at 100.
    QTest::newRow("90 rows") << 90 << 0 << 1 << 90 << 90 << 10;
    QTest::newRow("4 rows, step 1") << 4 << 0 << 1 << 4 << 40 << 1;
    // A total of 0 leaves both rate and step alone, which also avoids a step of 0 as divisor.
    QTest::newRow("no total") << 0 << 0 << 1 << 50 << 0 << -7;  // step left as it was
    QTest::newRow("never past 100") << 40 << 0 << 1 << 40 << 100 << 4;
    // 1000 / 9 rounds to 111. Row 0 counts as a multiple, so rows 0 to 999 give ten additions and
    // reach 100.
    QTest::newRow("1000 rows from 0") << 1000 << 0 << 0 << 1000 << 100 << 111;
    QTest::newRow("row 0 counts") << 90 << 0 << 0 << 0 << 10 << 10;
    // An addition that would pass 100 stops there: 95 + 10 becomes 100.
    QTest::newRow("95 to 100") << 4 << 95 << 1 << 1 << 100 << 1;
    QTest::newRow("100 stays") << 4 << 100 << 1 << 4 << 100 << 1;
    // 13 / 9 is 1.44 and rounds to 1, while 14 / 9 is 1.56 and rounds to 2. The second then has
    // seven even rows and ends at 70.
    QTest::newRow("13 rows, step 1") << 13 << 0 << 1 << 13 << 100 << 1;
    QTest::newRow("14 rows, step 2") << 14 << 0 << 1 << 14 << 70 << 2;
}

void TestHelpers::progress()
{
    QFETCH(int, total);
    QFETCH(int, startRate);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    QFETCH(int, rate);
    QFETCH(int, step);
    ProgressTotal = total;
    ProgressRate = startRate;
    // No calculation gives -7, so finding it afterwards shows that the step was not touched.
    ProgressStep = -7;
    // The rate builds up in the global from call to call, so the rows are passed one at a time and
    // in order.
    for (int row = firstRow; row <= lastRow; ++row) {
        Calc進捗率(row);
        QVERIFY(ProgressRate <= 100);
    }
    QCOMPARE(ProgressRate, rate);
    QCOMPARE(ProgressStep, step);
}

// ---- form stack -------------------------------------------------------------------------

void TestHelpers::stackPushSix()
{
    // The stack is global and outlives a test, so each stack test starts by clearing it.
    FormStack = {};
    std::vector<std::unique_ptr<vk::Form>> forms;
    for (int i = 1; i <= 6; ++i) {
        forms.push_back(std::make_unique<vk::Form>(QString("F%1").arg(i)));
        QVERIFY(StackForm("PUSH", forms.back().get()));
    }
    // The newest name sits in slot 0. Five names are kept, so the sixth push drops F1 and the last
    // two slots stay empty.
    const std::array<QString, 7> expected{"F6", "F5", "F4", "F3", "F2", "", ""};
    QCOMPARE(FormStack, expected);
    // Popping five times empties it; the sixth finds it empty.
    for (int i = 0; i < 5; ++i)
        QVERIFY(StackForm("POP", forms.front().get()));
    // F1 was passed to each pop although its name was no longer on the stack: a pop does not
    // compare the form with the name it removes.
    QCOMPARE(FormStack, (std::array<QString, 7>{}));
}

void TestHelpers::stackPopEmpty()
{
    vktest::DataFolder folder;
    QVERIFY2(folder.ok(), qPrintable(folder.error()));
    FormStack = {};
    vk::Form back("FrmJisyaInfo");

    if (!vk::Forms::isRegistered("Mitumori")) {
        // Nothing provides the estimate screen yet: nothing is shown.
        QVERIFY(!StackForm("POP", &back));
        QVERIFY(vk::Forms::get("Mitumori") == nullptr);
        vk::Forms::registerFactory("Mitumori", [] { return new StandInMitumori; });
    }
    // False reports that the stack was empty. The estimate screen is shown all the same, and the
    // form passed in stays hidden.
    QVERIFY(!StackForm("POP", &back));
    QCOMPARE(FormStack, (std::array<QString, 7>{}));
    vk::Form* mitumori = vk::Forms::get("Mitumori");
    QVERIFY(mitumori != nullptr);
    QVERIFY(mitumori->isVisible());
    QVERIFY(!back.isVisible());
}

void TestHelpers::stackPushThenPop()
{
    FormStack = {};
    vk::Form mitumori("Mitumori");
    vk::Form jisya("FrmJisyaInfo");
    QVERIFY(StackForm("PUSH", &mitumori));
    QCOMPARE(FormStack[0], u("Mitumori"));
    // Minimized first, so that the pop has to restore the form and not just show it.
    jisya.showMinimized();
    // The form shown is the one passed in. The name on the stack is removed, but the form bearing
    // it stays hidden.
    QVERIFY(StackForm("POP", &jisya));
    QVERIFY(jisya.isVisible());
    QVERIFY(!jisya.isMinimized());
    QVERIFY(!mitumori.isVisible());
    QCOMPARE(FormStack, (std::array<QString, 7>{}));
}

void TestHelpers::stackOddCalls()
{
    FormStack = {};
    vk::Form named("Kokyaku");
    // The braces keep this an object. With QString() in their place the line would declare a
    // function.
    vk::Form unnamed(QString{});
    QVERIFY(StackForm("PUSH", &named));
    // A form without a name cannot be pushed or popped, and neither can a null pointer be pushed.
    // These calls return false and leave Kokyaku in place.
    QVERIFY(!StackForm("PUSH", &unnamed));
    QVERIFY(!StackForm("POP", &unnamed));
    QVERIFY(!StackForm("PUSH", nullptr));
    // Commands are case-sensitive. An unknown one returns true, so true alone does not mean that
    // the stack changed.
    QVERIFY(StackForm("push", &named));  // not a command: nothing changes
    QVERIFY(StackForm("PEEK", &named));
    QCOMPARE(FormStack[0], u("Kokyaku"));
    // Had the lower-case push been obeyed, a second Kokyaku would have moved the first one into
    // this slot.
    QCOMPARE(FormStack[1], QString());
}

// Supplies the main function with the QApplication that the widgets and forms need.
QTEST_MAIN(TestHelpers)
#include "tst_helpers.moc"
