// The code master screen on real files: opening on 単位, the 99 lines, the
// display order of Null and 0, register (99 rows, question, notice, empty
// category, nothing named, one transaction), emptied names, row delete,
// clicks and keys, and the category change with unsaved edits.
#include "../core_screens/ScreenTest.h"
#include "core/ModVok.h"
#include "masters/codemaster/CodeMaster.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QTableView>

using namespace screentest;
using C = CodeMaster;

namespace {

// Stores a category as the screen stores it: 99 rows, the named ones given.
bool StoreCategory(const QString& kcode, const QList<std::tuple<int, QString, QVariant>>& named)
{
    if (!vktest::DataExec("delete from コードマスタ where kcode = ?", {kcode}))
        return false;
    for (int n = 1; n <= 99; ++n) {
        QVariant name, order = 99;
        for (const auto& [code, text, place] : named)
            if (code == n) {
                name = text;
                order = place;
            }
        if (!vktest::DataExec("insert into コードマスタ (kcode, code, sname, 表示順) values (?, ?, ?, ?)",
                              {kcode, QString("%1").arg(n, 2, 10, QChar('0')), name, order}))
            return false;
    }
    return true;
}

C* openScreen()
{
    auto* menu = vk::Forms::show("FrmMainMenu");
    if (!menu)
        return nullptr;
    child<QPushButton>(menu, "cmdコード表")->click();
    auto* f = qobject_cast<C*>(vk::Forms::get("CodeMaster"));
    if (f && !activate(f))
        return nullptr;
    return f;
}

// The grid's lines as "code:name:order" for the named ones.
QStringList NamedLines()
{
    QStringList out;
    for (const auto& r : WorkDB.rows("select code, sname, 表示順 from wコードマスタ where sname is not null "
                                     "order by 行番号"))
        out << QString("%1:%2:%3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
    return out;
}

QStringList StoredNamed(const QString& kcode)
{
    QStringList out;
    for (const auto& r : DataDB.rows("select code, sname, 表示順 from コードマスタ where kcode = ? and sname is not null "
                                     "order by code",
                                     {kcode}))
        out << QString("%1:%2:%3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
    return out;
}

int StoredRows(const QString& kcode)
{
    return vktest::Scalar("select count(*) from コードマスタ where kcode = ?", {kcode}).toInt();
}

bool within(QWidget* control)
{
    QWidget* w = QApplication::focusWidget();
    return w && (w == control || control->isAncestorOf(w));
}

QPoint cellCentre(vk::grid::Grid* g, int row, int col)
{
    auto* v = g->splitView(g->splitOf(col));
    return v->visualRect(v->model()->index(row, col)).center();
}

void clickCell(vk::grid::Grid* g, int row, int col)
{
    QTest::mouseClick(g->splitView(g->splitOf(col))->viewport(), Qt::LeftButton, {}, cellCentre(g, row, col));
}

void typeName(C* f, int row, const QString& text, Qt::Key commit = Qt::Key_Tab)
{
    vk::grid::Grid* g = f->Gridコードマスタ;
    g->setFocus();
    g->setCurrentCell(row, C::cSname);
    if (text.isEmpty()) {  // typed over and rubbed out
        typeText(g->focusTarget(), "x");
        QTest::keyClick(g->focusTarget(), Qt::Key_Backspace);
    } else {
        for (int i = 0; i < text.size(); ++i)
            typeText(g->focusTarget(), text.mid(i, 1));
    }
    QTest::keyClick(g->focusTarget(), commit);
}

// Picks a category in the box and leaves it, as a person would.
void pickAndLeave(C* f, const QString& kcode)
{
    f->cmb区分->setFocus();
    f->cmb区分->setCurrentIndex(f->cmb区分->findText(kcode));
    f->cmd読込->setFocus(Qt::TabFocusReason);
}

}  // namespace

class TestCodeMaster : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensOnUnit();
    void categoryNeverSavedLoadsBlank();
    void displayOrderNullAndZero();
    void register99Rows_data();
    void register99Rows();
    void registerNeedsCategoryAndNames();
    void emptiedNameIsStoredNull();
    void failedRegisterKeepsCategoryAndLines();
    void rowDelete_data();
    void rowDelete();
    void clicksAndKeys();
    void categoryChangeWithUnsavedEdits_data();
    void categoryChangeWithUnsavedEdits();
    void keysBeforeLeavingTheBox();
    void refusedDisplayOrderIsNeverStored_data();
    void refusedDisplayOrderIsNeverStored();
    void leavingTheBoxKeepsEdits();
    void menuEscAndClose();

private:
    std::unique_ptr<vktest::DataFolder> data;
    std::unique_ptr<vk::dlg::Recorder> rec;
};

void TestCodeMaster::init()
{
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
    rec = std::make_unique<vk::dlg::Recorder>();
    FormStack = {};
}

void TestCodeMaster::cleanup()
{
    vk::Forms::unloadAll();
    rec.reset();
    data.reset();
}

void TestCodeMaster::opensOnUnit()
{
    QVERIFY(StoreCategory("単位", {{1, "個", 1}, {2, "箱", 2}, {5, "本", 3}}));
    C* f = openScreen();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("コード表"));
    QStringList cats;
    for (int i = 0; i < f->cmb区分->count(); ++i)
        cats << f->cmb区分->itemText(i);
    QCOMPARE(cats, QStringList({"単位", "担当", "敬称", "摘要", "顧客区分", "商品区分", "ランク", "支払条件", "有効期限",
                                "受渡場所"}));
    QCOMPARE(f->cmb区分->text(), QString("単位"));
    QCOMPARE(f->loadedCategory(), QString("単位"));
    // 99 lines, line n holding code n.
    vk::grid::Grid* g = f->Gridコードマスタ;
    QCOMPARE(g->rowCount(), 99);
    QCOMPARE(vktest::WorkScalar("select count(*) from wコードマスタ").toInt(), 99);
    QCOMPARE(g->valueAt(0, C::cCode).toString(), QString("01"));
    QCOMPARE(g->valueAt(98, C::cCode).toString(), QString("99"));
    QCOMPARE(NamedLines(), QStringList({"01:個:1", "02:箱:2", "05:本:3"}));
    QCOMPARE(g->valueAt(2, C::c表示順).toInt(), 99);
    // The grid has the focus on line 1, name column.
    QVERIFY(within(g));
    QCOMPARE(g->currentRow(), 0);
    QCOMPARE(g->col(), int(C::cSname));
    // Columns.
    QCOMPARE(g->column(C::cSname).caption, QString("名　　　称"));
    QCOMPARE(g->column(C::c表示順).caption, QString("表示順"));
    QVERIFY(!g->column(C::c行番号).visible);
    QVERIFY(!g->column(C::cCode).visible);
    QVERIFY(g->column(C::cチェック).checkBox);
    QVERIFY(!f->datコードマスタ->hasAddNewRow());
}

