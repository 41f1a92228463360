#include "platform/sys/Files.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStorageInfo>
#include <QSysInfo>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vk::sys {

namespace {

WorkPointHook g_workPointHook;
std::function<qint64(const QString&)> g_freeSpaceHook;

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Flushes a file or folder; *opened tells whether the failure, if any, was
// the flush itself rather than opening the path for it.
bool syncPath(const QString& path, int flags, bool* opened = nullptr)
{
    const int fd = ::open(native(path).constData(), flags | O_CLOEXEC);
    if (opened)
        *opened = fd >= 0;
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    const int why = errno;
    ::close(fd);
    errno = why;  // the cause of a failed flush, for the caller
    return ok;
}

// The system's own words are for the developer, not for a message box.
void logDetail(const QString& path, int errorNumber)
{
    qWarning().noquote() << "PrjVok:" << QDir::toNativeSeparators(path) << ":"
                         << QString::fromLocal8Bit(std::strerror(errorNumber));
}

bool setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

}  // namespace

bool SyncFile(const QString& path)
{
    return syncPath(path, O_RDONLY);
}

// One flush of a folder's entries, the work point "sync folder <dir>"
// first (a failure there stands for the flush itself failing).
static bool syncFolderOnce(const QString& dir, bool* opened)
{
    if (!PassWorkPoint(QStringLiteral("sync folder ") + dir)) {
        *opened = true;
        errno = EIO;
        return false;
    }
    return syncPath(dir, O_RDONLY | O_DIRECTORY, opened);
}

bool SyncFolder(const QString& dir)
{
    bool opened = false;
    return syncFolderOnce(dir, &opened);
}

bool SettleFolder(const QString& dir, QString* error)
{
    // A flush the file system refused is not tried again: Linux reports a
    // failed write-back once, and a second flush would answer success
    // without the entries on the disk. A folder that could not be opened
    // for its flush (no descriptor left, an interrupted call) is tried once
    // more. The rename or removal itself is done either way.
    int why = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool opened = false;
        if (syncFolderOnce(dir, &opened))
            return true;
        why = errno;
        if (opened)
            break;
    }
    logDetail(dir, why);
    return setError(error, QStringLiteral("フォルダ %1 の変更をディスクに書き込めたか確認できません"
                                          "（停電などのときに失われるおそれがあります）。%2")
                               .arg(QDir::toNativeSeparators(dir), WriteFailureText(WriteFailureOf(why))));
}

bool RenameOver(const QString& from, const QString& to)
{
    return std::rename(native(from).constData(), native(to).constData()) == 0;
}

bool KeepSecondName(const QString& from, const QString& to, const FileCopier& copy)
{
    struct stat st {};
    if (::lstat(native(to).constData(), &st) == 0 && ::unlink(native(to).constData()) != 0)
        return false;
    if (::link(native(from).constData(), native(to).constData()) == 0)
        return true;
    // No links here (a FAT stick, some network shares): a copy of its own.
    const bool copied = copy ? copy(from, to) : CopyIntoNewFile(from, to);
    if (!copied) {
        ::unlink(native(to).constData());
        return false;
    }
    return true;
}

FileId IdOf(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(native(path).constData(), &st) != 0)
        return {};
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

