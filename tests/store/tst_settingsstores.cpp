// The company settings and layout stores on a real data file: every column
// through a write and a read, the one-row rule of 自社情報, the row per key
// of 印刷フォーム, and failed writes that leave the file as it was.
#include "core/ModVok.h"
#include "store/CompanySettingsStore.h"
#include "store/LayoutStore.h"
#include "support/TestSupport.h"

#include <QtTest>

using store::CompanyField;
using store::CompanySettings;
using store::CompanySettingsStore;
using store::LayoutField;
using store::LayoutSettings;
using store::LayoutStore;

namespace {

// A value of each kind that tells the fields apart: long texts with quotes
// and kanji, fractions, large numbers, both flag values, a time of day.
void fill(std::optional<QString>& m, int i)
{
    m = QStringLiteral("値'%1\"").arg(i) + QString(400 + i, QChar(0x6F22));
}
void fill(std::optional<double>& m, int i)
{
    m = i + 0.25;
}
void fill(std::optional<qint64>& m, int i)
{
    m = qint64(i) * 1000000007LL;
}
void fill(std::optional<bool>& m, int i)
{
    m = i % 2 == 0;
}
void fill(std::optional<QDateTime>& m, int i)
{
    m = QDateTime(QDate(2019, 10, 1).addDays(i), QTime(13, 45, 7));
}

int rows(const QString& table)
{
    return vktest::Scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
}

}  // namespace

class TestSettingsStores : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void companyEveryColumnRoundTrip();
    void layoutEveryColumnRoundTrip();
    void storedFormsRead_data();
    void storedFormsRead();
    void companyOneRow_data();
    void companyOneRow();
    void layoutRowPerKey();
    void failedWritesLeaveTheFile();

private:
    std::unique_ptr<vktest::DataFolder> data;
};

void TestSettingsStores::init()
{
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
}

void TestSettingsStores::cleanup()
{
    data.reset();
}

void TestSettingsStores::companyEveryColumnRoundTrip()
{
    CompanySettingsStore st(DataDB);
    CompanySettings all;
    QList<CompanyField> fields;
    int i = 0;
#define VK_FILL(type, name) \
    fill(all.name, ++i);    \
    fields << CompanyField::name;
    VK_COMPANY_FIELDS(VK_FILL)
#undef VK_FILL
    all.自社名2 = QString();  // an empty text stays an empty text
    QVERIFY2(st.write(all, fields), qPrintable(DataDB.lastError()));
    bool ok = false;
    std::optional<CompanySettings> got = st.read(&ok);
    QVERIFY(ok && got);
    const CompanySettings* want = &all;
#define VK_SAME(type, name) QVERIFY2(got->name == want->name, #name);
    VK_COMPANY_FIELDS(VK_SAME)
    // As the file keeps them: the empty text, flags 1 and 0, the date as text.
    QCOMPARE(vktest::Scalar("select typeof(自社名2) || length(自社名2) from 自社情報").toString(), QString("text0"));
    QCOMPARE(vktest::Scalar("select 顧客登録 || ',' || 担当登録 from 自社情報").toString(), QString("1,0"));
    QCOMPARE(vktest::Scalar("select typeof(税率) from 自社情報").toString(), QString("real"));
    QCOMPARE(vktest::Scalar("select 税実施 from 自社情報").toString(), QString("2019-10-11 13:45:07"));

    const CompanySettings none;
    QVERIFY(st.write(none, fields));
    want = &none;
    got = st.read(&ok);
    QVERIFY(ok && got);
    VK_COMPANY_FIELDS(VK_SAME)
#undef VK_SAME
    QCOMPARE(rows("自社情報"), 1);
}

