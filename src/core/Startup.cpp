#include "core/Startup.h"

#include "core/DataFileSwap.h"
#include "core/FileNames.h"
#include "core/ModVok.h"
#include "platform/db/Schema.h"
#include "platform/forms/Form.h"
#include "platform/sys/Files.h"
#include "platform/sys/Sys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cerrno>
#include <memory>
#include <sys/stat.h>

namespace {

const char* const kMarker = "c:\\jqddevelop.txt";
const char* const kDevDataDir = "c:\\develop\\vo\\vok\\data\\";
const char* const kDevYubinDir = "c:\\develop\\vo\\yubin\\";

// Held from start-up to the exit: while it is held, no other copy of the
// program starts on the same data folder.
std::unique_ptr<vk::sys::LockFile> g_folderLock;
// The start-up went through: the exit removes the lock file, the mark that
// the copy ended cleanly. A copy that died, or a start-up that gave up, leaves
// it, and the next start checks both files whole.
bool g_sessionOpen = false;

QString withSlash(QString dir)
{
    if (!dir.endsWith('/'))
        dir += '/';
    return dir;
}

// The table that tells a file of this system from any other database.
QString keyTable(const QString& kind)
{
    if (kind == "data")
        return QString::fromUtf8("自社情報");
    if (kind == "work")
        return QString::fromUtf8("管理");
    return QString::fromUtf8("郵便番号");
}

QString msgCannotUse(const QString& path, const QString& why)
{
    return vk::CannotUseFile(path, why);
}

// Why a file failed to open or to answer. A file SQLite keeps beside it
// (its journal) that stands there as a folder: SQLite cannot open it and
// says no more than that its input or output failed.
QString causeOf(const vk::Database& db, const QString& path, const QString& otherwise)
{
    if (db.lastFailure() == vk::DbFailure::Other) {
        for (const QString& side : DatabaseSideFiles(vk::sys::FileBehindLinks(path))) {
            if (QFileInfo(side).isDir())
                return QString::fromUtf8("ジャーナルファイルの場所 %1 はフォルダです。").arg(QDir::toNativeSeparators(side));
        }
    }
    return vk::FileFailureCause(db, path, otherwise);
}

// A failed statement on a file, as a reason to refuse the file for what it
// holds: a file that begins as SQLite's do is a damaged database, any other
// a foreign file.
Unusable UnusableOf(vk::DbFailure failure, const QString& path)
{
    if (failure != vk::DbFailure::Damaged && failure != vk::DbFailure::NotADatabase)
        return Unusable::None;
    const QFileInfo file(path);
    return file.exists() && (file.size() == 0 || vk::BeginsAsSqlite(path)) ? Unusable::Damaged : Unusable::Foreign;
}

QString damaged()
{
    return DbFailureCause(vk::DbFailure::Damaged, QString());
}

bool refuse(vk::Database& db, const QString& path, const QString& detail, const QString& why, QString* error)
{
    LogDbDetail(path, detail);
    db.close();
    if (error)
        *error = msgCannotUse(path, why);
    return false;
}

// The name under which a file of the system is made, in its own folder:
// ".<name>.<process id>.tmp". It takes its own name only once it is
// complete and on the disk, so a start that dies half-way leaves no file
// that the next start would take for a broken one.
QString birthName(const QString& path)
{
    const QFileInfo fi(path);
    return fi.absolutePath() + QLatin1Char('/') + files::BirthName(fi.fileName(), QCoreApplication::applicationPid());
}

// What a start that died while it made a file left in the folder: the
// half-made file under its birth name, with its journal. In the data
// folder, whose lock this start holds, every birth is a dead start's (its
// number may belong to another process by now); in a folder named by 管理,
// which copies on other data folders may share, a file of a process that
// still runs is that process's own.
void removeBirthsOfDeadRuns(const QString& folder, bool folderLocked)
{
    const QRegularExpression& birth = files::BirthPattern();
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral(".*.tmp*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = birth.match(name);
        if (m.hasMatch() && (folderLocked || !vk::sys::ProcessRunning(m.captured(2).toLongLong())))
            QFile::remove(dir.filePath(name));
    }
}

// Puts a copy of the file at `source` in the place of `name` (a link, a
// second name of another file): written whole under a birth name beside
// it, flushed, then renamed over the name itself, so the file `source`
// keeps every byte. Read through SQLite's file layer: `source` may be a
// file a connection of this process holds.
bool replaceByOwnCopy(const QString& name, const QString& source, QString* why)
{
    const QString copy = birthName(name);
    vk::sys::WriteFailure failure = vk::sys::WriteFailure::None;
    if (!vk::CopyFileThroughSqlite(source, copy, &failure)) {
        if (why)
            *why = QString::fromUtf8("%1 を %2 にコピーできません。%3")
                       .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(copy),
                            vk::sys::WriteFailureText(failure));
        return false;
    }
    bool renamed = false;
    if (!vk::sys::ReplaceFile(copy, name, why, &renamed) && !renamed) {
        QFile::remove(copy);
        return false;
    }
    return true;
}

// Whether the thing at path is a plain file of its own: no link, no second
// name of another file, no folder, pipe or device.
bool ownPlainFile(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_nlink == 1;
}

// What a name leads to once links are followed: a plain file, nothing that
// can hold a file's content (a link to nothing, a pipe, a device, a
// folder), or what cannot be told now (the system could not look).
enum class Behind { PlainFile, Nothing, Unknown };
Behind whatIsBehind(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return S_ISREG(st.st_mode) ? Behind::PlainFile : Behind::Nothing;
    return errno == ENOENT || errno == ENOTDIR || errno == ELOOP ? Behind::Nothing : Behind::Unknown;
}

