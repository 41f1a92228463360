// The settings screen on a real data file: display rules, store rules, the
// era date box, the combo-box keys.
#include "ScreenTest.h"
#include "core/ModVok.h"
#include "core/SettingInfo.h"
#include "platform/input/Input.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>

using namespace screentest;

namespace {
// Column names, not box names. They go between double quotes into SQL, so each must match the
// table exactly. nullFieldsShowTheDefaults sets all 16 to Null and then expects 16 checked boxes,
// so a new check box on the screen needs an entry here and a higher count there.
const char* kSwitchFields[] = {"顧客登録", "担当登録", "商品登録", "敬称登録", "単位登録", "摘要登録",
                               "有効期限", "ランク",   "支払条件", "商品区分", "受渡場所", "顧客区分",
                               "税計算",   "顧客クイック", "粗利表示", "YubinLocalEriaSw"};
// Also the columns that refusedBoxStopsRegister compares before and after a refusal. A column
// missing from this list is not covered by that comparison.
const char* kOtherFields[] = {"税率", "税実施", "税率2", "年号", "小数使用", "見積書番号max",
                              "税区分", "税端数", "行金額端数", "YubinLocalEria"};

// Reads the stored value from the data file, past both the form and JisyaRec. There is no where
// clause, so it relies on 自社情報 holding a single row.
QVariant field(const char* name)
{
    return vktest::Scalar(QString("select \"%1\" from 自社情報").arg(QString::fromUtf8(name)));
}
}  // namespace

// Most tests take the same path: change the row with DataExec, call Load自社情報 where the global
// JisyaRec matters, open the form, act on it, then check the file through field() and the dialogs
// through rec. The row has to be ready before open(), because the form reads it while opening.
class TestSettingInfo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensOnceFromMenuShowingTheRow();
    void nullFieldsShowTheDefaults();
    void clearThenRegisterStoresTheClearedState();
    void noRowOpensClearedAndRegisterAddsOnlyTheSettings();
    void answerNoWritesNothingButReloads();
    void emptiedBoxesFollowTheirStoreRules();
    void valueOutsideAListIsKept();
    void dateBoxFollowsTheLoadedEra_data();
    void dateBoxFollowsTheLoadedEra();
    void typedEraDateIsStored();
    void typedRateIsTheNumberTypedOrRefused_data();
    void typedRateIsTheNumberTypedOrRefused();
    void refusedBoxStopsRegister_data();
    void refusedBoxStopsRegister();
    void listOnlyCombosRefuseTyping_data();
    void listOnlyCombosRefuseTyping();
    void tabOrderAndFieldMoves();
    void failedRegisterIsShownAndWritesNothing();
    void unreadableSettingsAfterRegisterAreKeptAndShown();
    void menuAndCloseButtons();

private:
    SettingInfo* open();
    std::unique_ptr<vktest::DataFolder> data;
    std::unique_ptr<vk::dlg::Recorder> rec;
};

// Runs before each test function and each data row, so no test sees a row changed by another. If
// the folder fails here, Qt Test skips the test body.
void TestSettingInfo::init()
{
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
    rec = std::make_unique<vk::dlg::Recorder>();
}

void TestSettingInfo::cleanup()
{
    // Released here and not left to init, because the assignments there build the new object
    // before dropping the old one. Without these resets two recorders and two data folders would
    // exist at once between tests.
    rec.reset();
    data.reset();
}

// Opens the screen through the menu button, as a user would. Returns null when the menu does not
// show, the form is missing or of another type, or it cannot be activated, so callers verify the
// pointer before using it.
SettingInfo* TestSettingInfo::open()
{
    auto* menu = vk::Forms::show("FrmMainMenu");
    if (!menu)
        return nullptr;
    child<QPushButton>(menu, "cmd設定")->click();
    auto* f = qobject_cast<SettingInfo*>(vk::Forms::get("SettingInfo"));
    if (f && !activate(f))
        return nullptr;
    return f;
}