void TestSettingsStores::layoutEveryColumnRoundTrip()
{
    QVERIFY(vktest::DataExec("delete from 印刷フォーム"));
    LayoutStore st(DataDB);
    LayoutSettings all;
    QList<LayoutField> fields;
    int i = 0;
#define VK_FILL(type, name, def) \
    fill(all.name, ++i);         \
    fields << LayoutField::name;
    VK_PRNFORM_FIELDS(VK_FILL)
#undef VK_FILL
    all.型番 = QStringLiteral("MA4B");
    QVERIFY2(st.write(all, fields), qPrintable(DataDB.lastError()));
    bool ok = false;
    std::optional<LayoutSettings> got = st.read("MA4B", &ok);
    QVERIFY(ok && got);
    const LayoutSettings* want = &all;
#define VK_SAME(type, name, def) QVERIFY2(got->name == want->name, #name);
    VK_PRNFORM_FIELDS(VK_SAME)
    QCOMPARE(vktest::Scalar("select typeof(自社名サイズ) from 印刷フォーム").toString(), QString("real"));

    LayoutSettings none;
    none.型番 = QStringLiteral("MA4B");
    QVERIFY(st.write(none, fields));
    want = &none;
    got = st.read("MA4B", &ok);
    QVERIFY(ok && got);
    VK_PRNFORM_FIELDS(VK_SAME)
#undef VK_SAME
    QCOMPARE(rows("印刷フォーム"), 1);
}

void TestSettingsStores::storedFormsRead_data()
{
    // What other programs or older versions may have left in a field.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("read");  // invalid: nullopt
    QTest::newRow("fraction in a whole number rounds") << "見積書番号max" << QVariant(10.6) << QVariant(11LL);
    QTest::newRow("half rounds away from zero") << "見積書番号max" << QVariant(-10.5) << QVariant(-11LL);
    QTest::newRow("text that is no number") << "見積書番号max" << QVariant("abc") << QVariant(0LL);
    QTest::newRow("flag -1 is on") << "税計算" << QVariant(-1) << QVariant(true);
    QTest::newRow("flag 2 is off") << "税計算" << QVariant(2) << QVariant(false);
    QTest::newRow("date without a time") << "税実施" << QVariant("2019-10-01")
                                         << QVariant(QDateTime(QDate(2019, 10, 1), QTime(0, 0)));
    QTest::newRow("text that is no date") << "税実施" << QVariant("そのうち") << QVariant();
}

void TestSettingsStores::storedFormsRead()
{
    QFETCH(QString, field);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, read);
    QVERIFY(vktest::DataExec(QStringLiteral("update 自社情報 set %1 = ?").arg(field), {stored}));
    const auto s = CompanySettingsStore(DataDB).read();
    QVERIFY(s);
    QVariant got;
    if (field == "見積書番号max" && s->見積書番号max)
        got = *s->見積書番号max;
    else if (field == "税計算" && s->税計算)
        got = *s->税計算;
    else if (field == "税実施" && s->税実施)
        got = *s->税実施;
    QCOMPARE(got, read);
}

void TestSettingsStores::companyOneRow_data()
{
    QTest::addColumn<int>("before");
    QTest::newRow("empty table") << 0;
    QTest::newRow("one row") << 1;
    QTest::newRow("three rows") << 3;
}

void TestSettingsStores::companyOneRow()
{
    QFETCH(int, before);
    QVERIFY(vktest::DataExec("delete from 自社情報"));
    for (int i = 1; i <= before; ++i)
        QVERIFY(vktest::DataExec("insert into 自社情報 (自社名, 見積書番号max) values (?, ?)",
                                 {QStringLiteral("社%1").arg(i), i * 10}));
    CompanySettingsStore st(DataDB);
    bool ok = false;
    auto s = st.read(&ok);
    QVERIFY(ok);
    QCOMPARE(s.has_value(), before > 0);
    if (s)  // the first row
        QCOMPARE(*s->自社名, QString("社1"));

    // A write edits the first row, touching only its own fields; into an
    // empty table it adds a row of only those.
    CompanySettings w;
    w.自社名 = QStringLiteral("新");
    w.見積書用紙 = QStringLiteral("Q-707");
    QVERIFY(st.write(w, {CompanyField::見積書用紙}));
    QCOMPARE(rows("自社情報"), std::max(before, 1));
    s = st.read();
    QCOMPARE(*s->見積書用紙, QString("Q-707"));
    QCOMPARE(s->自社名, before ? std::optional<QString>("社1") : std::nullopt);
    QCOMPARE(s->見積書番号max, before ? std::optional<qint64>(10) : std::nullopt);
    if (before == 3)
        QCOMPARE(vktest::Scalar("select count(*) from 自社情報 where 見積書用紙 is null").toInt(), 2);

    // A replace leaves one row of only its fields.
    QVERIFY(st.replace(w, {CompanyField::自社名}));
    QCOMPARE(rows("自社情報"), 1);
    s = st.read();
    QCOMPARE(*s->自社名, QString("新"));
    QVERIFY(!s->見積書用紙 && !s->見積書番号max);
}

