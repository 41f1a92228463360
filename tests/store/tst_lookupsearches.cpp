// The searches of the product and customer lookups in the stores, on a real
// data file and work file: by reading prefix (the kana buttons), by
// contains-match (the search boxes), with the class filter and the cap, and
// the customer list written into the work file's w顧客参照.
#include "core/ModVok.h"
#include "store/CustomerStore.h"
#include "store/ProductStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using store::Customer;
using store::CustomerStore;
using store::Product;
using store::ProductStore;

namespace {

// Inserts straight into the master, not through CustomerStore, so the searches are tested on rows
// the store did not write. The reading is a QVariant so that a customer can have Null there as
// well as an empty text.
bool addCustomer(qint64 code, const QString& name, const QVariant& kana, const QString& phone = {},
                 const QString& address = {})
{
    return vktest::DataExec("insert into 顧客マスタ (code, 顧客名, ふりがな, 電話番号, 住所1) values (?, ?, ?, ?, ?)",
                            {code, name, kana, phone, address});
}

// As addCustomer(), for products. The class is Null when left out, which differs from an empty
// text.
bool addProduct(qint64 code, const QString& name, const QVariant& kana, const QVariant& cls = {})
{
    return vktest::DataExec("insert into 商品マスタ (code, 商品名, ふりがな, 商品区分) values (?, ?, ?, ?)",
                            {code, name, kana, cls});
}

// Keeps the order and any duplicates, so comparing the result with an expected list checks the
// sort order as well as the hits.
template <class T>
QList<qint64> codesOf(const QVector<T>& rows)
{
    QList<qint64> out;
    for (const T& r : rows)
        out << r.code;
    return out;
}

// The rows of w顧客参照 as "code:name:address", in the table's order.
QStringList lookupRows()
{
    QStringList out;
    // No order column is involved: rowid shows the order in which the copy inserted the rows,
    // which is what the tests compare.
    for (const vk::Row& r : WorkDB.rows("select code, 顧客名, 住所1 from w顧客参照 order by rowid"))
        out << QStringLiteral("%1:%2:%3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
    return out;
}

}  // namespace

// Each search is run against the customers that init() adds to a fresh data file, or against
// products the test adds itself. For customers the same criteria then go through the static copy
// functions, which are given the path of a data file and write into w顧客参照 over the work
// connection. DataDB, WorkDB and DataFile are shared globals, so a test must leave them usable for
// its own later steps.
class TestLookupSearches : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void customerKana_data();
    void customerKana();
    void customerContains_data();
    void customerContains();
    void customerListIntoWorkFile();
    void customerListFromAnUnusableDataFile_data();
    void customerListFromAnUnusableDataFile();
    void productKana_data();
    void productKana();
    void productContains_data();
    void productContains();
    void productCap();

private:
    // Owns the folder with the data and work files. Qt Test runs init() and cleanup() around every
    // data row, so no row sees what another one wrote.
    std::unique_ptr<vktest::DataFolder> data;
};

// Adds eight customers whose codes do not follow the order of their readings, so a result in code
// order would fail. Several tests list these codes, so a changed or added customer changes their
// expected results too.
void TestLookupSearches::init()
{
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
    QVERIFY(addCustomer(1, "山田商事", "やまだ", "03-1111", "大阪"));
    QVERIFY(addCustomer(2, "川商事", "かわ", "99", "東京都"));
    QVERIFY(addCustomer(3, "カワイ楽器", "カワイ", "06-50%", "浜松"));
    // A half-width reading, and the only phone number with an underscore.
    QVERIFY(addCustomer(4, "川口", "ｶﾜｸﾞﾁ", "0_1", "埼玉"));
    QVERIFY(addCustomer(5, "高田", "たかだ", "", "東京"));
    // Null reading here and an empty one for customer 7: both have to count as "without a
    // reading".
    QVERIFY(addCustomer(6, "無名", {}, "", "東京"));
    QVERIFY(addCustomer(7, "空", "", "", ""));
    QVERIFY(addCustomer(8, "割引", "%わりびき", "", ""));
}

void TestLookupSearches::cleanup()
{
    data.reset();
}

