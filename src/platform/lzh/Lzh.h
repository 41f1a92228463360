#pragma once
// LZH archives as the LHA archivers of other systems write and read them:
// entries packed with the method -lh5- (LZSS over an 8 KiB window, coded
// with static Huffman blocks) under a level-2 header, each with the CRC-16 of
// its data. Reading goes through libarchive, which checks that CRC.
//
//   vk::lzh::Entry info;
//   QString err;
//   vk::lzh::WriteArchive("/tmp/a.lzh", "vokdata2k.mdb", "/data/x.mdb", &info, &err);
//   vk::lzh::ExtractEntry("/tmp/a.lzh", "vokdata2k.mdb", "/data/new.mdb", &info, &err);
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

namespace vk::lzh {

// One member of an archive, as its header describes it.
struct Entry {
    QString name;             // path inside the archive, "/" between folders
    QString method;           // "-lh5-", "-lh0-", ...
    qint64 originalSize = 0;
    qint64 packedSize = 0;
    quint16 crc = 0;          // CRC-16 of the original data
    QDateTime modified;
    int headerLevel = 0;
};

// The CRC-16 of LHA archives (polynomial 0xA001, reflected, starting at 0);
// pass the previous value to continue over more data.
quint16 Crc16(const char* data, qint64 size, quint16 crc = 0);
inline quint16 Crc16(const QByteArray& data) { return Crc16(data.constData(), data.size()); }

// The -lh5- coded form of the data (the packed bytes of an entry, no header).
QByteArray CompressLh5(const QByteArray& data);

// A whole archive holding one entry: its header, the -lh5- data and the end
// mark. The name must be a plain file name (no folder parts).
QByteArray MakeArchive(const QString& entryName, const QByteArray& data, const QDateTime& modified,
                       Entry* info = nullptr);

// Packs the file at sourceFile into a new archive at archivePath under the
// entry name. The archive is written beside it as archivePath + ".new" and
// replaces an existing one only once it is complete and on the disk. False
// with a reason when the source cannot be read or the archive cannot be
// written in full.
bool WriteArchive(const QString& archivePath, const QString& entryName, const QString& sourceFile,
                  Entry* info, QString* error);

// The members of an archive, from their headers (levels 0, 1 and 2).
bool ListArchive(const QString& archivePath, QVector<Entry>* entries, QString* error);

// Unpacks the member whose name equals entryName (without regard to case)
// into destFile as it comes out, checking its size and CRC, and flushes it to
// the disk. The archive is refused when any member has folder parts or "..",
// when no member or more than one has the name, or when its data is damaged;
// unpacking stops as soon as the data runs past the size its header states
// or past maxSize (when given, also checked against the stated size before
// anything is written). destFile then does not exist.
bool ExtractEntry(const QString& archivePath, const QString& entryName, const QString& destFile,
                  Entry* info, QString* error, qint64 maxSize = -1);

// Reads every member of an archive through to its end, checking sizes and
// CRCs (what "lha t" does). False with the reason of the first fault.
bool TestArchive(const QString& archivePath, QString* error);

// A short report of one member: name, sizes, ratio and method.
QString Describe(const Entry& e);

}  // namespace vk::lzh
