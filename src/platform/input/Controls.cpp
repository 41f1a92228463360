/*
 * Supplies form controls with their own rules for focus and keys on top of Qt's widgets. A button
 * press first asks the focused control to let go and goes ahead only if it does. The combo box
 * sends keys arriving at itself or at its line edit through one filter, where handlers may swallow
 * them before Enter moves the focus or Qt handles them. The remaining controls are a coloured
 * frame, a clickable picture and a line of key hints.
 */
#include "platform/input/Controls.h"

#include "platform/forms/Form.h"
#include "platform/input/ImText.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

namespace vk::input {

ImContainer3D::ImContainer3D(QWidget* parent, bool raised) : QFrame(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(raised ? QFrame::Raised : QFrame::Sunken);
    setLineWidth(1);
    setBackColor(kPanelGrey);
}

void ImContainer3D::setBackColor(quint32 winRgb)
{
    back_ = winRgb;
    setWinColor(this, QPalette::Window, winRgb);
    setAutoFillBackground(true);
}

CmdButton::CmdButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    setAutoDefault(false);
    setBackColor(kPanelGrey);
    // The press takes the focus itself (below), after the leave step.
    setFocusPolicy(Qt::TabFocus);
}

void CmdButton::mousePressEvent(QMouseEvent* e)
{
    // The leave step is skipped when the button already has the focus or takes no focus by Tab.
    if (e->button() == Qt::LeftButton && (focusPolicy() & Qt::TabFocus) && !hasFocus()) {
        // Leaving a control may run form code that destroys this button, so no member is touched
        // before this pointer has been checked.
        QPointer<CmdButton> self(this);
        const bool left = vk::LeaveFocusedControl(this, Qt::MouseFocusReason);
        if (!self)
            return;
        if (!left) {
            e->accept();  // the control kept the focus and has said why
            return;
        }
    }
    QPushButton::mousePressEvent(e);
}

void CmdButton::setBackColor(quint32 winRgb)
{
    back_ = winRgb;
    setWinColor(this, QPalette::Button, winRgb);
    update();
}

void CmdButton::setPicture(const QPixmap& pm)
{
    setIcon(QIcon(pm));
    // Without this the picture would be drawn at the style's default icon size.
    setIconSize(pm.size());
}

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    // This must come first, since a combo box has no line edit until it is editable.
    setEditable(true);
    // Enter does not add typed text to the list, and without a completer typing is not filled in
    // from it.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    lineEdit()->installEventFilter(this);
    // A pasted tab or line end never enters the one-line text.
    lineEdit()->setValidator(new TextFilter(lineEdit()));
}

void ComboBox::setItems(const QStringList& items)
{
    clearList();
    addItems(items);
    // Adding to an empty combo box selects the first item and shows its text, so the text is
    // cleared again afterwards.
    setEditText(QString());
}

void ComboBox::clearList()
{
    clear();
    setEditText(QString());
}

void ComboBox::setText(const QString& t)
{
    // A listed text also becomes the current item. The edit text is set either way, so text
    // outside the list shows too.
    const int i = findText(t, Qt::MatchExactly);
    if (i >= 0)
        setCurrentIndex(i);
    setEditText(t);
}

void ComboBox::setImeMode(ImeMode m)
{
    ime_ = m;
    // Either widget may be the one that receives the input, so both get the mode.
    applyImeMode(this, m);
    applyImeMode(lineEdit(), m);
}

void ComboBox::focusInEvent(QFocusEvent* e)
{
    applyImeMode(lineEdit(), ime_);
    QComboBox::focusInEvent(e);
}

// Returns true when the key is to go no further. The key-down step runs first, then the key-press
// step for typed characters, and a handler swallows the key by setting its code to 0.
bool ComboBox::filterKey(QKeyEvent* e)
{
    int code = vk::vbKeyCode(e);
    if (code != 0) {
        if (code == vk::vbKeyDelete && discardDelete_)
            return true;
        if (onKeyDown_) {
            onKeyDown_(code, vk::vbShiftState(e));
            if (code == 0)
                return true;
        }
    }
    // A typed character: text, Enter or Backspace; not Delete, Tab or Esc.
    const QString t = e->text();
    const int k = e->key();
    const bool typed = (!t.isEmpty() && k != Qt::Key_Delete && k != Qt::Key_Tab && k != Qt::Key_Backtab &&
                        k != Qt::Key_Escape) ||
                       k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Backspace;
    if (typed) {
        // The key-down handler has already run here, so it sees keys even while typing is
        // discarded.
        if (discardPress_)
            return true;
        if (onKeyPress_) {
            // Enter gives 13, Backspace 8 and a typed "A" 65; of a longer text only the first
            // UTF-16 unit is passed.
            int ascii = k == Qt::Key_Return || k == Qt::Key_Enter ? 13
                        : k == Qt::Key_Backspace                 ? 8
                                                                 : (t.isEmpty() ? 0 : t.at(0).unicode());
            onKeyPress_(ascii);
            if (ascii == 0)
                return true;
        }
    }
    return false;
}

bool ComboBox::eventFilter(QObject* o, QEvent* e)
{
    if (o == lineEdit()) {
        if (e->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(e);
            if (filterKey(ke))
                return true;
            // This comes after the filter, so a handler that swallows Enter also stops the move to
            // the next control.
            if (enterMoves_ && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)) {
                focusNextPrevChild(true);
                return true;
            }
        } else if (e->type() == QEvent::InputMethod && discardPress_) {
            // Composed text arrives without a key press that filterKey() could stop, so it is
            // dropped here.
            return true;
        }
    }
    return QComboBox::eventFilter(o, e);
}

void ComboBox::keyPressEvent(QKeyEvent* e)
{
    // The event is accepted so that a swallowed key does not travel on to the parent widget.
    if (filterKey(e)) {
        e->accept();
        return;
    }
    if (enterMoves_ && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        focusNextPrevChild(true);
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

PictureBox::PictureBox(QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e)
{
    // The click counts on release, and only inside the picture, so dragging off before letting go
    // cancels it.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(e);
}

KeyLegend::KeyLegend(const Keys& keys, QWidget* parent) : QLabel(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setMargin(2);
    setKeys(keys);
}

void KeyLegend::setKeys(const Keys& keys)
{
    keys_ = keys;
    QStringList parts;
    // The pairs (F1, Help) and (F2, Save) give "F1 Help  F2 Save", with two spaces between entries
    // to keep them apart.
    for (const auto& k : keys)
        parts << k.first + " " + k.second;
    setText(parts.join("  "));
}

}  // namespace vk::input
