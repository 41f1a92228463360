#pragma once
// Helpers for driving the screens with keys and the mouse.
#include "platform/forms/Form.h"
#include "platform/input/Controls.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <QtTest>

namespace screentest {

// Types a text key by key; each keystroke carries its character, Japanese
// characters included.
inline void typeText(QWidget* w, const QString& s)
{
    for (int i = 0; i < s.size(); ++i) {
        QString ch = s.mid(i, 1);
        if (s.at(i).isHighSurrogate() && i + 1 < s.size())
            ch = s.mid(i++, 2);
        const ushort u = ch.at(0).unicode();
        if (u < 0x80 && QChar(u).isPrint())
            QTest::keyClick(w, char(u));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, ch, Qt::NoModifier);
    }
}

// Text committed by the input method.
inline void commitText(QWidget* w, const QString& s)
{
    QInputMethodEvent e(QString(), {});
    e.setCommitString(s);
    QApplication::sendEvent(w, &e);
}

inline bool activate(QWidget* w)
{
    w->show();
    w->raise();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// A key pressed and released on whatever has the focus in the window.
inline void keyOn(QWidget* window, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != window)
        target = window;
    QTest::keyClick(target, k, m);
}

// Puts the focus into a control and selects its text.
inline void focusAndSelect(QWidget* w)
{
    w->setFocus(Qt::OtherFocusReason);
    QMetaObject::invokeMethod(w, "selectAll");
}

template <class T>
T* child(QWidget* form, const char* name)
{
    return form->findChild<T*>(QString::fromUtf8(name));
}

// The number of loaded forms of a name.
inline int loadedCount(const QString& name)
{
    int n = 0;
    for (vk::Form* f : vk::Forms::loaded())
        if (f->objectName() == name)
            ++n;
    return n;
}

// The named controls that take the focus by Tab, in order, from first on.
inline QStringList tabChain(QWidget* first, int count)
{
    QStringList names;
    QWidget* w = first;
    while (w && names.size() < count) {
        const QString n = w->objectName();
        if ((w->focusPolicy() & Qt::TabFocus) && !n.isEmpty() && !n.startsWith("qt_"))
            names << n;
        w = w->nextInFocusChain();
        if (w == first)
            break;
    }
    return names;
}

// Esc unloads a screen and leaves the hint screen open; its close button
// "cmd閉じる" closes the hint screen too. open() shows the screen, active.
// Answers what went wrong, or an empty text.
inline QString CheckEscAndClose(const std::function<vk::Form*()>& open, const QString& name)
{
    vk::Form* f = open();
    if (!f)
        return "not opened";
    child<QPushButton>(f, "cmdHint")->click();
    if (!vk::Forms::get("Hint"))
        return "no hint screen";
    if (!activate(f))
        return "not active";
    keyOn(f, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (vk::Forms::get(name))
        return "Esc left the screen open";
    if (!vk::Forms::get("Hint"))
        return "Esc closed the hint screen";
    f = open();
    if (!f)
        return "not opened again";
    child<QPushButton>(f, "cmd閉じる")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (vk::Forms::get(name))
        return "the close button left the screen open";
    if (vk::Forms::get("Hint"))
        return "the close button left the hint screen open";
    return {};
}

// A text typed over a box of a window that the box refuses when it is left,
// then every command of the window pressed at once: each function key on a
// window with key preview, and a click on each command button shown. Each
// must stop at the box and say so once more (the warning
// 「<typed>」は入力できません。…), the box keeping the focus and what was
// typed. Answers what went wrong, or an empty text.
template <class W>
QString PressEveryCommand(W* window, QLineEdit* held, const QString& typed, vk::dlg::Recorder& rec)
{
    QPointer<W> alive(window);
    held->setFocus(Qt::OtherFocusReason);
    if (!QTest::qWaitFor([&] { return held->hasFocus(); }))
        return "the box takes no focus";
    held->selectAll();
    typeText(held, typed);
    const QString shown = held->text();
    const QString said = "「" + typed.normalized(QString::NormalizationForm_KC) + "」は入力できません。\n";
    auto stopped = [&](const QString& what, qsizetype before) -> QString {
        if (!alive)
            return what + ": the window went";
        if (rec.messages.size() != before + 1)
            return what + QString(": %1 messages").arg(rec.messages.size() - before);
        if (!rec.last().text.startsWith(said))
            return what + ": " + rec.last().text;
        QWidget* f = QApplication::focusWidget();
        if (f != held)
            return what + ": the focus went to " + (f ? f->objectName() : QString("nothing"));
        if (held->text() != shown)
            return what + ": the box shows " + held->text();
        return {};
    };
    if (window->keyPreview()) {
        for (int k = Qt::Key_F1; k <= Qt::Key_F12; ++k) {
            const qsizetype before = rec.messages.size();
            QTest::keyClick(held, Qt::Key(k));
            if (QString e = stopped(QString("F%1").arg(k - Qt::Key_F1 + 1), before); !e.isEmpty())
                return e;
        }
    }
    int clicked = 0;
    for (vk::input::CmdButton* b : window->template findChildren<vk::input::CmdButton*>()) {
        if (!b->isVisible() || !b->isEnabled() || !(b->focusPolicy() & Qt::TabFocus))
            continue;
        const qsizetype before = rec.messages.size();
        QTest::mouseClick(b, Qt::LeftButton);
        ++clicked;
        if (QString e = stopped(b->objectName(), before); !e.isEmpty())
            return e;
    }
    return clicked > 0 ? QString() : QString("no command button shown");
}

}  // namespace screentest
