// The estimate header: its keys, the customer block by name and by the
// lookup's code, the reset, the pick lists with their registration, the
// list-only boxes and the postal code.
#include "EstimateTest.h"
#include "support/ScreenTest.h"
#include "platform/com/ClassFactory.h"

#include <QClipboard>
#include <QFile>
#include <QPushButton>

using namespace esttest;
using M = Mitumori;

// A customer lookup that answers a fixed code.
class FakeCustFind : public QObject {
    Q_OBJECT
public:
    // Static because the screen gets its lookup objects from the registered factory, so the test
    // has no instance to set up. Both statics outlive a test, so a test that uses them must set
    // them first.
    static inline QString answer;
    static inline int shown = 0;
    Q_INVOKABLE void FormShow() { ++shown; }
    // The chosen code is handed over as the dynamic property pccode. An empty answer stands for a
    // lookup closed without a choice.
    Q_INVOKABLE void SetRetVal() { setProperty("pccode", answer); }
};

// Qt Test pairs a slot with its _data function by name and runs it once for each row, with
// cleanup() after every run. A new slot therefore starts from a fresh environment and cannot build
// on an earlier one.
class TestHeader : public vktest::EnvTest {
    Q_OBJECT
private slots:
    void cleanup();
    void headerKeys_data();
    void headerKeys();
    void customerByName();
    void customerByLookupCode();
    void resetTakesTheSettings();
    void codeListRegistration_data();
    void codeListRegistration();
    void enterFillsTheFirstEntryOnlyWhenEmpty_data();
    void enterFillsTheFirstEntryOnlyWhenEmpty();
    void listOnlyBoxesRefuseInput_data();
    void listOnlyBoxesRefuseInput();
    void postalCode();
    void headerBoxesShowTheirTexts();
};

namespace {

// An editable combo box or a grid can pass the focus to an inner widget, so a descendant of w
// counts as well as w itself. With no focused widget at all the answer is false.
bool hasFocus(QWidget* w)
{
    QWidget* f = focused();
    return f && (f == w || w->isAncestorOf(f));
}

// Leaves the current box by giving the focus to another one, which sets off the leave step of the
// first. Pending events are processed before returning, so the caller can check the result at
// once.
void leaveBy(QWidget* to)
{
    to->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

// Replaces what the box holds: the old text is selected first, so the first typed character
// overwrites it. The keys go to focused(), because the widget that takes them may be a child of w.
// The box is not left here; follow with leaveBy() or a key.
void typeInto(QWidget* w, const QString& text)
{
    w->setFocus(Qt::TabFocusReason);
    // A combo box is not a QLineEdit, its text lives in an inner one. This needs an editable box,
    // since lineEdit() is null otherwise.
    if (auto* c = qobject_cast<QComboBox*>(w))
        c->lineEdit()->selectAll();
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->selectAll();
    typeText(focused(), text);
}

// Changes a row that is already there and inserts none, so a kcode and code pair without a row
// leaves the table as it was. The values are bound in the order of the question marks, not in that
// of the parameters.
bool setCode(const QString& kcode, const QString& code, const QVariant& name, int order)
{
    return vktest::DataExec("update コードマスタ set sname = ?, 表示順 = ? where kcode = ? and code = ?",
                            {name, order, kcode, code});
}

}  // namespace

void TestHeader::cleanup()
{
    // Puts an empty factory in place of the fake lookup, so later tests do not meet it. This
    // belongs here and not at the end of the test, because a failing QVERIFY returns from the test
    // early.
    vk::com::RegisterClass("PrjCustFind.ClsCustFind", {});
    EnvTest::cleanup();
}

void TestHeader::headerKeys_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    // Plain ints, because the key column is declared as int and Qt Test checks the type of the
    // data streamed into a row.
    const int enter = Qt::Key_Return, right = Qt::Key_Right, left = Qt::Key_Left;
    QTest::newRow("担当 Enter") << "cmb担当" << enter << "cmb顧客名";
    QTest::newRow("担当 Right") << "cmb担当" << right << "cmb顧客名";
    QTest::newRow("担当 Left") << "cmb担当" << left << "txt日付";
    QTest::newRow("顧客名 Enter") << "cmb顧客名" << enter << "cmb敬称";
    QTest::newRow("顧客名 Left") << "cmb顧客名" << left << "cmb担当";
    QTest::newRow("ランク Enter") << "cmbランク" << enter << "cmb顧客名";
    QTest::newRow("ランク Left") << "cmbランク" << left << "cmb担当";
    QTest::newRow("敬称 Enter") << "cmb敬称" << enter << "txt電話番号";
    QTest::newRow("敬称 Left") << "cmb敬称" << left << "cmb顧客名";
    QTest::newRow("有効期限 Enter") << "cmb有効期限" << enter << "cmb支払条件";
    QTest::newRow("有効期限 Left") << "cmb有効期限" << left << "txt納期";
    QTest::newRow("支払条件 Right") << "cmb支払条件" << right << "cmb受渡場所";
    QTest::newRow("支払条件 Left") << "cmb支払条件" << left << "cmb有効期限";
    QTest::newRow("受渡場所 Enter") << "cmb受渡場所" << enter << "txt納期";
    QTest::newRow("受渡場所 Left") << "cmb受渡場所" << left << "cmb支払条件";
    QTest::newRow("税区分 Enter") << "cmb税区分" << enter << "cmb税端数";
    QTest::newRow("税区分 Left") << "cmb税区分" << left << "Grid明細";
    // Enter, Right and Left all lead from the rounding box back to the tax class, so these two
    // boxes form a loop that is left by Left on the tax class, into the grid.
    QTest::newRow("税端数 Enter") << "cmb税端数" << enter << "cmb税区分";
    QTest::newRow("税端数 Right") << "cmb税端数" << right << "cmb税区分";
    QTest::newRow("税端数 Left") << "cmb税端数" << left << "cmb税区分";
    QTest::newRow("納期 Enter") << "txt納期" << enter << "txt件名";
    QTest::newRow("納期 Down") << "txt納期" << int(Qt::Key_Down) << "txt件名";
    QTest::newRow("納期 Up") << "txt納期" << int(Qt::Key_Up) << "txt住所2";
}

