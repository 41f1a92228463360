// The paper settings screen and the layout settings dialogs on a real data
// file, driven through their controls.
#include "core/ModVok.h"
#include "platform/input/Input.h"
#include "print/PrintRecord.h"
#include "print/SetDenpyo.h"
#include "print/SetPrn.h"
#include "support/PrintTest.h"
#include "../core_screens/ScreenTest.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QtTest>

using namespace vk::input;

// Drives the paper screen SetDenpyo and the ten layout dialogs of SetPrn through their buttons,
// boxes and double clicks, then checks three places against each other: the controls, the tables
// 自社情報 and 印刷フォーム, and the copies in memory, JisyaRec and PrnFormCache. Qt Test runs a slot once
// for each row that the slot of the same name ending in _data adds. rec_ answers message boxes and
// the font and colour dialogs and keeps a record of them, so its answers and handlers must be set
// before the click that needs them, because the click returns only after the button's work is
// done. Tests that expect an exact row count rely on 印刷フォーム being empty at the start.
class TestSettings : public vktest::SetPrnTest {
    Q_OBJECT
private slots:
    // SetDenpyo
    void denpyoShowsTheStoredPaper_data();
    void denpyoShowsTheStoredPaper();
    void denpyoRegister_data();
    void denpyoRegister();
    void denpyoRegisterOnEmptyTableAddsTheRow();
    void denpyoListRefusesTyping();
    void denpyoButtonsOpenTheirDialogs_data();
    void denpyoButtonsOpenTheirDialogs();

    // SetPrn
    void dialogOpensClearedAndRegistersDefaults();
    void emptyBoxesStoreAndNullsShow_data();
    void emptyBoxesStoreAndNullsShow();
    void readKeepsBoldWhenNullAndT1RoundTrips();
    void answerNoWritesNothingButReloadsCache();
    void readWithoutRowKeepsEditsAndClearStoresNothing();
    void fontPick();
    void colourPick();
    void wrongValuesAreRefused_data();
    void wrongValuesAreRefused();
    void refusedNumberStopsEveryCommand_data();
    void refusedNumberStopsEveryCommand();
    void failedRegisterIsShown();
    void members_data();
    void members();
};

// ---- SetDenpyo ------------------------------------------------------------------------

void TestSettings::denpyoShowsTheStoredPaper_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("stored") << QVariant("Q-707") << "Q-707";
    QTest::newRow("null") << QVariant() << "A4 Type A";
    // The dash is a marker for the test body, not a paper name: it makes the test delete the row
    // instead of updating it. A missing row and a null column must both show the first paper of
    // the list.
    QTest::newRow("no row") << QVariant("-") << "A4 Type A";
}

// Prepares the table first and opens the screen afterwards, because the stored paper is expected
// to be on show as soon as the screen opens.
void TestSettings::denpyoShowsTheStoredPaper()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    // The marker is tested before the null case; left to the last branch, the dash would be
    // written to the table as if it were a paper.
    if (stored == QVariant("-"))
        QVERIFY(vktest::DataExec("delete from 自社情報"));
    else if (stored.isNull())
        QVERIFY(vktest::DataExec("update 自社情報 set 見積書用紙 = null"));
    else
        QVERIFY(vktest::DataExec("update 自社情報 set 見積書用紙 = ?", {stored}));
    auto* f = qobject_cast<SetDenpyo*>(vk::Forms::show("SetDenpyo"));
    QVERIFY(f);
    QCOMPARE(f->cmb見積書用紙->text(), shown);
    QStringList items;
    for (int i = 0; i < f->cmb見積書用紙->count(); ++i)
        items << f->cmb見積書用紙->itemText(i);
    // The order counts as well as the names, since other tests choose by position: index 3 is A4
    // Type D, index 8 is A5 Type B and Q-707 comes last at 9.
    QCOMPARE(items, (QStringList{"A4 Type A", "A4 Type B", "A4 Type C", "A4 Type D", "A4 Type E", "A4 Type F",
                                 "A4 Type G", "A5 Type A", "A5 Type B", "Q-707"}));
}

void TestSettings::denpyoRegister_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QVariant>("storedBefore");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QVariant>("storedAfter");
    // What JisyaRec must hold afterwards. It differs from storedAfter in the null row, where the
    // column stays null but the record shows the default A4 Type A.
    QTest::addColumn<QString>("jisya");
    QTest::newRow("yes") << int(vk::dlg::vbYes) << QVariant("A4 Type B") << "Q-707" << QVariant("Q-707") << "Q-707";
    QTest::newRow("no") << int(vk::dlg::vbNo) << QVariant("A4 Type B") << "Q-707" << QVariant("A4 Type B")
                        << "A4 Type B";
    QTest::newRow("no, null stored") << int(vk::dlg::vbNo) << QVariant() << "A5 Type B" << QVariant()
                                     << "A4 Type A";
}

