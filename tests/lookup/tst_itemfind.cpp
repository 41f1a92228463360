// The product lookup PrjItemFind loaded from the build's lookup folder, on
// real files: its dialog opened by show() and driven by keys and clicks, the
// name and class search, the kana buttons, single and multiple choice, and
// what the object gives back.
#include "lookup/LookupTest.h"

using namespace lookuptest;
using lookup::ClsItemFind;

namespace {

// One row for 商品マスタ, written as an aggregate so that a test names only the fields it cares about.
// {40, "50%引券", "雑貨", "ごじゅっぱー"} gets price 100, cost 60, profit 40, taxed, unit 個. The texts are
// bare UTF-8 pointers, so whatever they point to must outlive the add() call.
struct P {
    qint64 code;
    const char* name;
    const char* cls;
    const char* kana;  // nullptr: Null
    double price = 100, cost = 60, profit = 40;
    bool exempt = false;
    const char* unit = "個";
};

// Values are bound by position, so the list must keep the order of the column names. The first
// insert that fails ends the loop with false and leaves the earlier rows in the table, which is
// why callers wrap the call in QVERIFY.
bool add(const QList<P>& products)
{
    for (const P& p : products)
        if (!vktest::DataExec("insert into 商品マスタ (code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, 非課税, ふりがな) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                              {p.code, u(p.name), u(p.cls), u(p.unit), p.price, p.cost, p.profit, p.exempt ? 1 : 0,
                               p.kana ? QVariant(u(p.kana)) : QVariant()}))
            return false;
    return true;
}

// The controls of the dialog.
struct Item {
    // Must stay the first member: members are initialised in declaration order, and every lookup
    // after it in the constructor searches through d.
    QDialog* d;
    vk::grid::Grid* grid;
    vk::input::ImText* name;
    vk::input::ComboBox* cls;
    vk::input::ImNumber* count;
    QPushButton *mode, *mark, *search, *clear, *choose, *close;
    QLabel* banner;
    explicit Item(QDialog* dialog)
        : d(dialog), grid(ctl<vk::grid::Grid>(d, "TDBGrid")), name(ctl<vk::input::ImText>(d, "txt商品名")),
          cls(ctl<vk::input::ComboBox>(d, "cmb商品区分")), count(ctl<vk::input::ImNumber>(d, "num商品数")),
          mode(ctl<QPushButton>(d, "cmd選択モード")), mark(ctl<QPushButton>(d, "cmdマーク")),
          search(ctl<QPushButton>(d, "cmd顧客参照")), clear(ctl<QPushButton>(d, "cmdクリア")),
          choose(ctl<QPushButton>(d, "cmd選択")), close(ctl<QPushButton>(d, "cmd閉じる")),
          banner(ctl<QLabel>(d, "Msg検索中"))
    {
    }
    // A missing control has to be caught here, since the tests use the pointers without checking
    // them. The kana buttons all share the object name cmd50, so they are counted instead of being
    // held one by one.
    bool complete() const
    {
        return grid && name && cls && count && mode && mark && search && clear && choose && close && banner &&
               d->findChildren<QPushButton*>("cmd50").size() == 50;
    }
    // Column 1 holds the product code. The blank row at the end adds an empty string, so a search
    // that finds nothing gives {""} and not an empty list.
    QStringList codes() const { return column(grid, 1); }
    // Gives -1 for a product that is not listed, so a search that finds the product has to come
    // before any click that uses the result.
    int rowOf(qint64 code) const { return int(codes().indexOf(QString::number(code))); }
    // Name and class typed and picked as the user does, then F5.
    void searchFor(const QString& text, const QString& cls_ = {}) const
    {
        // Both boxes are reset on each call, so a second search in the same dialog carries nothing
        // over from the first.
        name->setText(QString());
        if (!text.isEmpty())
            typeInto(name, text);
        // The list has no empty entry, so an empty class name makes findText give -1, which
        // selects nothing. The text is then emptied as well.
        cls->setCurrentIndex(cls->findText(cls_));
        if (cls_.isEmpty())
            cls->setText(QString());
        // Focus goes back to the name box so that F5 starts from the same place whichever box was
        // filled last. search() can then tell that it was the search that moved the focus into the
        // grid.
        name->setFocus();
        key(Qt::Key_F5);
    }
    void kana(const QString& caption) const { click(kanaButton(d, caption)); }
    // What the double-click does depends on the mode: in multiple choice it switches the row's
    // mark on or off, in single choice it chooses the row and ends the dialog.
    void mark2(qint64 code) const { clickCell(grid, rowOf(code), 2, true); }
};