void TestSettingInfo::opensOnceFromMenuShowingTheRow()
{
    // The values mostly differ from what a Null field shows (非課税 against 外税, 123 against 1), so a
    // box that ignored its column would be noticed.
    QVERIFY(vktest::DataExec("update 自社情報 set 税率 = 10, 税率2 = 8, 税実施 = '2019-10-01 00:00:00', "
                             "年号 = '西暦', 小数使用 = '数量', 見積書番号max = 123, 税区分 = '非課税', "
                             "税端数 = '切り捨て', 行金額端数 = '切り上げ', YubinLocalEria = '千葉県市川市', "
                             "YubinLocalEriaSw = 1, 粗利表示 = 0, 顧客登録 = 0, ランク = 1"));
    // Brings JisyaRec in line with the row just changed. The date box takes its style from the
    // loaded era, and the 2019/10/01 text below depends on it.
    Load自社情報();
    SettingInfo* f = open();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString());
    QCOMPARE(f->SSTab1->count(), 1);
    QCOMPARE(f->SSTab1->tabText(0), QString("設 定　"));
    QCOMPARE(f->txt税率->text(), QString("10"));
    QCOMPARE(f->txt税率2->text(), QString("8"));
    QCOMPARE(f->txt税実施->date(), QDate(2019, 10, 1));
    QCOMPARE(f->txt税実施->text(), QString("2019/10/01"));
    QCOMPARE(f->cmb年号->text(), QString("西暦"));
    QCOMPARE(f->cmb小数使用->text(), QString("数量"));
    QCOMPARE(f->txt見積番号max->text(), QString("123"));
    QCOMPARE(f->cmb税区分->text(), QString("非課税"));
    QCOMPARE(f->cmb税端数->text(), QString("切り捨て"));
    QCOMPARE(f->cmb行金額端数->text(), QString("切り上げ"));
    QCOMPARE(f->txtYubinEriaName->text(), QString("千葉県市川市"));
    QVERIFY(f->chkYubinEria->isChecked());
    QVERIFY(!f->Chk粗利表示->isChecked());
    QVERIFY(!f->chk顧客登録->isChecked());
    QVERIFY(f->chkランク->isChecked());
    QCOMPARE(f->cmb税区分->count(), 3);

    // Shown again: brought forward, nothing read again.
    f->txt税率->setValue(5);
    child<QPushButton>(vk::Forms::get("FrmMainMenu"), "cmd設定")->click();
    QCOMPARE(loadedCount("SettingInfo"), 1);
    // The 5 exists only in the box and the row still holds 10, so a second read of the row would
    // bring back 10.
    QCOMPARE(f->txt税率->text(), QString("5"));
}

void TestSettingInfo::nullFieldsShowTheDefaults()
{
    QStringList sets;
    for (const char* f : kSwitchFields)
        sets << QString("\"%1\" = null").arg(QString::fromUtf8(f));
    for (const char* f : kOtherFields)
        sets << QString("\"%1\" = null").arg(QString::fromUtf8(f));
    QVERIFY(vktest::DataExec("update 自社情報 set " + sets.join(", ")));
    SettingInfo* f = open();
    QVERIFY(f);
    for (QCheckBox* c : f->findChildren<QCheckBox*>())
        QVERIFY2(c->isChecked(), qPrintable(c->objectName()));  // Null shows checked, all 16
    // Guards the loop above, which would pass without checking anything if no boxes were found.
    QCOMPARE(f->findChildren<QCheckBox*>().size(), 16);
    QVERIFY(f->txt税率->value().isNull());
    QCOMPARE(f->txt税率->text(), QString());
    QVERIFY(f->txt税率2->value().isNull());
    QVERIFY(f->txt税実施->isNull());
    QCOMPARE(f->cmb年号->text(), QString("西暦"));
    QCOMPARE(f->cmb小数使用->text(), QString("しない"));
    QCOMPARE(f->txt見積番号max->text(), QString("1"));
    // The defaults for Null fields are not the cleared state: Null shows 外税 and 四捨五入 for the tax
    // boxes, while clearing gives 内税 and 切り上げ. Keep the two sets apart when changing either.
    QCOMPARE(f->cmb税区分->text(), QString("外税"));
    QCOMPARE(f->cmb税端数->text(), QString("四捨五入"));
    QCOMPARE(f->cmb行金額端数->text(), QString("四捨五入"));
    QCOMPARE(f->txtYubinEriaName->text(), QString());

    // Registered untouched: the counter stores 1, the empty boxes Null.
    f->cmd登録->click();
    // No answer was queued in rec, yet the values are stored: the recorder lets the register
    // question pass unless a test sets answers.
    QCOMPARE(field("見積書番号max").toInt(), 1);
    QVERIFY(field("税率").isNull());
    QVERIFY(field("税実施").isNull());
    QVERIFY(field("YubinLocalEria").isNull());
    QCOMPARE(field("税端数").toString(), QString("四捨五入"));
    QCOMPARE(field("敬称登録").toInt(), 1);
}

