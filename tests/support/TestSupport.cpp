/*
 * Helpers that set up program folders and databases for the tests, make files locked, read-only or
 * short of space, run code in other processes and measure what was drawn. DataFolder starts the
 * system in the places of its temporary folder, and the destructors close it again. Mounts are
 * meant to follow a successful PrivateMounts, which MakeReadOnly calls itself when run as root.
 * CheckCondensed rests on InkIn and InkProfileMatch, which reduce a drawing to its columns of ink.
 * Many helpers report by value: an empty string from a check means that it passed.
 */
#include "support/TestSupport.h"

#include "core/ModVok.h"
#include "core/Startup.h"
#include "platform/db/Schema.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QPushButton>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTimer>
#include <QElapsedTimer>
#include <QCryptographicHash>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <cerrno>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vktest {

int RunRealModal(QDialog* dialog, int result)
{
    dialog->setWindowModality(Qt::ApplicationModal);
    QTimer poll;
    const QDeadlineTimer deadline(5000);
    QObject::connect(&poll, &QTimer::timeout, dialog, [&] {
        // Closed once it holds the focus (or when the platform never gives it).
        if (QApplication::activeWindow() == dialog || deadline.hasExpired())
            dialog->done(result);
    });
    // The timer fires only inside the event loop that exec starts, so it has to be running before
    // that call; exec then blocks until done is called.
    poll.start(10);
    return dialog->exec();
}

// The base class decides the answer first. The real box only takes the focus and gives it up
// again, and its own result is dropped.
int ModalRecorder::messageBox(const vk::dlg::MessageBoxCall& call)
{
    const int answer = Recorder::messageBox(call);
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(call.title);
    box.setText(call.text);
    RunRealModal(&box, 0);
    return answer;
}

ProgramFolder::ProgramFolder()
{
    QDir(tmp.path()).mkpath("prog/data");
    QDir(tmp.path()).mkpath("home");
    places = {tmp.path() + "/prog", tmp.path() + "/home"};
}

// This body runs before the members are destroyed, so the system closes while the temporary folder
// still exists.
ProgramFolder::~ProgramFolder()
{
    CloseSystem();
}

DataFolder::DataFolder()
{
    if (!folder_.tmp.isValid()) {
        error_ = "no temporary folder";
        return;
    }
    // On failure StartupSystem leaves its own message in error_, next to a false ok_.
    ok_ = StartupSystem(folder_.places, &error_);
}

DataFolder::~DataFolder()
{
    // Forms go before the system closes under them. The folder is a member and so outlives this
    // body.
    vk::Forms::unloadAll();
    CloseSystem();
}

QString DataFolder::dir() const
{
    return DataDir;
}

// BEGIN EXCLUSIVE takes SQLite's lock at once instead of at the first write, so no other
// connection can write to the file while this object lives. ok_ needs both the open and the lock.
FileHeld::FileHeld(const QString& path)
{
    ok_ = db_.openExisting(path) && db_.exec("BEGIN EXCLUSIVE");
}

FileHeld::~FileHeld()
{
    if (ok_)
        db_.exec("ROLLBACK");
}

// Each row lists its seven fields in the order of the insert's columns. A short row is allowed:
// one with two entries fills 番号 and 県漢字 and leaves five Nulls. An empty string that is not null is
// stored as an empty string.
bool MakeYubinFile(const QString& path, const QList<QStringList>& rows)
{
    vk::Database db;
    if (!db.createNew(path))
        return false;
    if (!vk::applySchema(db, vk::schemaScripts("yubin")))
        return false;
    // A missing or null value is stored as Null.
    auto field = [](const QStringList& r, int i) { return r.value(i).isNull() ? QVariant() : QVariant(r.value(i)); };
    for (const auto& r : rows)
        if (!db.exec("insert into 郵便番号 (番号, 県漢字, 市町村漢字, 町名漢字, 県かな, 市町村かな, 町名かな) "
                     "values (?, ?, ?, ?, ?, ?, ?)",
                     {field(r, 0), field(r, 1), field(r, 2), field(r, 3), field(r, 4), field(r, 5), field(r, 6)}))
            return false;
    db.close();
    return true;
}

