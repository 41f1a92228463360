// The estimate list screen on real files: search by customer, period and
// order; marks by mouse and keys; delete of marked estimates (one
// transaction); open; month buttons; the hand-over from the estimate screen;
// print and preview through the list report.
#include "../core_screens/ScreenTest.h"
#include "common/ListFixture.h"
#include "core/ModVok.h"
#include "estimate/MitumoriList.h"
#include "estimate/RptEstimateList.h"
#include "platform/report/Preview.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>

using namespace screentest;
using listtest::AddEstimate;
using listtest::at;
using listtest::Estimate;
using listtest::ListedNumbers;

namespace {

// Estimates of March 2024 and around it.
bool AddMarch()
{
    // The stamps sit on the edges of March: 101 is one minute before it, 102 is its first minute,
    // 104 falls late on its last day and 105 is the first minute of April. A search of 1 to 31
    // March by date therefore gives 102, 103, 106, 104. Number 106 is stored last but dated the
    // 20th, so stored order and date order differ. Many tests below address grid rows 0 to 3 by
    // this order, so a changed date or another March estimate shifts them.
    const QList<Estimate> es = {
        {"101", at(2024, 2, 29, 23, 59), 1, "山田商店", "佐藤", 5000, "B"},
        {"102", at(2024, 3, 1, 0, 0), 1, "山田商店", "鈴木", 12000, "A"},
        {"103", at(2024, 3, 15, 9, 30), 2, "O'Neil 100%_商会", "田中", 0, QVariant()},
        {"104", at(2024, 3, 31, 17, 45), 1, "山田商店", "阿部", 1234567, "C"},
        {"105", at(2024, 4, 1, 0, 0), 3, "旧山田商店", "佐藤", 800, "A"},
        {"106", at(2024, 3, 20, 12, 0), 1, "山田商店", "佐藤", QVariant(), "A"},
    };
    // Each estimate takes the default of two lines plus the tax row, so the six leave 18 rows in
    // 見積書. A failure stops at once and leaves the estimates before it stored.
    for (const Estimate& e : es)
        if (!AddEstimate(e))
            return false;
    return true;
}

// A column's cells live in the split view that splitOf names for it. visualRect answers in the
// coordinates of that view's viewport, so the point only fits the widget that viewport() gives for
// the same column.
QPoint cellCentre(vk::grid::Grid* g, int row, int col)
{
    auto* v = g->splitView(g->splitOf(col));
    return v->visualRect(v->model()->index(row, col)).center();
}

// Qt item views take mouse events on their viewport, so clicks have to be sent there and not to
// the view or the grid.
QWidget* viewport(vk::grid::Grid* g, int col)
{
    return g->splitView(g->splitOf(col))->viewport();
}

// The focus lies in the control (or in its editor).
bool within(QWidget* control)
{
    // focusWidget is null while no window of the application has the focus, and that counts as not
    // within. isAncestorOf is false for the widget itself, hence the separate comparison.
    QWidget* w = QApplication::focusWidget();
    return w && (w == control || control->isAncestorOf(w));
}

// Reads the marks from the work table and not from the grid, so a tick that is only drawn does not
// pass. In rowid order, entry n belongs to grid row n.
QList<int> Marks()
{
    QList<int> out;
    for (const auto& r : WorkDB.rows(QStringLiteral("select チェック from w見積一覧 order by rowid")))
        out << r.value(0).toInt();
    return out;
}

}  // namespace

// QtTest runs init and cleanup around each slot and around each row of its _data table, so no test
// sees estimates or messages of another. The names of the slots matter: search_data feeds search
// because of its suffix.
class TestMitumoriList : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensFromMenuCleared();
    void search_data();
    void search();
    void searchWithBothBoxesEmptyTakesThisMonth();
    void searchListsAtMostThousand();
    void failedSearchListsNothing();
    void gridShowsDatesAndAmounts_data();
    void gridShowsDatesAndAmounts();
    void marksByMouseAndKeys();
    void deleteMarked_data();
    void deleteMarked();
    void failedDeleteLeavesBothTablesUntouched();
    void openHandsOverTheNumber();
    void monthButtons_data();
    void monthButtons();
    void handOverFromTheEstimateScreen();
    void controlKeys();
    void refusedDateStopsEveryCommand_data();
    void refusedDateStopsEveryCommand();
    void previewAndPrintTheList();

private:
    // Both helpers return null on failure, because the QVERIFY macros return without a value and
    // cannot be used in a function with a result. A caller has to check the pointer before using
    // it.
    MitumoriList* open();
    MitumoriList* searched(const QString& name, const QDate& from, const QDate& to, const QString& order = {});
    std::unique_ptr<vktest::DataFolder> data;
    std::unique_ptr<vk::dlg::Recorder> rec;
};

// Sets up the data first and the dialog recorder second. The globals outlast a test, so they are
// reset here: a number left in MitumoriOpenNo would break a later check that it is empty, and a
// left ListKokyakuCode would make the list screen apply an old hand-over when it is activated.
void TestMitumoriList::init()
{
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
    rec = std::make_unique<vk::dlg::Recorder>();
    MitumoriOpenNo.clear();
    ListKokyakuCode.clear();
    ListKokyakuName.clear();
    ListDate = QDate();
}

// Takes things down in the reverse order of init. QtTest calls this after a failed test too, so
// the next one still starts fresh.
void TestMitumoriList::cleanup()
{
    rec.reset();
    data.reset();
}

// Goes through the button of the main menu, as a user does, and then makes the list the active
// window, because the key and focus checks depend on that. A missing menu, a form of another type
// or a failed activation gives null.
MitumoriList* TestMitumoriList::open()
{
    auto* menu = vk::Forms::show("FrmMainMenu");
    if (!menu)
        return nullptr;
    child<QPushButton>(menu, "cmd見積一覧")->click();
    auto* f = qobject_cast<MitumoriList*>(vk::Forms::get("MitumoriList"));
    if (f && !activate(f))
        return nullptr;
    return f;
}