// One lookup: show() with the given start mode, the dialog driven while it
// is open, then the return method.
struct Outcome {
    bool shown = false;
    // Set by the handler that drives the dialog, while shown is what show() returned. A test that
    // checks opened knows that the comparisons in its lambda were reached at all.
    bool opened = false;
    bool single = false;
    QVariant code, name, cls, unit, price, cost, profit, kana;
    bool exempt = false;
    // Starts at -1, which no count can be, so that a lookup whose object never loaded is not taken
    // for one that gave back no marks.
    int marks = -1;
    QString codes;
};

// The handler is registered before show(), because the dialog is driven while show() is still
// running. A QVERIFY or QCOMPARE that fails inside the handler or in drive returns from that
// lambda only: the failure is recorded, but Lookup goes on and fills the Outcome from whatever the
// object holds.
Outcome Lookup(vk::dlg::Recorder& rec, bool single, const std::function<void(Item&)>& drive, bool decimals = false,
               const QString& dataFile = DataFile)
{
    Outcome out;
    OnDialog(rec, "ClsItemFind", [&](QDialog* d) {
        out.opened = true;
        // Lives only as long as the handler, as do the control pointers in it, so drive must copy
        // out what it needs after the dialog has closed.
        Item item(d);
        QVERIFY(item.complete());
        drive(item);
    });
    ClsItemFind find;
    // An object that did not load leaves the Outcome at its defaults: neither shown nor opened,
    // marks -1.
    if (!find)
        return out;
    find.setFrmStyle(0);
    find.setSingleChoice(single);
    find.setDecimalMode(decimals);
    find.setDataFileName(dataFile);
    out.shown = find.show();
    // Called before any result is read, and also when show() gave false; missingDataFile() relies
    // on that to see a Null code after a failed start.
    find.SetRetVal();
    out.single = find.singleChoice();
    out.code = find.itemCode();
    out.name = find.itemName();
    out.cls = find.itemClass();
    out.unit = find.unit();
    out.price = find.unitPrice();
    out.cost = find.purchasePrice();
    out.profit = find.grossProfit();
    out.exempt = find.taxExempt();
    out.kana = find.kana();
    out.marks = find.markCount();
    out.codes = find.codes();
    return out;
}

// The rows are out of name order on purpose, so that a list which merely kept the order of
// insertion would fail. Each also carries a case of its own: 34 has zero prices and is tax exempt,
// 7 has a quote in its name and prices ending in a half, 5 has a Null reading, 40 has a percent
// sign.
const QList<P> kSearchSet = {
    {12, "ボルト", "部品", "ぼると", 25, 15, 10, false, "本"},
    {34, "ナット", "部品", "ナット", 0, 0, 0, true},
    {7, "O'リング", "部品", "おりんぐ", 1234.5, 1000, 234.5},
    {5, "工具箱", "工具", nullptr, 3000, 2000, 1000, false, "箱"},
    {40, "50%引券", "雑貨", "ごじゅっぱー"},
    {41, "500円券", "雑貨", "ごひゃくえん"},
};

}  // namespace

// Qt Test runs init() and cleanup() around every row of a data-driven test, not just once per
// function, so each row starts from a new data folder and inserts its own products.
class TestItemFind : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opens();
    void search_data();
    void search();
    void cap();
    void priceFormats_data();
    void priceFormats();
    void singleChoice();
    void blankRowAndClosingGiveNothing_data();
    void blankRowAndClosingGiveNothing();
    void multipleChoice();
    void modeSwitches();
    void classTakesNoTyping();
    void kanaButtons_data();
    void kanaButtons();
    void kanaCap();
    void connectionClosedWithTheDialog();
    void columnsShowWholeNames_data();
    void columnsShowWholeNames();
    void missingDataFile();
    void modalToTheCaller();

private:
    // Declared in the order init() builds them. Members are destroyed in reverse, so if cleanup()
    // did not run the libraries would still go before the recorder and the data folder.
    std::unique_ptr<vktest::DataFolder> data;
    std::unique_ptr<vk::dlg::Recorder> rec;
    std::unique_ptr<Libraries> libs;
};

