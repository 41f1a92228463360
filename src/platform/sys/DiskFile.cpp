/*
 * Creates, replaces and removes files so that the result is flushed to the disk, and sorts system
 * error numbers into a few reasons with a message for the user. A NewFile goes through open, write
 * and finish in that order; a step that fails records the reason and deletes the file. ReplaceFile
 * can then move the finished file over its target. Two process-wide hooks can refuse a step or
 * supply the free space.
 */
#include "platform/sys/DiskFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vk::sys {

namespace {

// Asked before a create, finish, rename or remove, with a text such as "create " and the path.
// While it is empty, every step goes ahead.
StepHook g_stepHook;
std::function<qint64(const QString&)> g_freeSpaceHook;

// On false the caller skips the system call and behaves as if it had failed with EIO.
bool passes(const QString& step)
{
    return !g_stepHook || g_stepHook(step);
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The system's own words are for the developer, not for a message box.
void logDetail(const QString& path, int errorNumber)
{
    qWarning().noquote() << "PrjVok:" << shown(path) << ":" << QString::fromLocal8Bit(std::strerror(errorNumber));
}

// The constant false lets a caller report and return in one statement; error may be null.
bool setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Flushes a folder, so that a rename or removal in it is on the disk.
void syncFolder(const QString& folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

// Quota and file size limits count as a full disk. Unlisted numbers, EIO among them, become Other.
WriteFailure WriteFailureOf(int errorNumber)
{
    switch (errorNumber) {
    case 0: return WriteFailure::None;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return WriteFailure::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM: return WriteFailure::NotWritable;
    default: return WriteFailure::Other;
    }
}

QString WriteFailureText(WriteFailure failure)
{
    switch (failure) {
    case WriteFailure::None: return {};
    case WriteFailure::DiskFull: return QStringLiteral("ディスクの空きが足りません。");
    case WriteFailure::NotWritable: return QStringLiteral("書き込みが禁止されています。");
    case WriteFailure::Other: break;
    }
    return QStringLiteral("ディスクに書き込めませんでした。");
}

void setStepHook(StepHook hook)
{
    g_stepHook = std::move(hook);
}

NewFile::NewFile(const QString& path) : path_(path) {}

// Leaving early, before finish() has succeeded, leaves no partial file behind.
NewFile::~NewFile()
{
    if (!finished_)
        discard();
}

bool NewFile::open()
{
    if (!passes(QStringLiteral("create ") + path_))
        return fail(EIO);
    // O_TRUNC empties an existing file at once and a later failure deletes it, so contents worth
    // keeping belong under another name until ReplaceFile.
    fd_ = ::open(native(path_).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0)
        return fail(errno);
    return true;
}

bool NewFile::write(const char* data, qint64 size)
{
    // After a failure the first reason stands and nothing more is logged. EBADF marks a call
    // outside the span between open and finish.
    if (fd_ < 0)
        return failure_ != WriteFailure::None ? false : fail(EBADF);
    // The system may take fewer bytes than asked: if 4096 of 10000 are written, the next turn
    // starts at the remaining 5904.
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size_t(size));
        if (n < 0) {
            // A signal arrived before anything was written, so the same bytes are tried again.
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        // Without this, a write that takes nothing would loop forever.
        if (n == 0)
            return fail(ENOSPC);
        data += n;
        size -= n;
        size_ += n;
    }
    return true;
}

bool NewFile::finish()
{
    if (fd_ < 0)
        return failure_ != WriteFailure::None ? false : fail(EBADF);
    if (!passes(QStringLiteral("finish ") + path_))
        return fail(EIO);
    // Errors in delayed writing show up here, while the file can still be dropped and before it
    // replaces anything.
    if (::fsync(fd_) != 0)
        return fail(errno);
    const int fd = fd_;
    // Cleared before the close, so that discard() after a failed close does not close the same
    // number again, which might by then belong to another file.
    fd_ = -1;
    if (::close(fd) != 0)
        return fail(errno);
    finished_ = true;
    return true;
}

// Deletes a finished file too, which the destructor would keep.
void NewFile::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    ::unlink(native(path_).constData());
    finished_ = false;
}

bool NewFile::fail(int errorNumber)
{
    failure_ = WriteFailureOf(errorNumber);
    logDetail(path_, errorNumber);
    discard();
    return false;
}

QString NewFile::error() const
{
    return QStringLiteral("%1 に書き込めません。%2").arg(shown(path_), WriteFailureText(failure_));
}

bool ReplaceFile(const QString& from, const QString& to, QString* error)
{
    const int rc = passes(QStringLiteral("rename %1 %2").arg(from, to))
                       ? std::rename(native(from).constData(), native(to).constData())
                       : (errno = EIO, -1);
    if (rc != 0) {
        // Saved first, because logging and building the message may overwrite errno.
        const int err = errno;
        logDetail(from, err);
        return setError(error, QStringLiteral("%1 を %2 にできません。%3")
                                   .arg(shown(from), shown(to), WriteFailureText(WriteFailureOf(err))));
    }
    syncFolder(QFileInfo(to).absolutePath());
    return true;
}

bool RemoveFile(const QString& path, QString* error)
{
    const int rc = passes(QStringLiteral("remove ") + path) ? ::unlink(native(path).constData()) : (errno = EIO, -1);
    // A file that is already absent counts as removed.
    if (rc != 0 && errno != ENOENT) {
        const int err = errno;
        logDetail(path, err);
        return setError(error, QStringLiteral("%1 を削除できません。%2").arg(shown(path), WriteFailureText(WriteFailureOf(err))));
    }
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}

qint64 FreeSpace(const QString& folder)
{
    if (g_freeSpaceHook) {
        const qint64 answer = g_freeSpaceHook(folder);
        // A negative answer from the hook falls through to the real disk; -1 as the result means
        // the space is unknown.
        if (answer >= 0)
            return answer;
    }
    const QStorageInfo disk(folder);
    return disk.isValid() ? disk.bytesAvailable() : -1;
}

void setFreeSpaceHook(std::function<qint64(const QString& folder)> hook)
{
    g_freeSpaceHook = std::move(hook);
}

WriteFailure FolderWriteFailure(const QString& folder)
{
    // Tries a real write, which also reveals a full disk. The process number keeps two running
    // programs from sharing a probe file.
    NewFile probe(QDir(folder).filePath(QStringLiteral("vkwrite-%1.tmp").arg(::getpid())));
    const bool ok = probe.open() && probe.write("vok", 3) && probe.finish();
    const WriteFailure why = probe.failure();
    probe.discard();
    return ok ? WriteFailure::None : why;
}

}  // namespace vk::sys
