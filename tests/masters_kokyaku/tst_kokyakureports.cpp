// The customer screen's reports on real files: the label rows for every
// start position and the label texts; the customer list and the customer
// details through the page model (positions, fonts, page "n/m", print
// dates by 年号, the class filter); one PDF of each read back with pdftotext.
#include "common/KokyakuFixture.h"
#include "core/App.h"
#include "masters/RptKokyaku.h"
#include "platform/report/Preview.h"
#include "platform/sys/Sys.h"
#include "support/ReportChecks.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace kokyakutest;
using vk::rpt::Document;
using vk::rpt::Item;

namespace {

// Gives null when the form can't be loaded or is of another class, so the tests check it before
// use. Customers are added before this call, because the list is read when the form loads.
Kokyaku* Loaded()
{
    return qobject_cast<Kokyaku*>(vk::Forms::load("Kokyaku"));
}

// n customers with codes 1..n, each with a postal code, two address lines
// and an honorific.
bool AddMany(int n)
{
    // The zero-padded kana keeps text order equal to code order: unpadded, 10 would sort before 2.
    // Postal codes repeat every ten customers: both 4 and 14 get 1000004.
    for (int i = 1; i <= n; ++i)
        if (!AddCustomer({i, QStringLiteral("顧客%1").arg(i), QStringLiteral("こきゃく%1").arg(i, 3, 10, QChar('0')),
                          QStringLiteral("10000%1").arg(i % 10, 2, 10, QChar('0')),
                          QStringLiteral("東京都千代田区%1番地").arg(i), QStringLiteral("ビル%1階").arg(i),
                          QStringLiteral("03-0000-%1").arg(i, 4, 10, QChar('0')), QVariant(), "小売", "様"}))
            return false;
    return true;
}

// Gathers the texts of the items of one name on one page, one entry per printed row, blank ones
// included. The page must exist, as the index goes straight into the page list.
QStringList Texts(const Document& d, int page, const QString& name)
{
    QStringList out;
    for (const Item* it : d.pages[page].findAll(name))
        out << it->text;
    return out;
}

// An empty result means that no page has a text that fails the fit check. Comparing it with
// QString() makes a failing test print the faults themselves.
QString FaultsOf(const Document& d)
{
    QStringList all;
    for (const auto& p : d.pages)
        all << vktest::TextFitFaults(p);
    return all.join("\n");
}

// Writes the PDF and, when VOK_REPORT_OUT names a folder, keeps a copy there.
QString WritePdf(vk::rpt::Report& rpt, const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    // An empty path tells the caller that writing failed.
    if (!rpt.writePdf(path))
        return {};
    const QString keep = qEnvironmentVariable("VOK_REPORT_OUT");
    if (!keep.isEmpty()) {
        // QFile::copy doesn't overwrite, so a copy left by an earlier run must go first. The
        // results of both calls are ignored: a failed copy does not fail the test.
        QFile::remove(keep + "/" + name);
        QFile::copy(path, keep + "/" + name);
    }
    return path;
}

}  // namespace

// QtTest runs init() and cleanup() around each test and each data row, so every row starts on its
// own data folder. A slot ending in _data supplies the rows for the slot of the same name without
// that ending.
class TestKokyakuReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void labelRowsForEveryStart_data();
    void labelRowsForEveryStart();
    void labelTexts_data();
    void labelTexts();
    void listReportPages();
    void listReportDates_data();
    void listReportDates();
    void detailReport();
    void detailPrintTakesTheMasterRows();
    void pdfs();

private:
    // Lives from init() to cleanup(); the files the tests write to and the forms read from depend
    // on it.
    std::unique_ptr<vktest::DataFolder> data;
};