void TestCodeMaster::categoryNeverSavedLoadsBlank()
{
    QVERIFY(vktest::DataExec("delete from コードマスタ where kcode = '単位'"));
    C* f = openScreen();
    QVERIFY(f);
    QCOMPARE(f->Gridコードマスタ->rowCount(), 99);
    QVERIFY(NamedLines().isEmpty());
    QVERIFY(!within(f->Gridコードマスタ));
}

void TestCodeMaster::displayOrderNullAndZero()
{
    // Stored out of line: 表示順 0 and Null, a code stored twice (the later
    // by 表示順, code wins), a code without a line.
    QVERIFY(vktest::DataExec("delete from コードマスタ where kcode = '担当'"));
    for (const QVariantList& r : QList<QVariantList>{{"03", "佐藤", 0},
                                                     {"04", "鈴木", QVariant()},
                                                     {"07", "田中", 5},
                                                     {"100", "範囲外", 1}}) {
        QVERIFY(vktest::DataExec("insert into コードマスタ (kcode, code, sname, 表示順) values ('担当', ?, ?, ?)", r));
    }
    C* f = openScreen();
    QVERIFY(f);
    pickAndLeave(f, "担当");
    QCOMPARE(f->loadedCategory(), QString("担当"));
    QCOMPARE(NamedLines(), QStringList({"03:佐藤:99", "04:鈴木:99", "07:田中:5"}));
    // Saved back: 99 rows, 0 and Null as 99, the stray code dropped.
    rec->answers = {vk::dlg::vbYes};
    f->cmd登録->click();
    QCOMPARE(StoredRows("担当"), 99);
    QCOMPARE(StoredNamed("担当"), QStringList({"03:佐藤:99", "04:鈴木:99", "07:田中:5"}));
    QCOMPARE(vktest::Scalar("select count(*) from コードマスタ where kcode = '担当' and code = '100'").toInt(), 0);
}

