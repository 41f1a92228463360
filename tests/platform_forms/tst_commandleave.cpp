// The leave step of a command: a function key or a press on a command button
// first leaves the control that has the focus, so that its leave step runs
// before the command acts; a control that keeps the focus (a cell whose
// value the grid refused) stops the command, and the refusal is said.
#include "platform/forms/Form.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DropDown.h"  // Grid.h keeps a QPointer to it
#include "platform/grid/Grid.h"
#include "platform/input/Controls.h"
#include "platform/input/InputCommon.h"
#include "../core_screens/ScreenTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>

namespace {

// A form with a box whose leave step is noted, a second box, a grid with a
// number column, a command button and function keys, all noting in one log
// what ran in which order.
class CommandForm : public vk::Form {
public:
    CommandForm() : vk::Form(QStringLiteral("CommandForm"))
    {
        setKeyPreview(true);
        auto* lay = new QVBoxLayout(this);
        box = new vk::input::FieldBox(this);
        box->setObjectName("box");
        other = new vk::input::FieldBox(this);
        other->setObjectName("other");
        model = new vk::grid::ArrayModel({QStringLiteral("名称"), QStringLiteral("数量")}, this);
        model->resize(5);
        grid = new vk::grid::Grid(this);
        grid->setModel(model);
        grid->setCaption(1, QStringLiteral("数　量"));
        grid->setNumberFormat(1, QStringLiteral("#,##0.##"));
        button = new vk::input::CmdButton(QStringLiteral("登録"), this);
        button->setObjectName("cmd登録");
        for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(other), static_cast<QWidget*>(grid),
                           static_cast<QWidget*>(button)})
            lay->addWidget(w);
        connect(box, &vk::input::FieldBox::focusLeft, this, [this] { log << "leave"; });
        connect(button, &QPushButton::clicked, this, [this] {
            log << "click";
            if (onCommand)
                onCommand();
        });
        resize(400, 360);
    }
    void Form_KeyDown(int& keyCode, int) override
    {
        if (keyCode == vk::vbKeyF5) {
            log << "F5";
            if (onCommand)
                onCommand();
        }
    }

    vk::input::FieldBox* box;
    vk::input::FieldBox* other;
    vk::grid::ArrayModel* model;
    vk::grid::Grid* grid;
    vk::input::CmdButton* button;
    QStringList log;
    std::function<void()> onCommand;
};

// Types into the grid's current cell key by key (the editor takes over
// after the first key).
void typeInto(vk::grid::Grid* g, const char* text)
{
    for (const char* c = text; *c; ++c)
        QTest::keyClick(g->focusTarget(), *c);
}

// Presses the command: the function key on the focused control, or a click.
void press(CommandForm& f, bool byKey)
{
    if (byKey)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    else
        QTest::mouseClick(f.button, Qt::LeftButton);
}

}  // namespace

class TestCommandLeave : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { vk::Forms::unloadAll(); }
    void leaveStepRunsBeforeTheCommand_data();
    void leaveStepRunsBeforeTheCommand();
    void refusedCellStopsTheCommand_data();
    void refusedCellStopsTheCommand();
    void focusAfterAFunctionKey();
    void buttonsKeepTheirTabOrder();
};

void TestCommandLeave::leaveStepRunsBeforeTheCommand_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("function key") << true;
    QTest::newRow("button clicked") << false;
}

void TestCommandLeave::leaveStepRunsBeforeTheCommand()
{
    QFETCH(bool, byKey);
    vk::dlg::Recorder rec;
    CommandForm f;
    QVERIFY(screentest::activate(&f));
    f.box->setFocus();
    QTRY_VERIFY(f.box->hasFocus());
    press(f, byKey);
    QCOMPARE(f.log, (QStringList{"leave", byKey ? "F5" : "click"}));
    // A click leaves the focus on the button, as it takes it; a key gives it
    // back to the box, since the command put it nowhere.
    QCOMPARE(QApplication::focusWidget(), byKey ? static_cast<QWidget*>(f.box) : static_cast<QWidget*>(f.button));

    // A cell being typed is committed before the command, which sees it.
    f.log.clear();
    QVariant seen;
    f.onCommand = [&] { seen = f.model->value(0, 1); };
    f.grid->setFocus();
    QVERIFY(f.grid->setCurrentCell(0, 1));
    typeInto(f.grid, "12");
    QVERIFY(f.grid->editActive());
    press(f, byKey);
    QCOMPARE(seen, QVariant(12.0));
    QVERIFY(!f.grid->editActive());
    QVERIFY(rec.messages.isEmpty());
}

