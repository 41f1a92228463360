// The customer, product and code-list stores on a real data file: what the
// customer, product and code master screens, the maintenance screen and the
// lookups read and write through them.
#include "core/ModVok.h"
#include "store/CodeListStore.h"
#include "store/CustomerStore.h"
#include "store/EstimateStore.h"
#include "store/ProductStore.h"
#include "support/TestSupport.h"

#include <QtTest>

using store::CodeListStore;
using store::Customer;
using store::CustomerStore;
using store::Product;
using store::ProductStore;

namespace {

// For count(*) queries, which give one row with one number; the parameters are bound in the order
// of the question marks.
int count(const QString& sql, const QVariantList& p = {})
{
    return vktest::Scalar(sql, p).toInt();
}

// Bypasses the store, so a test can put values there that a screen would not, such as -1 or Null
// in クイック読込. FAX is always 'fax', which customerReplace() relies on to tell a kept number from a
// new one.
bool addCustomer(qint64 code, const QString& name, const QString& kana, const QVariant& cls = {},
                 const QVariant& quick = 0, const QString& phone = {}, const QString& address = {})
{
    return vktest::DataExec("insert into 顧客マスタ (code, 顧客名, ふりがな, 顧客区分, クイック読込, 電話番号, 住所1, FAX) "
                            "values (?, ?, ?, ?, ?, ?, ?, 'fax')",
                            {code, name, kana, cls, quick, phone, address});
}

// Every product gets the price 100; productChangeStamp() rewrites that same value to show that it
// does not count as a change.
bool addProduct(qint64 code, const QVariant& name, const QVariant& kana = {}, const QVariant& cls = {})
{
    return vktest::DataExec("insert into 商品マスタ (code, 商品名, ふりがな, 商品区分, 単価) values (?, ?, ?, ?, 100)",
                            {code, name, kana, cls});
}

// Keeps the order of the rows, so a comparison also checks the sorting.
QList<qint64> codesOf(const QVector<Customer>& cs)
{
    QList<qint64> out;
    for (const Customer& c : cs)
        out << c.code;
    return out;
}

// The same for products, as an overload, so the tests read alike for both stores.
QList<qint64> codesOf(const QVector<Product>& ps)
{
    QList<qint64> out;
    for (const Product& p : ps)
        out << p.code;
    return out;
}

// The rows the queries give on the data file, each as the text of its
// cells ("<null>" for Null).
QStringList dataRows(const QStringList& queries)
{
    // The results of the queries follow one another in one list, so a before/after comparison
    // covers several tables at once, and a row lost from any of them shows.
    QStringList out;
    for (const QString& sql : queries) {
        for (const vk::Row& r : DataDB.rows(sql)) {
            QStringList cells;
            // Null gets a text of its own; toString() alone would make it equal to an empty text,
            // and a change from one to the other would go unseen.
            for (const QVariant& v : r)
                cells << (v.isNull() ? QString("<null>") : v.toString());
            out << cells.join('|');
        }
    }
    return out;
}

// The rows of a work table, in its order (that of the list it holds).
QVector<vk::Row> workRows(const QString& fields, const QString& table)
{
    // Field and table names cannot be bound, so they are put into the SQL text as they are;
    // callers pass literals only.
    return WorkDB.rows(QStringLiteral("select %1 from %2 order by rowid").arg(fields, table));
}

// The codes in the order in which they were inserted, for comparing a work table with the list it
// was copied from.
QList<qint64> workCodes(const QString& table)
{
    QList<qint64> out;
    for (const vk::Row& r : workRows("code", table))
        out << r.value(0).toLongLong();
    return out;
}


}  // namespace

// The tests write rows with plain SQL, call the stores and read back, mostly with plain SQL again,
// so a mistake shared by a store's reading and writing does not hide. DataDB is the data file the
// stores work on, and WorkDB the work file that receives copied lists. Failures are provoked with
// triggers that abort one statement, which shows whether the store undoes the steps before it.
class TestMasterStores : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void globPatterns_data();
    void globPatterns();
    void customerReads();
    void customerList_data();
    void customerList();
    void listCopyKeepsTheOldRowsWhenItFails_data();
    void listCopyKeepsTheOldRowsWhenItFails();
    void customerSearch_data();
    void customerSearch();
    void customerReplace();
    void customerRegistrationByName_data();
    void customerRegistrationByName();
    void customerDeleteGuard();
    void customerMaintenanceDeletes();
    void customerDeleteByCodeKeepsNamesakes_data();
    void customerDeleteByCodeKeepsNamesakes();
    void productReadsAndSearches();
    void productListIntoWorkTable_data();
    void productListIntoWorkTable();
    void productSave();
    void productChangeStamp();
    void pickListCopiedAgainOnlyWhenTheMasterChanged();
    void productDeletes();
    void failedMasterDeleteKeepsEveryRow_data();
    void failedMasterDeleteKeepsEveryRow();
    void codeListReads();
    void codeListReplaceCategory();
    void codeListAutoEntry_data();
    void codeListAutoEntry();
    void codeListClearAll();

private:
    // Holds the data and work files of one test or data row; init() replaces it and cleanup()
    // drops it, so triggers and rows made by a test end with it.
    std::unique_ptr<vktest::DataFolder> data;
};

// Starts with empty customer and product masters, but with the code list and the 自社情報 row already
// there. The code list tests count on that.
void TestMasterStores::init()
{
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
}

void TestMasterStores::cleanup()
{
    data.reset();
}

void TestMasterStores::globPatterns_data()
{
    QTest::addColumn<QString>("like");
    QTest::addColumn<int>("match");
    QTest::addColumn<QString>("glob");
    QTest::newRow("contains") << "テスト" << int(store::Match::Contains) << "*テスト*";
    QTest::newRow("prefix") << "か" << int(store::Match::Prefix) << "か*";
    // The # wildcard stands for one digit and has no direct counterpart in GLOB, so it becomes a
    // character class.
    QTest::newRow("digit") << "A#" << int(store::Match::Exact) << "A[0-9]";
    // Brackets pass through, but a negation is written ! in the one pattern language and ^ in the
    // other.
    QTest::newRow("class and negation") << "[ab][!c]" << int(store::Match::Exact) << "[ab][^c]";
    // A bracket that is never closed would start a class in GLOB; wrapped as [[] it is a class
    // that holds only the bracket.
    QTest::newRow("unclosed bracket is a bracket") << "a[b" << int(store::Match::Exact) << "a[[]b";
    QTest::newRow("quote is plain") << "O'Neil" << int(store::Match::Exact) << "O'Neil";
}

// The enum travels through the data table as an int and is cast back here, which spares
// registering it with Qt's meta types.
void TestMasterStores::globPatterns()
{
    QFETCH(QString, like);
    QFETCH(int, match);
    QFETCH(QString, glob);
    QCOMPARE(store::globPattern(like, store::Match(match)), glob);
}

