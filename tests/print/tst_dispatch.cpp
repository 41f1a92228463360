// The print dispatch of an estimate document: the print record, the print
// table, the dispatch to the layout launchers, the stationery table and the
// failure path; and the estimate screen printing what it shows.
#include "core/ModVok.h"
#include "estimate/Mitumori.h"
#include "platform/forms/Form.h"
#include "platform/input/Input.h"
#include "platform/report/Report.h"
#include "print/PrintRecord.h"
#include "support/FormatCases.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace vk::input;

namespace {

// One line of the estimate.
struct Line {
    // A default QVariant is null, so {} in a test's list means "nothing entered", which stays
    // apart from an empty text or a zero.
    QVariant 商品名, 数量, 単位, 単価, 金額;
    // Last and defaulted, so that an ordinary line needs five values and just a subtotal line adds
    // true.
    bool 小計 = false;
};

// Null becomes an empty Money instead of zero, so a test can tell a missing amount from an amount
// of 0.
store::Money money(const QVariant& v)
{
    return v.isNull() ? store::Money() : store::Money(vk::Currency::fromVariant(v));
}

// The estimate's lines as the screen gives them: `total` lines, the given
// ones first, the rest empty; every field filled as on a real line.
QVector<store::EstimateLine> linesOf(const QList<Line>& lines, int total = 100)
{
    QVector<store::EstimateLine> out;
    for (int i = 0; i < total; ++i) {
        // Positions past the given lines get a line of nulls. With a total below the number of
        // given lines the rest is dropped: linesOf(lines, 0) returns no line at all.
        const Line l = i < lines.size() ? lines[i] : Line{};
        store::EstimateLine e;
        e.行番号 = i + 1;
        // The code follows the position, 10 for the first line and 14 for the fifth, and is 0
        // without a name. An empty text is not null, so such a line gets a code too.
        e.商品コード = l.商品名.isNull() ? 0 : i + 10;
        e.商品名 = l.商品名.isNull() ? store::Text() : store::Text(l.商品名.toString());
        e.数量 = money(l.数量);
        e.単位 = l.単位.isNull() ? store::Text() : store::Text(l.単位.toString());
        e.単価 = money(l.単価);
        e.金額 = money(l.金額);
        // From here to the reading, constants go on the unnamed lines as well. A rule for used
        // lines that looked at profit, remark or tax flag instead of the name would therefore take
        // all 100 lines and fail the counts below.
        e.粗利 = vk::Currency::fromDouble(7);
        e.備考 = QStringLiteral("memo");
        e.仕入単価 = vk::Currency::fromDouble(3);
        e.非課税 = true;
        e.商品区分 = QStringLiteral("k");
        e.ふりがな = QStringLiteral("f");
        e.小計 = l.小計;
        out.push_back(e);
    }
    return out;
}

// A failing query is just logged; the caller's check of the row count or contents has to turn it
// into a test failure.
QVector<vk::Row> rowsOf(const QString& sql)
{
    bool ok = false;
    const auto r = WorkDB.rows(sql, {}, &ok);
    if (!ok)
        qWarning() << WorkDB.lastError();
    return r;
}

// A small report that records the slot it was created with and prints its table.
int g_slotAtCreation = -99;
class ProbeReport : public vk::rpt::Report {
public:
    ProbeReport()
    {
        // Read in the constructor because the moment matters: the value shows what PrnFormIdx held
        // when the launcher called the report's maker. Read at run time it would not prove that
        // the slot was set first.
        g_slotAtCreation = PrnFormIdx;
        Detail.height = 300;
        Detail.addTextBox("txt商品名", 0, 0, 3000, 280, "商品名");
    }
    // The table is bound when the run starts, so creating the report touches no data.
    void ActiveReport_ReportStart() override { setDataSource(WorkDB, "w見積明細印刷"); }
};

}  // namespace

