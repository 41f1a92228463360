// The customer lookup PrjCustFind loaded from the build's lookup folder, on
// real files: its dialog opened by FormShow and driven by keys and clicks,
// the search by the four boxes, the kana buttons, the list in the work
// file's w顧客参照, the choice and what the object gives back.
#include "lookup/LookupTest.h"

using namespace lookuptest;
using lookup::ClsCustFind;

namespace {

bool addCustomer(qint64 code, const char* name, const char* kana, const char* phone, const char* address)
{
    return vktest::DataExec("insert into 顧客マスタ (code, 顧客名, ふりがな, 電話番号, 住所1) values (?, ?, ?, ?, ?)",
                            {code, u(name), kana ? QVariant(u(kana)) : QVariant(), u(phone), u(address)});
}

struct Cust {
    QDialog* d;
    vk::grid::Grid* grid;
    vk::input::ImText *phone, *kana, *name, *address;
    QPushButton *search, *choose, *close, *clear;
    QLabel* banner;
    explicit Cust(QDialog* dialog)
        : d(dialog), grid(ctl<vk::grid::Grid>(d, "Grid参照")), phone(ctl<vk::input::ImText>(d, "txt電話番号")),
          kana(ctl<vk::input::ImText>(d, "txtかな")), name(ctl<vk::input::ImText>(d, "txt顧客名")),
          address(ctl<vk::input::ImText>(d, "txt住所1")), search(ctl<QPushButton>(d, "cmd顧客参照")),
          choose(ctl<QPushButton>(d, "cmd選択")), close(ctl<QPushButton>(d, "cmd閉じる")),
          clear(ctl<QPushButton>(d, "cmdクリア")), banner(ctl<QLabel>(d, "Msg検索中"))
    {
    }
    bool complete() const
    {
        return grid && phone && kana && name && address && search && choose && close && clear && banner &&
               d->findChildren<QPushButton*>("cmd50").size() == 50;
    }
    QStringList codes() const { return column(grid, 0); }
    int rowOf(qint64 code) const { return int(codes().indexOf(QString::number(code))); }
    // The boxes typed in order, then F5.
    void searchFor(const QString& phone_, const QString& kana_, const QString& name_, const QString& address_) const
    {
        const std::pair<vk::input::ImText*, QString> boxes[] = {
            {phone, phone_}, {kana, kana_}, {name, name_}, {address, address_}};
        for (const auto& [box, text] : boxes) {
            box->setText(QString());
            if (!text.isEmpty())
                typeInto(box, text);
        }
        key(Qt::Key_F5);
    }
};

struct Outcome {
    bool shown = false;
    bool opened = false;
    QString code;
};

Outcome Lookup(vk::dlg::Recorder& rec, const std::function<void(Cust&)>& drive, const QString& dataFile = DataFile,
               const QString& workFile = WorkFile)
{
    Outcome out;
    OnDialog(rec, "ClsCustFind", [&](QDialog* d) {
        out.opened = true;
        Cust c(d);
        QVERIFY(c.complete());
        drive(c);
    });
    ClsCustFind find;
    if (!find)
        return out;
    find.setDataFile(dataFile);
    find.setWorkFile(workFile);
    out.shown = find.FormShow();
    find.SetRetVal();
    out.code = find.code();
    return out;
}

// Every customer, in the order of their readings.
const QStringList kAll = {"12", "13", "14", "2", "5", "1", "6", "9", "3", "7", "10", "8", "11", "4"};

}  // namespace

class TestCustFind : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensEmpty();
    void search_data();
    void search();
    void kanaButtons_data();
    void kanaButtons();
    void choose_data();
    void choose();
    void closingGivesNothing_data();
    void closingGivesNothing();
    void clearButton();
    void columnsShowWholeNames();
    void unusableFiles_data();
    void unusableFiles();
    void modalToTheCaller();

private:
    std::unique_ptr<vktest::DataFolder> data;
    std::unique_ptr<vk::dlg::Recorder> rec;
    std::unique_ptr<Libraries> libs;
};

