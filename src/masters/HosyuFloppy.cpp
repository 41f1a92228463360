// The maintenance screen's backup of the data file to floppy disks in drive
// "A:" and its restore from them.
//
// A backup set: the data file packed as the single entry "vokdata2k.mdb" of
// the LZH archive "vokdata.lzh"; an archive of more than 1,440,000 bytes is
// cut into the parts "vok_d001", "vok_d002", ... of 1,440,000 bytes (the last
// one the rest), one per disk. Disk 1 also holds the control file "vokctl"
// with "VoamddNum = " and the number of disks, without a line end.
//
// A disk keeps the files of the earlier backup until the new ones are on it
// whole: they are written under pending names ("vokctl.new", "vok_d001.new",
// "vokdata.new"), flushed, and only then take their names. Where the disk
// has no room for both, the user is asked before the earlier files go.
#include "core/DataFileSwap.h"
#include "core/FileDlg.h"
#include "core/FileNames.h"
#include "core/ModVok.h"
#include "core/Startup.h"
#include "masters/Hosyu.h"
#include "platform/db/Recordset.h"
#include "platform/com/ClassFactory.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/lzh/Lzh.h"
#include "platform/sys/Files.h"
#include "platform/sys/Sys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vk::dlg;
using vk::sys::WriteFailure;

namespace {

const QString& kDataEntry = files::kBackupEntry;
const QString& kArchive = files::kBackupArchive;
const QString& kControl = files::kBackupControl;
const QString kControlKey = QStringLiteral("VoamddNum = ");
const QString kDrive = QStringLiteral("A:");
constexpr qint64 kPartSize = 1440000;
constexpr int kMaxDisks = 999;
// No data file of this program comes near this size (100,000 estimates take
// about 130 MB); an archive that unpacks to more is not a backup of it.
constexpr qint64 kMaxDataFile = qint64(1) << 30;

const QString kSaveTitle = QStringLiteral("フロッピーディスクへの保存");
const QString kReadTitle = QStringLiteral("フロッピーディスクの読込");
const QString kCheckTitle = QStringLiteral("フロッピーディスクのチェック");
const QString kAppTitle = QStringLiteral("Vok見積書Pro");
const QString kNotSet = QStringLiteral("フロッピーディスクがセットされていません。確認してください。");
const QString kWrongDisk = QStringLiteral("フロッピーディスクが違います。確認してください。");

// A question of the floppy work: OK and Cancel; true for OK.
bool ask(const QString& text, const QString& title)
{
    return MsgBox(text, vbOKCancel | vbExclamation, title) == vbOK;
}

// A question whose OK deletes files on the disk: Cancel is its default
// button, so that Enter alone deletes nothing.
bool askToDelete(const QString& text, const QString& title)
{
    return MsgBox(text, vbOKCancel | vbExclamation | vbDefaultButton2, title) == vbOK;
}

void notice(const QString& text, const QString& title)
{
    MsgBox(text, vbOKOnly | vbInformation, title);
}

void failure(const QString& text, const QString& title)
{
    MsgBox(text, vbOKOnly | vbExclamation, title);
}

// The archiver's report: OK only, no icon, the program's title.
void archiverReport(const QString& head, const QString& text)
{
    MsgBox(head + QStringLiteral("\r\n") + text, vbOKOnly, kAppTitle);
}

QString partName(int k)
{
    return files::BackupPart(k);
}

// Points "a:\" at the folder the work file's 管理 row names now: a changed
// FDDPath counts from the next backup or restore on.
void useFloppyFolderOfTheSettings()
{
    ReadDataEnv();
    vk::sys::SetDriveFolder('a', vk::nzText(EnvFDDPath));
}

QString floppyDir()
{
    QString dir = vk::sys::MapWindowsPath(QStringLiteral("a:\\"));
    if (!dir.endsWith('/'))
        dir += '/';
    return dir;
}

// The name a file of the set has on the disk while it is being written.
QString pendingName(const QString& name)
{
    return files::BackupPending(name);
}

// The files of a backup set, in any case.
bool isBackupFile(const QString& name)
{
    return files::IsBackupFile(name);
}

// What a backup that did not end left on a disk: files of a set under their
// pending names, and the drive check's probe.
bool isLeftover(const QString& name)
{
    return files::IsBackupLeftover(name);
}

bool setError(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// How a file of the set is reached: on the backup's disk never through a
// link (what is read is what stands at the name), elsewhere as named.
enum class Links { Followed, Refused };

// Opens a plain file of the set to be read into `f`; false for anything
// else: a pipe, a device or a socket put at a name of the set is not read
// (opening a pipe to read it would wait for ever), nor is a folder.
bool openPlainFile(const QString& path, Links links, QFile* f)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Refused ? O_NOFOLLOW : 0));
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !f->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