// An empty result covers a tool that did not start, ran over 30 seconds, crashed or returned an
// error, but also one that succeeded without printing.
QString RunTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Turns a trace into the list of single calls a test can step through. For "write,fsync" and a log
// with two writes and one fsync it returns (write, 1), (write, 2), (fsync, 1): grouped in the
// order of the names given, not in the order of the log.
QList<QPair<QString, int>> CallSteps(const QString& straceLog, const QString& calls)
{
    QFile file(straceLog);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QHash<QString, int> counts;
    // With strace -f a process id precedes the name, otherwise the name starts the line. The
    // bracket keeps "write" from matching "writev(", and the space keeps it from matching
    // "pwrite(". A "resumed" line has no bracket after the name, so an interrupted call counts
    // once.
    for (const QByteArray& line : file.readAll().split('\n'))
        for (const QString& call : calls.split(','))
            if (line.contains(" " + call.toLatin1() + "(") || line.startsWith(call.toLatin1() + "("))
                ++counts[call];
    QList<QPair<QString, int>> steps;
    for (const QString& call : calls.split(','))
        for (int n = 1; n <= counts.value(call); ++n)
            steps << qMakePair(call, n);
    return steps;
}

// The recursive query makes the numbers itself, so n = 3 adds codes 1 to 3 in a single statement.
// n must be at least 1, because the first row is selected before the limit is tested.
bool AddCustomers(const QString& dataFile, int n)
{
    vk::Database db;
    return db.openExisting(dataFile) &&
           db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "INSERT INTO 顧客マスタ (code, 顧客名, 住所1) SELECT i, '顧客' || i, '東京都港区芝公園' || i FROM n",
                   {n});
}

// An empty result means that the file could not be opened; an empty file still has a hash of 40
// digits.
QByteArray FileSha1(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&f);
    return hash.result().toHex();
}

// Shared by the guard and its thread without a lock: the flags are atomic, and path is set before
// the thread starts and only read afterwards.
struct PipeGuard::State {
    QByteArray path;
    std::atomic<bool> stop{false};
    std::atomic<bool> unblocked{false};
    std::thread thread;
};