void TestCustFind::init()
{
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
    rec = std::make_unique<vk::dlg::Recorder>();
    libs = std::make_unique<Libraries>();
    QVERIFY(addCustomer(1, "山田商事", "やまだ", "03-1111-2222", "大阪府大阪市"));
    QVERIFY(addCustomer(2, "川商事", "かわ", "099-999", "東京都港区"));
    QVERIFY(addCustomer(3, "カワイ楽器", "カワイ", "053-1234", "静岡県浜松市"));
    QVERIFY(addCustomer(4, "川口工業", "ｶﾜｸﾞﾁ", "048-5555", "埼玉県川口市"));
    QVERIFY(addCustomer(5, "高田屋", "たかだ", "03-3333", "東京都新宿区"));
    QVERIFY(addCustomer(6, "井上", "ゐのうえ", "011", "北海道"));
    QVERIFY(addCustomer(7, "ヰタ商会", "ヰた", "022", "宮城県"));
    QVERIFY(addCustomer(8, "伊藤", "ｲﾄｳ", "033", "群馬県"));
    QVERIFY(addCustomer(9, "恵比寿", "ゑびす", "044", "神奈川県"));
    QVERIFY(addCustomer(10, "ヱビス", "ヱビス", "055", "静岡県"));
    QVERIFY(addCustomer(11, "江藤", "ｴﾄｳ", "066", "愛知県"));
    QVERIFY(addCustomer(12, "無名", nullptr, "077", "三重県"));
    QVERIFY(addCustomer(13, "空", "", "088", "京都府"));
    QVERIFY(addCustomer(14, "O'Hara", "おはら", "06 7777", "大阪 'A'"));
}

void TestCustFind::cleanup()
{
    libs.reset();
    rec.reset();
    data.reset();
}

void TestCustFind::opensEmpty()
{
    // Rows of an earlier lookup are gone when the dialog opens.
    QVERIFY(vktest::WorkExec("insert into w顧客参照 (code, 顧客名) values (1, 'x')"));
    const Outcome o = Lookup(*rec, [&](Cust& c) {
        QCOMPARE(c.d->windowTitle(), u("顧客参照"));
        QCOMPARE(c.grid->rowCount(), 0);
        QCOMPARE(c.grid->column(0).caption, QString("code"));
        QCOMPARE(c.grid->column(1).caption, u("顧客名"));
        QCOMPARE(c.grid->column(2).caption, u("住所1"));
        for (auto* box : {c.phone, c.kana, c.name, c.address})
            QVERIFY(box->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), c.phone);
        QVERIFY(c.clear->text().isEmpty());
        QVERIFY(!c.clear->icon().isNull());
    });
    QVERIFY(o.shown && o.opened);
    QCOMPARE(vktest::WorkScalar("select count(*) from w顧客参照").toInt(), 0);
}

void TestCustFind::search_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("kana");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("all four empty: everyone by reading") << "" << "" << "" << "" << kAll;
    QTest::newRow("telephone and name") << "03" << "" << u("商事") << "" << QStringList{"1"};
    QTest::newRow("reading and address") << "" << u("か") << "" << u("東京") << QStringList{"2", "5"};
    QTest::newRow("address alone") << "" << "" << "" << u("東京") << QStringList{"2", "5"};
    QTest::newRow("a quote") << "" << "" << "'" << "" << QStringList{"14"};
    QTest::newRow("a quote in the address") << "" << "" << "" << "'A'" << QStringList{"14"};
    QTest::newRow("a box of blanks") << " " << "" << "" << "" << QStringList{"14"};
    QTest::newRow("a percent sign is itself") << "%" << "" << "" << "" << QStringList{};
    QTest::newRow("no match") << "" << "" << u("存在しない") << "" << QStringList{};
}

void TestCustFind::search()
{
    QFETCH(QString, phone);
    QFETCH(QString, kana);
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QStringList, codes);
    Lookup(*rec, [&](Cust& c) {
        c.searchFor(phone, kana, name, address);
        QCOMPARE(c.codes(), codes);
        // The list is the work table, in the order the rows were found.
        QStringList stored;
        for (const vk::Row& r : WorkDB.rows("select code from w顧客参照 order by rowid"))
            stored << r.value(0).toString();
        QCOMPARE(stored, codes);
        // The boxes keep their text; the button searches as F5 does, anew.
        QCOMPARE(c.phone->text(), phone);
        QCOMPARE(c.name->text(), name);
        click(c.search);
        QCOMPARE(c.codes(), codes);
        QVERIFY(!c.banner->isVisible());
    });
}