void TestSettingInfo::clearThenRegisterStoresTheClearedState()
{
    // Both switches start at 1 and the area name is filled, the opposite of the cleared state, so
    // the checks below can only pass if registering really wrote them.
    QVERIFY(vktest::DataExec("update 自社情報 set 自社名 = '会社', 見積書用紙 = 'A4 Type C', "
                             "YubinLocalEria = '千葉県', YubinLocalEriaSw = 1, 顧客クイック = 1"));
    SettingInfo* f = open();
    QVERIFY(f);
    QTest::mouseClick(f->cmdクリア, Qt::LeftButton);
    // Clearing asks nothing, so the single message counted after registering must come from the
    // register button.
    QVERIFY(rec->messages.isEmpty());
    QTest::mouseClick(f->cmd登録, Qt::LeftButton);
    QCOMPARE(rec->messages.size(), 1);  // the question only
    QCOMPARE(rec->last().text, QString("自社情報 を登録します。よろしいですか"));

    QCOMPARE(field("税区分").toString(), QString("内税"));
    QCOMPARE(field("税端数").toString(), QString("切り上げ"));
    QCOMPARE(field("行金額端数").toString(), QString("四捨五入"));
    QCOMPARE(field("年号").toString(), QString("西暦"));
    QCOMPARE(field("小数使用").toString(), QString("しない"));
    for (const char* s : {"顧客登録", "担当登録", "商品登録", "敬称登録", "単位登録", "摘要登録", "有効期限",
                          "ランク", "支払条件", "商品区分", "受渡場所", "顧客区分", "税計算"})
        QVERIFY2(field(s).toInt() == 1, s);
    // The Null test is needed because a Null QVariant also converts to 0. These three switches
    // must be stored as a real 0, since a Null would show as checked at the next opening.
    for (const char* s : {"顧客クイック", "粗利表示", "YubinLocalEriaSw"})
        QVERIFY2(!field(s).isNull() && field(s).toInt() == 0, s);
    for (const char* s : {"税率", "税実施", "税率2", "YubinLocalEria"})
        QVERIFY2(field(s).isNull(), s);
    QCOMPARE(field("見積書番号max").toInt(), 1);
    // The company fields and the paper are not the settings screen's.
    QCOMPARE(field("自社名").toString(), QString("会社"));
    QCOMPARE(field("見積書用紙").toString(), QString("A4 Type C"));
    // The settings record was reloaded.
    QCOMPARE(JisyaRec.税区分, QString("内税"));
    QCOMPARE(JisyaRec.税端数, QString("切り上げ"));
}

// With no row to read, the screen opens in the cleared state (内税, 切り上げ) and not with the Null
// defaults. Registering then inserts one row, and the columns this screen does not own stay Null.
void TestSettingInfo::noRowOpensClearedAndRegisterAddsOnlyTheSettings()
{
    QVERIFY(vktest::DataExec("delete from 自社情報"));
    SettingInfo* f = open();
    QVERIFY(f);
    QCOMPARE(f->cmb税区分->text(), QString("内税"));
    QCOMPARE(f->cmb税端数->text(), QString("切り上げ"));
    QVERIFY(!f->chk顧客クイック->isChecked());
    QCOMPARE(f->txt見積番号max->text(), QString("1"));
    f->cmd登録->click();
    QCOMPARE(vktest::Scalar("select count(*) from 自社情報").toInt(), 1);
    QCOMPARE(field("税区分").toString(), QString("内税"));
    QVERIFY(field("自社名").isNull());
    QVERIFY(field("見積書用紙").isNull());
    QVERIFY(field("見積書番号").isNull());
}

void TestSettingInfo::answerNoWritesNothingButReloads()
{
    SettingInfo* f = open();
    QVERIFY(f);
    f->cmb税区分->setText("内税");
    // A marker planted in the loaded record. It can only turn back into 外税 if the record is read
    // again after the answer No, while the 内税 chosen in the box must not reach the file.
    JisyaRec.税区分 = "stale";
    rec->answers = {vk::dlg::vbNo};
    f->cmd登録->click();
    QCOMPARE(field("税区分").toString(), QString("外税"));
    QCOMPARE(JisyaRec.税区分, QString("外税"));
}