// Opens the screen, fills the four search boxes and presses the read button. Setting the texts
// directly gets round the discarding of typed characters, and it also allows an order text that
// the box does not offer.
MitumoriList* TestMitumoriList::searched(const QString& name, const QDate& from, const QDate& to,
                                         const QString& order)
{
    MitumoriList* f = open();
    if (!f)
        return nullptr;
    f->cmb顧客名->setText(name);
    f->cmb表示順->setText(order);
    // An invalid QDate stands for an empty box. It is turned into an empty QVariant, so that the
    // box does not receive a date variant without a date in it.
    f->txt開始->setValue(from.isValid() ? QVariant(from) : QVariant());
    f->txt終了->setValue(to.isValid() ? QVariant(to) : QVariant());
    f->cmd読込->click();
    return f;
}

void TestMitumoriList::opensFromMenuCleared()
{
    // The codes run against the readings: by code 山田商店 would come first, by reading あおき does. The
    // order of the names further down therefore shows which of the two is used.
    const QList<QVariantList> customers = {{1, "山田商店", "やまだ"}, {2, "青木工業", "あおき"},
                                           {3, "山田商店", "やまだ2"}, {4, QVariant(), "ん"}};
    for (const auto& c : customers)
        QVERIFY(vktest::DataExec("insert into 顧客マスタ (code, 顧客名, ふりがな) values (?, ?, ?)", c));
    // A row left from earlier use. Without it, the empty grid after opening would prove nothing.
    QVERIFY(vktest::WorkExec("insert into w見積一覧 (伝票番号) values ('old')"));
    MitumoriList* f = open();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("見積一覧"));
    QCOMPARE(f->Grid見積一覧->rowCount(), 0);  // the load step empties the list
    QVERIFY(f->txt開始->isNull() && f->txt終了->isNull());
    QCOMPARE(f->cmb表示順->text(), QString());
    QStringList orders;
    for (int i = 0; i < f->cmb表示順->count(); ++i)
        orders << f->cmb表示順->itemText(i);
    QCOMPARE(orders, QStringList({"日付順", "ランク順", "担当者順"}));
    // Names by reading; duplicates stay, a Null name adds nothing.
    QStringList names;
    for (int i = 0; i < f->cmb顧客名->count(); ++i)
        names << f->cmb顧客名->itemText(i);
    QCOMPARE(names, QStringList({"青木工業", "山田商店", "山田商店"}));
    QVERIFY(!f->SelEnt->isVisible());
    QVERIFY(!f->lblMsg->isVisible());
    // Columns: captions, hidden customer code, widths in twips.
    vk::grid::Grid* g = f->Grid見積一覧;
    QCOMPARE(g->column(1).caption, QString("日　付"));
    QCOMPARE(g->column(2).caption, QString("No."));
    QCOMPARE(g->column(4).caption, QString("顧　客　名"));
    QCOMPARE(g->column(6).caption, QString("金　額"));
    QVERIFY(!g->column(3).visible);
    QVERIFY(g->column(0).checkBox);
    QCOMPARE(g->column(4).widthTwips, 4400);

    // Shown again: brought forward, nothing cleared.
    f->txt開始->setDate(QDate(2024, 3, 1));
    // The start date set just before is the probe: a second run of the load step would empty it,
    // and a second instance would raise the count above 1.
    child<QPushButton>(vk::Forms::get("FrmMainMenu"), "cmd見積一覧")->click();
    QCOMPARE(loadedCount("MitumoriList"), 1);
    QCOMPARE(f->txt開始->date(), QDate(2024, 3, 1));

    // Clear with an empty customer master keeps the names listed before.
    QVERIFY(vktest::DataExec("delete from 顧客マスタ"));
    keyOn(f, Qt::Key_F9);
    // The emptied date and the moved focus show that F9 did run; the unchanged count alone could
    // also mean that the key did nothing.
    QCOMPARE(f->cmb顧客名->count(), 3);
    QVERIFY(f->txt開始->isNull());
    QVERIFY(within(f->cmb顧客名));
}

void TestMitumoriList::search_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QStringList>("expected");
    const QDate m1(2024, 3, 1), m31(2024, 3, 31);
    // The days are 1, 15, 20 and 31. Numbers 101 and 105 miss the period by a minute or less on
    // either side, so a bound that is slightly too wide shows up here.
    QTest::newRow("month by date") << "" << m1 << m31 << "日付順" << QStringList{"102", "103", "106", "104"};
    // The end day counts whole (104 was saved at 17:45 on it).
    QTest::newRow("end day whole") << "" << QDate(2024, 3, 20) << m31 << "" << QStringList{"106", "104"};
    // An open end has no upper limit, so 105 from April is listed as well.
    QTest::newRow("only a start") << "" << QDate(2024, 3, 20) << QDate() << "" << QStringList{"106", "104", "105"};
    // Number 102 is stamped at midnight of the end day and belongs to it; 103, two weeks later,
    // does not.
    QTest::newRow("only an end") << "" << QDate() << m1 << "" << QStringList{"101", "102"};
    QTest::newRow("customer name") << "山田商店" << m1 << m31 << "" << QStringList{"102", "106", "104"};
    // Quotes, % and _ are plain characters of the name.
    QTest::newRow("quote percent") << "O'Neil 100%_商会" << m1 << m31 << "" << QStringList{"103"};
    // As a LIKE pattern the two underscores would match the % and the _ of the stored name and
    // find 103. The empty result shows that the name is compared as it stands.
    QTest::newRow("like chars no wildcard") << "O'Neil 100__商会" << m1 << m31 << "" << QStringList{};
    // A former name finds only what was stored under it.
    QTest::newRow("former name") << "旧山田商店" << m1 << m31 << "" << QStringList{};
    // The Null rank of 103 sorts before every letter, as SQLite puts Null lowest. The two
    // estimates of rank A follow by date, 102 on the 1st and 106 on the 20th, and C comes last.
    QTest::newRow("by rank") << "" << m1 << m31 << "ランク順" << QStringList{"103", "102", "106", "104"};
    // The persons sort by character code and not by reading: 佐藤, 鈴木, 阿部, although あべ would be read
    // first. 佐藤 has two estimates, and they stand by date: 101 in February, then 106.
    QTest::newRow("by person") << "山田商店" << QDate(2024, 2, 1) << m31 << "担当者順"
                               << QStringList{"101", "106", "102", "104"};
    // An unknown order text falls back to the date. Stored order would put 104 before 106.
    QTest::newRow("other order text") << "" << m1 << m31 << "金額順" << QStringList{"102", "103", "106", "104"};
}