void TestCodeMaster::register99Rows_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(vk::dlg::vbYes);
    QTest::newRow("No") << int(vk::dlg::vbNo);
}

void TestCodeMaster::register99Rows()
{
    QFETCH(int, answer);
    QVERIFY(vktest::DataExec("delete from コードマスタ where kcode = '単位'"));
    C* f = openScreen();
    QVERIFY(f);
    typeName(f, 2, "ケース");
    QVERIFY(f->edited());
    rec->answers = {answer};
    keyOn(f, Qt::Key_F5);
    QVERIFY(rec->messages.size() >= 1);
    const auto& q = rec->messages.first();
    QCOMPARE(q.text, QString("単位 を登録します。よろしいですか"));
    QCOMPARE(q.title, QString("登録の確認"));
    QCOMPARE(q.defaultAnswer(), int(vk::dlg::vbYes));
    if (answer == vk::dlg::vbNo) {
        QCOMPARE(StoredRows("単位"), 0);
        QCOMPARE(NamedLines(), QStringList({"03:ケース:99"}));
        return;
    }
    QCOMPARE(rec->messages.size(), 2);
    QCOMPARE(rec->last().text, QString("データ   を登録しました。"));
    QCOMPARE(rec->last().title, QString("登録完了"));
    QCOMPARE(StoredRows("単位"), 99);
    QCOMPARE(StoredNamed("単位"), QStringList({"03:ケース:99"}));
    QCOMPARE(vktest::Scalar("select count(*) from コードマスタ where kcode = '単位' and sname is null and 表示順 = 99")
                 .toInt(),
             98);
    // Blank lines and the focus in the box; leaving it shows the saved names.
    QVERIFY(NamedLines().isEmpty());
    QVERIFY(within(f->cmb区分));
    f->cmd読込->setFocus(Qt::TabFocusReason);
    QCOMPARE(NamedLines(), QStringList({"03:ケース:99"}));
    // The other screens' registration fills the first free entry after it.
    JisyaRec.単位登録 = true;
    QVERIFY(AutoEntryコードマスタ("単位", "ダース"));
    QCOMPARE(vktest::Scalar("select code from コードマスタ where kcode = '単位' and sname = 'ダース'").toString(),
             QString("01"));
}

void TestCodeMaster::registerNeedsCategoryAndNames()
{
    QVERIFY(StoreCategory("敬称", {{1, "様", 1}}));
    C* f = openScreen();
    QVERIFY(f);
    // Every name empty: nothing asked, nothing written.
    QVERIFY(vktest::DataExec("delete from コードマスタ where kcode = '単位'"));
    f->cmd読込->click();
    f->cmd登録->click();
    QVERIFY(rec->messages.isEmpty());
    QCOMPARE(StoredRows("単位"), 0);
    // An empty category box: the notice, the focus in the box.
    f->cmb区分->setEditText(QString());
    f->cmd登録->click();
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(rec->last().text, QString("区分が指定されていません。区分を指定してください"));
    QCOMPARE(rec->last().title, QString("入力注意"));
    QCOMPARE(rec->last().icon(), int(vk::dlg::vbExclamation));
    QVERIFY(within(f->cmb区分));
    // Loading an empty category leaves blank lines and the focus in the box.
    f->cmd読込->click();
    QVERIFY(NamedLines().isEmpty());
    QVERIFY(within(f->cmb区分));
    QCOMPARE(StoredNamed("敬称"), QStringList({"01:様:1"}));
    // Typed characters and Delete are discarded by the box.
    f->cmb区分->setCurrentIndex(2);
    typeText(f->cmb区分->lineEdit(), "x");
    QTest::keyClick(f->cmb区分->lineEdit(), Qt::Key_Delete);
    QCOMPARE(f->cmb区分->text(), QString("敬称"));
}

