// The maintenance screen and its bulk deletes, driven by clicks on a real
// data file.
#include "common/HosyuFixture.h"
#include "platform/com/ClassFactory.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>

using namespace hosyutest;
using vk::dlg::MessageBoxCall;

namespace {

// Answers like the customer lookup: the code chosen in its dialog.
class CustFindStandIn : public QObject {
    Q_OBJECT
public:
    // Static because the screen gets its lookup object from the registered factory, so a test has
    // no pointer to it. Tests set the answer before the click and read the rest afterwards.
    static inline QString answer;
    static inline int shown = 0;
    static inline QString dataFile, workFile;
    // Q_INVOKABLE lets the lookup be called by name. The paths are copied at the moment of
    // showing, so a property set later would not be seen here; one never set reads as an empty
    // string.
    Q_INVOKABLE void FormShow()
    {
        ++shown;
        dataFile = property("pcDataFile").toString();
        workFile = property("pcWorkFile").toString();
    }
    // The code travels as text in a dynamic property, which is why a test can also answer with an
    // empty string or with "abc".
    Q_INVOKABLE void SetRetVal() { setProperty("pccode", answer); }
};

// These tables are counted whole. コードマスタ is left out because its rows outlive a delete; counts()
// adds its named rows instead.
const QStringList kAllCounted = {"顧客マスタ", "商品マスタ", "見積書ヘッダ", "見積書", "印刷フォーム"};

// The keys are what the "emptied" column of bulkDeletes_data() refers to. A name spelled
// differently there would match no key, and that table would then be expected to keep its rows.
QMap<QString, int> counts()
{
    QMap<QString, int> m;
    for (const QString& t : kAllCounted)
        m[t] = count(t);
    // This key is no table name: it stands for the コードマスタ rows that have a name, since deleting
    // the code lists clears sname and leaves the row count alone.
    m["コードマスタ名"] = count("コードマスタ", "where sname is not null");
    return m;
}

}  // namespace

// Qt Test runs init() and cleanup() around each test function and around each row of its data, and
// pairs a test with its rows by the suffix _data. No test may count on what an earlier one left
// behind.
class TestHosyu : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensFromTheMenuWithItsPages();
    void answerNoChangesNothing_data();
    void answerNoChangesNothing();
    void bulkDeletes_data();
    void bulkDeletes();
    void everythingLeavesTheResetRow();
    void codeListsKeepTheirRows();
    void failingDeleteIsRolledBack();
    void namedCustomerTyped();
    void namedCustomerSharedNameRefused();
    void namedCustomerChosenInTheLookup();
    void namedCustomerWithoutNameOrMatch();
    void namedCustomerUnderAnotherProgramsLock_data();
    void namedCustomerUnderAnotherProgramsLock();
    void lookupWithoutLibraryOrCustomer();
    void masterScreensClosedAfterADelete();
    void settingsScreensClosedAfterAReset_data();
    void settingsScreensClosedAfterAReset();
    void menuCloseAndHints();

private:
    // Declared before the recorder, so that without cleanup() the recorder would still be
    // destroyed first, the same order that cleanup() uses.
    std::unique_ptr<vktest::DataFolder> data;
    std::unique_ptr<vk::dlg::Recorder> rec;
};

// Every test gets its own seeded data folder, because most of them delete from it. A QVERIFY that
// fails here makes Qt Test skip the test function, so none runs on half a setup.
void TestHosyu::init()
{
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
    QVERIFY(seed());
    rec = std::make_unique<vk::dlg::Recorder>();
    // Statics outlive a test: without this, the count of showings and the last answer would carry
    // over into the next one.
    CustFindStandIn::shown = 0;
    CustFindStandIn::answer.clear();
}

void TestHosyu::cleanup()
{
    vk::com::RegisterClass("PrjCustFind.ClsCustFind", {});
    rec.reset();
    data.reset();
}

