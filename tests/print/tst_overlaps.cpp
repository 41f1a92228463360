// Every estimate layout and every list report with the longest texts the
// screens let through: every text prints whole inside its box, at its
// designed place, and over no other (a label over the amount beside it, an
// address block pushed aside by the name above it); the estimate layouts
// with the tax block on and off.
#include "core/ModVok.h"
#include "estimate/RptEstimateList.h"
#include "masters/RptKokyaku.h"
#include "masters/syohin/RptSyohinList.h"
#include "print_q707/common/Q707Fixture.h"
#include "support/PrintFixture.h"
#include "support/PrintTest.h"
#include "support/ReportChecks.h"

#include <QtTest>
#include <functional>

using namespace prntest;

namespace {

using ReportMaker = std::function<std::unique_ptr<vk::rpt::Report>()>;

// The text boxes of a row that run into each other as drawn: two boxes of
// the detail band on one line (sharing more than half the height of the
// lower one) whose designed rectangles overlap by more than a touch at the
// side, whatever their texts. The kit keeps the texts of such boxes apart,
// so the texts alone never show a column moved into its neighbour. Boxes
// drawn one above the other that overlap by a few twips share no line.
QStringList RowBoxOverlaps(const vk::rpt::Page& page)
{
    using vk::rpt::Item;
    constexpr double side = 20;  // twips
    QStringList out;
    for (int a = 0; a < page.items.size(); ++a) {
        const Item& x = page.items[a];
        if (x.kind != Item::Kind::Text || x.section != QLatin1String("Detail"))
            continue;
        for (int b = a + 1; b < page.items.size(); ++b) {
            const Item& y = page.items[b];
            if (y.kind != Item::Kind::Text || y.section != x.section)
                continue;
            const QRectF both = x.rect & y.rect;
            if (both.width() > side && both.height() > 0.5 * std::min(x.rect.height(), y.rect.height()))
                out << QStringLiteral("Detail/%1 (left %2, %3 wide) runs %4 twips into Detail/%5 (left %6, %7 wide)")
                           .arg(x.name)
                           .arg(x.rect.left())
                           .arg(x.rect.width())
                           .arg(both.width())
                           .arg(y.name)
                           .arg(y.rect.left())
                           .arg(y.rect.width());
        }
    }
    return out;
}

// What the checks find on every page of a run.
QString PageFaults(const vk::rpt::Document& d)
{
    QStringList out;
    for (int p = 0; p < d.pageCount(); ++p) {
        const QStringList faults = vktest::TextFitFaults(d.pages[p]) + vktest::TextPlaceFaults(d.pages[p]) +
                                   vktest::TextOverlaps(d.pages[p]) + RowBoxOverlaps(d.pages[p]);
        if (!faults.isEmpty())
            out << QStringLiteral("page %1:").arg(p + 1) << faults;
    }
    return out.join('\n');
}

// A text of n characters made of the given head and more ideographs.
QString Wide(const char* head, int n)
{
    QString s = QString::fromUtf8(head);
    const QString more = QStringLiteral("東西南北中央本館別館第一営業部支店号室");
    while (s.size() < n)
        s += more.at(s.size() % more.size());
    return s.left(n);
}

// The list reports' work tables and header texts with the longest texts the
// screens let in (a customer registered from an estimate keeps the
// estimate's 40-character name and 30-character addresses; code-list texts
// are 40 characters, the product screen takes 255), then a short row.
bool FillLongestLists()
{
    const QString name = Wide("株式会社山田商店東京本社営業本部", 40);
    const QString kana = QString(15, QChar(0x3042));
    const QString zip = QStringLiteral("12345678901234");
    const QString addr1 = Wide("東京都千代田区丸の内一丁目", 30);
    const QString addr2 = Wide("山田ビル三階", 30);
    const QString tel = QStringLiteral("(03)11112-2222");
    const QString code = Wide("御中", 40);
    const QString product = Wide("高性能業務用カラー複合機", 255);
    PrnListKokyaku = name;
    PrnListFrom = QStringLiteral("2019/04/30");
    PrnListTo = QStringLiteral("2019/12/31");
    PrnKubunTitle = Wide("小売", 40);
    JisyaRec.年号 = QStringLiteral("和暦");
    bool ok = WorkDB.begin();
    const auto add = [&](const QString& sql, const QVariantList& values) {
        ok = ok && WorkDB.exec(sql, values);
    };
    const QString customer = "insert into w顧客一覧印刷 (code, 顧客名, ふりがな, 郵便番号, 住所1, 住所2, 電話番号, FAX, 顧客区分, 敬称) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    add("insert into w見積一覧 (日付, 伝票番号, 顧客コード, 顧客名, 担当者, 金額, ランク) values (?, ?, ?, ?, ?, ?, ?)",
        {QStringLiteral("2019-04-30 00:00:00"), QStringLiteral("9999999999"), 999999999, name, code,
         999999999999.0, code});
    add("insert into w見積一覧 (日付, 伝票番号, 顧客コード, 顧客名, 担当者, 金額, ランク) values (?, ?, ?, ?, ?, ?, ?)",
        {QStringLiteral("2024-03-05 00:00:00"), QStringLiteral("1"), 1, QStringLiteral("山田"), QStringLiteral("佐藤"),
         100, QStringLiteral("A")});
    add(customer,
        {999999999, name, kana, zip, addr1, addr2, tel, tel, code, code});
    add(customer,
        {1, QStringLiteral("山田"), QStringLiteral("やまだ"), QStringLiteral("1000001"), QStringLiteral("東京都"),
         QStringLiteral("1-1"), QStringLiteral("03-1111-1111"), QVariant(), QStringLiteral("小売"), QStringLiteral("様")});
    add("insert into w顧客マスタ (code, 顧客名, ふりがな, 郵便番号, 住所1, 住所2, 電話番号, FAX, 顧客区分, 敬称, 税区分, "
        "税端数, 備考, クイック読込) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {999999999, name, kana, zip, addr1, addr2, tel, tel, code, code, QStringLiteral("非課税"),
         QStringLiteral("四捨五入"), Wide("備考", 255), 1});
    add("insert into w顧客マスタ (code, 顧客名) values (?, ?)", {1, QStringLiteral("山田")});
    add("insert into wタックシール印刷 (code, 郵便番号, 顧客名, 住所1, 住所2) values (?, ?, ?, ?, ?)",
        {999999999, zip, name + QStringLiteral("　") + code, addr1, addr2});
    add("insert into wタックシール印刷 (code, 郵便番号, 顧客名, 住所1, 住所2) values (?, ?, ?, ?, ?)",
        {1, QStringLiteral("100-0001"), QStringLiteral("山田　様"), QStringLiteral("東京都"), QStringLiteral("1-1")});
    add("insert into w商品マスタ (code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, ふりがな, 非課税) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {999999999, product, Wide("区分", 255), Wide("ケース", 255), 99999999.99, 99999999.99, -99999999.99,
         QString(255, QChar(0x3044)), 1});
    add("insert into w商品マスタ (code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, ふりがな, 非課税) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {1, QStringLiteral("品"), QStringLiteral("区分"), QStringLiteral("個"), 100, 60, 40, QStringLiteral("しな"), 0});
    return ok && WorkDB.commit();
}

}  // namespace