void TestLookupSearches::customerKana_data()
{
    QTest::addColumn<QStringList>("prefixes");
    QTest::addColumn<QList<qint64>>("codes");
    // Hiragana, katakana, half-width: each code apart, in ふりがな order;
    // たかだ has か only later in its reading.
    QTest::newRow("three forms") << QStringList{"か", "カ", "ｶ"} << QList<qint64>{2, 3, 4};
    // The kana forms are not folded into each other: カ finds カワイ but neither かわ nor the half-width
    // ｶﾜｸﾞﾁ. A caller that wants all three has to pass all three.
    QTest::newRow("katakana only") << QStringList{"カ"} << QList<qint64>{3};
    // An empty prefix list does not mean "no filter"; it asks for the customers whose reading is
    // Null or empty.
    QTest::newRow("no prefix: without a reading") << QStringList{} << QList<qint64>{6, 7};
    QTest::newRow("a percent sign is itself") << QStringList{"%"} << QList<qint64>{8};
    // As a LIKE wildcard the underscore would match every customer with a reading, so the empty
    // result shows it is taken literally.
    QTest::newRow("an underscore is itself") << QStringList{"_"} << QList<qint64>{};
    QTest::newRow("an asterisk is itself") << QStringList{"*"} << QList<qint64>{};
}

// Runs the same prefixes through searchKana() and copyKanaMatches() and expects the same codes in
// the same order from both, so a change to the condition or the sorting of one must be made in the
// other.
void TestLookupSearches::customerKana()
{
    QFETCH(QStringList, prefixes);
    QFETCH(QList<qint64>, codes);
    CustomerStore st(DataDB);
    bool ok = false;
    QCOMPARE(codesOf(st.searchKana(prefixes, &ok)), codes);
    QVERIFY(ok);
    // The same customers, in the same order, written into the work table.
    QVERIFY(WorkDB.exec("delete from w顧客参照"));
    QVERIFY2(CustomerStore::copyKanaMatches(WorkDB, "w顧客参照", DataFile, prefixes), qPrintable(WorkDB.lastError()));
    QList<qint64> copied;
    // Reads by rowid, so the order of insertion is compared too and not just the set of customers.
    for (const vk::Row& r : WorkDB.rows("select code from w顧客参照 order by rowid"))
        copied << r.value(0).toLongLong();
    QCOMPARE(copied, codes);
}

void TestLookupSearches::customerContains_data()
{
    QTest::addColumn<QString>("kana");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QList<qint64>>("codes");
    // Null sorts first, then the empty text, then by character code: % before hiragana (かわ, たかだ,
    // やまだ), then katakana, then half-width.
    QTest::newRow("all, by reading") << "" << "" << "" << "" << QList<qint64>{6, 7, 8, 2, 5, 1, 3, 4};
    // The filled boxes are joined with "and": 商事 is in the names of 1 and 2, but only customer 1
    // also has 03 in the phone number. Empty boxes do not restrict.
    QTest::newRow("phone and name together") << "" << "03" << "商事" << "" << QList<qint64>{1};
    // Here か may stand anywhere in the reading, so たかだ is found, unlike in the prefix search.
    // Customer 6 has the address but no reading, and drops out.
    QTest::newRow("reading and address together") << "か" << "" << "" << "東京" << QList<qint64>{2, 5};
    QTest::newRow("a percent sign is itself") << "" << "%" << "" << "" << QList<qint64>{3};
    QTest::newRow("an underscore is itself") << "" << "_" << "" << "" << QList<qint64>{4};
    // The question mark stands for one character, so "0?-" matches 03-1111 and 06-50%. 0_1 has no
    // hyphen and is left out.
    QTest::newRow("the old wildcards keep their meaning") << "" << "0?-" << "" << "" << QList<qint64>{1, 3};
    QTest::newRow("a backslash is itself") << "" << "" << "\\" << "" << QList<qint64>{};
}

// Checks codes and order for search(), but only the number of rows for copyMatches(); the order of
// the copied list is checked in customerListIntoWorkFile().
void TestLookupSearches::customerContains()
{
    QFETCH(QString, kana);
    QFETCH(QString, phone);
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QList<qint64>, codes);
    // An aggregate filled by position: kana, phone, name, address. Reordering the fields of Search
    // would silently swap criteria here.
    const CustomerStore::Search s{kana, phone, name, address};
    CustomerStore st(DataDB);
    bool ok = false;
    QCOMPARE(codesOf(st.search(s, &ok)), codes);
    QVERIFY(ok);
    // The copy appends, so the table is emptied first for the row count below to be that of this
    // search alone.
    QVERIFY(WorkDB.exec("delete from w顧客参照"));
    QVERIFY2(CustomerStore::copyMatches(WorkDB, "w顧客参照", DataFile, s), qPrintable(WorkDB.lastError()));
    QCOMPARE(vktest::WorkScalar("select count(*) from w顧客参照").toInt(), codes.size());
}