void TestSettingInfo::emptiedBoxesFollowTheirStoreRules()
{
    // 57 is used because it differs from the 1 shown for a Null counter, so a counter left alone
    // can be told from one reset to its default.
    QVERIFY(vktest::DataExec("update 自社情報 set 見積書番号max = 57, 税率 = 10, 小数使用 = '数量＋単価', "
                             "YubinLocalEria = '千葉県市川市'"));
    SettingInfo* f = open();
    QVERIFY(f);
    // Emptied by keys: the counter, the rate, the area name.
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{f->txt見積番号max, f->txt税率, f->txtYubinEriaName}) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
    }
    // 小数使用 takes no typing, but Delete empties it.
    f->cmb小数使用->setFocus();
    // Delete removes the character to the right of the cursor, so it has to start at the front.
    // 数量＋単価 has five characters, hence five key presses.
    f->cmb小数使用->lineEdit()->setCursorPosition(0);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(f->cmb小数使用, Qt::Key_Delete);
    QCOMPARE(f->cmb小数使用->text(), QString());
    // Moving the focus leaves the last edited box before the button is pressed by key.
    f->cmd登録->setFocus();
    QTest::keyClick(f->cmd登録, Qt::Key_Space);

    QCOMPARE(field("見積書番号max").toInt(), 57);  // left unchanged
    QVERIFY(field("税率").isNull());
    QVERIFY(field("YubinLocalEria").isNull());
    // An emptied 小数使用 falls back to しない, unlike the rate and the area name, which become Null, and
    // the counter, which keeps its old number.
    QCOMPARE(field("小数使用").toString(), QString("しない"));
}

void TestSettingInfo::valueOutsideAListIsKept()
{
    // None of these three texts is a choice the screen offers. They must show as they are and
    // survive a register, so a combo that displayed only its own entries would lose stored data.
    QVERIFY(vktest::DataExec("update 自社情報 set 小数使用 = '小数あり', 税端数 = '五捨六入', 年号 = '皇紀'"));
    SettingInfo* f = open();
    QVERIFY(f);
    QCOMPARE(f->cmb小数使用->text(), QString("小数あり"));
    QCOMPARE(f->cmb税端数->text(), QString("五捨六入"));
    QCOMPARE(f->cmb年号->text(), QString("皇紀"));
    f->cmd登録->click();
    QCOMPARE(field("小数使用").toString(), QString("小数あり"));
    QCOMPARE(field("税端数").toString(), QString("五捨六入"));
    QCOMPARE(field("年号").toString(), QString("皇紀"));
}

void TestSettingInfo::dateBoxFollowsTheLoadedEra_data()
{
    QTest::addColumn<QVariant>("era");  // the loaded setting
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("caption");
    QTest::newRow("西暦") << QVariant("西暦") << "2019/10/01" << "2019年 10月";
    QTest::newRow("和暦") << QVariant("和暦") << "令和 01年10月01日" << "令和 01年 10月";
    // The invalid QVariant is bound as Null. The date box then uses the Japanese era, although the
    // 年号 combo shows 西暦 for the same field.
    QTest::newRow("unset") << QVariant() << "令和 01年10月01日" << "令和 01年 10月";
}

void TestSettingInfo::dateBoxFollowsTheLoadedEra()
{
    QFETCH(QVariant, era);
    QFETCH(QString, shown);
    QFETCH(QString, caption);
    QVERIFY(vktest::DataExec("update 自社情報 set 年号 = ?, 税実施 = '2019-10-01 00:00:00'", {era}));
    // JisyaRec is global and outlasts the data folder, so without this reset the era loaded by an
    // earlier row could still be there when the field is Null.
    JisyaRec = JisyaInfoRec{};  // a start with the field unset leaves the member unset
    Load自社情報();
    SettingInfo* f = open();
    QVERIFY(f);
    QCOMPARE(f->txt税実施->text(), shown);
    QCOMPARE(f->cmb年号->text(), era.isNull() ? QString("西暦") : era.toString());  // Null shows 西暦
    f->txt税実施->showCalendar();
    QCOMPARE(f->txt税実施->calendarCaption(), caption);
    f->txt税実施->calendarPopup()->hide();
    QCOMPARE(f->txt税実施->minDate(), QDate(1868, 9, 8));
    QCOMPARE(f->txt税実施->maxDate(), QDate(2099, 12, 31));
    // Era boxes are wider (2115 twips against 1545).
    QVERIFY(f->txt税実施->width() >= vk::input::twipsToPixels(era == QVariant("西暦") ? 1545 : 2115, f));

    // A date style registered now reaches the box only at the next clearing.
    f->cmb年号->setText(era == QVariant("西暦") ? "和暦" : "西暦");
    f->cmd登録->click();
    // Registering reloads the settings, but the open box keeps the style it was given.
    QCOMPARE(f->txt税実施->text(), shown);
    f->cmdクリア->click();
    f->txt税実施->setDate(QDate(2019, 10, 1));
    // Clearing also emptied the date, so it is set again to show the new style. The unset row goes
    // the same way as 和暦: the combo was switched to 西暦, and the text changes from 令和 to plain year
    // figures.
    QCOMPARE(f->txt税実施->text(), QString(era == QVariant("西暦") ? "令和 01年10月01日" : "2019/10/01"));
}