void TestHosyu::opensFromTheMenuWithItsPages()
{
    Hosyu* f = openHosyu();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("保守"));
    QCOMPARE(f->SSTab1->count(), 2);
    QCOMPARE(f->SSTab1->tabText(0), QString("データコピー"));
    QCOMPARE(f->SSTab1->tabText(1), QString("データの一括削除"));
    QVERIFY(!f->FddMsg->isVisible());
    QVERIFY(f->txt顧客名->text().isEmpty());
    // Every "実行" button stands on its page.
    const QList<QPair<QAbstractButton*, int>> onPage = {
        {f->cmdHD読込, 0}, {f->cmdFD読込, 0}, {f->cmdHD書込, 0}, {f->cmdFD書込, 0}, {f->cmdHint1, 0},
        {f->cmd一括削除1, 1}, {f->cmd一括削除2, 1}, {f->cmd一括削除4, 1}, {f->cmd一括削除5, 1},
        {f->cmd一括削除6, 1}, {f->cmd一括削除7, 1}, {f->cmd顧客参照, 1}, {f->cmdHint2, 1}};
    // The page is checked through the widget tree, so a button placed on the wrong tab fails even
    // if it looks right. The object name in the message tells which one it was.
    for (const auto& [b, page] : onPage) {
        QVERIFY2(f->SSTab1->widget(page)->isAncestorOf(b), qPrintable(b->objectName()));
        // The two hint buttons and the customer lookup are excepted since they do not carry the
        // caption 実行.
        if (b != f->cmdHint1 && b != f->cmdHint2 && b != f->cmd顧客参照)
            QCOMPARE(b->text(), QString("実行"));
    }
    QCOMPARE(f->cmd顧客参照->text(), QString("顧客"));
    QCOMPARE(f->cmdメニュー->text(), QString("ﾒﾆｭｰ"));
    QCOMPARE(f->cmd閉じる->text(), QString("閉じる"));
    // Shown again: the same screen comes forward.
    QCOMPARE(openHosyu(), f);
    // The equal pointer shows that the same screen was returned; the count shows that no second
    // one was loaded beside it.
    QCOMPARE(screentest::loadedCount("Hosyu"), 1);
}

void TestHosyu::answerNoChangesNothing_data()
{
    // The button is given by object name and found with findChild(); the subject is the start of
    // the question's text. cmd一括削除1 has no row because it needs a customer name first and has
    // tests of its own.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("subject");
    QTest::newRow("2") << "cmd一括削除2" << "すべての見積書";
    QTest::newRow("4") << "cmd一括削除4" << "すべての商品情報";
    QTest::newRow("5") << "cmd一括削除5" << "すべてのコード表";
    QTest::newRow("6") << "cmd一括削除6" << "すべての顧客情報、見積書";
    QTest::newRow("7") << "cmd一括削除7" << "すべてのデータ";
}

void TestHosyu::answerNoChangesNothing()
{
    QFETCH(QString, button);
    QFETCH(QString, subject);
    Hosyu* f = openHosyu();
    QVERIFY(f);
    // Taken after the screen is open, so the comparison at the end covers the click alone.
    const QStringList before = dump(DataDB);
    // Answers are queued before the click, because the question comes up while the click is still
    // being handled.
    rec->answers = {vk::dlg::vbNo};
    click(f, f->findChild<QAbstractButton*>(button));
    // One message means the question alone: after No there is no completion notice either.
    QCOMPARE(rec->messages.size(), 1);
    const MessageBoxCall& q = rec->last();
    QCOMPARE(q.text, subject + " を削除します。よろしいですか");
    QCOMPARE(q.title, QString("削除の確認"));
    QVERIFY(q.yesNo());
    // No is the preselected button, so pressing Enter without reading does not delete anything.
    QCOMPARE(q.defaultAnswer(), int(vk::dlg::vbNo));
    QCOMPARE(q.icon(), int(vk::dlg::vbQuestion));
    QCOMPARE(dump(DataDB), before);
}

// "emptied" takes the keys of counts(). The two flags say whether the counter columns of 自社情報 are
// NULL afterwards. "everything" has false for the estimate counter although it is reset too: there
// the new settings row holds 0, not NULL.
void TestHosyu::bulkDeletes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QStringList>("emptied");
    QTest::addColumn<bool>("estimateCounterNull");
    QTest::addColumn<bool>("customerCounterNull");
    QTest::newRow("estimates") << "cmd一括削除2" << "すべての見積書" << QStringList{"見積書ヘッダ", "見積書"} << true
                               << false;
    QTest::newRow("products") << "cmd一括削除4" << "すべての商品情報" << QStringList{"商品マスタ"} << false << false;
    QTest::newRow("code lists") << "cmd一括削除5" << "すべてのコード表" << QStringList{"コードマスタ名"} << false
                                << false;
    QTest::newRow("customers and estimates") << "cmd一括削除6" << "すべての顧客情報、見積書"
                                             << QStringList{"見積書ヘッダ", "見積書", "顧客マスタ"} << true << true;
    QTest::newRow("everything") << "cmd一括削除7" << "すべてのデータ"
                                << QStringList{"見積書ヘッダ", "見積書", "顧客マスタ", "商品マスタ", "コードマスタ名",
                                               "印刷フォーム"}
                                << false << true;
}