// The data folder is built and checked first because the statements below write to its tables. A
// failed check here makes Qt Test skip the test function instead of running it on half a setup.
void TestItemFind::init()
{
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
    rec = std::make_unique<vk::dlg::Recorder>();
    libs = std::make_unique<Libraries>();
    // The product classes, a free entry between them.
    QVERIFY(vktest::DataExec("update コードマスタ set sname = null where kcode = '商品区分'"));
    // With all names set to Null just before, only 01, 03 and 05 get one. Any entry between them
    // stays Null and must not appear in the class box: opens() expects exactly 雑貨, 部品, 工具, in code
    // order.
    QVERIFY(vktest::DataExec("update コードマスタ set sname = ? where kcode = '商品区分' and code = '01'", {u("雑貨")}));
    QVERIFY(vktest::DataExec("update コードマスタ set sname = ? where kcode = '商品区分' and code = '03'", {u("部品")}));
    QVERIFY(vktest::DataExec("update コードマスタ set sname = ? where kcode = '商品区分' and code = '05'", {u("工具")}));
}

// Takes things down in the reverse of init(): the libraries are released while the data folder
// they were working on still exists.
void TestItemFind::cleanup()
{
    libs.reset();
    rec.reset();
    data.reset();
}

void TestItemFind::opens()
{
    QVERIFY(add(kSearchSet));
    for (bool single : {true, false}) {
        const Outcome o = Lookup(*rec, single, [&](Item& it) {
            QCOMPARE(it.d->windowTitle(), u("商品検索"));
            QCOMPARE(it.grid->rowCount(), 1);  // one blank row
            QVERIFY(it.grid->valueAt(0, 1).isNull());
            QVERIFY(!vk::isTrue(it.grid->valueAt(0, 0)));
            // Null, not 0: before a search the count box is empty. F9 has to bring it back to the
            // same state, which classTakesNoTyping() checks.
            QVERIFY(it.count->value().isNull());
            QVERIFY(it.name->text().isEmpty());
            QVERIFY(it.cls->text().isEmpty());
            QStringList classes;
            for (int i = 0; i < it.cls->count(); ++i)
                classes << it.cls->itemText(i);
            QCOMPARE(classes, (QStringList{u("雑貨"), u("部品"), u("工具")}));
            QCOMPARE(it.mode->text(), single ? u("単選択") : u("複　数"));
            QVERIFY(!it.banner->isVisible());
        });
        // Without opened, a dialog that never came up would leave the comparisons above unrun and
        // unnoticed.
        QVERIFY(o.shown && o.opened);
    }
}

void TestItemFind::search_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QStringList>("codes");
    // Name order here follows the character codes: "50%引券" comes before "500円券" because % sorts
    // before 0, then the Latin O, then the katakana ナ and ボ, and the kanji 工 last.
    QTest::newRow("everything, by name") << "" << "" << QStringList{"40", "41", "7", "34", "12", "5"};
    QTest::newRow("part of the name") << u("ト") << "" << QStringList{"34", "12"};
    QTest::newRow("class alone") << "" << u("部品") << QStringList{"7", "34", "12"};
    QTest::newRow("name and class") << u("ト") << u("部品") << QStringList{"34", "12"};
    // Name and class must both match. ナット and ボルト contain ト but are 部品, and the one 工具 product has
    // no ト, so nothing is left.
    QTest::newRow("name and another class") << u("ト") << u("工具") << QStringList{};
    // The quote has to reach the query as plain text; taken as the end of a string literal it
    // would break the statement. Only O'リング contains one.
    QTest::newRow("a quote") << "'" << "" << QStringList{"7"};
    // Taken as a wildcard, % would match all six names instead of the one that contains it.
    QTest::newRow("a percent sign is itself") << "%" << "" << QStringList{"40"};
}

void TestItemFind::search()
{
    QFETCH(QString, name);
    QFETCH(QString, cls);
    QFETCH(QStringList, codes);
    QVERIFY(add(kSearchSet));
    Lookup(*rec, true, [&](Item& it) {
        it.searchFor(name, cls);
        QCOMPARE(it.codes(), codes + QStringList{""});  // the blank row after them
        // Counts the products found, without the blank row.
        QCOMPARE(it.count->value().toInt(), codes.size());
        // The focus may sit on a widget inside the grid, so the test asks for an ancestor and not
        // for the grid itself. It holds for a search with no result too.
        QVERIFY(it.grid->isAncestorOf(QApplication::focusWidget()));
        // The button does the same as F5.
        click(it.clear);
        QCOMPARE(it.codes(), QStringList{""});
        // The second pass fills both boxes with setText instead of typing and picking, and must
        // still find the same products.
        it.name->setText(name);
        it.cls->setText(cls);
        click(it.search);
        QCOMPARE(it.codes(), codes + QStringList{""});
    });
}