void TestSettingInfo::typedEraDateIsStored()
{
    QVERIFY(vktest::DataExec("update 自社情報 set 年号 = '和暦'"));
    Load自社情報();
    SettingInfo* f = open();
    QVERIFY(f);
    f->txt税実施->setFocus();
    f->txt税実施->selectAll();
    // The era letter and year are converted to a calendar year: R08 is 令和 8, and 2018 + 8 = 2026.
    typeText(f->txt税実施, "R08/12/16");
    QTest::keyClick(f->txt税実施, Qt::Key_Return);
    QVERIFY(f->txt税率2->hasFocus());
    QCOMPARE(f->txt税実施->text(), QString("令和 08年12月16日"));
    // Out of range: refused, the date stays.
    f->txt税実施->setFocus();
    f->txt税実施->selectAll();
    typeText(f->txt税実施, "2100/01/01");
    QTest::keyClick(f->txt税実施, Qt::Key_Return);
    // The year 2100 lies past the maximum of the box, so date() still gives the day accepted
    // before.
    QCOMPARE(f->txt税実施->date(), QDate(2026, 12, 16));
    // Registered with F-keys absent: the button.
    f->cmd登録->click();
    QCOMPARE(field("税実施").toString(), QString("2026-12-16 00:00:00"));
    QCOMPARE(JisyaRec.税実施.toDate(), QDate(2026, 12, 16));
    // A date typed and registered without leaving the box counts too.
    f->txt税実施->setFocus();
    f->txt税実施->selectAll();
    typeText(f->txt税実施, "H31.4.30");
    // Shows that nothing has made the box take over its text yet. Entry設定 is called directly, with
    // no click to move the focus, so it has to pick up the pending text itself. H31 is 1988 + 31 =
    // 2019.
    QVERIFY(f->txt税実施->hasFocus());
    QVERIFY(f->Entry設定(false));
    QCOMPARE(field("税実施").toString(), QString("2019-04-30 00:00:00"));
}

void TestSettingInfo::typedRateIsTheNumberTypedOrRefused_data()
{
    // The stored rate is 5; a rate typed and registered is stored as the
    // number typed, or refused with a message and the 5 kept.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("refused");
    // The number counts, not its spelling: 8.0 and 1e1 are whole numbers and pass, while 8.5 is
    // not whole and -5 is below 0.
    QTest::newRow("8.0") << "8.0" << 8 << false;
    QTest::newRow("8.5") << "8.5" << 5 << true;
    QTest::newRow("1e1") << "1e1" << 10 << false;
    QTest::newRow("-5") << "-5" << 5 << true;
    QTest::newRow("１０ full-width") << "１０" << 10 << false;
}

void TestSettingInfo::typedRateIsTheNumberTypedOrRefused()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(bool, refused);
    QVERIFY(vktest::DataExec("update 自社情報 set 税率 = 5, 税率2 = 5"));
    SettingInfo* f = open();
    QVERIFY(f);
    // Both rate boxes follow the same rules. The recorder is cleared for each, so the message
    // counts start from zero.
    for (vk::input::ImNumber* box : {f->txt税率, f->txt税率2}) {
        rec->clear();
        focusAndSelect(box);
        typeText(box, typed);
        QTest::keyClick(box, Qt::Key_Tab);
        // A refused rate keeps the box, as typed, until it is mended.
        QCOMPARE(box->hasFocus(), refused);
        // An accepted text is rewritten as the plain number, so 8.0 becomes 8 and full-width
        // digits become ordinary ones. A refused text stays exactly as typed.
        QCOMPARE(box->text(), refused ? typed : QString::number(stored));
        QCOMPARE(rec->messages.size(), refused ? 1 : 0);
        if (refused) {
            QVERIFY(rec->last().text.endsWith("0 から 99 までの整数を入力してください。"));
            // Mending is required before the loop goes on: a box still holding a refused text
            // would stop the register below.
            box->selectAll();
            typeText(box, "5");
            QTest::keyClick(box, Qt::Key_Tab);
            QVERIFY(!box->hasFocus());
            QCOMPARE(box->text(), QString("5"));
            QCOMPARE(rec->messages.size(), 1);
        }
    }
    f->cmd登録->click();
    QCOMPARE(field("税率").toDouble(), double(stored));
    QCOMPARE(field("税率2").toDouble(), double(stored));
    QCOMPARE(JisyaRec.税率, double(stored));
}

