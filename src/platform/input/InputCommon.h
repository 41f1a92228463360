#pragma once
// Shared pieces of the input-box kit: twips, the input-method modes and the moves of Enter, Down and Up between fields.
#include "platform/sys/Format.h"

#include <QColor>
#include <QLineEdit>
#include <QString>
#include <functional>

class QKeyEvent;
class QWidget;

namespace vk::input {

// The grey of the program's panels and buttons, and the light red that marks
// an editable state.
inline constexpr quint32 kPanelGrey = 13488593;
inline constexpr quint32 kLightRed = 8421631;

// Twips (1440 per inch) in pixels of the screen (the widget's screen, or the
// primary one): the one conversion of platform/sys.
using vk::sys::twipsToPixels;

// The input method of a box: on (Japanese input composes), off (closed, the
// user may still open it) or disabled (half-width input only).
enum class ImeMode { NoControl, On, Off, Disabled };
void applyImeMode(QWidget* w, ImeMode mode);

// Which way a key moves the focus: Enter and Down to the next field, Up to
// the previous one; 0 for any other key.
int fieldMoveOf(const QKeyEvent* e);

// A one-line input box whose Enter and Down move to the next field and Up to
// the previous one (in tab order). Enter first commits the typed text.
//
// A box whose typed text is no value it takes (a number box's "8.5" where
// whole numbers go, a date that does not exist) refuses it when it is left,
// as a grid refuses a cell: the box says why (a warning box), keeps the
// text as typed, selected, and keeps the focus. Enter and Tab then stay in
// the box; a click on another control gives the focus back to the box; a
// command leaving the box (vk::LeaveFocusedControl) finds that the box kept
// the focus and does not run. Each refusal is said once. A box that is
// hidden or disabled while it holds such a text cannot keep the focus: it
// shows its value again.
class FieldBox : public QLineEdit {
    Q_OBJECT
public:
    explicit FieldBox(QWidget* parent = nullptr) : QLineEdit(parent) {}
    void setFieldMoves(bool on) { moves_ = on; }
    bool fieldMoves() const { return moves_; }

signals:
    // The focus left the box for another control of the program (not when
    // the window merely lost activation or a popup opened), and the box took
    // what was typed.
    void focusLeft();

protected:
    // The text in the box is what the user is typing, not yet taken as the
    // box's value: the box has the focus, or its text was changed by the user
    // and the focus went to another window (a question box, another screen)
    // before it left the box. A value read then is the typed one.
    bool typing() const { return hasFocus() || isModified(); }
    // Takes the typed text as the box's value (boxes with a value override
    // it). False when the box refuses the text: it then leaves the text as
    // typed, and refusalText says why.
    virtual bool commitField() { return true; }
    // The warning for a text the box refused (boxes that refuse override it).
    virtual QString refusalText(const QString& typed) const { return {}; }
    // Shows the box's value in its display form.
    virtual void showValue() {}
    // Whether a focus-in enters the box anew: not the window coming back, a
    // popup closing, or the box keeping the focus after a refusal. A box
    // shows its value in its edit form when it is entered anew.
    bool enteredAnew(const QFocusEvent* e) const;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Tab and Shift+Tab: the box is left only when it takes its text.
    bool focusNextPrevChild(bool next) override;
    // Leaving the box for another control commits and shows the value, then
    // tells focusLeft; a refused text keeps the focus in the box.
    void focusOutEvent(QFocusEvent* e) override;

private:
    // Commits the typed text before the box is left; when the box refuses
    // it, the text is selected and the refusal said. False then.
    bool commitOrRefuse();
    // Says why the box refused its text.
    void sayRefused(const QString& typed);
    // A box shown, enabled and editable can keep the focus after a refusal.
    bool canKeepFocus() const;
    bool moves_ = true;
    // The box holds the focus (it had a focus-in and has not been left):
    // only then does a focus-out leave it. A box the focus merely passed
    // through (a click on it while a refused box took the focus back) has
    // nothing to leave.
    bool entered_ = false;
    // The box is taking the focus back after a refusal.
    bool keeping_ = false;
};

// Sees the key-downs of a control before it does, with their Windows key
// codes (platform/forms): a handler that sets the code to 0 consumes the key.
// The hook belongs to the control and goes with it.
void OnKeyDown(QWidget* control, std::function<void(int& keyCode, int shift)> handler);

// Sets a colour of a widget's palette from a Windows RGB number (0x00BBGGRR).
void setWinColor(QWidget* w, QPalette::ColorRole role, qint64 winRgb);
// Sets the back colour (Base role) of an input box.
void setBoxBackColor(QWidget* w, quint32 winRgb);

}  // namespace vk::input