void TestCustFind::kanaButtons_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("か") << u("か") << QStringList{"2", "3", "4"};
    QTest::newRow("た") << u("た") << QStringList{"5"};
    // ゐ: ゐ and ヰ, not ｲ; ゑ: ゑ and ヱ, not ｴ.
    QTest::newRow("ゐ") << u("ゐ") << QStringList{"6", "7"};
    QTest::newRow("ゑ") << u("ゑ") << QStringList{"9", "10"};
    // The blank buttons: the customers without a reading.
    QTest::newRow("full-width space") << u("　") << QStringList{"12", "13"};
    QTest::newRow("empty") << "" << QStringList{"12", "13"};
}

void TestCustFind::kanaButtons()
{
    QFETCH(QString, caption);
    QFETCH(QStringList, codes);
    Lookup(*rec, [&](Cust& c) {
        // The boxes take no part and keep their text.
        c.searchFor("03", {}, u("商事"), {});
        QCOMPARE(c.codes(), QStringList{"1"});
        click(kanaButton(c.d, caption));
        QCOMPARE(c.codes(), codes);
        QCOMPARE(c.phone->text(), QString("03"));
        QCOMPARE(c.name->text(), u("商事"));
        QVERIFY(!c.banner->isVisible());
        // The table holds the rows with their names and addresses.
        QCOMPARE(vktest::WorkScalar("select count(*) from w顧客参照 where 顧客名 is not null and 住所1 is not null").toInt(),
                 codes.size());
    });
}

void TestCustFind::choose_data()
{
    QTest::addColumn<int>("how");  // 0 F10, 1 選択, 2 double-click
    QTest::newRow("F10") << 0;
    QTest::newRow("choose button") << 1;
    QTest::newRow("double-click") << 2;
}

void TestCustFind::choose()
{
    QFETCH(int, how);
    const Outcome o = Lookup(*rec, [&](Cust& c) {
        c.searchFor({}, {}, {}, {});
        const int row = c.rowOf(12);
        QVERIFY(row >= 0);
        if (how == 2) {
            clickCell(c.grid, row, 1, true);
        } else {
            c.grid->setCurrentRow(row);
            how == 0 ? key(Qt::Key_F10) : click(c.choose);
        }
        QVERIFY(!c.d->isVisible());
    });
    QCOMPARE(o.code, QString("12"));
    // On an empty list the choice is an empty code.
    const Outcome none = Lookup(*rec, [&](Cust& c) {
        c.searchFor({}, {}, u("存在しない"), {});
        key(Qt::Key_F10);
        QVERIFY(!c.d->isVisible());
    });
    QCOMPARE(none.code, QString());
}

void TestCustFind::closingGivesNothing_data()
{
    QTest::addColumn<int>("how");  // 0 Esc, 1 閉じる, 2 the close box
    QTest::newRow("Esc") << 0;
    QTest::newRow("close button") << 1;
    QTest::newRow("close box") << 2;
}

void TestCustFind::closingGivesNothing()
{
    QFETCH(int, how);
    // A customer chosen in an earlier use of the library is not given back.
    const Outcome first = Lookup(*rec, [&](Cust& c) {
        c.searchFor({}, {}, u("山田"), {});
        key(Qt::Key_F10);
    });
    QCOMPARE(first.code, QString("1"));
    const Outcome o = Lookup(*rec, [&](Cust& c) {
        c.searchFor({}, {}, {}, {});
        c.grid->setCurrentRow(2);
        switch (how) {
        case 0: key(Qt::Key_Escape); break;
        case 1: click(c.close); break;
        case 2: c.d->close(); break;
        }
        QVERIFY(!c.d->isVisible());
    });
    QVERIFY(o.opened);
    QCOMPARE(o.code, QString());
}

void TestCustFind::clearButton()
{
    Lookup(*rec, [&](Cust& c) {
        c.searchFor("0", u("か"), u("商"), u("東"));
        QCOMPARE(c.codes(), QStringList{"2"});
        // F9 is no key of this dialog.
        key(Qt::Key_F9);
        QCOMPARE(c.codes(), QStringList{"2"});
        QCOMPARE(c.kana->text(), u("か"));
        click(c.clear);
        QCOMPARE(c.grid->rowCount(), 0);
        for (auto* box : {c.phone, c.kana, c.name, c.address})
            QVERIFY(box->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), c.phone);
        QCOMPARE(vktest::WorkScalar("select count(*) from w顧客参照").toInt(), 0);
    });
}

