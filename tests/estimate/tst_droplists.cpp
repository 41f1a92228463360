// The line grid's product, unit and remark drop-downs on real files: what
// the lists hold, the product list copied in a few statements whatever the
// number of products, a copy that fails, and the product drop-down reading
// its rows as it shows them while its search as you type reaches them all.
#include "EstimateTest.h"
#include "support/ScreenTest.h"
#include "platform/db/Prepared.h"
#include "platform/grid/DropDown.h"
#include "platform/grid/GridModel.h"

#include <sqlite3.h>

using namespace esttest;
using M = Mitumori;

namespace {

// The statements run on the program's two connections while it lives (as
// SQLite starts them; a trigger's own steps are not counted).
class Statements {
public:
    Statements() : dbs_{vk::detail::sqliteHandleOf(DataDB.handle()), vk::detail::sqliteHandleOf(WorkDB.handle())}
    {
        for (sqlite3* db : dbs_)
            ok_ = ok_ && db && sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &Statements::seen, this) == SQLITE_OK;
    }
    ~Statements()
    {
        for (sqlite3* db : dbs_)
            if (db)
                sqlite3_trace_v2(db, 0, nullptr, nullptr);
    }
    bool ok() const { return ok_; }
    QStringList texts;

private:
    static int seen(unsigned, void* self, void* stmt, void* x)
    {
        const char* text = static_cast<const char*>(x);
        if (!(text && text[0] == '-' && text[1] == '-'))
            static_cast<Statements*>(self)->texts << QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
        return 0;
    }
    std::vector<sqlite3*> dbs_;
    bool ok_ = true;
};

// A value as the test compares it: Null apart from an empty text.
QString shown(const QVariant& v)
{
    return vk::isNullValue(v) ? QStringLiteral("<null>") : v.toString();
}

// The rows of a work table, every field, in the table's order.
QStringList tableRows(const QString& table)
{
    QStringList out;
    for (const vk::Row& r : WorkDB.rows(QStringLiteral("select * from %1 order by rowid").arg(vk::quoteId(table)))) {
        QStringList fields;
        for (const QVariant& v : r)
            fields << shown(v);
        out << fields.join('|');
    }
    return out;
}

// The rows of a drop-down as it gives them to the grid, every field.
QStringList dropDownRows(vk::grid::DropDown* dd)
{
    QStringList out;
    for (int r = 0; r < dd->rowCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < dd->model()->fields().size(); ++c)
            fields << shown(dd->value(r, c));
        out << fields.join('|');
    }
    return out;
}

// Products first..last named "品番0001" and so on, each priced at its code.
bool addProducts(int first, int last)
{
    return vktest::DataExec("WITH RECURSIVE n(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                            "INSERT INTO 商品マスタ (code, 商品名, 単位, 単価, 仕入単価, 粗利, 非課税) "
                            "SELECT i, printf('品番%04d', i), '個', i, 0, 0, 0 FROM n",
                            {first, last});
}

// Sets the entries of a code-list category: every slot free, then these
// (code, name, display order).
bool setCategory(const QString& kcode, const QList<std::tuple<QString, QString, int>>& entries)
{
    bool ok = vktest::DataExec("update コードマスタ set sname = null, 表示順 = 99 where kcode = ?", {kcode});
    for (const auto& [code, name, order] : entries)
        ok = ok && vktest::DataExec("update コードマスタ set sname = ?, 表示順 = ? where kcode = ? and code = ?",
                                    {name, order, kcode, code});
    return ok;
}

// Another connection to the data file writes it at once.
bool dataFileWritable()
{
    vk::Database other;
    return other.openExisting(DataFile) && other.exec("update 自社情報 set 自社名 = 自社名");
}

}  // namespace

class TestDropLists : public vktest::EnvTest {
    Q_OBJECT
private slots:
    void listsHoldEveryProductAndTheUsedEntries();
    void openRunsTheSameStatementsWhateverTheProducts();
    void failedCopyIsToldAndTheListsStay_data();
    void failedCopyIsToldAndTheListsStay();
    void productDropDownReadsRowsAsShownAndFindsTheLast();
};