void TestMasterStores::customerReads()
{
    // Code 3 is inserted before code 1, so the lookups by name below show whether the order comes
    // from the code or from the insertion.
    QVERIFY(addCustomer(3, "同名", "どうめい"));
    QVERIFY(addCustomer(1, "同名", "どうめい2"));
    QVERIFY(vktest::DataExec("update 顧客マスタ set クイック読込 = null, 税区分 = null where code = 1"));
    CustomerStore st(DataDB);
    bool ok = false;
    // The flag and the result say different things: ok tells whether the query ran, the empty
    // result whether there is such a customer. Code 2 below gives no customer with ok still true.
    const auto c = st.find(1, &ok);
    QVERIFY(ok && c);
    QCOMPARE(*c->顧客名, QString("同名"));
    QVERIFY(!c->クイック読込);   // Null stays Null for the screens' defaults
    QVERIFY(!c->税区分);
    QCOMPARE(*c->FAX, QString("fax"));
    QVERIFY(!st.find(2, &ok));
    QVERIFY(ok);
    // By name: the first in the table's own order (that of the codes, its
    // key), without letter case.
    QCOMPARE(st.findByName("同名")->code, 1);
    QVERIFY(addCustomer(9, "Abc", "abc"));
    QCOMPARE(st.findByName("ABC")->code, 9);
    // All codes of the name, ascending, not in the order of insertion.
    QCOMPARE(st.codesByName("同名"), (QVector<qint64>{1, 3}));
    QVERIFY(st.codesByName("ない").isEmpty());
    // One above the highest code, 9 + 1; the gaps in between are not filled.
    QCOMPARE(st.nextCode(), 10);
}

void TestMasterStores::customerList_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("order");
    QTest::addColumn<QList<qint64>>("codes");
    QTest::newRow("code") << "" << int(CustomerStore::Order::Code) << QList<qint64>{1, 2, 3, 4};
    QTest::newRow("newest first") << "" << int(CustomerStore::Order::CodeDescending) << QList<qint64>{4, 3, 2, 1};
    // A社, B社, C社, D社 belong to codes 2, 4, 1, 3. Every order gives a different sequence, so a
    // wrong sort column cannot pass.
    QTest::newRow("name") << "" << int(CustomerStore::Order::Name) << QList<qint64>{2, 4, 1, 3};
    QTest::newRow("kana") << "" << int(CustomerStore::Order::Kana) << QList<qint64>{3, 1, 4, 2};
    // The quote would end the text if the class were pasted into the SQL.
    QTest::newRow("class with a quote") << "卸'A" << int(CustomerStore::Order::Code) << QList<qint64>{2, 3};
    QTest::newRow("class nobody has") << "なし" << int(CustomerStore::Order::Code) << QList<qint64>{};
}

// One set of four customers serves three readers: list(), the copy into the work table and the
// name lists. The first two must agree in rows and order for each class and sort order.
void TestMasterStores::customerList()
{
    QFETCH(QString, cls);
    QFETCH(int, order);
    QFETCH(QList<qint64>, codes);
    // クイック読込 takes the values 1, 0, -1 and Null over the four customers, which the check of the
    // name lists at the end depends on.
    QVERIFY(addCustomer(1, "C社", "い", "小売", 1));
    QVERIFY(addCustomer(2, "A社", "え", "卸'A", 0));
    QVERIFY(addCustomer(3, "D社", "あ", "卸'A", -1));
    QVERIFY(addCustomer(4, "B社", "う", {}, {}));
    CustomerStore st(DataDB);
    bool ok = false;
    QCOMPARE(codesOf(st.list(cls, CustomerStore::Order(order), &ok)), codes);
    QVERIFY(ok);
    // count() takes the same class filter as list(), and an empty class means all four customers.
    QCOMPARE(st.count(cls), qint64(cls.isEmpty() ? 4 : codes.size()));
    // The same list in the customer screen's work table, in place of what
    // it held, the values as stored (Nulls included).
    QVERIFY(vktest::WorkExec("insert into w顧客一覧 (code, 顧客名, チェック) values (99, '前の一覧', 1)"));
    // Starts at -1 so that a count the copy never wrote is not mistaken for an empty list.
    int copied = -1;
    QVERIFY2(st.copyList(cls, CustomerStore::Order(order), WorkDB, "w顧客一覧", &copied),
             qPrintable(WorkDB.lastError()));
    // The seeded row 99 has to be gone: the copy replaces the table's contents.
    QCOMPARE(workCodes("w顧客一覧"), codes);
    QCOMPARE(copied, codes.size());
    // Compares each copied row with the one find() reads from the master. isNull() is checked for
    // the class separately, because Null and an empty text give the same toString().
    for (const vk::Row& r : workRows("code, 顧客名, ふりがな, 顧客区分, FAX, 郵便番号, チェック", "w顧客一覧")) {
        const auto c = st.find(r.value(0).toLongLong());
        QVERIFY(c);
        QCOMPARE(r.value(1).toString(), *c->顧客名);
        QCOMPARE(r.value(2).toString(), *c->ふりがな);
        QCOMPARE(r.value(3).isNull(), !c->顧客区分);
        QCOMPARE(r.value(3).toString(), c->顧客区分.value_or(QString()));
        QCOMPARE(r.value(4).toString(), QString("fax"));
        QVERIFY(r.value(5).isNull());
        // The mark column is no part of the master and must start at 0 in every copied row,
        // whatever the old row held.
        QCOMPARE(r.value(6).toInt(), 0);
    }
    // The copy may attach the data file to the work connection for its duration, but must not
    // leave it there.
    QVERIFY(vktest::AttachedTo(WorkDB).isEmpty());
    // The pick lists: by ふりがな; the estimate screen's only the quick ones.
    QCOMPARE(st.names(false), (QStringList{"D社", "C社", "B社", "A社"}));
    // Both 1 and -1 count as quick (C社 and D社), while 0 and Null do not.
    QCOMPARE(st.names(true), (QStringList{"D社", "C社"}));
}

void TestMasterStores::listCopyKeepsTheOldRowsWhenItFails_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("a data file without the masters") << "empty";
    QTest::newRow("no data file") << "none";
}