void TestHosyu::bulkDeletes()
{
    QFETCH(QString, button);
    QFETCH(QString, subject);
    QFETCH(QStringList, emptied);
    QFETCH(bool, estimateCounterNull);
    QFETCH(bool, customerCounterNull);
    Hosyu* f = openHosyu();
    QVERIFY(f);
    const QMap<QString, int> before = counts();
    rec->answers = {vk::dlg::vbYes};
    click(f, f->findChild<QAbstractButton*>(button));
    // The question and then the completion notice; a failure would also give two messages, which
    // is why the text and title are checked next.
    QCOMPARE(rec->messages.size(), 2);
    QCOMPARE(rec->last().text, subject + " を削除しました。");
    QCOMPARE(rec->last().title, QString("削除の完了"));
    QCOMPARE(rec->last().icon(), int(vk::dlg::vbInformation));
    const QMap<QString, int> after = counts();
    // Checks both directions: the listed counts must fall to 0 and all others must stay the same.
    // For "products" only 商品マスタ may reach 0, while customers, estimates, named codes and layouts
    // keep their numbers.
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (emptied.contains(it.key()))
            QVERIFY2(after.value(it.key()) == 0, qPrintable(it.key()));
        else
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    }
    // isNull() tells an emptied counter from one set to 0; comparing numbers would take both for
    // 0.
    QCOMPARE(vktest::Scalar("select 見積書番号max from 自社情報").isNull(), estimateCounterNull);
    QCOMPARE(vktest::Scalar("select 顧客番号MAX from 自社情報").isNull(), customerCounterNull);
    // The settings row itself must survive each button, the full reset included, with exactly one
    // row left.
    QCOMPARE(count("自社情報"), 1);
    // "Get" yields the next estimate number. A NULL counter and the 0 left by the full reset both
    // give 1; an untouched counter goes on after the seeded estimates with 105.
    if (estimateCounterNull || button == "cmd一括削除7")
        QCOMPARE(GetSetMax番号("見積書番号", "Get", "").toLongLong(), 1LL);
    else
        QCOMPARE(GetSetMax番号("見積書番号", "Get", "").toLongLong(), 105LL);
}

void TestHosyu::everythingLeavesTheResetRow()
{
    // Loaded before the delete, so that the values in memory can be told apart from those in the
    // table afterwards.
    Load自社情報();
    QCOMPARE(JisyaRec.自社名, QString("テスト商事"));
    Hosyu* f = openHosyu();
    QVERIFY(f);
    rec->answers = {vk::dlg::vbYes};
    click(f, f->cmd一括削除7);
    QStringList columns;
    // The column names are fetched with the row, so the loop below covers every column the table
    // has, not just those named in this test.
    const auto rows = DataDB.rows("select * from 自社情報", {}, nullptr, &columns);
    QCOMPARE(rows.size(), 1);
    // The columns that hold a value after the reset. Any column not listed must be NULL, so a new
    // column with a default has to be entered here.
    const QMap<QString, QVariant> reset = {
        {"顧客登録", 1}, {"担当登録", 1}, {"商品登録", 1}, {"敬称登録", 1}, {"単位登録", 1}, {"摘要登録", 1},
        {"有効期限", 1}, {"ランク", 1}, {"税計算", 0}, {"商品区分", 1}, {"顧客区分", 1}, {"受渡場所", 1},
        {"小数使用", "しない"}, {"行金額端数", "四捨五入"}, {"顧客クイック", 1}, {"見積書番号max", 0},
        {"粗利表示", 1}};
    for (int c = 0; c < columns.size(); ++c) {
        // Both sides are compared as text, so a number stored as 1 and a text "1" count as equal.
        const QVariant v = rows.at(0).at(c);
        if (reset.contains(columns.at(c)))
            QVERIFY2(v.toString() == reset.value(columns.at(c)).toString(), qPrintable(columns.at(c)));
        else
            QVERIFY2(v.isNull(), qPrintable(columns.at(c)));
    }
    // The loaded settings keep their values until they are loaded again.
    QCOMPARE(JisyaRec.自社名, QString("テスト商事"));
    // Loading turns the NULL name into an empty string and the stored 0 of 税計算 into false. The
    // reset row holds no value for 税区分, so 外税 is supplied by the loading itself.
    Load自社情報();
    QCOMPARE(JisyaRec.自社名, QString());
    QCOMPARE(JisyaRec.税区分, QString("外税"));
    QVERIFY(!JisyaRec.税計算);
}