void TestCodeMaster::emptiedNameIsStoredNull()
{
    QVERIFY(StoreCategory("単位", {{1, "個", 1}, {2, "箱", 2}}));
    C* f = openScreen();
    QVERIFY(f);
    typeName(f, 1, QString());
    QCOMPARE(NamedLines(), QStringList({"01:個:1"}));
    QVERIFY(vktest::WorkScalar("select sname from wコードマスタ where code = '02'").isNull());
    rec->answers = {vk::dlg::vbYes};
    f->cmd登録->click();
    QVERIFY(vktest::Scalar("select sname from コードマスタ where kcode = '単位' and code = '02'").isNull());
    QCOMPARE(vktest::Scalar("select 表示順 from コードマスタ where kcode = '単位' and code = '02'").toInt(), 2);
    QCOMPARE(StoredNamed("単位"), QStringList({"01:個:1"}));
}

void TestCodeMaster::failedRegisterKeepsCategoryAndLines()
{
    QVERIFY(StoreCategory("単位", {{1, "個", 1}, {2, "箱", 2}}));
    C* f = openScreen();
    QVERIFY(f);
    typeName(f, 2, "だめ");
    QVERIFY(vktest::DataExec("create trigger refuse before insert on コードマスタ when new.sname = 'だめ' "
                             "begin select raise(abort, 'refused'); end"));
    rec->answers = {vk::dlg::vbYes};
    f->cmd登録->click();
    QCOMPARE(rec->messages.size(), 2);
    QCOMPARE(rec->last().title, QString("データベースエラー"));
    // The delete of the category is rolled back with the failed insert.
    QCOMPARE(StoredRows("単位"), 99);
    QCOMPARE(StoredNamed("単位"), QStringList({"01:個:1", "02:箱:2"}));
    QCOMPARE(NamedLines(), QStringList({"01:個:1", "02:箱:2", "03:だめ:99"}));
    QCOMPARE(f->loadedCategory(), QString("単位"));
}

void TestCodeMaster::rowDelete_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QList<int>>("marked");  // lines
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("named line, Yes") << int(vk::dlg::vbYes) << QList<int>{1}
                                     << QStringList{"01:個:1", "04:ケース:99", "05:本:3"};
    QTest::newRow("named line, No") << int(vk::dlg::vbNo) << QList<int>{1}
                                    << QStringList{"01:個:1", "02:箱:2", "05:本:3"};
    QTest::newRow("line without a name: the edits only") << int(vk::dlg::vbYes) << QList<int>{10}
                                                        << QStringList{"01:個:1", "02:箱:2", "04:ケース:99",
                                                                       "05:本:3"};
    QTest::newRow("nothing marked") << int(vk::dlg::vbYes) << QList<int>{}
                                    << QStringList{"01:個:1", "02:箱:2", "05:本:3"};
}

void TestCodeMaster::rowDelete()
{
    QFETCH(int, answer);
    QFETCH(QList<int>, marked);
    QFETCH(QStringList, stored);
    QVERIFY(StoreCategory("単位", {{1, "個", 1}, {2, "箱", 2}, {5, "本", 3}}));
    C* f = openScreen();
    QVERIFY(f);
    typeName(f, 3, "ケース");  // an unsaved edit, written by the delete's save
    for (int line : marked)
        clickCell(f->Gridコードマスタ, line, C::cチェック);
    rec->answers = {answer};
    keyOn(f, Qt::Key_F6);
    QCOMPARE(rec->messages.size(), marked.isEmpty() ? 0 : 1);
    if (!marked.isEmpty()) {
        QCOMPARE(rec->last().text, QString("指定されたデータ を削除します。よろしいですか"));
        QCOMPARE(rec->last().defaultAnswer(), int(vk::dlg::vbNo));
    }
    QCOMPARE(StoredNamed("単位"), stored);
    QCOMPARE(StoredRows("単位"), 99);
    const bool saved = !marked.isEmpty() && answer == vk::dlg::vbYes;
    if (saved) {
        // The freed entry keeps its code and place.
        QCOMPARE(vktest::Scalar("select 表示順 from コードマスタ where kcode = '単位' and code = '02'").toInt(), 2);
        QVERIFY(NamedLines().isEmpty());
        QVERIFY(within(f->cmb区分));
    } else {
        QVERIFY(NamedLines().contains("04:ケース:99"));
    }
    if (marked.isEmpty())
        QVERIFY(within(f->cmb区分));
}