// Chooses a paper, presses register and checks both the table and JisyaRec. With No the table
// keeps its old value, yet JisyaRec is still refreshed from it: A4 Type B stored and Q-707 chosen
// leaves A4 Type B in both.
void TestSettings::denpyoRegister()
{
    QFETCH(int, answer);
    QFETCH(QVariant, storedBefore);
    QFETCH(QString, chosen);
    QFETCH(QVariant, storedAfter);
    QFETCH(QString, jisya);
    if (storedBefore.isNull())
        QVERIFY(vktest::DataExec("update 自社情報 set 見積書用紙 = null"));
    else
        QVERIFY(vktest::DataExec("update 自社情報 set 見積書用紙 = ?", {storedBefore}));
    auto* f = qobject_cast<SetDenpyo*>(vk::Forms::show("SetDenpyo"));
    QVERIFY(f);
    f->cmb見積書用紙->setCurrentIndex(f->cmb見積書用紙->findText(chosen));
    // A value that no row expects, so the last check passes only if the button really reloads the
    // record, after No as well as after Yes.
    JisyaRec.見積書用紙 = "stale";
    rec_->answers = {answer};
    QTest::mouseClick(f->cmd登録, Qt::LeftButton);
    QCOMPARE(rec_->messages.size(), 1);
    QCOMPARE(rec_->last().text, QString("伝票設定 を登録します。よろしいですか"));
    QCOMPARE(rec_->last().title, QString("登録の確認"));
    // The default button is Yes, so a user who just presses Enter registers.
    QCOMPARE(rec_->last().defaultAnswer(), int(vk::dlg::vbYes));
    const QVariant after = vktest::Scalar("select 見積書用紙 from 自社情報");
    // Nullness is compared on its own because a null variant also turns into an empty text; the
    // text comparison alone could not tell null from an empty string.
    QCOMPARE(after.isNull(), storedAfter.isNull());
    QCOMPARE(after.toString(), storedAfter.toString());
    // Registering over an existing row must change that row and not add a second one.
    QCOMPARE(vktest::Scalar("select count(*) from 自社情報").toInt(), 1);
    QCOMPARE(JisyaRec.見積書用紙, jisya);
}

// With no row to update, registering has to insert one. Only the paper is filled in; the company
// name of the new row stays null.
void TestSettings::denpyoRegisterOnEmptyTableAddsTheRow()
{
    QVERIFY(vktest::DataExec("delete from 自社情報"));
    auto* f = qobject_cast<SetDenpyo*>(vk::Forms::show("SetDenpyo"));
    QCOMPARE(f->cmb見積書用紙->text(), QString("A4 Type A"));
    // Index 8 is A5 Type B, chosen because it differs from the A4 Type A shown by default, so the
    // stored value must come from the choice.
    f->cmb見積書用紙->setCurrentIndex(8);
    rec_->answers = {vk::dlg::vbYes};
    QTest::mouseClick(f->cmd登録, Qt::LeftButton);
    QCOMPARE(vktest::Scalar("select count(*) from 自社情報").toInt(), 1);
    QCOMPARE(vktest::Scalar("select 見積書用紙 from 自社情報").toString(), QString("A5 Type B"));
    QVERIFY(vktest::Scalar("select 自社名 from 自社情報").isNull());
    QCOMPARE(JisyaRec.見積書用紙, QString("A5 Type B"));
}

// The list may be changed by choosing only: letters, Delete and Backspace all leave the chosen
// entry at index 3 as it was. Otherwise a paper name outside the list could be registered.
void TestSettings::denpyoListRefusesTyping()
{
    auto* f = qobject_cast<SetDenpyo*>(vk::Forms::show("SetDenpyo"));
    f->cmb見積書用紙->setCurrentIndex(3);
    f->cmb見積書用紙->setFocus();
    QTest::keyClicks(f->cmb見積書用紙, "xyz");
    QTest::keyClick(f->cmb見積書用紙, Qt::Key_Delete);
    QTest::keyClick(f->cmb見積書用紙, Qt::Key_Backspace);
    QCOMPARE(f->cmb見積書用紙->text(), QString("A4 Type D"));
}