void TestHosyu::codeListsKeepTheirRows()
{
    const int rows = count("コードマスタ");
    // Makes sure the table is well filled, since an unchanged count of an empty table would prove
    // nothing.
    QVERIFY(rows >= 990);
    Hosyu* f = openHosyu();
    QVERIFY(f);
    rec->answers = {vk::dlg::vbYes};
    click(f, f->cmd一括削除5);
    // The two counts belong together: the rows are all still there, but none has a name any more.
    // Automatic registration needs such unnamed rows to fill.
    QCOMPARE(count("コードマスタ"), rows);
    QCOMPARE(count("コードマスタ", "where sname is not null"), 0);
    // Automatic registration finds free rows again.
    QVERIFY(AutoEntryコードマスタ("単位", "ダース"));
    // Compared as text because the leading zero is part of the code. With all names gone, the
    // first unit registered gets the first code.
    QCOMPARE(vktest::Scalar("select code from コードマスタ where sname = 'ダース'").toString(), QString("01"));
}

// SQLite fires these triggers once for each row deleted, so the failure depends on the seeded
// products and customers: a delete that meets no row would succeed.
void TestHosyu::failingDeleteIsRolledBack()
{
    // The products cannot be deleted: the button's earlier deletes (estimates,
    // customers) are rolled back with it, and no notice says otherwise.
    QVERIFY(vktest::DataExec("create trigger keep_products before delete on 商品マスタ "
                             "begin select raise(abort, 'products are locked'); end"));
    Hosyu* f = openHosyu();
    QVERIFY(f);
    const QStringList before = dump(DataDB);
    rec->answers = {vk::dlg::vbYes};
    click(f, f->cmd一括削除7);
    QCOMPARE(rec->messages.size(), 2);
    // The user is told what failed in general words; "locked" comes from the trigger's text and
    // must not reach the message box.
    QVERIFY2(rec->last().text.contains("すべてのデータ を削除できませんでした") &&
                 rec->last().text.contains("データベースの処理に失敗しました。") && !rec->last().text.contains("locked"),
             qPrintable(rec->last().text));
    QCOMPARE(rec->last().icon(), int(vk::dlg::vbExclamation));
    QCOMPARE(dump(DataDB), before);
    // Depth 0 means no transaction was left open. Otherwise later writes would join it and could
    // be lost with it.
    QCOMPARE(DataDB.depth(), 0);
    // The same for the named customer's delete, in the user's words: the
    // database's own text goes to standard error only.
    QVERIFY(vktest::DataExec("create trigger keep_customers before delete on 顧客マスタ "
                             "begin select raise(abort, 'customers are locked'); end"));
    // Drops the first click's messages, so that last() below can only come from the second one.
    rec->clear();
    f->txt顧客名->setText("山田商事");
    rec->answers = {vk::dlg::vbYes};
    // Must stand before the click. Qt Test also fails the test if the announced warning never
    // arrives, so this checks that the database's text really is logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("customers are locked"));
    click(f, f->cmd一括削除1);
    QCOMPARE(rec->last().text, QString("山田商事の顧客情報、見積書を削除できませんでした。\n"
                                       "データベースの処理でエラーが発生しました。"));
    QCOMPARE(rec->last().icon(), int(vk::dlg::vbExclamation));
    QCOMPARE(dump(DataDB), before);
}

void TestHosyu::namedCustomerTyped()
{
    Hosyu* f = openHosyu();
    QVERIFY(f);
    // The name box is on the second page, and a widget on a hidden page cannot take the keyboard
    // focus.
    showPage(f, 1);
    QCOMPARE(f->SSTab1->currentIndex(), 1);
    f->txt顧客名->setFocus();
    // The name goes in as two pieces, and the second must add to the first: 田中 and 設計 give 田中設計.
    screentest::typeText(f->txt顧客名, "田中");
    screentest::commitText(f->txt顧客名, "設計");
    QCOMPARE(f->txt顧客名->text(), QString("田中設計"));
    // Gives customer 4 an estimate, so that the header and line deletes have something to remove.
    QVERIFY(addEstimate("105", 4, "田中設計"));
    rec->answers = {vk::dlg::vbYes};
    click(f, f->cmd一括削除1);
    QCOMPARE(rec->messages.size(), 2);
    QCOMPARE(rec->messages.at(0).text, QString("田中設計の顧客情報、見積書 を削除します。よろしいですか"));
    QCOMPARE(rec->messages.at(1).text, QString("田中設計の顧客情報、見積書 を削除しました。"));
    QCOMPARE(count("顧客マスタ", "where code = 4"), 0);
    QCOMPARE(count("見積書ヘッダ", "where 顧客コード = 4"), 0);
    QCOMPARE(count("見積書", "where 顧客コード = 4"), 0);
    // The others stay, the estimate of the unregistered customer too.
    QCOMPARE(count("顧客マスタ"), 3);
    QCOMPARE(count("見積書ヘッダ"), 4);
    QCOMPARE(count("見積書", "where 顧客コード = 0"), 3);
}