void TestKokyakuReports::initTestCase()
{
    InstallFontSubstitutions();  // the Windows font names in IPA fonts, as the program draws them
    // A missing program makes waitForFinished() return false. A failure in initTestCase() stops
    // the whole run here, instead of in the middle of pdfs().
    QProcess probe;
    probe.start("pdftotext", {"-v"});
    QVERIFY2(probe.waitForFinished(10000) && probe.exitCode() == 0, "pdftotext (poppler-utils) is needed");
}

void TestKokyakuReports::init()
{
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
    // These two are globals that outlive a test. Without the reset, the start position or the
    // class heading of one test would show up in the reports of the next.
    TackStartIdx = 0;
    PrnKubunTitle.clear();
}

void TestKokyakuReports::cleanup()
{
    // QtTest also calls this after a failed check, so the folder is released either way.
    data.reset();
}

void TestKokyakuReports::labelRowsForEveryStart_data()
{
    QTest::addColumn<int>("start");
    // A sheet has 12 labels, two across and six down, so the start positions run from 0 to 11.
    for (int s = 0; s < 12; ++s)
        QTest::newRow(qPrintable(QString::number(s))) << s;
}

void TestKokyakuReports::labelRowsForEveryStart()
{
    QFETCH(int, start);
    QVERIFY(AddMany(14));
    Kokyaku* f = Loaded();
    QVERIFY(f);
    // The gaps between the codes show that unmarked customers are left out, and four labels are
    // enough to run onto a second sheet from the late start positions.
    QVERIFY(MarkCodes({2, 5, 9, 14}));
    QVERIFY(f->FillTackSheet(start));
    // start blank rows, then the marked customers in list order.
    const auto rows = WorkDB.rows("select code, 郵便番号, 顧客名, 住所1, 住所2 from wタックシール印刷 order by rowid");
    QCOMPARE(rows.size(), start + 4);
    // A skipped label is a row with Null in all five selected columns; the report moves past it
    // like any other row.
    for (int i = 0; i < start; ++i)
        for (const QVariant& v : rows[i])
            QVERIFY(v.isNull());
    QCOMPARE(rows[start].value(0).toInt(), 2);
    QCOMPARE(rows[start + 3].value(0).toInt(), 14);

    rptTack2601 rpt;
    const Document d = rpt.run();
    QCOMPARE(d.paperSize, int(vk::rpt::PaperA4));
    // Rounds up to full sheets: start 8 gives 12 rows and one page, start 9 gives 13 rows and two
    // pages.
    QCOMPARE(d.pageCount(), (start + 4 + 11) / 12);
    // Every address at its place: across, then down, from the start position.
    const QStringList names = {"顧客2　様", "顧客5　様", "顧客9　様", "顧客14　様"};
    for (int k = 0; k < 4; ++k) {
        // The running label number over all sheets. With start 10 and k 3 it is 13: page 1, row 0,
        // column 1.
        const int p = start + k;
        const int page = p / 12, row = (p % 12) / 2, col = p % 2;
        // The last argument picks the n-th item of that name on the page. Blank labels still have
        // a name item, so they count here.
        const Item* it = d.find(page, "txt名称", p % 12);
        QVERIFY(it);
        QCOMPARE(it->text, names[k]);
        // Positions are in twips. Label 3 is in row 1, column 1, so its name begins at x = 1059 +
        // 4895 + 270 = 6224 and y = 1207 + 2408 + 1260 = 4875.
        QCOMPARE(it->rect, QRectF(1059 + col * 4895 + 270, 1207 + row * 2408 + 1260, 4545, 885));
        // Blank labels have no postal mark, so on the first page the marks are counted from the
        // start position: with start 10, label 11 holds mark 1. Later pages have no blanks and
        // need no shift.
        const Item* mark = d.find(page, "Label1", (p % 12) - (page == 0 ? start : 0));
        QVERIFY(mark);
        QCOMPARE(mark->rect.topLeft(), QPointF(1059 + col * 4895 + 270, 1207 + row * 2408 + 90));
    }
    // Blank labels print nothing, not even the postal mark.
    QCOMPARE(d.pages[0].findAll("Label1").size(), qMin(4, 12 - start));
    for (int i = 0; i < start; ++i)
        QCOMPARE(d.text(0, "txt名称", i), QString());
    QCOMPARE(FaultsOf(d), QString());
}

