#pragma once
// The other controls of the kit: the 3D panel, the command button, the
// combo box with its key filters, a clickable picture and the key legend.
//
//   auto* bar = new vk::input::ImContainer3D(form);          // raised panel
//   auto* b = new vk::input::CmdButton("登録", bar);
//   b->setBackColor(vk::input::kLightRed);                   // Windows RGB
//   auto* c = new vk::input::ComboBox(form);
//   c->setItems({"西暦", "和暦"});
//   c->setDiscardKeyPress(true);   // nothing can be typed (Enter, Backspace too)
//   c->setDiscardDelete(true);     // the Delete key is dropped as well
//   c->setText("昭和");            // a text not in the list shows as it is
//   auto* legend = new vk::input::KeyLegend({{"F2", "メニュー"}, {"F5", "登録"}}, form);
#include "platform/input/InputCommon.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <functional>

namespace vk::input {

class ImContainer3D : public QFrame {
    Q_OBJECT
public:
    explicit ImContainer3D(QWidget* parent = nullptr, bool raised = true);
    void setBackColor(quint32 winRgb);
    quint32 backColor() const { return back_; }

private:
    quint32 back_ = kPanelGrey;
};

// A command button. It takes the focus by Tab and by a press of the mouse;
// the press first leaves the control that has the focus (its leave steps run
// before the command, vk::LeaveFocusedControl), and when that control keeps
// the focus (a refused cell) the press does nothing: no click, no command.
// A button made NoFocus (a button that types into a box) never takes it.
class CmdButton : public QPushButton {
    Q_OBJECT
public:
    explicit CmdButton(const QString& caption = {}, QWidget* parent = nullptr);
    void setBackColor(quint32 winRgb);
    quint32 backColor() const { return back_; }
    // A picture instead of (or beside) the caption.
    void setPicture(const QPixmap& p);

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    quint32 back_ = kPanelGrey;
};

// A drop-down combo box with an editable text. Key handlers see key-downs
// (Windows key codes; 0 discards) and typed characters (0 discards) before
// the box does. Tabs and line ends (pasted, or set by the program) never
// enter its one-line text.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    // Every typed character is discarded (Enter and Backspace included);
    // values come from the list only. Arrow keys and Delete still act.
    void setDiscardKeyPress(bool on) { discardPress_ = on; }
    // The Delete key (46) is discarded, whatever Shift, Ctrl and Alt.
    void setDiscardDelete(bool on) { discardDelete_ = on; }
    void setKeyDownHandler(std::function<void(int& keyCode, int shift)> h) { onKeyDown_ = std::move(h); }
    void setKeyPressHandler(std::function<void(int& keyAscii)> h) { onKeyPress_ = std::move(h); }
    // Enter moves the focus to the next field (off by default).
    void setEnterMoves(bool on) { enterMoves_ = on; }

    // The list; emptying it also empties the text.
    void setItems(const QStringList& items);
    void clearList();
    void addItemText(const QString& t) { addItem(t); }
    // The edit text, which may be a value the list lacks.
    QString text() const { return currentText(); }
    void setText(const QString& t);
    void setImeMode(ImeMode m);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    // True when the key event is to be dropped.
    bool filterKey(QKeyEvent* e);
    bool discardPress_ = false;
    bool discardDelete_ = false;
    bool enterMoves_ = false;
    ImeMode ime_ = ImeMode::NoControl;
    std::function<void(int&, int)> onKeyDown_;
    std::function<void(int&)> onKeyPress_;
};

// A picture that reacts to a click.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    void setPicture(const QPixmap& p) { setPixmap(p); }
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// The legend of a screen's keys: "F2 メニュー  F5 登録  …  Esc 閉じる".
class KeyLegend : public QLabel {
    Q_OBJECT
public:
    using Keys = QList<QPair<QString, QString>>;
    explicit KeyLegend(const Keys& keys = {}, QWidget* parent = nullptr);
    void setKeys(const Keys& keys);
    Keys keys() const { return keys_; }

private:
    Keys keys_;
};

}  // namespace vk::input