void TestHeader::headerKeys()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    Mitumori* f = openScreen();
    QVERIFY(f);
    // Some rows start or end in boxes for the terms, and a widget that is not visible cannot take
    // the keyboard focus. The panel is therefore opened for all rows.
    QTest::mouseClick(f->cmd支払条件, Qt::LeftButton);
    QVERIFY(f->Cn見積条件->isVisible());
    auto* src = f->findChild<QWidget*>(from);
    auto* dst = f->findChild<QWidget*>(to);
    QVERIFY(src && dst);
    src->setFocus(Qt::TabFocusReason);
    // Checks the starting point too, so a box that refuses the focus is not mistaken for a key
    // that goes the wrong way.
    QVERIFY(hasFocus(src));
    QTest::keyClick(focused(), Qt::Key(key));
    QVERIFY2(hasFocus(dst), qPrintable(focused() ? focused()->objectName() : QString("none")));
}

void TestHeader::customerByName()
{
    QVERIFY(addCustomer(1, "山田商店", "やまだ", false, "1000001", "東京都千代田区", "03-1111", "内税", "四捨五入", "御中"));
    Mitumori* f = openScreen();
    QVERIFY(f);
    // The value before the customer is read. It differs from the customer's 内税, so the later check
    // can only pass if the tax class was really replaced.
    QCOMPARE(f->cmb税区分->text(), QString("外税"));
    // Ticked by hand, against the customer's own false, so that reading the customer has something
    // to clear. The rank is set to see that it survives the emptied name further down.
    f->Chkクイック->setChecked(true);
    f->cmbランク->setText("B");

    typeInto(f->cmb顧客名, "山田商店");
    QTest::keyClick(focused(), Qt::Key_Return);
    QVERIFY(hasFocus(f->cmb敬称));
    QCOMPARE(f->txt顧客コード->text(), QString("1"));
    QCOMPARE(f->txt住所1->text(), QString("東京都千代田区"));
    QCOMPARE(f->txt郵便番号->text(), QString("1000001"));
    QCOMPARE(f->txt電話番号->text(), QString("03-1111"));
    QCOMPARE(f->cmb敬称->text(), QString("御中"));
    QCOMPARE(f->cmb税区分->text(), QString("内税"));
    QCOMPARE(f->cmb税端数->text(), QString("四捨五入"));
    QVERIFY(!f->Chkクイック->isChecked());

    // A name no customer has: the code goes, the other fields stay.
    typeInto(f->cmb顧客名, "新しいお客");
    leaveBy(f->txtふりがな);
    QVERIFY(f->txt顧客コード->text().isEmpty());
    QCOMPARE(f->txt住所1->text(), QString("東京都千代田区"));
    QCOMPARE(f->cmb顧客名->text(), QString("新しいお客"));

    // A name over 50 bytes is refused: nothing read, nothing erased, focus back.
    f->cmb担当->setText("担当者");
    // Twenty-six characters of two bytes make 52 bytes, two over the limit. The box is then
    // expected to hold 25 of them, exactly 50 bytes.
    typeInto(f->cmb顧客名, QString(26, QChar(0x3042)));
    leaveBy(f->txtふりがな);
    QVERIFY(hasFocus(f->cmb顧客名));
    QCOMPARE(f->cmb顧客名->text().size(), 25);
    QCOMPARE(f->txt住所1->text(), QString("東京都千代田区"));
    QCOMPARE(f->cmb担当->text(), QString("担当者"));

    // Emptied: the customer block, the person in charge and the code go; the
    // settings' tax class and rounding come back; quick flag and rank stay.
    f->cmb顧客名->lineEdit()->clear();
    leaveBy(f->txtふりがな);
    QVERIFY(f->txt住所1->text().isEmpty());
    QVERIFY(f->txt郵便番号->text().isEmpty());
    QVERIFY(f->cmb敬称->text().isEmpty());
    QVERIFY(f->cmb担当->text().isEmpty());
    QVERIFY(f->txt顧客コード->text().isEmpty());
    QCOMPARE(f->cmb税区分->text(), QString("外税"));
    QCOMPARE(f->cmb税端数->text(), QString("切り捨て"));
    QCOMPARE(f->cmbランク->text(), QString("B"));
    QVERIFY(!f->Chkクイック->isChecked());
}