void TestCodeMaster::clicksAndKeys()
{
    QVERIFY(StoreCategory("単位", {{1, "個", 1}, {2, "箱", 2}}));
    C* f = openScreen();
    QVERIFY(f);
    vk::grid::Grid* g = f->Gridコードマスタ;
    // A click on a name also marks the line; a click on the mark toggles it once.
    clickCell(g, 1, C::cSname);
    QVERIFY(vk::isTrue(vktest::WorkScalar("select チェック from wコードマスタ where code = '02'")));
    clickCell(g, 1, C::cチェック);
    QCOMPARE(vktest::WorkScalar("select チェック from wコードマスタ where code = '02'").toInt(), 0);
    // Enter in the name column: the next line, name column.
    typeName(f, 4, "缶", Qt::Key_Return);
    QCOMPARE(g->currentRow(), 5);
    QCOMPARE(g->col(), int(C::cSname));
    QCOMPARE(NamedLines(), QStringList({"01:個:1", "02:箱:2", "05:缶:99"}));
    // On the last line Enter goes past it; there it does nothing more.
    typeName(f, 98, "末", Qt::Key_Return);
    QVERIFY(g->eof());
    QTest::keyClick(g->focusTarget(), Qt::Key_Return);
    QVERIFY(g->eof());
    QCOMPARE(vktest::WorkScalar("select sname from wコードマスタ where code = '99'").toString(), QString("末"));
    // 表示順 takes whole numbers; an emptied one is no particular place.
    g->setCurrentCell(0, C::c表示順);
    for (const char* c : {"1", ".", "5"})
        typeText(g->focusTarget(), c);
    QTest::keyClick(g->focusTarget(), Qt::Key_Tab);
    QVERIFY(g->editActive());
    QCOMPARE(vktest::WorkScalar("select 表示順 from wコードマスタ where code = '01'").toInt(), 1);
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(rec->last().text, QString("表示順が指定範囲外です。確認してください"));
    rec->clear();
    g->cancelEdit();
    g->setCurrentCell(0, C::c表示順);
    typeText(g->focusTarget(), "7");
    QTest::keyClick(g->focusTarget(), Qt::Key_Backspace);
    QTest::keyClick(g->focusTarget(), Qt::Key_Tab);
    QCOMPARE(vktest::WorkScalar("select 表示順 from wコードマスタ where code = '01'").toInt(), 99);
    // クリア (F9): blank lines, 単位 chosen, the focus in the box; no question.
    f->cmb区分->setCurrentIndex(3);
    keyOn(f, Qt::Key_F9);
    QVERIFY(NamedLines().isEmpty());
    QCOMPARE(f->cmb区分->text(), QString("単位"));
    QVERIFY(within(f->cmb区分));
    QVERIFY(rec->messages.isEmpty());
}

void TestCodeMaster::categoryChangeWithUnsavedEdits_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("No keeps the edits under their category") << int(vk::dlg::vbNo);
    QTest::newRow("Yes drops them") << int(vk::dlg::vbYes);
}

