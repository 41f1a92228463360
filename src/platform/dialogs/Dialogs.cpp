/*
 * Puts each modal question to the installed script when there is one, and builds and runs the Qt
 * dialog only when there is none. The choice rests on one shared pointer, read anew at every call,
 * so a script can be put in or taken out between two questions. Recorder installs itself there on
 * construction and puts back what it found on destruction, which lets recorders nest as long as
 * they end in reverse order.
 */
#include "platform/dialogs/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

namespace vk::dlg {

namespace {
Script* g_script = nullptr;
}

void setScript(Script* s)
{
    g_script = s;
}

Script* script()
{
    return g_script;
}

int MsgBox(const QString& text, int style, const QString& title)
{
    // The style has three parts: 292 is 256 + 32 + 4, so the low three bits ask for Yes/No, the
    // 0x70 bits for the question icon, and 256 makes No the default. Button codes other than
    // Yes/No and OK/Cancel end in the single OK box.
    MessageBoxCall call{text, title, style};
    if (g_script)
        return g_script->messageBox(call);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(text);
    box.setWindowModality(Qt::ApplicationModal);
    // Compared as whole values, since vbExclamation (48) has the bits of both vbCritical (16) and
    // vbQuestion (32).
    switch (call.icon()) {
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    default: break;
    }
    if (call.yesNo()) {
        QPushButton* yes = box.addButton(QString::fromUtf8("はい(&Y)"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QString::fromUtf8("いいえ(&N)"), QMessageBox::NoRole);
        box.setDefaultButton((style & vbDefaultButton2) ? no : yes);
        // Esc and the window's close button count as No.
        box.setEscapeButton(no);
        box.exec();
        // With buttons added by text and role, exec() returns no usable answer code, so the
        // clicked button decides.
        return box.clickedButton() == yes ? vbYes : vbNo;
    }
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    if (call.okCancel()) {
        QPushButton* cancel = box.addButton(QString::fromUtf8("キャンセル"), QMessageBox::RejectRole);
        box.setDefaultButton((style & vbDefaultButton2) ? cancel : ok);
        box.setEscapeButton(cancel);
        box.exec();
        return box.clickedButton() == ok ? vbOK : vbCancel;
    }
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    return vbOK;
}

static QString runFileDialog(QWidget* owner, const FileDialogCall& call)
{
    if (g_script)
        return g_script->fileDialog(call);
    QFileDialog d(owner, call.title, call.initDir);
    d.setAcceptMode(call.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(call.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    d.setOption(QFileDialog::DontConfirmOverwrite, !call.confirmOverwrite);
    if (!call.filters.isEmpty()) {
        d.setNameFilters(call.filters);
        // The index counts from 0; outside the list the dialog keeps its own first choice.
        if (call.filterIndex >= 0 && call.filterIndex < call.filters.size())
            d.selectNameFilter(call.filters.at(call.filterIndex));
    }
    if (call.save && !call.fileName.isEmpty())
        d.selectFile(call.fileName);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().first();
}

QString getOpenFileName(QWidget* owner, const FileDialogCall& call)
{
    // The flag is set on a copy, so the caller's value does not matter and a script sees the right
    // one too.
    FileDialogCall c = call;
    c.save = false;
    return runFileDialog(owner, c);
}

QString getSaveFileName(QWidget* owner, const FileDialogCall& call)
{
    FileDialogCall c = call;
    c.save = true;
    return runFileDialog(owner, c);
}

bool chooseFont(QWidget* owner, QFont& font)
{
    if (g_script)
        return g_script->fontDialog(font);
    // The dialog lists the installed families by their own names: a family
    // the program names otherwise (ＭＳ Ｐ明朝, drawn as IPAPMincho) starts
    // the dialog on the family drawn in its place and keeps its own name
    // when the user leaves the family as it was.
    const QString named = font.family();
    const QString drawn = QFontInfo(font).family();
    QFont start = font;
    start.setFamily(drawn);
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, start, owner);
    if (!ok)
        return false;
    if (f.family() == drawn)
        f.setFamily(named);
    // A family without a bold face of its own is drawn bold all the same,
    // but the dialog cannot offer it: the bold asked for stays.
    const QStringList styles = QFontDatabase::styles(QFontInfo(f).family());
    const bool offersBold = std::any_of(styles.begin(), styles.end(), [](const QString& s) {
        return s.contains(QLatin1String("Bold"), Qt::CaseInsensitive);
    });
    if (!offersBold)
        f.setBold(font.bold());
    font = f;
    return true;
}

bool chooseColour(QWidget* owner, QColor& colour)
{
    if (g_script)
        return g_script->colourDialog(colour);
    const QColor c = QColorDialog::getColor(colour, owner);
    // getColor() reports a cancel as an invalid colour; the caller's colour then stays as it was.
    if (!c.isValid())
        return false;
    colour = c;
    return true;
}

int execModal(QDialog* dialog, const QString& kind)
{
    // The script gets the dialog before exec() has run; driving it is up to the script.
    if (g_script)
        return g_script->modal({kind, dialog});
    return dialog->exec();
}

void showError(const QString& text, const QString& title)
{
    MsgBox(text, vbOKOnly | vbExclamation, title);
}

Recorder::Recorder() : previous_(g_script)
{
    g_script = this;
}

Recorder::~Recorder()
{
    // A script installed after this one stays in place.
    if (g_script == this)
        g_script = previous_;
}

// Drops the records and the queued answers; modalHandlers, onFont and onColour stay, and the
// recorder remains installed.
void Recorder::clear()
{
    messages.clear();
    fileDialogs.clear();
    modalKinds.clear();
    answers.clear();
    filePaths.clear();
}

int Recorder::messageBox(const MessageBoxCall& call)
{
    messages.push_back(call);
    // A queued answer is returned as it is, so it has to fit the buttons of the box.
    if (!answers.isEmpty())
        return answers.takeFirst();
    return call.okCancel() ? vbCancel : call.defaultAnswer();
}

QString Recorder::fileDialog(const FileDialogCall& call)
{
    fileDialogs.push_back(call);
    if (!filePaths.isEmpty())
        return filePaths.takeFirst();
    return {};
}

int Recorder::modal(const ModalCall& call)
{
    modalKinds << call.kind;
    for (int i = 0; i < modalHandlers.size(); ++i) {
        if (modalHandlers.at(i).first == call.kind) {
            // Copied out, so that the handler can change modalHandlers while it runs. The first
            // entry of a kind wins.
            auto handler = modalHandlers.at(i).second;
            return handler(call.dialog);
        }
    }
    return QDialog::Rejected;
}

bool Recorder::fontDialog(QFont& font)
{
    // An unset handler counts as a cancel; calling an empty std::function would throw.
    return onFont ? onFont(font) : false;
}

bool Recorder::colourDialog(QColor& colour)
{
    return onColour ? onColour(colour) : false;
}

}  // namespace vk::dlg
