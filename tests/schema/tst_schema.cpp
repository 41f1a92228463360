// The data file and the work file as a first start creates them: every table
// with its fields, the shipped rows, and the keys that guard the data.
#include "core/ModVok.h"
#include "core/Startup.h"
#include "support/TestSupport.h"

#include <QtTest>

using vktest::DataFolder;

namespace {

// Decodes each literal as UTF-8, because the column names are Japanese and are compared with names
// that come back as QString. An array decays to a bare pointer here and has no end marker, so n
// must be its true element count; the caller takes it from std::size.
QStringList names(const char* const* list, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QString::fromUtf8(list[i]);
    return out;
}

// Declared type of a column ("" when the column is missing).
QString columnType(vk::Database& db, const QString& table, const QString& column)
{
    const auto rows = db.rows("select name, type from pragma_table_info(?)", {table});
    for (const auto& r : rows)
        if (r.at(0).toString() == column)
            return r.at(1).toString();
    return {};
}

// The order matters as much as the names. Three work tables are checked against this list, the
// print one with Bold added at its end, and valuesKeepTheirForm uses a position in it as the
// column position of a "select *". A new field therefore has to go in at the place it has in the
// tables.
const QStringList kLineFields = {"行番号", "商品コード", "商品名", "数量", "単位", "単価", "金額", "粗利",
                                 "備考", "仕入単価", "非課税", "商品区分", "ふりがな", "行挿入", "小計"};

}  // namespace

// Each test builds its own DataFolder and stops if that failed, before it touches DataDB or
// WorkDB. Qt runs a slot ending in _data first and then calls its partner once per row, so the
// table-driven tests set up a folder for every row and no row may count on what an earlier one
// inserted.
class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void tablesAndFields_data();
    void tablesAndFields();
    void layoutTableFields();
    void companyRowAsShipped();
    void codeMasterCategories_data();
    void codeMasterCategories();
    void prefecturesInCodeOrder();
    void workFileAsShipped();
    void keysRefuseDuplicates_data();
    void keysRefuseDuplicates();
    void valuesKeepTheirForm();
    void postalDictionary();
};