Q_DECLARE_METATYPE(ReportMaker)

class TestLayoutOverlaps : public vktest::ReportTest {
    Q_OBJECT
private slots:
    void longestTextsKeepApart_data();
    void longestTextsKeepApart();
    void listReportsKeepApart_data();
    void listReportsKeepApart();
    void rowBoxesRunningIntoEachOther_data();
    void rowBoxesRunningIntoEachOther();
};

void TestLayoutOverlaps::longestTextsKeepApart_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("tax");
    for (const char* key : {"MA4", "MA4B", "MA4C", "MA4D", "MA4E", "MA4F", "MA4G", "MA5", "MA5B", "Q707"}) {
        QTest::addRow("%s, tax on", key) << QString::fromLatin1(key) << true;
        QTest::addRow("%s, tax off", key) << QString::fromLatin1(key) << false;
    }
}

void TestLayoutOverlaps::longestTextsKeepApart()
{
    QFETCH(QString, key);
    QFETCH(bool, tax);
    QVERIFY(FillLongestEstimate(QStringLiteral("納品時に現地で組立と動作確認を行います")));
    // The same lines in the stationery's own print table.
    QVERIFY(q707test::BuildPrintTable({{LongProductName(), 99999.99, QStringLiteral("ケース入り"), 99999999.99, 999999999},
                                       {QStringLiteral("品2"), 1, QStringLiteral("個"), 100, 100},
                                       {kStraddleName, 1, QStringLiteral("台"), 100, 100}}));
    JisyaRec.税計算 = tax;
    PrnMitumori.税区分 = QStringLiteral("外税");
    const LayoutReportMaker make = LayoutReport(key);
    QVERIFY(make);
    const std::unique_ptr<vk::rpt::Report> r = make();
    const vk::rpt::Document d = r->run();
    QVERIFY(d.pageCount() > 0);
    const QString faults = PageFaults(d);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
}