bool SameFile(const QString& a, const QString& b)
{
    const FileId ia = IdOf(a), ib = IdOf(b);
    if (ia.valid() || ib.valid())
        return ia == ib;
    // Neither is there yet: the same name in the same folder.
    const QFileInfo fa(a), fb(b);
    if (fa.fileName() != fb.fileName())
        return false;
    const FileId da = IdOf(fa.absolutePath()), db = IdOf(fb.absolutePath());
    return da.valid() ? da == db : QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

namespace {

// Where a path lies inside its file system, through the mount that shows
// it: the mount's device and the path from the file system's own root. A
// folder shown at a second place (a bind mount) gives the same answer at
// both places.
struct MountPlace {
    QByteArray device;  // "major:minor" of the file system
    QString inner;      // "/" or "/a/b"
};

// A field of /proc/self/mountinfo: blanks, tabs, line ends and
// backslashes come as octal escapes.
QString unescapeMountField(const QByteArray& field)
{
    QByteArray out;
    for (int i = 0; i < field.size(); ++i) {
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += field.at(i);
    }
    return QFile::decodeName(out);
}

bool pathWithin(const QString& path, const QString& top)
{
    return top == QLatin1String("/") || path == top || path.startsWith(top + '/');
}

MountPlace mountPlaceOf(const QString& canonicalPath)
{
    QFile info(QStringLiteral("/proc/self/mountinfo"));
    if (canonicalPath.isEmpty() || !info.open(QIODevice::ReadOnly))
        return {};
    MountPlace best;
    int bestLength = -1;
    for (const QByteArray& line : info.readAll().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() < 5)
            continue;
        const QString point = unescapeMountField(f.at(4));
        if (!pathWithin(canonicalPath, point) || point.size() < bestLength)
            continue;
        // Of mounts at one place the later one is seen.
        bestLength = int(point.size());
        const QString rest = point == QLatin1String("/") ? canonicalPath : canonicalPath.mid(point.size());
        best.device = f.at(2);
        best.inner = QDir::cleanPath(unescapeMountField(f.at(3)) + '/' + rest);
    }
    return best;
}

QString existingPath(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

}  // namespace

bool WithinFolder(const QString& path, const QString& folder)
{
    const FileId top = IdOf(folder);
    if (!top.valid())
        return false;
    // The path and every folder above it, by what they are.
    const QString at = existingPath(path);
    for (QString p = at;;) {
        if (IdOf(p) == top)
            return true;
        const QString up = QFileInfo(p).path();
        if (up == p)
            break;
        p = up;
    }
    // Another mount of the same file system shows a folder under `folder`
    // somewhere else: both lie inside the one file system.
    const MountPlace a = mountPlaceOf(at), f = mountPlaceOf(existingPath(folder));
    return !a.device.isEmpty() && a.device == f.device && pathWithin(a.inner, f.inner);
}

QList<FileId> OpenFileIds()
{
    QList<FileId> ids;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // Descriptors of pipes and sockets look like broken links here.
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st {};
        if (::stat(native(fds.filePath(fd)).constData(), &st) == 0 && S_ISREG(st.st_mode))
            ids << FileId{quint64(st.st_dev), quint64(st.st_ino)};
    }
    return ids;
}

bool ProcessRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

void setWorkPointHook(WorkPointHook hook)
{
    g_workPointHook = std::move(hook);
}

bool PassWorkPoint(const QString& point)
{
    return !g_workPointHook || g_workPointHook(point);
}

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
    case WriteFailure::DiskFull: return QStringLiteral("ディスクの空き容量が足りません。");
    case WriteFailure::NotWritable: return QStringLiteral("書き込みが禁止されています。");
    case WriteFailure::Other: break;
    }
    return QStringLiteral("ディスクに書き込めませんでした。");
}

NewFile::NewFile(const QString& path) : path_(path) {}

NewFile::~NewFile()
{
    if (!finished_)
        discard();
}

bool NewFile::open()
{
    if (!PassWorkPoint(QStringLiteral("create ") + path_))
        return fail(EIO);
    const QByteArray name = native(path_);
    // A file or link at the name goes (a link itself, not what it points
    // to); a folder there stays, and the creation below is refused.
    ::unlink(name.constData());
    fd_ = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0)
        return fail(errno);
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return fail(errno);
    id_ = {quint64(st.st_dev), quint64(st.st_ino)};
    return true;
}

bool NewFile::write(const char* data, qint64 size)
{
    if (fd_ < 0)
        return failure_ != WriteFailure::None ? false : fail(EBADF);
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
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
    if (!PassWorkPoint(QStringLiteral("finish ") + path_))
        return fail(EIO);
    if (::fsync(fd_) != 0)
        return fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return fail(errno);
    finished_ = true;
    return true;
}