// Seeds the work tables with old rows, then lets four copies fail from a database that cannot
// supply them. The old rows must survive, so the emptying of the table and the filling have to
// succeed or fail as one.
void TestMasterStores::listCopyKeepsTheOldRowsWhenItFails()
{
    QFETCH(QString, what);
    // Stays unopened for the row "none"; the stores are then built on a connection without a file.
    vk::Database other;
    if (what == "empty") {
        QVERIFY(other.createNew(data->path("other.mdb")));
        QVERIFY(other.exec("create table t (x)"));
    }
    QVERIFY(addCustomer(1, "A社", "あ"));
    QVERIFY(addProduct(1, "ボルト"));
    QVERIFY(vktest::WorkExec("insert into w顧客一覧 (code, 顧客名) values (7, '前の顧客')"));
    QVERIFY(vktest::WorkExec("insert into w商品マスタ (code, 商品名) values (8, '前の商品')"));
    int copied = -1;
    QVERIFY(!CustomerStore(other).copyList({}, CustomerStore::Order::Code, WorkDB, "w顧客一覧", &copied));
    QVERIFY(!WorkDB.lastError().isEmpty());
    // A failed copy reports 0 rows, not the -1 it was given.
    QCOMPARE(copied, 0);
    QVERIFY(!ProductStore(other).copyList({}, ProductStore::Order::Name, WorkDB, "w商品マスタ", &copied));
    QVERIFY(vktest::WorkExec("insert into w見積商品 (商品名, 商品コード) values ('前の商品', 9)"));
    QVERIFY(vktest::WorkExec("insert into w見積単位参照 (sname) values ('前の単位')"));
    QVERIFY(!ProductStore(other).copyPickList(WorkDB, "w見積商品"));
    QVERIFY(!CodeListStore(other).copyNames("単位", CodeListStore::Order::DisplayOrder, WorkDB, "w見積単位参照"));
    QCOMPARE(workCodes("w顧客一覧"), QList<qint64>{7});
    QCOMPARE(workCodes("w商品マスタ"), QList<qint64>{8});
    QCOMPARE(workRows("商品コード", "w見積商品"), QVector<vk::Row>{{9}});
    QCOMPARE(workRows("sname", "w見積単位参照"), QVector<vk::Row>{{"前の単位"}});
    QVERIFY(vktest::AttachedTo(WorkDB).isEmpty());
    // The work connection goes on as before.
    QVERIFY(CustomerStore(DataDB).copyList({}, CustomerStore::Order::Code, WorkDB, "w顧客一覧"));
    QVERIFY(ProductStore(DataDB).copyList({}, ProductStore::Order::Name, WorkDB, "w商品マスタ"));
    // The old row 7 is replaced now, so the earlier failures left no transaction or attachment
    // behind that would stop a good copy.
    QCOMPARE(workCodes("w顧客一覧"), QList<qint64>{1});
    QCOMPARE(workCodes("w商品マスタ"), QList<qint64>{1});
}

void TestMasterStores::customerSearch_data()
{
    QTest::addColumn<QString>("kana");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QList<qint64>>("codes");
    // The readings sort おにーる, かわ, やまだ, the reverse of the codes.
    QTest::newRow("all, by kana") << "" << "" << "" << "" << QList<qint64>{3, 2, 1};
    QTest::newRow("phone and name together") << "" << "03" << "商事" << "" << QList<qint64>{1};
    QTest::newRow("quote in the text") << "" << "" << "O'N" << "" << QList<qint64>{3};
    // The name is stored as O'Neil, and the lower-case text still finds it.
    QTest::newRow("letter case does not count") << "" << "" << "o'neil" << "" << QList<qint64>{3};
    // The # stands for one digit: 03-1111 and 06-2222 match, 99 does not. The result follows the
    // reading, so 3 comes before 1.
    QTest::newRow("wildcards keep their meaning") << "" << "0#-" << "" << "" << QList<qint64>{3, 1};
    QTest::newRow("kana and address") << "か" << "" << "" << "東京" << QList<qint64>{2};
}

// The customers differ in all four searched fields, so a criterion applied to the wrong column
// gives other codes.
void TestMasterStores::customerSearch()
{
    QFETCH(QString, kana);
    QFETCH(QString, phone);
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QList<qint64>, codes);
    QVERIFY(addCustomer(1, "山田商事", "やまだ", {}, 0, "03-1111", "大阪"));
    QVERIFY(addCustomer(2, "川商事", "かわ", {}, 0, "99", "東京都"));
    QVERIFY(addCustomer(3, "O'Neil", "おにーる", {}, 0, "06-2222", "東京"));
    CustomerStore st(DataDB);
    bool ok = false;
    QCOMPARE(codesOf(st.search({kana, phone, name, address}, &ok)), codes);
    QVERIFY(ok);
}

// replace() writes the whole row under the customer's code. With true as its second argument, the
// FAX already stored is kept and the one in the Customer ignored; with false, the Customer's own
// FAX is written.
void TestMasterStores::customerReplace()
{
    QVERIFY(addCustomer(5, "元の名", "もと"));
    CustomerStore st(DataDB);
    Customer c;
    c.code = 5;
    c.顧客名 = "新しい名";
    c.住所1 = "";  // an empty box stores an empty text
    // Must not reach the file in the first call, which passes true.
    c.FAX = "新FAX";
    c.クイック読込 = true;
    QVERIFY(st.replace(c, true));
    QCOMPARE(count("select count(*) from 顧客マスタ"), 1);
    QCOMPARE(vktest::Scalar("select 顧客名 from 顧客マスタ where code = 5").toString(), QString("新しい名"));
    QCOMPARE(vktest::Scalar("select FAX from 顧客マスタ where code = 5").toString(), QString("fax"));  // kept
    // The reading もと was stored before. A field left unset in the Customer becomes Null and does
    // not keep its old value.
    QVERIFY(vktest::Scalar("select ふりがな from 顧客マスタ where code = 5").isNull());
    QCOMPARE(vktest::Scalar("select 住所1 from 顧客マスタ where code = 5").toString(), QString(""));
    QVERIFY(!vktest::Scalar("select 住所1 from 顧客マスタ where code = 5").isNull());
    // No row with code 6 exists yet, so there is no FAX to keep, and the one in the Customer is
    // not used instead.
    c.code = 6;
    QVERIFY(st.replace(c, true));
    QVERIFY(vktest::Scalar("select FAX from 顧客マスタ where code = 6").isNull());  // a new code has none
    QVERIFY(st.replace(c, false));
    QCOMPARE(vktest::Scalar("select FAX from 顧客マスタ where code = 6").toString(), QString("新FAX"));
    // A failed write keeps the stored row.
    QVERIFY(vktest::DataExec("create trigger t before insert on 顧客マスタ begin select raise(abort, 'no'); end"));
    c.顧客名 = "失敗";
    // The trigger aborts the insert. If replace() had deleted the old row for good before that,
    // the row read next would be missing.
    QVERIFY(!st.replace(c, true));
    QCOMPARE(vktest::Scalar("select 顧客名 from 顧客マスタ where code = 6").toString(), QString("新しい名"));
    c.code = 0;
    QVERIFY(!st.replace(c, true));
}

