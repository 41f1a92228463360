#pragma once
// The form base of the program's screens: one instance per form name,
// created on first show, its load step run once per load, brought forward
// when shown again; key preview for function keys; the loaded-form list in
// load order.
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QKeyEvent;

namespace vk {

// Windows key codes, as the screens' key handlers test them.
enum VbKey : int {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17,
    vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33, vbKeyPageDown = 34, vbKeyEnd = 35,
    vbKeyHome = 36, vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40,
    vbKeyInsert = 45, vbKeyDelete = 46,
    vbKeyF1 = 112, vbKeyF2, vbKeyF3, vbKeyF4, vbKeyF5, vbKeyF6, vbKeyF7, vbKeyF8, vbKeyF9,
    vbKeyF10, vbKeyF11, vbKeyF12,
};
enum VbShift : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// The Windows key code of a Qt key event (0 when it has none).
int vbKeyCode(const QKeyEvent* e);
int vbShiftState(const QKeyEvent* e);

// The leave step of a command. Before a command acts, the control that has
// the focus in the window of `to` is left: the focus moves to `to` (the
// command button pressed, or the window itself for a function key), so every
// leave step of that control runs as on any other move of the focus (a box's
// focus-out, the screens' focus-change watchers, the grid's commit of the cell
// being typed). False when the control kept the focus: a leave step refused
// to let go (a cell whose value the grid refused, a number, date or time box
// whose text it refused, a box whose text is too long) and has said why; the
// command must then not run. Nothing moves when
// `to` cannot take the focus or its window is not the active one.
bool LeaveFocusedControl(QWidget* to, Qt::FocusReason reason = Qt::OtherFocusReason);

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const QString& name, QWidget* parent = nullptr);
    ~Form() override;

    // The load step: runs once per load, before the form is first shown.
    virtual void Form_Load() {}
    // Runs each time the form becomes the active window.
    virtual void Form_Activate() {}
    // Key preview: sees each key-down once, before the control it is meant
    // for (the focus widget when the key was pressed). Setting keyCode to 0
    // consumes the key; otherwise it still reaches that control afterwards,
    // even when the handler moved the focus or opened a modal window.
    // A function key (F1 to F12) is a command: the control that has the
    // focus is left first (LeaveFocusedControl with the form itself), and
    // when it keeps the focus the handler does not see the key. When the
    // handler places the focus nowhere itself, the focus goes back to that
    // control afterwards (a line inserted from the grid leaves the user in
    // the grid).
    virtual void Form_KeyDown(int& keyCode, int shift) {}
    // Key preview of typed characters (keyAscii 0 discards the character).
    virtual void Form_KeyPress(int& keyAscii) {}

    void setKeyPreview(bool on);
    bool keyPreview() const { return keyPreview_; }

    // Shows non-modally and brings the window forward.
    void Show();
    // Window state normal (un-minimised).
    void setWindowStateNormal();

    bool loadRan() const { return loaded_; }
    void runLoad();

    // A control of this form by its name (objectName).
    template <class T = QWidget>
    T* control(const QString& name) const { return findChild<T*>(name); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* e) override;

private:
    bool keyPreview_ = false;
    bool loaded_ = false;
    // The key being delivered to this form's controls after its preview.
    QEvent* forwarding_ = nullptr;
};

// A modal dialog of the program (the lookup dialogs): a QDialog with the
// key preview of a Form. Its keys are its own: Enter does not press a
// default button and Esc does not close it; the dialog's handlers decide.
// It is run through vk::dlg::execModal, modal to its parent window.
class DialogForm : public QDialog {
    Q_OBJECT
public:
    explicit DialogForm(const QString& name, QWidget* parent = nullptr);
    ~DialogForm() override;

    // As Form's: each key-down and typed character seen once, before the
    // control it is meant for; 0 consumes it. Function keys leave the
    // focused control first, as on a Form.
    virtual void Form_KeyDown(int& keyCode, int shift) {}
    virtual void Form_KeyPress(int& keyAscii) {}

    void setKeyPreview(bool on);
    bool keyPreview() const { return keyPreview_; }

    template <class T = QWidget>
    T* control(const QString& name) const { return findChild<T*>(name); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool keyPreview_ = false;
    QEvent* forwarding_ = nullptr;
};

// The registry of the program's forms.
class Forms {
public:
    using Factory = std::function<Form*()>;
    static void registerFactory(const QString& name, Factory f);
    static bool isRegistered(const QString& name);
    // The loaded instance, or nullptr.
    static Form* get(const QString& name);
    // Loads the form when it is not loaded (its load step runs) and returns it.
    static Form* load(const QString& name);
    // Loads and shows non-modally, bringing it forward when already open.
    // Nothing happens (nullptr) for a form no module provides.
    static Form* show(const QString& name);
    // Unloads (destroys) a form; it leaves the loaded list.
    static void unload(Form* f);
    // Unloads a form from inside one of its own handlers: it is hidden and
    // leaves the loaded list at once (showing its name again creates a new
    // instance), and is destroyed once the running handler has returned.
    static void unloadLater(Form* f);
    // Loaded forms in load order.
    static QList<Form*> loaded();
    // Unloads every form (tests, end of program).
    static void unloadAll();

    template <class T>
    static T* get() { return qobject_cast<T*>(get(T::staticFormName())); }
    template <class T>
    static T* show() { return static_cast<T*>(show(T::staticFormName())); }
    template <class T>
    static T* load() { return static_cast<T*>(load(T::staticFormName())); }

private:
    friend class Form;
    static void noteLoaded(Form* f);
    static void noteGone(Form* f);
};

// Registers a form class at library load: FormRegistrar<Foo> reg("Foo");
template <class T>
struct FormRegistrar {
    explicit FormRegistrar(const QString& name)
    {
        Forms::registerFactory(name, [] { return new T(); });
    }
};

}  // namespace vk