void TestKokyakuReports::labelTexts_data()
{
    // The inputs are QVariant because Null and an empty string are separate cases, and for the
    // honorific they print differently.
    QTest::addColumn<QVariant>("zip");
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QVariant>("honorific");
    QTest::addColumn<QString>("printedZip");
    QTest::addColumn<bool>("mark");
    QTest::addColumn<QString>("printedName");
    QTest::newRow("7 digits") << QVariant("1000001") << QVariant("山田商店") << QVariant("御中") << "100-0001" << true
                              << "山田商店　御中";
    QTest::newRow("with hyphen") << QVariant("100-0001") << QVariant("山田") << QVariant("様") << "100-0001" << true
                                 << "山田　様";
    // A code that is not seven digits is expected unchanged, and it keeps its postal mark.
    QTest::newRow("other length") << QVariant("12345") << QVariant("山田") << QVariant("殿") << "12345" << true
                                  << "山田　殿";
    // Eight characters, as many as in "100-0001", but without a hyphen: it must not be split.
    QTest::newRow("8 digits") << QVariant("12345678") << QVariant("山田") << QVariant("殿") << "12345678" << true
                              << "山田　殿";
    QTest::newRow("empty code") << QVariant("") << QVariant("山田") << QVariant("様") << "" << false << "山田　様";
    QTest::newRow("Null code") << QVariant() << QVariant("山田") << QVariant("様") << "" << false << "山田　様";
    // Null falls back to 様, while the empty string in the next row is taken as it is and leaves
    // just the full-width blank after the name.
    QTest::newRow("Null honorific") << QVariant("1000001") << QVariant("山田") << QVariant() << "100-0001" << true
                                    << "山田　様";
    QTest::newRow("empty honorific") << QVariant("1000001") << QVariant("山田") << QVariant("") << "100-0001" << true
                                     << "山田　";
    QTest::newRow("blanks around honorific") << QVariant("1000001") << QVariant("山田") << QVariant("  先生 ")
                                             << "100-0001" << true << "山田　先生";
    QTest::newRow("Null name") << QVariant("1000001") << QVariant() << QVariant() << "100-0001" << true << "　様";
}

void TestKokyakuReports::labelTexts()
{
    QFETCH(QVariant, zip);
    QFETCH(QVariant, name);
    QFETCH(QVariant, honorific);
    QFETCH(QString, printedZip);
    QFETCH(bool, mark);
    QFETCH(QString, printedName);
    // The values go by position: the three Nulls fill the places between the second address line
    // and the honorific, which is the tenth value.
    QVERIFY(AddCustomer({1, name, "かな", zip, "住所一", "住所二", QVariant(), QVariant(), QVariant(), honorific}));
    Kokyaku* f = Loaded();
    QVERIFY(f);
    QVERIFY(MarkCodes({1}));
    QVERIFY(f->FillTackSheet(0));
    const auto row = WorkDB.rows("select 郵便番号 from wタックシール印刷");
    // The work table must keep Null apart from an empty code, though both print as nothing.
    QCOMPARE(row.first().value(0).isNull(), zip.isNull());
    rptTack2601 rpt;
    const Document d = rpt.run();
    QCOMPARE(d.text(0, "txt郵便番号"), printedZip);
    QCOMPARE(d.text(0, "txt名称"), printedName);
    QCOMPARE(d.text(0, "txt住所1"), QString("住所一"));
    QCOMPARE(d.find(0, "txt住所2")->align, vk::rpt::Align::Center);
    QCOMPARE(d.find(0, "txt名称")->font.size, 14.5);
    // Without a postal code the mark item is missing from the page altogether, not merely empty.
    QCOMPARE(d.find(0, "Label1") != nullptr, mark);
}