void TestMasterStores::customerRegistrationByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("ownCode");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<int>("rows");
    // The highest code in the master is 57, so the new customer gets 58 and becomes the fourth
    // row.
    QTest::newRow("new name takes the next code") << "新規" << qint64(0) << qint64(58) << 4;
    // Two customers bear this name. The one already on the screen, 12, is preferred to the first,
    // 10.
    QTest::newRow("the screen's own customer") << "二重" << qint64(12) << qint64(12) << 3;
    // Code 3 is not a customer of this name, so it is passed over and the lowest code of the name,
    // 10, is written.
    QTest::newRow("first of the name, not the screen's code") << "二重" << qint64(3) << qint64(10) << 3;
    // The name alone finds customer 57. The 0 from the screen must not be written over its code.
    QTest::newRow("code 0 on the screen keeps the stored code") << "既存" << qint64(0) << qint64(57) << 3;
    // Counts as success although nothing is written, and the code handed in comes back unchanged.
    QTest::newRow("blank name registers nothing") << "  " << qint64(3) << qint64(3) << 3;
}

// Registers a name against a master with 57, 10 and 12 and looks at which code was chosen, how
// many rows there are and what was written. registerByName() returns the code in the Customer it
// was given, which is how the caller learns it.
void TestMasterStores::customerRegistrationByName()
{
    QFETCH(QString, name);
    QFETCH(qint64, ownCode);
    QFETCH(qint64, code);
    QFETCH(int, rows);
    QVERIFY(addCustomer(57, "既存", "きそん", "区分"));
    QVERIFY(addCustomer(10, "二重", "にじゅう"));
    QVERIFY(addCustomer(12, "二重", "にじゅう"));
    Customer c;
    c.顧客名 = name;
    c.電話番号 = "03-0000";
    c.クイック読込 = true;
    QVERIFY(CustomerStore(DataDB).registerByName(c, ownCode));
    QCOMPARE(c.code, code);
    QCOMPARE(count("select count(*) from 顧客マスタ"), rows);
    // A row under code 0 would mean that the screen's "no code yet" had been stored as a real
    // code.
    QCOMPARE(count("select count(*) from 顧客マスタ where code = 0"), 0);
    // A blank name writes no row, so there is nothing to read back under the returned code.
    if (!name.trimmed().isEmpty()) {
        QCOMPARE(vktest::Scalar("select 電話番号 from 顧客マスタ where code = ?", {code}).toString(), QString("03-0000"));
        QCOMPARE(vktest::Scalar("select クイック読込 from 顧客マスタ where code = ?", {code}).toInt(), 1);
    }
    // The class is not the registration's: it stays.
    QCOMPARE(vktest::Scalar("select 顧客区分 from 顧客マスタ where code = 57").toString(), QString("区分"));
}

// removeUnlessUsed() deletes the customers no estimate refers to and returns the others in
// `refused` with code and name. A refusal is no failure: the call still returns true, and false is
// left for a delete that went wrong.
void TestMasterStores::customerDeleteGuard()
{
    for (int code : {1, 2, 3, 4})
        QVERIFY(addCustomer(code, QString("客%1").arg(code), "か"));
    // Customer 2 is named by a stored line, customer 3 by a header alone.
    QVERIFY(vktest::DataExec("insert into 見積書 (伝票番号, 顧客コード, 伝票区分) values ('1', 2, 1)"));
    // The header alone is enough to protect customer 3, so both estimate tables have to be
    // searched.
    QVERIFY(vktest::DataExec("insert into 見積書ヘッダ (伝票番号, 顧客コード) values ('2', 3)"));
    CustomerStore st(DataDB);
    QVector<CustomerStore::Refused> refused;
    // The codes are given out of order on purpose: the refused ones come back as 3, 2, in the
    // order of the request.
    QVERIFY(st.removeUnlessUsed({3, 1, 2, 4}, &refused));
    QCOMPARE(refused.size(), 2);
    QCOMPARE(refused.at(0).code, 3);
    QCOMPARE(refused.at(0).name, QString("客3"));
    QCOMPARE(refused.at(1).code, 2);
    QCOMPARE(codesOf(st.list({}, CustomerStore::Order::Code)), (QList<qint64>{2, 3}));
    // A failing delete deletes none.
    QVERIFY(addCustomer(5, "客5", "か"));
    QVERIFY(addCustomer(6, "客6", "か"));
    // Only customer 6 refuses to go. Customer 5 could be deleted, so its row shows whether the
    // call works as one transaction.
    QVERIFY(vktest::DataExec("create trigger t before delete on 顧客マスタ when old.code = 6 "
                             "begin select raise(abort, 'no'); end"));
    QVERIFY(!st.removeUnlessUsed({5, 6}, &refused));
    // The list still held the two refusals of the earlier call; it has to be emptied even when the
    // call fails.
    QVERIFY(refused.isEmpty());
    QCOMPARE(count("select count(*) from 顧客マスタ where code in (5, 6)"), 2);
}

// Covers the two deletes that do not ask whether a customer is in use. removeWithEstimates() takes
// the customer's lines and headers along; removeAll() empties the master and leaves the estimates
// in place.
void TestMasterStores::customerMaintenanceDeletes()
{
    QVERIFY(addCustomer(1, "客1", "か"));
    QVERIFY(addCustomer(2, "客2", "か"));
    QVERIFY(vktest::DataExec("insert into 見積書 (伝票番号, 顧客コード, 伝票区分) values ('1', 1, 1), ('2', 2, 1)"));
    QVERIFY(vktest::DataExec("insert into 見積書ヘッダ (伝票番号, 顧客コード) values ('1', 1), ('2', 2)"));
    // Given a value beforehand, so the Null after removeAll() shows that the call resets the
    // number.
    QVERIFY(vktest::DataExec("update 自社情報 set 顧客番号MAX = 2"));
    CustomerStore st(DataDB);
    QVERIFY(st.removeWithEstimates(1));
    QCOMPARE(count("select count(*) from 顧客マスタ"), 1);
    QCOMPARE(count("select count(*) from 見積書 where 顧客コード = 1"), 0);
    QCOMPARE(count("select count(*) from 見積書ヘッダ where 顧客コード = 1"), 0);
    QCOMPARE(count("select count(*) from 見積書ヘッダ"), 1);
    QVERIFY(st.removeAll());
    QCOMPARE(count("select count(*) from 顧客マスタ"), 0);
    QVERIFY(vktest::Scalar("select 顧客番号MAX from 自社情報").isNull());
    QCOMPARE(count("select count(*) from 見積書ヘッダ"), 1);  // estimates are not the customers'
}

