#include "platform/sys/Files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vk::sys {

namespace {

WorkPointHook g_workPointHook;

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

bool syncPath(const QString& path, int flags)
{
    const int fd = ::open(native(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

bool SyncFile(const QString& path)
{
    return syncPath(path, O_RDONLY);
}

bool SyncFolder(const QString& dir)
{
    return syncPath(dir, O_RDONLY | O_DIRECTORY);
}

bool RenameOver(const QString& from, const QString& to)
{
    return std::rename(native(from).constData(), native(to).constData()) == 0;
}

bool KeepSecondName(const QString& from, const QString& to)
{
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return false;
    if (::link(native(from).constData(), native(to).constData()) == 0)
        return true;
    // No links here (a FAT stick, some network shares): a copy of its own.
    if (!QFile::copy(from, to) || QFileInfo(to).size() != QFileInfo(from).size() || !SyncFile(to)) {
        QFile::remove(to);
        return false;
    }
    return true;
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

LockFile::Result LockFile::tryLock(const QString& path)
{
    release(false);
    const QByteArray name = native(path);
    // A copy that ends removes the file while it still holds the lock; one
    // that found the old file open then holds a lock on a file without a
    // name, and tries again with the new one.
    for (int attempt = 0; attempt < 5; ++attempt) {
        bool created = false;
        int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0 && errno == EEXIST)
                continue;
            created = fd >= 0;
        }
        if (fd < 0)
            return Result::Failed;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            ::close(fd);
            return why == EWOULDBLOCK ? Result::Held : Result::Failed;
        }
        struct stat held {}, named {};
        if (::fstat(fd, &held) != 0 || ::stat(name.constData(), &named) != 0 || held.st_dev != named.st_dev ||
            held.st_ino != named.st_ino) {
            ::close(fd);
            continue;
        }
        QByteArray content;
        char buf[4096];
        for (ssize_t n; content.size() < 65536 && (n = ::pread(fd, buf, sizeof buf, content.size())) > 0;)
            content.append(buf, int(n));
        fd_ = fd;
        path_ = path;
        existed_ = !created;
        previous_ = parseOwner(content);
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
    return ::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, content.constData(), content.size(), 0) == content.size();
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
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return parseOwner(f.read(65536));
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

}  // namespace vk::sys