void TestKokyakuReports::listReportPages()
{
    QVERIFY(AddMany(40));
    QVERIFY(SetEra("西暦"));
    Kokyaku* f = Loaded();
    QVERIFY(f);
    // Marks 39 of the 40 customers. Leaving out code 3 puts a gap near the top of the list, where
    // the first three names on page 0 reveal it.
    QVERIFY(vktest::WorkExec("update w顧客一覧 set チェック = 1 where code <> 3"));
    vk::dlg::Recorder rec;
    QList<Document> previews;
    // Must be set up before printing: the recorder takes over the modal preview and adds its
    // document to the list.
    CatchPreviews(rec, previews);
    // AddMany() gives every customer this class, so the choice removes none of the 39; its text
    // must appear in the heading of each page.
    f->cmb顧客区分選択->setText("小売");
    f->Prn顧客一覧(true);
    QCOMPARE(previews.size(), 1);
    const Document shown = previews.first();
    QCOMPARE(rec.modalKinds, QStringList({"preview"}));
    QCOMPARE(vktest::WorkScalar("select count(*) from w顧客一覧印刷").toInt(), 39);
    // 18 customers a page: (16838 - 800 - 300 - 1275) / 795.
    QCOMPARE(shown.pageCount(), 3);
    QCOMPARE(shown.title, QString("顧客一覧"));
    for (int p = 0; p < 3; ++p) {
        QCOMPARE(shown.text(p, "Field2"), QString::number(p + 1));
        QCOMPARE(shown.text(p, "Field3"), QString("3"));
        QCOMPARE(shown.text(p, "Label7"), QString("Page"));
        QCOMPARE(shown.text(p, "txt顧客区分"), QString("小売"));
        QCOMPARE(shown.text(p, "txt印刷日"), vk::sys::FormatDate(QDate::currentDate(), "yy/mm/dd"));
    }
    QCOMPARE(Texts(shown, 0, "txt名称").size(), 18);
    // 39 customers at 18 a page leave 39 - 36 = 3 for the last one.
    QCOMPARE(Texts(shown, 2, "txt名称").size(), 3);
    QCOMPARE(Texts(shown, 0, "txt名称").mid(0, 3), QStringList({"顧客1", "顧客2", "顧客4"}));
    // Positions: margins 800 at the top and the left.
    QCOMPARE(shown.find(0, "Label1")->rect, QRectF(980, 890, 1530, 360));
    QCOMPARE(shown.find(0, "Label1")->font, (vk::rpt::Font{"ＭＳ Ｐ明朝", 16, true}));
    QCOMPARE(shown.find(0, "Field2")->rect, QRectF(9800, 890, 360, 270));
    QCOMPARE(shown.find(0, "Field2")->align, vk::rpt::Align::Right);
    QCOMPARE(shown.find(0, "Field3")->rect, QRectF(10430, 890, 360, 270));
    QCOMPARE(shown.find(0, "Shape1")->rect, QRectF(871, 1509, 10205, 425));
    QCOMPARE(shown.text(0, "Label6"), rpt顧客一覧::HeadingCaption());
    // The first customer starts right below the heading: the top margin 800 plus the heading
    // height 1275 make 2075. Each further customer is 795 lower.
    QCOMPARE(shown.find(0, "txt名称", 0)->rect, QRectF(942, 2075, 5740, 283));
    QVERIFY(shown.find(0, "txt名称", 0)->font.bold);
    QCOMPARE(shown.find(0, "txt名称", 1)->rect.top(), 2075.0 + 795);
    QCOMPARE(shown.find(0, "txt住所2", 0)->rect, QRectF(6824, 2075 + 250, 4181, 283));
    const Item* rule = shown.find(0, "Line2", 0);
    QCOMPARE(rule->lineStyle, vk::rpt::LineStyle::Dot);
    QCOMPARE(rule->p1, QPointF(890, 2075 + 540));
    QCOMPARE(rule->p2, QPointF(11150, 2075 + 540));
    QCOMPARE(FaultsOf(shown), QString());
}