// The button's object name is what the test searches by, so renaming a control breaks its row. The
// numbering of the buttons doesn't follow the layout letters: CSCmdBtn4 opens A5 Type A, while
// CSCmdBtn5 goes on with A4 Type E.
void TestSettings::denpyoButtonsOpenTheirDialogs_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("MA4") << "cmdMA4" << "A4 Type A" << "SetPrnMA4";
    QTest::newRow("MA4B") << "CSCmdBtn1" << "A4 Type B" << "SetPrnMA4B";
    QTest::newRow("MA4C") << "CSCmdBtn2" << "A4 Type C" << "SetPrnMA4C";
    QTest::newRow("MA4D") << "CSCmdBtn3" << "A4 Type D" << "SetPrnMA4D";
    QTest::newRow("MA5") << "CSCmdBtn4" << "A5 Type A" << "SetPrnMA5";
    QTest::newRow("MA4E") << "CSCmdBtn5" << "A4 Type E" << "SetPrnMA4E";
    QTest::newRow("MA4F") << "CSCmdBtn6" << "A4 Type F (単価見積書)" << "SetPrnMA4F";
    QTest::newRow("Q707") << "CSCmdBtn7" << "Q707" << "SetPrnQ707";
    QTest::newRow("MA5B") << "CSCmdBtn8" << "A5 Type B" << "SetPrnMA5B";
    QTest::newRow("MA4G") << "CSCmdBtn9" << "A4 Type G (単価見積書)" << "SetPrnMA4G";
}

void TestSettings::denpyoButtonsOpenTheirDialogs()
{
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, dialog);
    auto* f = qobject_cast<SetDenpyo*>(vk::Forms::show("SetDenpyo"));
    auto* b = f->findChild<QPushButton*>(button);
    QVERIFY(b);
    QCOMPARE(b->text(), caption);
    // Makes sure the dialog isn't loaded yet, so finding it after the click proves that this
    // button opened it.
    QVERIFY(!vk::Forms::get(dialog));
    QTest::mouseClick(b, Qt::LeftButton);
    vk::Form* d = vk::Forms::get(dialog);
    QVERIFY(d);
    QVERIFY(d->isVisible());
    QVERIFY(f->isVisible());
    // A second click brings the same dialog forward, unsaved edits kept.
    auto* sp = qobject_cast<SetPrn*>(d);
    // Works as a marker: a second click that loaded the dialog again or read the row again would
    // put another title here.
    sp->txtタイトル1->setText("編集中");
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(vk::Forms::get(dialog), d);
    QCOMPARE(sp->txtタイトル1->text(), QString("編集中"));
}

// ---- SetPrn ----------------------------------------------------------------------------

void TestSettings::dialogOpensClearedAndRegistersDefaults()
{
    SetPrn* d = openDialog("SetPrnMA4B");
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QString("見積書　A4 Type B"));
    QCOMPARE(d->txtタイトル1->text(), QString("見積書"));
    // Nothing is selected after a clear, yet the register below stores 右; no choice counts as
    // right.
    QVERIFY(!d->Opt左->isChecked() && !d->Opt中央->isChecked() && !d->Opt右->isChecked());
    QCOMPARE(d->numTM->value().toInt(), 0);
    QCOMPARE(d->numLM->value().toInt(), 0);
    QCOMPARE(d->numT1->value().toInt(), 0);
    // T1 is hidden in this layout but still takes part in reading and registering, as the stored 0
    // further down shows.
    QVERIFY(!d->numT1->isVisible());
    QCOMPARE((QStringList{d->txt自社名サイズ->text(), d->txt自社情報サイズ->text(), d->txt顧客名サイズ->text(),
                          d->txt顧客情報サイズ->text()}),
             (QStringList{"16", "12", "16", "11"}));
    for (ImText* t : {d->txt自社名フォント, d->txt自社情報フォント, d->txt顧客名フォント, d->txt顧客情報フォント})
        QCOMPARE(t->text(), QString("ＭＳ Ｐ明朝"));
    QVERIFY(!d->chk自社名太字->isChecked());
    QVERIFY(!d->chk顧客名太字->isChecked());
    QVERIFY(d->Chk自社情報印刷->isChecked());
    // Colours are kept as one number with red in the lowest byte: 52 + 80 * 256 + 71 * 65536 =
    // 4673588, the same colour as the swatch checked on the next line.
    QCOMPARE(d->num白紙罫線色->value().toLongLong(), 4673588LL);
    QCOMPARE(d->Pic罫線色->palette().color(QPalette::Window), QColor(52, 80, 71));
    QCOMPARE(d->numタイトル文字色->value().toLongLong(), 16777215LL);
    QCOMPARE(d->Pic罫線色->toolTip(), QString("ここをダブルクリックして色を指定"));
    QVERIFY(d->txt印鑑1->text().isEmpty());

    rec_->answers = {vk::dlg::vbYes};
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    QCOMPARE(rec_->last().text, QString("A4 Type B 伝票設定 を登録します。よろしいですか"));
    QCOMPARE(formRows(), 1);
    QCOMPARE(formField("MA4B", "タイトル1").toString(), QString("見積書"));
    QCOMPARE(formField("MA4B", "タイトル位置").toString(), QString("右"));
    QCOMPARE(formField("MA4B", "自社名サイズ").toDouble(), 16.0);
    QCOMPARE(formField("MA4B", "自社情報サイズ").toDouble(), 12.0);
    QCOMPARE(formField("MA4B", "顧客名サイズ").toDouble(), 16.0);
    QCOMPARE(formField("MA4B", "顧客情報サイズ").toDouble(), 11.0);
    QCOMPARE(formField("MA4B", "白紙罫線色").toLongLong(), 4673588LL);
    QCOMPARE(formField("MA4B", "タイトル文字色").toLongLong(), 16777215LL);
    QCOMPARE(formField("MA4B", "自社情報印刷").toInt(), 1);
    QCOMPARE(formField("MA4B", "自社名太字").toInt(), 0);
    QCOMPARE(formField("MA4B", "T1").toInt(), 0);
    QCOMPARE(formField("MA4B", "印鑑タイトル1").toString(), QString(""));
    // An untouched stamp box is stored as an empty string. The comparison above would also pass
    // for null, so this line is what tells them apart.
    QVERIFY(!formField("MA4B", "印鑑タイトル1").isNull());
    QVERIFY(formField("MA4B", "タイトル2").isNull());  // fields the dialog does not write
    // The cache slot of the layout holds what was stored.
    QCOMPARE(PrnFormCache[1].型番, QString("MA4B"));
    QCOMPARE(PrnFormCache[1].自社情報サイズ, 12.0);
}

