#pragma once
// Writing files so that nothing is lost when the work fails or dies half-way:
// a new file is written whole and flushed to the disk before it takes the
// name of the file it replaces in one rename; the cause of a failed write is
// kept (a full disk is told apart from a disk that cannot be written), which
// Qt's file classes do not keep.
//
//   vk::sys::NewFile f(dir + "vokctl.new");
//   if (!f.open() || !f.write(bytes) || !f.finish())
//       show(f.error());                  // "... に書き込めません。ディスクの空きが足りません。"
//   vk::sys::ReplaceFile(dir + "vokctl.new", dir + "vokctl", &why);
//
// Every creation, finish, rename and removal is a named step: tests set a
// hook there that ends the process or lets the step fail, to show that a
// run that dies or fails at any step loses nothing.
#include <QByteArray>
#include <QString>
#include <functional>

namespace vk::sys {

// Why a file could not be written, as far as the user must know it.
enum class WriteFailure {
    None,
    DiskFull,     // no room left (also a quota or a limit of the file size)
    NotWritable,  // a write-protected disk, a read-only folder
    Other,
};
// From the system's error number.
WriteFailure WriteFailureOf(int errorNumber);
// The reason in the user's words, ending in "。"; empty for None.
QString WriteFailureText(WriteFailure failure);

// The step hook: called with the step's name ("create <path>", "finish
// <path>", "rename <from> <to>", "remove <path>"); false makes the step
// fail as an input/output error would. Without a hook every step passes.
using StepHook = std::function<bool(const QString& step)>;
void setStepHook(StepHook hook);

// A file written anew through the system's own calls (an existing file of
// the name is emptied first). finish() flushes it to the disk and closes it;
// a file that was not finished is removed when the object goes.
class NewFile {
public:
    explicit NewFile(const QString& path);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    bool open();
    // Writes all of the bytes or fails (a short write is a full disk).
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    bool finish();
    // Closes and removes the file (also after finish()).
    void discard();

    QString path() const { return path_; }
    qint64 size() const { return size_; }
    WriteFailure failure() const { return failure_; }
    // "<path> に書き込めません。<reason>"; the system's own text goes to
    // standard error.
    QString error() const;

private:
    bool fail(int errorNumber);
    QString path_;
    int fd_ = -1;
    qint64 size_ = 0;
    bool finished_ = false;
    WriteFailure failure_ = WriteFailure::None;
};

// Gives `from` the name `to` in one step (a file there is replaced) and
// flushes the folder, so the new name outlasts a crash. False with a reason
// in the user's words.
bool ReplaceFile(const QString& from, const QString& to, QString* error = nullptr);
// Removes a file; one that is not there counts as removed.
bool RemoveFile(const QString& path, QString* error = nullptr);

// The bytes the disk of a folder can still take; -1 when that is unknown.
// A hook set by tests answers for the disks it knows (a negative answer
// leaves the question to the disk).
qint64 FreeSpace(const QString& folder);
void setFreeSpaceHook(std::function<qint64(const QString& folder)> hook);

// Why nothing can be written into a folder: a small file is written there,
// flushed and removed again. None when that worked.
WriteFailure FolderWriteFailure(const QString& folder);

}  // namespace vk::sys