void TestHeader::customerByLookupCode()
{
    // Two customers of one name; the lookup picks the second by its code.
    QVERIFY(addCustomer(5, "同名商事", "どうめい", true, "111", "住所その5", "05"));
    QVERIFY(addCustomer(9, "同名商事", "どうめい", true, "999", "住所その9", "09", "非課税", "切り上げ"));
    Mitumori* f = openScreen();
    QVERIFY(f);
    // Without a lookup library F4 changes nothing.
    f->txt住所1->setText("元の住所");
    // Nothing may have the focus yet, and then the key goes to the screen itself.
    QTest::keyClick(focused() ? focused() : f, Qt::Key_F4);
    QCOMPARE(f->txt住所1->text(), QString("元の住所"));
    QVERIFY(f->txt顧客コード->text().isEmpty());

    // Registered only now, as the F4 above has to find no lookup.
    vk::com::RegisterClass("PrjCustFind.ClsCustFind", [] { return new FakeCustFind; });
    FakeCustFind::shown = 0;
    FakeCustFind::answer = "9";
    // The focus starts outside the name box, so finding it there afterwards shows that the lookup
    // moved it.
    f->txt件名->setFocus();
    QTest::keyClick(focused(), Qt::Key_F4);
    QCOMPARE(FakeCustFind::shown, 1);
    QVERIFY(hasFocus(f->cmb顧客名));
    QCOMPARE(f->cmb顧客名->text(), QString("同名商事"));
    QCOMPARE(f->txt顧客コード->text(), QString("9"));
    QCOMPARE(f->txt住所1->text(), QString("住所その9"));
    QCOMPARE(f->cmb税区分->text(), QString("非課税"));
    // Leaving the name box does not read the other customer of that name.
    leaveBy(f->txtふりがな);
    QCOMPARE(f->txt顧客コード->text(), QString("9"));
    QCOMPARE(f->txt電話番号->text(), QString("09"));

    // A lookup closed without a choice leaves the header as it is.
    FakeCustFind::answer.clear();
    QTest::mouseClick(f->cmd顧客参照, Qt::LeftButton);
    // The count runs on from the reset above: one from F4 and one from this button.
    QCOMPARE(FakeCustFind::shown, 2);
    QCOMPARE(f->txt顧客コード->text(), QString("9"));
    QVERIFY(hasFocus(f->cmb顧客名));
}