// Except for the screen test, each test fills doc, calls Exec見積印刷 and then reads what it left
// behind: the global PrnMitumori, the print tables in WorkDB, PrnFormIdx, and the launches and
// dialogs recorded in the members below. Because these are globals, init and cleanup run around
// each test and each data row.
class TestDispatch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void recordTakesTheHeaderTexts();
    void dateForms_data();
    void dateForms();
    void amountTexts_data();
    void amountTexts();
    void printTableHoldsExactlyTheUsedLines();
    void emptyScreenGivesEmptyTableAndStillRunsTheLauncher();
    void paperTextsDispatch_data();
    void paperTextsDispatch();
    void launcherLoadsTheSlotBeforeItsReportAndPreviews();
    void failedRebuildStopsThePrint();
    void stationeryFractions_data();
    void stationeryFractions();
    void stationeryRowsAndSummaries_data();
    void stationeryRowsAndSummaries();
    void estimateScreenPrintsWhatItShows();

private:
    std::unique_ptr<vktest::DataFolder> data;
    // Records messages and modal windows, so tests can assert them by text and kind.
    std::unique_ptr<vk::dlg::Recorder> rec;
    store::EstimateDocument doc;
    // Empty after init, which dispatches to Exe見積印刷A4. paperTextsDispatch hides this member with
    // its fetched column of the same name.
    QString paper;
    // Launcher names in call order; comparing with a list of one also proves that no second
    // launcher ran.
    QStringList launched;
    // The preview flag of each launch, parallel to launched.
    QList<bool> previews;
};

void TestDispatch::init()
{
    // The data folder comes first and is checked at once, since the tests write to its databases.
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
    rec = std::make_unique<vk::dlg::Recorder>();
    doc = store::EstimateDocument{};
    // The default is a screen of 100 empty lines, so tests about the header alone need not set
    // any.
    doc.lines = linesOf({});
    paper.clear();
    launched.clear();
    previews.clear();
    // The hook notes the launch and does not replace it:
    // launcherLoadsTheSlotBeforeItsReportAndPreviews expects reports to be created and previewed
    // while it is installed.
    PrintLauncherHook = [this](const QString& name, bool preview) {
        launched << name;
        previews << preview;
    };
    // The record is global; without the reset, texts left by the previous row could satisfy a
    // comparison.
    PrnMitumori = PrnMitumoriRec{};
}

void TestDispatch::cleanup()
{
    // The hook captures this and must not outlive the test that installed it.
    PrintLauncherHook = nullptr;
    // Torn down in the reverse order of init: the recorder first, then the data folder.
    rec.reset();
    data.reset();
}

void TestDispatch::recordTakesTheHeaderTexts()
{
    // Each field gets a different text, so two fields swapped on the way to the record would show.
    store::EstimateHeader& h = doc.header;
    h.伝票番号 = "1024";
    h.郵便番号 = "1500001";
    h.住所1 = "東京都渋谷区";
    h.住所2 = "神宮前1-2-3";
    h.電話番号 = "03-1111-2222";
    h.FAX = "03-1111-3333";
    h.件名 = "事務所改装工事";
    h.納期 = "受注後2週間";
    h.顧客名 = "株式会社テスト";
    h.敬称 = "御中";
    h.担当者 = "山田";
    h.有効期限 = "30日";
    h.支払条件 = "月末締め翌月末";
    h.受渡場所 = "貴社指定場所";
    h.税区分 = "内税";

    Exec見積印刷(doc, "A4 Type B", true);

    const PrnMitumoriRec& p = PrnMitumori;
    QCOMPARE(p.伝票番号, QString("1024"));
    QCOMPARE(p.郵便番号, QString("1500001"));
    QCOMPARE(p.住所1, QString("東京都渋谷区"));
    QCOMPARE(p.住所2, QString("神宮前1-2-3"));
    QCOMPARE(p.電話番号, QString("03-1111-2222"));
    QCOMPARE(p.FAX, QString("03-1111-3333"));
    QCOMPARE(p.件名, QString("事務所改装工事"));
    QCOMPARE(p.納期, QString("受注後2週間"));
    QCOMPARE(p.顧客名, QString("株式会社テスト"));
    QCOMPARE(p.敬称, QString("御中"));
    QCOMPARE(p.担当者, QString("山田"));
    QCOMPARE(p.有効期限, QString("30日"));
    QCOMPARE(p.支払条件, QString("月末締め翌月末"));
    QCOMPARE(p.受渡場所, QString("貴社指定場所"));
    // The estimate's own tax class, so that the layouts' tax note can print.
    QCOMPARE(p.税区分, QString("内税"));
    QCOMPARE(launched, QStringList{"ExePrnA4B"});
    QCOMPARE(previews, QList<bool>{true});
    // A successful print shows no message; failedRebuildStopsThePrint expects exactly one.
    QVERIFY(rec->messages.isEmpty());
}