void TestCodeMaster::categoryChangeWithUnsavedEdits()
{
    QFETCH(int, answer);
    QVERIFY(StoreCategory("単位", {{1, "個", 1}}));
    QVERIFY(StoreCategory("担当", {{1, "佐藤", 1}}));
    C* f = openScreen();
    QVERIFY(f);
    typeName(f, 1, "箱");
    rec->answers = {answer};
    pickAndLeave(f, "担当");
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(rec->last().text, QString("画面をクリアします。よろしいですか"));
    QCOMPARE(rec->last().defaultAnswer(), int(vk::dlg::vbNo));
    if (answer == vk::dlg::vbNo) {
        QCOMPARE(f->cmb区分->text(), QString("単位"));
        QCOMPARE(f->loadedCategory(), QString("単位"));
        QCOMPARE(NamedLines(), QStringList({"01:個:1", "02:箱:99"}));
        // Registered under their own category; 担当 is untouched.
        rec->answers = {vk::dlg::vbYes};
        f->cmd登録->click();
        QCOMPARE(StoredNamed("単位"), QStringList({"01:個:1", "02:箱:99"}));
        QCOMPARE(StoredNamed("担当"), QStringList({"01:佐藤:1"}));
        return;
    }
    QCOMPARE(f->loadedCategory(), QString("担当"));
    QCOMPARE(NamedLines(), QStringList({"01:佐藤:1"}));
    QVERIFY(!f->edited());
    QCOMPARE(StoredNamed("単位"), QStringList({"01:個:1"}));
    // Without edits another category loads without a question.
    pickAndLeave(f, "敬称");
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(f->loadedCategory(), QString("敬称"));
}

void TestCodeMaster::refusedDisplayOrderIsNeverStored_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    const QString range = "表示順が指定範囲外です。確認してください";
    const QString number = "表示順が数値ではありません。数値を指定してください";
    QTest::newRow("-1") << "-1" << range;
    QTest::newRow("2.5") << "2.5" << range;
    QTest::newRow("abc") << "abc" << number;
    QTest::newRow("full-width ａｂｃ") << "ａｂｃ" << number;
}

// A display order that is not a whole number of 0 to 32767 is refused where
// it is typed, with a warning; 登録 and row delete (button and key) then stop
// at the cell and say so again: no question, no 登録完了, and the place is
// never stored as another (99).
void TestCodeMaster::refusedDisplayOrderIsNeverStored()
{
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    QVERIFY(StoreCategory("単位", {{1, "個", 1}, {2, "箱", 2}}));
    C* f = openScreen();
    QVERIFY(f);
    vk::grid::Grid* g = f->Gridコードマスタ;
    g->setFocus();
    g->setCurrentCell(1, C::c表示順);
    for (int i = 0; i < typed.size(); ++i)
        typeText(g->focusTarget(), typed.mid(i, 1));
    QTest::keyClick(g->focusTarget(), Qt::Key_Return);
    QVERIFY(g->editActive());
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(rec->last().text, warning);
    QCOMPARE(rec->last().title, QString("入力注意"));
    QCOMPARE(rec->last().icon(), int(vk::dlg::vbExclamation));
    int said = 1;
    rec->answers = {vk::dlg::vbYes, vk::dlg::vbYes, vk::dlg::vbYes};
    for (vk::input::CmdButton* b : {f->cmd登録, f->cmd削除}) {
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(rec->messages.size(), ++said);
        QCOMPARE(rec->last().text, warning);
    }
    for (Qt::Key k : {Qt::Key_F5, Qt::Key_F6}) {
        QTest::keyClick(g->focusTarget(), k);
        QCOMPARE(rec->messages.size(), ++said);
        QCOMPARE(rec->last().text, warning);
    }
    // Called by the program all the same, register stops at the cell.
    QVERIFY(!f->Entryコードマスタ(true));
    QCOMPARE(rec->last().text, warning);
    QCOMPARE(StoredNamed("単位"), QStringList({"01:個:1", "02:箱:2"}));
    QVERIFY(g->editActive());
    QCOMPARE(g->editText(), typed);
    // A whole number is taken as typed.
    rec->clear();
    g->setEditText("7");
    QTest::mouseClick(f->cmd登録, Qt::LeftButton);
    QCOMPARE(rec->messages.size(), 2);
    QCOMPARE(rec->last().title, QString("登録完了"));
    QCOMPARE(StoredNamed("単位"), QStringList({"01:個:1", "02:箱:7"}));
}