void TestSchema::tablesAndFields_data()
{
    // Picks the connection the row is checked on: false for the data file, true for the work file.
    // The same flag has the same meaning in keysRefuseDuplicates_data.
    QTest::addColumn<bool>("work");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("自社情報") << false << "自社情報"
        << QStringList{"自社名", "自社名2", "郵便番号", "住所", "電話番号", "FAX", "税区分", "税端数", "税率",
                       "税実施", "税率2", "行金額端数", "年号", "小数使用", "見積書用紙", "顧客登録", "担当登録",
                       "商品登録", "敬称登録", "単位登録", "摘要登録", "有効期限", "ランク", "支払条件", "商品区分",
                       "受渡場所", "顧客区分", "税計算", "顧客クイック", "粗利表示", "見積書番号", "見積書番号max",
                       "顧客番号MAX", "売上伝票番号MAX", "YubinLocalEriaSw", "YubinLocalEria", "印鑑タイトル1",
                       "印鑑タイトル2", "印鑑タイトル3", "印鑑タイトル4", "DataPath"};
    QTest::newRow("顧客マスタ") << false << "顧客マスタ"
        << QStringList{"code", "顧客名", "ふりがな", "郵便番号", "住所1", "住所2", "電話番号", "FAX", "顧客区分",
                       "敬称", "税区分", "税端数", "備考", "クイック読込"};
    QTest::newRow("商品マスタ") << false << "商品マスタ"
        << QStringList{"code", "商品名", "商品区分", "単位", "単価", "仕入単価", "粗利", "非課税", "ふりがな"};
    QTest::newRow("コードマスタ") << false << "コードマスタ" << QStringList{"kcode", "code", "sname", "表示順"};
    QTest::newRow("見積書ヘッダ") << false << "見積書ヘッダ"
        << QStringList{"伝票番号", "日付", "顧客コード", "顧客名", "クイック読込", "ふりがな", "担当者", "郵便番号",
                       "住所1", "住所2", "税区分", "税端数", "電話番号", "FAX", "敬称", "ランク", "消費税", "税抜計",
                       "金額", "粗利", "納期", "支払条件", "受渡場所", "有効期限", "件名"};
    QTest::newRow("見積書") << false << "見積書"
        << QStringList{"伝票番号", "顧客コード", "担当者", "伝票区分", "日付", "行番号", "商品コード", "商品名", "単位",
                       "単価", "数量", "金額", "仕入単価", "粗利", "非課税", "ふりがな", "備考", "小計", "商品区分"};
    QTest::newRow("都道府県") << false << "都道府県" << QStringList{"都道府県コード", "都道府県", "かな"};

    QTest::newRow("管理") << true << "管理" << QStringList{"DataPath", "YubinPath", "FDDPath"};
    QTest::newRow("VoHint") << true << "VoHint" << QStringList{"FormName", "CtlName", "FormTitle", "Contents"};
    QTest::newRow("w見積明細") << true << "w見積明細" << kLineFields;
    QTest::newRow("w見積明細ソート") << true << "w見積明細ソート" << kLineFields;
    // The copy in parentheses is needed because << appends to the list it is given, and
    // kLineFields is const and shared with the two rows above.
    QTest::newRow("w見積明細印刷") << true << "w見積明細印刷" << (QStringList(kLineFields) << "Bold");
    QTest::newRow("w見積商品") << true << "w見積商品"
        << QStringList{"商品名", "単位", "単価", "仕入単価", "粗利", "非課税", "商品コード"};
    QTest::newRow("w見積単位参照") << true << "w見積単位参照" << QStringList{"sname"};
    QTest::newRow("w摘要参照") << true << "w摘要参照" << QStringList{"sname"};
    QTest::newRow("w商品マスタ") << true << "w商品マスタ"
        << QStringList{"code", "商品名", "商品区分", "単位", "単価", "仕入単価", "粗利", "ふりがな", "非課税", "チェック"};
    QTest::newRow("w見積一覧") << true << "w見積一覧"
        << QStringList{"チェック", "日付", "伝票番号", "顧客コード", "顧客名", "担当者", "金額", "ランク"};
    QTest::newRow("w見積書明細印刷") << true << "w見積書明細印刷"
        << QStringList{"商品名", "数量", "数量小数部", "単価", "単価小数部", "単位", "金額", "数量負", "単価負"};
}

void TestSchema::tablesAndFields()
{
    QFETCH(bool, work);
    QFETCH(QString, table);
    QFETCH(QStringList, fields);
    DataFolder f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    vk::Database& db = work ? WorkDB : DataDB;
    // Checked before the columns, so that a missing table fails as such and not as a long
    // difference between two field lists.
    QVERIFY(db.hasTable(table));
    // The fields in their order: the line tables pass whole rows to each other
    // by position, and the grids bind their columns in this order.
    QCOMPARE(db.columnsOf(table), fields);
    // Types by the kind of value: amounts and quantities REAL, flags and codes
    // INTEGER, texts compared without letter case.
    for (const QString& c : fields) {
        // The empty string that columnType gives for an unknown column matches none of the three
        // types, so it fails here together with any other declared type, and the message names the
        // field.
        const QString type = columnType(db, table, c);
        QVERIFY2(type == "TEXT" || type == "INTEGER" || type == "REAL", qPrintable(c + ": " + type));
    }
    // Tables without an amount, such as 商品マスタ, skip this check; asking for the column there would
    // give "" and fail.
    if (fields.contains("金額"))
        QCOMPARE(columnType(db, table, "金額"), QString("REAL"));
}