void TestHosyu::namedCustomerSharedNameRefused()
{
    Hosyu* f = openHosyu();
    QVERIFY(f);
    // 鈴木工業 is the name of both customer 2 and customer 3, so the typed name cannot say which one
    // is meant.
    const QStringList before = dump(DataDB);
    f->txt顧客名->setText("鈴木工業");
    click(f, f->cmd一括削除1);
    QCOMPARE(rec->messages.size(), 1);  // refused before anything is asked
    QVERIFY2(rec->last().text.contains("鈴木工業") && rec->last().text.contains("2 件"), qPrintable(rec->last().text));
    QCOMPARE(rec->last().icon(), int(vk::dlg::vbExclamation));
    QVERIFY(!rec->last().yesNo());
    QCOMPARE(dump(DataDB), before);
    // Names compare as the master compares them: without regard to case.
    QVERIFY(addCustomer(5, "ABC"));
    QVERIFY(addCustomer(6, "abc"));
    rec->clear();
    f->txt顧客名->setText("Abc");
    click(f, f->cmd一括削除1);
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(count("顧客マスタ", "where code in (5, 6)"), 2);
}

void TestHosyu::namedCustomerChosenInTheLookup()
{
    vk::com::RegisterClass("PrjCustFind.ClsCustFind", [] { return new CustFindStandIn; });
    Hosyu* f = openHosyu();
    QVERIFY(f);
    // Customer 3 shares its name with customer 2. Typing that name is refused, so the delete below
    // can only work if the screen remembers the chosen code.
    CustFindStandIn::answer = "3";
    click(f, f->cmd顧客参照);
    QCOMPARE(CustFindStandIn::shown, 1);
    // The lookup works on the files in use, so the screen has to hand it both paths before showing
    // it.
    QCOMPARE(CustFindStandIn::dataFile, DataFile);
    QCOMPARE(CustFindStandIn::workFile, WorkFile);
    QCOMPARE(f->txt顧客名->text(), QString("鈴木工業"));
    rec->answers = {vk::dlg::vbYes};
    click(f, f->cmd一括削除1);
    QCOMPARE(rec->messages.size(), 2);
    QCOMPARE(rec->last().text, QString("鈴木工業の顧客情報、見積書 を削除しました。"));
    // Exactly the customer chosen, with its estimate; its namesake stays.
    QCOMPARE(count("顧客マスタ", "where code = 3"), 0);
    QCOMPARE(count("見積書ヘッダ", "where 伝票番号 = '103'"), 0);
    QCOMPARE(count("顧客マスタ", "where code = 2"), 1);
    QCOMPARE(count("見積書ヘッダ", "where 伝票番号 = '102'"), 1);
    QCOMPARE(count("見積書", "where 伝票番号 = '102'"), 3);

    // The name alone is now unique again: a second click deletes customer 2
    // by its typed name, after the chosen one was used up.
    rec->clear();
    // The box still holds 鈴木工業. Had the code 3 been kept, this click would look for a customer
    // already deleted and leave customer 2 in place.
    rec->answers = {vk::dlg::vbYes};
    click(f, f->cmd一括削除1);
    QCOMPARE(count("顧客マスタ", "where code = 2"), 0);

    // A chosen customer whose name was changed in the box is no longer the
    // choice: the typed name counts.
    CustFindStandIn::answer = "1";
    click(f, f->cmd顧客参照);
    QCOMPARE(f->txt顧客名->text(), QString("山田商事"));
    // Changing the text has to drop the remembered code 1. If it did not, the question would name
    // 田中設計 while 山田商事 was deleted.
    f->txt顧客名->setText("田中設計");
    rec->clear();
    rec->answers = {vk::dlg::vbYes};
    click(f, f->cmd一括削除1);
    QCOMPARE(count("顧客マスタ", "where code = 1"), 1);
    QCOMPARE(count("顧客マスタ", "where code = 4"), 0);
}