void TestCustFind::columnsShowWholeNames()
{
    // The longest name and address the customer screen takes (40 bytes:
    // 20 full-width characters each) are cut where the grid has no room
    // for them beside the other columns, and shown whole in their cells'
    // tooltips; short ones show whole. A column can be widened by dragging
    // its caption's edge.
    QVERIFY(addCustomer(20, "株式会社東日本総合建設工業技術開発本部室", "ひがしにほん", "011-000",
                        "北海道札幌市中央区大通西十九丁目一番二号"));
    QVERIFY(addCustomer(21, "山田商事", "やまだ", "03-1111-2222", "大阪府大阪市"));
    Lookup(*rec, [&](Cust& c) {
        c.searchFor({}, {}, {}, {});
        QVERIFY(c.rowOf(20) >= 0 && c.rowOf(21) >= 0);
        const QString wrong = CheckCellTexts(c.grid, {u("山田商事"), u("大阪府大阪市")},
                                             {u("株式会社東日本総合建設工業技術開発本部室"),
                                              u("北海道札幌市中央区大通西十九丁目一番二号")});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QTableView* view = c.grid->splitView(0);
        const int before = view->columnWidth(2);
        DragColumnEdge(c.grid, 2, 50);
        QVERIFY2(qAbs(view->columnWidth(2) - (before + 50)) <= 2, qPrintable(QString::number(view->columnWidth(2))));
    });
}

void TestCustFind::unusableFiles_data()
{
    QTest::addColumn<bool>("dataMissing");
    QTest::newRow("data file missing") << true;
    QTest::newRow("work file missing") << false;
}

void TestCustFind::unusableFiles()
{
    QFETCH(bool, dataMissing);
    const QString missing = DataDir + "none.mdb";
    const int workHandles = OpenHandles(WorkFile);
    const Outcome o = Lookup(
        *rec,
        [&](Cust& c) {
            c.searchFor({}, {}, {}, {});
            click(kanaButton(c.d, u("か")));
            QCOMPARE(c.grid->rowCount(), 0);
            QVERIFY(!c.banner->isVisible());
            key(Qt::Key_F10);
        },
        dataMissing ? missing : DataFile, dataMissing ? WorkFile : missing);
    QVERIFY(o.shown && o.opened);
    QCOMPARE(o.code, QString());
    QVERIFY(!QFileInfo::exists(missing));  // never created
    QVERIFY(OpenHandles(WorkFile) <= workHandles + 1);
}

void TestCustFind::modalToTheCaller()
{
    Caller caller;
    QVERIFY(caller.active());
    QWidget* parent = nullptr;
    bool modal = false;
    int during = 0;
    const int before = OpenHandles(WorkFile);
    OnDialog(
        *rec, "ClsCustFind",
        [&](QDialog* d) {
            modal = d->isModal() && QApplication::activeModalWidget() == d;
            during = OpenHandles(WorkFile);
            click(kanaButton(d, u("や")));
            key(Qt::Key_F10);
        },
        &parent);
    ClsCustFind find;
    QVERIFY(find);
    find.setDataFile(DataFile);
    find.setWorkFile(WorkFile);
    find.object()->setProperty("pc顧客名", u("呼び手の名"));
    QVERIFY(find.FormShow());
    QCOMPARE(parent, &caller.window);
    QVERIFY(modal);
    // The library's own connection to the work file while the dialog is
    // open. (Closed with the dialog: the work file keeps a write-ahead log,
    // so SQLite keeps the closed file open for the next connection to it
    // while the program's own holds its lock; lookup after lookup adds no
    // more.)
    QCOMPARE(during, before + 1);
    const int after = OpenHandles(WorkFile);
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &caller.window; }, 5000));
    QCOMPARE(QApplication::focusWidget(), caller.box);
    QVERIFY(find.SetRetVal());
    QCOMPARE(find.code(), QString("1"));
    // pc顧客名 is the caller's: the library never writes it.
    QCOMPARE(find.object()->property("pc顧客名").toString(), u("呼び手の名"));
    for (int i = 0; i < 3; ++i)
        Lookup(*rec, [](Cust& c) { c.searchFor({}, {}, {}, {}); });
    QCOMPARE(OpenHandles(WorkFile), after);
}

QTEST_MAIN(TestCustFind)
#include "tst_custfind.moc"