// An empty size box and a null size column have separate defaults, and neither set equals the
// values of a cleared dialog (16, 12, 16, 11). For 顧客情報 the two differ: an empty box is stored as
// 11, but a null column is shown as 12.
void TestSettings::emptyBoxesStoreAndNullsShow_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<double>("storedForEmpty");
    QTest::addColumn<QString>("shownForNull");
    QTest::newRow("自社名") << "自社名" << 14.0 << "14";
    QTest::newRow("自社情報") << "自社情報" << 12.0 << "12";
    QTest::newRow("顧客名") << "顧客名" << 14.0 << "14";
    QTest::newRow("顧客情報") << "顧客情報" << 11.0 << "12";
}

// Goes both ways for one group of boxes: first empty boxes are registered and read back, then null
// and 0 are put straight into the table and read.
void TestSettings::emptyBoxesStoreAndNullsShow()
{
    QFETCH(QString, group);
    QFETCH(double, storedForEmpty);
    QFETCH(QString, shownForNull);
    SetPrn* d = openDialog("SetPrnMA4B");
    // The control names are built from the group name, so the boxes must keep the pattern txt,
    // group, サイズ or フォント.
    auto* size = d->findChild<ImText*>("txt" + group + "サイズ");
    auto* font = d->findChild<ImText*>("txt" + group + "フォント");
    QVERIFY(size && font);
    size->setText("");
    font->setText("");
    rec_->answers = {vk::dlg::vbYes};
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    const QByteArray sizeField = (group + "サイズ").toUtf8();
    const QByteArray fontField = (group + "フォント").toUtf8();
    QCOMPARE(formField("MA4B", sizeField).toDouble(), storedForEmpty);
    // An empty font has no default when registered: it becomes null and reads back as an empty
    // box, while an empty size is replaced by a number.
    QVERIFY(formField("MA4B", fontField).isNull());
    QTest::mouseClick(d->cmd読込, Qt::LeftButton);
    QCOMPARE(size->text(), QString::number(storedForEmpty));
    QCOMPARE(font->text(), QString(""));
    // Null and 0 in the row show the read default.
    for (const QVariant& v : {QVariant(), QVariant(0)}) {
        // A column name can't be bound as a parameter, so it is put into the statement as a quoted
        // identifier and only the value is bound. No condition is needed because the table holds a
        // single row here.
        QVERIFY(vktest::DataExec(QString("update 印刷フォーム set \"%1\" = ?").arg(group + "サイズ"), {v}));
        // Overwrites the box so that a read which left it alone would be noticed; otherwise the
        // text from the round before could pass.
        size->setText("99");
        QTest::mouseClick(d->cmd読込, Qt::LeftButton);
        QCOMPARE(size->text(), shownForNull);
    }
}

