#pragma once
// The names of the files the program keeps in its data folder and writes to
// the backup drive, spelled here once. Start-up, the data-file swap and the
// backup and restore build every path from these.
#include "platform/sys/Files.h"

#include <QRegularExpression>
#include <QString>

namespace files {

// ---- the data folder ---------------------------------------------------------------
inline const QString kDataFile = QStringLiteral("VokData2K.mdb");
inline const QString kWorkFile = QStringLiteral("VokWork2K.mdb");
inline const QString kPostalDictionary = QStringLiteral("yubin2000.mdb");
// The lock the running copy holds on its data folder.
inline const QString kFolderLock = QStringLiteral("PrjVok.lock");
// What a start has still to tell (written before the change it tells of).
inline const QString kNotices = QStringLiteral("vokstart.notices");
// The mark of a floppy backup that has not ended (its disks hold no set).
inline const QString kUnfinishedBackup = QStringLiteral("vokbackup.unfinished");
// The scratch folders of a backup and a restore: prefix + random letters.
inline const QString kBackupWorkPrefix = QStringLiteral("vokbackup-");
inline const QString kRestoreWorkPrefix = QStringLiteral("vokrestore-");

// A file written whole under this name beside its own, then renamed.
inline QString Pending(const QString& path)
{
    return path + QStringLiteral(".new");
}

// The data-file swap of a read-in or restore: the new file made beside the
// data file, and the second name the old one keeps until the new one is in.
inline QString SwapNew(const QString& dataFile)
{
    return Pending(dataFile);
}
inline QString SwapOld(const QString& dataFile)
{
    return dataFile + QStringLiteral(".bak");
}

// The name under which a file of the system is made, in its own folder
// (".<name>.<process id>.tmp"), and what such a name looks like: the data
// or work file's, or that of a file SQLite keeps beside one of them (a copy
// that is to replace a link there), and SQLite's files beside it;
// captured(1) is the data or work file's name, captured(2) the process id.
inline QString BirthName(const QString& fileName, qint64 pid)
{
    return QStringLiteral(".%1.%2.tmp").arg(fileName).arg(pid);
}
inline const QRegularExpression& BirthPattern()
{
    static const QRegularExpression birth(
        QStringLiteral("^\\.(%1|%2)(?:-journal|-wal|-shm)?\\.(\\d+)\\.tmp(-journal|-wal|-shm)?$")
            .arg(QRegularExpression::escape(kDataFile), QRegularExpression::escape(kWorkFile)),
        QRegularExpression::CaseInsensitiveOption);
    return birth;
}

// ---- a backup set -------------------------------------------------------------------
// The data file packed as this single entry of the archive; an archive
// larger than a disk is cut into parts, one per disk; disk 1 also holds the
// control file.
inline const QString kBackupEntry = QStringLiteral("vokdata2k.mdb");
inline const QString kBackupArchive = QStringLiteral("vokdata.lzh");
inline const QString kBackupControl = QStringLiteral("vokctl");
inline const QString kBackupPartPrefix = QStringLiteral("vok_d");
inline QString BackupPart(int k)
{
    return kBackupPartPrefix + QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0'));
}
// The name a file of the set has on the disk while it is written
// ("vokdata.lzh" → "vokdata.new").
inline QString BackupPending(const QString& name)
{
    const int dot = name.indexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.left(dot)) + QStringLiteral(".new");
}

// The files of a backup set, in any case.
inline bool IsBackupFile(const QString& name)
{
    static const QRegularExpression part(QStringLiteral("^%1\\d{3}$").arg(QRegularExpression::escape(kBackupPartPrefix)),
                                         QRegularExpression::CaseInsensitiveOption);
    return name.compare(kBackupControl, Qt::CaseInsensitive) == 0 ||
           name.compare(kBackupArchive, Qt::CaseInsensitive) == 0 || part.match(name).hasMatch();
}
// What a backup that did not end leaves on a disk: files of a set under
// their pending names, and the drive check's probe.
inline bool IsBackupLeftover(const QString& name)
{
    if (vk::sys::IsWriteProbe(name))
        return true;
    const QString suffix = QStringLiteral(".new");
    if (!name.endsWith(suffix, Qt::CaseInsensitive))
        return false;
    const QString base = name.chopped(suffix.size());
    return (!base.contains(QLatin1Char('.')) && IsBackupFile(base)) || BackupPending(kBackupArchive).compare(name, Qt::CaseInsensitive) == 0;
}

}  // namespace files
