#include "platform/forms/Form.h"

#include <QApplication>
#include <QKeyEvent>

namespace vk {

namespace {
QHash<QString, Forms::Factory>& factories()
{
    static QHash<QString, Forms::Factory> f;
    return f;
}
QList<QPointer<Form>>& loadedList()
{
    static QList<QPointer<Form>> l;
    return l;
}

// Key preview on or off for a window: its filter sees every event of the
// application while it is on.
void switchKeyPreview(QObject* window, bool& current, bool on)
{
    if (on == current)
        return;
    current = on;
    if (on)
        qApp->installEventFilter(window);
    else
        qApp->removeEventFilter(window);
}
}  // namespace

int vbKeyCode(const QKeyEvent* e)
{
    const int k = e->key();
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return vbKeyF1 + (k - Qt::Key_F1);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return k;  // same codes
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return k;
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    default: return 0;
    }
}

bool LeaveFocusedControl(QWidget* to, Qt::FocusReason reason)
{
    if (!to || !to->isEnabled() || !to->isVisible())
        return true;
    QWidget* window = to->window();
    QPointer<QWidget> from = QApplication::focusWidget();
    if (!from || from->window() != window || !window->isActiveWindow())
        return true;  // no control of this window has the focus: there is nothing to leave
    if (from == to)
        return true;
    to->setFocus(reason);
    // A leave step that refused put the focus back into its control. The
    // window's own focus widget tells it, also when the refusal was said in
    // a box that took the activation and has not given it back yet.
    return !from || window->focusWidget() != from;
}

int vbShiftState(const QKeyEvent* e)
{
    int s = 0;
    const auto m = e->modifiers();
    if (m & Qt::ShiftModifier)
        s |= vbShiftMask;
    if (m & Qt::ControlModifier)
        s |= vbCtrlMask;
    if (m & Qt::AltModifier)
        s |= vbAltMask;
    return s;
}

Form::Form(const QString& name, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

Form::~Form()
{
    setKeyPreview(false);
    Forms::noteGone(this);
}

void Form::setKeyPreview(bool on)
{
    switchKeyPreview(this, keyPreview_, on);
}

void Form::runLoad()
{
    if (loaded_)
        return;
    loaded_ = true;
    Forms::noteLoaded(this);
    Form_Load();
}

void Form::Show()
{
    runLoad();
    if (isMinimized())
        setWindowStateNormal();
    show();
    raise();
    activateWindow();
}

void Form::setWindowStateNormal()
{
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

bool Form::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(e);
}

namespace {

// A function key's command on a window: the control that has the focus is
// left first, with the focus on the window itself. When the command has not
// placed the focus anywhere (it is still on the window), the focus goes back
// to that control, or, when it has been hidden or disabled meanwhile, to the
// nearest of its parents that takes the focus: the user stays where the key
// was pressed.
class KeyCommand {
public:
    explicit KeyCommand(QWidget* window) : window_(window), from_(window->focusWidget())
    {
        left_ = LeaveFocusedControl(window);
    }
    bool left() const { return left_; }
    void giveBack()
    {
        if (!window_ || !from_ || from_ == window_ || window_->focusWidget() != window_)
            return;
        QWidget* w = from_;
        while (w && w != window_ && !(w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus))
            w = w->parentWidget();
        if (w && w != window_)
            w->setFocus(Qt::OtherFocusReason);
    }

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> from_;
    bool left_ = true;
};

bool isFunctionKey(int code)
{
    return code >= vbKeyF1 && code <= vbKeyF12;
}

// The key preview of a window (a Form or a DialogForm): the first widget of
// the window that a keystroke reaches is the one it is meant for: the focus
// widget, or the window itself. The window sees the key there, once; then
// the key goes on to that widget and up through its parents as it would
// have, whatever the handler did to the focus meanwhile (a message box takes
// it away, another screen may take it over). Deciding by the focus widget
// again on the way up would show the window the same key twice. forwarding
// is the window's note of the key being delivered after its preview.
template <class W>
bool previewKey(W* window, QEvent*& forwarding, QObject* watched, QEvent* event)
{
    if (!window->keyPreview() || event->type() != QEvent::KeyPress || event == forwarding)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != window)
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    QPointer<W> self(window);
    QPointer<QWidget> receiver(w);
    bool consumed = false;
    int code = vbKeyCode(ke);
    if (code != 0 && isFunctionKey(code)) {
        KeyCommand command(window);
        if (command.left() && self)
            window->Form_KeyDown(code, vbShiftState(ke));
        if (self)
            command.giveBack();
        consumed = code == 0;
    } else if (code != 0) {
        window->Form_KeyDown(code, vbShiftState(ke));
        consumed = code == 0;
    }
    const QString t = ke->text();
    if (!consumed && self && !t.isEmpty() &&
        (t.at(0).unicode() >= 32 || t.at(0) == '\r' || t.at(0) == '\b')) {
        int ascii = t.at(0).unicode();
        window->Form_KeyPress(ascii);
        consumed = ascii == 0;
    }
    if (!consumed && self && receiver) {
        QEvent* outer = forwarding;
        forwarding = event;
        // notify() rather than sendEvent(): the key keeps its spontaneous state.
        QCoreApplication::instance()->notify(receiver, event);
        if (self)
            forwarding = outer;
    }
    // The key has been delivered (or consumed, or its receiver is gone): it
    // goes no further up the chain that brought it here.
    ke->accept();
    return true;
}

}  // namespace

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    return previewKey(this, forwarding_, watched, event);
}