void TestSettings::readKeepsBoldWhenNullAndT1RoundTrips()
{
    // A row with gaps and an odd value: the null title must show 見積書, the unknown position その他
    // must select 右, and the null print flag must leave its box ticked. Margins may be negative.
    QVERIFY(vktest::DataExec("insert into 印刷フォーム (型番, タイトル1, タイトル位置, T1, TM, LM, 自社名サイズ, "
                             "自社名太字, 顧客名太字, 自社情報印刷) values ('MA4B', null, 'その他', 33, 15, -4, "
                             "10.5, null, null, null)"));
    SetPrn* d = openDialog("SetPrnMA4B");
    QCOMPARE(d->txtタイトル1->text(), QString("見積書"));
    QVERIFY(d->Opt右->isChecked());
    QCOMPARE(d->numT1->value().toInt(), 33);
    QCOMPARE(d->numTM->value().toInt(), 15);
    QCOMPARE(d->numLM->value().toInt(), -4);
    QCOMPARE(d->txt自社名サイズ->text(), QString("10.5"));
    QVERIFY(d->Chk自社情報印刷->isChecked());
    QVERIFY(!d->chk自社名太字->isChecked());
    // Null bold flags leave the boxes as they were.
    d->chk自社名太字->setChecked(true);
    // Both boxes are ticked by hand after opening, so if the read treated null as off they would
    // be cleared here.
    d->chk顧客名太字->setChecked(true);
    QTest::mouseClick(d->cmd読込, Qt::LeftButton);
    QVERIFY(d->chk自社名太字->isChecked());
    QVERIFY(d->chk顧客名太字->isChecked());
    // Registering after a read writes back the hidden T1 that was read, and 10.5 survives.
    rec_->answers = {vk::dlg::vbYes};
    // Writes the whole screen back over the row: the hidden T1 keeps 33, the company name's null
    // bold flag becomes 1 because its box is ticked, and the unknown position is replaced by 右.
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    QCOMPARE(formField("MA4B", "T1").toInt(), 33);
    QCOMPARE(formField("MA4B", "自社名サイズ").toDouble(), 10.5);
    QCOMPARE(formField("MA4B", "自社名太字").toInt(), 1);
    QCOMPARE(formField("MA4B", "タイトル位置").toString(), QString("右"));
    // After a clear T1 goes back to 0.
    QTest::mouseClick(d->cmdクリア, Qt::LeftButton);
    // Registers once more so that the effect of the clear on the hidden T1 can be seen in the
    // table. The row is updated again, so the count stays at 1.
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    QCOMPARE(formField("MA4B", "T1").toInt(), 0);
    QCOMPARE(formRows(), 1);
}

void TestSettings::answerNoWritesNothingButReloadsCache()
{
    // The stored title differs from the edited one, so table and cache can each be seen to hold
    // the old text and not the one on screen.
    QVERIFY(vktest::DataExec("insert into 印刷フォーム (型番, タイトル1) values ('MA4B', '旧')"));
    SetPrn* d = openDialog("SetPrnMA4B");
    d->txtタイトル1->setText("新");
    rec_->answers = {vk::dlg::vbNo};
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    QCOMPARE(formField("MA4B", "タイトル1").toString(), QString("旧"));
    QCOMPARE(PrnFormCache[1].タイトル1, QString("旧"));
}

// A read that finds no row changes nothing on screen, unlike a read that finds a row with null
// columns, which fills in defaults for some of them. A clear resets the boxes but neither asks nor
// touches the table.
void TestSettings::readWithoutRowKeepsEditsAndClearStoresNothing()
{
    SetPrn* d = openDialog("SetPrnMA4B");
    d->txtタイトル1->setText("編集");
    d->chk自社名太字->setChecked(true);
    QTest::mouseClick(d->cmd読込, Qt::LeftButton);
    QCOMPARE(d->txtタイトル1->text(), QString("編集"));
    QVERIFY(d->chk自社名太字->isChecked());
    d->chk顧客名太字->setChecked(true);
    d->Opt中央->setChecked(true);
    QTest::mouseClick(d->cmdクリア, Qt::LeftButton);
    QVERIFY(!d->chk自社名太字->isChecked());
    QVERIFY(!d->chk顧客名太字->isChecked());
    QVERIFY(!d->Opt中央->isChecked());
    QCOMPARE(d->txtタイトル1->text(), QString("見積書"));
    QCOMPARE(formRows(), 0);
    QVERIFY(rec_->messages.isEmpty());
}

