#pragma once
// One table of number patterns and values, run through every part that shows
// a number: the formatter itself, the grid, the number box, the report kit
// and the estimate layouts. Each shows a value the same way, so the screen
// and the paper never disagree.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtTest>

namespace vktest {

struct FormatCase {
    const char* name;
    QVariant value;
    QString pattern;
    QString printed;  // as the grid and the paper show it
    QString boxed;    // as a number box shows it (a zero shows a digit)
};

inline QList<FormatCase> FormatCases()
{
    const QVariant null{QMetaType(QMetaType::Double)};
    return {
        // Halves away from zero on the decimal value, also where the double
        // lies just below the half (18032797.705 is 18032797.70499999...).
        {"half below in binary", 18032797.705, "#,##0.00", "18,032,797.71", "18,032,797.71"},
        {"half below, standard", 18032797.705, "standard", "18,032,797.71", "18,032,797.71"},
        {"half 1.005", 1.005, "#,##0.00", "1.01", "1.01"},
        {"half 2.675", 2.675, "#,##0.00", "2.68", "2.68"},
        {"exact binary half", 0.125, "#,##0.00", "0.13", "0.13"},
        {"half to whole", 2.5, "#,##0", "3", "3"},
        {"below a half to whole", 2.495, "#,###", "2", "2"},
        {"negative half", -2.5, "#,##0", "-3", "-3"},
        {"negative half grouped", -1234.5, "#,###", "-1,235", "-1,235"},
        {"negative small half", -0.005, "#,##0.00", "-0.01", "-0.01"},
        {"negative rounds to zero", -0.004, "#,##0.00", "0.00", "0.00"},
        {"half with two digits", 2.5, "00", "03", "03"},
        // Zero: "#,###" leaves it empty on paper and in the grid; a number box
        // shows 0 (an empty box is no value).
        {"zero #,###", 0.0, "#,###", "", "0"},
        {"zero #,##0", 0, "#,##0", "0", "0"},
        {"zero long", 0, "###,###,###,###", "", "0"},
        {"zero standard", 0.0, "standard", "0.00", "0.00"},
        {"small rounds to nothing", 0.4, "#,###", "", "0"},
        // Large amounts.
        {"ten digits", 1018646681.0, "#,###", "1,018,646,681", "1,018,646,681"},
        {"ten digits, total box", 1018646681.0, "#,###,###,###", "1,018,646,681", "1,018,646,681"},
        {"amount limit", 9999999999.99, "#,##0.00", "9,999,999,999.99", "9,999,999,999.99"},
        {"twelve digits", 123456789012.0, "###,###,###,###", "123,456,789,012", "123,456,789,012"},
        {"negative long", -5000, "###,###,###,###", "-5,000", "-5,000"},
        {"whole number value", qlonglong(4200), "#,###", "4,200", "4,200"},
        // Optional decimals and padding.
        {"optional decimals", 12.5, "#,##0.##", "12.5", "12.5"},
        {"optional decimals of a whole", 12.0, "#,##0.##", "12", "12"},
        {"pads", 7, "00", "07", "07"},
        // Null.
        {"Null", null, "#,##0", "", ""},
        {"Null standard", null, "standard", "", ""},
    };
}

// Adds the cases as rows of a data-driven test: value, pattern, printed,
// boxed; only those of the patterns given, when some are.
inline void AddFormatRows(const QStringList& patterns = {})
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("boxed");
    for (const FormatCase& c : FormatCases())
        if (patterns.isEmpty() || patterns.contains(c.pattern))
            QTest::newRow(c.name) << c.value << c.pattern << c.printed << c.boxed;
}

}  // namespace vktest