void TestDispatch::dateForms_data()
{
    QTest::addColumn<QString>("era");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("western") << "西暦" << QDate(2007, 2, 1) << "2007年02月01日";
    // 2007 is year 19 of Heisei (2007 - 1988).
    QTest::newRow("era") << "和暦" << QDate(2007, 2, 1) << "平成 19年02月01日";
    // The first day of Reiwa: the year prints as 01 with two digits, and an unset setting gives
    // the era form.
    QTest::newRow("unset is era") << "" << QDate(2019, 5, 1) << "令和 01年05月01日";
    // A null QDate makes the QDateTime invalid even with a time set, and the text must then be
    // empty.
    QTest::newRow("no date") << "西暦" << QDate() << "";
}

void TestDispatch::dateForms()
{
    QFETCH(QString, era);
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    JisyaRec.年号 = era;
    // The time of day is there to show that it leaves no trace in the text.
    doc.header.日付 = QDateTime(date, QTime(13, 45, 10));
    Exec見積印刷(doc, paper, false);
    QCOMPARE(PrnMitumori.日付, expected);
    QCOMPARE(previews, QList<bool>{false});
}

void TestDispatch::amountTexts_data()
{
    QTest::addColumn<QVariant>("total");
    QTest::addColumn<QVariant>("beforeTax");
    QTest::addColumn<QVariant>("tax");
    QTest::addColumn<QStringList>("expected");  // 合計, 税抜計, 消費税
    // The three amounts add up (1,142,192 + 92,375 = 1,234,567) but are given separately, as each
    // is formatted from its own header field.
    QTest::newRow("grouped") << QVariant(1234567) << QVariant(1142192) << QVariant(92375)
                             << QStringList{"1,234,567", "1,142,192", "92,375"};
    QTest::newRow("negative") << QVariant(-5000) << QVariant(-4546) << QVariant(-454)
                              << QStringList{"-5,000", "-4,546", "-454"};
    // Zero and a missing amount both print as nothing, since the pattern has no digit place that
    // forces a 0.
    QTest::newRow("zero and empty") << QVariant(0) << QVariant() << QVariant(0) << QStringList{"", "", ""};
    // Twelve digits fill the pattern's twelve places; 999 and 1000 stand on either side of the
    // first separator.
    QTest::newRow("large") << QVariant(qlonglong(123456789012)) << QVariant(999) << QVariant(1000)
                           << QStringList{"123,456,789,012", "999", "1,000"};
    // The shared table's cases of the record's amount pattern.
    for (const vktest::FormatCase& c : vktest::FormatCases())
        if (c.pattern == QLatin1String("###,###,###,###"))
            QTest::addRow("shared: %s", c.name) << c.value << c.value << c.value
                                                << QStringList{c.printed, c.printed, c.printed};
}

void TestDispatch::amountTexts()
{
    QFETCH(QVariant, total);
    QFETCH(QVariant, beforeTax);
    QFETCH(QVariant, tax);
    QFETCH(QStringList, expected);
    // money() keeps a null as an empty amount, so the missing case reaches the header as missing
    // and not as 0.
    doc.header.金額 = money(total);
    doc.header.税抜計 = money(beforeTax);
    doc.header.消費税 = money(tax);
    Exec見積印刷(doc, paper, true);
    QCOMPARE((QStringList{PrnMitumori.合計, PrnMitumori.税抜計, PrnMitumori.消費税}), expected);
}