void TestLayoutOverlaps::listReportsKeepApart_data()
{
    QTest::addColumn<ReportMaker>("make");
    QTest::newRow("estimate list") << ReportMaker([] { return std::make_unique<rpt見積一覧>(); });
    QTest::newRow("customer list") << ReportMaker([] { return std::make_unique<rpt顧客一覧>(); });
    QTest::newRow("customer details") << ReportMaker([] { return std::make_unique<rpt顧客詳細>(); });
    QTest::newRow("address labels") << ReportMaker([] { return std::make_unique<rptTack2601>(); });
    QTest::newRow("product list") << ReportMaker([] { return std::make_unique<rpt商品リスト>(); });
}

void TestLayoutOverlaps::listReportsKeepApart()
{
    QFETCH(ReportMaker, make);
    QVERIFY(FillLongestLists());
    const std::unique_ptr<vk::rpt::Report> r = make();
    const vk::rpt::Document d = r->run();
    QVERIFY2(r->lastError().isEmpty(), qPrintable(r->lastError()));
    QVERIFY(d.pageCount() > 0);
    const QString faults = PageFaults(d);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
}

void TestLayoutOverlaps::rowBoxesRunningIntoEachOther_data()
{
    // A unit price box (left 7060, top 1000, 1530 x 270) and a second box
    // of the row band.
    QTest::addColumn<QRectF>("other");
    QTest::addColumn<bool>("fault");
    QTest::newRow("moved 200 twips into the amount beside it") << QRectF(8390, 1000, 1417, 270) << true;
    QTest::newRow("the amount beside it, touching") << QRectF(8590, 1000, 1417, 270) << false;
    QTest::newRow("beside it, a few twips over its edge") << QRectF(8577, 1000, 1417, 270) << false;
    QTest::newRow("below it, overlapping by a few twips") << QRectF(7060, 1262, 1530, 270) << false;
    QTest::newRow("half a line lower, over it") << QRectF(7300, 1100, 1530, 270) << true;
}

// The check of the row boxes flags a box drawn into its neighbour on the
// same line, and neither boxes that touch nor boxes one above the other.
void TestLayoutOverlaps::rowBoxesRunningIntoEachOther()
{
    QFETCH(QRectF, other);
    QFETCH(bool, fault);
    vk::rpt::Page page;
    vk::rpt::Item price;
    price.name = QStringLiteral("txt単価");
    price.section = QStringLiteral("Detail");
    price.rect = QRectF(7060, 1000, 1530, 270);
    vk::rpt::Item next = price;
    next.name = QStringLiteral("txt金額");
    next.rect = other;
    page.items << price << next;
    QCOMPARE(RowBoxOverlaps(page).size(), fault ? 1 : 0);
    // Boxes of the page header are the header's own affair.
    page.items[0].section = page.items[1].section = QStringLiteral("PageHeader");
    QVERIFY(RowBoxOverlaps(page).isEmpty());
}

QTEST_MAIN(TestLayoutOverlaps)
#include "tst_overlaps.moc"