void TestSettingInfo::refusedBoxStopsRegister_data()
{
    // A value typed and 登録 clicked at once: the box is left first; a text
    // it refuses is said once, keeps the box, and nothing is stored (no
    // question, no old value stored under 登録).
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("mended");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QVariant>("stored");  // after the mended text is registered
    QTest::addColumn<bool>("realBox");     // the warning in a real modal box
    QTest::newRow("税率 8.5") << "txt税率" << "8.5" << "8" << "税率" << QVariant(8.0) << false;
    QTest::newRow("税率 8.5, real box") << "txt税率" << "8.5" << "8" << "税率" << QVariant(8.0) << true;
    // The typed text is a 5 followed by two letters O, not 500.
    QTest::newRow("税率2 letters") << "txt税率2" << "5OO" << "3" << "税率2" << QVariant(3.0) << false;
    QTest::newRow("税実施 no such day") << "txt税実施" << "2019/02/30" << "2019/10/01" << "税実施"
                                     << QVariant("2019-10-01 00:00:00") << false;
    QTest::newRow("見積書番号max too long") << "txt見積番号max" << "1234567" << "123" << "見積書番号max"
                                       << QVariant(123) << false;
}

void TestSettingInfo::refusedBoxStopsRegister()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, mended);
    QFETCH(QString, fieldName);
    QFETCH(QVariant, stored);
    QFETCH(bool, realBox);
    if (realBox)
        rec = std::make_unique<vktest::ModalRecorder>();
    QVERIFY(vktest::DataExec("update 自社情報 set 税率 = 5, 税率2 = 5"));
    const auto row = [] {
        QStringList values;
        for (const char* name : kOtherFields)
            values << field(name).toString();
        return values;
    };
    // Taken before the screen opens, so it holds the row as stored and shows any write made by a
    // refused click.
    const QStringList before = row();
    SettingInfo* f = open();
    QVERIFY(f);
    auto* b = f->findChild<vk::input::FieldBox*>(box);
    QVERIFY(b);
    focusAndSelect(b);
    typeText(b, typed);
    // The second click shows that a refusal does not wear off: the same text is refused again with
    // one more message, and it is not let through or dropped.
    for (int click = 1; click <= 2; ++click) {
        QTest::mouseClick(f->cmd登録, Qt::LeftButton);
        if (realBox)
            QVERIFY(activate(f));
        QCOMPARE(rec->messages.size(), click);  // the refusal, once for each click
        QVERIFY2(rec->last().text.startsWith("「" + typed + "」は入力できません。\n"), qPrintable(rec->last().text));
        QCOMPARE(rec->last().title, QString("入力注意"));
        // Waits, because the focus may come back only once events have been processed.
        QTRY_VERIFY(b->hasFocus());
        QCOMPARE(b->text(), typed);
        QCOMPARE(row(), before);
    }
    // So does every other command of the screen (menu, clear, close, delete,
    // hint).
    if (!realBox) {
        // An empty result means every command was held back; otherwise the text says what went
        // wrong. The form must still be open afterwards and no Hint form may have appeared.
        const QString why = PressEveryCommand(f, b, typed, *rec);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(row(), before);
        QCOMPARE(vk::Forms::get("SettingInfo"), static_cast<vk::Form*>(f));
        QVERIFY(!vk::Forms::get("Hint"));
    }
    // Mended, the same click asks and stores the number typed.
    b->selectAll();
    typeText(b, mended);
    // The commands pressed above added messages of their own, so the count is taken afresh.
    // Exactly one more is expected, the register question.
    const qsizetype said = rec->messages.size();
    QTest::mouseClick(f->cmd登録, Qt::LeftButton);
    if (realBox)
        QVERIFY(activate(f));
    QCOMPARE(rec->messages.size(), said + 1);
    QVERIFY(rec->last().text.contains("登録"));
    QCOMPARE(field(fieldName.toUtf8().constData()), stored);
}