void TestDispatch::printTableHoldsExactlyTheUsedLines()
{
    // Lines with a gap, a subtotal, an empty-text name and a Null name with an amount.
    doc.lines = linesOf({
        {"机", 2, "台", 15000, 30000},
        {"椅子", 4, "脚", 5000, 20000},
        {" 小 計", {}, {}, {}, 50000, true},
        {{}, {}, {}, {}, {}},            // a gap
        {"棚", 1, "台", 8000, 8000},     // after the gap: printed and counted
        {"", {}, {}, {}, {}},            // an empty text is a line
        {{}, {}, {}, {}, 999},           // no name: not a line, whatever the amount
    });
    // Another estimate's lines from an earlier print.
    QVERIFY(vktest::WorkExec("insert into w見積明細印刷 (商品名, Bold) values ('古い行', 1)"));

    // The old row must be gone afterwards: five rows are expected below, not six.
    Exec見積印刷(doc, "A4 Type C", true);

    // Columns are read by position below: 2 is the name, 14 the subtotal flag, 15 Bold. Ordering
    // by rowid gives the order of insertion.
    const auto rows = rowsOf("select 行番号, 商品コード, 商品名, 数量, 単位, 単価, 金額, 粗利, 備考, 仕入単価, "
                             "非課税, 商品区分, ふりがな, 行挿入, 小計, Bold from w見積明細印刷 order by rowid");
    QCOMPARE(rows.size(), 5);
    // Rows keep their line numbers from the screen and are not renumbered: the gap at 4 is
    // missing, and 7 is left out because it has no name.
    const QList<int> lineNos{1, 2, 3, 5, 6};
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(rows[i][0].toInt(), lineNos[i]);
    QCOMPARE(rows[0][2].toString(), QString("机"));
    // The first line's code from linesOf: 0 + 10.
    QCOMPARE(rows[0][1].toInt(), 10);
    QCOMPARE(rows[0][3].toDouble(), 2.0);
    QCOMPARE(rows[0][4].toString(), QString("台"));
    QCOMPARE(rows[0][5].toDouble(), 15000.0);
    QCOMPARE(rows[0][6].toDouble(), 30000.0);
    QCOMPARE(rows[0][7].toDouble(), 7.0);
    QCOMPARE(rows[0][8].toString(), QString("memo"));
    QCOMPARE(rows[0][9].toDouble(), 3.0);
    QCOMPARE(rows[0][10].toInt(), 1);
    QCOMPARE(rows[0][11].toString(), QString("k"));
    QCOMPARE(rows[0][12].toString(), QString("f"));
    QCOMPARE(rows[2][2].toString(), QString(" 小 計"));
    QCOMPARE(rows[2][14].toInt(), 1);
    // An amount without a quantity stays null in the table and does not turn into 0.
    QVERIFY(rows[2][3].isNull());
    QCOMPARE(rows[4][2].toString(), QString(""));
    for (const auto& r : rows)
        QVERIFY2(r[15].isNull(), "Bold stays empty");
    // One definition of a used line: the count is what the table holds.
    QCOMPARE(int(PrnMitumori.明細数), 5);
    // The table's own count has to agree with 明細数 in the record.
    QCOMPARE(PrintTableRowCount(), 5);
    QCOMPARE(launched, QStringList{"ExePrnA4C"});
}

void TestDispatch::emptyScreenGivesEmptyTableAndStillRunsTheLauncher()
{
    QVERIFY(vktest::WorkExec("insert into w見積明細印刷 (商品名) values ('古い行')"));
    // A stale count that the print must overwrite with 0.
    PrnMitumori.明細数 = 42;
    Exec見積印刷(doc, paper, true);
    QCOMPARE(PrintTableRowCount(), 0);
    QCOMPARE(int(PrnMitumori.明細数), 0);
    // No lines is not an error: the launcher still runs, here the default one for the empty paper
    // text.
    QCOMPARE(launched, QStringList{"Exe見積印刷A4"});
}