void TestDropLists::listsHoldEveryProductAndTheUsedEntries()
{
    QVERIFY(addProduct(20, "ボルト", "本", 30, 10, 20));
    QVERIFY(addProduct(3, "ナット", "個", 12.5, 5, 7.5, true));
    QVERIFY(addProduct(11, "A'品", "台", 500, 300, 200));
    QVERIFY(vktest::DataExec("update 商品マスタ set 非課税 = null where code = 11"));
    QVERIFY(vktest::DataExec("insert into 商品マスタ (code, 非課税) values (7, -1)"));  // no name, no prices
    QVERIFY(setCategory("単位", {{"01", "ケース", 3}, {"02", "c'm", 1}, {"05", "組", 2}, {"06", "箱", 3}}));
    QVERIFY(setCategory("摘要", {{"03", "別途", 2}, {"04", "支給品", 1}}));
    // Leftovers of an earlier session are replaced.
    QVERIFY(vktest::WorkExec("insert into w見積商品 (商品名) values ('前の一覧')"));
    QVERIFY(vktest::WorkExec("insert into w摘要参照 (sname) values ('前の摘要')"));

    Mitumori* f = openScreen();
    QVERIFY(f);
    // Every product in order of code, the seven fields of the drop-down;
    // the flag 1 or 0; a product without a name gives an empty row.
    const QStringList products{"ナット|個|12.5|5|7.5|1|3", "<null>|<null>|<null>|<null>|<null>|1|7",
                               "A'品|台|500|300|200|0|11", "ボルト|本|30|10|20|0|20"};
    QCOMPARE(tableRows("w見積商品"), products);
    QCOMPARE(dropDownRows(f->DD商品名), products);
    QCOMPARE(vk::grid::DisplayText(f->DD商品名->column(0), f->DD商品名->value(1, 0)), QString());
    // The used units and remarks by display order, then code; free slots left out.
    const QStringList units{"c'm", "組", "ケース", "箱"};
    QCOMPARE(tableRows("w見積単位参照"), units);
    QCOMPARE(dropDownRows(f->DD単位), units);
    QCOMPARE(items(f->cmb単位), units);
    QCOMPARE(tableRows("w摘要参照"), (QStringList{"支給品", "別途"}));
    QCOMPARE(dropDownRows(f->DD摘要), (QStringList{"支給品", "別途"}));
    // The copies leave the data file to itself.
    QVERIFY(vktest::AttachedTo(WorkDB).isEmpty());
    QVERIFY(dataFileWritable());
    QVERIFY(env->rec->messages.isEmpty());
}

void TestDropLists::openRunsTheSameStatementsWhateverTheProducts()
{
    QVERIFY(addProducts(1, 10));
    QVERIFY(openScreen());
    // The statements of an open that copies the product list, with 20
    // products and with 520: the same in number.
    const QRegularExpression insert("^insert", QRegularExpression::CaseInsensitiveOption);
    QList<int> counts, inserts;
    for (int last : {20, 520}) {
        vk::Forms::unloadAll();
        QVERIFY(addProducts(last == 20 ? 11 : 21, last));
        Statements run;
        QVERIFY(run.ok());
        QVERIFY(openScreen());
        QCOMPARE(vktest::WorkScalar("select count(*) from w見積商品").toInt(), last);
        counts << int(run.texts.size());
        inserts << int(run.texts.filter("w見積商品").filter(insert).size());
    }
    QCOMPARE(counts.at(1), counts.at(0));
    QCOMPARE(inserts, QList<int>({1, 1}));
    // Opened again with the master as it was: the list is not copied again.
    vk::Forms::unloadAll();
    Statements again;
    QVERIFY(again.ok());
    Mitumori* f = openScreen();
    QVERIFY(f);
    QVERIFY2(again.texts.filter("w見積商品").filter(insert).isEmpty(), qPrintable(again.texts.join('\n')));
    QCOMPARE(f->DD商品名->rowCount(), 520);
    QCOMPARE(f->DD商品名->value(519, "商品コード").toInt(), 520);
}

void TestDropLists::failedCopyIsToldAndTheListsStay_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("held");  // the data file held by another program, or the work table refusing rows
    QTest::addColumn<QString>("told");
    QTest::newRow("products, data file held") << "w見積商品" << true
                                              << "商品一覧を読込できませんでした。\nほかのプログラムが使用中です。しばらくしてからやり直してください。";
    QTest::newRow("products, work table refuses") << "w見積商品" << false << "商品一覧を読込できませんでした。";
    QTest::newRow("units, work table refuses") << "w見積単位参照" << false << "コード表を読込できませんでした。";
    QTest::newRow("remarks, work table refuses") << "w摘要参照" << false << "コード表を読込できませんでした。";
}