void TestCommandLeave::refusedCellStopsTheCommand_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("realBox");  // the warning in a real modal box that takes the focus
    QTest::newRow("function key") << true << false;
    QTest::newRow("button clicked") << false << false;
    QTest::newRow("function key, real box") << true << true;
    QTest::newRow("button clicked, real box") << false << true;
}

void TestCommandLeave::refusedCellStopsTheCommand()
{
    QFETCH(bool, byKey);
    QFETCH(bool, realBox);
    std::unique_ptr<vk::dlg::Recorder> rec =
        realBox ? std::make_unique<vktest::ModalRecorder>() : std::make_unique<vk::dlg::Recorder>();
    CommandForm f;
    QVERIFY(screentest::activate(&f));
    f.grid->setFocus();
    QVERIFY(f.grid->setCurrentCell(1, 1));
    f.log.clear();
    typeInto(f.grid, "5OO");
    QTest::keyClick(f.grid->focusTarget(), Qt::Key_Return);
    // Refused where it happens, and said.
    QVERIFY(f.grid->editActive());
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(rec->last().text, QString("数量が数値ではありません。数値を指定してください"));
    QCOMPARE(rec->last().title, QString("入力注意"));
    QCOMPARE(rec->last().icon(), int(vk::dlg::vbExclamation));
    // The command does not run; the refusal is said again; the cell keeps
    // the focus with what was typed (a real box gives the window back when
    // it closes, as the window manager does).
    if (realBox)
        QVERIFY(screentest::activate(&f));
    QTRY_COMPARE(QApplication::focusWidget(), f.grid->editor());
    press(f, byKey);
    QVERIFY2(f.log.isEmpty(), qPrintable(f.log.join(",")));
    QCOMPARE(rec->messages.size(), 2);
    if (realBox)
        QVERIFY(screentest::activate(&f));
    QTRY_COMPARE(QApplication::focusWidget(), f.grid->editor());
    QCOMPARE(f.grid->editText(), QString("5OO"));
    QVERIFY(vk::isNullValue(f.model->value(1, 1)));
    // Mended, the same command runs.
    f.grid->setEditText("500");
    press(f, byKey);
    QCOMPARE(f.log, QStringList{byKey ? "F5" : "click"});
    QCOMPARE(f.model->value(1, 1), QVariant(500.0));
    QCOMPARE(rec->messages.size(), 2);
}

void TestCommandLeave::focusAfterAFunctionKey()
{
    vk::dlg::Recorder rec;
    CommandForm f;
    QVERIFY(screentest::activate(&f));
    // A command that places the focus keeps it there.
    f.onCommand = [&] { f.other->setFocus(); };
    f.box->setFocus();
    QTRY_VERIFY(f.box->hasFocus());
    QTest::keyClick(f.box, Qt::Key_F5);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.other));
    // A grid keeps the focus through a key whose command places none, also
    // when the key committed its cell (the editor has gone).
    f.onCommand = nullptr;
    f.grid->setFocus();
    QVERIFY(f.grid->setCurrentCell(2, 1));
    typeInto(f.grid, "7");
    QTest::keyClick(f.grid->focusTarget(), Qt::Key_F5);
    QVERIFY(!f.grid->editActive());
    QCOMPARE(f.model->value(2, 1), QVariant(7.0));
    QVERIFY(f.grid->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(f.grid->currentRow(), 2);
    // A box the command hid gives the focus to nothing of its own: it stays
    // on the form, which still takes the keys.
    f.onCommand = [&] { f.box->hide(); };
    f.box->setFocus();
    QTRY_VERIFY(f.box->hasFocus());
    QTest::keyClick(f.box, Qt::Key_F5);
    QVERIFY(!f.box->hasFocus());
    QCOMPARE(QApplication::focusWidget()->window(), static_cast<QWidget*>(&f));
}

void TestCommandLeave::buttonsKeepTheirTabOrder()
{
    CommandForm f;
    QVERIFY(screentest::activate(&f));
    // The button stays in the Tab chain (Shift+Tab from the first box wraps
    // to it), and Tab goes on from it.
    f.box->setFocus();
    QTRY_VERIFY(f.box->hasFocus());
    QTest::keyClick(f.box, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.button));
    QTest::keyClick(f.button, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.box));
    QVERIFY(f.log.contains("leave"));
}

QTEST_MAIN(TestCommandLeave)
#include "tst_commandleave.moc"
