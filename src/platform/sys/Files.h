#pragma once
// Work on files that must survive a process ended at any moment (killed, a
// power cut): bytes on the disk before a rename, a file replaced in one
// step, a second name kept for a file, a lock that the kernel releases
// however its process ends, and the named points through which tests stop
// such work half-way. A file written anew keeps the cause of a failed write
// (a full disk told apart from one that cannot be written), which Qt's file
// classes do not keep:
//
//   vk::sys::NewFile f(dir + "vokctl.new");
//   if (!f.open() || !f.write(bytes) || !f.finish())
//       show(f.error());                  // "... に書き込めません。ディスクの空き容量が足りません。"
//   vk::sys::ReplaceFile(dir + "vokctl.new", dir + "vokctl", &why);
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace vk::sys {

// Writes the bytes of a file, or the entries of a folder, through to the
// disk. False when the file or folder cannot be opened or flushed. A
// folder's flush is the work point "sync folder <dir>".
bool SyncFile(const QString& path);
bool SyncFolder(const QString& dir);

// Flushes a folder's entries after a rename or a removal in it, so that
// the change outlasts a power cut (a folder that cannot be opened for it is
// tried once more). False with the reason in the user's words when the
// change may not be on the disk.
bool SettleFolder(const QString& dir, QString* error = nullptr);

// Renames `from` to `to` in one step; a file at `to` is replaced. At every
// moment `to` names either the old file or the new one.
bool RenameOver(const QString& from, const QString& to);

// Copies the file at `from` into a new file at `to`, flushed to the disk.
using FileCopier = std::function<bool(const QString& from, const QString& to)>;

// Gives the file at `from` the second name `to` (removed first when it
// exists): a hard link, or, on a file system without links, a copy written
// through to the disk by `copy` (by default CopyIntoNewFile; a file that a
// database connection holds needs a copier that reads it without a
// descriptor of its own). `from` stays as it is.
bool KeepSecondName(const QString& from, const QString& to, const FileCopier& copy = {});

// What a file is, however its path is spelled: its device and inode (links
// followed). Two paths reach the same file when their ids are equal; a bind
// mount, a share mounted twice and a link all do.
struct FileId {
    quint64 dev = 0;
    quint64 ino = 0;
    bool valid() const { return dev != 0 || ino != 0; }
    bool operator==(const FileId& o) const { return valid() && dev == o.dev && ino == o.ino; }
};
// The id of the file or folder at path; invalid when it is not there.
FileId IdOf(const QString& path);
// Whether two paths name the same file: by id when both are there,
// otherwise by the same name in the same folder (a file yet to be made).
bool SameFile(const QString& a, const QString& b);
// Whether path is the folder `folder` or lies anywhere under it, also when
// it is reached through a link or another mount of the same file system (a
// bind mount of a folder under `folder` lies under it).
bool WithinFolder(const QString& path, const QString& folder);

// The files this process has open (its descriptors, as /proc/self/fd
// lists them), by id: its databases, a log its output is sent to.
QList<FileId> OpenFileIds();

// Whether a process of this id runs on this machine.
bool ProcessRunning(qint64 pid);

// Work that replaces or removes files passes through named points; a test
// sets a hook that fails the step at a point (answering false), or stops the
// process there. Without a hook every point passes.
using WorkPointHook = std::function<bool(const QString& point)>;
void setWorkPointHook(WorkPointHook hook);
bool PassWorkPoint(const QString& point);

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

// A file written anew through the system's own calls. Whatever stands at
// the name is removed first (a file, or a link: never what a link points
// to), and the file is made new there (O_EXCL | O_NOFOLLOW: refused if
// anything took the name in between), so no write ever goes through a link
// into another folder. finish() flushes it to the disk and closes it; a
// file that was not finished is removed when the object goes (the file this
// object made, known by its id, not whatever then stands at its name). Its
// work points: "create <path>" and "finish <path>".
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
    FileId id_;  // of the file made here
    int fd_ = -1;
    qint64 size_ = 0;
    bool finished_ = false;
    WriteFailure failure_ = WriteFailure::None;
};

// Copies the file at `from` into a new file at `to` (see NewFile), flushed
// to the disk. False with *why set to the cause of a failed write (None when
// `from` could not be read).
bool CopyIntoNewFile(const QString& from, const QString& to, WriteFailure* why = nullptr);

// RenameOver, then the folder settled (SettleFolder), so the new name
// outlasts a crash; work point "rename <from> <to>". False with a reason in
// the user's words; *renamed then tells whether the rename itself was done
// (and only its flush failed: the change may not be on the disk).
bool ReplaceFile(const QString& from, const QString& to, QString* error = nullptr, bool* renamed = nullptr);
// Removes a file (one that is not there counts as removed) and settles the
// folder; work point "remove <path>".
bool RemoveFile(const QString& path, QString* error = nullptr);