// Frees a reader stuck on a named pipe. Once afterMs has passed, the thread opens the write end
// every 50 ms and closes it at once, so a waiting reader gets past its open and then meets the end
// of the file. It goes on until the destructor, so later readers are freed too.
PipeGuard::PipeGuard(const QString& path, int afterMs) : state_(std::make_shared<State>())
{
    state_->path = QFile::encodeName(path);
    state_->thread = std::thread([s = state_, afterMs] {
        QElapsedTimer clock;
        clock.start();
        while (!s->stop) {
            if (clock.elapsed() >= afterMs) {
                // Opens only while a reader waits (ENXIO otherwise).
                const int fd = ::open(s->path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    // Set before the close, so a reader that has met the end of the file finds the
                    // flag already true.
                    s->unblocked = true;
                    ::close(fd);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
}

PipeGuard::~PipeGuard()
{
    // The flag has to come before the join, or the loop would never end. The join itself is needed
    // because destroying a running std::thread terminates the program.
    state_->stop = true;
    state_->thread.join();
}

bool PipeGuard::unblocked() const
{
    return state_->unblocked;
}

// Runs this same test program again with --child and the two folders. The caller's options stand
// before "--", where strace still reads them as its own. The return value tells only that the
// process ended within two minutes; how it ended is left in p.
bool StartChildUnderStrace(const QString& strace, const StartupPlaces& places, const QStringList& options,
                           QProcess& p)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(strace, QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null")} +
                        options +
                        QStringList{QStringLiteral("--"), QCoreApplication::applicationFilePath(), QStringLiteral("--child"),
                                    places.programDir, places.homeDir});
    return p.waitForFinished(120000);
}

// Changes a database from another process, as a foreign program would. With -bail the shell stops
// at the first failing statement and exits with an error, whose text is returned; an empty string
// means success.
QString ShellChange(const QString& file, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file, sql});
    if (!p.waitForFinished(30000))
        return QStringLiteral("the sqlite3 shell did not end");
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromUtf8(p.readAllStandardError()).trimmed() + QStringLiteral(" (exit %1)").arg(p.exitCode());
    return {};
}

// /proc/locks names a file only by device and inode, hence the stat first. Read and write locks
// both count, but only POSIX ones: those taken with flock are listed under another type.
bool HoldsRecordLock(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    // "1: POSIX  ADVISORY  READ 1234 fd:01:5678 1073741826 1073742335"
    const QByteArray pid = QByteArray::number(::getpid());
    for (const QByteArray& line : locks.readAll().split('\n')) {
        // simplified makes each run of spaces one, which fixes the positions: 1 is the type, 4 the
        // process, 5 the file. A lock still being waited for has "->" at position 1 and is passed
        // over.
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 6 || f.at(1) != "POSIX" || f.at(4) != pid)
            continue;
        // The device numbers are hexadecimal and the inode is decimal: fd:01:5678 is major 253,
        // minor 1, inode 5678.
        const QList<QByteArray> id = f.at(5).split(':');
        if (id.size() == 3 && id.at(2).toULongLong() == quint64(st.st_ino) &&
            ::makedev(id.at(0).toUInt(nullptr, 16), id.at(1).toUInt(nullptr, 16)) == st.st_dev)
            return true;
    }
    return false;
}

// Linux adds " (deleted)" to the link of a descriptor whose file was unlinked, so this finds files
// the process still holds open after their removal. path is compared as a prefix: a folder finds
// what was below it, and a file name also finds longer names that begin with it.
QStringList OpenButDeleted(const QString& path)
{
    QStringList out;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        char buf[4096];
        // readlink writes no closing zero, so the returned length decides where the name ends. An
        // unreadable link gives an empty target, which cannot match.
        const ssize_t n = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), buf, sizeof buf - 1);
        const QString target = n > 0 ? QFile::decodeName(QByteArray(buf, int(n))) : QString();
        if (target.startsWith(path) && target.endsWith(QLatin1String(" (deleted)")))
            out << target;
    }
    return out;
}