void TestMitumoriList::search()
{
    QFETCH(QString, name);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, order);
    QFETCH(QStringList, expected);
    QVERIFY(AddMarch());
    MitumoriList* f = searched(name, from, to, order);
    QVERIFY(f);
    QCOMPARE(ListedNumbers(), expected);
    QCOMPARE(f->Grid見積一覧->rowCount(), expected.size());
    QVERIFY(rec->messages.isEmpty());  // no notice, matches or none
    // Without a match there is no row to stand on, so the current row and the focus are checked
    // only when something was found.
    if (!expected.isEmpty()) {
        QCOMPARE(f->Grid見積一覧->currentRow(), 0);
        QVERIFY(f->Grid見積一覧->isAncestorOf(QApplication::focusWidget()));
    }
    // Every value copied unchanged; marks start cleared.
    if (expected.contains("104")) {
        // Number 104 has a value in each column read here. Its time of day has to survive in the
        // work table, although the grid shows the day alone.
        const auto row = WorkDB.rows("select チェック, 日付, 顧客コード, 顧客名, 担当者, 金額, ランク from w見積一覧 "
                                     "where 伝票番号 = '104'");
        QCOMPARE(row.size(), 1);
        QCOMPARE(row[0][0].toInt(), 0);
        QCOMPARE(row[0][1].toString(), QString("2024-03-31 17:45:00"));
        QCOMPARE(row[0][2].toInt(), 1);
        QCOMPARE(row[0][3].toString(), QString("山田商店"));
        QCOMPARE(row[0][4].toString(), QString("阿部"));
        QCOMPARE(row[0][5].toDouble(), 1234567.0);
        QCOMPARE(row[0][6].toString(), QString("C"));
    }
}

// Dates are built from today, since the default period moves with the calendar. Two estimates lie
// on the first and last day of this month, two just outside it. Going to the first of the next
// month and one day back finds the last day at any length: from 1 February 2024 to 1 March, then
// to 29 February.
void TestMitumoriList::searchWithBothBoxesEmptyTakesThisMonth()
{
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    QVERIFY(AddEstimate({"1", QDateTime(first, QTime(8, 0)), 1, "a", "x", 1, "A"}));
    QVERIFY(AddEstimate({"2", QDateTime(first.addMonths(1).addDays(-1), QTime(23, 0)), 1, "a", "x", 1, "A"}));
    QVERIFY(AddEstimate({"3", QDateTime(first.addDays(-1), QTime(12, 0)), 1, "a", "x", 1, "A"}));
    QVERIFY(AddEstimate({"4", QDateTime(first.addMonths(1), QTime(0, 0)), 1, "a", "x", 1, "A"}));
    MitumoriList* f = searched(QString(), QDate(), QDate());
    QVERIFY(f);
    QCOMPARE(f->txt開始->date(), first);
    QCOMPARE(f->txt終了->date(), first.addMonths(1).addDays(-1));
    QCOMPARE(ListedNumbers(), QStringList({"1", "2"}));
}