void TestMasterStores::customerDeleteByCodeKeepsNamesakes_data()
{
    // Each write that takes a customer code and deletes that customer's row.
    QTest::addColumn<QString>("path");
    // The text only selects the branch in the test function; an unknown one would fall through to
    // replace().
    QTest::newRow("customer screen's delete of marked customers") << "removeUnlessUsed";
    QTest::newRow("maintenance delete with estimates") << "removeWithEstimates";
    QTest::newRow("customer screen's register over a code") << "replace";
}

// Customers 3 and 5 share a name, 4 has another; code 3 goes (or, for the
// register, is written anew) and every other customer stays whole, with the
// estimates that carry its code.
void TestMasterStores::customerDeleteByCodeKeepsNamesakes()
{
    QFETCH(QString, path);
    // Customer 3 has no estimate, so removeUnlessUsed() has no reason to refuse it.
    QVERIFY(addCustomer(3, "山田商店", "やまだ", "小売", 1, "03-3333", "住所三"));
    QVERIFY(addCustomer(4, "青木工業", "あおき", "製造", 0, "03-4444", "住所四"));
    // Same name and reading as customer 3: a delete by name would take this one along.
    QVERIFY(addCustomer(5, "山田商店", "やまだ", "製造", 0, "03-5555", "住所五"));
    // Slip numbers are made from the code, 40 and 50, with one header and one line for each
    // customer.
    for (int code : {4, 5}) {
        QVERIFY(vktest::DataExec("insert into 見積書ヘッダ (伝票番号, 顧客コード, 顧客名) values (?, ?, 'x')",
                                 {QString::number(code * 10), code}));
        QVERIFY(vktest::DataExec("insert into 見積書 (伝票番号, 顧客コード, 伝票区分, 行番号, 商品名) "
                                 "values (?, ?, 1, 0, '品')",
                                 {QString::number(code * 10), code}));
    }
    // Reads whole rows of all three tables, leaving out customer 3 alone, so a changed column is
    // noticed as well as a lost row.
    const auto others = [] {
        return dataRows({"select * from 顧客マスタ where code <> 3 order by code",
                         "select * from 見積書ヘッダ order by rowid", "select * from 見積書 order by rowid"});
    };
    const QStringList before = others();
    // Two customers, two headers and two lines. Without this check, failed inserts would leave two
    // empty lists that compare equal.
    QCOMPARE(before.size(), 6);

    CustomerStore st(DataDB);
    if (path == "removeUnlessUsed") {
        QVector<CustomerStore::Refused> refused;
        QVERIFY(st.removeUnlessUsed({3}, &refused));
        QVERIFY(refused.isEmpty());
    } else if (path == "removeWithEstimates") {
        QVERIFY(st.removeWithEstimates(3));
    } else {
        Customer c;
        c.code = 3;
        c.顧客名 = "山田商店";
        c.住所1 = "新しい住所";
        // The name stays the same in the rewritten row, so that namesake 5 is at risk here as in
        // the deletes.
        QVERIFY(st.replace(c, true));
    }
    const bool rewritten = path == "replace";
    // The deletes leave no row under code 3, and the register leaves exactly one.
    QCOMPARE(count("select count(*) from 顧客マスタ where code = 3"), rewritten ? 1 : 0);
    if (rewritten)
        QCOMPARE(vktest::Scalar("select 住所1 from 顧客マスタ where code = 3").toString(), QString("新しい住所"));
    QCOMPARE(others(), before);
}

// The products have codes out of name order and readings in hiragana, katakana and half-width
// form, with one missing, so each lookup gives a result of its own.
void TestMasterStores::productReadsAndSearches()
{
    QVERIFY(addProduct(3, "ボルト", "ぼると", "部品"));
    QVERIFY(addProduct(1, "ナット", "ナット", "部品"));
    QVERIFY(addProduct(2, "工具箱", {}, "工具"));
    QVERIFY(addProduct(4, "ﾎﾞﾙﾄ小", "ﾎﾞﾙﾄ", {}));
    ProductStore st(DataDB);
    QCOMPARE(*st.find(2)->商品名, QString("工具箱"));
    QVERIFY(!st.find(9));
    QCOMPARE(st.findByName("ナット")->code, 1);
    QCOMPARE(codesOf(st.list({}, ProductStore::Order::Code)), (QList<qint64>{1, 2, 3, 4}));
    // By name ナット comes before ボルト; the codes happen to follow.
    QCOMPARE(codesOf(st.list("部品", ProductStore::Order::Name)), (QList<qint64>{1, 3}));
    QCOMPARE(st.count("部品"), 2);
    QCOMPARE(st.count(), 4);
    QCOMPARE(st.nextCode(), 5);
    // The lookup: contains-match and class, by name, at most `limit`.
    QCOMPARE(codesOf(st.search("ト", {}, 2000)), (QList<qint64>{1, 3}));
    // The limit cuts after sorting: of ナット and ボルト only the first is returned. The half-width
    // ﾎﾞﾙﾄ小 does not contain the full-width ト and is no hit.
    QCOMPARE(codesOf(st.search("ト", "部品", 1)), (QList<qint64>{1}));
    QCOMPARE(codesOf(st.search({}, "工具", 2000)), (QList<qint64>{2}));
    // Kana: any of the three forms; no kana: the products without a reading.
    QCOMPARE(codesOf(st.searchKana({"ぼ", "ボ", "ﾎﾞ"}, {}, 2000)), (QList<qint64>{3, 4}));
    // Only product 2 was stored without a reading.
    QCOMPARE(codesOf(st.searchKana({}, {}, 2000)), (QList<qint64>{2}));
}

void TestMasterStores::productListIntoWorkTable_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QList<qint64>>("codes");
    // Katakana sorts before kanji and half-width kana after it. The two products called ナット come
    // in the order of their codes, 1 then 4.
    QTest::newRow("every product, by name") << "" << QList<qint64>{1, 4, 3, 2, 5};
    QTest::newRow("one class") << "部品" << QList<qint64>{1, 4, 3};
    QTest::newRow("a class nobody has") << "なし" << QList<qint64>{};
}