void TestHeader::resetTakesTheSettings()
{
    QVERIFY(addCustomer(1, "快速", "かいそく", true));
    QVERIFY(vktest::DataExec("update 自社情報 set 税区分 = '内税', 税端数 = '切り上げ', 顧客クイック = 0"));
    // The update went straight to the database, so the settings are read again before the screen
    // opens and takes them over.
    Load自社情報();
    Mitumori* f = openScreen();
    QVERIFY(f);
    QCOMPARE(f->cmb税区分->text(), QString("内税"));
    QCOMPARE(f->cmb税端数->text(), QString("切り上げ"));
    QVERIFY(!f->Chkクイック->isChecked());
    QCOMPARE(items(f->cmb顧客名), QStringList({"快速"}));
    typeInto(f->cmb顧客名, "快速");
    leaveBy(f->txtふりがな);
    QCOMPARE(f->txt顧客コード->text(), QString("1"));
    // These two are filled so that the reset has something to empty.
    f->txt納期->setText("来週");
    f->txt件名->setText("件名");
    // No customer marked for the quick list any more: the names stay listed.
    QVERIFY(vktest::DataExec("update 顧客マスタ set クイック読込 = 0"));
    QTest::keyClick(focused(), Qt::Key_F9);
    QVERIFY(f->txt顧客コード->text().isEmpty());
    QVERIFY(f->cmb顧客名->text().isEmpty());
    QCOMPARE(items(f->cmb顧客名), QStringList({"快速"}));
    QCOMPARE(f->cmb税区分->text(), QString("内税"));
    // A new estimate starts without the last customer's delivery date.
    QVERIFY(f->txt件名->text().isEmpty());
    QVERIFY(f->txt納期->text().isEmpty());
    QVERIFY(hasFocus(f->txt伝票番号));
}

// The setting's name is not always the kcode: 担当 and 敬称 have a switch with 登録 at its end, the
// other three use the kcode itself. The last column says whether the typed text becomes a new row,
// not whether it is in the table afterwards.
void TestHeader::codeListRegistration_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("kcode");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("settingValue");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("registered");
    QTest::newRow("担当, new") << "cmb担当" << "担当" << "担当登録" << 1 << "田中" << true;
    QTest::newRow("担当, existing") << "cmb担当" << "担当" << "担当登録" << 1 << "既存" << false;
    QTest::newRow("担当, switch off") << "cmb担当" << "担当" << "担当登録" << 0 << "田中" << false;
    QTest::newRow("敬称, on") << "cmb敬称" << "敬称" << "敬称登録" << 1 << "殿下" << true;
    QTest::newRow("敬称, off") << "cmb敬称" << "敬称" << "敬称登録" << 0 << "殿下" << false;
    QTest::newRow("ランク") << "cmbランク" << "ランク" << "ランク" << 1 << "Z" << true;
    QTest::newRow("支払条件") << "cmb支払条件" << "支払条件" << "支払条件" << 1 << "月末締め" << true;
    // Not registered although its setting is 1, because the test deletes the rows of this kcode
    // first.
    QTest::newRow("受渡場所, no rows") << "cmb受渡場所" << "受渡場所" << "受渡場所" << 1 << "倉庫" << false;
}