void TestHosyu::namedCustomerWithoutNameOrMatch()
{
    Hosyu* f = openHosyu();
    QVERIFY(f);
    const QStringList before = dump(DataDB);
    // With the box empty there is a notice instead of a question, so no answer is queued.
    click(f, f->cmd一括削除1);
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(rec->last().text, QString("顧客名が指定されていません。確認してください"));
    QCOMPARE(rec->last().title, QString("入力注意"));
    // Retried for a while, since the focus may only arrive once the event loop has run.
    QTRY_VERIFY(f->txt顧客名->hasFocus());

    // A name no customer has: asked, nothing deleted, nothing told.
    rec->clear();
    f->txt顧客名->setText("存在しない会社 ");
    rec->answers = {vk::dlg::vbYes};
    click(f, f->cmd一括削除1);
    // Only the question: with no row deleted, a completion notice would be false.
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(rec->last().text, QString("存在しない会社 の顧客情報、見積書 を削除します。よろしいですか"));
    QCOMPARE(dump(DataDB), before);

    // The name is taken as typed: a trailing blank is no match.
    rec->clear();
    // Customer 1 is stored as 山田商事 without the blank. Trimming the input would make this a match
    // and delete that customer.
    f->txt顧客名->setText("山田商事 ");
    rec->answers = {vk::dlg::vbYes};
    click(f, f->cmd一括削除1);
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(count("顧客マスタ", "where code = 1"), 1);
}

namespace {
// Answers as the recorder does; once a question has been answered, another
// program takes the data file and holds it.
class HeldAfterTheQuestion : public vk::dlg::Recorder {
public:
    // Off by default, so the class behaves as a plain recorder until a test asks for the hold.
    bool holdOnAnswer = false;
    // Owns the hold on the file: resetting the pointer lets the file go again.
    std::unique_ptr<vktest::FileHeld> held;
    int messageBox(const vk::dlg::MessageBoxCall& call) override
    {
        // The base class records and answers first, so the file is still free while the question
        // is up and is taken just before the screen goes on with the delete.
        const int answer = Recorder::messageBox(call);
        // Only a yes/no question triggers the hold, not the notices, and an existing hold is not
        // taken a second time.
        if (call.yesNo() && holdOnAnswer && !held)
            held = std::make_unique<vktest::FileHeld>(DataFile);
        return answer;
    }
};
}  // namespace

void TestHosyu::namedCustomerUnderAnotherProgramsLock_data()
{
    QTest::addColumn<QString>("how");    // how the customer is named
    QTest::addColumn<bool>("heldFirst");  // held before the click, or after the question
    QTest::newRow("typed, held before") << "typed" << true;
    QTest::newRow("typed, held after the question") << "typed" << false;
    QTest::newRow("chosen in the lookup, held before") << "lookup" << true;
}

void TestHosyu::namedCustomerUnderAnotherProgramsLock()
{
    // Another program holds the data file: the delete cannot read the
    // customer master. That is told, naming the file, never taken for "no
    // such customer"; nothing is deleted.
    QFETCH(QString, how);
    QFETCH(bool, heldFirst);
    // Emptied before the new recorder is made. A single reset(new ...) would construct the new one
    // while the old one still existed, and the old destructor would run last.
    rec.reset();
    // The plain pointer gives access to the members of the derived class; rec owns the object.
    auto* recorder = new HeldAfterTheQuestion;
    rec.reset(recorder);
    if (how == "lookup") {
        vk::com::RegisterClass("PrjCustFind.ClsCustFind", [] { return new CustFindStandIn; });
        CustFindStandIn::answer = "1";
    }
    Hosyu* f = openHosyu();
    QVERIFY(f);
    const QStringList before = dump(DataDB);
    // The customer is named while the file is still free, because the lookup's answer has to be
    // turned into a name from the customer master.
    if (how == "lookup")
        click(f, f->cmd顧客参照);
    else
        f->txt顧客名->setText("山田商事");
    QCOMPARE(f->txt顧客名->text(), QString("山田商事"));
    // SQLite waits up to this many milliseconds for a lock before it gives up. It applies to this
    // connection and keeps the failing click short.
    QVERIFY(vktest::DataExec("PRAGMA busy_timeout = 50"));
    if (heldFirst)
        recorder->held = std::make_unique<vktest::FileHeld>(DataFile);
    else
        recorder->holdOnAnswer = true;
    recorder->answers = {vk::dlg::vbYes};
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("locked"));
    click(f, f->cmd一括削除1);
    // Proves that the file really was held. In the row "held after the question" it also proves
    // that the question came up.
    QVERIFY(recorder->held && recorder->held->ok());
    // Released before the dump below, which has to read the same file.
    recorder->held.reset();

    // Asked first unless the typed name could not even be looked up.
    const bool asked = how == "lookup" || !heldFirst;
    // A typed name is looked up before the question, so with the file already held there is only
    // the error: 1 message. With a chosen customer, or a file held later, the question comes
    // first: 2.
    QCOMPARE(recorder->messages.size(), asked ? 2 : 1);
    if (asked)
        QVERIFY(recorder->messages.first().yesNo());
    const vk::dlg::MessageBoxCall& told = recorder->last();
    QCOMPARE(told.text, QString("山田商事の顧客情報、見積書を削除できませんでした。\n"
                                "ファイル %1 は使用できません。\n"
                                "ほかのプログラムが使用中です。しばらくしてからやり直してください。")
                            .arg(QDir::toNativeSeparators(DataFile)));
    QCOMPARE(told.title, QString("データベースエラー"));
    QCOMPARE(told.icon(), int(vk::dlg::vbExclamation));
    QCOMPARE(dump(DataDB), before);

    // Once the file is free again, the same click deletes the customer.
    recorder->clear();
    // Without this the next Yes would take the file again and the retry would fail like the first
    // click.
    recorder->holdOnAnswer = false;
    recorder->answers = {vk::dlg::vbYes};
    click(f, f->cmd一括削除1);
    QCOMPARE(recorder->last().text, QString("山田商事の顧客情報、見積書 を削除しました。"));
    QCOMPARE(count("顧客マスタ", "where code = 1"), 0);
}