DialogForm::DialogForm(const QString& name, QWidget* parent) : QDialog(parent)
{
    setObjectName(name);
}

DialogForm::~DialogForm()
{
    setKeyPreview(false);
}

void DialogForm::setKeyPreview(bool on)
{
    switchKeyPreview(this, keyPreview_, on);
}

bool DialogForm::eventFilter(QObject* watched, QEvent* event)
{
    return previewKey(this, forwarding_, watched, event);
}

void DialogForm::keyPressEvent(QKeyEvent* e)
{
    // Not QDialog's: Enter pressing the default button, Esc rejecting.
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: e->ignore(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void Forms::registerFactory(const QString& name, Factory f)
{
    factories().insert(name, std::move(f));
}

bool Forms::isRegistered(const QString& name)
{
    return factories().contains(name);
}

Form* Forms::get(const QString& name)
{
    for (const auto& p : loadedList())
        if (p && p->objectName() == name)
            return p;
    return nullptr;
}

Form* Forms::load(const QString& name)
{
    if (Form* f = get(name))
        return f;
    auto it = factories().constFind(name);
    if (it == factories().constEnd())
        return nullptr;
    Form* f = it.value()();
    f->runLoad();
    return f;
}

Form* Forms::show(const QString& name)
{
    Form* f = load(name);
    if (f)
        f->Show();
    return f;
}

void Forms::unload(Form* f)
{
    if (!f)
        return;
    noteGone(f);
    f->hide();
    delete f;
}

void Forms::unloadLater(Form* f)
{
    if (!f)
        return;
    noteGone(f);
    f->hide();
    f->deleteLater();
}

QList<Form*> Forms::loaded()
{
    QList<Form*> out;
    for (const auto& p : loadedList())
        if (p)
            out << p.data();
    return out;
}

void Forms::unloadAll()
{
    const auto all = loaded();
    for (int i = all.size() - 1; i >= 0; --i)
        unload(all.at(i));
}

void Forms::noteLoaded(Form* f)
{
    loadedList().append(f);
}

void Forms::noteGone(Form* f)
{
    loadedList().removeAll(QPointer<Form>(f));
    for (int i = loadedList().size() - 1; i >= 0; --i)
        if (!loadedList().at(i))
            loadedList().removeAt(i);
}

}  // namespace vk