// The cause for a name of the set where something stands that is no plain
// file; empty where there is a plain file or nothing.
QString notAPlainFile(const QFileInfo& file)
{
    if (file.isFile() || !(file.exists() || file.isSymLink()))
        return {};
    return QStringLiteral("\n%1 は通常のファイルではありません。").arg(shown(file.filePath()));
}

// Reads a file of the set whole; one larger than a part is not read at all.
bool readWhole(const QString& path, QByteArray* bytes, QString* error, Links links = Links::Followed)
{
    QFile f;
    if (!openPlainFile(path, links, &f))
        return setError(error, QStringLiteral("%1 を読み込めません。").arg(shown(path)));
    const qint64 size = f.size();
    if (size > kPartSize)
        return setError(error, QStringLiteral("%1 の大きさ（%2 バイト）が違います。").arg(QFileInfo(path).fileName()).arg(size));
    *bytes = f.read(kPartSize + 1);
    if (f.error() != QFileDevice::NoError || bytes->size() != size)
        return setError(error, QStringLiteral("%1 を最後まで読み込めません。").arg(shown(path)));
    return true;
}

// Writes the bytes as a new file, flushed to the disk, and reads them back.
bool writeChecked(const QString& path, const QByteArray& bytes, QString* error, WriteFailure* why = nullptr)
{
    vk::sys::NewFile f(path);
    const bool written = f.open() && f.write(bytes) && f.finish();
    if (why)
        *why = f.failure();
    if (!written)
        return setError(error, f.error());
    QByteArray back;
    if (!readWhole(path, &back, error) || back != bytes) {
        QFile::remove(path);
        return setError(error, QStringLiteral("%1 の書込みを確認できません。").arg(shown(path)));
    }
    return true;
}

// A file on the disk (not a link) and a file of the data folder, both
// there and holding the same bytes.
bool sameBytes(const QString& onDisk, const QString& inDataFolder)
{
    QByteArray a, b;
    return readWhole(onDisk, &a, nullptr, Links::Refused) && readWhole(inDataFolder, &b, nullptr) && a == b;
}