QString cannotRead(const QString& path)
{
    return QString::fromUtf8("%1 を読み込めません。").arg(QDir::toNativeSeparators(path));
}

// ---- the names SQLite opens beside a database ---------------------------------------
//
// SQLite opens its journal, its write-ahead log and the log's index under
// fixed names beside a database and writes through whatever stands there:
// a hard link at "-shm" has it cut the file the link shares to the index's
// size, one at "-wal" or "-journal" has it write pages over that file, and
// a symbolic link there (a dangling one too) it refuses, so that the file
// does not open or no change can be saved. Before the start opens a
// database, each of those names is looked at without following links; a
// link, a second name of another file or anything else that is no plain
// file of its own is never written through. What it holds that SQLite
// still needs (a journal to play back, a log with committed changes) is
// copied into a file of the program's own, which takes the name in one
// rename; a name that holds nothing SQLite needs (the log's index, which
// SQLite rebuilds; whatever is no journal or log) is removed as a name.
// The file it led to keeps every byte. Where that cannot be done, the start
// is refused naming the link and what to do.

// What stands at a name that is no plain file of its own, in the user's words.
QString whatStandsAt(const QString& name, const struct stat& st)
{
    const QString shown = QDir::toNativeSeparators(name);
    if (S_ISLNK(st.st_mode))
        return QString::fromUtf8("%1 はリンクです（リンク先 %2）。")
            .arg(shown, QDir::toNativeSeparators(vk::sys::FileBehindLinks(name)));
    if (S_ISREG(st.st_mode))
        return QString::fromUtf8("%1 はほかのファイルの別名（ハードリンク）です。").arg(shown);
    return QString::fromUtf8("%1 は通常のファイルではありません。").arg(shown);
}

bool makeSideFilesSafe(const QString& database, QString* error)
{
    const QString file = vk::sys::FileBehindLinks(database);
    const QStringList sides = DatabaseSideFiles(file);
    struct Found {
        QString name;
        struct stat st;
        bool mayHoldContent;  // a journal or a log, not the log's index
    };
    QList<Found> unsafe;
    for (int i = 0; i < sides.size(); ++i) {
        struct stat st {};
        // A folder there SQLite cannot open either (the start says so).
        if (::lstat(QFile::encodeName(sides.at(i)).constData(), &st) != 0 || S_ISDIR(st.st_mode) || ownPlainFile(st))
            continue;
        unsafe << Found{sides.at(i), st, i < 2};
    }
    if (unsafe.isEmpty())
        return true;
    // A file this process holds already is its connections' to use: the
    // file layer refuses a link put there since.
    const QList<vk::sys::FileId> held = vk::sys::OpenFileIds();
    if (held.contains(vk::sys::IdOf(file)))
        return true;
    auto refused = [&](const Found& f, const QString& why, const QString& todo) {
        if (error)
            *error = msgCannotUse(database, whatStandsAt(f.name, f.st) + why + '\n' + todo);
        return false;
    };
    // Another program at work on the database may be writing what stands
    // there: nothing of it is touched until that program ends.
    if (vk::LockedByAnotherProcess(file))
        return refused(unsafe.first(), QString::fromUtf8("ほかのプログラムがこのデータベースを使用中のため、置き換えられません。"),
                       QString::fromUtf8("ほかのプログラムを終了してから起動してください。"));
    for (const Found& f : unsafe) {
        // What a link leads to (a second name: the file itself), when it is
        // a plain file that no connection of this process holds (a file of
        // its own is no journal of this database). What cannot be read now
        // is not taken for nothing: it may be a journal SQLite needs.
        const QString source = vk::sys::FileBehindLinks(f.name);
        const Behind behind = f.mayHoldContent ? whatIsBehind(source) : Behind::Nothing;
        bool keep = false, readable = true;
        if (behind == Behind::PlainFile && !held.contains(vk::sys::IdOf(source)))
            keep = vk::BeginsAsJournalOrLog(source, &readable);
        if (behind == Behind::Unknown || !readable)
            return refused(f, cannotRead(source), QString::fromUtf8("リンク先のファイルを確認してから起動してください。"));
        QString why;
        if (keep ? replaceByOwnCopy(f.name, source, &why) : vk::sys::RemoveFile(f.name, &why)) {
            LogDbDetail(f.name, keep ? QStringLiteral("a link or second name, replaced by a copy of what it held")
                                     : QStringLiteral("a link or second name, removed as a name"));
            continue;
        }
        return refused(f, why,
                       keep ? QString::fromUtf8("中身を失わないよう、中身をコピーした通常のファイルに置き換えてから起動してください。")
                            : QString::fromUtf8("このリンクを削除してから起動してください。"));
    }
    return true;
}

// ---- notices that outlast the start -----------------------------------------------
//
// What a start tells the user (a data file made new, a file kept under
// another name, a data file taken back, a backup that did not end) must
// reach the user even when this start fails later or dies before the
// message is shown. Each notice is written to the data folder before the
// change it tells of, with the file that change brings about: its path and
// what it is (device and inode). A later start shows the notice when that
// very file is there, and forgets it otherwise (the change never came).
// The notices go once the user has seen them (NoticesShown).

struct PendingNotice {
    QString text;
    QString path;
    vk::sys::FileId id;
};
// The notices of this start and of earlier ones still to be shown.
QList<PendingNotice> g_notices;
// Notices of earlier starts whose change has not come (yet): a set-aside
// that ended half-way is finished under the name its notice gave.
QList<PendingNotice> g_notYet;

QString noticesFile()
{
    return DataDir + files::kNotices;
}