void TestSettings::fontPick()
{
    SetPrn* d = openDialog("SetPrnMA4B");
    QFont seen;
    // Takes the place of the font dialog: the font comes in with the dialog's start values,
    // changes to it are the user's pick, and the return value tells OK (true) from Cancel (false).
    rec_->onFont = [&](QFont& f) {
        seen = f;
        f.setFamily("ＭＳ ゴシック");
        f.setPointSizeF(10.5);
        f.setBold(true);
        return true;
    };
    // A double click on either box of a pair opens the dialog, here the size box and further down
    // a font box, and the pick fills both boxes.
    dblClick(d->txt自社名サイズ);
    QCOMPARE(seen.family(), QString("ＭＳ Ｐ明朝"));
    QCOMPARE(seen.pointSizeF(), 16.0);
    QCOMPARE(d->txt自社名フォント->text(), QString("ＭＳ ゴシック"));
    QCOMPARE(d->txt自社名サイズ->text(), QString("10.5"));
    QVERIFY(d->chk自社名太字->isChecked());
    // The customer name's bold is never offered.
    dblClick(d->txt顧客名フォント);
    // The handler returned bold for this font too, so the box staying unticked shows that the pick
    // is ignored for it.
    QVERIFY(!d->chk顧客名太字->isChecked());
    QCOMPARE(d->txt顧客名サイズ->text(), QString("10.5"));

    // Cancel changes nothing, empty boxes included; the start values follow the table.
    d->txt顧客情報フォント->setText("");
    d->txt顧客情報サイズ->setText("");
    rec_->onFont = [&](QFont& f) {
        seen = f;
        return false;
    };
    dblClick(d->txt顧客情報フォント);
    QCOMPARE(seen.family(), QString("ＭＳ Ｐ明朝"));
    // An empty size box starts the dialog at 11, the value an empty box is stored as for this
    // group, and not at the 12 shown for a null column.
    QCOMPARE(seen.pointSizeF(), 11.0);
    QCOMPARE(d->txt顧客情報フォント->text(), QString(""));
    QCOMPARE(d->txt顧客情報サイズ->text(), QString(""));

    // A size that is no number does not open the dialog.
    int calls = 0;
    // Counts the calls, since a dialog that opened and was cancelled would leave the boxes looking
    // the same as one that never opened.
    rec_->onFont = [&](QFont&) {
        ++calls;
        return true;
    };
    d->txt自社情報サイズ->setText("abc");
    dblClick(d->txt自社情報フォント);
    QCOMPARE(calls, 0);
    QCOMPARE(d->txt自社情報サイズ->text(), QString("abc"));

    // The picked 10.5 is stored as 10.5.
    rec_->answers = {vk::dlg::vbYes};
    // Puts a valid size back first; with abc still in the box the register would be refused before
    // anything is stored.
    d->txt自社情報サイズ->setText("12");
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    QCOMPARE(formField("MA4B", "自社名サイズ").toDouble(), 10.5);
    QCOMPARE(formField("MA4B", "自社名フォント").toString(), QString("ＭＳ ゴシック"));
    QCOMPARE(PrnFormCache[1].自社名サイズ, 10.5);
}

void TestSettings::colourPick()
{
    SetPrn* d = openDialog("SetPrnMA4B");
    QColor seen;
    // Works like the font handler: the colour comes in as the start value, and the pick counts
    // only if true is returned.
    rec_->onColour = [&](QColor& c) {
        seen = c;
        c = QColor(1, 2, 3);
        return true;
    };
    dblClick(d->Picタイトル文字色);
    QCOMPARE(seen, QColor(255, 255, 255));  // starts from the swatch's own colour
    // Red is the lowest byte, so (1, 2, 3) gives 1 + 512 + 196608 = 197121, the number expected in
    // the table below. With the order reversed it would be 66051.
    QCOMPARE(d->numタイトル文字色->value().toLongLong(), 1 + 2 * 256 + 3 * 65536LL);
    QCOMPARE(d->Picタイトル文字色->palette().color(QPalette::Window), QColor(1, 2, 3));
    // The two colours are independent: picking the title colour must not move the line colour.
    QCOMPARE(d->num白紙罫線色->value().toLongLong(), 4673588LL);

    rec_->onColour = [&](QColor& c) {
        seen = c;
        // The colour is changed before Cancel is returned, so the check below fails if the
        // dialog's result is taken over without looking at the return value.
        c = QColor(9, 9, 9);
        return false;  // cancel
    };
    dblClick(d->Pic罫線色);
    QCOMPARE(seen, QColor(52, 80, 71));
    QCOMPARE(d->num白紙罫線色->value().toLongLong(), 4673588LL);

    rec_->answers = {vk::dlg::vbYes};
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    QCOMPARE(formField("MA4B", "タイトル文字色").toLongLong(), 197121LL);
    QCOMPARE(formField("MA4B", "白紙罫線色").toLongLong(), 4673588LL);
}