// Copies the product list over an old row and compares it with list() for the order and with
// find() for the values, so the SQL copy and the conversion in C++ must treat Nulls, amounts and
// the tax flag alike.
void TestMasterStores::productListIntoWorkTable()
{
    QFETCH(QString, cls);
    QFETCH(QList<qint64>, codes);
    // 非課税 as True stored as -1 and as 1, False and Null; amounts with
    // Nulls and decimals; a name twice.
    const char* insert = "insert into 商品マスタ (code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, 非課税, ふりがな) "
                         "values (?, ?, ?, ?, ?, ?, ?, ?, ?)";
    QVERIFY(vktest::DataExec(insert, {1, "ナット", "部品", "個", 12.5, 7.25, 5.25, -1, "なっと"}));
    QVERIFY(vktest::DataExec(insert, {2, "工具箱", "工具", {}, 3000, {}, 0, 1, {}}));
    QVERIFY(vktest::DataExec(insert, {3, "ボルト", "部品", "本", {}, 20, {}, 0, "ぼると"}));
    QVERIFY(vktest::DataExec(insert, {4, "ナット", "部品", "箱", 1200, 800, 400, {}, "なっと"}));
    // 0.0001 is the smallest step an amount with four decimals can hold; a copy that rounded it
    // would give 0.
    QVERIFY(vktest::DataExec(insert, {5, "ﾚﾝﾁ", {}, "丁", 0.0001, 0, 0, 0, {}}));
    // A marked row from an earlier list. It must vanish, and its mark must not pass to any new
    // row.
    QVERIFY(vktest::WorkExec("insert into w商品マスタ (code, 商品名, チェック) values (99, '前の一覧', 1)"));
    ProductStore st(DataDB);
    int copied = -1;
    QVERIFY2(st.copyList(cls, ProductStore::Order::Name, WorkDB, "w商品マスタ", &copied),
             qPrintable(WorkDB.lastError()));
    QCOMPARE(workCodes("w商品マスタ"), codes);
    QCOMPARE(copied, codes.size());
    // The work table and list() have to sort alike, including the two equal names.
    QCOMPARE(codesOf(st.list(cls, ProductStore::Order::Name)), codes);  // the same order as the list
    // Each row as a Product holds the stored one; no marks.
    for (const vk::Row& r : workRows("code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, ふりがな, 非課税, チェック",
                                     "w商品マスタ")) {
        const auto p = st.find(r.value(0).toLongLong());
        QVERIFY(p);
        QCOMPARE(r.value(1).toString(), *p->商品名);
        QCOMPARE(r.value(2).isNull(), !p->商品区分);
        QCOMPARE(r.value(3).isNull(), !p->単位);
        QCOMPARE(r.value(3).toString(), p->単位.value_or(QString()));
        // Both sides are compared as Money and not as text or double, so the way the number is
        // stored in either file does not matter.
        QCOMPARE(store::moneyOf(r.value(4)), p->単価);
        QCOMPARE(store::moneyOf(r.value(5)), p->仕入単価);
        QCOMPARE(store::moneyOf(r.value(6)), p->粗利);
        QCOMPARE(store::textOf(r.value(7)), p->ふりがな);
        // The master holds True as -1 or 1 and may hold Null; the work table must have just 1 or
        // 0.
        QCOMPARE(r.value(8).toInt(), p->非課税 ? 1 : 0);
        QCOMPARE(r.value(9).toInt(), 0);
    }
    // The expected codes of the last data row do not include product 1, so there is no row to read
    // then.
    if (codes.contains(1))
        QCOMPARE(vktest::WorkScalar("select 非課税 from w商品マスタ where code = 1").toInt(), 1);  // -1 as 1
    if (codes.contains(4))
        QVERIFY(!vktest::WorkScalar("select 非課税 from w商品マスタ where code = 4").isNull());  // Null as 0
    QVERIFY(vktest::AttachedTo(WorkDB).isEmpty());
}

// save() decides by code: 0 asks for the next number, any other code is written under itself
// whether or not it exists. saveAll() does the same for a list, as one unit.
void TestMasterStores::productSave()
{
    QVERIFY(addProduct(7, "既存", "きそん"));
    ProductStore st(DataDB);
    Product p;
    p.商品名 = "新品";
    p.単価 = vk::Currency::fromDouble(1000);
    p.仕入単価 = vk::Currency::fromDouble(600);
    // The profit is worked out by the caller and stored as given: 1000 - 600 = 400.
    p.粗利 = p.unitProfit();
    QVERIFY(st.save(p));
    // The highest code was 7, so the new one is 8, and save() writes it back into the Product.
    QCOMPARE(p.code, 8);
    QCOMPARE(vktest::Scalar("select 粗利 from 商品マスタ where code = 8").toDouble(), 400.0);
    p.code = 7;  // an existing code: updated, not added
    QVERIFY(st.save(p));
    QCOMPARE(count("select count(*) from 商品マスタ"), 2);
    QCOMPARE(vktest::Scalar("select 商品名 from 商品マスタ where code = 7").toString(), QString("新品"));
    // The old reading きそん is overwritten with Null, because the Product has none: the update
    // covers the unset fields too.
    QVERIFY(vktest::Scalar("select ふりがな from 商品マスタ where code = 7").isNull());
    p.code = 17;  // a code no longer in the master comes back under it
    QVERIFY(st.save(p));
    QCOMPARE(count("select count(*) from 商品マスタ where code = 17"), 1);
    // The product screen's register: all or none, new rows numbered in turn.
    QVector<Product> all(3);
    // Entry 0 has a code and is updated; the other two keep code 0 and are to be numbered.
    all[0].code = 7;
    all[0].商品名 = "七";
    all[1].商品名 = "追加1";
    all[2].商品名 = "追加2";
    QVERIFY(st.saveAll(all));
    // Product 17 is now the highest, so the new rows get 18 and 19. The second has to count the
    // first, though both belong to one call.
    QCOMPARE(all[1].code, 18);
    QCOMPARE(all[2].code, 19);
    // Refuses only the second entry of the next call, after the first one could already have been
    // written.
    QVERIFY(vktest::DataExec("create trigger t before insert on 商品マスタ when new.商品名 = 'だめ' "
                             "begin select raise(abort, 'no'); end"));
    QVector<Product> bad(2);
    bad[0].code = 7;
    bad[0].商品名 = "変えた";
    bad[1].商品名 = "だめ";
    QVERIFY(!st.saveAll(bad));
    // The change to product 7 made in the same call is undone.
    QCOMPARE(vktest::Scalar("select 商品名 from 商品マスタ where code = 7").toString(), QString("七"));
    // The number planned for the failed row must not stay in the Product, or the caller would hold
    // a code that no row has.
    QCOMPARE(bad[1].code, 0);
    // unitProfit: no profit without both prices or with a purchase price of 0.
    Product q;
    QVERIFY(q.unitProfit().isZero());
    q.単価 = vk::Currency::fromDouble(500);
    q.仕入単価 = vk::Currency::fromDouble(0);
    QVERIFY(q.unitProfit().isZero());
}