void TestSchema::layoutTableFields()
{
    DataFolder f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const QStringList cols = DataDB.columnsOf("印刷フォーム");
    QCOMPARE(cols.size(), 99);
    QCOMPARE(cols.first(), QString("型番"));
    QCOMPARE(cols.last(), QString("金額3印刷"));
    // A set drops repeats, so 99 entries left out of 99 columns means that every name is distinct.
    QCOMPARE(QSet<QString>(cols.begin(), cols.end()).size(), 99);
    // The fields that the layout settings dialogs store and the reports read.
    static const char* const stored[] = {
        "型番", "タイトル1", "タイトル位置", "TM", "LM", "T1", "自社名フォント", "自社名サイズ", "自社名太字",
        "自社情報フォント", "自社情報サイズ", "自社情報印刷", "顧客名フォント", "顧客名サイズ", "顧客名太字",
        "顧客情報サイズ", "顧客情報フォント", "白紙罫線色", "タイトル文字色", "印鑑タイトル1", "印鑑タイトル2",
        "印鑑タイトル3", "印鑑タイトル4"};
    // contains() ignores position, so columns may move between the first and the last one, whose
    // places are fixed above, without breaking this check.
    for (const QString& c : names(stored, std::size(stored)))
        QVERIFY2(cols.contains(c), qPrintable(c));
    // Every point size takes a fraction (the font dialog gives 10.5).
    for (const QString& c : cols)
        if (c.endsWith("サイズ"))
            QVERIFY2(columnType(DataDB, "印刷フォーム", c) == "REAL", qPrintable(c));
    QCOMPARE(columnType(DataDB, "印刷フォーム", "タイトル文字色"), QString("INTEGER"));
    QCOMPARE(columnType(DataDB, "印刷フォーム", "自社名フォント"), QString("TEXT"));
    // No layout row ships: each layout prints with its own settings until its
    // dialog stores a row.
    QCOMPARE(vktest::Scalar("select count(*) from 印刷フォーム").toInt(), 0);
}

void TestSchema::companyRowAsShipped()
{
    DataFolder f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    QCOMPARE(vktest::Scalar("select count(*) from 自社情報").toInt(), 1);

    const auto rows = DataDB.rows("select * from 自社情報");
    QStringList cols = DataDB.columnsOf("自社情報");
    QCOMPARE(rows.size(), 1);
    // Finds a value by column name in a row read by position. This relies on "select *" returning
    // the columns in the order columnsOf lists them. The name must be a real column: indexOf gives
    // -1 for an unknown one, which is no valid index into the row.
    auto field = [&](const char* name) { return rows.at(0).at(cols.indexOf(QString::fromUtf8(name))); };

    for (const char* sw : {"顧客登録", "担当登録", "商品登録", "敬称登録", "単位登録", "摘要登録", "有効期限", "ランク",
                           "支払条件", "商品区分", "受渡場所", "顧客区分", "税計算", "顧客クイック", "粗利表示",
                           "見積書番号"})
        QVERIFY2(!field(sw).isNull() && field(sw).toInt() == 1, sw);
    QCOMPARE(field("税区分").toString(), QString("外税"));
    QCOMPARE(field("税端数").toString(), QString("切り捨て"));
    QCOMPARE(field("税率").toDouble(), 10.0);
    // The date is kept as text with a midnight time part, so the stored form is compared as a
    // string here, while the loaded setting below is compared as a date.
    QCOMPARE(field("税実施").toString(), QString("2019-10-01 00:00:00"));
    QCOMPARE(field("税率2").toDouble(), 8.0);
    QCOMPARE(field("年号").toString(), QString("西暦"));
    QCOMPARE(field("見積書用紙").toString(), QString("A4 Type A"));
    QCOMPARE(field("小数使用").toString(), QString("しない"));
    QCOMPARE(field("行金額端数").toString(), QString("四捨五入"));
    QCOMPARE(field("YubinLocalEriaSw").toInt(), 0);
    for (const char* empty : {"自社名", "自社名2", "郵便番号", "住所", "電話番号", "FAX", "見積書番号max", "顧客番号MAX",
                              "売上伝票番号MAX", "YubinLocalEria", "印鑑タイトル1", "印鑑タイトル4", "DataPath"})
        QVERIFY2(field(empty).isNull(), empty);

    // The loaded settings of a first start.
    QCOMPARE(JisyaRec.税率, 10.0);
    QCOMPARE(JisyaRec.税率2, 8.0);
    QCOMPARE(JisyaRec.税実施.toDate(), QDate(2019, 10, 1));
    QCOMPARE(JisyaRec.年号, QString("西暦"));
    QVERIFY(JisyaRec.税計算 && JisyaRec.敬称登録 && JisyaRec.ランク && JisyaRec.粗利表示 && JisyaRec.顧客クイック);
    // The first day of the new rate is included: 2019-10-01 gives 税率, 10 percent as 0.10, and the
    // day before still gives 税率2, 8 percent as 0.08. The settings hold percentages, the function
    // returns fractions.
    QCOMPARE(Get消費税率(QDate(2019, 10, 1)), 0.10);
    QCOMPARE(Get消費税率(QDate(2019, 9, 30)), 0.08);
    // The counters start empty: the first estimate number proposed is 1.
    QCOMPARE(GetSetMax番号("見積書番号", "Get", "").toLongLong(), 1LL);

    // Opening the file again applies nothing twice.
    DataDB.close();
    QString err;
    QVERIFY2(OpenSystemFile(DataDB, DataFile, "data", &err), qPrintable(err));
    QCOMPARE(vktest::Scalar("select count(*) from 自社情報").toInt(), 1);
    // 990 is the ten categories of codeMasterCategories_data times 99 codes each. Shipped rows
    // inserted a second time would raise this count, or the ones beside it.
    QCOMPARE(vktest::Scalar("select count(*) from コードマスタ").toInt(), 990);
    QCOMPARE(vktest::Scalar("select count(*) from 都道府県").toInt(), 47);
}

