// The layout record 印刷フォーム and its cache on a real data file, and the
// two converters the reports use.
#include "core/ModVok.h"
#include "print/PrintRecord.h"
#include "support/TestSupport.h"

#include <QtTest>

// Writes layout rows with SQL, loads them through Read印刷フォーム, then checks both the returned slot
// number and what the global PrnFormCache holds in that slot. A positive answer is the slot to
// read; 0 and -1 are answers without a usable slot. Since the cache outlives a test function, init
// and cleanup give every test, and every data row, a new data folder and an emptied cache, so slot
// numbers start again at 1. The converter and page count tests are table-driven: each _data
// function fills the rows that its namesake fetches, and they leave the cache alone.
class TestLayoutCache : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void slotsAreGivenOutAndKept();
    void missingRowTakesNoSlot();
    void nullFieldsGiveTheLoaderDefaults();
    void storedValuesAreLoadedAndReloaded();
    void noFreeSlotAnswersZero();
    void convTwip_data();
    void convTwip();
    void formatPostalCode_data();
    void formatPostalCode();
    void pageCount_data();
    void pageCount();

private:
    // Owned from init to cleanup, so it is null between tests.
    std::unique_ptr<vktest::DataFolder> data;
};

void TestLayoutCache::init()
{
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
    // Without this, slots filled by an earlier test would still be taken and the expected numbers
    // below would depend on the order of the tests.
    PrnFormCache = {};
}

void TestLayoutCache::cleanup()
{
    data.reset();
}

// A layout gets its slot at its first successful read and keeps it: MA4B takes 1, MA4 takes 2, and
// reading MA4B again still gives 1. MA4 is also the beginning of MA4B, so a match on part of the
// key would give the wrong slot.
void TestLayoutCache::slotsAreGivenOutAndKept()
{
    QVERIFY(vktest::DataExec("insert into 印刷フォーム (型番, タイトル1) values ('MA4B', 'B1'), ('MA4', 'A1')"));
    QCOMPARE(Read印刷フォーム("MA4B"), 1);
    QCOMPARE(PrnFormCache[1].タイトル1, QString("B1"));
    // Read again: the same slot, with the values stored now.
    QVERIFY(vktest::DataExec("update 印刷フォーム set タイトル1 = 'B2' where 型番 = 'MA4B'"));
    QCOMPARE(Read印刷フォーム("MA4B"), 1);
    QCOMPARE(PrnFormCache[1].タイトル1, QString("B2"));
    QCOMPARE(Read印刷フォーム("MA4"), 2);
    QCOMPARE(PrnFormCache[2].タイトル1, QString("A1"));
    QCOMPARE(Read印刷フォーム("MA4B"), 1);
    // A key differing in case only is not the slot's key.
    QVERIFY(Read印刷フォーム("ma4b") != 1);
    // Slot 0 is never filled.
    QVERIFY(PrnFormCache[0].型番.isEmpty());
}

// A failed lookup must not use up a slot: after MA5 answers -1, MA4C still gets slot 1, and MA5
// gets 2 once its row exists.
void TestLayoutCache::missingRowTakesNoSlot()
{
    QCOMPARE(Read印刷フォーム("MA5"), -1);
    QVERIFY(PrnFormCache[1].型番.isEmpty());
    QVERIFY(vktest::DataExec("insert into 印刷フォーム (型番) values ('MA4C')"));
    QCOMPARE(Read印刷フォーム("MA4C"), 1);
    // Once stored, the layout takes the next free slot.
    QVERIFY(vktest::DataExec("insert into 印刷フォーム (型番) values ('MA5')"));
    QCOMPARE(Read印刷フォーム("MA5"), 2);
    // A filled slot whose row was deleted keeps its values; the answer is -1.
    QVERIFY(vktest::DataExec("delete from 印刷フォーム"));
    QCOMPARE(Read印刷フォーム("MA4C"), -1);
    QCOMPARE(PrnFormCache[1].型番, QString("MA4C"));
}