// The stamp is only compared for equality, never read. It has to stay the same while the contents
// do and to change with every real change, including those made through other connections.
void TestMasterStores::productChangeStamp()
{
    ProductStore st(DataDB);
    // Comes as an optional, so it is checked for a value before it is compared.
    const auto s0 = st.changeStamp();
    QVERIFY(s0);
    QCOMPARE(st.changeStamp(), s0);
    QVERIFY(addProduct(1, "品", "しな"));
    const auto s1 = st.changeStamp();
    QVERIFY(s1 != s0);
    // Rows written with the values they hold change nothing.
    QVERIFY(vktest::DataExec("update 商品マスタ set 商品名 = '品', 単価 = 100"));
    // The row already had the name 品 and the price 100, so the update touched it without changing
    // it. A stamp based on a count of writes would differ here.
    QCOMPARE(st.changeStamp(), s1);
    QVERIFY(vktest::DataExec("update 商品マスタ set 商品名 = 'HIN'"));
    const auto s2 = st.changeStamp();
    QVERIFY(s2 != s1);
    QVERIFY(vktest::DataExec("update 商品マスタ set 商品名 = 'hin'"));  // letter case counts
    const auto s3 = st.changeStamp();
    QVERIFY(s3 != s2);
    // A change through another connection to the file.
    vk::Database other;
    // A second connection bypasses DataDB altogether, so a stamp kept up to date only by the
    // store's own writes would miss this delete.
    QVERIFY(other.openExisting(DataFile));
    QVERIFY(other.exec("delete from 商品マスタ"));
    other.close();
    const auto s4 = st.changeStamp();
    QVERIFY(s4 != s3);
    // The file closed and opened again (another file may stand there now):
    // a fresh connection never repeats the stamp of an earlier one.
    DataDB.close();
    QVERIFY(DataDB.openExisting(DataFile));
    const auto s5 = ProductStore(DataDB).changeStamp();
    QVERIFY(s5 && s5 != s4);
    DataDB.close();
    QVERIFY(DataDB.openExisting(DataFile));
    // Reopened once more without any change to the file, and the stamp still differs: it
    // identifies the connection as well as the contents.
    QVERIFY(ProductStore(DataDB).changeStamp() != s5);
}

// updatePickList() copies the products into the work table only if the master has changed since
// the last copy. The test plants rows and empties the table between calls to see which of the two
// happened.
void TestMasterStores::pickListCopiedAgainOnlyWhenTheMasterChanged()
{
    QVERIFY(addProduct(2, "ボルト"));
    ProductStore st(DataDB);
    // Folds the return value and the flag into one word, so a failure is not confused with a list
    // that was rightly left alone.
    const auto update = [&] {
        bool copied = false;
        return st.updatePickList(WorkDB, "w見積商品", &copied) ? (copied ? "copied" : "kept") : "failed";
    };
    const auto listed = [] { return vktest::WorkScalar("select group_concat(商品コード) from w見積商品").toString(); };
    QCOMPARE(update(), "copied");
    // A row the copy would not hold stays while the master does not change.
    QVERIFY(vktest::WorkExec("insert into w見積商品 (商品コード) values (0)"));
    QCOMPARE(update(), "kept");
    // Product 2 comes from the first copy. The planted 0 is still there, which proves that the
    // table was not rewritten.
    QCOMPARE(listed(), QString("2,0"));
    // A change through another connection to the data file.
    vk::Database other;
    QVERIFY(other.openExisting(DataFile));
    QVERIFY(other.exec("insert into 商品マスタ (code, 商品名) values (3, 'ナット')"));
    QCOMPARE(update(), "copied");
    // The planted 0 is gone, so a new copy replaces the whole table and does not just add what is
    // missing.
    QCOMPARE(listed(), QString("2,3"));
    // Forgotten (the table emptied by its owner): copied again.
    QVERIFY(ProductStore::forgetPickList(WorkDB, "w見積商品"));
    // The store does not watch the work table. Without the call to forgetPickList() before this,
    // the unchanged master would make the next update answer "kept" and leave the list empty.
    QVERIFY(vktest::WorkExec("delete from w見積商品"));
    QCOMPARE(update(), "copied");
    QCOMPARE(listed(), QString("2,3"));
    // A copy that fails leaves the table as it was, and the next one copies.
    QVERIFY(addProduct(4, "座金"));
    // A temp trigger belongs to the connection and is not written into the work file. It lets the
    // emptying through and stops the first insert.
    QVERIFY(vktest::WorkExec("create temp trigger refuse before insert on w見積商品 begin select raise(abort, 'no'); end"));
    QCOMPARE(update(), "failed");
    QCOMPARE(listed(), QString("2,3"));
    QVERIFY(vktest::WorkExec("drop trigger refuse"));
    // The failed attempt must not have recorded the new state of the master, or product 4 would
    // stay missing until some later change.
    QCOMPARE(update(), "copied");
    QCOMPARE(listed(), QString("2,3,4"));
    // The mark goes with the work file's connection.
    WorkDB.close();
    QVERIFY(WorkDB.openExisting(WorkFile));
    // Nothing changed in the master, but the reopened work file has no mark for its list, so the
    // list is copied again.
    QCOMPARE(update(), "copied");
}

void TestMasterStores::productDeletes()
{
    for (int code : {1, 2, 3})
        QVERIFY(addProduct(code, QString("品%1").arg(code)));
    ProductStore st(DataDB);
    // There is no product 99; an unknown code in the list is not a failure.
    QVERIFY(st.remove({1, 3, 99}));
    QCOMPARE(codesOf(st.list({}, ProductStore::Order::Code)), QList<qint64>{2});
    QVERIFY(st.removeAll());
    QCOMPARE(st.count(), 0);
}

// A delete that fails part-way deletes nothing and says it failed: the
// marked products, and a customer with its estimates (the estimates' delete
// refused, the customer's own would go through).
void TestMasterStores::failedMasterDeleteKeepsEveryRow_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("trigger");
    // Product 1 could be deleted, product 3 is refused, so a delete without a transaction would
    // lose product 1.
    QTest::newRow("marked products")
        << "products" << "create trigger t before delete on 商品マスタ when old.code = 3 begin select raise(abort, 'kept'); end";
    QTest::newRow("customer with its estimates")
        << "customer" << "create trigger t before delete on 見積書 begin select raise(abort, 'kept'); end";
}

// Each path goes against the same products, customer and estimate, and afterwards all four tables
// must read as before, whichever of them the delete had reached.
void TestMasterStores::failedMasterDeleteKeepsEveryRow()
{
    QFETCH(QString, path);
    QFETCH(QString, trigger);
    for (int code : {1, 2, 3})
        QVERIFY(addProduct(code, QString("品%1").arg(code)));
    QVERIFY(addCustomer(1, "客1", "か"));
    QVERIFY(vktest::DataExec("insert into 見積書 (伝票番号, 顧客コード, 伝票区分, 行番号, 商品名) values ('1', 1, 1, 0, '品1')"));
    QVERIFY(vktest::DataExec("insert into 見積書ヘッダ (伝票番号, 顧客コード) values ('1', 1)"));
    // A lambda, so the same queries give the state before and after.
    const auto all = [] {
        return dataRows({"select * from 商品マスタ order by rowid", "select * from 顧客マスタ order by rowid",
                         "select * from 見積書 order by rowid", "select * from 見積書ヘッダ order by rowid"});
    };
    const QStringList before = all();
    // Created after the rows were read and just before the delete, so it affects nothing but the
    // call under test.
    QVERIFY(vktest::DataExec(trigger));
    const bool done = path == "products" ? ProductStore(DataDB).remove({1, 3}) : CustomerStore(DataDB).removeWithEstimates(1);
    QVERIFY(!done);
    // The text of the trigger shows that the delete failed for the intended reason, and that
    // undoing the work did not overwrite the error.
    QVERIFY(DataDB.lastError().contains("kept"));
    QCOMPARE(all(), before);
}