void NewFile::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    // The file made here, if it still stands at its name; anything that
    // took the name since is not this object's to remove.
    struct stat st {};
    const QByteArray name = native(path_);
    if (id_.valid() && ::lstat(name.constData(), &st) == 0 && quint64(st.st_dev) == id_.dev &&
        quint64(st.st_ino) == id_.ino)
        ::unlink(name.constData());
    id_ = {};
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
    return QStringLiteral("%1 に書き込めません。%2").arg(QDir::toNativeSeparators(path_), WriteFailureText(failure_));
}

bool CopyIntoNewFile(const QString& from, const QString& to, WriteFailure* why)
{
    if (why)
        *why = WriteFailure::None;
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    NewFile copy(to);
    bool ok = copy.open();
    QByteArray block;
    while (ok && !source.atEnd()) {
        block = source.read(1 << 20);
        if (block.isEmpty() && source.error() != QFileDevice::NoError) {
            copy.discard();
            return false;
        }
        ok = copy.write(block);
    }
    ok = ok && copy.finish();
    if (!ok && why)
        *why = copy.failure();
    return ok;
}

bool ReplaceFile(const QString& from, const QString& to, QString* error, bool* renamed)
{
    if (renamed)
        *renamed = false;
    const bool done = PassWorkPoint(QStringLiteral("rename %1 %2").arg(from, to)) ? RenameOver(from, to)
                                                                                : (errno = EIO, false);
    if (!done) {
        const int err = errno;
        logDetail(from, err);
        return setError(error, QStringLiteral("%1 を %2 にできません。%3")
                                   .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to),
                                        WriteFailureText(WriteFailureOf(err))));
    }
    if (renamed)
        *renamed = true;
    return SettleFolder(QFileInfo(to).absolutePath(), error);
}

bool RemoveFile(const QString& path, QString* error)
{
    const int rc =
        PassWorkPoint(QStringLiteral("remove ") + path) ? ::unlink(native(path).constData()) : (errno = EIO, -1);
    if (rc != 0 && errno != ENOENT) {
        const int err = errno;
        logDetail(path, err);
        return setError(error, QStringLiteral("%1 を削除できません。%2")
                                   .arg(QDir::toNativeSeparators(path), WriteFailureText(WriteFailureOf(err))));
    }
    return SettleFolder(QFileInfo(path).absolutePath(), error);
}

qint64 FreeSpace(const QString& folder)
{
    if (g_freeSpaceHook) {
        const qint64 answer = g_freeSpaceHook(folder);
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

bool DiskNearlyFull(const QString& folder)
{
    // A read-only disk (a CD, a share mounted read-only) has no room either,
    // and is not full.
    if (QStorageInfo(folder).isReadOnly())
        return false;
    const qint64 room = FreeSpace(folder);
    return room >= 0 && room < (qint64(1) << 20);
}

qint64 RoomTaken(const QString& path)
{
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0)
        return 0;
    return qint64(st.st_blocks) * 512;
}

QString WriteProbeName(qint64 pid)
{
    return QStringLiteral("vkwrite-%1.tmp").arg(pid);
}

bool IsWriteProbe(const QString& name)
{
    static const QRegularExpression probe(QStringLiteral("^vkwrite-\\d+\\.tmp$"), QRegularExpression::CaseInsensitiveOption);
    return probe.match(name).hasMatch();
}

WriteFailure FolderWriteFailure(const QString& folder)
{
    NewFile probe(QDir(folder).filePath(WriteProbeName(::getpid())));
    const bool ok = probe.open() && probe.write("vok", 3) && probe.finish();
    const WriteFailure why = probe.failure();
    probe.discard();
    return ok ? WriteFailure::None : why;
}

bool LockFile::Owner::thisMachine() const
{
    if (!named())
        return true;
    const Owner me = thisProcess();
    if (!machineId.isEmpty() && !me.machineId.isEmpty())
        return machineId == me.machineId;
    return host == me.host;
}

LockFile::~LockFile()
{
    release(true);
}

namespace {

// At most 64 KiB of what a lock file says.
QByteArray readLockContent(int fd)
{
    QByteArray content;
    char buf[4096];
    for (ssize_t n; content.size() < 65536 && (n = ::pread(fd, buf, sizeof buf, content.size())) > 0;)
        content.append(buf, int(n));
    return content;
}

bool sameInode(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the symbolic link at path (the link itself, never what it points
// to) while the folder is locked, so that of two copies starting at once
// only one removes it and neither removes the lock file the other made in
// its place. False with errno set when the folder cannot be locked or the
// link cannot go; a path that holds no link by now counts as done.
bool removeLinkName(const QByteArray& name)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(name)).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    bool done = false;
    if (::flock(dir, LOCK_EX) == 0) {
        struct stat st {};
        done = ::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode) || ::unlink(name.constData()) == 0 ||
               errno == ENOENT;
    }
    const int why = errno;
    ::close(dir);  // also gives the folder's lock up
    errno = why;
    return done;
}

}  // namespace