void TestSchema::codeMasterCategories_data()
{
    QTest::addColumn<QString>("kcode");
    // An empty list does not mean a category without rows: its 99 rows are there, all with a Null
    // name.
    QTest::addColumn<QStringList>("entries");  // used entries in display order
    QTest::newRow("担当") << "担当" << QStringList{};
    QTest::newRow("単位") << "単位"
        << QStringList{"個", "台", "式", "本", "枚", "箱", "時間", "人", "組", "セット", "m", "kg"};
    QTest::newRow("摘要") << "摘要" << QStringList{};
    QTest::newRow("敬称") << "敬称" << QStringList{"様", "御中", "殿"};
    QTest::newRow("商品区分") << "商品区分" << QStringList{};
    QTest::newRow("顧客区分") << "顧客区分" << QStringList{};
    QTest::newRow("ランク") << "ランク" << QStringList{"A", "B", "C"};
    QTest::newRow("有効期限") << "有効期限" << QStringList{"発行日より30日", "発行日より3ヶ月"};
    QTest::newRow("受渡場所") << "受渡場所" << QStringList{"貴社指定場所"};
    QTest::newRow("支払条件") << "支払条件" << QStringList{"月末締め翌月末払い", "現金", "銀行振込"};
}

void TestSchema::codeMasterCategories()
{
    QFETCH(QString, kcode);
    QFETCH(QStringList, entries);
    DataFolder f;
    QVERIFY2(f.ok(), qPrintable(f.error()));

    const auto rows = DataDB.rows("select code, sname, 表示順 from コードマスタ where kcode = ? order by code", {kcode});
    // Every category owns the codes 01 to 99 from the start, used or not. The zero padding makes
    // text order equal to number order, which lets the loop expect code i + 1 at index i.
    QCOMPARE(rows.size(), 99);
    QStringList used;
    for (int i = 0; i < rows.size(); ++i) {
        const QString code = rows.at(i).at(0).toString();
        QCOMPARE(code, QString::asprintf("%02d", i + 1));
        const QVariant sname = rows.at(i).at(1);
        const int order = rows.at(i).at(2).toInt();
        if (sname.isNull()) {
            // Free rows carry 99 so that they sort behind the named ones. For 敬称, codes 01 to 03
            // hold 様, 御中 and 殿 with display orders 1 to 3, and 04 to 99 are Null with display
            // order 99.
            QCOMPARE(order, 99);
        } else {
            QCOMPARE(order, code.toInt());
            used << sname.toString();
        }
    }
    QCOMPARE(used, entries);
    // The pick lists read the entries in display order.
    QStringList listed;
    for (const auto& r : DataDB.rows("select sname from コードマスタ where kcode = ? and sname is not null "
                                     "order by 表示順, code",
                                     {kcode}))
        listed << r.at(0).toString();
    QCOMPARE(listed, entries);

    // A typed name lands in the first free row of the shipped list, after the
    // shipped entries; a shipped entry is not registered twice.
    // (顧客区分 registers only as far as its switch is loaded.)
    const QString typed = QString::fromUtf8("新しい項目");
    // For 顧客区分 the expected result follows the loaded switch, so the test holds with the switch on
    // or off; when it is off there is no new row to look for and the test ends early.
    const bool registers = kcode == "顧客区分" ? JisyaRec.顧客区分 : true;
    QCOMPARE(AutoEntryコードマスタ(kcode, typed), registers);
    if (!registers)
        return;
    // Counts on the shipped names filling the codes from 01 without a gap. 敬称 has three, so the
    // typed name is expected at 04; 担当 has none, so it goes to 01. The cast gives %d the int it
    // needs, whatever type size() returns.
    const QString freeCode = QString::asprintf("%02d", int(entries.size()) + 1);
    QCOMPARE(vktest::Scalar("select code from コードマスタ where kcode = ? and sname = ?", {kcode, typed}).toString(),
             freeCode);
    // An empty list has no first entry to ask for, hence the guard.
    if (!entries.isEmpty())
        QVERIFY(!AutoEntryコードマスタ(kcode, entries.first()));
}