void TestHosyu::lookupWithoutLibraryOrCustomer()
{
    Hosyu* f = openHosyu();
    QVERIFY(f);
    f->txt顧客名->setText("元の名前");
    click(f, f->cmd顧客参照);  // no library: nothing happens
    QCOMPARE(f->txt顧客名->text(), QString("元の名前"));
    QVERIFY(rec->messages.isEmpty());

    vk::com::RegisterClass("PrjCustFind.ClsCustFind", [] { return new CustFindStandIn; });
    // No code at all, a code that no customer has, and a text that is no number: each must leave
    // the name in the box alone.
    for (const QString& answer : {QString(), QString("99"), QString("abc")}) {
        CustFindStandIn::answer = answer;
        click(f, f->cmd顧客参照);
        QCOMPARE(f->txt顧客名->text(), QString("元の名前"));
    }
    // Three showings for three answers; the first click, made before the class was registered,
    // adds none.
    QCOMPARE(CustFindStandIn::shown, 3);
}

void TestHosyu::masterScreensClosedAfterADelete()
{
    Hosyu* f = openHosyu();
    QVERIFY(f);
    for (const char* name : {"Kokyaku", "syohin", "CodeMaster"})
        QVERIFY(vk::Forms::show(name));
    // No: nothing changed, the screens stay.
    rec->answers = {vk::dlg::vbNo};
    // The products button stands for the others here. It closes the customer and code list screens
    // as well, though their rows are not touched.
    click(f, f->cmd一括削除4);
    for (const char* name : {"Kokyaku", "syohin", "CodeMaster"})
        QVERIFY(vk::Forms::get(name));
    // A failed delete changes nothing either.
    QVERIFY(vktest::DataExec("create trigger keep_products before delete on 商品マスタ "
                             "begin select raise(abort, 'locked'); end"));
    rec->answers = {vk::dlg::vbYes};
    click(f, f->cmd一括削除4);
    for (const char* name : {"Kokyaku", "syohin", "CodeMaster"})
        QVERIFY(vk::Forms::get(name));
    // Removed so that the same button can succeed now; the three screens are still open from the
    // start of the test.
    QVERIFY(vktest::DataExec("drop trigger keep_products"));
    // Deleted: their rows are gone, so are the screens that showed them.
    rec->answers = {vk::dlg::vbYes};
    click(f, f->cmd一括削除4);
    for (const char* name : {"Kokyaku", "syohin", "CodeMaster"})
        QVERIFY2(!vk::Forms::get(name), name);
    // The maintenance screen that ran the delete and the main menu are not among the screens
    // closed.
    QVERIFY(vk::Forms::get("Hosyu"));
    QVERIFY(vk::Forms::get("FrmMainMenu"));
}

void TestHosyu::settingsScreensClosedAfterAReset_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("closed");
    QTest::addColumn<QStringList>("kept");
    // The settings screen shows the estimate counter that the estimate
    // deletes empty, and the estimate list the estimates; the reset deletes
    // the whole settings row with the standard paper and every layout row.
    const QStringList rows = {"JisyaInfo", "SetDenpyo", "SetPrnMA4", "SetPrnMA4F", "SetPrnMA5B", "SetPrnQ707"};
    // "closed" and "kept" together list the screens the test opens, so a screen missing from both
    // is not checked. Mitumori, the estimate screen, is kept in all four rows, the reset included.
    QTest::newRow("estimates") << "cmd一括削除2" << QStringList{"SettingInfo", "MitumoriList"}
                               << rows + QStringList{"Mitumori"};
    QTest::newRow("customers and estimates") << "cmd一括削除6" << QStringList{"SettingInfo", "MitumoriList"}
                                             << rows + QStringList{"Mitumori"};
    QTest::newRow("products") << "cmd一括削除4" << QStringList{}
                              << rows + QStringList{"SettingInfo", "MitumoriList", "Mitumori"};
    QTest::newRow("everything") << "cmd一括削除7" << rows + QStringList{"SettingInfo", "MitumoriList"}
                                << QStringList{"Mitumori"};
}