void TestDispatch::paperTextsDispatch_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("launcher");
    // The layout's key, 型番 in 印刷フォーム, under which the launcher looks up the stored row.
    QTest::addColumn<QString>("key");
    QTest::newRow("A") << "A4 Type A" << "Exe見積印刷A4" << "MA4";
    QTest::newRow("B") << "A4 Type B" << "ExePrnA4B" << "MA4B";
    QTest::newRow("C") << "A4 Type C" << "ExePrnA4C" << "MA4C";
    QTest::newRow("D") << "A4 Type D" << "ExePrnA4D" << "MA4D";
    QTest::newRow("E") << "A4 Type E" << "ExePrnA4E" << "MA4E";
    QTest::newRow("F") << "A4 Type F" << "ExePrnA4F" << "MA4F";
    QTest::newRow("G") << "A4 Type G" << "ExePrnA4G" << "MA4G";
    QTest::newRow("A5") << "A5 Type A" << "ExePrnA5" << "MA5";
    QTest::newRow("A5B") << "A5 Type B" << "ExePrnA5B" << "MA5B";
    QTest::newRow("Q707") << "Q-707" << "Exe見積印刷専用707" << "Q707";
    // From here on, texts that match no paper fall back to A4 Type A.
    QTest::newRow("empty") << "" << "Exe見積印刷A4" << "MA4";
    QTest::newRow("unknown") << "B5 Type Z" << "Exe見積印刷A4" << "MA4";
    // The match is case-sensitive.
    QTest::newRow("case differs") << "a4 type b" << "Exe見積印刷A4" << "MA4";
    // Q707 is the layout's key; the paper text is Q-707 with a hyphen.
    QTest::newRow("caption not paper") << "Q707" << "Exe見積印刷A4" << "MA4";
}

void TestDispatch::paperTextsDispatch()
{
    QFETCH(QString, paper);
    QFETCH(QString, launcher);
    QFETCH(QString, key);
    // The layout has a stored row: the launcher loads it into a slot.
    QVERIFY(vktest::DataExec("insert into 印刷フォーム (型番, タイトル1) values (?, ?)", {key, "T-" + key}));
    doc.lines = linesOf({{"机", 1, "台", 100, 100}});
    // Neither a slot nor the -1 of "no stored row", so a launcher that left the index alone would
    // be noticed.
    PrnFormIdx = -7;
    Exec見積印刷(doc, paper, true);
    QCOMPARE(launched, QStringList{launcher});
    // Checked before the index is used on the cache; QVERIFY returns on failure.
    QVERIFY(PrnFormIdx >= 1);
    QCOMPARE(PrnFormCache[PrnFormIdx].型番, key);
    QCOMPARE(PrnFormCache[PrnFormIdx].タイトル1, "T-" + key);
}

void TestDispatch::launcherLoadsTheSlotBeforeItsReportAndPreviews()
{
    // The registered maker is kept and put back at the end, because init does not restore
    // registrations and later tests would get the probe.
    const LayoutReportMaker real = LayoutReport("MA4G");
    RegisterLayoutReport("MA4G", [] { return std::make_unique<ProbeReport>(); });
    doc.lines = linesOf({{"机", 1, "台", 100, 100}, {"椅子", 2, "脚", 50, 100}});

    // No stored row: the report is created with -1 (its built-in settings).
    g_slotAtCreation = -99;
    Exec見積印刷(doc, "A4 Type G", true);
    // -1 also differs from the -99 set just before, which would mean that no report was created.
    QCOMPARE(g_slotAtCreation, -1);
    QCOMPARE(rec->modalKinds, QStringList{"preview"});

    // A stored row: the slot is set before the report is created; print goes
    // through the printer dialog.
    QVERIFY(vktest::DataExec("insert into 印刷フォーム (型番) values ('MA4G')"));
    Exec見積印刷(doc, "A4 Type G", false);
    QVERIFY(g_slotAtCreation >= 1);
    QCOMPARE(PrnFormCache[g_slotAtCreation].型番, QString("MA4G"));
    // The recorder was not cleared in between, so the list holds both runs in order.
    QCOMPARE(rec->modalKinds, (QStringList{"preview", "printer"}));
    RegisterLayoutReport("MA4G", real);
}