void TestCodeMaster::keysBeforeLeavingTheBox()
{
    // A category picked while the box keeps the focus, then F5 or F6: the
    // lines of the first category never go under the second.
    QVERIFY(StoreCategory("単位", {{1, "個", 1}}));
    QVERIFY(StoreCategory("担当", {{1, "佐藤", 1}, {2, "鈴木", 2}}));
    C* f = openScreen();
    QVERIFY(f);
    f->cmb区分->setFocus();
    f->cmb区分->setCurrentIndex(f->cmb区分->findText("担当"));
    QVERIFY(within(f->cmb区分));
    rec->answers = {vk::dlg::vbYes};
    keyOn(f, Qt::Key_F5);
    // 担当 was loaded first, then registered as it is.
    QCOMPARE(rec->messages.first().text, QString("担当 を登録します。よろしいですか"));
    QCOMPARE(StoredNamed("担当"), QStringList({"01:佐藤:1", "02:鈴木:2"}));
    QCOMPARE(StoredNamed("単位"), QStringList({"01:個:1"}));

    // The same with edits of 単位 and F6 on a marked line: asked first; No
    // keeps 単位, whose marked line is then freed under 単位 only.
    rec->clear();
    pickAndLeave(f, "単位");
    clickCell(f->Gridコードマスタ, 0, C::cチェック);
    typeName(f, 2, "本");
    f->cmb区分->setFocus();
    f->cmb区分->setCurrentIndex(f->cmb区分->findText("担当"));
    rec->answers = {vk::dlg::vbNo, vk::dlg::vbYes};
    keyOn(f, Qt::Key_F6);
    QCOMPARE(rec->messages.size(), 2);
    QCOMPARE(rec->messages.at(0).text, QString("画面をクリアします。よろしいですか"));
    QCOMPARE(rec->messages.at(1).text, QString("指定されたデータ を削除します。よろしいですか"));
    QCOMPARE(StoredNamed("単位"), QStringList({"03:本:99"}));
    QCOMPARE(StoredNamed("担当"), QStringList({"01:佐藤:1", "02:鈴木:2"}));
}

void TestCodeMaster::leavingTheBoxKeepsEdits()
{
    // Edits, a click into the box and out again, then 登録: the category was
    // not reloaded, so the edits are saved.
    QVERIFY(StoreCategory("単位", {{1, "個", 1}}));
    C* f = openScreen();
    QVERIFY(f);
    typeName(f, 1, "箱");
    QTest::mouseClick(f->cmb区分->lineEdit(), Qt::LeftButton);
    QVERIFY(within(f->cmb区分));
    f->Gridコードマスタ->setFocus(Qt::MouseFocusReason);
    QCOMPARE(NamedLines(), QStringList({"01:個:1", "02:箱:99"}));
    rec->answers = {vk::dlg::vbYes};
    f->cmd登録->click();
    QCOMPARE(StoredNamed("単位"), QStringList({"01:個:1", "02:箱:99"}));
    // 読込 of the same category asks before it drops edits.
    f->cmd読込->click();
    typeName(f, 2, "本");
    rec->clear();
    rec->answers = {vk::dlg::vbNo};
    f->cmd読込->click();
    QCOMPARE(rec->messages.size(), 1);
    QVERIFY(NamedLines().contains("03:本:99"));
}

void TestCodeMaster::menuEscAndClose()
{
    C* f = openScreen();
    QVERIFY(f);
    keyOn(f, Qt::Key_F2);
    QCOMPARE(FormStack[0], QString("CodeMaster"));
    QVERIFY(vk::Forms::get("Mitumori"));  // loaded by the window-state step
    QVERIFY(vk::Forms::get("FrmMainMenu")->isVisible());
    QVERIFY(vk::Forms::get("CodeMaster"));
    f->cmdメニュー->click();
    QCOMPARE(FormStack[0], QString("CodeMaster"));
    QCOMPARE(FormStack[1], QString("CodeMaster"));

    const QString fault = CheckEscAndClose([] { return openScreen(); }, "CodeMaster");
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

QTEST_MAIN(TestCodeMaster)
#include "tst_codemaster.moc"