void TestHosyu::settingsScreensClosedAfterAReset()
{
    QFETCH(QString, button);
    QFETCH(QStringList, closed);
    QFETCH(QStringList, kept);
    // A stored layout with a title unlike the default. If anything of it outlived the reset, the
    // dialog opened at the end would show and store 旧タイトル.
    QVERIFY(vktest::DataExec("insert into 印刷フォーム (型番, タイトル1) values ('MA4F', '旧タイトル')"));
    Load自社情報();
    Hosyu* f = openHosyu();
    QVERIFY(f);
    for (const QString& name : closed + kept)
        QVERIFY2(vk::Forms::show(name), qPrintable(name));
    rec->answers = {vk::dlg::vbYes};
    click(f, f->findChild<QAbstractButton*>(button));
    // Makes sure the delete went through before the screens are judged; after a failure they would
    // stay open for another reason.
    QCOMPARE(rec->last().title, QString("削除の完了"));
    for (const QString& name : closed)
        QVERIFY2(!vk::Forms::get(name), qPrintable(name));
    for (const QString& name : kept)
        QVERIFY2(vk::Forms::get(name), qPrintable(name));
    // The company screen left open beside an emptied counter registers the
    // company's details only: the counter stays empty.
    if (kept.contains("JisyaInfo") && closed.contains("SettingInfo")) {
        // Reached by the two rows that delete estimates. The products row closes no SettingInfo,
        // and the reset closes JisyaInfo itself.
        rec->answers = {vk::dlg::vbYes};
        vk::Forms::get("JisyaInfo")->findChild<QAbstractButton*>("cmd登録")->click();
        QCOMPARE(vktest::Scalar("select 自社名 from 自社情報").toString(), QString("テスト商事"));
        // An empty counter gives 1. Had the company screen written back the number it was opened
        // with, the next one would be 105 again.
        QCOMPARE(GetSetMax番号("見積書番号", "Get", "").toLongLong(), 1LL);
    }
    // After the reset a layout dialog opens afresh: registered, it stores
    // its defaults, not the deleted row's title.
    if (closed.contains("SetPrnMA4F")) {
        // Only the reset row comes here. The dialog was closed by the delete, so this builds it
        // anew from a table without its row.
        vk::Form* d = vk::Forms::show("SetPrnMA4F");
        QVERIFY(d);
        rec->answers = {vk::dlg::vbYes};
        d->findChild<QAbstractButton*>("cmd登録")->click();
        QCOMPARE(vktest::Scalar("select タイトル1 from 印刷フォーム where 型番 = 'MA4F'").toString(),
                 QString("見積書"));
    }
}

void TestHosyu::menuCloseAndHints()
{
    Hosyu* f = openHosyu();
    QVERIFY(f);
    click(f, f->cmdHint2);
    QCOMPARE(HintFormName, QString("Hosyu"));
    QCOMPARE(HintCtlName, QString("cmdHint2"));
    QCOMPARE(HintFormTitle, QString("保守"));
    QVERIFY(vk::Forms::get("Hint"));
    // Unloaded so that the second hint button starts without a hint window left from the first.
    vk::Forms::unload(vk::Forms::get("Hint"));
    click(f, f->cmdHint1);
    QCOMPARE(HintCtlName, QString("cmdHint1"));
    QCOMPARE(f->SSTab1->currentIndex(), 0);

    vk::Form* menu = vk::Forms::get("FrmMainMenu");
    // Hidden first, so that its being visible afterwards is the button's doing.
    menu->hide();
    click(f, f->cmdメニュー);
    QVERIFY(menu->isVisible());
    QVERIFY(vk::Forms::get("Hosyu"));
    click(f, f->cmd閉じる);
    // Closing may finish only after the click has returned, so the check is retried. The menu
    // button, by contrast, leaves the screen loaded.
    QTRY_VERIFY(!vk::Forms::get("Hosyu"));
    QVERIFY(rec->messages.isEmpty());
}

// Supplies main() with the application object the widgets need. The .moc include below it is
// required because classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(TestHosyu)
#include "tst_hosyu.moc"
