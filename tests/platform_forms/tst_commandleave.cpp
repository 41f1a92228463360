// The leave step of a command: a function key or a press on a command button
// first leaves the control that has the focus, so that its leave step runs
// before the command acts; a control that keeps the focus (a cell whose
// value the grid refused, a number, date or time box whose text it refused)
// stops the command, and the refusal is said once.
#include "platform/forms/Form.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DropDown.h"  // Grid.h keeps a QPointer to it
#include "platform/grid/Grid.h"
#include "platform/input/Controls.h"
#include "platform/input/ImDate.h"
#include "platform/input/ImNumber.h"
#include "platform/input/InputCommon.h"
#include "../core_screens/ScreenTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QToolButton>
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
        number = new vk::input::ImNumber(this);
        number->setObjectName("number");
        number->setRange(0, 99);
        number->setDisplayFormat(QStringLiteral("##"));
        number->setValue(5);
        date = new vk::input::ImDate(this);
        date->setObjectName("date");
        date->setDate(QDate(2026, 12, 16));
        time = new vk::input::ImTime(this);
        time->setObjectName("time");
        time->setTime(QTime(8, 5));
        check = new QCheckBox(QStringLiteral("非課税"), this);
        model = new vk::grid::ArrayModel({QStringLiteral("名称"), QStringLiteral("数量")}, this);
        model->resize(5);
        grid = new vk::grid::Grid(this);
        grid->setModel(model);
        grid->setCaption(1, QStringLiteral("数　量"));
        grid->setNumberFormat(1, QStringLiteral("#,##0.##"));
        button = new vk::input::CmdButton(QStringLiteral("登録"), this);
        button->setObjectName("cmd登録");
        for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(other), static_cast<QWidget*>(number),
                           static_cast<QWidget*>(date), static_cast<QWidget*>(time), static_cast<QWidget*>(check),
                           static_cast<QWidget*>(grid),
                           static_cast<QWidget*>(button)})
            lay->addWidget(w);
        connect(box, &vk::input::FieldBox::focusLeft, this, [this] { log << "leave"; });
        for (vk::input::FieldBox* b : {other, static_cast<vk::input::FieldBox*>(number),
                                       static_cast<vk::input::FieldBox*>(date), static_cast<vk::input::FieldBox*>(time)})
            connect(b, &vk::input::FieldBox::focusLeft, this, [this, b] { log << "leave " + b->objectName(); });
        connect(button, &QPushButton::clicked, this, [this] {
            log << "click";
            if (onCommand)
                onCommand();
        });
        resize(400, 480);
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
    vk::input::ImNumber* number;
    vk::input::ImDate* date;
    vk::input::ImTime* time;
    QCheckBox* check;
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

// The recorder of the message boxes; with realBox, each is shown as a real
// modal box that takes the focus and gives it back when it closes.
std::unique_ptr<vk::dlg::Recorder> recorder(bool realBox)
{
    if (realBox)
        return std::make_unique<vktest::ModalRecorder>();
    return std::make_unique<vk::dlg::Recorder>();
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
    void refusedBoxStopsTheCommand_data();
    void refusedBoxStopsTheCommand();
    void refusedBoxKeepsTheFocusOnce_data();
    void refusedBoxKeepsTheFocusOnce();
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
    const auto rec = recorder(realBox);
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

namespace {
// The value a box holds, as the command reads it.
QVariant valueOf(QWidget* b)
{
    if (auto* n = qobject_cast<vk::input::ImNumber*>(b))
        return n->value();
    if (auto* d = qobject_cast<vk::input::ImDate*>(b))
        return d->value();
    return qobject_cast<vk::input::ImTime*>(b)->value();
}
}  // namespace

void TestCommandLeave::refusedBoxStopsTheCommand_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("mended");
    QTest::addColumn<QVariant>("held");  // the value before, kept while refused
    QTest::addColumn<QVariant>("taken");  // the value of the mended text
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("realBox");
    const QVariant five(qlonglong(5)), day(QDate(2026, 12, 16)), eight(QTime(8, 5));
    for (bool byKey : {true, false}) {
        for (bool realBox : {false, true}) {
            const QString how = QString(byKey ? "function key" : "button clicked") + (realBox ? ", real box" : "");
            QTest::newRow(qPrintable("number 8.5, " + how))
                << "number" << "8.5" << "8" << five << QVariant(qlonglong(8)) << byKey << realBox;
            QTest::newRow(qPrintable("date 2026/02/30, " + how))
                << "date" << "2026/02/30" << "2026/02/28" << day << QVariant(QDate(2026, 2, 28)) << byKey << realBox;
        }
        QTest::newRow(qPrintable(QString("number letters, ") + (byKey ? "function key" : "button clicked")))
            << "number" << "5OO" << "50" << five << QVariant(qlonglong(50)) << byKey << false;
        QTest::newRow(qPrintable(QString("time 2399, ") + (byKey ? "function key" : "button clicked")))
            << "time" << "2399" << "2330" << eight << QVariant(QTime(23, 30)) << byKey << false;
    }
}