// The numbers in the names are padded to four digits so that name order equals code order;
// unpadded, 品10 would sort before 品2. Of the 2500 products the first 2000 are listed, so index
// 1999 holds code 2000 and index 2000 is the blank row.
void TestItemFind::cap()
{
    QVector<vk::Row> rows;
    for (int i = 1; i <= 2500; ++i)
        rows.push_back({i, QStringLiteral("品%1").arg(i, 4, 10, QLatin1Char('0'))});
    QVERIFY(vk::insertRows(DataDB, "商品マスタ", {"code", "商品名"}, rows));
    Lookup(*rec, true, [&](Item& it) {
        it.searchFor({});
        QCOMPARE(it.count->value().toInt(), 2000);
        QCOMPARE(it.grid->rowCount(), 2001);
        QCOMPARE(it.grid->valueAt(1999, 1).toInt(), 2000);
        QVERIFY(it.grid->valueAt(2000, 1).isNull());
    });
}

void TestItemFind::priceFormats_data()
{
    QTest::addColumn<bool>("decimals");
    QTest::addColumn<QStringList>("shown");  // 単価, 仕入単価, 粗利 of O'リング, then 単価 of ナット
    // O'リング has the prices 1234.5, 1000 and 234.5. Halves round up here: 1,235 and 235, where
    // rounding to the even digit would give 1,234 and 234. The zero price of ナット shows as nothing
    // in whole numbers but as 0.00 with decimals.
    QTest::newRow("whole numbers") << false << QStringList{"1,235", "1,000", "235", ""};
    QTest::newRow("decimals") << true << QStringList{"1,234.50", "1,000.00", "234.50", "0.00"};
}

void TestItemFind::priceFormats()
{
    QFETCH(bool, decimals);
    QFETCH(QStringList, shown);
    QVERIFY(add(kSearchSet));
    Lookup(
        *rec, true,
        [&](Item& it) {
            it.searchFor({}, u("部品"));
            const int ring = it.rowOf(7), nut = it.rowOf(34);
            QStringList texts;
            // Columns 5, 6 and 7 are 単価, 仕入単価 and 粗利, the order of the expected texts. DisplayText
            // applies the column's format to the cell value, so the comparison is with the text as
            // displayed and not with the number.
            for (int c : {5, 6, 7})
                texts << vk::grid::DisplayText(it.grid->column(c), it.grid->valueAt(ring, c));
            texts << vk::grid::DisplayText(it.grid->column(5), it.grid->valueAt(nut, 5));
            QCOMPARE(texts, shown);
            // The reading belongs to the row but is not shown.
            QVERIFY(!it.grid->column(9).visible);
            QCOMPARE(it.grid->valueAt(ring, 9).toString(), u("おりんぐ"));
        },
        decimals);
}

// The three ways to choose, F10, a double-click and 選択, each get a lookup of their own, since
// choosing ends the dialog.
void TestItemFind::singleChoice()
{
    QVERIFY(add(kSearchSet));
    // F10 right after a search chooses the first product.
    Outcome byKey = Lookup(*rec, true, [&](Item& it) {
        it.searchFor(u("ボルト"));
        key(Qt::Key_F10);
    });
    QVERIFY(byKey.single);
    QCOMPARE(byKey.code.toLongLong(), 12);
    QCOMPARE(byKey.name.toString(), u("ボルト"));
    QCOMPARE(byKey.cls.toString(), u("部品"));
    QCOMPARE(byKey.unit.toString(), u("本"));
    QCOMPARE(byKey.price.toDouble(), 25.0);
    QCOMPARE(byKey.cost.toDouble(), 15.0);
    QCOMPARE(byKey.profit.toDouble(), 10.0);
    QCOMPARE(byKey.exempt, false);
    QCOMPARE(byKey.kana.toString(), u("ぼると"));
    // A double-click on a row chooses that row, with the same fields as 選択.
    Outcome byMouse = Lookup(*rec, true, [&](Item& it) {
        it.searchFor({}, u("部品"));
        clickCell(it.grid, it.rowOf(34), 2, true);
    });
    QCOMPARE(byMouse.code.toLongLong(), 34);
    QCOMPARE(byMouse.exempt, true);
    QCOMPARE(byMouse.price.toDouble(), 0.0);
    QCOMPARE(byMouse.kana.toString(), u("ナット"));
    Outcome byButton = Lookup(*rec, true, [&](Item& it) {
        it.searchFor({}, u("部品"));
        // 選択 takes the current row, so the row is made current first. In name order 34 stands
        // second, after 7, so choosing the first row by mistake would show.
        it.grid->setCurrentRow(it.rowOf(34));
        click(it.choose);
    });
    QCOMPARE(byButton.code, byMouse.code);
    QCOMPARE(byButton.name, byMouse.name);
    QCOMPARE(byButton.cost, byMouse.cost);
    QCOMPARE(byButton.profit, byMouse.profit);
    QCOMPARE(byButton.kana, byMouse.kana);
    // A product without a reading gives a Null reading.
    Outcome noKana = Lookup(*rec, true, [&](Item& it) {
        it.searchFor(u("工具箱"));
        key(Qt::Key_F10);
    });
    QCOMPARE(noKana.code.toLongLong(), 5);
    QVERIFY(noKana.kana.isNull());
}

