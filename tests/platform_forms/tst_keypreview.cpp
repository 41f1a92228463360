// The form's key preview: every key reaches the form's handler once before
// the control that has the focus, whatever the handler does to the focus.
#include "platform/forms/Form.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>

namespace {

// A box that counts the key presses it is given.
class CountingEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        keys << e->key();
        QLineEdit::keyPressEvent(e);
    }
};

// A form with key preview whose F6 runs an action, as the screens' function
// keys run their buttons.
class KeyForm : public vk::Form {
public:
    explicit KeyForm(const QString& name) : vk::Form(name)
    {
        setKeyPreview(true);
        auto* lay = new QVBoxLayout(this);
        a = new CountingEdit(this);
        b = new CountingEdit(this);
        lay->addWidget(a);
        lay->addWidget(b);
    }
    void Form_KeyDown(int& keyCode, int) override
    {
        downs << keyCode;
        if (keyCode == vk::vbKeyF6 && onF6)
            onF6(keyCode);
    }
    void Form_KeyPress(int& keyAscii) override { presses += QChar(keyAscii); }

    CountingEdit* a = nullptr;
    CountingEdit* b = nullptr;
    std::function<void(int&)> onF6;
    QList<int> downs;
    QString presses;
};

bool showActive(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

enum Action { Nothing, ClearFocus, MoveFocusInForm, ActivateOtherForm, RealModalBox, Consume };

}  // namespace

Q_DECLARE_METATYPE(Action)

class TestKeyPreview : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { vk::Forms::unloadAll(); }
    void eachKeyOnceWhateverTheHandlerDoes_data();
    void eachKeyOnceWhateverTheHandlerDoes();
    void handlerThatUnloadsItsFormSeesTheKeyOnce();
};

void TestKeyPreview::eachKeyOnceWhateverTheHandlerDoes_data()
{
    QTest::addColumn<Action>("action");
    QTest::newRow("does nothing to the focus") << Nothing;
    QTest::newRow("clears the focus") << ClearFocus;
    QTest::newRow("moves the focus inside the form") << MoveFocusInForm;
    QTest::newRow("activates another form") << ActivateOtherForm;
    QTest::newRow("opens a real modal box") << RealModalBox;
    QTest::newRow("consumes the key") << Consume;
}

void TestKeyPreview::eachKeyOnceWhateverTheHandlerDoes()
{
    QFETCH(Action, action);
    KeyForm form("KeyFormA");
    KeyForm other("KeyFormB");
    other.move(400, 0);
    QVERIFY(showActive(&other));
    QVERIFY(showActive(&form));
    form.a->setFocus();
    QTRY_VERIFY(form.a->hasFocus());

    form.onF6 = [&](int& keyCode) {
        switch (action) {
        case Nothing: break;
        case ClearFocus: form.a->clearFocus(); break;
        case MoveFocusInForm: form.b->setFocus(); break;
        case ActivateOtherForm:
            QApplication::setActiveWindow(&other);
            other.a->setFocus();
            break;
        case RealModalBox: {
            QMessageBox box(&form);
            box.setText(QString::fromUtf8("削除の確認"));
            vktest::RunRealModal(&box, 0);
            break;
        }
        case Consume: keyCode = 0; break;
        }
    };
    QTest::keyClick(form.a, Qt::Key_F6);
    QCOMPARE(form.downs, QList<int>{vk::vbKeyF6});
    QVERIFY(other.downs.isEmpty());
    // The control that had the focus gets the key after the form, unless the
    // form consumed it; no other control gets it.
    QCOMPARE(form.a->keys, action == Consume ? QList<int>{} : QList<int>{Qt::Key_F6});
    QVERIFY(form.b->keys.isEmpty());
    QVERIFY(other.a->keys.isEmpty());

    // The next key, on whatever of the form has the focus now, is seen once too.
    QWidget* now = QApplication::focusWidget();
    if (!now || now->window() != &form)
        now = &form;
    QTest::keyClick(now, Qt::Key_X);
    QCOMPARE(form.downs, (QList<int>{vk::vbKeyF6, 'X'}));
    QCOMPARE(form.presses, QString("x"));
    QVERIFY(other.downs.isEmpty());
}

void TestKeyPreview::handlerThatUnloadsItsFormSeesTheKeyOnce()
{
    // A handler that unloads its own form (hiding it takes the focus away).
    auto* form = new KeyForm("KeyFormC");
    QPointer<KeyForm> guard(form);
    QVERIFY(showActive(form));
    form->a->setFocus();
    QTRY_VERIFY(form->a->hasFocus());
    form->onF6 = [form](int&) { vk::Forms::unloadLater(form); };
    QTest::keyClick(form->a, Qt::Key_F6);
    QCOMPARE(form->downs, QList<int>{vk::vbKeyF6});
    QTRY_VERIFY(!guard);
}

QTEST_MAIN(TestKeyPreview)
#include "tst_keypreview.moc"