void TestKokyakuReports::listReportDates_data()
{
    QTest::addColumn<QVariant>("era");
    QTest::addColumn<QString>("expected");
    // The same day in both styles: 2024 is the sixth year of 令和, hence R06. With no setting the
    // Japanese era is expected.
    QTest::newRow("西暦") << QVariant("西暦") << "24/03/05";
    QTest::newRow("和暦") << QVariant("和暦") << "R06/03/05";
    QTest::newRow("unset") << QVariant() << "R06/03/05";
}

void TestKokyakuReports::listReportDates()
{
    QFETCH(QVariant, era);
    QFETCH(QString, expected);
    QVERIFY(SetEra(era));
    // Both reports run here on empty work tables, without the form, and must still give a page
    // with the print date. The fixed date keeps the expected text independent of today.
    rpt顧客一覧 list;
    list.printDate = QDate(2024, 3, 5);
    QCOMPARE(list.run().text(0, "txt印刷日"), expected);
    rpt顧客詳細 detail;
    detail.printDate = QDate(2024, 3, 5);
    QCOMPARE(detail.run().text(0, "txt印刷日"), expected);
}

void TestKokyakuReports::detailReport()
{
    QVERIFY(AddCustomer({1, "山田商店", "やまだしょうてん", "1000001", "東京都千代田区千代田", "1-1", "03-1111-1111",
                         "03-9", "小売", "様", "外税", "切り捨て", "備考", 1}));
    // Just a code and a name: the remaining fields test how the report prints missing values.
    QVERIFY(AddCustomer({2, "空欄商会"}));
    Kokyaku* f = Loaded();
    QVERIFY(f);
    QVERIFY(MarkCodes({1, 2}));
    vk::dlg::Recorder rec;
    QList<Document> previews;
    CatchPreviews(rec, previews);
    f->Prn顧客詳細(true);
    QCOMPARE(previews.size(), 1);
    const Document shown = previews.first();
    QCOMPARE(shown.title, QString("顧客詳細"));
    QCOMPARE(shown.pageCount(), 1);
    QCOMPARE(shown.text(0, "Label1"), QString("顧客一覧(詳細)"));
    // No class was chosen on the screen, so the heading stays empty.
    QCOMPARE(shown.text(0, "txt顧客区分"), QString());
    QCOMPARE(shown.text(0, "Field2"), QString("1"));
    QCOMPARE(shown.text(0, "Field3"), QString("1"));
    // Margins: top 600, left 800.
    QCOMPARE(shown.find(0, "Label1")->rect, QRectF(980, 690, 2430, 360));
    QCOMPARE(shown.find(0, "Field2")->rect, QRectF(10225, 671, 355, 283));
    const Item* line = shown.find(0, "Line1");
    QCOMPARE(line->p1, QPointF(980, 1410));
    QCOMPARE(line->lineWeight, 2.0);
    // Top margin 600 plus heading height 840. The customers follow 1110 apart, so the second one
    // starts at 1440 + 1110 = 2550.
    const double top = 600 + 840;
    QCOMPARE(shown.find(0, "txt名称", 0)->rect, QRectF(800 + 1065, top, 5550, 285));
    QCOMPARE(shown.find(0, "txt税端数", 0)->rect, QRectF(800 + 8640, top + 810, 1080, 270));
    QCOMPARE(shown.find(0, "txt名称", 1)->rect.top(), top + 1110);
    QCOMPARE(Texts(shown, 0, "txt名称"), QStringList({"山田商店", "空欄商会"}));
    // A missing value still gives an empty entry, so the entries stay in step with the customers.
    QCOMPARE(Texts(shown, 0, "txtふりがな"), QStringList({"やまだしょうてん", ""}));
    QCOMPARE(Texts(shown, 0, "txt郵便番号"), QStringList({"1000001", ""}));  // printed as stored
    QCOMPARE(Texts(shown, 0, "txt税区分"), QStringList({"外税", ""}));     // a Null field prints nothing
    QCOMPARE(Texts(shown, 0, "Label19"), QStringList({"税端数", "税端数"}));
    QCOMPARE(shown.find(0, "Line2", 0)->lineStyle, vk::rpt::LineStyle::Dot);
    QCOMPARE(FaultsOf(shown), QString());
}