// The first call decides for the whole run; later calls only repeat the stored outcome. After a
// success the reason is empty, so *why is cleared.
bool PrivateMounts(QString* why)
{
    static int state = 0;  // 0 not tried, 1 done, -1 refused
    static QString reason;
    if (state == 0) {
        // The new namespace starts as a copy whose mounts may still pass changes on to the
        // original. Making the whole tree private stops that; without it, a test's mounts could
        // appear in the rest of the machine.
        if (::unshare(CLONE_NEWNS) != 0) {
            reason = QStringLiteral("no mount namespace of its own: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            state = -1;
        } else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            reason = QStringLiteral("mounts not private: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            state = -1;
        } else {
            state = 1;
        }
    }
    if (why)
        *why = reason;
    return state == 1;
}

bool BindMount(const QString& from, const QString& to)
{
    return ::mount(QFile::encodeName(from).constData(), QFile::encodeName(to).constData(), nullptr, MS_BIND,
                   nullptr) == 0;
}

// The new file system covers the folder, whose former contents stay hidden until Unmount. tmpfs
// counts in whole pages, so 10000 bytes become 12288 with pages of 4096; a size of 0 would mean no
// limit.
bool MountSmallDisk(const QString& folder, qint64 bytes)
{
    const QByteArray options = "size=" + QByteArray::number(bytes);
    return ::mount("vktest", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

bool Unmount(const QString& folder)
{
    // MNT_DETACH takes the mount out of the tree even while files on it are open, where a plain
    // unmount would fail as busy.
    return ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH) == 0;
}

// Permission bits do not stop root, so root gets a read-only mount and other users lose the write
// bits. WritableAgain chooses by the same test, so the effective user must stay the same between
// the two calls.
bool MakeReadOnly(const QString& path, QString* why)
{
    const QByteArray name = QFile::encodeName(path);
    if (::geteuid() != 0) {
        struct stat st {};
        if (::stat(name.constData(), &st) == 0 && ::chmod(name.constData(), st.st_mode & ~mode_t(0222)) == 0)
            return true;
        *why = QStringLiteral("cannot take the write permission from %1").arg(path);
        return false;
    }
    if (!PrivateMounts(why))
        return false;
    // Linux does not apply MS_RDONLY in the call that makes a bind mount. The path is therefore
    // bound onto itself first, and that mount alone is made read-only in a second call.
    if (BindMount(path, path) &&
        ::mount(nullptr, name.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0)
        return true;
    *why = QStringLiteral("no read-only mount of %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

bool WritableAgain(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::geteuid() == 0)
        return Unmount(path);
    struct stat st {};
    // Only the owner's write bit returns: a file of mode 0664 went to 0444 and comes back as 0644.
    return ::stat(name.constData(), &st) == 0 && ::chmod(name.constData(), st.st_mode | S_IWUSR) == 0;
}

// Returns the path of the filler, so that the caller can delete it to get the space back. The free
// space can end below room, since disks give out whole blocks: with 12288 bytes free, room 5000
// and blocks of 4096, the writes are 4096 and 3192 bytes and leave 4096.
QString FillDisk(const QString& folder, qint64 room)
{
    const QString filler = QDir(folder).filePath(QStringLiteral("filler.bin"));
    QFile f(filler);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return {};
    const QByteArray block(4096, 'x');
    struct statvfs st {};
    while (::statvfs(QFile::encodeName(folder).constData(), &st) == 0) {
        const qint64 free = qint64(st.f_bavail) * qint64(st.f_frsize);
        if (free <= room)
            break;
        const qint64 n = std::min<qint64>(block.size(), free - room);
        // QFile buffers its writes; without the flush the next statvfs would not see this block.
        if (f.write(block.constData(), n) != n || !f.flush())
            return {};
    }
    return filler;
}

namespace {

// A field of /proc/self/status in kB ("VmRSS", "VmSize"); 0 when unknown.
qint64 selfStatusKb(const char* field)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The colon keeps a name from matching a longer one that begins with it.
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

}  // namespace

// Forks, runs body in the child and collects its result from the exit code and its memory growth
// from a pipe. Only the low 8 bits of the result survive the exit code, so 256 would arrive as 0.
// If the pipe or the fork fails, the run is returned as it was constructed.
ChildRun RunInChild(const std::function<int()>& body, qint64 addressSpace)
{
    ChildRun run;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return run;
    // Text still in the stdio buffers would be copied into the child and printed twice.
    std::fflush(nullptr);
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = ::fork();
    if (pid < 0)
        return run;
    if (pid == 0) {
        ::close(pipeFds[0]);
        // The child draws nothing: Qt draws large areas with threads of a
        // pool, which a forked child does not have, and would wait for them.
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
        if (addressSpace > 0) {
            // The allowance comes on top of what the process already maps: a VmSize of 500000 kB
            // and 64 MiB more give 512000000 + 67108864 bytes. Allocations beyond that fail inside
            // body.
            const rlim_t limit = rlim_t(selfStatusKb("VmSize") * 1024 + addressSpace);
            const rlimit rl{limit, limit};
            ::setrlimit(RLIMIT_AS, &rl);
        }
        // The peak of the resident memory starts again from here.
        if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f);
            std::fclose(f);
        }
        // Read after the reset, so that the peak minus this value is the growth during body alone:
        // 52000 kB at the start and a peak of 60000 give 8000.
        const qint64 startKb = selfStatusKb("VmRSS");
        // Whatever happens, the child never returns into the test.
        int code = kChildThrew;
        try {
            code = body();
        } catch (...) {
        }
        const QByteArray grown = QByteArray::number(selfStatusKb("VmHWM") - startKb);
        ::write(pipeFds[1], grown.constData(), size_t(grown.size()));
        // _exit skips the exit handlers and static destructors copied from the parent, and with
        // them the usual flush of stdio, so that is done by hand.
        std::fflush(nullptr);
        ::_exit(code);
    }
    ::close(pipeFds[1]);
    // A child that hangs is ended after two minutes.
    int status = 0;
    // Polling instead of a blocking wait lets the parent watch the clock. After a kill the loop
    // goes on until waitpid has collected the child, so no zombie remains.
    while (true) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR))
            break;
        if (r == 0 && clock.elapsed() > 120000) {
            ::kill(pid, SIGKILL);
            run.timedOut = true;
        }
        ::usleep(2000);
    }
    run.ms = double(clock.nsecsElapsed()) / 1e6;
    char buf[32] = {};
    // Reading only now cannot stall the child, as one number easily fits into the pipe. If the
    // child ended before writing, the read meets the end of the file, because the parent has
    // closed its own write end, and grownKb stays as constructed.
    const ssize_t n = ::read(pipeFds[0], buf, sizeof buf - 1);
    ::close(pipeFds[0]);
    if (n > 0)
        run.grownKb = QByteArray(buf, int(n)).toLongLong();
    if (WIFEXITED(status)) {
        run.exited = true;
        run.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    return run;
}