void TestItemFind::blankRowAndClosingGiveNothing_data()
{
    QTest::addColumn<int>("how");  // 0 F10 on the blank row, 1 Esc, 2 閉じる, 3 the close box, 4 F10 with no search
    QTest::addColumn<bool>("single");
    QTest::newRow("blank row chosen") << 0 << true;
    QTest::newRow("Esc") << 1 << true;
    QTest::newRow("close button") << 2 << true;
    QTest::newRow("close box") << 3 << true;
    // With no search the grid has just its blank row, and F10 chooses that one.
    QTest::newRow("choice in an empty grid") << 4 << true;
    QTest::newRow("Esc after marks") << 1 << false;
    QTest::newRow("close box after marks") << 3 << false;
}

// Runs two lookups in a row on the same libraries: the first really chooses something, the second
// ends without a choice. Anything the lookup kept from the first would show up in the second's
// results.
void TestItemFind::blankRowAndClosingGiveNothing()
{
    QFETCH(int, how);
    QFETCH(bool, single);
    QVERIFY(add(kSearchSet));
    // A first lookup chooses: the next one must not give that back.
    const Outcome first = Lookup(*rec, single, [&](Item& it) {
        it.searchFor(u("ト"));
        if (!single) {
            it.mark2(12);
            it.mark2(34);
        }
        key(Qt::Key_F10);
    });
    // Searching ト lists 34 before 12, so F10 gives 34 in single choice. In multiple choice the two
    // marks are counted instead. The mode decides which field is compared.
    QCOMPARE(single ? first.code.toLongLong() : qint64(first.marks), single ? 34 : 2);
    const Outcome o = Lookup(*rec, single, [&](Item& it) {
        if (how != 4)
            it.searchFor(u("ト"));
        // Marks one product and has it counted before leaving, so that there is something to throw
        // away. A row with how 4 must stay single: with no search 12 is not in the grid and
        // rowOf(12) would be -1.
        if (!single) {
            it.mark2(12);
            click(it.mark);
            QCOMPARE(it.count->value().toInt(), 1);
        }
        switch (how) {
        case 0:
            it.grid->setFocus();
            // The blank row is the last one, after both products found.
            it.grid->setCurrentRow(it.grid->rowCount() - 1);
            key(Qt::Key_F10);
            break;
        case 1: key(Qt::Key_Escape); break;
        case 2: click(it.close); break;
        case 3: it.d->close(); break;
        case 4: key(Qt::Key_F10); break;
        }
        // Each way out must close the dialog, including F10 on the blank row, which chooses
        // nothing yet does not keep the dialog open.
        QVERIFY(!it.d->isVisible());
    });
    QCOMPARE(o.single, single);
    if (single) {
        QVERIFY(vk::isNullValue(o.code));
    } else {
        QCOMPARE(o.marks, 0);
        QCOMPARE(o.codes, QString());
    }
}

// The products are marked in the order 12, 34, 40, with 5 marked and unmarked between them. The
// grid lists 40, 41, 7, 34, 12, 5, so the codes come back as "40,34,12,": in row order, each
// followed by a comma, the last one too.
void TestItemFind::multipleChoice()
{
    QVERIFY(add(kSearchSet));
    const Outcome o = Lookup(*rec, false, [&](Item& it) {
        it.searchFor({});
        it.mark2(12);
        it.mark2(34);
        it.mark2(5);
        it.mark2(5);  // a second double-click takes the mark off
        QVERIFY(vk::isTrue(it.grid->valueAt(it.rowOf(12), 0)));
        QVERIFY(!vk::isTrue(it.grid->valueAt(it.rowOf(5), 0)));
        it.mark2(40);
        click(it.mark);
        // After the search the box held the 6 products found; マーク replaces that with the number of
        // marked ones.
        QCOMPARE(it.count->value().toInt(), 3);
        click(it.mark);  // counting again changes nothing
        QCOMPARE(it.count->value().toInt(), 3);
        key(Qt::Key_F10);
    });
    QVERIFY(!o.single);
    QCOMPARE(o.marks, 3);
    QCOMPARE(o.codes, QString("40,34,12,"));  // in the grid's order
    // In multiple choice the single product code stays Null, whichever row was current.
    QVERIFY(o.code.isNull());
    // Choosing with no marks gives none.
    const Outcome none = Lookup(*rec, false, [&](Item& it) {
        it.searchFor({});
        click(it.choose);
    });
    QCOMPARE(none.marks, 0);
    QCOMPARE(none.codes, QString());
}

