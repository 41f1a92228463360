#pragma once
// Every modal interaction of the program goes through here: message boxes,
// open/save, font, colour and printer dialogs, preview windows and the lookup
// dialogs. A script installed by the tests answers them instead of a person
// and records what was shown.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QDialog;
class QWidget;
class QPrinter;

namespace vk::dlg {

// Windows message-box style flags and answers, as the system uses them.
enum : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbYesNo = 4,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
};
enum Answer : int { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

struct MessageBoxCall {
    QString text;
    QString title;
    int style = 0;
    // Derived from the style, for tests to read.
    bool yesNo() const { return (style & 7) == vbYesNo; }
    bool okCancel() const { return (style & 7) == vbOKCancel; }
    int icon() const { return style & 0x70; }
    // The answer that Enter gives: the default button.
    int defaultAnswer() const
    {
        if (okCancel())
            return (style & vbDefaultButton2) ? vbCancel : vbOK;
        if (!yesNo())
            return vbOK;
        return (style & vbDefaultButton2) ? vbNo : vbYes;
    }
};

struct FileDialogCall {
    bool save = false;
    QString title;
    QString initDir;
    QString fileName;    // proposed name (save)
    QStringList filters; // Qt filter strings, "MDB ファイル(*.mdb) (*.mdb)"
    int filterIndex = 0;
    bool confirmOverwrite = true;
};

// What a modal dialog of the program is, for a script to recognise it.
struct ModalCall {
    QString kind;  // "preview", "printer", "font", "colour", a lookup's class name, ...
    QDialog* dialog = nullptr;
};

class Script {
public:
    virtual ~Script() = default;
    virtual int messageBox(const MessageBoxCall& call) = 0;
    // Returns the chosen path, or empty text for a cancel.
    virtual QString fileDialog(const FileDialogCall& call) = 0;
    // Drives a modal dialog; returns its result code.
    virtual int modal(const ModalCall& call) = 0;
    virtual bool fontDialog(QFont& font) { return false; }
    virtual bool colourDialog(QColor& colour) { return false; }
};

// Installs a script (nullptr: real dialogs again). Not owned.
void setScript(Script* s);
Script* script();

// The Windows message box: returns vbOK, vbCancel, vbYes or vbNo.
int MsgBox(const QString& text, int style, const QString& title);

// Open/save dialogs. Empty text when cancelled.
QString getOpenFileName(QWidget* owner, const FileDialogCall& call);
QString getSaveFileName(QWidget* owner, const FileDialogCall& call);

bool chooseFont(QWidget* owner, QFont& font);
bool chooseColour(QWidget* owner, QColor& colour);

// Runs a modal dialog (lookups, preview, printer) through the seam.
int execModal(QDialog* dialog, const QString& kind);

// A failed write or read that the user must know of (warning box).
void showError(const QString& text, const QString& title = QString::fromUtf8("エラー"));

// The script the tests use: answers from a queue and records every call.
// With the queue empty a Yes/No box gets its default button and an OK/Cancel
// box a Cancel (so a question asked again and again ends).
class Recorder : public Script {
public:
    Recorder();
    ~Recorder() override;

    QVector<MessageBoxCall> messages;
    QVector<FileDialogCall> fileDialogs;
    QStringList modalKinds;

    QVector<int> answers;          // message-box answers, taken in order
    QStringList filePaths;         // file dialog answers, taken in order ("" = cancel)
    // Handlers for modal dialogs by kind; without one the dialog is rejected.
    QVector<std::pair<QString, std::function<int(QDialog*)>>> modalHandlers;
    std::function<bool(QFont&)> onFont;
    std::function<bool(QColor&)> onColour;

    int messageBox(const MessageBoxCall& call) override;
    QString fileDialog(const FileDialogCall& call) override;
    int modal(const ModalCall& call) override;
    bool fontDialog(QFont& font) override;
    bool colourDialog(QColor& colour) override;

    const MessageBoxCall& last() const { return messages.last(); }
    void clear();

private:
    Script* previous_ = nullptr;
};

}  // namespace vk::dlg