// The returned handler keeps its own copy of path. It rejects any dialog that is not a
// QPrintDialog, and also a print dialog in which one of the needed controls is not found.
std::function<int(QDialog*)> PrintToPdf(const QString& path)
{
    return [path](QDialog* d) {
        auto* pd = qobject_cast<QPrintDialog*>(d);
        if (!pd)
            return int(QDialog::Rejected);
        // As a person does it: the dialog open, the file printer (the last
        // entry of its printer list) chosen, the file named in its box, OK.
        // The dialog then sets its printer up from what it shows, the sheet
        // included.
        pd->show();
        // These are object names inside Qt's own Unix print dialog, so this depends on the Qt
        // build in use.
        auto* printers = pd->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* file = pd->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* buttons = pd->findChild<QDialogButtonBox*>();
        QPushButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
        if (!printers || !file || !ok)
            return int(QDialog::Rejected);
        printers->setCurrentIndex(printers->count() - 1);
        file->setText(path);
        ok->click();
        // click runs the button's handlers before it returns, so the result is already set here.
        return pd->result();
    };
}

QStringList AttachedTo(vk::Database& db)
{
    QStringList out;
    // Column 1 is the schema name. SQLite itself provides main and temp, so whatever else is
    // listed was attached.
    for (const vk::Row& r : db.rows(QStringLiteral("pragma database_list")))
        if (r.value(1).toString() != QLatin1String("main") && r.value(1).toString() != QLatin1String("temp"))
            out << r.value(1).toString();
    return out;
}

QVariant Scalar(const QString& sql, const QVariantList& params)
{
    return DataDB.scalar(sql, params);
}

QVariant WorkScalar(const QString& sql, const QVariantList& params)
{
    return WorkDB.scalar(sql, params);
}

bool DataExec(const QString& sql, const QVariantList& params)
{
    return DataDB.exec(sql, params);
}

bool WorkExec(const QString& sql, const QVariantList& params)
{
    return WorkDB.exec(sql, params);
}