void TestKokyakuReports::detailPrintTakesTheMasterRows()
{
    QVERIFY(AddMany(4));
    // The doubled quote is SQL escaping; the stored class is O'Neil. The filter further down has
    // to cope with that quote.
    QVERIFY(vktest::DataExec("update 顧客マスタ set 顧客区分 = 'O''Neil' where code in (2, 3)"));
    Kokyaku* f = Loaded();
    QVERIFY(f);
    QVERIFY(MarkCodes({1, 2, 3, 4}));
    // Customer 3 goes from the master after the list was read.
    QVERIFY(vktest::DataExec("delete from 顧客マスタ where code = 3"));
    vk::dlg::Recorder rec;
    // Grows by one document per print: 0 is the list, 1 the details without a class, 2 the details
    // for O'Neil.
    QList<Document> shown;
    CatchPreviews(rec, shown);
    f->Prn顧客一覧(true);
    f->Prn顧客詳細(true);
    // The list still shows customer 3, because it prints the rows read on loading; the details
    // look the customers up in the master, where 3 is gone.
    QCOMPARE(Texts(shown[0], 0, "txt名称"), QStringList({"顧客1", "顧客2", "顧客3", "顧客4"}));
    QCOMPARE(Texts(shown[1], 0, "txt名称"), QStringList({"顧客1", "顧客2", "顧客4"}));
    // A class (with a quote) chosen: only the marked customers of that class.
    f->cmb顧客区分選択->setText("O'Neil");
    f->Prn顧客詳細(true);
    // Customer 3 had this class too but was deleted, so 2 remains alone.
    QCOMPARE(Texts(shown[2], 0, "txt名称"), QStringList({"顧客2"}));
    QCOMPARE(shown[2].text(0, "txt顧客区分"), QString("O'Neil"));
    // Each print refills the work table: had the rows been added to those of the print before,
    // there would be 3 + 1 = 4.
    QCOMPARE(vktest::WorkScalar("select count(*) from w顧客マスタ").toInt(), 1);
    QVERIFY(rec.messages.isEmpty());
}