// Sizes are tried at the edges of 1 to 72 with at most one decimal: 0, 73 and 10.25 are refused,
// while 1, 72 and 10.5 pass. For the margins -99999 is still accepted and 100000 either side of
// zero is not.
void TestSettings::wrongValuesAreRefused_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("size text") << "txt自社名サイズ" << QVariant("abc") << false;
    QTest::newRow("size 0") << "txt自社情報サイズ" << QVariant("0") << false;
    QTest::newRow("size 73") << "txt顧客名サイズ" << QVariant("73") << false;
    QTest::newRow("size two decimals") << "txt顧客情報サイズ" << QVariant("10.25") << false;
    QTest::newRow("size 10.5") << "txt顧客情報サイズ" << QVariant("10.5") << true;
    QTest::newRow("size 72") << "txt自社名サイズ" << QVariant("72") << true;
    QTest::newRow("size 1") << "txt自社名サイズ" << QVariant("1") << true;
    QTest::newRow("margin too large") << "numTM" << QVariant(100000) << false;
    QTest::newRow("margin too small") << "numLM" << QVariant(-100000) << false;
    QTest::newRow("margin edge") << "numTM" << QVariant(-99999) << true;
}

void TestSettings::wrongValuesAreRefused()
{
    QFETCH(QString, box);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    SetPrn* d = openDialog("SetPrnMA4B");
    if (!setBox(d, box, value))
        QFAIL("no such box");
    // Yes is prepared for the refused rows as well, so an empty table afterwards can't be the
    // result of a No.
    rec_->answers = {vk::dlg::vbYes};
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    // Exactly one message in both cases: the confirmation if the value is accepted, the warning if
    // not. A refused value must therefore be caught before the user is asked to confirm.
    QCOMPARE(rec_->messages.size(), 1);
    if (accepted) {
        QCOMPARE(rec_->last().title, QString("登録の確認"));
        QCOMPARE(formRows(), 1);
    } else {
        QCOMPARE(rec_->last().title, QString("入力注意"));
        QVERIFY2(rec_->last().text.endsWith("が指定範囲外です。確認してください"), qPrintable(rec_->last().text));
        QCOMPARE(formRows(), 0);
        QVERIFY(d->isVisible());
    }
}

void TestSettings::refusedNumberStopsEveryCommand_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    // The last two characters are the letter O, not zeros, so the text only looks like 100.
    QTest::newRow("MA4B 上余白 letters") << "SetPrnMA4B" << "numTM" << "1OO";
    QTest::newRow("MA4 左余白 decimals") << "SetPrnMA4" << "numLM" << "2.5";
    // Uses MA4C because T1 is visible there; in MA4B it is hidden and nobody could type into it.
    // 100000 is one above 99999.
    QTest::newRow("MA4C T1 too large") << "SetPrnMA4C" << "numT1" << "100000";
}

// A number the dialog's box refuses, typed, then every command button shown
// (the dialogs have no function keys): each stops at the box and says why;
// nothing is stored, read over or cleared.
void TestSettings::refusedNumberStopsEveryCommand()
{
    QFETCH(QString, form);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    SetPrn* d = openDialog(form);
    QVERIFY(d);
    QVERIFY(screentest::activate(d));
    // An edited title shows whether a clear got through, as that would bring back 見積書. A register
    // that got through would show up as a row in the table.
    d->txtタイトル1->setText("新");
    auto* b = d->findChild<ImNumber*>(box);
    QVERIFY(b && b->isVisible());
    // Enough Yes answers that a command which wrongly reached its confirmation would go ahead and
    // be noticed.
    rec_->answers = {vk::dlg::vbYes, vk::dlg::vbYes, vk::dlg::vbYes};
    // Returns an empty text if every button behaved, otherwise the reason, which the next line
    // prints on failure.
    const QString why = screentest::PressEveryCommand(d, b, typed, *rec_);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE(formRows(), 0);
    QCOMPARE(d->txtタイトル1->text(), QString("新"));
    // Still open, so the close button was held back by the refused number as well.
    QVERIFY(d->isVisible());
}

void TestSettings::failedRegisterIsShown()
{
    // The row must exist beforehand: the trigger below fires on updates only, and without a row
    // the register would insert instead and succeed.
    QVERIFY(vktest::DataExec("insert into 印刷フォーム (型番, タイトル1) values ('MA4B', '旧')"));
    QVERIFY(vktest::DataExec("create trigger block before update on 印刷フォーム "
                             "begin select raise(abort, 'read-only medium'); end"));
    SetPrn* d = openDialog("SetPrnMA4B");
    d->txtタイトル1->setText("新");
    rec_->answers = {vk::dlg::vbYes};
    // Calls the register directly and not through the button, because its return value is part of
    // what is checked: false when the database refuses.
    QVERIFY(!d->Entry印刷設定());
    // The confirmation and then the error. The error text is a general one; the database's own
    // wording must not reach the user, and the old title stays in the table.
    QCOMPARE(rec_->messages.size(), 2);
    QVERIFY2(rec_->last().text.contains("データベースの処理に失敗しました。") && !rec_->last().text.contains("read-only"), qPrintable(rec_->last().text));
    QCOMPARE(formField("MA4B", "タイトル1").toString(), QString("旧"));
}