void TestSettingInfo::listOnlyCombosRefuseTyping_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<bool>("deleteWorks");
    QTest::newRow("cmb年号") << "cmb年号" << false;
    QTest::newRow("cmb税区分") << "cmb税区分" << false;
    QTest::newRow("cmb税端数") << "cmb税端数" << false;
    QTest::newRow("cmb小数使用") << "cmb小数使用" << true;
}

void TestSettingInfo::listOnlyCombosRefuseTyping()
{
    QFETCH(QString, combo);
    QFETCH(bool, deleteWorks);
    SettingInfo* f = open();
    QVERIFY(f);
    auto* c = f->findChild<vk::input::ComboBox*>(combo);
    QVERIFY(c);
    const QString before = c->text();
    c->setFocus();
    // Put at the front so that there is text to the right of the cursor.
    c->lineEdit()->setCursorPosition(0);
    typeText(c, "abc漢");
    // Text committed by an input method arrives without key presses, so blocking keys alone would
    // not stop it.
    commitText(c->lineEdit(), "字");
    QTest::keyClick(c, Qt::Key_Backspace);
    QTest::keyClick(c, Qt::Key_Return);
    QCOMPARE(c->text(), before);
    c->lineEdit()->setCursorPosition(0);
    QTest::keyClick(c, Qt::Key_Delete);
    // Only 小数使用 loses its first character, for example しない becomes ない. The others keep their text.
    QCOMPARE(c->text(), deleteWorks ? before.mid(1) : before);
    if (!deleteWorks) {
        // Dropped whatever Shift, Ctrl and Alt.
        for (auto m : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
            QTest::keyClick(c, Qt::Key_Delete, m);
            QCOMPARE(c->text(), before);
        }
    }

    // The line rounding box has no key handling of its own.
    f->cmb行金額端数->setFocus();
    f->cmb行金額端数->lineEdit()->selectAll();
    typeText(f->cmb行金額端数, "x");
    // Typed text is accepted here, unlike in the four combos of the table.
    QCOMPARE(f->cmb行金額端数->text(), QString("x"));
}

void TestSettingInfo::tabOrderAndFieldMoves()
{
    SettingInfo* f = open();
    QVERIFY(f);
    // Compared as exact object names, including the mix of chk and Chk. cmb行金額端数 comes last, after
    // the command buttons, and not beside the other rounding box.
    const QStringList expected{"txt税率",        "txt税実施",    "txt税率2",       "cmb年号",      "chk顧客登録",
                               "chk担当登録",    "chk商品登録",  "chk敬称登録",    "chk単位登録",  "chk有効期限",
                               "chkランク",      "chk税計算",    "chk支払条件",    "Chk商品区分登録", "chk受渡場所",
                               "Chk顧客区分登録", "txt見積番号max", "Chk摘要登録",  "chk顧客クイック", "Chk粗利表示",
                               "cmb小数使用",    "cmb税区分",    "cmb税端数",      "chkYubinEria", "txtYubinEriaName",
                               "cmdメニュー",    "cmd登録",      "cmdクリア",      "cmd閉じる",    "cmd削除",
                               "cmdHint",        "cmb行金額端数"};
    QCOMPARE(tabChain(f->txt税率, expected.size()), expected);
    f->txt税率->setFocus();
    const QString rate = f->txt税率->text();
    typeText(f->txt税率, "150");  // beyond 99: refused, the box keeps its rate and the focus
    QTest::keyClick(f->txt税率, Qt::Key_Return);
    QCOMPARE(f->txt税率->text(), QString("150"));
    // While a text is refused the box holds two things: the text 150 as typed, and value() with
    // the last accepted rate.
    QCOMPARE(f->txt税率->value().toString(), rate);
    QCOMPARE(rec->messages.size(), 1);
    QVERIFY(f->txt税率->hasFocus());
    typeText(f->txt税率, rate);  // typed over the selected text
    QTest::keyClick(f->txt税率, Qt::Key_Return);
    QCOMPARE(rec->messages.size(), 1);
    QVERIFY(f->txt税実施->hasFocus());
    // Up and Down move between fields even in the date box, where they might be expected to step
    // the date.
    QTest::keyClick(f->txt税実施, Qt::Key_Down);
    QVERIFY(f->txt税率2->hasFocus());
    QTest::keyClick(f->txt税率2, Qt::Key_Up);
    QVERIFY(f->txt税実施->hasFocus());
    f->txt見積番号max->setFocus();
    f->txt見積番号max->selectAll();
    typeText(f->txt見積番号max, "-12345");
    QTest::keyClick(f->txt見積番号max, Qt::Key_Return);
    // The counter takes a negative number, unlike the rates, which stop at 0.
    QCOMPARE(f->txt見積番号max->text(), QString("-12345"));
    QVERIFY(f->Chk摘要登録->hasFocus());
    // The screen has no function keys.
    rec->clear();
    QTest::keyClick(f->Chk摘要登録, Qt::Key_F5);
    QTest::keyClick(f->Chk摘要登録, Qt::Key_Escape);
    QVERIFY(rec->messages.isEmpty());
    QVERIFY(vk::Forms::get("SettingInfo"));
}