// The bytes the disk of a folder can still take; -1 when that is unknown.
// A hook set by tests answers for the disks it knows (a negative answer
// leaves the question to the disk).
qint64 FreeSpace(const QString& folder);
void setFreeSpaceHook(std::function<qint64(const QString& folder)> hook);
// Whether the disk of a folder is as good as full (less room than a
// database needs to open or to grow by a page or two): a write or flush
// that failed there failed for want of room.
bool DiskNearlyFull(const QString& folder);
// The room a file takes on its disk (the blocks it holds), which its
// removal gives back; 0 for a file that is not there.
qint64 RoomTaken(const QString& path);

// Why nothing can be written into a folder: a small file is written there,
// flushed and removed again. None when that worked.
WriteFailure FolderWriteFailure(const QString& folder);
// The name of that small file ("vkwrite-<process id>.tmp"), and whether a
// name is one (a check that died leaves it behind).
QString WriteProbeName(qint64 pid);
bool IsWriteProbe(const QString& name);

// A lock file held with an operating-system lock (flock) from tryLock to
// release: the kernel releases the lock however the process ends, so a file
// that a dead process left never keeps the lock, and the file's content (the
// owner, for people and for other machines) decides nothing on this machine.
// The owner is written as QLockFile writes it: process id, program name,
// host name, machine id and boot id, one a line.
//
// The lock file is a plain file of its own, never opened through a link:
// a symbolic link at its path (to the data file, say, or to nothing) or a
// second name of another file is removed as a name, never written through,
// and a new file made in its place; a folder or any other thing that is no
// plain file is left as it is and the lock refused (obstacle()).
class LockFile {
public:
    enum class Result { Taken, Held, Failed };
    // What stood at the lock file's path when tryLock failed for it.
    enum class Obstacle {
        None,
        Folder,    // a folder
        NotAFile,  // a device, a pipe, a socket
        Link,      // a symbolic link that could not be replaced safely
                   // (the folder cannot be locked while it goes)
    };
    struct Owner {
        qint64 pid = 0;
        QString app;
        QString host;
        QByteArray machineId;
        QByteArray bootId;
        // A file that names an owner: a process id and a host name. An
        // empty or garbled file names nobody.
        bool named() const { return pid > 0 && !host.isEmpty(); }
        // Whether the owner is this machine. Machines are told apart by
        // their machine id (/etc/machine-id, the same for every host name
        // the machine has had); where either side has none, by host name.
        // A file that names nobody claims no other machine.
        bool thisMachine() const;
    };

    LockFile() = default;
    ~LockFile();  // releases the lock and removes the file
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Takes the lock of the file at path, creating it when it is missing.
    // Held: another process has it; Failed: the file cannot be made or
    // locked. Nothing is written to the file yet.
    Result tryLock(const QString& path);
    bool locked() const { return fd_ >= 0; }
    // Whether the file was there before tryLock took it (a process that
    // held it ended without releasing it), and what it said then.
    bool existed() const { return existed_; }
    Owner previous() const { return previous_; }
    // Writes this process into the held file as its owner.
    bool writeOwner();
    // Why the last tryLock failed or writeOwner could not write (a full
    // disk told apart from a folder that may not be written).
    WriteFailure failure() const { return failure_; }
    // What stood at the path when tryLock failed for that (None otherwise).
    Obstacle obstacle() const { return obstacle_; }
    // Gives the lock up; the file is removed first when asked (nobody can
    // take it over in between), otherwise left as it is.
    void release(bool removeFile);

    // The owner a lock file names; nobody for anything but a plain file of
    // its own (a link, a second name of another file are not opened).
    static Owner readOwner(const QString& path);
    static Owner parseOwner(const QByteArray& content);
    static Owner thisProcess();

private:
    int fd_ = -1;
    QString path_;
    bool existed_ = false;
    Owner previous_;
    WriteFailure failure_ = WriteFailure::None;
    Obstacle obstacle_ = Obstacle::None;
};

// The file a path names once symbolic links are followed, also when that
// file is not there (a link to nothing): each link's target is read as it
// stands, relative to the link's folder. A path that is no link comes back
// as it is. A file replaced by a rename is reached through this: renamed
// over a link, a file would take the link's place and leave the file it
// led to as it was.
QString FileBehindLinks(const QString& path);

// Why the file at path cannot be changed where it is, as the system answers
// for this process (nothing is written): the file itself may not be written
// (write-protected, on a read-only mount), or its folder takes no new file
// (where a database keeps its journal while it writes). None when both can
// be written (a file that is not there is not asked for); *where then
// names the file or the folder that cannot be written.
WriteFailure ChangeFailure(const QString& path, QString* where = nullptr);

}  // namespace vk::sys