void TestHeader::codeListRegistration()
{
    QFETCH(QString, box);
    QFETCH(QString, kcode);
    QFETCH(QString, setting);
    QFETCH(int, settingValue);
    QFETCH(QString, typed);
    QFETCH(bool, registered);
    QVERIFY(setCode(kcode, "01", "既存", 1));
    QVERIFY(setCode(kcode, "02", "二番", 2));
    // Comes after the two updates above, which would change nothing once the rows are gone.
    if (box == "cmb受渡場所")
        QVERIFY(vktest::DataExec("delete from コードマスタ where kcode = '受渡場所'"));
    QVERIFY(setSetting(setting, settingValue));
    Mitumori* f = openScreen();
    QVERIFY(f);
    QTest::mouseClick(f->cmd支払条件, Qt::LeftButton);
    auto* c = f->findChild<vk::input::ComboBox*>(box);
    QVERIFY(c);
    // Taken before typing, as the later comparison needs the list without the new entry.
    const QStringList before = items(c);
    typeInto(c, typed);
    leaveBy(f->txt件名);
    const int n = vktest::Scalar("select count(*) from コードマスタ where kcode = ? and sname = ?", {kcode, typed}).toInt();
    // An existing name is not registered again but must still be there once, so 既存 expects 1 while
    // its registered column is false. 田中 with the switch off expects 0.
    QCOMPARE(n, registered || typed == "既存" ? 1 : 0);
    QCOMPARE(c->text(), typed);  // the typed text stays in the box
    if (registered) {
        // A new row gets 99 as its order, behind the 1 and 2 set above, which agrees with its
        // place at the end of the box's list.
        QCOMPARE(vktest::Scalar("select 表示順 from コードマスタ where kcode = ? and sname = ?", {kcode, typed}).toInt(), 99);
        QCOMPARE(items(c), QStringList(before) << typed);
    } else {
        QCOMPARE(items(c), before);
    }
}

void TestHeader::enterFillsTheFirstEntryOnlyWhenEmpty_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("kcode");
    // Dropping the three characters of cmb leaves the kcode: cmb敬称 gives 敬称.
    for (const char* b : {"cmb敬称", "cmb担当", "cmb支払条件", "cmb受渡場所", "cmb有効期限"})
        QTest::newRow(b) << b << QString(b).mid(3);
}

void TestHeader::enterFillsTheFirstEntryOnlyWhenEmpty()
{
    QFETCH(QString, box);
    QFETCH(QString, kcode);
    // Empties the names but keeps the rows, since setCode() can only update. The two names set
    // next are then the only ones for this kcode.
    QVERIFY(vktest::DataExec("update コードマスタ set sname = null where kcode = ?", {kcode}));
    QVERIFY(setCode(kcode, "01", "一番", 1));
    QVERIFY(setCode(kcode, "02", "二番", 2));
    Mitumori* f = openScreen();
    QVERIFY(f);
    QTest::mouseClick(f->cmd支払条件, Qt::LeftButton);
    auto* c = f->findChild<vk::input::ComboBox*>(box);
    QVERIFY(c);
    c->setFocus(Qt::TabFocusReason);
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(c->text(), QString("一番"));
    // A chosen entry is kept.
    // (focus first: leaving an empty customer name empties the person in charge)
    c->setFocus(Qt::TabFocusReason);
    // Set without typing. The second entry is used because the first would look the same whether
    // it was kept or filled in again.
    c->setText("二番");
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(c->text(), QString("二番"));
}

void TestHeader::listOnlyBoxesRefuseInput_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("税区分") << "cmb税区分";
    QTest::newRow("税端数") << "cmb税端数";
    QTest::newRow("見積書用紙") << "cmb見積書用紙";
}