LockFile::Result LockFile::tryLock(const QString& path)
{
    release(false);
    failure_ = WriteFailure::None;
    obstacle_ = Obstacle::None;
    const QByteArray name = native(path);
    auto failed = [&](int why, Obstacle what = Obstacle::None) {
        failure_ = what == Obstacle::None ? WriteFailureOf(why) : WriteFailure::None;
        obstacle_ = what;
        logDetail(path, why);
        return Result::Failed;
    };
    // A link that stood at the path: the copy before left no lock file of
    // its own, and the start checks its files as after an unclean end.
    bool replaced = false;
    // A copy that ends removes the file while it still holds the lock; one
    // that found the old file open then holds a lock on a file without a
    // name, and tries again with the new one.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // What is there, before anything is opened: a device or a pipe is
        // never opened, a folder never emptied.
        struct stat there {};
        if (::lstat(name.constData(), &there) == 0) {
            if (S_ISDIR(there.st_mode))
                return failed(EISDIR, Obstacle::Folder);
            if (S_ISLNK(there.st_mode)) {
                if (!removeLinkName(name))
                    return errno == EACCES || errno == EROFS || errno == EPERM ? failed(errno)
                                                                             : failed(errno, Obstacle::Link);
                replaced = true;
                continue;
            }
            if (!S_ISREG(there.st_mode))
                return failed(EINVAL, Obstacle::NotAFile);
        } else if (errno != ENOENT) {
            return failed(errno);
        }
        bool created = false;
        int fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (fd < 0 && errno == EEXIST)
                continue;
            created = fd >= 0;
        }
        if (fd < 0) {
            if (errno == ELOOP)  // a link put there since: looked at again
                continue;
            return failed(errno);
        }
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            ::close(fd);
            if (why == EWOULDBLOCK)
                return Result::Held;
            return failed(why);
        }
        // The name still stands for the file locked, and for nothing else.
        struct stat named {};
        if (::lstat(name.constData(), &named) != 0 || !sameInode(held, named)) {
            ::close(fd);
            continue;
        }
        if (held.st_nlink > 1) {
            // A second name of another file (a hard link to the data file,
            // say): that name goes, the file keeps its other names and
            // nothing is written into it. No other start removes it
            // meanwhile: that would take holding its lock, as this one does.
            const bool gone = ::unlink(name.constData()) == 0 || errno == ENOENT;
            const int why = errno;
            ::close(fd);
            if (!gone)
                return failed(why);
            replaced = true;
            continue;
        }
        fd_ = fd;
        path_ = path;
        existed_ = !created || replaced;
        previous_ = parseOwner(readLockContent(fd));
        return Result::Taken;
    }
    return Result::Failed;
}

bool LockFile::writeOwner()
{
    if (fd_ < 0)
        return false;
    const Owner me = thisProcess();
    const QByteArray content = QByteArray::number(me.pid) + '\n' + me.app.toUtf8() + '\n' + me.host.toUtf8() + '\n' +
                               me.machineId + '\n' + me.bootId + '\n';
    if (::ftruncate(fd_, 0) != 0) {
        failure_ = WriteFailureOf(errno);
        logDetail(path_, errno);
        return false;
    }
    const ssize_t n = ::pwrite(fd_, content.constData(), content.size(), 0);
    if (n != content.size()) {
        const int why = n < 0 ? errno : ENOSPC;  // a short write: no room for the rest
        failure_ = WriteFailureOf(why);
        logDetail(path_, why);
        return false;
    }
    return true;
}