void TestSchema::prefecturesInCodeOrder()
{
    DataFolder f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const auto rows = DataDB.rows("select 都道府県コード, 都道府県, かな from 都道府県 order by 都道府県コード");
    QCOMPARE(rows.size(), 47);
    QCOMPARE(rows.first().at(1).toString(), QString("北海道"));
    QCOMPARE(rows.last().at(1).toString(), QString("沖縄県"));
    QSet<QString> seen;
    for (int i = 0; i < rows.size(); ++i) {
        const QString name = rows.at(i).at(1).toString();
        const QString kana = rows.at(i).at(2).toString();
        QCOMPARE(rows.at(i).at(0).toString(), QString::asprintf("%02d", i + 1));
        // The last character of a name has to be one of 都, 道, 府 and 県. contains() takes that
        // single character, so the string serves as a set here.
        QVERIFY2(QString("都道府県").contains(name.back()), qPrintable(name));
        QVERIFY2(!seen.contains(name), qPrintable(name));
        seen.insert(name);
        // Readings as the postal dictionary writes them: half-width katakana.
        QVERIFY2(!kana.isEmpty(), qPrintable(name));
        // The range starts after the half-width punctuation and ends with the two sound marks. A
        // voiced sound is two characters in this form: ｺﾞ is ｺ followed by U+FF9E, which is inside
        // the range.
        for (const QChar c : kana)
            QVERIFY2(c.unicode() >= 0xFF66 && c.unicode() <= 0xFF9F, qPrintable(name + " " + kana));
    }
    // Spot checks along the JIS order.
    QCOMPARE(rows.at(12).at(1).toString(), QString("東京都"));
    // An index is the code less one: 12 is code 13, 東京都, and 45 is code 46.
    QCOMPARE(rows.at(12).at(2).toString(), QString("ﾄｳｷｮｳﾄ"));
    QCOMPARE(rows.at(25).at(1).toString(), QString("京都府"));
    QCOMPARE(rows.at(26).at(1).toString(), QString("大阪府"));
    QCOMPARE(rows.at(45).at(2).toString(), QString("ｶｺﾞｼﾏｹﾝ"));
    // The type-ahead matches the beginning of the reading.
    QCOMPARE(vktest::Scalar("select 都道府県 from 都道府県 where かな like ? order by 都道府県コード", {"ﾎｯ%"})
                 .toString(),
             QString("北海道"));
}

void TestSchema::workFileAsShipped()
{
    DataFolder f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const auto rows = WorkDB.rows("select DataPath, YubinPath, FDDPath from 管理");
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows.at(0).at(0).isNull());
    QVERIFY(rows.at(0).at(1).isNull());
    QVERIFY(rows.at(0).at(2).isNull());
    // The stored columns and the loaded globals are separate things, so a Null in the row above
    // does not settle this; both have to be Null on a first start.
    QVERIFY(vk::isNullValue(EnvDataPath));
    QVERIFY(vk::isNullValue(EnvYubinPath));
    // The scratch tables ship empty (the hint texts are shipped rows of VoHint).
    for (const char* t : {"w見積明細", "w見積明細ソート", "w見積明細印刷", "w見積書明細印刷", "w見積商品",
                          "w見積単位参照", "w摘要参照", "w商品マスタ", "w見積一覧"})
        QVERIFY2(vktest::WorkScalar(QString("select count(*) from \"%1\"").arg(QString::fromUtf8(t))).toInt() == 0, t);
}