void TestLayoutCache::nullFieldsGiveTheLoaderDefaults()
{
    QVERIFY(vktest::DataExec("insert into 印刷フォーム (型番) values ('MA4B')"));
    // Slot 1 is filled by hand under the key MA4B, so the read lands on it. A loader that skipped
    // Null columns would leave false and 99 here instead of true and 16.
    PrnFormCache[1].自社情報印刷 = false;  // nothing of an earlier state survives
    PrnFormCache[1].顧客名サイズ = 99;
    PrnFormCache[1].型番 = "MA4B";
    QCOMPARE(Read印刷フォーム("MA4B"), 1);
    const PrnFormRec& r = PrnFormCache[1];
    const QString mincho = QStringLiteral("ＭＳ Ｐ明朝");
    // Pins the spelling of the font name by its UTF-8 bytes: the letters are full-width but the
    // space is the single byte 20, a difference hard to see in an editor.
    QCOMPARE(mincho.toUtf8().toHex(), QByteArray("efbcadefbcb320efbcb0e6988ee69c9d"));
    QCOMPARE(r.型番, QString("MA4B"));
    QCOMPARE(r.タイトル1, QString(""));
    QCOMPARE(r.タイトル位置, QString("右"));
    QCOMPARE(r.自社情報印刷, true);
    QCOMPARE(r.顧客名サイズ, 16.0);
    QCOMPARE(r.顧客情報サイズ, 11.0);
    QCOMPARE(r.自社名サイズ, 11.0);
    QCOMPARE(r.自社情報サイズ, 11.0);
    QCOMPARE(r.自社名2サイズ, 12.0);
    QCOMPARE(r.領収書金額サイズ, 20.0);
    QCOMPARE(r.タイトル文字色, qint64(16777215));
    QCOMPARE(r.白紙罫線色, qint64(0));
    QCOMPARE(r.顧客名太字, false);
    QCOMPARE(r.数量計印刷, true);
    QCOMPARE(r.金額3印刷, true);
    for (const QString& f : {r.顧客名フォント, r.顧客情報フォント, r.自社名フォント, r.自社情報フォント,
                             r.日付フォント, r.品名3フォント})
        QCOMPARE(f, mincho);
    QCOMPARE(r.LM, qint64(0));
    QCOMPARE(r.TM, qint64(0));
    QCOMPARE(r.T1, qint64(0));
}

// Apart from plain texts, the stored values are mostly chosen to differ from the defaults, such as
// 0 for 自社情報印刷, whose default is true, so a default cannot pass for a loaded value. The offset -35
// shows that negative values are kept.
void TestLayoutCache::storedValuesAreLoadedAndReloaded()
{
    QVERIFY(vktest::DataExec(
        "insert into 印刷フォーム (型番, タイトル1, タイトル位置, TM, LM, T1, 自社名フォント, 自社名サイズ, "
        "自社名太字, 自社情報印刷, 顧客名サイズ, 顧客情報サイズ, 白紙罫線色, タイトル文字色, 印鑑タイトル1, "
        "数量計印刷, ロゴパス) values ('MA4B', '御見積書', '中央', 120, -35, 7, 'ＭＳ ゴシック', 10.5, 1, 0, "
        "12.5, 9, 4673588, 255, '承認', 0, '/tmp/logo.png')"));
    QCOMPARE(Read印刷フォーム("MA4B"), 1);
    // A reference into the cache, not a copy: the checks after the second read see the reloaded
    // values through it.
    const PrnFormRec& r = PrnFormCache[1];
    QCOMPARE(r.タイトル1, QString("御見積書"));
    QCOMPARE(r.タイトル位置, QString("中央"));
    QCOMPARE(r.TM, qint64(120));
    QCOMPARE(r.LM, qint64(-35));
    QCOMPARE(r.T1, qint64(7));
    QCOMPARE(r.自社名フォント, QString("ＭＳ ゴシック"));
    QCOMPARE(r.自社名サイズ, 10.5);
    QCOMPARE(r.自社名太字, true);
    QCOMPARE(r.自社情報印刷, false);
    QCOMPARE(r.顧客名サイズ, 12.5);
    QCOMPARE(r.顧客情報サイズ, 9.0);
    QCOMPARE(r.白紙罫線色, qint64(4673588));
    QCOMPARE(r.タイトル文字色, qint64(255));
    QCOMPARE(r.印鑑タイトル1, QString("承認"));
    QCOMPARE(r.数量計印刷, false);
    QCOMPARE(r.ロゴパス, QString("/tmp/logo.png"));

    // Fields that became Null take their defaults on the next load.
    QVERIFY(vktest::DataExec("update 印刷フォーム set タイトル位置 = null, 自社名サイズ = null, "
                             "自社情報印刷 = null, タイトル文字色 = null"));
    QCOMPARE(Read印刷フォーム("MA4B"), 1);
    QCOMPARE(r.タイトル位置, QString("右"));
    QCOMPARE(r.自社名サイズ, 11.0);
    QCOMPARE(r.自社情報印刷, true);
    QCOMPARE(r.タイトル文字色, qint64(16777215));
    QCOMPARE(r.タイトル1, QString("御見積書"));
}

