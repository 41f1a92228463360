#pragma once
// Test support: a temporary data folder per test with real files of the
// system, the started globals, and the dialog recorder.
#include "core/Startup.h"
#include "platform/db/Database.h"
#include "platform/dialogs/Dialogs.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QDialog;
class QProcess;
class QModelIndex;
class QTableView;

namespace vktest {

// Runs a dialog modally as a person's screen would: it is shown, becomes the
// active window (taking the focus from the window behind it) and is then
// closed with the given result.
int RunRealModal(QDialog* dialog, int result);

// Records and answers message boxes like vk::dlg::Recorder, but each answer
// comes from a real modal box that takes the focus away while it is open.
class ModalRecorder : public vk::dlg::Recorder {
public:
    int messageBox(const vk::dlg::MessageBoxCall& call) override;
};

// A temporary program folder prog/ with its data folder prog/data/ (empty
// until a start-up) and a home folder home/ (the drive "c:\"), for tests
// that start the system themselves. The system is closed before the folders
// go.
struct ProgramFolder {
    QTemporaryDir tmp;
    StartupPlaces places;
    ProgramFolder();
    ~ProgramFolder();
    QString path(const QString& rel) const { return tmp.path() + "/" + rel; }
};

// A fresh data folder with the work file and the data file created as the
// first start creates them, both connections open and the company settings
// loaded. Unloads every form, closes the connections and frees the folder
// when destroyed.
class DataFolder {
public:
    DataFolder();
    ~DataFolder();
    QString dir() const;           // ends in "/"
    QString path(const QString& name) const { return dir() + name; }
    bool ok() const { return ok_; }
    QString error() const { return error_; }
    // The places it was started on (to start the system on it again).
    const StartupPlaces& places() const { return folder_.places; }

private:
    ProgramFolder folder_;
    bool ok_ = false;
    QString error_;
};

// Another program at work on a database file: it holds the file with an
// exclusive lock, so that no other connection reads or writes it, until it
// is destroyed.
class FileHeld {
public:
    explicit FileHeld(const QString& path);
    ~FileHeld();
    bool ok() const { return ok_; }

private:
    vk::Database db_;
    bool ok_ = false;
};

// Writes a small postal dictionary with the given rows (code, pref, city,
// town, and optionally the readings of pref, city and town), with every
// table of the dictionary's schema.
bool MakeYubinFile(const QString& path, const QList<QStringList>& rows);

// Runs a tool (pdftotext, pdfinfo, lha) and gives what it printed; empty
// text when it failed or took longer than 30 seconds.
QString RunTool(const QString& tool, const QStringList& args);

// Each system call of `calls` ("fdatasync,fsync") that an strace log
// records, as the call's name and its number among the calls of that name:
// the steps at which `strace -e inject=<call>:…:when=<n>` ends or fails a
// run that makes the same calls (strace counts each call on its own).
QList<QPair<QString, int>> CallSteps(const QString& straceLog, const QString& calls);

// Starts this test program again as a child under strace with the options
// given, as "<program> --child PROG HOME" on the places (the test's main
// runs the start there), the platform offscreen; false when it did not end
// within two minutes.
bool StartChildUnderStrace(const QString& strace, const StartupPlaces& places, const QStringList& options,
                           QProcess& p);

// Another program's change to a database file, as the user makes one with
// the sqlite3 shell (the way the README gives to change a setting): the
// statement runs in a process of its own, which then ends. Empty when it
// went through, otherwise what the shell said.
QString ShellChange(const QString& file, const QString& sql);

// Adds customers 1 to n to a data file, with addresses long enough to fill
// many pages.
bool AddCustomers(const QString& dataFile, int n);
// The SHA-1 of a file's bytes (empty when it cannot be read).
QByteArray FileSha1(const QString& path);

// A guard for a test that hands a named pipe to code that must not open it
// to read: whatever waits there for a writer gets one after `afterMs` (a
// writer opened and closed at once, so the reader sees the end of the file)
// and the test goes on instead of hanging; unblocked() tells whether that
// was needed.
class PipeGuard {
public:
    explicit PipeGuard(const QString& path, int afterMs = 3000);
    ~PipeGuard();
    PipeGuard(const PipeGuard&) = delete;
    PipeGuard& operator=(const PipeGuard&) = delete;
    bool unblocked() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// Whether this process holds a record lock (fcntl, as SQLite takes them)
// on the file at path, as the kernel lists them in /proc/locks.
bool HoldsRecordLock(const QString& path);
// The files SQLite keeps beside a database that this process still has
// open after they were deleted from the folder under it.
QStringList OpenButDeleted(const QString& path);

// Mounts for the tests that reach a folder through a second mount or need
// a small disk. The first call moves this test process into a mount
// namespace of its own (nothing it mounts is seen outside it, and all of
// it goes when the process ends); false, with the reason, where the
// process may not (not root).
bool PrivateMounts(QString* why);
// Shows the folder `from` at `to` too (mount --bind).
bool BindMount(const QString& from, const QString& to);
// A file system in memory of `bytes` bytes at the folder.
bool MountSmallDisk(const QString& folder, qint64 bytes);
bool Unmount(const QString& folder);
// Makes the file or folder at path one the system will not let this
// process write, where it stands: for a user by its permission bits (no
// one may write it), for root, whom those do not stop, by a read-only bind
// mount of it onto itself in the private mount namespace. False, with the
// reason, where neither can be done. WritableAgain undoes it.
bool MakeReadOnly(const QString& path, QString* why);
bool WritableAgain(const QString& path);
// Fills the disk of a folder up to `room` bytes left, with one file there
// (named by the answer); empty when it could not.
QString FillDisk(const QString& folder, qint64 room);

// A piece of a test run in a child process of its own (fork), for work that
// is to die half-way (a real SIGKILL) or to run under a memory limit. The
// body's answer is the child's exit code; the child ends right after it,
// without the test's clean-up. The child hides every window first (it
// cannot draw), so its body calls the procedures rather than clicking
// buttons. With addressSpace > 0 the child may map at most that many bytes
// beyond what it shares with the test when it starts.
struct ChildRun {
    bool exited = false;   // ended by itself, with exitCode
    int exitCode = -1;
    int signal = 0;        // the signal that ended it, or 0
    bool timedOut = false; // still running after two minutes: killed
    qint64 grownKb = -1;   // how far the child's resident memory rose above
                           // its start at the most (-1: it did not end by itself)
    double ms = 0;         // from start to end
};
ChildRun RunInChild(const std::function<int()>& body, qint64 addressSpace = 0);
// The exit code of a child whose body threw (for one, memory ran out).
constexpr int kChildThrew = 97;

// An answer for the recorder's "printer" dialog, given as a person gives it:
// the file printer chosen in the dialog's list, the file named, OK pressed;
// the printer then writes PDF into the file (rejected when it is no printer
// dialog).
std::function<int(QDialog*)> PrintToPdf(const QString& path);

// The files attached to a connection besides its own (and its temporary
// schema), by the names they are attached under.
QStringList AttachedTo(vk::Database& db);

// Shorthands for tests on the globals' connections.
QVariant Scalar(const QString& sql, const QVariantList& params = {});  // on DataDB
QVariant WorkScalar(const QString& sql, const QVariantList& params = {});
bool DataExec(const QString& sql, const QVariantList& params = {});
bool WorkExec(const QString& sql, const QVariantList& params = {});

// The columns of an area of an image that hold ink (pixels darker than the
// threshold grey): how many separate runs of such columns there are (one
// per glyph of a number's text, commas included) and the first and last.
struct InkColumns {
    int runs = 0;
    int left = -1;
    int right = -1;
    int width() const { return runs ? right - left + 1 : 0; }
};
InkColumns InkIn(const QImage& image, const QRect& area, int threshold = 110);

// How alike two drawings of a line of text are, whatever their widths: the
// darkness of each column across the ink of each area, stretched to one
// length, correlated (1 for the same drawing; a text that lost glyphs to
// "…" or to a cut edge scores far lower against the whole text).
double InkProfileMatch(const QImage& a, const QRect& areaA, const QImage& b, const QRect& areaB);

// A widget's drawing and the area inside it where its text lies.
struct Drawing {
    QImage image;
    QRect area;
};
// Draws a line of text (textPx wide at its natural size) in a box made as
// wide as asked, first with room to spare, then at 85% and 70% of the text's
// width, and checks that the narrow drawings show the whole text condensed:
// every glyph there (the ink matches the wide drawing's), narrower, and
// inside the area with no ink at its edges (nothing cut). Answers what
// failed, or an empty text.
QString CheckCondensed(int textPx, const std::function<Drawing(int widthPx)>& drawAt);

// Whether a text box (a line edit, or a combo box's) has room for a text
// whole at its size on screen. Answers what is wrong, or an empty text.
QString CheckShowsWhole(QWidget* box, const QString& text);

// Whether a table cell shows a text whole: at its exact width in the view's
// font it fits the cell inside the margins the style draws a cell's text
// in (a text that does not is drawn cut with "…").
bool FitsCell(const QTableView* view, const QModelIndex& index, const QString& text);

// Whether every shown column of a table view lies inside the part of it
// that is seen, with nothing to scroll sideways. Answers what lies outside,
// or an empty text.
QString ColumnsOutOfView(const QTableView* view);

// The tooltip a table cell shows when the mouse rests on it (as the view
// is asked for it), or an empty text when it shows none.
QString CellToolTip(QTableView* view, const QModelIndex& index);

}  // namespace vktest