void TestSettingsStores::layoutRowPerKey()
{
    QVERIFY(vktest::DataExec("delete from 印刷フォーム"));
    QVERIFY(vktest::DataExec("insert into 印刷フォーム (型番, タイトル1, TM) values ('ma4b', '旧', 5), ('MA4', 'A', 7)"));
    LayoutStore st(DataDB);
    bool ok = false;
    QVERIFY(!st.read("MA5", &ok) && ok);
    // The key matches as the table matches it, without letter case; a write
    // edits that row, puts its key as given and leaves the other fields.
    QCOMPARE(*st.read("MA4B")->タイトル1, QString("旧"));
    LayoutSettings r;
    r.型番 = QStringLiteral("MA4B");
    r.タイトル1 = QStringLiteral("見積書");
    QVERIFY(st.write(r, {LayoutField::タイトル1}));
    QVERIFY(st.write(r, {LayoutField::タイトル1}));
    QCOMPARE(rows("印刷フォーム"), 2);
    QCOMPARE(vktest::Scalar("select 型番 || タイトル1 || TM from 印刷フォーム where rowid = 1").toString(),
             QString("MA4B見積書5"));
    QCOMPARE(vktest::Scalar("select タイトル1 from 印刷フォーム where 型番 = 'MA4'").toString(), QString("A"));
    // A new key adds its row; a row without a key is refused.
    r.型番 = QStringLiteral("Q707");
    QVERIFY(st.write(r, {}));
    QCOMPARE(vktest::Scalar("select count(*) from 印刷フォーム where 型番 = 'Q707' and タイトル1 is null").toInt(), 1);
    r.型番.reset();
    QVERIFY(!st.write(r, {LayoutField::タイトル1}));
    QCOMPARE(rows("印刷フォーム"), 3);
    QVERIFY(st.removeAll());
    QCOMPARE(rows("印刷フォーム"), 0);
}

void TestSettingsStores::failedWritesLeaveTheFile()
{
    CompanySettingsStore st(DataDB);
    QVERIFY(vktest::DataExec("insert into 自社情報 (自社名) values ('二行目')"));
    // A refused update: false with the reason, nothing changed.
    QVERIFY(vktest::DataExec("create trigger t1 before update on 自社情報 begin select raise(abort, 'no update'); end"));
    CompanySettings w;
    w.自社名 = QStringLiteral("新");
    QVERIFY(!st.write(w, {CompanyField::自社名}));
    QVERIFY(DataDB.lastError().contains("no update"));
    // A replace whose new row is refused keeps the old rows: the delete goes back.
    QVERIFY(vktest::DataExec("create trigger t2 before insert on 自社情報 begin select raise(abort, 'no insert'); end"));
    QVERIFY(!st.replace(w, {CompanyField::自社名}));
    QVERIFY(DataDB.lastError().contains("no insert"));
    QCOMPARE(rows("自社情報"), 2);
    QCOMPARE(vktest::Scalar("select 自社名 from 自社情報 order by rowid desc limit 1").toString(), QString("二行目"));
    // The same for a layout row, and a table that cannot be read is told
    // from a table without a row.
    QVERIFY(vktest::DataExec("create trigger t3 before insert on 印刷フォーム begin select raise(abort, 'no'); end"));
    LayoutSettings r;
    r.型番 = QStringLiteral("MA5");
    QVERIFY(!LayoutStore(DataDB).write(r, {}));
    QCOMPARE(rows("印刷フォーム"), 0);
    QVERIFY(vktest::DataExec("alter table 自社情報 rename to 自社情報_"));
    bool ok = true;
    QVERIFY(!st.read(&ok));
    QVERIFY(!ok);
}

QTEST_MAIN(TestSettingsStores)
#include "tst_settingsstores.moc"
