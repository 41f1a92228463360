#include "platform/input/InputCommon.h"

#include "platform/forms/Form.h"
#include "platform/sys/Sys.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace vk::input {

void applyImeMode(QWidget* w, ImeMode mode)
{
    if (!w)
        return;
    switch (mode) {
    case ImeMode::NoControl: break;
    case ImeMode::On:
        w->setInputMethodHints(w->inputMethodHints() & ~Qt::ImhLatinOnly);
        vk::sys::SetIME(w, true);
        break;
    case ImeMode::Off:
        w->setInputMethodHints(w->inputMethodHints() & ~Qt::ImhLatinOnly);
        vk::sys::SetIME(w, false);
        break;
    case ImeMode::Disabled:
        vk::sys::SetIME(w, false);
        w->setInputMethodHints(w->inputMethodHints() | Qt::ImhLatinOnly);
        break;
    }
}

int fieldMoveOf(const QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down: return 1;
    case Qt::Key_Up: return -1;
    default: return 0;
    }
}

void setWinColor(QWidget* w, QPalette::ColorRole role, qint64 winRgb)
{
    QPalette p = w->palette();
    p.setColor(role, vk::sys::WinColor(winRgb));
    w->setPalette(p);
}

void setBoxBackColor(QWidget* w, quint32 winRgb)
{
    setWinColor(w, QPalette::Base, winRgb);
}

void FieldBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    commitField();
    showValue();
    emit focusLeft();
}

void FieldBox::keyPressEvent(QKeyEvent* e)
{
    const int move = moves_ ? fieldMoveOf(e) : 0;
    if (move == 0) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        commitField();
        QLineEdit::keyPressEvent(e);  // returnPressed, editingFinished
    }
    focusNextPrevChild(move > 0);
    e->accept();
}

namespace {

class KeyDownHook : public QObject {
public:
    KeyDownHook(QWidget* w, std::function<void(int&, int)> f) : QObject(w), f_(std::move(f))
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        int code = vk::vbKeyCode(ke);
        if (code == 0)
            return false;
        f_(code, vk::vbShiftState(ke));
        return code == 0;
    }

private:
    std::function<void(int&, int)> f_;
};

}  // namespace

void OnKeyDown(QWidget* control, std::function<void(int& keyCode, int shift)> handler)
{
    if (control && handler)
        new KeyDownHook(control, std::move(handler));
}

}  // namespace vk::input