void TestItemFind::modeSwitches()
{
    QVERIFY(add(kSearchSet));
    // Asked for single choice, switched to multiple: the marks come back.
    const Outcome toMultiple = Lookup(*rec, true, [&](Item& it) {
        it.searchFor(u("ト"));
        click(it.mode);
        QCOMPARE(it.mode->text(), u("複　数"));
        it.mark2(12);
        // Back and forth: the marks stay.
        click(it.mode);
        QCOMPARE(it.mode->text(), u("単選択"));
        click(it.mode);
        QVERIFY(vk::isTrue(it.grid->valueAt(it.rowOf(12), 0)));
        key(Qt::Key_F10);
    });
    // The mode given back is the one the dialog ended in, not the one asked for before show().
    QVERIFY(!toMultiple.single);
    QCOMPARE(toMultiple.marks, 1);
    QCOMPARE(toMultiple.codes, QString("12,"));
    // Asked for multiple choice, switched to single: the current product.
    const Outcome toSingle = Lookup(*rec, false, [&](Item& it) {
        it.searchFor(u("ト"));
        it.mark2(34);
        click(it.mode);
        // Row 12 is neither the first row, which is 34, nor the marked one. Getting 12 back shows
        // that after the switch the current row counts and the mark on 34 does not.
        it.grid->setCurrentRow(it.rowOf(12));
        key(Qt::Key_F10);
    });
    QVERIFY(toSingle.single);
    QCOMPARE(toSingle.code.toLongLong(), 12);
}

// Typing must change nothing both while the class box is empty and after an entry was picked; a
// picked class can be replaced or cleared but not edited by hand.
void TestItemFind::classTakesNoTyping()
{
    QVERIFY(add(kSearchSet));
    Lookup(*rec, true, [&](Item& it) {
        it.cls->setFocus();
        keys(u("abc部品"));
        QVERIFY(it.cls->text().isEmpty());
        it.cls->setCurrentIndex(it.cls->findText(u("工具")));
        keys("x");
        QCOMPARE(it.cls->text(), u("工具"));
        // F9 empties the name, the class and the list.
        typeInto(it.name, u("箱"));
        key(Qt::Key_F5);
        // The class 工具 picked above is still set, so this search uses both boxes and finds the one
        // product, 5.
        QCOMPARE(it.codes(), (QStringList{"5", ""}));
        key(Qt::Key_F9);
        QVERIFY(it.name->text().isEmpty());
        QVERIFY(it.cls->text().isEmpty());
        QCOMPARE(it.codes(), QStringList{""});
        QVERIFY(it.count->value().isNull());
    });
}

void TestItemFind::kanaButtons_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QStringList>("codes");
    // Hiragana, katakana, half-width, in reading order; たかだ has か later.
    QTest::newRow("か") << u("か") << "" << QStringList{"20", "21", "9"};
    QTest::newRow("か within a class") << u("か") << u("工具") << QStringList{"20", "21"};
    // いと and the half-width ｲﾄ both count as い. The hiragana reading comes first because its
    // character codes are lower than those of the half-width forms.
    QTest::newRow("い") << u("い") << "" << QStringList{"31", "24"};
    // ゐ: ゐ and ヰ, not the half-width ｲ, not a leading blank.
    QTest::newRow("ゐ") << u("ゐ") << "" << QStringList{"22", "23"};
    // ゑ: ゑ and ヱ, not ｴ.
    QTest::newRow("ゑ") << u("ゑ") << "" << QStringList{"26", "32"};
    // The blank buttons: the products without a reading.
    QTest::newRow("full-width space") << u("　") << "" << QStringList{"5", "27"};
    // A Null reading (5) and an empty one (27) both count as no reading. Product 33 does not,
    // since its reading starts with a space but has text after it.
    QTest::newRow("empty") << "" << "" << QStringList{"5", "27"};
    QTest::newRow("empty within a class") << "" << u("工具") << QStringList{"5"};
}