// The entries of a drive folder that a backup may remove or replace: its
// files and its links of any kind (a dangling one too, never followed);
// folders, hidden names and special files stay out of it.
QStringList diskEntries(const QString& disk)
{
    QStringList out;
    for (const QString& name : QDir(disk).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        struct stat st {};
        if (::lstat(QFile::encodeName(disk + name).constData(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
            out << name;
    }
    return out;
}

// Cuts the archive into the parts 1 to n in the folder.
bool writeParts(const QString& archive, const QString& dir, int n, QString* error)
{
    QFile f(archive);
    if (!f.open(QIODevice::ReadOnly))
        return setError(error, QStringLiteral("%1 を読み込めません。").arg(shown(archive)));
    for (int k = 1; k <= n; ++k) {
        const QByteArray piece = f.read(kPartSize);
        const qint64 expected = k < n ? kPartSize : f.size() - kPartSize * (n - 1);
        if (piece.size() != expected)
            return setError(error, QStringLiteral("%1 を最後まで読み込めません。").arg(shown(archive)));
        if (!writeChecked(dir + partName(k), piece, error))
            return false;
    }
    return true;
}

// The number of disks in a control file: the whole number from its 13th
// character on (blanks before it skipped); 0 when none begins there, and
// anything above the limit as the limit plus one.
int diskCount(const QString& path)
{
    QFile f;
    if (!openPlainFile(path, Links::Followed, &f))
        return 0;
    const QString text = QString::fromLatin1(f.read(100));
    int i = int(kControlKey.size());
    while (i < text.size() && text.at(i) == ' ')
        ++i;
    qint64 n = 0;
    int digits = 0;
    for (; i < text.size() && text.at(i).isDigit(); ++i, ++digits)
        if (n <= kMaxDisks)
            n = n * 10 + text.at(i).digitValue();
    return digits == 0 ? 0 : int(std::min<qint64>(n, kMaxDisks + 1));
}

// Files that are only the way onto or off the disks: they leave the data
// folder however the work ends.
struct RemoveOnExit {
    QStringList files;
    ~RemoveOnExit()
    {
        for (const QString& f : files)
            QFile::remove(f);
    }
};

// Whether the folder is the data folder itself, by what it is: the same
// folder (also through a link or a bind mount), or the data folder of this
// very run reached some other way (a share mounted twice): its lock file
// names this process.
bool isTheDataFolder(const QString& folder)
{
    if (vk::sys::IdOf(folder) == vk::sys::IdOf(DataDir))
        return true;
    const QString lock = QDir(folder).filePath(QFileInfo(DataFolderLockFile(DataDir)).fileName());
    if (!QFileInfo(lock).isFile())
        return false;
    using vk::sys::LockFile;
    const LockFile::Owner owner = LockFile::readOwner(lock), me = LockFile::thisProcess();
    if (!owner.named() || owner.pid != me.pid || !owner.thisMachine() || owner.bootId != me.bootId)
        return false;
    // The held file itself, not a copy of it: its lock cannot be shared.
    const int fd = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // an flock of its own only: the program's lock stays
    return held;
}

// The drive's folder may hold nothing of the program's own: a backup
// deletes what it finds on a disk, and a restore writes its archive into the
// data folder. A folder that is the data folder, that lies in the program's
// folder or its lookup folder, or that holds a file the program has open
// (its own files, a log its output goes to), and the root folder, the
// system's folders and the home folder are refused before anything is
// written or deleted there, however they are reached (a link, another
// mount); no answer of the user's gets past it.
bool driveFolderRefused(const QString& title)
{
    const QString disk = floppyDir();
    const QFileInfo folder(disk);
    if (!folder.isDir())
        return false;  // no disk yet: the drive check says so
    QString what;
    const vk::sys::ReservedFolder reserved = vk::sys::ReservedFolderOf(disk);
    if (isTheDataFolder(disk)) {
        what = QStringLiteral("はデータフォルダです。");
    } else if (reserved == vk::sys::ReservedFolder::Home) {
        what = QStringLiteral("はホームフォルダです。");
    } else if (reserved == vk::sys::ReservedFolder::System) {
        what = QStringLiteral("はシステムのフォルダです。");
    } else if (!ProgramDir.isEmpty() && vk::sys::WithinFolder(disk, ProgramDir)) {
        what = QStringLiteral("はプログラムのフォルダ %1 の中にあります。").arg(shown(QDir::cleanPath(ProgramDir)));
    } else if (vk::sys::WithinFolder(disk, vk::com::LookupFolder())) {
        what = QStringLiteral("はプログラムのフォルダ %1 の中にあります。").arg(shown(QDir::cleanPath(vk::com::LookupFolder())));
    } else {
        QStringList own;
        const QList<vk::sys::FileId> open = vk::sys::OpenFileIds();
        for (const QString& name : QDir(disk).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
            if (OpenByTheProgram(disk + name) || open.contains(vk::sys::IdOf(disk + name)))
                own << name;
        if (own.isEmpty())
            return false;
        what = QStringLiteral("にはこのプログラムが使用中のファイル（%1）があります。").arg(own.join(QStringLiteral("、")));
    }
    failure(QStringLiteral("フロッピーディスクの場所 %1 %2\n"
                           "ここではフロッピーディスクへの保存も読込もできません（ファイルが削除されるおそれがあります）。\n"
                           "作業ファイル %3 の表 管理 の FDDPath に、フロッピーディスクの場所を設定してください。")
                .arg(shown(QDir::cleanPath(disk)), what, shown(WorkFile)),
            title);
    return true;
}

// From the moment a disk no longer holds the earlier backup whole until the
// new set is on every disk, the disks used hold no backup that can be
// restored. The data folder keeps a mark for that time (a start after a
// crash finds it and tells the user); a backup that ends early tells the
// user at once.
class UnfinishedSet {
public:
    UnfinishedSet() : mark_(UnfinishedBackupMark(DataDir)) {}
    ~UnfinishedSet()
    {
        if (!marked_)
            return;
        if (!complete_)
            failure(UnfinishedBackupText(), kSaveTitle);
        vk::sys::RemoveFile(mark_);
    }
    UnfinishedSet(const UnfinishedSet&) = delete;
    UnfinishedSet& operator=(const UnfinishedSet&) = delete;
    // Called before the earlier files on a disk are deleted or replaced:
    // false, with the reason, when the mark is not on the disk (nothing on
    // the disks may change then: a crash would leave no word of it).
    bool disksChange(QString* error)
    {
        if (marked_)
            return true;
        vk::sys::NewFile f(mark_);
        if (!f.open() || !f.write(kControl.toLatin1()) || !f.finish()) {
            if (error)
                *error = f.error();
            return false;
        }
        if (!vk::sys::SettleFolder(QFileInfo(mark_).absolutePath(), error)) {
            vk::sys::RemoveFile(mark_);
            return false;
        }
        marked_ = true;  // from now on told at the end unless the set is complete
        return true;
    }
    // The new set is on every disk: the mark goes. False, with the reason,
    // when its removal may not be on the disk.
    bool complete(QString* error)
    {
        complete_ = true;
        if (!marked_)
            return true;
        marked_ = false;
        return vk::sys::RemoveFile(mark_, error);
    }

private:
    QString mark_;
    bool marked_ = false;
    bool complete_ = false;
};

enum class Disk { Ready, Again, Cancelled };

// Asks for disk k of n and checks that a disk is in the drive; a missing
// disk is told, and OK asks for the same disk again.
Disk askForDisk(int k, int n, const QString& title)
{
    if (!ask(QStringLiteral("%1/ %2枚目のフロッピーディスクをセットしてください。").arg(k).arg(n), title))
        return Disk::Cancelled;
    if (vk::sys::GoodDrive(kDrive))
        return Disk::Ready;
    return ask(kNotSet, kCheckTitle) ? Disk::Again : Disk::Cancelled;
}

void showProgress(QLabel* label, const QString& text)
{
    if (!label)
        return;
    label->setText(text);
    label->setVisible(true);
    vk::sys::DoEvents();
}

void hideProgress(QLabel* label)
{
    if (label)
        label->setVisible(false);
}

// The room a file takes on a disk: whole blocks of the largest size a
// floppy or stick uses, so the estimate errs on the side of too little room.
qint64 roomFor(qint64 size)
{
    constexpr qint64 block = 4096;
    return (size + block - 1) / block * block;
}

// Puts the files of the data folder named in `names` onto the disk: each is
// written whole under its pending name, flushed and read back; then each
// takes its own name in one rename, the control file last (so it never
// counts disks whose first part is not there yet); then the files of the
// earlier set that the new one does not use go. Last, what stands at the
// names is read back from the disk, never through a link, and must be what
// was written; *archive is then the archive or part the disk holds. False
// with the reason.
bool putOnDisk(const QString& dataDir, const QString& disk, const QStringList& names, const QStringList& earlier,
               QString* error, WriteFailure* why, UnfinishedSet& set, QByteArray* archive)
{
    *why = WriteFailure::None;
    QStringList written;
    QMap<QString, QByteArray> content;
    auto dropPending = [&] {
        for (const QString& name : written)
            QFile::remove(disk + pendingName(name));
    };
    for (const QString& name : names) {
        QByteArray& bytes = content[name];
        if (!readWhole(dataDir + name, &bytes, error) || !writeChecked(disk + pendingName(name), bytes, error, why)) {
            dropPending();
            return false;
        }
        written << name;
    }
    QStringList order = names;
    std::stable_partition(order.begin(), order.end(), [](const QString& n) { return n != kControl; });
    if (!set.disksChange(error)) {
        dropPending();
        return false;
    }
    for (const QString& name : order)
        if (!vk::sys::ReplaceFile(disk + pendingName(name), disk + name, error)) {
            dropPending();
            return false;
        }
    for (const QString& name : earlier)
        if (!names.contains(name, Qt::CaseInsensitive))
            vk::sys::RemoveFile(disk + name);
    for (const QString& name : names) {
        QByteArray back;
        if (!readWhole(disk + name, &back, error, Links::Refused) || back != content.value(name))
            return setError(error, QStringLiteral("%1 の書込みを確認できません。").arg(shown(disk + name)));
        if (name != kControl)
            *archive = back;
    }
    return true;
}

}  // namespace

bool Hosyu::CreateLzhFile(const QString& sourceFile, const QString& entryName, const QString& archivePath)
{
    vk::lzh::Entry info;
    QString error;
    if (!vk::lzh::WriteArchive(archivePath, entryName, sourceFile, &info, &error) ||
        !vk::lzh::TestArchive(archivePath, &error)) {
        archiverReport(QStringLiteral("[書庫ファイル　作成エラー]"), error);
        return false;
    }
    archiverReport(QStringLiteral("[書庫ファイル ＯＫ]"), vk::lzh::Describe(info));
    return true;
}

bool Hosyu::DefrostVO(const QString& archivePath, const QString& entryName, const QString& destFile,
                      QString* error)
{
    if (!QFileInfo(archivePath).isFile())
        return setError(error, QStringLiteral("%1 がありません。").arg(shown(archivePath)));
    // What unpacks to more than a data file of this program reaches is
    // refused as no backup of it; what the data folder has no room for, as
    // a full disk, before it fills the disk.
    const qint64 room = vk::sys::FreeSpace(QFileInfo(destFile).absolutePath());
    QVector<vk::lzh::Entry> entries;
    QString why;
    if (room >= 0 && vk::lzh::ListArchive(archivePath, &entries, &why)) {
        for (const vk::lzh::Entry& e : entries) {
            if (e.name.compare(entryName, Qt::CaseInsensitive) == 0 && e.originalSize <= kMaxDataFile &&
                e.originalSize > room) {
                why = QStringLiteral("書庫のファイル %1（%2 バイト）を展開できません。%3")
                          .arg(e.name)
                          .arg(e.originalSize)
                          .arg(vk::sys::WriteFailureText(WriteFailure::DiskFull));
                archiverReport(QStringLiteral("[書庫解凍　エラー]"), why);
                return setError(error, why);
            }
        }
    }
    const qint64 bound = room >= 0 ? std::min(kMaxDataFile, room) : kMaxDataFile;
    vk::lzh::Entry info;
    why.clear();
    if (!vk::lzh::ExtractEntry(archivePath, entryName, destFile, &info, &why, bound)) {
        archiverReport(QStringLiteral("[書庫解凍　エラー]"), why);
        return setError(error, why);
    }
    archiverReport(QStringLiteral("[書庫解凍 ＯＫ]"), vk::lzh::Describe(info));
    return true;
}

void Hosyu::FDDBuckUp(vk::Form* screen)
{
    QLabel* progress = screen ? screen->findChild<QLabel*>(QStringLiteral("FddMsg")) : nullptr;
    useFloppyFolderOfTheSettings();
    if (driveFolderRefused(kSaveTitle))
        return;
    const QString archive = DataDir + kArchive;
    const QString control = DataDir + kControl;
    QString error;

    // The data file in use, wherever it lies, as one consistent snapshot.
    QTemporaryDir work(DataDir + files::kBackupWorkPrefix + QStringLiteral("XXXXXX"));
    if (!work.isValid()) {
        failure(QStringLiteral("作業フォルダを作成できません。%1").arg(shown(DataDir)), kSaveTitle);
        return;
    }
    const QString snapshot = work.filePath(kDataEntry);
    if (!SnapshotDataFile(snapshot, &error)) {
        failure(QStringLiteral("データファイルを保存できません。\n%1").arg(error), kSaveTitle);
        return;
    }
    // A backup the restore would refuse is not made.
    if (QFileInfo(snapshot).size() > kMaxDataFile) {
        failure(QStringLiteral("データが大きすぎてフロッピーディスクには保存できません。"), kSaveTitle);
        return;
    }
    // The archive and the control file go however the backup ends (the
    // parts of a set of several disks stay, as after a backup that went
    // through).
    const RemoveOnExit removeAfter{{archive, control}};
    if (!CreateLzhFile(snapshot, kDataEntry, archive))
        return;
    const qint64 size = GetFileLen(archive);
    if (size < 0)
        return;
    const int n = size <= kPartSize ? 1 : int((size + kPartSize - 1) / kPartSize);
    if (n > kMaxDisks) {
        failure(QStringLiteral("データが大きすぎてフロッピーディスクには保存できません（%1 枚）。").arg(n), kSaveTitle);
        return;
    }
    if (n > 1 && !writeParts(archive, DataDir, n, &error)) {
        failure(error, kSaveTitle);
        return;
    }
    if (!writeChecked(control, (kControlKey + QString::number(n)).toLatin1(), &error)) {
        failure(error, kSaveTitle);
        return;
    }

    if (!ask(QStringLiteral("%1 枚のフロッピーディスクを準備してださい。").arg(n), kSaveTitle))
        return;
    // The archive as the disks hold it, joined from what each disk gave
    // back (the earlier disks need not be in the drive at the end); a
    // scratch file, read once and removed, so never flushed.
    vk::sys::NewFile readBack(work.filePath(kArchive));
    if (!readBack.open()) {
        failure(readBack.error(), kSaveTitle);
        return;
    }
    UnfinishedSet set;
    for (int k = 1; k <= n;) {
        const Disk d = askForDisk(k, n, kSaveTitle);
        if (d == Disk::Cancelled)
            return;
        if (d == Disk::Again)
            continue;
        const QString disk = floppyDir();
        if (driveFolderRefused(kSaveTitle))
            return;
        // A full disk may still take the set once the earlier backup on it
        // goes; one that cannot be written at all is told as such.
        const WriteFailure check = vk::sys::DriveWriteFailure(kDrive);
        const QStringList files = diskEntries(disk);
        if (check == WriteFailure::DiskFull && files.isEmpty()) {
            if (!ask(QStringLiteral("フロッピーディスクがいっぱいです。確認してください。"), kCheckTitle))
                return;
            continue;
        }
        if (check != WriteFailure::None && check != WriteFailure::DiskFull) {
            if (!ask(QStringLiteral("フロッピーディスクが書き込み可能ではありません。確認してください。"), kCheckTitle))
                return;
            continue;
        }
        // A disk already written in this run (still in the drive when the
        // next one is asked for) is never written over: its part is the one
        // this run left in the data folder.
        bool earlierDisk = false;
        for (int j = 1; j < k && !earlierDisk; ++j)
            earlierDisk = sameBytes(disk + partName(j), DataDir + partName(j));
        if (earlierDisk) {
            if (!ask(QStringLiteral("これは %1 枚目のフロッピーディスクではありません。確認してください。").arg(k),
                     kCheckTitle))
                return;
            continue;
        }
        // What a backup that did not end left goes without a question;
        // anything else but an earlier backup only when the user agrees.
        QStringList earlier, others;
        for (const QString& f : files) {
            if (isLeftover(f))
                vk::sys::RemoveFile(disk + f);
            else if (isBackupFile(f))
                earlier << f;
            else
                others << f;
        }
        QStringList names;
        if (k == 1)
            names << kControl;
        names << (n == 1 ? kArchive : partName(k));
        qint64 need = 0;
        for (const QString& name : names)
            need += roomFor(QFileInfo(DataDir + name).size());
        auto roomOf = [&disk](const QStringList& list) {
            qint64 taken = 0;
            for (const QString& f : list)
                taken += vk::sys::RoomTaken(disk + f);
            return taken;
        };
        const qint64 room = vk::sys::FreeSpace(disk);
        // A disk too small for the new files even once everything on it is
        // gone keeps everything: nothing is deleted for a write that cannot
        // succeed.
        if (room >= 0 && room + roomOf(earlier) + roomOf(others) < need) {
            if (!ask(QStringLiteral("%1/ %2枚目のフロッピーディスクは容量が足りないため保存できません。"
                                    "前回保存したデータとほかのファイルはそのまま残します。\n"
                                    "空きのあるフロッピーディスクをセットしてください。")
                         .arg(k)
                         .arg(n),
                     kCheckTitle))
                return;
            continue;
        }
        if (!others.isEmpty()) {
            const QString list = others.mid(0, 5).join(QStringLiteral("、")) +
                                 (others.size() > 5 ? QStringLiteral(" など") : QString());
            if (!askToDelete(QStringLiteral("%1/ %2枚目のフロッピーディスクにはバックアップ以外のファイルがあります（%3、%4 個）。\n"
                                            "すべて削除して保存します。よろしいですか。")
                                 .arg(k)
                                 .arg(n)
                                 .arg(list)
                                 .arg(others.size()),
                             kCheckTitle))
                continue;
            for (const QString& f : others)
                vk::sys::RemoveFile(disk + f);
        }
        // The earlier backup stays until the new files are on the disk
        // whole; a disk without room for both is cleared first, once the
        // user has agreed to it.
        const qint64 roomNow = vk::sys::FreeSpace(disk);
        if (!earlier.isEmpty() && roomNow >= 0 && roomNow < need) {
            if (!askToDelete(QStringLiteral("%1/ %2枚目のフロッピーディスクの空きが足りないため、前回保存したデータを削除してから保存します。"
                                            "よろしいですか。")
                                 .arg(k)
                                 .arg(n),
                             kCheckTitle))
                continue;
            if (!set.disksChange(&error)) {
                failure(QStringLiteral("保存できません。\n%1").arg(error), kSaveTitle);
                return;
            }
            for (const QString& f : earlier)
                vk::sys::RemoveFile(disk + f);
            earlier.clear();
        }

        showProgress(progress, QStringLiteral("%1/ %2 枚目のフロッピーディスクに保存中です･･･").arg(k).arg(n));
        WriteFailure why = WriteFailure::None;
        QByteArray part;
        const bool ok = putOnDisk(DataDir, disk, names, earlier, &error, &why, set, &part);
        hideProgress(progress);
        if (!ok) {
            const QString question =
                why == WriteFailure::DiskFull
                    ? QStringLiteral("%1/ %2枚目のフロッピーディスクの空きが足りないため保存できませんでした。確認してください。")
                          .arg(k)
                          .arg(n)
                    : QStringLiteral("%1/ %2枚目のフロッピーディスクに保存できませんでした。確認してください。\n%3")
                          .arg(k)
                          .arg(n)
                          .arg(error);
            if (!ask(question, kSaveTitle))
                return;
            continue;  // the same disk again
        }
        if (!readBack.write(part)) {
            failure(readBack.error(), kSaveTitle);
            return;
        }
        ++k;
    }
    // Told done only once the set the disks hold is whole: the archive
    // they give back, checked by the reader (sizes and CRC).
    if (!vk::lzh::TestArchive(readBack.path(), &error)) {
        failure(QStringLiteral("フロッピーディスクに保存したデータを確認できません。\n%1").arg(error), kSaveTitle);
        return;
    }
    if (!set.complete(&error)) {
        failure(QStringLiteral("保存が終了しました。\n%1").arg(error), kSaveTitle);
        return;
    }
    notice(QStringLiteral("保存が終了しました。"), kSaveTitle);
}

void Hosyu::RestoreVO()
{
    useFloppyFolderOfTheSettings();
    // A data file the program may not write is refused before anything is
    // asked or read, as a read-in refuses it.
    if (const QString refused = DataFileNotWritable(DataFile); !refused.isEmpty()) {
        failure(QStringLiteral("フロッピーディスクから読み込めませんでした。データファイルは変更されていません。\n%1").arg(refused),
                kReadTitle);
        return;
    }
    if (driveFolderRefused(kReadTitle))
        return;
    if (!ask(QStringLiteral("Vok見積書Proをバックアップしたフロッピーディスクの「1」をセットしてださい。"), kReadTitle))
        return;
    while (!vk::sys::GoodDrive(kDrive))
        if (!ask(kNotSet, kCheckTitle))
            return;
    // The first disk of a set: its control file names 1 to 999 disks.
    int n = 0;
    while (true) {
        const QFileInfo control(floppyDir() + kControl);
        if (control.isFile()) {
            n = diskCount(control.filePath());
            if (n >= 1 && n <= kMaxDisks)
                break;
        }
        if (!ask(kWrongDisk + notAPlainFile(control), kCheckTitle))
            return;
    }
    if (!ask(QStringLiteral("フロッピーディスクは %1 枚です。よろしいですか。").arg(n), kCheckTitle))
        return;

    const QString archive = DataDir + kArchive;
    // The parts read so far go also when the restore is given up.
    const RemoveOnExit removeAfter{{archive}};
    QString error;
    {
        vk::sys::NewFile joined(archive);
        if (!joined.open()) {
            failure(joined.error(), kReadTitle);
            return;
        }
        for (int k = 1; k <= n;) {
            const Disk d = askForDisk(k, n, kReadTitle);
            if (d == Disk::Cancelled)
                return;
            if (d == Disk::Again)
                continue;
            const QString disk = floppyDir();
            const QString name = n > 1 ? partName(k) : kArchive;
            const QFileInfo part(disk + name);
            if (!part.isFile()) {
                if (!ask(QStringLiteral("これは %1 枚目のフロッピーディスクではありません。確認してください。").arg(k) +
                             notAPlainFile(part),
                         kCheckTitle))
                    return;
                continue;
            }
            showProgress(FddMsg, QStringLiteral("%1/ %2 枚目のフロッピーディスクを読込中です･･･").arg(k).arg(n));
            // Every part but the last is full; the last holds at least a
            // byte. A part of another size is not read.
            const qint64 size = part.size();
            bool ok = size > 0 && size <= kPartSize && (n == 1 || k == n || size == kPartSize);
            if (!ok)
                error = QStringLiteral("%1 の大きさ（%2 バイト）が違います。").arg(name).arg(size);
            QByteArray piece;
            if (ok)
                ok = readWhole(disk + name, &piece, &error);
            hideProgress(FddMsg);
            if (!ok) {
                if (!ask(QStringLiteral("%1/ %2枚目のフロッピーディスクを読み込めませんでした。確認してください。\n%3")
                             .arg(k)
                             .arg(n)
                             .arg(error),
                         kReadTitle))
                    return;
                continue;
            }
            if (!joined.write(piece)) {
                failure(joined.error(), kReadTitle);
                return;
            }
            ++k;
        }
        if (!joined.finish()) {
            failure(joined.error(), kReadTitle);
            return;
        }
    }

    // The entry comes out beside the data file, is checked and takes the
    // data file's place as a read-in does; the data file stays as it was
    // when anything fails.
    QTemporaryDir work(DataDir + files::kRestoreWorkPrefix + QStringLiteral("XXXXXX"));
    bool ok = work.isValid();
    if (!ok)
        error = QStringLiteral("作業フォルダを作成できません。%1").arg(shown(DataDir));
    const QString extracted = work.filePath(kDataEntry);
    if (ok)
        ok = DefrostVO(archive, kDataEntry, extracted, &error);
    bool replaced = false;
    if (ok)
        ok = TakeInDataFile(extracted, &error, QStringLiteral("フロッピーディスクの %1").arg(kDataEntry), &replaced);
    if (!ok) {
        failure(QStringLiteral("フロッピーディスクから読み込めませんでした。%1\n%2")
                    .arg(replaced ? QStringLiteral("読み込んだファイルがデータファイルになっています。")
                                  : QStringLiteral("データファイルは変更されていません。"),
                         error),
                kReadTitle);
        if (replaced)
            CloseScreensOver(DataFileReplaced);
        return;
    }
    CloseScreensOver(DataFileReplaced);
    notice(QStringLiteral("読込が終了しました。"), kReadTitle);
}