void TestMitumoriList::searchListsAtMostThousand()
{
    // One transaction around the inserts spares SQLite a commit for each of the 1001 rows.
    QVERIFY(vktest::DataExec("begin"));
    // The numbers fall while the times rise: i = 0 stores 5000 at 00:00, i = 999 stores 4001 at
    // 16:39 and i = 1000 stores 4000 at 16:40. A limit taken in order of number would keep 4000
    // and lose 5000, so the result tells whether the limit follows the date order.
    for (int i = 0; i < 1001; ++i)
        QVERIFY(vktest::DataExec("insert into 見積書ヘッダ (伝票番号, 日付, 顧客名) values (?, ?, 'a')",
                                 {QString::number(5000 - i),
                                  QDateTime(QDate(2024, 3, 1), QTime(0, 0)).addSecs(i * 60).toString("yyyy-MM-dd HH:mm:ss")}));
    QVERIFY(vktest::DataExec("commit"));
    MitumoriList* f = searched(QString(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    QVERIFY(f);
    const QStringList listed = ListedNumbers();
    QCOMPARE(listed.size(), 1000);
    QCOMPARE(listed.first(), QString("5000"));
    QCOMPARE(listed.last(), QString("4001"));  // the 1001st by date is dropped
    QVERIFY(rec->messages.isEmpty());
}

// The first search has to succeed, so that there are rows to lose. Renaming the table then makes
// the next read fail, and the four old rows must not stay as if they were its result.
void TestMitumoriList::failedSearchListsNothing()
{
    QVERIFY(AddMarch());
    MitumoriList* f = searched(QString(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    QVERIFY(f);
    QCOMPARE(ListedNumbers().size(), 4);
    QVERIFY(vktest::DataExec("alter table 見積書ヘッダ rename to 見積書ヘッダ_gone"));
    f->cmd読込->click();
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(rec->messages[0].title, QString("データベースエラー"));
    QVERIFY(ListedNumbers().isEmpty());  // nothing listed that was not read
    QCOMPARE(f->Grid見積一覧->rowCount(), 0);
}

void TestMitumoriList::gridShowsDatesAndAmounts_data()
{
    QTest::addColumn<QVariant>("era");
    QTest::addColumn<QString>("gridDate");
    QTest::addColumn<QString>("boxText");
    QTest::newRow("unset") << QVariant() << "24/03/31"
                           << "2024年03月01日";
    QTest::newRow("西暦") << QVariant("西暦") << "24/03/31"
                          << "2024年03月01日";
    // 2024 is year 6 of 令和, as 2024 - 2018 = 6. The grid prints the bare year of the era, the date
    // box puts the name of the era before it.
    QTest::newRow("和暦") << QVariant("和暦") << "06/03/31"
                          << "令和 06年03月01日";
}

void TestMitumoriList::gridShowsDatesAndAmounts()
{
    QFETCH(QVariant, era);
    QFETCH(QString, gridDate);
    QFETCH(QString, boxText);
    QVERIFY(listtest::SetEra(era));
    QVERIFY(AddMarch());
    MitumoriList* f = searched(QString(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    QVERIFY(f);
    vk::grid::Grid* g = f->Grid見積一覧;
    QCOMPARE(ListedNumbers(), QStringList({"102", "103", "106", "104"}));
    // Passes the value through the column's own display rules, so the checks see the text a user
    // sees and not the stored value.
    auto cell = [&](int row, int col) { return vk::grid::DisplayText(g->column(col), g->valueAt(row, col)); };
    QCOMPARE(cell(3, 1), gridDate);
    QCOMPARE(cell(3, 6), QString("1,234,567"));
    QCOMPARE(cell(1, 6), QString());  // 0 shows an empty cell
    QCOMPARE(cell(2, 6), QString());  // Null too
    QCOMPARE(cell(0, 2), QString("102"));
    QCOMPARE(f->txt開始->text(), boxText);
}

void TestMitumoriList::marksByMouseAndKeys()
{
    QVERIFY(AddMarch());
    MitumoriList* f = searched(QString(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    QVERIFY(f);
    vk::grid::Grid* g = f->Grid見積一覧;
    QCOMPARE(Marks(), QList<int>({0, 0, 0, 0}));
    // A click in the check cell ticks it, a second one clears it.
    QTest::mouseClick(viewport(g, 0), Qt::LeftButton, {}, cellCentre(g, 1, 0));
    QCOMPARE(Marks(), QList<int>({0, 1, 0, 0}));
    QTest::mouseClick(viewport(g, 0), Qt::LeftButton, {}, cellCentre(g, 1, 0));
    QCOMPARE(Marks(), QList<int>({0, 0, 0, 0}));
    // A double-click on a row flips its mark once, in any column.
    QTest::mouseDClick(viewport(g, 4), Qt::LeftButton, {}, cellCentre(g, 2, 4));
    QCOMPARE(Marks(), QList<int>({0, 0, 1, 0}));
    QTest::mouseDClick(viewport(g, 4), Qt::LeftButton, {}, cellCentre(g, 2, 4));
    QCOMPARE(Marks(), QList<int>({0, 0, 0, 0}));
    QTest::mouseClick(viewport(g, 0), Qt::LeftButton, {}, cellCentre(g, 3, 0));
    QTest::mouseDClick(viewport(g, 0), Qt::LeftButton, {}, cellCentre(g, 3, 0));
    QCOMPARE(Marks(), QList<int>({0, 0, 0, 1}));
    QVERIFY(!g->editActive());
    // Typed characters in the check column are discarded; the other columns are read-only.
    QVERIFY(g->setCurrentCell(0, 0));
    g->setFocus();
    // Space toggles a check item in Qt's own views, so it is tried along with a letter. The mark
    // of row 0 has to stay 0 after both.
    QTest::keyClick(g->focusTarget(), Qt::Key_Space);
    QTest::keyClick(g->focusTarget(), 'x');
    QVERIFY(g->setCurrentCell(0, 4));
    QTest::keyClick(g->focusTarget(), 'x');
    QVERIFY(!g->editActive());
    QCOMPARE(Marks(), QList<int>({0, 0, 0, 1}));
    QCOMPARE(vktest::WorkScalar("select 顧客名 from w見積一覧 where 伝票番号 = '102'").toString(), QString("山田商店"));
    // F11 checks all, F12 clears all; the focus goes to the customer box.
    keyOn(f, Qt::Key_F11);
    QCOMPARE(Marks(), QList<int>({1, 1, 1, 1}));
    QVERIFY(within(f->cmb顧客名));
    QCOMPARE(g->rowCount(), 4);
    keyOn(f, Qt::Key_F12);
    QCOMPARE(Marks(), QList<int>({0, 0, 0, 0}));
    // Marks never reach the data file.
    QCOMPARE(vktest::Scalar("select count(*) from 見積書ヘッダ").toInt(), 6);
}

void TestMitumoriList::deleteMarked_data()
{
    // Rows count in the date order of the search: 0 is 102 and 3 is 104. They are not neighbours,
    // so a delete that took the range between them would also remove 103 and 106 and be noticed.
    QTest::addColumn<QList<int>>("mark");    // rows to mark
    // Zero can stand for no question because vbYes and vbNo are both non-zero.
    QTest::addColumn<int>("answer");         // 0: no question expected
    QTest::addColumn<QStringList>("gone");   // estimates deleted
    QTest::addColumn<QString>("message");    // the box shown first
    QTest::newRow("nothing marked") << QList<int>{} << 0 << QStringList{}
                                    << "行が指定されていません。行指定してください。";
    QTest::newRow("answer no") << QList<int>{0, 3} << int(vk::dlg::vbNo) << QStringList{}
                               << "指定された見積書 を削除します。よろしいですか";
    QTest::newRow("two marked") << QList<int>{0, 3} << int(vk::dlg::vbYes) << QStringList{"102", "104"}
                                << "指定された見積書 を削除します。よろしいですか";
}

void TestMitumoriList::deleteMarked()
{
    QFETCH(QList<int>, mark);
    QFETCH(int, answer);
    QFETCH(QStringList, gone);
    QFETCH(QString, message);
    QVERIFY(AddMarch());
    MitumoriList* f = searched(QString(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    QVERIFY(f);
    vk::grid::Grid* g = f->Grid見積一覧;
    for (int r : mark)
        QTest::mouseClick(viewport(g, 0), Qt::LeftButton, {}, cellCentre(g, r, 0));
    const QList<int> marksBefore = Marks();
    // An answer is laid ready only where a question is due. The single message expected next also
    // means that a successful delete adds no closing notice.
    if (answer)
        rec->answers = {answer};
    keyOn(f, Qt::Key_F6);
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(rec->messages[0].text, message);
    if (answer) {
        QCOMPARE(rec->messages[0].title, QString("削除の確認"));
        // No is the default, so a hasty Enter on the question deletes nothing.
        QCOMPARE(rec->messages[0].defaultAnswer(), int(vk::dlg::vbNo));
    } else {
        QCOMPARE(rec->messages[0].title, QString("入力注意"));
        QVERIFY(within(f->cmb顧客名));
    }
    // Checks all six estimates and not only the listed ones, so a delete that reaches beyond the
    // marked rows, or leaves lines without their header, is caught.
    for (const QString no : {"101", "102", "103", "104", "105", "106"}) {
        const bool deleted = gone.contains(no);
        QCOMPARE(listtest::headerCount(no), deleted ? 0 : 1);
        QCOMPARE(listtest::lineCount(no), deleted ? 0 : 3);  // two lines and the tax row
    }
    if (gone.isEmpty()) {
        QCOMPARE(Marks(), marksBefore);  // checks kept as they were
    } else {
        // The rest of the period is listed again, unmarked.
        QCOMPARE(ListedNumbers(), QStringList({"103", "106"}));
        QCOMPARE(Marks(), QList<int>({0, 0}));
        QVERIFY(g->isAncestorOf(QApplication::focusWidget()));
    }
}

// Marks 102 and 104 and lets the second one fail. In SQLite, raise(abort) undoes only the
// statement that fired the trigger and keeps the transaction open, so 102 comes back only if the
// screen rolls the whole delete back.
void TestMitumoriList::failedDeleteLeavesBothTablesUntouched()
{
    QVERIFY(AddMarch());
    // The second header refuses to go, after the first estimate's rows went.
    QVERIFY(vktest::DataExec("create trigger keep104 before delete on 見積書ヘッダ when old.伝票番号 = '104' "
                             "begin select raise(abort, 'locked by another user'); end"));
    MitumoriList* f = searched(QString(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    QVERIFY(f);
    vk::grid::Grid* g = f->Grid見積一覧;
    QTest::mouseClick(viewport(g, 0), Qt::LeftButton, {}, cellCentre(g, 0, 0));
    QTest::mouseClick(viewport(g, 0), Qt::LeftButton, {}, cellCentre(g, 3, 0));
    rec->answers = {vk::dlg::vbYes};
    f->cmd削除->click();
    // The first message is the question, the second reports the failure. The trigger's own text
    // must not reach the user.
    QCOMPARE(rec->messages.size(), 2);
    QVERIFY2(rec->messages[1].text.contains("データベースの処理に失敗しました。") && !rec->messages[1].text.contains("locked"), qPrintable(rec->messages[1].text));
    QCOMPARE(rec->messages[1].icon(), int(vk::dlg::vbExclamation));
    for (const QString no : {"102", "104"}) {
        QCOMPARE(listtest::headerCount(no), 1);
        QCOMPARE(listtest::lineCount(no), 3);
    }
    // Six estimates with three rows each: 18 means that not one line was lost.
    QCOMPARE(vktest::Scalar("select count(*) from 見積書").toInt(), 18);
    QCOMPARE(Marks(), QList<int>({1, 0, 0, 1}));  // the list shows what is still stored
    QCOMPARE(DataDB.depth(), 0);
}

void TestMitumoriList::openHandsOverTheNumber()
{
    MitumoriList* f = open();
    QVERIFY(f);
    keyOn(f, Qt::Key_F8);  // empty list: nothing
    QVERIFY(MitumoriOpenNo.isEmpty());
    QVERIFY(!vk::Forms::get("Mitumori"));

    QVERIFY(AddMarch());
    f->txt開始->setDate(QDate(2024, 3, 1));
    f->txt終了->setDate(QDate(2024, 3, 31));
    f->cmd読込->click();
    // Row 2 holds 106. A row other than the first shows that the number comes from the current
    // row.
    QVERIFY(f->Grid見積一覧->setCurrentCell(2, 4));
    keyOn(f, Qt::Key_F8);
    // The number waits for the estimate screen, which takes it on activation.
    vk::Form* m = vk::Forms::get("Mitumori");
    // Two outcomes are right. Either the estimate screen is there and has taken the number, which
    // leaves the global empty and the number in its box, or the number still waits in the global.
    if (m && MitumoriOpenNo.isEmpty()) {
        auto* no = m->findChild<QLineEdit*>("txt伝票番号");
        QVERIFY(no);
        QCOMPARE(no->text(), QString("106"));
    } else {
        QCOMPARE(MitumoriOpenNo, QString("106"));
    }
    // The list stays as it was.
    QCOMPARE(vk::Forms::get("MitumoriList"), static_cast<vk::Form*>(f));
    QCOMPARE(ListedNumbers(), QStringList({"102", "103", "106", "104"}));
    QCOMPARE(f->Grid見積一覧->currentRow(), 2);
}

void TestMitumoriList::monthButtons_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("step");
    QTest::addColumn<QDate>("newFrom");
    QTest::addColumn<QDate>("newTo");
    // The 31st has no counterpart in February, so carrying the day over would fail. The new period
    // runs from the first to the last day of the month, here the 29th of a leap year.
    QTest::newRow("next from 31 Jan") << QDate(2024, 1, 31) << QDate(2024, 1, 31) << 1 << QDate(2024, 2, 1)
                                      << QDate(2024, 2, 29);
    QTest::newRow("next to March") << QDate(2024, 2, 1) << QDate(2024, 2, 29) << 1 << QDate(2024, 3, 1)
                                   << QDate(2024, 3, 31);
    // The end date plays no part.
    QTest::newRow("back from 15 Jan") << QDate(2024, 1, 15) << QDate(2024, 3, 10) << -1 << QDate(2023, 12, 1)
                                      << QDate(2023, 12, 31);
    QTest::newRow("forward from 15 Jan") << QDate(2024, 1, 15) << QDate(2024, 3, 10) << 1 << QDate(2024, 2, 1)
                                         << QDate(2024, 2, 29);
    // Across a century the year stays whole.
    QTest::newRow("back into 1999") << QDate(2000, 1, 10) << QDate(2000, 1, 31) << -1 << QDate(1999, 12, 1)
                                    << QDate(1999, 12, 31);
    // With two-digit years, 29 is commonly read as 2029 and 30 as 1930. A step from December 1929
    // crosses that split and would land in the wrong century if the year were shortened on the
    // way.
    QTest::newRow("1929 stays 1929") << QDate(1929, 12, 5) << QDate(1929, 12, 31) << 1 << QDate(1930, 1, 1)
                                     << QDate(1930, 1, 31);
    // With one box empty the button does nothing, so the expected dates equal the given ones.
    QTest::newRow("one box empty") << QDate(2024, 3, 1) << QDate() << 1 << QDate(2024, 3, 1) << QDate();
}

void TestMitumoriList::monthButtons()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, step);
    QFETCH(QDate, newFrom);
    QFETCH(QDate, newTo);
    QVERIFY(AddMarch());
    // These three give December 1999, December 2023 and February 2024 something to find. January
    // 1930 stays without estimates, so its search has to leave the list empty.
    QVERIFY(AddEstimate({"201", at(1999, 12, 31, 18, 0), 1, "a", "x", 1, "A"}));
    QVERIFY(AddEstimate({"202", at(2023, 12, 24, 18, 0), 1, "a", "x", 1, "A"}));
    QVERIFY(AddEstimate({"203", at(2024, 2, 10, 18, 0), 1, "a", "x", 1, "A"}));
    MitumoriList* f = open();
    QVERIFY(f);
    f->txt開始->setValue(from);
    f->txt終了->setValue(to.isValid() ? QVariant(to) : QVariant());
    (step < 0 ? f->cmdMonBef : f->cmdMonNext)->click();
    QCOMPARE(f->txt開始->value(), newFrom.isValid() ? QVariant(newFrom) : QVariant());
    QCOMPARE(f->txt終了->value(), newTo.isValid() ? QVariant(newTo) : QVariant());
    QVERIFY(!f->lblMsg->isVisible());
    if (!to.isValid()) {
        QCOMPARE(f->Grid見積一覧->rowCount(), 0);  // nothing happened
        return;
    }
    // The new month was searched.
    QStringList expected;
    // The expectation is read straight from the data file, up to but not including the day after
    // the end. Comparing text works because of the fixed stamp format: 2024-03-31 17:45:00 sorts
    // before 2024-04-01, and 2024-03-01 00:00:00 sorts after the bare 2024-03-01.
    for (const auto& r : DataDB.rows("select 伝票番号 from 見積書ヘッダ where 日付 >= ? and 日付 < ? order by 日付",
                                     {newFrom.toString("yyyy-MM-dd"), newTo.addDays(1).toString("yyyy-MM-dd")}))
        expected << r.value(0).toString();
    QCOMPARE(ListedNumbers(), expected);
}

void TestMitumoriList::handOverFromTheEstimateScreen()
{
    QVERIFY(AddMarch());
    MitumoriList* f = open();
    QVERIFY(f);
    // Without a customer code nothing is applied.
    ListKokyakuName = QStringLiteral("山田商店");
    ListDate = QDate(2024, 3, 15);
    // The hand-over is looked for when the list is activated. Going to the menu first makes the
    // return a real change of window.
    activate(vk::Forms::get("FrmMainMenu"));
    QVERIFY(activate(f));
    QCOMPARE(f->Grid見積一覧->rowCount(), 0);
    QVERIFY(f->txt開始->isNull());
    // The date is still there, so an incomplete hand-over is left alone and not used up.
    QCOMPARE(ListDate, QDate(2024, 3, 15));

    // The estimate screen's list button: customer and the month of its date.
    ListKokyakuCode = QStringLiteral("1");
    activate(vk::Forms::get("FrmMainMenu"));
    vk::Forms::show("MitumoriList");
    QVERIFY(activate(f));
    QCOMPARE(f->cmb顧客名->text(), QString("山田商店"));
    QCOMPARE(f->txt開始->date(), QDate(2024, 3, 1));
    QCOMPARE(f->txt終了->date(), QDate(2024, 3, 31));
    QCOMPARE(ListedNumbers(), QStringList({"102", "106", "104"}));
    QVERIFY(!f->lblMsg->isVisible());
    // Applied once: code and date consumed, the name kept.
    QVERIFY(ListKokyakuCode.isEmpty());
    QVERIFY(ListDate.isNull());
    QCOMPARE(ListKokyakuName, QString("山田商店"));
    // Emptying the box and coming back shows that the name left in the global has no effect
    // without a code.
    f->cmb顧客名->setText(QString());
    activate(vk::Forms::get("FrmMainMenu"));
    QVERIFY(activate(f));
    QCOMPARE(f->cmb顧客名->text(), QString());
}

// One long walk over the keys, in which each step starts from the focus and texts the one before
// it left. A step put in between changes what the later ones see.
void TestMitumoriList::controlKeys()
{
    QVERIFY(AddMarch());
    MitumoriList* f = open();
    QVERIFY(f);
    const QDate today = QDate::currentDate();
    // Typing into the customer box is discarded; Enter and Right move on.
    f->cmb顧客名->setFocus();
    typeText(QApplication::focusWidget(), "abc");
    QCOMPARE(f->cmb顧客名->text(), QString());
    keyOn(f, Qt::Key_Return);
    QVERIFY(within(f->cmb表示順));
    // Leaving the order box empty sets 日付順; Left goes back.
    keyOn(f, Qt::Key_Left);
    QVERIFY(within(f->cmb顧客名));
    QCOMPARE(f->cmb表示順->text(), QString("日付順"));
    // Emptied again while the focus is in the customer box. The text stays empty on entering the
    // order box and during the discarded keys, and is filled only when the box is left.
    f->cmb表示順->setText(QString());
    keyOn(f, Qt::Key_Right);
    keyOn(f, Qt::Key_Delete);
    typeText(QApplication::focusWidget(), "x");
    QCOMPARE(f->cmb表示順->text(), QString());
    keyOn(f, Qt::Key_Return);
    QVERIFY(within(f->txt開始));
    QCOMPARE(f->cmb表示順->text(), QString("日付順"));
    // An empty start box leaving takes the first of this month.
    typeText(f->txt開始, "2024/03/02");
    keyOn(f, Qt::Key_Return);
    QVERIFY(within(f->txt終了));
    QCOMPARE(f->txt開始->date(), QDate(2024, 3, 2));
    // Enter in the end box: typed date read, focus to the customer box, search.
    typeText(f->txt終了, "2024/03/31");
    keyOn(f, Qt::Key_Return);
    QCOMPARE(f->txt終了->date(), QDate(2024, 3, 31));
    // The start was typed as 2 March, so 102 of the 1st is missing here.
    QCOMPARE(ListedNumbers(), QStringList({"103", "106", "104"}));
    // An emptied end box takes the last day of this month on Enter.
    f->txt終了->setFocus();
    f->txt終了->selectAll();
    keyOn(f, Qt::Key_Delete);
    keyOn(f, Qt::Key_Return);
    QCOMPARE(f->txt終了->date(), QDate(today.year(), today.month(), today.daysInMonth()));
    // The end now lies in the current month, so 105 from April joins the three listed before.
    QCOMPARE(ListedNumbers().mid(0, 4), QStringList({"103", "106", "104", "105"}));  // searched again; the list takes the focus
    QVERIFY(within(f->Grid見積一覧));
    // Left and Down in the end box.
    f->txt終了->setFocus();
    keyOn(f, Qt::Key_Left);
    QVERIFY(within(f->txt開始));
    f->txt開始->selectAll();
    keyOn(f, Qt::Key_Delete);
    // Moving the focus by code also counts as leaving the start box, so its default is filled in
    // without a key.
    f->txt終了->setFocus();  // the start box left empty takes this month's first day
    QCOMPARE(f->txt開始->date(), QDate(today.year(), today.month(), 1));
    keyOn(f, Qt::Key_Down);
    QVERIFY(within(f->cmb顧客名));
    // F3 without an installed customer lookup does nothing.
    const QString name = f->cmb顧客名->text();
    keyOn(f, Qt::Key_F3);
    QVERIFY(within(f->cmb顧客名));
    QCOMPARE(f->cmb顧客名->text(), name);
    QVERIFY(rec->messages.isEmpty() && rec->modalKinds.isEmpty());
    // F2 shows the main menu; the list stays open.
    keyOn(f, Qt::Key_F2);
    QVERIFY(vk::Forms::get("FrmMainMenu")->isVisible());
    QCOMPARE(vk::Forms::get("MitumoriList"), static_cast<vk::Form*>(f));
    QVERIFY(activate(f));
    // Esc closes the screen.
    keyOn(f, Qt::Key_Escape);
    // The form may leave the list of forms only when pending events are handled, so this check is
    // repeated for a while before it fails.
    QTRY_VERIFY(!vk::Forms::get("MitumoriList"));
}

void TestMitumoriList::refusedDateStopsEveryCommand_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    // Even the leap year 2024 has no 30 February. The second row is a real day that lies beyond
    // the range the box accepts.
    QTest::newRow("開始 no such day") << "txt開始" << "2024/02/30";
    QTest::newRow("終了 out of range") << "txt終了" << "2100/01/01";
}

// A period date the box refuses, then every function key, every command
// button and Enter: each stops at the box and says why; nothing is searched,
// opened, printed or deleted.
void TestMitumoriList::refusedDateStopsEveryCommand()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QVERIFY(AddMarch());
    MitumoriList* f = searched(QString(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    QVERIFY(f);
    vk::grid::Grid* g = f->Grid見積一覧;
    // One row is marked so that the delete command has something to work on. Without a mark it
    // would stop at its own notice, and the refused date would not be what held it back.
    QTest::mouseClick(viewport(g, 0), Qt::LeftButton, {}, cellCentre(g, 1, 0));
    QCOMPARE(Marks(), QList<int>({0, 1, 0, 0}));
    rec->answers = {vk::dlg::vbYes, vk::dlg::vbYes, vk::dlg::vbYes};
    auto* d = f->findChild<vk::input::ImDate*>(box);
    QVERIFY(d);
    rec->clear();
    const QString why = PressEveryCommand(f, d, typed, *rec);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    // Enter, which searches from the end box, stops there too.
    const qsizetype said = rec->messages.size();
    QTest::keyClick(d, Qt::Key_Return);
    QCOMPARE(rec->messages.size(), said + 1);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d));
    QCOMPARE(ListedNumbers(), QStringList({"102", "103", "106", "104"}));
    QCOMPARE(Marks(), QList<int>({0, 1, 0, 0}));
    QCOMPARE(vktest::Scalar("select count(*) from 見積書ヘッダ").toInt(), 6);
    // The refused text never becomes the value of its box: both boxes still hold the dates that
    // were searched.
    QCOMPARE(f->txt開始->date(), QDate(2024, 3, 1));
    QCOMPARE(f->txt終了->date(), QDate(2024, 3, 31));
    QVERIFY(MitumoriOpenNo.isEmpty());
    QVERIFY(rec->modalKinds.isEmpty());
    // Still here, and no estimate screen opened.
    QCOMPARE(vk::Forms::get("MitumoriList"), static_cast<vk::Form*>(f));
    QVERIFY(!vk::Forms::get("Mitumori"));
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(f));
}

void TestMitumoriList::previewAndPrintTheList()
{
    QVERIFY(listtest::SetEra("西暦"));
    QVERIFY(AddMarch());
    MitumoriList* f = searched(QStringLiteral("山田商店"), QDate(2024, 3, 1), QDate(2024, 3, 31));
    QVERIFY(f);
    QTest::mouseClick(viewport(f->Grid見積一覧, 0), Qt::LeftButton, {}, cellCentre(f->Grid見積一覧, 1, 0));
    vk::rpt::Document shown;
    // The dialog is gone once its handler returns, so the document is copied out for the checks
    // below. Both handlers hold references to locals of this function while the recorder lives
    // until cleanup, so they must not be called after the test returns.
    rec->modalHandlers.push_back({"preview", [&](QDialog* d) {
                                      if (auto* pv = dynamic_cast<vk::rpt::PreviewDialog*>(d))
                                          shown = pv->document();
                                      return int(QDialog::Rejected);
                                  }});
    QTemporaryDir dir;
    const QString out = dir.filePath("printed.pdf");
    rec->modalHandlers.push_back({"printer", [&](QDialog* d) {
                                      auto* pd = qobject_cast<QPrintDialog*>(d);
                                      if (!pd)
                                          return int(QDialog::Rejected);
                                      // Printing is turned to a PDF file in the temporary folder,
                                      // so no printer has to exist. Accepted then plays the user's
                                      // OK.
                                      pd->printer()->setOutputFormat(QPrinter::PdfFormat);
                                      pd->printer()->setOutputFileName(out);
                                      return int(QDialog::Accepted);
                                  }});
    // F7 only shows the panel; its cancel does nothing more.
    keyOn(f, Qt::Key_F7);
    QVERIFY(f->SelEnt->isVisible());
    QVERIFY(rec->modalKinds.isEmpty());
    // The panel's buttons go by index: 0 prints, 1 shows the preview and 2 cancels.
    f->cmd印刷サブ[2]->click();
    QVERIFY(!f->SelEnt->isVisible());
    QVERIFY(rec->modalKinds.isEmpty());

    f->cmd印刷->click();
    f->cmd印刷サブ[1]->click();
    QVERIFY(!f->SelEnt->isVisible());
    QCOMPARE(rec->modalKinds, QStringList({"preview"}));
    // The screen hands its search boxes to the report through these globals, with the dates as
    // full western text. The report turns them into its own form, 24/03/01, as read from the
    // document below.
    QCOMPARE(PrnListKokyaku, QString("山田商店"));
    QCOMPARE(PrnListFrom, QString("2024/03/01"));
    QCOMPARE(PrnListTo, QString("2024/03/31"));
    QCOMPARE(shown.pageCount(), 1);
    QCOMPARE(shown.text(0, "txt顧客名"), QString("山田商店"));
    QCOMPARE(shown.text(0, "txt開始日付"), QString("24/03/01"));
    QCOMPARE(shown.text(0, "txt終了日付"), QString("24/03/31"));
    QCOMPARE(shown.text(0, "Field2"), QString("1"));
    QCOMPARE(shown.text(0, "Field3"), QString("1"));
    QStringList numbers, amounts;
    for (const auto* it : shown.pages[0].findAll("txt伝票番号"))
        numbers << it->text;
    for (const auto* it : shown.pages[0].findAll("txt金額"))
        amounts << it->text;
    QCOMPARE(numbers, QStringList({"102", "106", "104"}));  // the marked row prints alike
    // The Null amount of 106 prints as an empty field and keeps its place between the other two.
    QCOMPARE(amounts, QStringList({"12,000", "", "1,234,567"}));

    f->cmd印刷->click();
    f->cmd印刷サブ[0]->click();
    QCOMPARE(rec->modalKinds, QStringList({"preview", "printer"}));
    // The size of a missing file is 0, so this also proves that the file was written.
    QVERIFY(QFileInfo(out).size() > 0);
    QVERIFY(rec->messages.isEmpty());
}

// Creates the QApplication that the widgets and focus checks need, then runs the slots in the
// order of their declaration.
QTEST_MAIN(TestMitumoriList)
#include "tst_mitumorilist.moc"