void TestItemFind::kanaButtons()
{
    QFETCH(QString, caption);
    QFETCH(QString, cls);
    QFETCH(QStringList, codes);
    // The half-width ｶﾞ is two characters, ｶ and a separate voicing mark, so ガスケット is found under
    // the prefix ｶ. たかだ has か only in the middle and must stay out of the か list.
    QVERIFY(add({{20, "かなづち", "工具", "かなづち"},
                 {21, "カッター", "工具", "カッター"},
                 {9, "ガスケット", "部品", "ｶﾞｽｹｯﾄ"},
                 {30, "高田印", "部品", "たかだ"},
                 {22, "井戸ポンプ", "工具", "ゐどぽんぷ"},
                 {23, "ヰスキー樽", "雑貨", "ヰスキーたる"},
                 {24, "糸", "雑貨", "ｲﾄ"},
                 {31, "いと", "雑貨", "いと"},
                 {25, "絵具", "雑貨", "ｴﾉｸﾞ"},
                 {26, "恵比寿像", "雑貨", "ゑびす"},
                 {32, "ヱビス", "雑貨", "ヱビス"},
                 {33, "スペース", "雑貨", " すぺーす"},
                 {5, "工具箱", "工具", nullptr},
                 {27, "空読み", "雑貨", ""}}));
    Lookup(*rec, true, [&](Item& it) {
        // The name box takes no part and keeps its text; the focus stays.
        typeInto(it.name, u("ボルト"));
        // The class still narrows what a kana button lists, unlike the name. No product here has
        // ボルト in its name, so a button that also used the name box would list nothing.
        it.cls->setCurrentIndex(it.cls->findText(cls));
        if (cls.isEmpty())
            it.cls->setText(QString());
        it.name->setFocus();
        QPushButton* b = kanaButton(it.d, caption);
        QVERIFY(b);
        click(b);
        QCOMPARE(it.codes(), codes + QStringList{""});
        QCOMPARE(it.count->value().toInt(), codes.size());
        QCOMPARE(it.name->text(), u("ボルト"));
        // A search by F5 moves the focus into the grid; a kana button must leave it where it was.
        QCOMPARE(QApplication::focusWidget(), it.name);
        QVERIFY(!it.banner->isVisible());
    });
}

// Readings run against the codes: code 2500 has かな0001 and code 1 has かな2500. Sorted by reading,
// row 0 is 2500 and row 1999, かな2000, is 2501 - 2000 = 501. A limit applied before sorting, or a
// sort by code, would give other numbers.
void TestItemFind::kanaCap()
{
    QVector<vk::Row> rows;
    for (int i = 1; i <= 2500; ++i)
        rows.push_back(
            {i, QStringLiteral("品%1").arg(i), QStringLiteral("かな%1").arg(2501 - i, 4, 10, QLatin1Char('0'))});
    QVERIFY(vk::insertRows(DataDB, "商品マスタ", {"code", "商品名", "ふりがな"}, rows));
    Lookup(*rec, true, [&](Item& it) {
        it.kana(u("か"));
        QCOMPARE(it.count->value().toInt(), 2000);
        QCOMPARE(it.grid->rowCount(), 2001);
        QCOMPARE(it.grid->valueAt(0, 1).toInt(), 2500);
        QCOMPARE(it.grid->valueAt(1999, 1).toInt(), 501);
    });
}

// Counts the open handles on the data file: one more than before while the dialog is in use, back
// to the old number afterwards. The second count is taken once Lookup has returned but before
// cleanup() releases the libraries, so unloading them cannot be what closed the connection.
void TestItemFind::connectionClosedWithTheDialog()
{
    QVERIFY(add(kSearchSet));
    const int before = OpenHandles(DataFile);
    QVERIFY(before >= 1);  // the program's own connection
    int during = 0;
    Lookup(*rec, true, [&](Item& it) {
        it.searchFor({});
        during = OpenHandles(DataFile);
    });
    QCOMPARE(during, before + 1);
    QCOMPARE(OpenHandles(DataFile), before);
}

void TestItemFind::columnsShowWholeNames_data()
{
    QTest::addColumn<QString>("name");  // of product 60, listed with shorter ones
    QTest::addColumn<bool>("decimals");
    QTest::addColumn<bool>("whole");  // whether the grid shows it whole
    QString longest;
    // The phrase has 23 characters. Twelve copies make 276, the first length past the limit, which
    // is then cut to exactly 255.
    while (longest.size() < 255)
        longest += u("国産ヒノキ無垢フローリング材　特選無節上小節　");
    longest.truncate(255);
    QTest::newRow("255 characters") << longest << false << false;
    QTest::newRow("40 characters, prices with decimals")
        << u("国産ヒノキ無垢フローリング材　特選無節上小節　厚さ十五ミリ幅百三十五ミリ長さ一間") << true << false;
    QTest::newRow("a short name") << u("国産ヒノキ無垢フローリング材") << false << true;
}