void TestLookupSearches::customerListIntoWorkFile()
{
    // A data file in a folder whose name has a quote: the path is bound.
    const QString dir = data->path("it's here");
    QVERIFY(QDir().mkpath(dir));
    const QString copy = dir + "/VokData2K.mdb";
    QVERIFY(QFile::copy(DataFile, copy));
    // Customer 2 alone stays in the live file, so the 山田商事 row expected next can only come from
    // the path handed to copyMatches(), not from the open DataDB.
    QVERIFY(vktest::DataExec("delete from 顧客マスタ where code <> 2"));  // the copy keeps them all
    QVERIFY(CustomerStore::copyMatches(WorkDB, "w顧客参照", copy, {"", "", "商事", ""}));
    // In order of reading, かわ before やまだ, not of code.
    QCOMPARE(lookupRows(), (QStringList{"2:川商事:東京都", "1:山田商事:大阪"}));
    // Appended, not replaced; the file is detached again afterwards.
    QVERIFY(CustomerStore::copyKanaMatches(WorkDB, "w顧客参照", copy, {"ｶ"}));
    QCOMPARE(lookupRows().size(), 3);
    QCOMPARE(lookupRows().last(), QString("4:川口:埼玉"));
    for (const vk::Row& r : WorkDB.rows("pragma database_list"))
        QVERIFY(r.value(1).toString() == "main" || r.value(1).toString() == "temp");
    // An empty Search matches all customers, but this file now holds only customer 2: 3 rows + 1 =
    // 4.
    QVERIFY(CustomerStore::copyMatches(WorkDB, "w顧客参照", DataFile, {}));
    QCOMPARE(lookupRows().size(), 4);
}

void TestLookupSearches::customerListFromAnUnusableDataFile_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("missing") << "missing";
    QTest::newRow("not a database") << "text";
    QTest::newRow("a database without the master") << "empty";
}

// The path is left missing, filled with text or made a database without the customer master. In
// all three cases both copy functions must return false, leave an error text on the work
// connection and add no row.
void TestLookupSearches::customerListFromAnUnusableDataFile()
{
    QFETCH(QString, what);
    const QString path = data->path("other.mdb");
    if (what == "text") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a database at all, just some text that is long enough to look like a header");
    } else if (what == "empty") {
        // The connection is local to this block, so it is gone before the copy opens the file.
        vk::Database db;
        QVERIFY(db.createNew(path));
        QVERIFY(db.exec("create table t (x)"));
    }
    QVERIFY(!CustomerStore::copyMatches(WorkDB, "w顧客参照", path, {}));
    QVERIFY(!WorkDB.lastError().isEmpty());
    QVERIFY(!CustomerStore::copyKanaMatches(WorkDB, "w顧客参照", path, {"か"}));
    QVERIFY(lookupRows().isEmpty());
    // SQLite creates a missing file by default when it opens or attaches one, so this has to be
    // prevented on purpose.
    QVERIFY(QFile::exists(path) == (what != "missing"));  // a missing file is not created
    // The work connection goes on as before.
    QVERIFY(CustomerStore::copyMatches(WorkDB, "w顧客参照", DataFile, {"", "", "山田", ""}));
    QCOMPARE(lookupRows(), QStringList{"1:山田商事:大阪"});
}

void TestLookupSearches::productKana_data()
{
    QTest::addColumn<QStringList>("prefixes");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QList<qint64>>("codes");
    // Half-width kana write the voicing mark as a character of its own, so the prefix ﾎ matches
    // ﾎﾞﾙﾄ while ボ needs its own entry. The result is in reading order: ぼると, ボール, ﾎﾞﾙﾄ.
    QTest::newRow("three forms") << QStringList{"ぼ", "ボ", "ﾎ"} << "" << QList<qint64>{3, 5, 4};
    // The class narrows the prefix match: ボール belongs to 雑貨 and drops out.
    QTest::newRow("three forms, one class") << QStringList{"ぼ", "ボ", "ﾎ"} << "部品" << QList<qint64>{3, 4};
    // Product 2 has a Null reading and product 6 an empty one; both are found.
    QTest::newRow("without a reading") << QStringList{} << "" << QList<qint64>{2, 6};
    QTest::newRow("without a reading, one class") << QStringList{} << "工具" << QList<qint64>{2};
    QTest::newRow("class with a quote") << QStringList{"な"} << "O'Ring" << QList<qint64>{7};
}