void TestCommandLeave::refusedBoxStopsTheCommand()
{
    QFETCH(QString, boxName);
    QFETCH(QString, typed);
    QFETCH(QString, mended);
    QFETCH(QVariant, held);
    QFETCH(QVariant, taken);
    QFETCH(bool, byKey);
    QFETCH(bool, realBox);
    const auto rec = recorder(realBox);
    CommandForm f;
    QVERIFY(screentest::activate(&f));
    auto* b = f.findChild<vk::input::FieldBox*>(boxName);
    QVERIFY(b);
    QVariant seen;
    f.onCommand = [&] { seen = valueOf(b); };
    b->setFocus();
    QTRY_VERIFY(b->hasFocus());
    f.log.clear();
    b->selectAll();
    screentest::typeText(b, typed);
    // The command does not run, the box keeps the focus with what was typed
    // and its value, and the refusal is said once for each press.
    for (int n = 1; n <= 2; ++n) {
        press(f, byKey);
        if (realBox)
            QVERIFY(screentest::activate(&f));
        QVERIFY2(f.log.isEmpty(), qPrintable(f.log.join(",")));
        QCOMPARE(rec->messages.size(), n);
        QVERIFY2(rec->last().text.startsWith("「" + typed + "」は入力できません。\n"), qPrintable(rec->last().text));
        QCOMPARE(rec->last().title, QString("入力注意"));
        QCOMPARE(rec->last().icon(), int(vk::dlg::vbExclamation));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b));
        QCOMPARE(b->text(), typed);
        QCOMPARE(b->selectedText(), typed);
        QCOMPARE(valueOf(b), held);
    }
    // Mended, the same command runs after the box's leave step, with the
    // value typed.
    screentest::typeText(b, mended);
    press(f, byKey);
    QCOMPARE(f.log, (QStringList{"leave " + boxName, byKey ? "F5" : "click"}));
    QCOMPARE(seen, taken);
    QCOMPARE(rec->messages.size(), 2);
}

void TestCommandLeave::refusedBoxKeepsTheFocusOnce_data()
{
    QTest::addColumn<bool>("realBox");
    QTest::newRow("recorded") << false;
    QTest::newRow("real box") << true;
}

void TestCommandLeave::refusedBoxKeepsTheFocusOnce()
{
    // A click on another box, Tab and Enter after a refusal: the box keeps
    // the focus, says it once for each, and the box clicked is never entered
    // nor left (its leave step does not run). No focus goes back and forth
    // on its own.
    QFETCH(bool, realBox);
    const auto rec = recorder(realBox);
    CommandForm f;
    QVERIFY(screentest::activate(&f));
    int entered = 0;
    struct FocusInCount : QObject {
        int* n;
        explicit FocusInCount(int* count) : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::FocusIn)
                ++*n;
            return false;
        }
    } counter(&entered);
    f.other->installEventFilter(&counter);
    f.number->setFocus();
    QTRY_VERIFY(f.number->hasFocus());
    f.log.clear();
    f.number->selectAll();
    screentest::typeText(f.number, "8.5");
    int said = 0;
    auto still = [&](const char* how) {
        if (realBox)
            QVERIFY(screentest::activate(&f));
        ++said;
        QVERIFY2(rec->messages.size() == said, how);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.number));
        QCOMPARE(f.number->text(), QString("8.5"));
        QVERIFY2(f.log.isEmpty(), qPrintable(f.log.join(",")));
    };
    QTest::mouseClick(f.other, Qt::LeftButton);
    still("a click on another box");
    QTest::mouseClick(f.other, Qt::LeftButton);
    still("the click again");
    const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_Tab, "Tab"}, {Qt::Key_Backtab, "Shift+Tab"}, {Qt::Key_Return, "Enter"}, {Qt::Key_Down, "Down"}};
    for (const auto& [key, how] : keys) {
        QTest::keyClick(f.number, key);
        still(how);
    }
    // A click on another control does not act either: the box ticked, the
    // grid's cell chosen, the other date box's calendar opened.
    QTest::mouseClick(f.check, Qt::LeftButton, {}, QPoint(6, f.check->height() / 2));
    still("a click on a check box");
    QVERIFY(!f.check->isChecked());
    QVERIFY(f.grid->setCurrentCell(0, 0));
    const QRect cell = f.grid->cellRect(3, 1);
    QVERIFY(cell.isValid());
    QWidget* viewport = f.grid->childAt(cell.center());
    QVERIFY(viewport);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->mapFrom(f.grid, cell.center()));
    still("a click on a cell");
    QCOMPARE(f.grid->currentRow(), 0);
    QCOMPARE(f.grid->col(), 0);
    auto* drop = f.date->findChild<QToolButton*>();
    QVERIFY(drop);
    QTest::mouseClick(drop, Qt::LeftButton);
    still("a click on a date box's drop-down");
    QVERIFY(!f.date->calendarPopup() || !f.date->calendarPopup()->isVisible());
    QCOMPARE(entered, 0);
    // Nothing more comes by itself.
    QTest::qWait(50);
    QCOMPARE(rec->messages.size(), said);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.number));
    // Mended, a click on the other box enters it.
    screentest::typeText(f.number, "9");
    QTest::mouseClick(f.other, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.other));
    QCOMPARE(f.number->value(), QVariant(qlonglong(9)));
    QCOMPARE(f.log, QStringList{"leave number"});
    QCOMPARE(entered, 1);
    QCOMPARE(rec->messages.size(), said);
    // And the clicks act again.
    QTest::mouseClick(f.check, Qt::LeftButton, {}, QPoint(6, f.check->height() / 2));
    QVERIFY(f.check->isChecked());
    QTest::mouseClick(drop, Qt::LeftButton);
    QVERIFY(f.date->calendarPopup() && f.date->calendarPopup()->isVisible());
    QTRY_VERIFY(f.date->hasFocus() || f.date->calendarPopup()->isAncestorOf(QApplication::focusWidget()));
    f.date->calendarPopup()->hide();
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