// One row for each layout dialog. The caption and the subject of the confirmation are separate
// texts and can't be derived from each other. Q707 alone stores neither position nor line colour,
// and the title colour is stored by MA4B, MA4C, MA4D, MA4E and MA5B.
void TestSettings::members_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<bool>("writesPosition");  // タイトル位置 and 白紙罫線色
    QTest::addColumn<bool>("writesTitleColour");
    QTest::addColumn<bool>("t1Visible");
    QTest::addColumn<bool>("stampsVisible");
    QTest::newRow("MA4") << "SetPrnMA4" << "MA4" << "見積書　A4 Type A" << "A4白紙 伝票設定" << true << false << false << true;
    QTest::newRow("MA4B") << "SetPrnMA4B" << "MA4B" << "見積書　A4 Type B" << "A4 Type B 伝票設定" << true << true << false << true;
    QTest::newRow("MA4C") << "SetPrnMA4C" << "MA4C" << "見積書　A4 Type C" << "A4 Type C 伝票設定" << true << true << true << true;
    QTest::newRow("MA4D") << "SetPrnMA4D" << "MA4D" << "見積書　A4 Type D" << "A4 Type D 伝票設定" << true << true << true << true;
    QTest::newRow("MA4E") << "SetPrnMA4E" << "MA4E" << "見積書　A4 Type E" << "A4 Type E 伝票設定" << true << true << true << true;
    QTest::newRow("MA4F") << "SetPrnMA4F" << "MA4F" << "見積書　A4白紙 Type F" << "A4 Type F 伝票設定" << true << false << false << false;
    QTest::newRow("MA4G") << "SetPrnMA4G" << "MA4G" << "見積書　A4白紙 Type G" << "A4 Type G 伝票設定" << true << false << false << false;
    QTest::newRow("MA5") << "SetPrnMA5" << "MA5" << "見積書　A5白紙 Type A" << "A5白紙 伝票設定" << true << false << false << false;
    QTest::newRow("MA5B") << "SetPrnMA5B" << "MA5B" << "見積書　A5" << "A5白紙 Type B 伝票設定" << true << true << true << false;
    QTest::newRow("Q707") << "SetPrnQ707" << "Q707" << "見積書 Q-707" << "Q-707 伝票設定" << false << false << true << true;
}

// Takes one layout through its whole life: open, register, close, open again. The flags of the row
// decide which controls are visible and which columns stay null.
void TestSettings::members()
{
    QFETCH(QString, form);
    QFETCH(QString, key);
    QFETCH(QString, caption);
    QFETCH(QString, subject);
    QFETCH(bool, writesPosition);
    QFETCH(bool, writesTitleColour);
    QFETCH(bool, t1Visible);
    QFETCH(bool, stampsVisible);
    SetPrn* d = openDialog(form);
    QVERIFY(d);
    QCOMPARE(d->objectName(), form);
    QCOMPARE(d->windowTitle(), caption);
    QCOMPARE(d->numT1->isVisible(), t1Visible);
    QCOMPARE(d->txt印鑑1->isVisible(), stampsVisible);
    // The position buttons are shown exactly where the position is stored, so one flag serves both
    // checks.
    QCOMPARE(d->Opt右->isVisible(), writesPosition);
    // Set even where the stamp boxes are hidden, since every layout stores the title whether or
    // not the user can see its box.
    d->txt印鑑1->setText("係");
    rec_->answers = {vk::dlg::vbYes};
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    QCOMPARE(rec_->last().text, subject + " を登録します。よろしいですか");
    QCOMPARE(formRows(), 1);
    QCOMPARE(formField(key, "印鑑タイトル1").toString(), QString("係"));
    // A column the layout doesn't write must stay null, not hold a default, so each flag is
    // compared with the column being filled.
    QCOMPARE(!formField(key, "タイトル位置").isNull(), writesPosition);
    QCOMPARE(!formField(key, "白紙罫線色").isNull(), writesPosition);
    QCOMPARE(!formField(key, "タイトル文字色").isNull(), writesTitleColour);
    // The register reloads this layout's cache slot.
    QCOMPARE(PrnFormCache[1].型番, key);
    QCOMPARE(PrnFormCache[1].印鑑タイトル1, QString("係"));
    // Closing unloads; the next opening reads the stored row afresh.
    QTest::mouseClick(d->cmd閉じる, Qt::LeftButton);
    // Waits with the event loop running, because the form need not be gone at the moment the click
    // returns.
    QTRY_VERIFY(!vk::Forms::get(form));
    // The old pointer must not be used after the dialog is unloaded, so it is replaced by the
    // newly opened one.
    d = openDialog(form);
    QCOMPARE(d->txt印鑑1->text(), QString("係"));
}

// Supplies the main function with a QApplication and runs the slots. The moc output is included
// after it because a class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