void TestDispatch::failedRebuildStopsThePrint()
{
    // The table of an earlier print, and a rebuild that cannot write.
    QVERIFY(vktest::WorkExec("insert into w見積明細印刷 (商品名) values ('他の見積の行')"));
    // The trigger blocks inserts but not deletes. The old row can thus survive only if a rebuild
    // that clears the table first also takes the clearing back when the insert fails.
    QVERIFY(vktest::WorkExec("create trigger block before insert on w見積明細印刷 "
                             "begin select raise(abort, 'disk full'); end"));
    doc.lines = linesOf({{"机", 1, "台", 100, 100}});

    Exec見積印刷(doc, "A4 Type B", true);

    QVERIFY(launched.isEmpty());
    QVERIFY(rec->modalKinds.isEmpty());
    QCOMPARE(rec->messages.size(), 1);
    // The user gets the general database message; the driver's own text must not appear in it.
    QVERIFY2(rec->last().text.contains("データベースの処理に失敗しました。") && !rec->last().text.contains("disk full"), qPrintable(rec->last().text));
    // Nothing half-done: the old table is as it was (and was not printed).
    const auto rows = rowsOf("select 商品名 from w見積明細印刷");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][0].toString(), QString("他の見積の行"));

    // The stationery's own table fails the same way.
    QVERIFY(vktest::WorkExec("drop trigger block"));
    // Q-707 prints from a second table, so this time the ordinary print table can be written and
    // the failure comes from the stationery's.
    QVERIFY(vktest::WorkExec("create trigger block2 before insert on w見積書明細印刷 "
                             "begin select raise(abort, 'disk full'); end"));
    // Cleared so that the count of one below belongs to this second print.
    rec->clear();
    launched.clear();
    Exec見積印刷(doc, "Q-707", true);
    QVERIFY(launched.isEmpty());
    QCOMPARE(rec->messages.size(), 1);
}

void TestDispatch::stationeryFractions_data()
{
    QTest::addColumn<QVariant>("qty");
    QTest::addColumn<QVariant>("price");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QVariant>("qtyWhole");
    QTest::addColumn<QVariant>("qtyText");
    QTest::addColumn<QVariant>("priceWhole");
    QTest::addColumn<QVariant>("priceText");
    // Two characters, quantity then unit price: '-' when the value is below zero.
    QTest::addColumn<QString>("signs");  // below zero: quantity, unit price
    const QVariant null;
    // Whole part and fraction go to separate columns, the fraction as two digits of text: 2.75
    // gives 2 and "75", 1500.5 gives 1500 and "50".
    QTest::newRow("2.75 / 1500.5") << QVariant(2.75) << QVariant(1500.5) << "しない" << QVariant(2) << QVariant("75")
                                   << QVariant(1500) << QVariant("50") << QString("++");
    QTest::newRow("0.05 two digits") << QVariant(0.05) << QVariant(10.05) << "しない" << QVariant(0)
                                     << QVariant("05") << QVariant(10) << QVariant("05") << QString("++");
    // The whole part is cut towards zero and the fraction carries no sign: -1.25 gives -1 and
    // "25", not -2 and "75".
    QTest::newRow("negative") << QVariant(-1.25) << QVariant(-0.5) << "数量" << QVariant(-1) << QVariant("25")
                              << QVariant(0) << QVariant("50") << QString("--");
    // The setting decides what a whole number shows as its fraction: two blanks here, "00" where
    // the setting names the column. Blanks are a text, not null.
    QTest::newRow("whole, しない") << QVariant(3) << QVariant(200) << "しない" << QVariant(3) << QVariant("  ")
                                   << QVariant(200) << QVariant("  ") << QString("++");
    QTest::newRow("whole, 数量＋単価") << QVariant(3) << QVariant(200) << "数量＋単価" << QVariant(3)
                                       << QVariant("00") << QVariant(200) << QVariant("00") << QString("++");
    QTest::newRow("whole, 数量") << QVariant(3) << QVariant(200) << "数量" << QVariant(3) << QVariant("00")
                                 << QVariant(200) << QVariant("  ") << QString("++");
    QTest::newRow("whole, 単価") << QVariant(3) << QVariant(200) << "単価" << QVariant(3) << QVariant("  ")
                                 << QVariant(200) << QVariant("00") << QString("++");
    // A real fraction prints whatever the setting says: 0.3 keeps its "30" although just 単価 is
    // named.
    QTest::newRow("fraction kept with 単価") << QVariant(0.3) << QVariant(99.99) << "単価" << QVariant(0)
                                            << QVariant("30") << QVariant(99) << QVariant("99") << QString("++");
    // -0.25 has the whole part 0, which cannot carry a minus, hence the separate flags 数量負 and
    // 単価負.
    QTest::newRow("between -1 and 0 keeps its sign") << QVariant(-0.25) << QVariant(-0.05) << "しない" << QVariant(0)
                                                 << QVariant("25") << QVariant(0) << QVariant("05") << QString("--");
    // A missing value gives null in both parts, even under the setting that asks for "00".
    QTest::newRow("null stays empty") << null << null << "数量＋単価" << null << null << null << null << QString("++");
}