void TestKokyakuReports::pdfs()
{
    QVERIFY(AddCustomer({1, "山田商店", "やまだ", "1000001", "東京都千代田区千代田", "丸の内ビル3階", "03-1111-1111",
                         QVariant(), "小売", "御中", "外税", "切り捨て", QVariant(), 1}));
    // Covers what customer 1 does not: a code stored with its hyphen, a full-width blank inside
    // the name, and a Null honorific that prints as 様.
    QVERIFY(AddCustomer({2, "株式会社　青木工業", "あおき", "530-0001", "大阪府大阪市北区梅田", "梅田センタービル",
                         "06-2222-2222", QVariant(), "製造", QVariant(), "内税", "四捨五入", QVariant(), 0}));
    QVERIFY(SetEra("西暦"));
    Kokyaku* f = Loaded();
    QVERIFY(f);
    QVERIFY(MarkCodes({1, 2}));
    // The work tables are filled by hand, since the reports are run directly and not through the
    // screen's print methods. "select *" relies on both tables having the same columns in the same
    // order.
    QVERIFY(vktest::WorkExec("insert into w顧客一覧印刷 select * from w顧客一覧"));
    // Sets 外税 and 切り捨て for both customers, whatever the master holds, so these are the tax texts
    // to look for in the details PDF.
    QVERIFY(vktest::WorkExec("insert into w顧客マスタ (code, 顧客名, ふりがな, 郵便番号, 住所1, 住所2, 電話番号, 敬称, "
                             "税区分, 税端数) select code, 顧客名, ふりがな, 郵便番号, 住所1, 住所2, 電話番号, 敬称, '外税', "
                             "'切り捨て' from w顧客一覧"));
    QVERIFY(f->FillTackSheet(3));
    // Set by hand for the same reason; the list prints it as the class in its heading.
    PrnKubunTitle = "小売";
    // The PDFs are deleted with this object at the end of the test, so they must be read before
    // then.
    QTemporaryDir dir;

    rpt顧客一覧 list;
    list.printDate = QDate(2024, 3, 5);
    const QString p1 = WritePdf(list, dir, "customer_list.pdf");
    QVERIFY(!p1.isEmpty());
    // The final "-" sends the text to standard output, and -layout keeps the words in roughly
    // their places on the page.
    const QString t1 = vktest::RunTool("pdftotext", {"-layout", p1, "-"});
    for (const char* s : {"顧客一覧", "印刷日", "24/03/05", "区分", "小売", "Page", "顧客名", "住所1", "電話番号",
                          "郵便番号", "山田商店", "東京都千代田区千代田", "丸の内ビル3階", "03-1111-1111", "1000001",
                          "株式会社", "青木工業", "梅田センタービル", "530-0001"})
        QVERIFY2(t1.contains(QString::fromUtf8(s)), qPrintable(QString::fromUtf8(s) + "\n" + t1));

    rpt顧客詳細 detail;
    detail.printDate = QDate(2024, 3, 5);
    const QString p2 = WritePdf(detail, dir, "customer_details.pdf");
    const QString t2 = vktest::RunTool("pdftotext", {"-layout", p2, "-"});
    for (const char* s : {"顧客一覧(詳細)", "ふりがな", "やまだ", "住所2", "敬称", "御中", "税区分", "外税", "税端数",
                          "切り捨て", "印刷日", "24/03/05"})
        QVERIFY2(t2.contains(QString::fromUtf8(s)), qPrintable(QString::fromUtf8(s) + "\n" + t2));

    rptTack2601 labels;
    const QString p3 = WritePdf(labels, dir, "labels.pdf");
    const QString t3 = vktest::RunTool("pdftotext", {"-layout", p3, "-"});
    // (pdftotext gives the full-width blank of the name lines as blanks)
    for (const char* s : {"〒", "100-0001", "530-0001", "山田商店", "御中", "青木工業", "様", "東京都千代田区千代田",
                          "梅田センタービル"})
        QVERIFY2(t3.contains(QString::fromUtf8(s)), qPrintable(QString::fromUtf8(s) + "\n" + t3));
    QCOMPARE(t3.count(QString::fromUtf8("〒")), 2);  // the three blank labels have no mark
    // The first address stands on the right of the second row (position 3).
    const QString boxes = vktest::RunTool("pdftotext", {"-bbox", p3, "-"});
    // Takes the left and top edge of the word 100-0001 from the box listing. The other label has
    // 530-0001, so the match is unambiguous.
    const auto m = QRegularExpression(QString::fromUtf8("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>100-0001</word>"))
                       .match(boxes);
    QVERIFY2(m.hasMatch(), qPrintable(boxes.left(2000)));
    const double pt = 20.0;  // twips per point
    // In points: x = (1059 + 4895 + 540) / 20 = 324.7 and y = (1207 + 2408 + 90) / 20 = 185.25.
    // The tolerance leaves room for the word box not matching the item's rectangle exactly, more
    // so in height.
    QVERIFY(qAbs(m.captured(1).toDouble() - (1059 + 4895 + 540) / pt) < 3);
    QVERIFY(qAbs(m.captured(2).toDouble() - (1207 + 2408 + 90) / pt) < 6);
}

QTEST_MAIN(TestKokyakuReports)
#include "tst_kokyakureports.moc"