void TestMasterStores::codeListReads()
{
    // The shipped 単位 list, then a used entry with a later code placed first.
    QVERIFY(vktest::DataExec("update コードマスタ set sname = '束', 表示順 = 0 where kcode = '単位' and code = '50'"));
    CodeListStore st(DataDB);
    const QStringList byOrder = st.names("単位", CodeListStore::Order::DisplayOrder);
    // 束 has code 50 but 表示順 0, so it comes first by display order and last by code. That tells the
    // two orders apart.
    QCOMPARE(byOrder.first(), QString("束"));
    QCOMPARE(byOrder.at(1), QString("個"));
    const QStringList byCode = st.names("単位", CodeListStore::Order::Code);
    QCOMPARE(byCode.first(), QString("個"));
    QCOMPARE(byCode.last(), QString("束"));
    // The 12 names already there and 束. Entries without a name are left out of names().
    QCOMPARE(byCode.size(), 13);
    const auto all = st.category("単位");
    // category() returns every slot, also those without a name, in display order; this is why code
    // 50 comes first and the last entry has no sname.
    QCOMPARE(all.size(), 99);
    QCOMPARE(all.first().code, QString("50"));
    QVERIFY(!all.last().sname);
    // A category may have entries and still give no names; the result is then an empty list.
    QVERIFY(st.names("顧客区分", CodeListStore::Order::Code).isEmpty());
}

// Builds a full category of 99 entries, shortens it with one empty code and writes it twice, the
// second time with an insert that is refused.
void TestMasterStores::codeListReplaceCategory()
{
    CodeListStore st(DataDB);
    QVector<store::CodeEntry> entries;
    // Codes are two-digit texts from 01 to 99, so their text order is also their number order. No
    // entry has a name at first.
    for (int n = 1; n <= 99; ++n)
        entries.push_back({QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), store::Text(), 99});
    entries[1].sname = "二";
    entries[1].表示順 = 1;
    entries[50].code.clear();  // the rows end at the first without a code
    QVERIFY(st.replaceCategory("摘要", entries));
    // Index 50 would have been code 51. The entries before it, 01 to 50, are stored, and the 48
    // after it are dropped although they have codes.
    QCOMPARE(count("select count(*) from コードマスタ where kcode = '摘要'"), 50);
    QCOMPARE(st.names("摘要", CodeListStore::Order::Code), QStringList{"二"});
    // The names of another category stay as they are, so the replacement is limited to its own
    // kcode.
    QCOMPARE(count("select count(*) from コードマスタ where kcode = '単位' and sname is not null"), 12);
    // All or none.
    QVERIFY(vktest::DataExec("create trigger t before insert on コードマスタ when new.code = '10' "
                             "begin select raise(abort, 'no'); end"));
    // Code 02 is inserted before code 10 is refused, so without a rollback the new name or a
    // shortened list would remain.
    entries[1].sname = "変更";
    QVERIFY(!st.replaceCategory("摘要", entries));
    QCOMPARE(st.names("摘要", CodeListStore::Order::Code), QStringList{"二"});
    QCOMPARE(count("select count(*) from コードマスタ where kcode = '摘要'"), 50);
}

void TestMasterStores::codeListAutoEntry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("code");  // the entry that holds the name afterwards
    // Both 13 and 14 are free. The test function gives 14 the lower 表示順, so it is filled first
    // despite its higher code.
    QTest::newRow("first free by order") << "新単位" << int(CodeListStore::AutoEntry::Added) << "14";
    // An entry that already holds the name is reported with no new one made.
    QTest::newRow("present") << "台" << int(CodeListStore::AutoEntry::Present) << "02";
    QTest::newRow("another letter case is new") << "M" << int(CodeListStore::AutoEntry::Added) << "14";
    QTest::newRow("blank") << "  " << int(CodeListStore::AutoEntry::Blank) << "";
}

void TestMasterStores::codeListAutoEntry()
{
    QFETCH(QString, name);
    QFETCH(int, result);
    QFETCH(QString, code);
    // A deleted entry keeps its place (表示順 1) and is filled before code 13.
    QVERIFY(vktest::DataExec("update コードマスタ set 表示順 = 1 where kcode = '単位' and code = '14'"));
    // The optional is empty when the database fails; Present, Added and Blank are ordinary
    // results.
    const auto r = CodeListStore(DataDB).autoEntry("単位", name);
    QVERIFY(r);
    QCOMPARE(int(*r), result);
    // A blank name is stored nowhere, so there is no entry to look for. The binary collation makes
    // M match only itself, whatever the column's own rule is.
    if (!code.isEmpty())
        QCOMPARE(vktest::Scalar("select code from コードマスタ where kcode = '単位' and sname = ? collate binary", {name})
                     .toString(),
                 code);
    // A filled entry moves to 表示順 99: the 1 that made it first among the free ones is not kept.
    if (*r == CodeListStore::AutoEntry::Added)
        QCOMPARE(vktest::Scalar("select 表示順 from コードマスタ where kcode = '単位' and code = ?", {code}).toInt(), 99);
}

// Fills a category completely, clears all names and checks that the same category accepts a name
// again.
void TestMasterStores::codeListClearAll()
{
    CodeListStore st(DataDB);
    // Gives every entry of the category a name, so autoEntry() finds no free place. It reports
    // Full as a result, not as a failure.
    QVERIFY(vktest::DataExec("update コードマスタ set sname = 'x' || code where kcode = 'ランク'"));
    QCOMPARE(*st.autoEntry("ランク", "満杯"), CodeListStore::AutoEntry::Full);
    QVERIFY(st.clearAllNames());
    QCOMPARE(count("select count(*) from コードマスタ where sname is not null"), 0);
    // Only the names are removed. The rows have to stay, since autoEntry() fills existing entries
    // and would otherwise find none free.
    QCOMPARE(count("select count(*) from コードマスタ"), 990);
    QCOMPARE(*st.autoEntry("ランク", "S"), CodeListStore::AutoEntry::Added);
}

QTEST_MAIN(TestMasterStores)
#include "tst_masterstores.moc"