void TestDispatch::stationeryFractions()
{
    QFETCH(QVariant, qty);
    QFETCH(QVariant, price);
    QFETCH(QString, setting);
    QFETCH(QVariant, qtyWhole);
    QFETCH(QVariant, qtyText);
    QFETCH(QVariant, priceWhole);
    QFETCH(QVariant, priceText);
    QFETCH(QString, signs);
    JisyaRec.小数使用 = setting;
    doc.lines = linesOf({{"品", qty, "個", price, 1}});
    Exec見積印刷(doc, "Q-707", true);
    QCOMPARE(launched, QStringList{"Exe見積印刷専用707"});
    const auto rows =
        rowsOf("select 数量, 数量小数部, 単価, 単価小数部, 数量負, 単価負 from w見積書明細印刷 order by rowid");
    // Not exactly one: summary rows can follow the line, depending on 税計算, which this test does
    // not set. The line itself comes first by rowid.
    QVERIFY(rows.size() >= 1);
    const vk::Row& r = rows.first();
    // Compares by the type of the expected value: null only with null, texts as texts so that "05"
    // differs from "5" and blanks count, anything else as a number whatever type the database
    // returns.
    auto same = [](const QVariant& got, const QVariant& want) {
        if (want.isNull())
            return got.isNull();
        if (want.typeId() == QMetaType::QString)
            return got.toString() == want.toString();
        return !got.isNull() && got.toDouble() == want.toDouble();
    };
    QVERIFY2(same(r[0], qtyWhole), qPrintable(r[0].toString()));
    QVERIFY2(same(r[1], qtyText), qPrintable("[" + r[1].toString() + "]"));
    QVERIFY2(same(r[2], priceWhole), qPrintable(r[2].toString()));
    QVERIFY2(same(r[3], priceText), qPrintable("[" + r[3].toString() + "]"));
    // A null flag reads as 0 and so as '+', which is what the row of nulls expects.
    QCOMPARE(QString(r[4].toInt() ? '-' : '+') + QString(r[5].toInt() ? '-' : '+'), signs);
}

void TestDispatch::stationeryRowsAndSummaries_data()
{
    QTest::addColumn<bool>("taxCalc");
    QTest::addColumn<int>("lineCount");  // 0: the estimate has no lines at all
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<double>>("amounts");
    const QString ex = QStringLiteral("　　　　　**** 税抜計 ****");
    const QString tx = QStringLiteral("　　　　　**** 税額計 ****");
    const QString note = QStringLiteral("[合計金額には税額は含まれていません]");
    // The gap is left out, and two summary rows follow the lines with the header's 38000 before
    // tax and 3800 tax.
    QTest::newRow("tax on") << true << 100 << QStringList{"机", " 小 計", "棚", ex, tx}
                            << QList<double>{30000, 30000, 8000, 38000, 3800};
    // Without tax calculation a single note follows; it has no amount, written here as -1.
    QTest::newRow("tax off") << false << 100 << QStringList{"机", " 小 計", "棚", note}
                             << QList<double>{30000, 30000, 8000, -1};
    // With no lines there are no summary rows either, though tax is on, and the old row is still
    // removed.
    QTest::newRow("no lines at all") << true << 0 << QStringList{} << QList<double>{};
}