QList<PendingNotice> readNotices()
{
    QFile f(noticesFile());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<PendingNotice> out;
    for (const QJsonValue& v : QJsonDocument::fromJson(f.read(1 << 20)).array()) {
        const QJsonObject o = v.toObject();
        PendingNotice n{o.value("text").toString(), o.value("path").toString(),
                        {o.value("dev").toString().toULongLong(), o.value("ino").toString().toULongLong()}};
        if (!n.text.isEmpty())
            out << n;
    }
    return out;
}

// Writes the notices whole under a new name, then gives them their name.
bool writeNotices(const QList<PendingNotice>& notices)
{
    QJsonArray list;
    for (const PendingNotice& n : notices)
        list.append(QJsonObject{{"text", n.text},
                                {"path", n.path},
                                {"dev", QString::number(n.id.dev)},
                                {"ino", QString::number(n.id.ino)}});
    const QString pending = files::Pending(noticesFile());
    vk::sys::NewFile f(pending);
    return f.open() && f.write(QJsonDocument(list).toJson(QJsonDocument::Compact)) && f.finish() &&
           vk::sys::ReplaceFile(pending, noticesFile());
}

// The notices an earlier start left whose change came about.
QStringList noticesOfEarlierStarts()
{
    QFile::remove(files::Pending(noticesFile()));  // a write that died
    g_notices.clear();
    g_notYet.clear();
    QStringList texts;
    for (const PendingNotice& n : readNotices()) {
        if (vk::sys::IdOf(n.path) == n.id) {
            if (!texts.contains(n.text)) {
                g_notices << n;
                texts << n.text;
            }
        } else {
            g_notYet << n;
        }
    }
    return texts;
}

// Keeps a notice on the disk before the change that brings the file `id`
// to `path`. A notice that cannot be written is still shown by this start.
void recordNotice(const QString& text, const QString& path, const vk::sys::FileId& id)
{
    g_notices << PendingNotice{text, path, id};
    writeNotices(g_notices);
}

// Makes the file whole under its birth name, then gives it its own name.
// A notice about the new file is kept on the disk before it takes the name.
bool createFile(const QString& path, const QString& kind, QString* error, const QString& notice = {})
{
    const QString cannotCreate = QString::fromUtf8("ファイルを作成できません。");
    const QString birth = birthName(path);
    RemoveDatabaseFile(birth);
    auto failed = [&](const QString& detail, const QString& cause) {
        LogDbDetail(path, detail);
        RemoveDatabaseFile(birth);
        if (error)
            *error = msgCannotUse(path, cause);
        return false;
    };
    if (QFileInfo::exists(path))
        return failed(QStringLiteral("file exists"), cannotCreate);
    // Checked on the name it takes: the name it is made under is longer.
    const int birthLonger = int(QFile::encodeName(birth).size() - QFile::encodeName(path).size());
    if (const QString tooLong = vk::PathTooLongCause(path, birthLonger); !tooLong.isEmpty())
        return failed(QStringLiteral("path too long"), tooLong);
    {
        vk::Database db;
        if (!db.createNew(birth))
            return failed(db.lastError(), DbFailureCause(db.lastFailure(), cannotCreate));
        QString err;
        if (!vk::applySchema(db, kind, &err))
            return failed(err, DbFailureCause(db.lastFailure(), cannotCreate));
    }
    // A journal beside a file that is not there belongs to no file; left
    // there, SQLite would play it into the new one.
    for (const QString& side : DatabaseSideFiles(path))
        QFile::remove(side);
    if (!vk::sys::PassWorkPoint(QStringLiteral("sync ") + birth))
        return failed(QStringLiteral("cannot flush %1").arg(birth), cannotCreate);
    if (!vk::sys::SyncFile(birth)) {
        const vk::sys::WriteFailure w = vk::sys::WriteFailureOf(errno);
        return failed(QStringLiteral("cannot flush %1").arg(birth),
                      w == vk::sys::WriteFailure::Other ? cannotCreate : vk::sys::WriteFailureText(w));
    }
    if (!notice.isEmpty())
        recordNotice(notice, path, vk::sys::IdOf(birth));
    QString why;
    if (QFileInfo::exists(path))
        return failed(QStringLiteral("file exists"), cannotCreate);
    bool renamed = false;
    if (!vk::sys::ReplaceFile(birth, path, &why, &renamed)) {
        if (!renamed)
            return failed(why, cannotCreate);
        // The file has its name, which may not be on the disk yet.
        LogDbDetail(path, why);
        if (error)
            *error = msgCannotUse(path, why);
        return false;
    }
    return true;
}

QString shownDir(const QString& dir)
{
    return QDir::toNativeSeparators(QDir::cleanPath(dir));
}

QString msgOtherMachine(const vk::sys::LockFile::Owner& owner)
{
    return QString::fromUtf8("データフォルダ %1 は使用中です。\n"
                             "別のコンピュータ（%2）で Vok見積書Pro が起動しています。")
        .arg(shownDir(DataDir), owner.host);
}

// Why the lock file could not be taken: what stands at its path, or why
// nothing can be made there.
QString lockRefusedCause(const vk::sys::LockFile& lock, const QString& path)
{
    using Obstacle = vk::sys::LockFile::Obstacle;
    const QString shown = QDir::toNativeSeparators(path);
    switch (lock.obstacle()) {
    case Obstacle::Folder:
        return QString::fromUtf8("ロックファイルの場所 %1 はフォルダです。").arg(shown);
    case Obstacle::NotAFile:
        return QString::fromUtf8("ロックファイルの場所 %1 は通常のファイルではありません。").arg(shown);
    case Obstacle::Link:
        return QString::fromUtf8("ロックファイル %1 はリンクです。このリンクを削除してから起動してください。").arg(shown);
    case Obstacle::None: break;
    }
    return QString::fromUtf8("ロックファイルを作成できません。%1").arg(vk::sys::WriteFailureText(lock.failure()));
}