void TestDropLists::failedCopyIsToldAndTheListsStay()
{
    QFETCH(QString, list);
    QFETCH(bool, held);
    QFETCH(QString, told);
    QVERIFY(addProduct(1, "既存品", "個", 300, 100));
    Mitumori* f = openScreen();
    QVERIFY(f);
    const QStringList before = tableRows(list);
    const QStringList unitsBefore = items(f->cmb単位);
    // New entries in the master and the code lists, then a copy that fails.
    QVERIFY(addProduct(2, "新製品", "個", 500, 100));
    QVERIFY(vktest::DataExec("update コードマスタ set sname = '新規', 表示順 = 0 where kcode in ('単位', '摘要') and code = '99'"));
    std::unique_ptr<vktest::FileHeld> holder;
    if (held) {
        holder = std::make_unique<vktest::FileHeld>(DataFile);
        QVERIFY(holder->ok());
    } else {
        QVERIFY(vktest::WorkExec(QString("create trigger vk_test_refuse before insert on %1 "
                                         "begin select raise(abort, 'refused'); end")
                                     .arg(vk::quoteId(list))));
    }
    const auto read = [&] {
        if (list == "w見積商品")
            f->Read商品名in見積();
        else if (list == "w見積単位参照")
            f->Read単位in見積();
        else
            f->Read摘要in見積();
    };
    read();
    QCOMPARE(env->rec->messages.size(), 1);
    QVERIFY2(env->rec->last().text.startsWith(told), qPrintable(env->rec->last().text));
    QCOMPARE(tableRows(list), before);
    QCOMPARE(items(f->cmb単位), unitsBefore);
    QVERIFY(vktest::AttachedTo(WorkDB).isEmpty());
    holder.reset();
    QVERIFY(dataFileWritable());

    // The screen goes on: a line takes a product, and the next read copies.
    typeCell(f, 0, M::c商品名, "新製品", Qt::Key_Return);
    QCOMPARE(cell(f, 0, M::c商品コード).toInt(), 2);
    QVERIFY(vktest::WorkExec("drop trigger if exists vk_test_refuse"));
    read();
    QCOMPARE(env->rec->messages.size(), 1);
    const QStringList after = tableRows(list);
    QCOMPARE(after.size(), before.size() + 1);
    QVERIFY(after.filter(list == "w見積商品" ? "新製品" : "新規").size() == 1);
    QVERIFY(vktest::AttachedTo(WorkDB).isEmpty());
}

void TestDropLists::productDropDownReadsRowsAsShownAndFindsTheLast()
{
    const int n = 1000;
    QVERIFY(addProducts(1, n));
    Mitumori* f = openScreen();
    QVERIFY(f);
    f->resize(1100, 800);
    vk::grid::DropDown* dd = f->DD商品名;
    QCOMPARE(dd->rowCount(), n);
    QVERIFY(f->dat商品->fetchedRows() < n);
    // The rows far down were not read by the open: a change made to one
    // behind the list's back is what it gives once asked for.
    QVERIFY(vktest::WorkExec("update w見積商品 set 単位 = '後から' where 商品コード = ?", {n - 1}));
    QCOMPARE(dd->value(n - 2, "単位").toString(), QString("後から"));

    // Typing into the name cell with the list open finds a product far down,
    // and choosing it takes that product.
    vk::grid::Grid* g = f->Grid明細;
    g->setCurrentCell(0, M::c商品名);
    g->setFocus();
    QTest::keyClick(g->focusTarget(), Qt::Key_Down, Qt::AltModifier);
    QVERIFY(dd->isOpen());
    typeText(g->focusTarget(), QString("品番%1").arg(n - 1, 4, 10, QChar('0')));
    QCOMPARE(dd->currentRow(), n - 2);
    QTest::keyClick(g->focusTarget(), Qt::Key_Return);
    QVERIFY(!dd->isOpen());
    QCOMPARE(cell(f, 0, M::c商品コード).toInt(), n - 1);
    QCOMPARE(cell(f, 0, M::c単価).toDouble(), double(n - 1));
    QCOMPARE(cell(f, 0, M::c単位).toString(), QString("個"));  // from the master
}

QTEST_MAIN(TestDropLists)
#include "tst_droplists.moc"