void TestDispatch::stationeryRowsAndSummaries()
{
    QFETCH(bool, taxCalc);
    QFETCH(int, lineCount);
    QFETCH(QStringList, names);
    QFETCH(QList<double>, amounts);
    JisyaRec.税計算 = taxCalc;
    // The same four lines in every case; a count of 0 makes linesOf drop them all.
    doc.lines = linesOf({{"机", 2, "台", 15000, 30000},
                         {" 小 計", {}, {}, {}, 30000, true},
                         {{}, {}, {}, {}, {}},
                         {"棚", 1, "台", 8000, 8000}},
                        lineCount);
    // Matches the lines without the subtotal: 30000 + 8000.
    doc.header.税抜計 = vk::Currency::fromDouble(38000);
    doc.header.消費税 = vk::Currency::fromDouble(3800);
    QVERIFY(vktest::WorkExec("insert into w見積書明細印刷 (商品名) values ('古い行')"));
    Exec見積印刷(doc, "Q-707", true);
    const auto rows = rowsOf("select 商品名, 金額, 数量, 数量小数部 from w見積書明細印刷 order by rowid");
    QStringList gotNames;
    QList<double> gotAmounts;
    for (const auto& r : rows) {
        gotNames << r[0].toString();
        // -1 stands for null; no amount in these cases is negative, so the two cannot be confused.
        gotAmounts << (r[1].isNull() ? -1 : r[1].toDouble());
    }
    QCOMPARE(gotNames, names);
    QCOMPARE(gotAmounts, amounts);
    // The case without lines has no row to index. Otherwise the name comparison above has already
    // ensured that row 1 is the subtotal.
    if (!rows.isEmpty()) {
        QVERIFY(rows[1][2].isNull());  // the subtotal has no quantity
        QVERIFY(rows[1][3].isNull());
    }
}

void TestDispatch::estimateScreenPrintsWhatItShows()
{
    auto* m = qobject_cast<Mitumori*>(vk::Forms::show("Mitumori"));
    QVERIFY(m);
    m->cmb顧客名->setEditText("株式会社サンプル");
    m->cmb見積書用紙->setText("A5 Type B");
    m->txt日付->setDate(QDate(2024, 5, 1));
    m->txt合計->setValue(12345);
    // Written straight to the work table behind the grid's back, so the refresh after it is needed
    // for the screen to show the line.
    QVERIFY(vktest::WorkExec("update w見積明細 set 商品名 = '画面の品', 数量 = 2, 金額 = 200 where 行番号 = 2"));
    m->Grid明細->refresh();
    JisyaRec.年号 = "西暦";
    // The screen's own method, which builds the document from its fields; doc plays no part here.
    m->Exec見積印刷(true);
    QCOMPARE(PrnMitumori.顧客名, QString("株式会社サンプル"));
    QCOMPARE(PrnMitumori.日付, QString("2024年05月01日"));
    QCOMPARE(PrnMitumori.合計, QString("12,345"));
    QCOMPARE(launched, QStringList{"ExePrnA5B"});
    const auto rows = rowsOf("select 行番号, 商品名, 数量 from w見積明細印刷");
    // The screen's unnamed lines are not copied; the one row keeps its number 2 from the screen.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][0].toInt(), 2);
    QCOMPARE(rows[0][1].toString(), QString("画面の品"));
    QCOMPARE(int(PrnMitumori.明細数), 1);
    // The screen's count of lines agrees with the record's, both by the same idea of a used line.
    QCOMPARE(GetLineNum見積明細(), 1);
}

QTEST_MAIN(TestDispatch)
#include "tst_dispatch.moc"