void LockFile::release(bool removeFile)
{
    if (fd_ < 0)
        return;
    if (removeFile)
        ::unlink(native(path_).constData());
    ::close(fd_);
    fd_ = -1;
    path_.clear();
    existed_ = false;
    previous_ = {};
}

LockFile::Owner LockFile::parseOwner(const QByteArray& content)
{
    Owner o;
    const QList<QByteArray> lines = content.split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).toLongLong(&ok);
    const QString host = QString::fromUtf8(lines.value(2)).trimmed();
    // Anything but a process id and a host name names nobody.
    if (!ok || pid <= 0 || host.isEmpty() || lines.size() < 4)
        return o;
    o.pid = pid;
    o.app = QString::fromUtf8(lines.value(1));
    o.host = host;
    o.machineId = lines.value(3).trimmed();
    o.bootId = lines.value(4).trimmed();
    return o;
}

LockFile::Owner LockFile::readOwner(const QString& path)
{
    // Only a plain file of its own is read: a descriptor of ours closed on
    // a file that SQLite holds under another name would drop its locks.
    const QByteArray name = native(path);
    struct stat there {};
    if (::lstat(name.constData(), &there) != 0 || !S_ISREG(there.st_mode) || there.st_nlink != 1)
        return {};
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat opened {};
    QByteArray content;
    if (::fstat(fd, &opened) == 0 && sameInode(opened, there) && opened.st_nlink == 1)
        content = readLockContent(fd);
    ::close(fd);
    return parseOwner(content);
}

LockFile::Owner LockFile::thisProcess()
{
    Owner o;
    o.pid = ::getpid();
    o.app = QCoreApplication::instance() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                                          : QStringLiteral("PrjVok");
    o.host = QSysInfo::machineHostName();
    o.machineId = QSysInfo::machineUniqueId();
    o.bootId = QSysInfo::bootUniqueId();
    return o;
}

QString FileBehindLinks(const QString& path)
{
    QString at = path;
    // As the system does, at most 40 links in a row (a loop ends there).
    for (int hop = 0; hop < 40; ++hop) {
        const QByteArray name = native(at);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        QByteArray target(4096, '\0');
        const ssize_t n = ::readlink(name.constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size())
            break;
        target.truncate(int(n));
        // Spelled as the system reads it, nothing cleaned away: in
        // "a/link/../b" the ".." climbs out of where the link leads.
        const QString next = QFile::decodeName(target);
        const QString reached = next.startsWith('/') ? next : at.left(at.lastIndexOf('/') + 1) + next;
        const qsizetype cut = reached.lastIndexOf('/');
        const QString folder = cut < 0 ? QStringLiteral(".") : cut == 0 ? QStringLiteral("/") : reached.left(cut);
        // Its folder as the system finds it; a folder that is not there
        // leaves the path as the link spells it.
        char found[PATH_MAX];
        if (::realpath(native(folder).constData(), found))
            at = QDir(QFile::decodeName(found)).filePath(reached.mid(cut + 1));
        else
            at = reached;
    }
    return at;
}

WriteFailure ChangeFailure(const QString& path, QString* where)
{
    const QString file = FileBehindLinks(path);
    const QString folder = QFileInfo(file).absolutePath();
    const struct {
        const QString& path;
        int mode;
    } asks[] = {{file, W_OK}, {folder, W_OK | X_OK}};
    for (const auto& ask : asks) {
        if (::faccessat(AT_FDCWD, native(ask.path).constData(), ask.mode, AT_EACCESS) == 0 || errno == ENOENT)
            continue;
        const WriteFailure why = WriteFailureOf(errno);
        logDetail(ask.path, errno);
        if (where)
            *where = ask.path;
        return why;
    }
    return WriteFailure::None;
}

}  // namespace vk::sys
