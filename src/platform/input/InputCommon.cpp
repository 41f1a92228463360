#include "platform/input/InputCommon.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/sys/Sys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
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

namespace {

// A click that tried to take the focus from a box that refused its text
// goes no further: the press that moved the focus (and its release) is
// dropped before the control clicked sees it, so that the control does not
// act (a check box ticked, a list's row chosen, a combo box's list opened).
// Made once the refusal has been said, so the press still on its way is
// the one dropped; it goes with the click's release, or when the event loop
// runs again (a release alone does nothing).
class ClickDrop : public QObject {
public:
    explicit ClickDrop(QWidget* box) : box_(box)
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w == box_ || w->window() != (box_ ? box_->window() : nullptr))
            return false;
        if (t == QEvent::MouseButtonRelease) {
            // The click is over: the next one counts again.
            qApp->removeEventFilter(this);
            deleteLater();
        }
        return true;
    }

private:
    QPointer<QWidget> box_;
};

}  // namespace

bool FieldBox::enteredAnew(const QFocusEvent* e) const
{
    return !keeping_ && e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

bool FieldBox::canKeepFocus() const
{
    // Qt moves the focus on from a box being hidden or disabled.
    return isVisible() && isEnabled() && !isReadOnly();
}

bool FieldBox::event(QEvent* e)
{
    if (e->type() == QEvent::FocusIn)
        entered_ = true;
    return QLineEdit::event(e);
}

void FieldBox::sayRefused(const QString& typed)
{
    const QString why = refusalText(typed);
    if (!why.isEmpty())
        vk::dlg::MsgBox(why, vk::dlg::vbExclamation, QStringLiteral("入力注意"));
    else
        vk::sys::Beep();
}

bool FieldBox::commitOrRefuse()
{
    const QString typed = text();
    if (commitField())
        return true;
    selectAll();
    sayRefused(typed);
    return false;
}

void FieldBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    if (!entered_)
        return;  // the focus only passed through
    entered_ = false;
    const QString typed = text();
    if (!commitField()) {
        if (canKeepFocus() && window()->isActiveWindow()) {
            // Refused: the box takes the focus back before it says why (a
            // real message box gives the window back to the box when it
            // closes), and the control the focus was going to has not been
            // entered.
            QPointer<FieldBox> self(this);
            keeping_ = true;
            setFocus(Qt::OtherFocusReason);
            if (!self)
                return;
            keeping_ = false;
            selectAll();
            sayRefused(typed);
            if (self && e->reason() == Qt::MouseFocusReason)
                new ClickDrop(this);
            return;
        }
        // The box went away under the text (its panel closed, its window
        // went): it keeps its value.
    }
    showValue();
    emit focusLeft();
}

bool FieldBox::focusNextPrevChild(bool next)
{
    if (hasFocus() && canKeepFocus() && !commitOrRefuse())
        return true;  // refused: the box keeps the focus
    return QLineEdit::focusNextPrevChild(next);
}

void FieldBox::keyPressEvent(QKeyEvent* e)
{
    const int move = moves_ ? fieldMoveOf(e) : 0;
    if (move == 0) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (!commitOrRefuse()) {
            e->accept();
            return;
        }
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