// A column is dark when at least one of its pixels is darker than the threshold, and neighbouring
// dark columns form one run: ink in columns 3, 4 and 7 gives left 3, right 7 and two runs. Glyphs
// that touch or overlap sideways count as one. Positions are those of the image, not of the area.
InkColumns InkIn(const QImage& image, const QRect& area, int threshold)
{
    InkColumns ink;
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    const QRect a = area.intersected(img.rect());
    bool inRun = false;
    for (int x = a.left(); x <= a.right(); ++x) {
        bool dark = false;
        for (int y = a.top(); y <= a.bottom() && !dark; ++y)
            dark = qGray(img.pixel(x, y)) < threshold;
        if (dark) {
            if (!inRun)
                ++ink.runs;
            if (ink.left < 0)
                ink.left = x;
            ink.right = x;
        }
        inRun = dark;
    }
    return ink;
}

// One sum of darkness for each column from the first ink to the last, so blank margins drop out. A
// black pixel and one of gray 155 in a column make 255 + 100 = 355. Without ink the profile is
// empty.
static QVector<double> inkProfile(const QImage& image, const QRect& area)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    const InkColumns ink = InkIn(img, area);
    QVector<double> p;
    if (!ink.runs)
        return p;
    const QRect a = area.intersected(img.rect());
    for (int x = ink.left; x <= ink.right; ++x) {
        double dark = 0;
        for (int y = a.top(); y <= a.bottom(); ++y)
            dark += 255 - qGray(img.pixel(x, y));
        p << dark;
    }
    return p;
}

// The correlation of the two ink profiles: 1 for the same shape, near 0 for unrelated ones,
// possibly negative. Differences in width and overall darkness cancel out. Profiles of fewer than
// two columns, or entirely flat ones, score 0.
double InkProfileMatch(const QImage& a, const QRect& areaA, const QImage& b, const QRect& areaB)
{
    const QVector<double> pa = inkProfile(a, areaA), pb = inkProfile(b, areaB);
    if (pa.size() < 2 || pb.size() < 2)
        return 0;
    // Both stretched to 200 samples.
    constexpr int n = 200;
    // Interpolates between neighbouring columns. With 100 columns, sample 100 falls at 100 * 99 /
    // 199, about 49.75, so column 50 weighs three quarters and column 49 one quarter. The clamp
    // keeps the last sample inside the profile.
    auto sample = [](const QVector<double>& p, int i) {
        const double x = double(i) * (p.size() - 1) / (n - 1);
        const int l = int(x);
        const int r = std::min<int>(l + 1, int(p.size()) - 1);
        return p[l] + (p[r] - p[l]) * (x - l);
    };
    double ma = 0, mb = 0;
    QVector<double> sa(n), sb(n);
    for (int i = 0; i < n; ++i) {
        sa[i] = sample(pa, i);
        sb[i] = sample(pb, i);
        ma += sa[i];
        mb += sb[i];
    }
    ma /= n;
    mb /= n;
    double cov = 0, va = 0, vb = 0;
    for (int i = 0; i < n; ++i) {
        cov += (sa[i] - ma) * (sb[i] - mb);
        va += (sa[i] - ma) * (sa[i] - ma);
        vb += (sb[i] - mb) * (sb[i] - mb);
    }
    return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0;
}