void TestSettingInfo::failedRegisterIsShownAndWritesNothing()
{
    // Makes the database itself reject the update, so the failure comes from the store step and
    // not from a check in the form.
    QVERIFY(vktest::DataExec("create trigger no_update before update on 自社情報 "
                             "begin select raise(abort, 'settings update refused'); end"));
    SettingInfo* f = open();
    QVERIFY(f);
    // Clearing first makes the form differ from the row (内税 against 外税, empty rate against 10), so
    // a partly written update would show below.
    f->cmdクリア->click();
    f->cmd登録->click();
    // The question comes first, then the error. The database's own wording, here the trigger text,
    // must not reach the user.
    QCOMPARE(rec->messages.size(), 2);
    QVERIFY(rec->last().text.contains("データベースの処理に失敗しました。") && !rec->last().text.contains("refused"));
    QCOMPARE(rec->last().icon(), int(vk::dlg::vbExclamation));
    QCOMPARE(field("税区分").toString(), QString("外税"));
    QCOMPARE(field("税率").toInt(), 10);
    QCOMPARE(field("年号").toString(), QString("西暦"));
}

void TestSettingInfo::unreadableSettingsAfterRegisterAreKeptAndShown()
{
    QVERIFY(vktest::DataExec("update 自社情報 set 税率 = 10, 税計算 = 1, 顧客登録 = 1, 年号 = '和暦'"));
    // Fills JisyaRec with settings that can be recognised later, so a failed reload that wiped or
    // reset it would be seen.
    QVERIFY(Load自社情報());
    SettingInfo* f = open();
    QVERIFY(f);
    auto other = std::make_unique<vktest::FileHeld>(DataFile);
    QVERIFY(other->ok());
    // The file is held by another user, and a short wait of 50 milliseconds makes the read fail
    // quickly.
    QVERIFY(vktest::DataExec("PRAGMA busy_timeout = 50"));
    // Answering No skips the write but still reloads, so the reload is the only step left to fail.
    rec->answers = {vk::dlg::vbNo};
    f->cmd登録->click();
    // Lets go of the file before the checks, so a failing check does not leave it held.
    other.reset();

    QCOMPARE(rec->messages.size(), 2);
    QCOMPARE(rec->messages[1].title, QString("データベースエラー"));
    QCOMPARE(rec->messages[1].text, QString("自社情報を読込みできませんでした。\n"
                                            "ほかのプログラムが使用中です。しばらくしてからやり直してください。"));
    QCOMPARE(JisyaRec.税率, 10.0);
    QVERIFY(JisyaRec.税計算);
    QVERIFY(JisyaRec.顧客登録);
    QCOMPARE(JisyaRec.年号, QString("和暦"));
}

void TestSettingInfo::menuAndCloseButtons()
{
    SettingInfo* f = open();
    QVERIFY(f);
    auto* menu = vk::Forms::get("FrmMainMenu");
    // Hidden first, so that being visible afterwards can only come from the menu button. The
    // settings form stays open behind it.
    menu->hide();
    f->cmdメニュー->click();
    QVERIFY(menu->isVisible());
    QVERIFY(vk::Forms::get("SettingInfo"));
    f->cmd削除->click();  // no action on this screen
    QVERIFY(rec->messages.isEmpty());
    f->cmd閉じる->click();
    // Waits, because the form may leave the list of open forms only after events have been
    // processed.
    QTRY_VERIFY(!vk::Forms::get("SettingInfo"));
}

QTEST_MAIN(TestSettingInfo)
#include "tst_settinginfo.moc"
