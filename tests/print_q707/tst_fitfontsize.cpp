// The text fitting of the stationery: the character classes by the CP932
// form, the lists with their gaps and repeats, the width table, the sizes
// from 12 down to 5 and the line modes.
#include "print/q707/FitFontSize.h"

#include <QtTest>

namespace {

// The columns (1-based) a text's characters count in, as a list of
// column:count pairs, for readable failures.
QString classes(const QString& text)
{
    const auto n = CountCharClasses(text);
    QStringList out;
    for (int c = 0; c < kCharClasses; ++c) {
        if (n[c])
            out << QStringLiteral("%1:%2").arg(c + 1).arg(n[c]);
    }
    return out.join(' ');
}

int fit(const QString& text, double width, int mode)
{
    FitText = text;
    FitWidth = width;
    FitLineMode = qint16(mode);
    FitFontSize = -1;
    GetFitFontSize();
    return FitFontSize;
}

}  // namespace

class TestFitFontSize : public QObject {
    Q_OBJECT
private slots:
    void charClasses_data();
    void charClasses();
    void widthTable();
    void fontSize_data();
    void fontSize();
    void resultOnlyAfterCall();
};

// Every class, each by a character of its own, and the characters that the
// lists of the system leave out or hold twice.
void TestFitFontSize::charClasses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("columns");
    QTest::newRow("kanji") << "見積書" << "1:3";
    QTest::newRow("full-width sign outside the lists") << "・〒※" << "1:3";
    QTest::newRow("full-width capitals and signs") << "ＡＺ！＃＄％＆’（）＝" << "2:11";
    QTest::newRow("full-width Ｍ is missing from its list") << "Ｍ" << "1:1";
    QTest::newRow("full-width Ｇ stands twice, counts once") << "Ｇ" << "2:1";
    QTest::newRow("full-width small letters, q and p swapped") << "ａｐｑｚ" << "3:4";
    QTest::newRow("katakana") << "アンヲガポ" << "4:5";
    QTest::newRow("katakana the list lacks") << "ラバヂヅッャュョヮヰヴヵヶー" << "1:14";
    QTest::newRow("ジ and ズ stand twice, count once") << "ジズ" << "4:2";
    QTest::newRow("hiragana") << "あんをがぽぁ" << "5:6";
    QTest::newRow("hiragana the list lacks") << "らばぢづっゃゅょゎゐ" << "1:10";
    QTest::newRow("ideographic space: hiragana first") << "　" << "5:1";
    QTest::newRow("full-width digits") << "０５９" << "6:3";
    QTest::newRow("half-width katakana") << "ｱｶﾞﾝｰ｡" << "7:6";
    QTest::newRow("single-byte capitals and signs") << "AZ#$%&'()=~!" << "8:12";
    QTest::newRow("single-byte blank: columns 8 and 10") << " " << "8:1 10:1";
    QTest::newRow("single-byte small letters") << "az" << "9:2";
    QTest::newRow("single-byte digits") << "09" << "10:2";
    QTest::newRow("single-byte signs counted nowhere") << "-.,/:*+\"?@[]" << "";
    QTest::newRow("outside CP932: a wide character") << "𠮷" << "1:1";
    QTest::newRow("mixed") << "ＡＢＣ商事 abc-123" << "1:2 2:3 8:1 9:3 10:4";
}

void TestFitFontSize::charClasses()
{
    QFETCH(QString, text);
    QFETCH(QString, columns);
    QCOMPARE(classes(text), columns);
}

void TestFitFontSize::widthTable()
{
    InitCharWidthTable();
    // Sizes 14 down to 5 by position.
    for (int k = 0; k < 10; ++k)
        QCOMPARE(int(CharWidthTable[k].size), 14 - k);
    // Corners and the odd width of column 3 at size 9, above that of size 10.
    QCOMPARE(CharWidthTable[0].width[0], 4.9);
    QCOMPARE(CharWidthTable[2].width[0], 4.2);
    QCOMPARE(CharWidthTable[2].width[7], 2.65);
    QCOMPARE(CharWidthTable[9].width[9], 0.85);
    QCOMPARE(CharWidthTable[4].width[2], 1.8);
    QCOMPARE(CharWidthTable[5].width[2], 1.9);
    QCOMPARE(CharWidthTable[8].width[3], 1.85);
    QCOMPARE(CharWidthTable[8].width[4], 1.85);
}