// Draws the text with 40 px to spare as a reference, then in 85 and 70 percent of its width; a
// textPx of 200 gives widths of 240, 170 and 140. Each narrow drawing must resemble the reference,
// be narrower and stay clear of the edges.
QString CheckCondensed(int textPx, const std::function<Drawing(int widthPx)>& drawAt)
{
    const Drawing wide = drawAt(textPx + 40);
    const InkColumns wideInk = InkIn(wide.image, wide.area);
    // The text has to show at least 11 separate runs of ink, or the reference is too poor to
    // compare with.
    if (wideInk.runs < 11)
        return QStringLiteral("the wide drawing shows %1 glyphs").arg(wideInk.runs);
    for (int percent : {85, 70}) {
        const Drawing narrow = drawAt(textPx * percent / 100);
        const InkColumns ink = InkIn(narrow.image, narrow.area);
        // A whole condensed drawing scores about 0.8 against the wide one; the
        // same text elided with "…" or cut at an edge scores below 0.2.
        const double match = InkProfileMatch(wide.image, wide.area, narrow.image, narrow.area);
        if (match < 0.6)
            return QStringLiteral("at %1%: the ink matches the whole text by %2 only").arg(percent).arg(match);
        // The match stretches both profiles to one length and so cannot see the width, which needs
        // this test of its own.
        if (ink.width() >= wideInk.width())
            return QStringLiteral("at %1%: not condensed (%2 px of ink)").arg(percent).arg(ink.width());
        // Ink in the outermost column could be a glyph cut off there, so a blank column is
        // demanded on both sides.
        if (ink.left <= narrow.area.left() || ink.right >= narrow.area.right())
            return QStringLiteral("at %1%: ink %2..%3 reaches the edge of %4..%5")
                .arg(percent)
                .arg(ink.left)
                .arg(ink.right)
                .arg(narrow.area.left())
                .arg(narrow.area.right());
    }
    return {};
}

QString CheckShowsWhole(QWidget* box, const QString& text)
{
    QLineEdit* edit = qobject_cast<QLineEdit*>(box);
    // A combo box that is not editable has no line edit and is reported as having no text box.
    if (auto* c = qobject_cast<QComboBox*>(box))
        edit = c->lineEdit();
    if (!edit)
        return QStringLiteral("%1: no text box").arg(box ? box->objectName() : QStringLiteral("(none)"));
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    // The style knows how much its frame takes, so the room is asked from it instead of using the
    // widget's width.
    const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit).width();
    const int needed = edit->fontMetrics().horizontalAdvance(text);
    if (needed <= room)
        return {};
    return QStringLiteral("%1: %2 of %3 pixels").arg(box->objectName()).arg(needed).arg(room);
}

bool FitsCell(const QTableView* view, const QModelIndex& index, const QString& text)
{
    // Qt's item delegate insets the text on both sides by the focus margin plus one pixel: a
    // margin of 2 costs 2 * (2 + 1) = 6 px of the cell.
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    return QFontMetricsF(view->font()).horizontalAdvance(text) <= view->visualRect(index).width() - margin;
}

QString ColumnsOutOfView(const QTableView* view)
{
    const QScrollBar* sideways = view->horizontalScrollBar();
    if (sideways->maximum() > 0)
        return QStringLiteral("the columns scroll sideways by %1 px").arg(sideways->maximum());
    const QHeaderView* h = view->horizontalHeader();
    const int shown = view->viewport()->width();
    for (int c = 0; c < h->count(); ++c) {
        if (view->isColumnHidden(c))
            continue;
        // Positions count from the left edge of the viewport: a column at 500 that is 120 wide
        // ends at 620 and does not fit into 600.
        const int right = h->sectionViewportPosition(c) + h->sectionSize(c);
        if (h->sectionViewportPosition(c) < 0 || right > shown)
            return QStringLiteral("column %1 (\"%2\") spans %3 to %4 px of the %5 px shown")
                .arg(c)
                .arg(view->model()->headerData(c, Qt::Horizontal).toString())
                .arg(h->sectionViewportPosition(c))
                .arg(right)
                .arg(shown);
    }
    return {};
}

QString CellToolTip(QTableView* view, const QModelIndex& index)
{
    // The tip of the cell before goes first, so that only this cell's can show.
    QToolTip::hideText();
    // Qt hides a tip with a short delay, so its disappearance has to be awaited.
    QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000);
    QWidget* viewport = view->viewport();
    const QPoint at = view->visualRect(index).center();
    QHelpEvent e(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    // sendEvent delivers at once, without a real mouse or the hover delay, so the tip can be
    // checked right after it.
    QCoreApplication::sendEvent(viewport, &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace vktest