// Slots 1 to 19 can be given out, so the twentieth layout finds its row but no room and answers 0,
// unlike the -1 for a missing row. A full cache must neither push out an older layout nor write
// K20 into slot 0.
void TestLayoutCache::noFreeSlotAnswersZero()
{
    for (int i = 1; i <= 20; ++i)
        QVERIFY(vktest::DataExec("insert into 印刷フォーム (型番, タイトル1) values (?, ?)",
                                 {QString("K%1").arg(i), QString("t%1").arg(i)}));
    for (int i = 1; i <= 19; ++i)
        QCOMPARE(Read印刷フォーム(QString("K%1").arg(i)), i);
    QCOMPARE(Read印刷フォーム("K20"), 0);
    QVERIFY(PrnFormCache[0].型番.isEmpty());
    QCOMPARE(PrnFormCache[0].タイトル1, QString());
    // A key with a slot still finds it.
    QCOMPARE(Read印刷フォーム("K7"), 7);
}

// The factor is 5.67 and the result is rounded to the nearest whole number, ties going to the even
// one: 50 gives 283.5 and so 284, 150 gives 850.5 and so 850. The unit is case-sensitive: "m"
// divides, 567 / 5.67 = 100, while "M" multiplies just as "T" does. An empty value counts as 0.
void TestLayoutCache::convTwip_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("expected");
    QTest::newRow("0") << QVariant(0) << "T" << 0;
    QTest::newRow("empty") << QVariant() << "T" << 0;
    QTest::newRow("empty text") << QVariant(QString()) << "T" << 0;
    QTest::newRow("10") << QVariant(10) << "T" << 57;
    QTest::newRow("50 half to even up") << QVariant(50) << "T" << 284;
    QTest::newRow("150 half to even down") << QVariant(150) << "T" << 850;
    QTest::newRow("-10") << QVariant(-10) << "T" << -57;
    QTest::newRow("m divides") << QVariant(567) << "m" << 100;
    QTest::newRow("M multiplies") << QVariant(10) << "M" << 57;
}

void TestLayoutCache::convTwip()
{
    QFETCH(QVariant, value);
    QFETCH(QString, unit);
    QFETCH(int, expected);
    QCOMPARE(ConvTwip(value, unit), expected);
}

// A hyphen goes in after the third character only when the text has exactly seven characters and
// no hyphen yet. They need not be digits, and full-width ones count as one each. "abc-def" is
// seven long with its hyphen and therefore stays as it is.
void TestLayoutCache::formatPostalCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("seven digits") << "1500001" << "150-0001";
    QTest::newRow("any seven") << "abcdefg" << "abc-defg";
    QTest::newRow("full-width") << "１５００００１" << "１５０-０００１";
    QTest::newRow("hyphen kept") << "abc-def" << "abc-def";
    QTest::newRow("formatted") << "150-0001" << "150-0001";
    QTest::newRow("six") << "150000" << "150000";
    QTest::newRow("eight") << "15000012" << "15000012";
    QTest::newRow("empty") << "" << "";
}

void TestLayoutCache::formatPostalCode()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(Format郵便番号(code), expected);
}

void TestLayoutCache::pageCount_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    // 30 rows on the first page, 45 on each later one.
    for (auto [lines, pages] : std::initializer_list<std::pair<int, int>>{
             {0, 1}, {1, 1}, {30, 1}, {31, 2}, {60, 2}, {75, 2}, {76, 3}, {120, 3}, {121, 4}})
        QTest::addRow("%d lines", lines) << lines << pages;
}

void TestLayoutCache::pageCount()
{
    QFETCH(int, lines);
    QFETCH(int, pages);
    QCOMPARE(EstimatePageCount(lines, 30, 45), pages);
}

QTEST_MAIN(TestLayoutCache)
#include "tst_layoutcache.moc"