// The products are added with codes out of reading order. The limit of 2000 is far above their
// number, so the cap plays no part here.
void TestLookupSearches::productKana()
{
    QFETCH(QStringList, prefixes);
    QFETCH(QString, cls);
    QFETCH(QList<qint64>, codes);
    QVERIFY(addProduct(3, "ボルト", "ぼると", "部品"));
    QVERIFY(addProduct(1, "ナット", "ナット", "部品"));
    QVERIFY(addProduct(2, "工具箱", {}, "工具"));
    QVERIFY(addProduct(4, "ﾎﾞﾙﾄ小", "ﾎﾞﾙﾄ", "部品"));
    QVERIFY(addProduct(5, "ボール", "ボール", "雑貨"));
    QVERIFY(addProduct(6, "箱", "", {}));
    QVERIFY(addProduct(7, "Oリング", "なし", "O'Ring"));
    ProductStore st(DataDB);
    bool ok = false;
    QCOMPARE(codesOf(st.searchKana(prefixes, cls, 2000, &ok)), codes);
    QVERIFY(ok);
}

void TestLookupSearches::productContains_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QList<qint64>>("codes");
    // In character order: the quote, then 50%引き before 500円 because % sorts before 0, then A_50.
    QTest::newRow("every product, by name") << "" << "" << QList<qint64>{4, 1, 3, 2};
    QTest::newRow("a percent sign is itself") << "%" << "" << QList<qint64>{1};
    QTest::newRow("an underscore is itself") << "_" << "" << QList<qint64>{2};
    QTest::newRow("a quote is itself") << "'" << "" << QList<qint64>{4};
    // 0 is in the names of 1, 2 and 3; the class leaves 1 and 2.
    QTest::newRow("name and class") << "0" << "値引" << QList<qint64>{1, 2};
}

void TestLookupSearches::productContains()
{
    QFETCH(QString, name);
    QFETCH(QString, cls);
    QFETCH(QList<qint64>, codes);
    QVERIFY(addProduct(1, "50%引き", {}, "値引"));
    QVERIFY(addProduct(2, "A_50", {}, "値引"));
    QVERIFY(addProduct(3, "500円", {}, "商品"));
    QVERIFY(addProduct(4, "'特'", {}, "商品"));
    ProductStore st(DataDB);
    bool ok = false;
    QCOMPARE(codesOf(st.search(name, cls, 2000, &ok)), codes);
    QVERIFY(ok);
}

// Uses more rows than the limit, to show that the rows are sorted before they are cut off and that
// the cut follows the search's own order.
void TestLookupSearches::productCap()
{
    QVector<vk::Row> rows;
    // Readings run against the codes: row 1 gets かな2500 and row 2500 gets かな0001. The padding to
    // four digits makes the text order equal to the number order.
    for (int i = 1; i <= 2500; ++i)
        rows.push_back({i, QStringLiteral("品%1").arg(i, 4, 10, QLatin1Char('0')),
                        QStringLiteral("かな%1").arg(2501 - i, 4, 10, QLatin1Char('0'))});
    QVERIFY(vk::insertRows(DataDB, "商品マスタ", {"code", "商品名", "ふりがな"}, rows));
    ProductStore st(DataDB);
    const auto byName = st.search({}, {}, 2000);
    QCOMPARE(byName.size(), 2000);
    QCOMPARE(byName.first().code, 1);
    QCOMPARE(byName.last().code, 2000);
    // By reading: the first 2000 in reading order.
    const auto byKana = st.searchKana({"か"}, {}, 2000);
    QCOMPARE(byKana.size(), 2000);
    // The first 2000 readings are かな0001 to かな2000, which belong to codes 2500 down to 2501 - 2000
    // = 501. A cut made by code or by name would end elsewhere.
    QCOMPARE(byKana.first().code, 2500);
    QCOMPARE(byKana.last().code, 501);
}

QTEST_MAIN(TestLookupSearches)
#include "tst_lookupsearches.moc"