void TestFitFontSize::fontSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("size");
    const QString kanji = QStringLiteral("漢");
    QTest::newRow("empty text") << QString() << 68.0 << 0 << 12;
    QTest::newRow("width 0, any text") << QString(kanji).repeated(60) << 0.0 << 0 << 12;
    QTest::newRow("16 kanji: 67.2 mm at 12") << QString(kanji).repeated(16) << 68.0 << 0 << 12;
    QTest::newRow("17 kanji: 65.45 mm at 11") << QString(kanji).repeated(17) << 68.0 << 0 << 11;
    QTest::newRow("20 kanji") << QString(kanji).repeated(20) << 68.0 << 0 << 9;
    QTest::newRow("30 kanji") << QString(kanji).repeated(30) << 68.0 << 0 << 6;
    QTest::newRow("38 kanji: 66.5 mm at 5") << QString(kanji).repeated(38) << 68.0 << 0 << 5;
    // Too long for every size: the smallest size, not the largest.
    QTest::newRow("39 kanji fit nowhere") << QString(kanji).repeated(39) << 68.0 << 0 << 5;
    QTest::newRow("100 kanji fit nowhere") << QString(kanji).repeated(100) << 68.0 << 0 << 5;
    QTest::newRow("25 capitals") << QString("A").repeated(25) << 68.0 << 0 << 12;
    QTest::newRow("26 capitals") << QString("A").repeated(26) << 68.0 << 0 << 11;
    QTest::newRow("14 blanks: 4.75 mm each at 12") << QString(" ").repeated(14) << 68.0 << 0 << 12;
    QTest::newRow("15 blanks") << QString(" ").repeated(15) << 68.0 << 0 << 11;
    QTest::newRow("17 Ｍ weigh as kanji") << QString("Ｍ").repeated(17) << 68.0 << 0 << 11;
    QTest::newRow("17 Ａ") << QString("Ａ").repeated(17) << 68.0 << 0 << 12;
    QTest::newRow("17 ら weigh as kanji") << QString("ら").repeated(17) << 68.0 << 0 << 11;
    QTest::newRow("17 あ") << QString("あ").repeated(17) << 68.0 << 0 << 12;
    QTest::newRow("17 ー weigh as kanji") << QString("ー").repeated(17) << 68.0 << 0 << 11;
    QTest::newRow("17 ideographic spaces weigh as hiragana") << QString("　").repeated(17) << 68.0 << 0 << 12;
    QTest::newRow("26 half-width kana") << QString("ｱ").repeated(26) << 68.0 << 0 << 12;
    QTest::newRow("27 half-width kana") << QString("ｱ").repeated(27) << 68.0 << 0 << 11;
    QTest::newRow("26 full-width digits") << QString("５").repeated(26) << 68.0 << 0 << 12;
    QTest::newRow("27 full-width digits") << QString("５").repeated(27) << 68.0 << 0 << 11;
    QTest::newRow("36 small letters") << QString("a").repeated(36) << 68.0 << 0 << 12;
    QTest::newRow("37 small letters") << QString("a").repeated(37) << 68.0 << 0 << 11;
    QTest::newRow("32 digits") << QString("1").repeated(32) << 68.0 << 0 << 12;
    QTest::newRow("33 digits") << QString("1").repeated(33) << 68.0 << 0 << 11;
    // Column 3 is wider at 9 than at 10: 38 of them skip size 9.
    QTest::newRow("37 full-width small letters") << QString("ｘ").repeated(37) << 68.0 << 0 << 10;
    QTest::newRow("38 full-width small letters skip 9") << QString("ｘ").repeated(38) << 68.0 << 0 << 8;
    QTest::newRow("signs outside the lists weigh nothing") << QString("-").repeated(500) << 68.0 << 0 << 12;
    QTest::newRow("2 kanji in 8.4 mm: equal is not inside") << QString(kanji).repeated(2) << 8.4 << 0 << 11;
    QTest::newRow("width 10: ABC") << "ABC" << 10.0 << 0 << 12;
    QTest::newRow("width 10: ABCD") << "ABCD" << 10.0 << 0 << 11;
    QTest::newRow("width 10: 8 kanji") << QString(kanji).repeated(8) << 10.0 << 0 << 5;
    QTest::newRow("line mode 1 as 0") << QString(kanji).repeated(17) << 68.0 << 1 << 11;
    QTest::newRow("line mode 2: 32 kanji") << QString(kanji).repeated(32) << 68.0 << 2 << 12;
    QTest::newRow("line mode 2: 38 kanji") << QString(kanji).repeated(38) << 68.0 << 2 << 10;
    QTest::newRow("line mode 2: 40 kanji") << QString(kanji).repeated(40) << 68.0 << 2 << 9;
    QTest::newRow("line mode 2: 78 kanji fit nowhere") << QString(kanji).repeated(78) << 68.0 << 2 << 5;
    QTest::newRow("line mode 3: short text") << "A" << 68.0 << 3 << 12;
    QTest::newRow("line mode 3: long text") << QString(kanji).repeated(60) << 68.0 << 3 << 12;
    QTest::newRow("line mode -1") << "A" << 68.0 << -1 << 12;
    // A product name as typed: 株式会社, 製, 用紙, 枚 (8 x 4.2), ＡＢＣ (3 x 3.1),
    // A (2.65), 4500 (4 x 2.1): 53.95 mm at 12, 49.35 mm at 11.
    QTest::newRow("mixed name at 12") << "株式会社ＡＢＣ製A4用紙500枚" << 68.0 << 0 << 12;
    QTest::newRow("mixed name in 53 mm") << "株式会社ＡＢＣ製A4用紙500枚" << 53.0 << 0 << 11;
}

void TestFitFontSize::fontSize()
{
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(int, mode);
    QFETCH(int, size);
    QCOMPARE(fit(text, width, mode), size);
}

// The module variables carry one fit at a time: a second call answers for
// its own text, and a width of 0 leaves the table as it was.
void TestFitFontSize::resultOnlyAfterCall()
{
    QCOMPARE(fit(QString("漢").repeated(20), 68, 0), 9);
    QCOMPARE(fit(QStringLiteral("漢"), 68, 0), 12);
    QCOMPARE(FitText, QStringLiteral("漢"));
    CharWidthTable[2].size = 99;
    QCOMPARE(fit(QStringLiteral("漢"), 0, 0), 12);
    QCOMPARE(int(CharWidthTable[2].size), 99);
    QCOMPARE(fit(QStringLiteral("漢"), 68, 0), 12);  // refilled on every call
    QCOMPARE(int(CharWidthTable[2].size), 12);
}

QTEST_GUILESS_MAIN(TestFitFontSize)
#include "tst_fitfontsize.moc"