void TestItemFind::columnsShowWholeNames()
{
    // A product name as long as a name can be and the largest prices: the
    // columns fit the names found as far as the grid shows every column,
    // the unit and the prices of every row beside the names; a longer name
    // is cut and shown whole in its cell's tooltip. A column can be widened
    // by dragging its caption's edge.
    QFETCH(QString, name);
    QFETCH(bool, decimals);
    QFETCH(bool, whole);
    // P keeps only a pointer to the name, so the UTF-8 bytes are held in a local that outlives the
    // insert.
    const QByteArray name8 = name.toUtf8();
    QVERIFY(add({{60, name8.constData(), "部品", "こくさん", 99999999.99, 88888888.88, 11111111.11, false, "本"},
                 {12, "ボルト", "部品", "ぼると", 25, 15, 10, false, "箱"},
                 {5, "工具箱", "工具", nullptr, 3000, 2000, 1000}}));
    Lookup(
        *rec, true,
        [&](Item& it) {
            it.searchFor({});
            QCOMPARE(it.codes().size(), 4);
            QTableView* view = it.grid->splitView(0);
            const QString out = vktest::ColumnsOutOfView(view);
            QVERIFY2(out.isEmpty(), qPrintable(out));
            // The unit and the price of every row in view beside its name.
            const QRect shown(view->viewport()->mapTo(it.grid, QPoint(0, 0)), view->viewport()->size());
            // The viewport's rectangle was mapped into the grid's coordinates so that it can be
            // compared with cellRect. The two columns are found by caption, and the blank row is
            // checked along with the products.
            for (int c = 0; c < it.grid->columnCount(); ++c) {
                if (it.grid->column(c).caption != u("単位") && it.grid->column(c).caption != u("単　価"))
                    continue;
                for (int r = 0; r < it.grid->rowCount(); ++r)
                    QVERIFY2(shown.contains(it.grid->cellRect(r, c)),
                             qPrintable(QString("row %1, %2").arg(r).arg(it.grid->column(c).caption)));
            }
            // These short texts must be whole in every case. The long name joins them when it is
            // expected to fit, and otherwise goes into the list of texts that may be cut.
            const QStringList others = {u("ボルト"), u("工具箱"), u("部品"), u("本"), u("箱")};
            const QString wrong =
                CheckCellTexts(it.grid, whole ? others + QStringList{name} : others, whole ? QStringList() : QStringList{name});
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

            const int before = view->columnWidth(3);
            // Drags the edge of column 3 by 40 pixels; up to 2 pixels of difference are accepted.
            DragColumnEdge(it.grid, 3, 40);
            QVERIFY2(qAbs(view->columnWidth(3) - (before + 40)) <= 2,
                     qPrintable(QString::number(view->columnWidth(3))));
        },
        decimals);
}

// With no data file show() gives false before any dialog opens, so the drive function can be
// empty. No message box may appear either, and the attempt must not leave a new none.mdb behind.
void TestItemFind::missingDataFile()
{
    const Outcome o = Lookup(*rec, true, [](Item&) {}, false, DataDir + "none.mdb");
    QVERIFY(!o.shown);
    QVERIFY(!o.opened);
    QVERIFY(rec->modalKinds.isEmpty());
    QVERIFY(o.code.isNull());
    QVERIFY(!QFileInfo::exists(DataDir + "none.mdb"));
}

// Does without Lookup() because it needs a caller window that is active before show() and the
// parent the dialog was given. The modal state is stored while the dialog is open and checked
// after it has closed. F5 with empty boxes lists everything, and F10 takes the first by name, 40.
void TestItemFind::modalToTheCaller()
{
    QVERIFY(add(kSearchSet));
    Caller caller;
    QVERIFY(caller.active());
    QWidget* parent = nullptr;
    bool modal = false;
    OnDialog(
        *rec, "ClsItemFind",
        [&](QDialog* d) {
            modal = d->isModal() && QApplication::activeModalWidget() == d;
            key(Qt::Key_F5);
            key(Qt::Key_F10);
        },
        &parent);
    ClsItemFind find;
    QVERIFY(find);
    find.setSingleChoice(true);
    find.setDataFileName(DataFile);
    QVERIFY(find.show());
    QCOMPARE(parent, &caller.window);
    QVERIFY(modal);
    // The caller is active again and has the focus back.
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &caller.window; }, 5000));
    // Checked only after the wait above, because a window becomes active asynchronously once the
    // dialog has closed.
    QCOMPARE(QApplication::focusWidget(), caller.box);
    QVERIFY(find.SetRetVal());
    QCOMPARE(find.itemCode().toLongLong(), 40);
}

QTEST_MAIN(TestItemFind)
#include "tst_itemfind.moc"