void TestSchema::keysRefuseDuplicates_data()
{
    QTest::addColumn<bool>("work");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("first");
    QTest::addColumn<QVariantList>("second");
    QTest::addColumn<bool>("secondFails");

    QTest::newRow("印刷フォーム 型番") << false << "insert into 印刷フォーム (型番, タイトル1) values (?, ?)"
        << QVariantList{"MA4B", "見積書"} << QVariantList{"MA4B", "御見積書"} << true;
    QTest::newRow("見積書ヘッダ 伝票番号") << false << "insert into 見積書ヘッダ (伝票番号, 顧客名) values (?, ?)"
        << QVariantList{"12", "甲"} << QVariantList{"12", "乙"} << true;
    QTest::newRow("コードマスタ kcode code") << false
        << "insert into コードマスタ (kcode, code, sname, 表示順) values (?, ?, ?, ?)"
        << QVariantList{"新区分", "01", "甲", 1} << QVariantList{"新区分", "01", "乙", 99} << true;
    // Paired with the row before it: the same code is refused within one kcode and accepted under
    // another, so the key is the two fields together.
    QTest::newRow("コードマスタ other kcode") << false
        << "insert into コードマスタ (kcode, code, sname, 表示順) values (?, ?, ?, ?)"
        << QVariantList{"新区分", "01", "甲", 1} << QVariantList{"別区分", "01", "乙", 1} << false;
    QTest::newRow("顧客マスタ code") << false << "insert into 顧客マスタ (code, 顧客名) values (?, ?)"
        << QVariantList{7, "甲"} << QVariantList{7, "乙"} << true;
    QTest::newRow("商品マスタ code") << false << "insert into 商品マスタ (code, 商品名) values (?, ?)"
        << QVariantList{3, "甲"} << QVariantList{3, "乙"} << true;
    // Line tables have no unique key. Two lines with equal slip, kind and line number are both
    // kept, and the work table below behaves the same way.
    QTest::newRow("見積書 same line twice") << false
        << "insert into 見積書 (伝票番号, 伝票区分, 行番号, 商品名) values (?, ?, ?, ?)"
        << QVariantList{"12", 1, 0, "甲"} << QVariantList{"12", 1, 0, "乙"} << false;
    QTest::newRow("w見積明細 行番号") << true << "insert into w見積明細 (行番号, 商品名) values (?, ?)"
        << QVariantList{5, "甲"} << QVariantList{5, "乙"} << false;
}

void TestSchema::keysRefuseDuplicates()
{
    QFETCH(bool, work);
    QFETCH(QString, sql);
    QFETCH(QVariantList, first);
    QFETCH(QVariantList, second);
    QFETCH(bool, secondFails);
    DataFolder f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    vk::Database& db = work ? WorkDB : DataDB;
    // Takes the table name as the third word of the statement, so the test rows must write "insert
    // into NAME (" with single spaces and a space before the bracket.
    const QString count = "select count(*) from \"" + sql.section(' ', 2, 2) + "\"";
    // Some tables ship with rows, so the result is measured against this count. コードマスタ starts at
    // 990 and ends at 991 when the second insert is refused, or at 992 when it is accepted.
    const int before = db.scalar(count).toInt();
    // The first insert has to succeed, or a refusal of the second would say nothing about the key.
    QVERIFY2(db.exec(sql, first), qPrintable(db.lastError()));
    QCOMPARE(db.exec(sql, second), !secondFails);
    QCOMPARE(db.scalar(count).toInt(), before + (secondFails ? 1 : 2));
}