void TestHeader::listOnlyBoxesRefuseInput()
{
    QFETCH(QString, box);
    Mitumori* f = openScreen();
    QVERIFY(f);
    // Opens the registration panel, so that a box on it can take the focus and the keys.
    QTest::mouseClick(f->cmd登録, Qt::LeftButton);
    auto* c = f->findChild<vk::input::ComboBox*>(box);
    QVERIFY(c);
    const QString before = c->text();
    // An empty box would make the Backspace and Delete checks pass without proving anything.
    QVERIFY(!before.isEmpty());
    c->setFocus(Qt::TabFocusReason);
    QWidget* target = focused();
    // The cursor goes to the end for Backspace and to the start for Delete, so both keys have a
    // character they could remove.
    c->lineEdit()->setCursorPosition(before.size());
    typeText(target, "xyz");
    QTest::keyClick(target, Qt::Key_Backspace);
    c->lineEdit()->setCursorPosition(0);
    QTest::keyClick(target, Qt::Key_Delete);
    QGuiApplication::clipboard()->setText("貼り付け");
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
    // Text from an input method arrives as a commit and not as key presses, so refusing keys alone
    // would let it in. It is sent to the inner line edit and to the combo box, as either may
    // receive it.
    QInputMethodEvent ime(QString(), {});
    ime.setCommitString("変換");
    QCoreApplication::sendEvent(c->lineEdit(), &ime);
    QCoreApplication::sendEvent(c, &ime);
    QCOMPARE(c->text(), before);
    // A choice from the list still changes it.
    c->setCurrentIndex(1);
    QCOMPARE(c->text(), c->itemText(1));
}

void TestHeader::postalCode()
{
    // A dictionary left by an earlier run would hide the message expected below.
    QFile::remove(YubinFile);
    Mitumori* f = openScreen();
    QVERIFY(f);
    // Without a dictionary the lookup button says so and opens nothing.
    QTest::mouseClick(f->cmd郵便, Qt::LeftButton);
    QCOMPARE(env->rec->messages.size(), 1);
    QCOMPARE(env->rec->last().text, QString("郵便番号辞書がありません。確認してください。"));

    // The file appears while the screen is already open, so the screen has to look for it at the
    // time of the lookup and not just once on opening.
    QVERIFY(vktest::MakeYubinFile(YubinFile, {{"1000001", "東京都", "千代田区", "千代田"}}));
    typeInto(f->txt郵便番号, "1000001");
    leaveBy(f->txt住所2);
    // Prefecture, city and town joined without a space.
    QCOMPARE(f->txt住所1->text(), QString("東京都千代田区千代田"));
    // An address already typed stays.
    f->txt住所1->setText("自分で入力");
    typeInto(f->txt郵便番号, "1000001");
    leaveBy(f->txt住所2);
    QCOMPARE(f->txt住所1->text(), QString("自分で入力"));
    // A code not in the dictionary leaves the address empty.
    f->txt住所1->setText(QString());
    typeInto(f->txt郵便番号, "9999999");
    leaveBy(f->txt住所2);
    QVERIFY(f->txt住所1->text().isEmpty());
}

// The header row of the customer shows its boxes' texts whole and side by
// side: an honorific of five characters, the tax texts.
void TestHeader::headerBoxesShowTheirTexts()
{
    QVERIFY(setSetting("税計算", 1));
    Mitumori* f = openScreen();
    QVERIFY(f);
    const QList<QPair<QComboBox*, QString>> boxes = {
        {f->cmb敬称, "御担当者様"}, {f->cmb税区分, "非課税"}, {f->cmb税端数, "四捨五入"}};
    for (const auto& [box, text] : boxes) {
        // An empty string means that the text fits; otherwise it holds the reason, which becomes
        // the failure message.
        const QString fault = vktest::CheckShowsWhole(box, text);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    // Name, honorific and the tax panel stand one after the other on the page.
    QWidget* page = f->cmb顧客名->parentWidget();
    // geometry() is relative to a widget's parent, so these comparisons hold only while the three
    // have the same parent.
    const QRect name = f->cmb顧客名->geometry(), honorific = f->cmb敬称->geometry(), tax = f->Cn税処理->geometry();
    // right() is the last column inside the rectangle: a box at 0 with width 100 ends at 99, and
    // its neighbour may start at 100. The strict comparison thus allows touching but no overlap.
    QVERIFY(name.right() < honorific.left());
    QVERIFY(honorific.right() < tax.left());
    // Measured against the smallest width of the page, so the row still fits when the page is no
    // wider than that.
    QVERIFY(tax.right() < page->minimumWidth());
}

// Supplies main() with an application object. The moc file after it is needed because both
// Q_OBJECT classes are declared in this source file and not in a header.
QTEST_MAIN(TestHeader)
#include "tst_header.moc"