// One copy per data folder. The operating-system lock decides on this
// machine: a lock file that is empty, garbled or left by a copy that died is
// taken over. The folder may be shared with other machines, whose locks this
// machine may not see: a file that names another machine is honoured until
// that machine's copy removes it (or the user does). `unclean` tells whether
// the copy before this one ended without removing its lock file.
bool lockDataFolder(bool* unclean, QString* error)
{
    using vk::sys::LockFile;
    const QString path = DataFolderLockFile(DataDir);
    auto lock = std::make_unique<LockFile>();
    const LockFile::Result taken = lock->tryLock(path);
    if (taken == LockFile::Result::Held) {
        const LockFile::Owner owner = LockFile::readOwner(path);
        if (error)
            *error = !owner.thisMachine()
                         ? msgOtherMachine(owner)
                         : QString::fromUtf8("データフォルダ %1 は使用中です。\n"
                                             "同じデータで Vok見積書Pro がすでに起動しています。")
                               .arg(shownDir(DataDir));
        return false;
    }
    if (taken == LockFile::Result::Failed) {
        if (error)
            *error = QString::fromUtf8("データフォルダ %1 は使用できません。\n%2")
                         .arg(shownDir(DataDir), lockRefusedCause(*lock, path));
        return false;
    }
    const LockFile::Owner before = lock->previous();
    if (!before.thisMachine()) {
        lock->release(false);  // the other machine's file stays as it is
        if (error)
            *error = msgOtherMachine(before) +
                     QString::fromUtf8("\nそのコンピュータの Vok見積書Pro が終了しているときは、"
                                       "次のロックファイルを削除してから起動してください。\n%1")
                         .arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (!lock->writeOwner()) {
        const vk::sys::WriteFailure why = lock->failure();
        lock->release(false);
        if (error)
            *error = QString::fromUtf8("データフォルダ %1 は使用できません。\n"
                                       "ロックファイルに書き込めません。%2")
                         .arg(shownDir(DataDir), vk::sys::WriteFailureText(why));
        return false;
    }
    *unclean = lock->existed();
    g_folderLock = std::move(lock);
    return true;
}

// Removes a file or a folder with what it holds; a link is removed, never
// what it points to.
void removeEntry(const QFileInfo& entry)
{
    if (entry.isDir() && !entry.isSymLink())
        QDir(entry.absoluteFilePath()).removeRecursively();
    else
        QFile::remove(entry.absoluteFilePath());
}

// What a backup or restore that died left in the data folder: its work
// folders (the snapshot of the data file, the extracted file), the archive
// (also one not yet complete) and the control file it had not yet removed.
// The part files of a backup set stay, as after a backup that went through.
// Runs only while this copy holds the folder's lock, so no other run of them
// is at work.
void removeLeftoversOfDeadRuns()
{
    const QDir dir(DataDir);
    const QFileInfoList work = dir.entryInfoList({files::kBackupWorkPrefix + QLatin1Char('*'), files::kRestoreWorkPrefix + QLatin1Char('*')},
                                                 QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : work)
        removeEntry(entry);
    for (const QString& name : {files::kBackupArchive, files::Pending(files::kBackupArchive), files::kBackupControl}) {
        const QFileInfo f(dir.filePath(name));
        if (f.isFile() || f.isSymLink())
            QFile::remove(f.absoluteFilePath());
    }
}

// The data file is missing. A read-in or restore that died between putting
// the old file aside and moving the new one in left the old file as ".bak"
// and the new one as ".new": the sound one of them becomes the data file
// again, and the user is told. Never an empty data file in their place:
// when neither is sound, the start-up gives up naming both. Without either
// there is nothing to take back. Where the data file's path is a link, the
// swap worked beside the file the link leads to, and that file comes back.
bool takeBackDataFile(QString* error, QString* notice)
{
    const QString file = vk::sys::FileBehindLinks(DataFile);
    const QString fresh = files::SwapNew(file);
    const QString bak = files::SwapOld(file);
    // Only a file of the swap's own becomes the data file. A ".new" or
    // ".bak" that is a link, or a second name of a file elsewhere, would make
    // the data file a name of that file, and every save would write into
    // it: what it leads to is copied into a file of the program's own that
    // takes its name first (the file elsewhere keeps every byte). A name
    // that leads to no plain file is no candidate.
    QString whyNew, whyBak;
    auto ownFile = [](const QString& name, QString* why) {
        struct stat st {};
        if (::lstat(QFile::encodeName(name).constData(), &st) != 0) {
            if (errno != ENOENT)
                *why = cannotRead(name);
            return false;
        }
        if (ownPlainFile(st))
            return true;
        if (S_ISDIR(st.st_mode))
            return false;
        if (const Behind behind = whatIsBehind(name); behind != Behind::PlainFile) {
            if (behind == Behind::Unknown)
                *why = cannotRead(name);
            return false;
        }
        if (!replaceByOwnCopy(name, vk::sys::FileBehindLinks(name), why))
            return false;
        LogDbDetail(name, QStringLiteral("a link or second name, replaced by a copy of the file it led to"));
        return true;
    };
    const bool haveNew = ownFile(fresh, &whyNew), haveBak = ownFile(bak, &whyBak);
    if (!haveNew && !haveBak && whyNew.isEmpty() && whyBak.isEmpty())
        return true;
    const QString shown = QDir::toNativeSeparators(DataFile);
    // Gives `from` the data file's name, the notice kept on the disk first;
    // true once it has the name (a name that may not be on the disk yet is
    // told with the notice).
    auto takeBack = [&](const QString& from, bool flush, const QString& text) {
        if (flush && !vk::sys::SyncFile(from))
            return false;
        recordNotice(text, DataFile, vk::sys::IdOf(from));
        QString unsettled;
        bool renamed = false;
        if (!vk::sys::ReplaceFile(from, file, &unsettled, &renamed) && !renamed)
            return false;
        if (notice)
            *notice = unsettled.isEmpty() ? text : text + '\n' + unsettled;
        return true;
    };
    if (haveNew && CheckDataFile(fresh, fresh, &whyNew)) {
        QString text = QString::fromUtf8("データファイル %1 がありませんでした。\n"
                                         "読込みの途中で終わった %2 をデータファイルにしました。")
                           .arg(shown, QDir::toNativeSeparators(fresh));
        if (haveBak)
            text += QString::fromUtf8("\n読込み前のデータファイルは %1 に残っています。").arg(QDir::toNativeSeparators(bak));
        if (takeBack(fresh, true, text))
            return true;
        whyNew = QString::fromUtf8("%1 をデータファイルにできません。").arg(QDir::toNativeSeparators(fresh));
    }
    if (haveBak && CheckDataFile(bak, bak, &whyBak)) {
        if (takeBack(bak, false, QString::fromUtf8("データファイル %1 がありませんでした。\n"
                                                   "読込み前のデータファイル %2 に戻しました。")
                                     .arg(shown, QDir::toNativeSeparators(bak)))) {
            if (haveNew)
                RemoveDatabaseFile(fresh);  // a copy that did not come in whole
            return true;
        }
        whyBak = QString::fromUtf8("%1 をデータファイルにできません。").arg(QDir::toNativeSeparators(bak));
    }
    QStringList why;
    for (const QString& w : {whyNew, whyBak})
        if (!w.isEmpty())
            why << w;
    if (error)
        *error = QString::fromUtf8("データファイル %1 がありません。\n%2\nファイルを確認してください。")
                     .arg(shown, why.join('\n'));
    return false;
}

// What an ordinary start checks of a file beyond what opening it and its
// schema do: the pages the file should hold against its size (a file cut
// short by a copy that died) and the first page of every table. The whole
// file is read only after an unclean end. Everything is read through the
// connection: a descriptor of our own on the file would drop its locks when
// closed.
bool checkHeaderAndTables(vk::Database& db, const QString& path, QString* detail, bool* cutShort)
{
    *cutShort = false;
    // With a rollback journal the file holds every page (SQLite refuses a
    // file shorter than its header's page count by whole pages; a page cut
    // in the middle is found here); a write-ahead log may hold newer pages.
    if (db.scalar(QStringLiteral("PRAGMA journal_mode")).toString().compare("wal", Qt::CaseInsensitive) != 0) {
        const qint64 pages = db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
        const qint64 pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        const qint64 size = QFileInfo(path).size();
        if (pages > 0 && size < pages * pageSize) {
            *detail = QStringLiteral("file holds %1 bytes, %2 pages of %3").arg(size).arg(pages).arg(pageSize);
            *cutShort = true;
            return false;
        }
    }
    bool ok = false;
    const QVector<vk::Row> tables =
        db.rows(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite_%'"), {}, &ok);
    for (int i = 0; ok && i < tables.size(); ++i)
        db.scalar(QStringLiteral("select 1 from %1 limit 1").arg(vk::quoteId(tables.at(i).value(0).toString())), {}, &ok);
    if (!ok)
        *detail = db.lastError();
    return ok;
}

// Where a user who lost the data file gets it back from.
QString restoreHint()
{
    return QString::fromUtf8("バックアップがあるときは、保守画面の「フロッピーディスクからデータを読み込む」または"
                             "「ハードディスク、リムーバブルディスクから読み込む」で読み込んでください。");
}

// A read-in or restore that died left the data file's ".new" or ".bak".
bool hasTakeBackFiles(const QString& dataFile)
{
    return QFileInfo::exists(files::SwapNew(dataFile)) || QFileInfo::exists(files::SwapOld(dataFile));
}

// A floppy backup that ended before its last disk, killed or with the
// machine, left its mark: the disks it wrote hold no backup that can be
// restored, and the user must hear so. The mark goes once the user has
// seen the notice (NoticesShown).
QString unfinishedBackupNotice()
{
    return QFileInfo::exists(UnfinishedBackupMark(DataDir)) ? UnfinishedBackupText() : QString();
}

bool existsOrIsLink(const QString& path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// A set-aside of this very file that ended half-way (failed or killed
// between the journal's rename and the file's) left the journal under the
// kept name its notice gave: the file is to follow it there. Only a name
// recorded for this file (by its device and inode) is taken, and none
// whose place a file of SQLite's beside the file would have to replace.
QString keptNameBegun(const QString& path)
{
    const vk::sys::FileId file = vk::sys::IdOf(path);
    const QFileInfo fi(path);
    const QStringList sides = DatabaseSideFiles(path);
    for (const PendingNotice& n : g_notYet) {
        const QFileInfo kept(n.path);
        if (!(n.id == file) || kept.absolutePath() != fi.absolutePath() ||
            !kept.fileName().startsWith(fi.completeBaseName() + QStringLiteral("-damaged-")) ||
            existsOrIsLink(n.path))
            continue;
        const QStringList keptSides = DatabaseSideFiles(n.path);
        bool clash = false;
        for (int i = 0; i < sides.size(); ++i)
            clash = clash || (existsOrIsLink(sides.at(i)) && existsOrIsLink(keptSides.at(i)));
        if (!clash)
            return n.path;
    }
    return {};
}

// The name under which an unusable file is kept, in its own folder:
// "VokData2K.mdb" becomes "VokData2K-damaged-20261217-093000.mdb" (with
// "-2", "-3", ... where that name is taken), or the name that a set-aside
// of the file already began to use.
QString keptName(const QString& path)
{
    if (const QString begun = keptNameBegun(path); !begun.isEmpty())
        return begun;
    const QFileInfo fi(path);
    const QString base = fi.absolutePath() + '/' + fi.completeBaseName() + QStringLiteral("-damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = fi.suffix().isEmpty() ? QString() : '.' + fi.suffix();
    QString kept = base + suffix;
    auto taken = [](const QString& name) {
        if (existsOrIsLink(name))
            return true;
        for (const QString& side : DatabaseSideFiles(name))
            if (existsOrIsLink(side))
                return true;
        return false;
    };
    for (int i = 2; taken(kept); ++i)
        kept = base + QStringLiteral("-%1").arg(i) + suffix;
    return kept;
}

// Gives an unusable file and the files SQLite keeps beside it the kept
// name, byte for byte (renamed, never copied or deleted). The journal goes
// first: the new file that takes the name must never find the old file's
// journal beside it.
bool setAsideFile(const QString& path, const QString& kept, QString* why)
{
    const QStringList sides = DatabaseSideFiles(path), keptSides = DatabaseSideFiles(kept);
    for (int i = 0; i < sides.size(); ++i)
        if (existsOrIsLink(sides.at(i)) && !vk::sys::ReplaceFile(sides.at(i), keptSides.at(i), why))
            return false;
    return vk::sys::ReplaceFile(path, kept, why);
}

// Whether the user may be offered to keep a file the start refused under
// another name and go on with a new one: the file itself is the trouble
// (damaged, cut short, empty, no database of this system), not the way to
// it. Outside the data folder (a data file named by 管理) only a damaged
// database: any other file there may be another program's.
bool maySetAside(const QString& path, Unusable unusable)
{
    if (unusable == Unusable::Damaged)
        return true;
    return unusable == Unusable::Foreign && vk::sys::IdOf(QFileInfo(path).absolutePath()) == vk::sys::IdOf(DataDir);
}

// Opens one of the two files with `open`; when it is refused for what it
// holds, the user is asked whether to keep it under another name and start
// with a new file. On yes: the file is kept whole, a new one is made in its
// place and opened, and `told` gets what happened.
bool openOrSetAside(const QString& path, const QString& kind, FileCheck check, QString* error,
                    const SetAsideQuestion& ask, QStringList* told,
                    const std::function<bool(QString*, FileCheck, Unusable*)>& open)
{
    QString refused;
    Unusable unusable = Unusable::None;
    if (open(&refused, check, &unusable))
        return true;
    if (error)
        *error = refused;
    if (!ask || !maySetAside(path, unusable))
        return false;
    const bool work = kind == QLatin1String("work");
    const QString what = QString::fromUtf8(work ? "作業ファイル" : "データファイル");
    const QString after =
        work ? QString::fromUtf8("新しい作業ファイルの設定（データファイルの場所 DataPath、郵便番号辞書の場所 YubinPath、"
                                 "フロッピーディスクの場所 FDDPath）とヒントは初期値になります。")
             : QString::fromUtf8("新しいデータファイルは空です。") + restoreHint();
    const QString kept = keptName(path);
    const QString question =
        refused + QString::fromUtf8("\n\nこのファイルを %1 として残し、新しい%2で起動しますか。\n%3\n"
                                   "「いいえ」を選ぶと起動を中止します。")
                      .arg(QDir::toNativeSeparators(kept), what, after);
    if (!ask(question))
        return false;
    const QString keptNotice =
        QString::fromUtf8("%1 %2 は使用できなかったため、%3 として残しました（削除はしていません）。\n"
                          "新しい%1を作成しました。%4")
            .arg(what, QDir::toNativeSeparators(path), QDir::toNativeSeparators(kept),
                 work ? QString::fromUtf8("\n作業ファイルの設定とヒントは初期値に戻りました。")
                      : QStringLiteral("\n") + restoreHint());
    // Told from the moment the file has its kept name, also by a later start.
    recordNotice(keptNotice, kept, vk::sys::IdOf(path));
    QString why;
    if (!setAsideFile(path, kept, &why)) {
        if (error)
            *error = refused + '\n' + why;
        return false;
    }
    if (!createFile(path, kind, error) || !open(error, FileCheck::Ordinary, nullptr))
        return false;
    *told << keptNotice;
    return true;
}

}  // namespace

StartupPlaces DefaultStartupPlaces()
{
    return {QCoreApplication::applicationDirPath(), QDir::homePath()};
}

void ChooseFolders(const StartupPlaces& places)
{
    ProgramDir = places.programDir;
    const QString marker = vk::sys::MapWindowsPath(QString::fromUtf8(kMarker), places.homeDir);
    if (QFileInfo(marker).isFile()) {
        DataDir = withSlash(vk::sys::MapWindowsPath(QString::fromUtf8(kDevDataDir), places.homeDir));
        YubinDir = withSlash(vk::sys::MapWindowsPath(QString::fromUtf8(kDevYubinDir), places.homeDir));
        YubinFile = YubinDir + files::kPostalDictionary;
    } else {
        DataDir = withSlash(withSlash(places.programDir) + "data");
        YubinDir = DataDir;
        YubinFile = DataDir + files::kPostalDictionary;
    }
    DataFile = DataDir + files::kDataFile;
    WorkFile = DataDir + files::kWorkFile;
}

void ReadDataEnv()
{
    EnvDataPath = QVariant();
    EnvYubinPath = QVariant();
    EnvFDDPath = QVariant();
    vk::Recordset rs(WorkDB, QString::fromUtf8("select * from 管理 order by rowid"));
    if (!rs.ok() || (rs.bof() && rs.eof()))
        return;
    rs.moveFirst();
    // A path field that is Null or holds no text means the default place.
    auto pathOf = [&rs](const char* field) {
        const QVariant v = rs.value(QString::fromUtf8(field));
        if (vk::isNullValue(v) || v.toString().trimmed().isEmpty())
            return QVariant();
        return QVariant(v.toString());
    };
    EnvDataPath = pathOf("DataPath");
    EnvYubinPath = pathOf("YubinPath");
    EnvFDDPath = rs.hasField("FDDPath") ? pathOf("FDDPath") : QVariant();
}

bool CreateDataFile(const QString& path, QString* error)
{
    return createFile(path, "data", error);
}

bool CreateWorkFile(const QString& path, QString* error)
{
    return createFile(path, "work", error);
}

bool OpenSystemFile(vk::Database& db, const QString& path, const QString& kind, QString* error, FileCheck check,
                    Unusable* unusable)
{
    if (unusable)
        *unusable = Unusable::None;
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = msgCannotUse(path, QString::fromUtf8("ファイルが見つかりません。"));
        return false;
    }
    // Refused for what the file holds (damaged, cut short, no database of
    // this system), as against a file that cannot be reached now.
    auto refuseContent = [&](const QString& detail, const QString& why, Unusable what) {
        if (unusable)
            *unusable = what;
        return refuse(db, path, detail, why, error);
    };
    // A failed statement: by its kind.
    auto refuseFailed = [&](const QString& otherwise) {
        const QString cause = causeOf(db, path, otherwise);
        if (unusable)
            *unusable = UnusableOf(db.lastFailure(), path);
        return refuse(db, path, db.lastError(), cause, error);
    };
    const QString cannotOpen = QString::fromUtf8("ファイルを開けません。");
    if (const QString tooLong = vk::PathTooLongCause(path); !tooLong.isEmpty())
        return refuse(db, path, QStringLiteral("path too long"), tooLong, error);
    if (!makeSideFilesSafe(path, error))
        return false;
    if (!db.openExisting(path))
        return refuseFailed(cannotOpen);

    bool ok = false;
    const QVariant tables = db.scalar("select count(*) from sqlite_master where type = 'table' and name = ?",
                                      {keyTable(kind)}, &ok);
    if (!ok)
        return refuseFailed(cannotOpen);
    if (tables.toInt() == 0)  // a file of no bytes opens as a database without tables
        return refuseContent("no table " + keyTable(kind), vk::NotThisSystemsDatabase(),
                             QFileInfo(path).size() == 0 ? Unusable::Damaged : Unusable::Foreign);

    if (check == FileCheck::Full) {
        // Every page, every record, the free list: a damaged file is found
        // here rather than in the middle of the work. (The cross-check of
        // every index against its table, which takes ten times as long on a
        // large file, is left to the files that come in and go out.)
        const QVector<vk::Row> result = db.rows("PRAGMA quick_check", {}, &ok);
        if (!ok)
            return refuseFailed(damaged());
        if (result.isEmpty() || result.first().value(0).toString() != QLatin1String("ok")) {
            QStringList lines;
            for (const vk::Row& r : result)
                lines << r.value(0).toString();
            return refuseContent(lines.join('\n'), damaged(), Unusable::Damaged);
        }
    } else {
        QString detail;
        bool cutShort = false;
        if (!checkHeaderAndTables(db, path, &detail, &cutShort))
            return cutShort ? refuseContent(detail, damaged(), Unusable::Damaged) : refuseFailed(damaged());
    }

    QString err;
    if (!vk::applySchema(db, kind, &err))
        return refuseFailed(QString::fromUtf8("データベースを更新できません。"));
    if (kind == "work") {
        // The work file holds the screens' scratch tables, written cell by
        // cell while the user types: a write-ahead log without a disk flush
        // per statement keeps each edit instant and still survives a crash
        // of the program.
        db.exec("PRAGMA journal_mode = WAL");
        db.exec("PRAGMA synchronous = NORMAL");
    }
    return true;
}

QString UnfinishedBackupMark(const QString& dataDir)
{
    return withSlash(dataDir) + files::kUnfinishedBackup;
}

QString UnfinishedBackupText()
{
    return QString::fromUtf8("フロッピーディスクへの保存が途中で終わりました。\n"
                             "そのとき使ったフロッピーディスクには、読み込めるバックアップがありません。\n"
                             "もう一度はじめから保存してください。");
}

void NoticesShown()
{
    g_notices.clear();
    if (DataDir.isEmpty())
        return;
    for (const QString& file : {noticesFile(), UnfinishedBackupMark(DataDir)})
        if (existsOrIsLink(file))
            vk::sys::RemoveFile(file);
}

QString DataFolderLockFile(const QString& dataDir)
{
    return withSlash(dataDir) + files::kFolderLock;
}

void CloseSystem()
{
    DataDB.close();
    WorkDB.close();
    if (g_folderLock)
        g_folderLock->release(g_sessionOpen);
    g_folderLock.reset();
    g_sessionOpen = false;
}

bool StartupSystem(const StartupPlaces& places, QString* error, QString* notice, const SetAsideQuestion& askSetAside)
{
    CloseSystem();
    if (notice)
        notice->clear();
    QStringList told;
    ChooseFolders(places);

    // One copy per data folder: a second copy would empty the work tables
    // under the first one's screens.
    QDir().mkpath(DataDir);
    bool unclean = false;
    if (!lockDataFolder(&unclean, error))
        return false;
    // Only now, with the folder to itself, may the start-up clear away what
    // a copy that died left behind.
    removeLeftoversOfDeadRuns();
    removeBirthsOfDeadRuns(DataDir, true);
    // What earlier starts had to tell and the user has not seen yet.
    told << noticesOfEarlierStarts();
    if (const QString unfinished = unfinishedBackupNotice(); !unfinished.isEmpty())
        told << unfinished;
    // After a clean end the start checks what it must (each file is a
    // database of this system with readable tables); after an unclean end
    // it reads both files whole first.
    const FileCheck check = unclean ? FileCheck::Full : FileCheck::Ordinary;

    auto fail = [&] {
        CloseSystem();
        // What is still to be told goes with the refusal too (and again
        // with the start that goes through): a start refused every time
        // still tells it.
        if (error && !told.isEmpty())
            *error += QStringLiteral("\n\n") + told.join(QStringLiteral("\n\n"));
        return false;
    };
    auto finish = [&] {
        if (notice)
            *notice = told.join(QStringLiteral("\n\n"));
        g_sessionOpen = true;
        return true;
    };
    // The first start on a data folder without its files creates them, as an
    // installation would ship them: the data file first, so that a work file
    // without its data file always means the data file went missing. The
    // work file is always in DataDir.
    const bool firstStart = !QFileInfo::exists(WorkFile);
    if (firstStart) {
        DataFile = DataDir + files::kDataFile;
        if (!QFileInfo::exists(DataFile) && !hasTakeBackFiles(DataFile) && !CreateDataFile(DataFile, error))
            return fail();
        if (!CreateWorkFile(WorkFile, error))
            return fail();
    }
    if (!openOrSetAside(WorkFile, "work", check, error, askSetAside, &told,
                        [](QString* why, FileCheck c, Unusable* unusable) {
                            return OpenSystemFile(WorkDB, WorkFile, "work", why, c, unusable);
                        }))
        return fail();

    ReadDataEnv();
    if (vk::isNullValue(EnvDataPath))
        DataFile = DataDir + files::kDataFile;
    else
        DataFile = EnvDataPath.toString();
    if (!vk::isNullValue(EnvYubinPath))
        YubinFile = EnvYubinPath.toString();
    vk::sys::SetDriveFolder('c', places.homeDir);
    vk::sys::SetDriveFolder('a', vk::nzText(EnvFDDPath));
    if (!vk::isNullValue(EnvDataPath)) {
        const QString folder = QFileInfo(DataFile).absolutePath();
        removeBirthsOfDeadRuns(folder, vk::sys::IdOf(folder) == vk::sys::IdOf(DataDir));
    }

    if (!QFileInfo::exists(DataFile)) {
        QString takenBack;
        if (!takeBackDataFile(error, &takenBack))
            return fail();
        if (!takenBack.isEmpty())
            told << takenBack;
    } else {
        // A read-in or restore that died before its new file took the data
        // file's place (beside the file a link leads to).
        RemoveDatabaseFile(files::SwapNew(vk::sys::FileBehindLinks(DataFile)));
    }
    // Only the default place gets a new data file; an override names a file
    // that must already be there. A data file gone from a folder that was in
    // use is told: the user is to know that the records are not lost but
    // elsewhere, or on the backup.
    if (vk::isNullValue(EnvDataPath) && !QFileInfo::exists(DataFile)) {
        const QString madeNew = QString::fromUtf8("データファイル %1 がありませんでした。\n"
                                                  "新しい空のデータファイルを作成しました。\n%2")
                                    .arg(QDir::toNativeSeparators(DataFile), restoreHint());
        if (!createFile(DataFile, "data", error, madeNew))
            return fail();
        told << madeNew;
    }
    if (!openOrSetAside(DataFile, "data", check, error, askSetAside, &told,
                        [](QString* why, FileCheck c, Unusable* unusable) { return ReopenDataFile(why, c, unusable); }))
        return fail();
    // A data file this process may read but not change (write-protected, on
    // a read-only disk): every save would fail, so the user hears why now.
    // What it holds can still be shown and printed.
    if (const QString readOnly = DataFileNotWritable(DataFile); !readOnly.isEmpty())
        told << readOnly + QString::fromUtf8("\nデータの表示と印刷はできますが、変更は保存できません。");
    return finish();
}

bool ReopenDataFile(QString* error, FileCheck check, Unusable* unusable)
{
    DataDB.close();
    if (!OpenSystemFile(DataDB, DataFile, "data", error, check, unusable))
        return false;
    if (!Load自社情報()) {
        LogDbDetail(DataFile, DataDB.lastError());
        if (unusable)
            *unusable = UnusableOf(DataDB.lastFailure(), DataFile);
        if (error)
            *error = msgCannotUse(DataFile,
                                  causeOf(DataDB, DataFile, QString::fromUtf8("自社情報を読み込めません。")));
        return false;
    }
    return true;
}

void ExitProgram()
{
    CloseSystem();
    const auto forms = vk::Forms::loaded();
    for (int i = forms.size() - 1; i >= 0; --i) {
        vk::Form* f = forms.at(i);
        if (f->objectName() == "FrmMainMenu")
            continue;
        vk::Forms::unload(f);
        vk::sys::DoEvents();
    }
    vk::sys::TerminateProcess(0);
}