void TestSchema::valuesKeepTheirForm()
{
    DataFolder f;
    QVERIFY2(f.ok(), qPrintable(f.error()));

    // A fractional point size reads back unchanged, through a recordset too.
    QVERIFY(vktest::DataExec("insert into 印刷フォーム (型番, 自社名サイズ, 白紙罫線色) values (?, ?, ?)",
                             {"MA4", 10.5, 4673588}));
    vk::Recordset rs = vk::Recordset::table(DataDB, "印刷フォーム", "where 型番 = ?", {"MA4"});
    QVERIFY(rs.ok() && !rs.eof());
    QCOMPARE(rs.value("自社名サイズ").toDouble(), 10.5);
    QCOMPARE(rs.value("白紙罫線色").toLongLong(), 4673588LL);
    // The insert above leaves this column out, so Null here shows that an unset size stays
    // distinguishable from 0.
    QVERIFY(rs.isNull("顧客名サイズ"));

    // A new line row: the three flags are False, every other field Null.
    QVERIFY(vktest::WorkExec("insert into w見積明細 (行番号) values (?)", {1}));
    const auto line = WorkDB.rows("select * from w見積明細");
    QCOMPARE(line.size(), 1);
    // Walks the row by position, which works because tablesAndFields holds this table to the order
    // of kLineFields.
    for (int i = 0; i < kLineFields.size(); ++i) {
        const QString& c = kLineFields.at(i);
        if (c == "行番号")
            QCOMPARE(line.at(0).at(i).toInt(), 1);
        else if (c == "非課税" || c == "行挿入" || c == "小計")
            QVERIFY2(!line.at(0).at(i).isNull() && line.at(0).at(i).toInt() == 0, qPrintable(c));
        else
            QVERIFY2(line.at(0).at(i).isNull(), qPrintable(c));
    }
    // A new list row is unmarked.
    QVERIFY(vktest::WorkExec("insert into w見積一覧 (伝票番号) values (?)", {"1"}));
    QCOMPARE(vktest::WorkScalar("select チェック from w見積一覧").toInt(), 0);

    // Amounts and quantities keep their decimals; texts compare without case.
    QVERIFY(vktest::DataExec("insert into 見積書 (伝票番号, 伝票区分, 行番号, 数量, 単価, 金額) values (?, ?, ?, ?, ?, ?)",
                             {"1", 1, 0, 2.75, 1500.5, 4126.38}));
    QCOMPARE(vktest::Scalar("select 数量 from 見積書").toDouble(), 2.75);
    QCOMPARE(vktest::Scalar("select 単価 from 見積書").toDouble(), 1500.5);
    QVERIFY(vktest::DataExec("insert into 顧客マスタ (code, 顧客名) values (?, ?)", {1, "Abc Trading"}));
    // The match depends on the column's own collation. SQLite compares text byte by byte by
    // default, which would find no row, and the empty result would read as 0.
    QCOMPARE(vktest::Scalar("select code from 顧客マスタ where 顧客名 = ?", {"ABC TRADING"}).toInt(), 1);
}

void TestSchema::postalDictionary()
{
    DataFolder f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    QVERIFY(vktest::MakeYubinFile(YubinFile, {{"1000001", "東京都", "千代田区", "千代田"},
                                              {"0600000", "北海道", "札幌市中央区", QString()}}));
    vk::Database db;
    QVERIFY(db.openExisting(YubinFile));
    QCOMPARE(db.columnsOf("郵便番号"),
             (QStringList{"番号", "県かな", "市町村かな", "町名かな", "県漢字", "市町村漢字", "町名漢字"}));
    // Every dictionary prefecture is one of the data file's prefectures.
    QCOMPARE(db.scalar("select count(*) from 郵便番号").toInt(), 2);
    // The count checked just before makes sure there are rows to go through, as a loop over
    // nothing would pass.
    for (const auto& r : db.rows("select distinct 県漢字 from 郵便番号"))
        QCOMPARE(vktest::Scalar("select count(*) from 都道府県 where 都道府県 = ?", {r.at(0)}).toInt(), 1);
    db.close();
    // The address is prefecture, city and town joined without separators. The second entry has a
    // Null town, which must add nothing, so it ends after 札幌市中央区.
    QCOMPARE(Seek住所with郵便番号("1000001"), QString("東京都千代田区千代田"));
    QCOMPARE(Seek住所with郵便番号("0600000"), QString("北海道札幌市中央区"));
}

// The Q_OBJECT class is declared in this .cpp and not in a header, so its moc output has to be
// included here, after the class.
QTEST_MAIN(TestSchema)
#include "tst_schema.moc"
