// Reading LZH archives: the members' headers are walked here (levels 0 to
// 2); the data is unpacked by libarchive, and its CRC-16 is checked against
// the header again here.
#include "platform/lzh/Lzh.h"

#include "platform/sys/Files.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <archive.h>
#include <archive_entry.h>
#include <memory>

namespace vk::lzh {

namespace {

// Stores the reason when the caller passed a place for it, and returns false so that a failed
// check can be one return statement.
bool setError(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// Builds a little-endian number of up to four bytes from its highest byte down: the bytes 34 12
// (hex) give 0x1234. The caller must know that at + bytes lies inside b.
quint32 le(const QByteArray& b, int at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(b.at(at + i));
    return v;
}

// Unpacks an MS-DOS time stamp: the date is in the high 16 bits with years counted from 1980, the
// time in the low 16 bits with seconds in steps of two. A low half of 0x645C is hour 12, minute 34
// and 28 * 2 = 56 seconds.
QDateTime fromDos(quint32 t)
{
    const QDate d(int((t >> 25) & 0x7F) + 1980, int((t >> 21) & 0x0F), int((t >> 16) & 0x1F));
    const QTime tm(int((t >> 11) & 0x1F), int((t >> 5) & 0x3F), int(t & 0x1F) * 2);
    return QDateTime(d, tm);
}

// The file and folder names of the extended headers 0x01 and 0x02.
struct Names {
    QByteArray file, dir;
    // Tells an absent name header from an empty one: an empty one still replaces the base header's
    // name.
    bool haveFile = false;
};

// Walks the extended headers that follow in f, the first one `next` bytes
// long; false when one runs past the end or has an impossible size.
bool readExtended(QFile& f, quint32 next, Names& names, qint64* total)
{
    *total = 0;
    // Bounds the chain: a 257th extended header is refused.
    int guard = 0;
    while (next != 0) {
        // A header needs its type byte and the two size bytes at its end. Below 3, the length
        // passed to mid and the offset passed to le would go negative.
        if (next < 3 || ++guard > 256)
            return false;
        const QByteArray ext = f.read(next);
        if (ext.size() != int(next))
            return false;
        *total += next;
        const quint8 type = quint8(ext.at(0));
        // Leaves out the type byte in front and the next size behind: a header of 8 bytes carries
        // 5 bytes of data.
        const QByteArray data = ext.mid(1, int(next) - 3);
        if (type == 0x01) {
            names.file = data;
            names.haveFile = true;
        } else if (type == 0x02) {
            names.dir = data;
        }
        // The last two bytes give the length of the following header; 0 ends the chain.
        next = le(ext, int(next) - 2, 2);
    }
    return true;
}

// Turns the separators 0xFF and backslash into "/" while the names are still raw bytes, then
// decodes folder and file together. The folder bytes "a", 0xFF, "b" with the file "c.txt" become
// "a/b/c.txt".
QString joinName(const Names& n, const QByteArray& baseName)
{
    QByteArray file = n.haveFile ? n.file : baseName;
    QByteArray dir = n.dir;
    for (char& c : dir)
        if (quint8(c) == 0xFF || c == '\\')
            c = '/';
    for (char& c : file)
        if (quint8(c) == 0xFF || c == '\\')
            c = '/';
    if (!dir.isEmpty() && !dir.endsWith('/'))
        dir += '/';
    return QString::fromLocal8Bit(dir + file);
}

// The members of an archive, from their headers.
bool walk(const QString& path, QVector<Entry>* entries, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return setError(error, QStringLiteral("%1 を開けません。").arg(path));
    const qint64 size = f.size();
    // At the top of the loop pos is the start of a member's header or of the end mark.
    qint64 pos = 0;
    while (true) {
        if (!f.seek(pos))
            return setError(error, QStringLiteral("書庫が途中で切れています。"));
        const QByteArray first = f.read(1);
        if (first.isEmpty() || first.at(0) == 0)
            break;  // end mark (or the end of a file without one)
        f.seek(pos);
        // These 22 bytes are laid out alike in the three levels up to the level number at offset
        // 20. Byte 21 is the name length in levels 0 and 1, but the low CRC byte in level 2.
        const QByteArray base = f.read(22);
        if (base.size() < 22)
            return setError(error, QStringLiteral("書庫のヘッダが途中で切れています。"));
        if (base.at(2) != '-' || base.at(6) != '-')
            return setError(error, QStringLiteral("LZH 書庫ではありません。"));
        Entry e;
        e.method = QString::fromLatin1(base.mid(2, 5));
        e.headerLevel = quint8(base.at(20));
        qint64 dataAt = 0;
        Names names;
        if (e.headerLevel == 0 || e.headerLevel == 1) {
            // The size byte does not count itself and the checksum byte after it, so the header
            // takes h + 2 bytes.
            const int h = quint8(base.at(0));
            const int nameLen = quint8(base.at(21));
            // The fixed part, the name and the CRC must fit: a name of 5 bytes needs h of at least
            // 27. This also keeps the reads from rest below within its bounds.
            if (h + 2 < 22 + nameLen + 2)
                return setError(error, QStringLiteral("書庫のヘッダが正しくありません。"));
            const QByteArray rest = f.read(h + 2 - 22);
            if (rest.size() != h + 2 - 22)
                return setError(error, QStringLiteral("書庫のヘッダが途中で切れています。"));
            const QByteArray baseName = rest.left(nameLen);
            e.crc = quint16(le(rest, nameLen, 2));
            e.originalSize = le(base, 11, 4);
            e.modified = fromDos(le(base, 15, 4));
            qint64 packed = le(base, 7, 4);
            qint64 extTotal = 0;
            if (e.headerLevel == 1) {
                // Level 1 has a system byte and the two-byte size of the first extended header
                // after the CRC, hence name length + 5.
                if (rest.size() < nameLen + 5)
                    return setError(error, QStringLiteral("書庫のヘッダが正しくありません。"));
                const quint32 next = le(rest, rest.size() - 2, 2);
                if (!readExtended(f, next, names, &extTotal))
                    return setError(error, QStringLiteral("書庫の拡張ヘッダが正しくありません。"));
                // The packed size of level 1 includes the extended headers: 1000 stated with 40
                // bytes of them leaves 960 bytes of data. Headers longer than the stated size make
                // this negative, which is refused below.
                packed -= extTotal;
            }
            e.name = joinName(names, baseName);
            e.packedSize = packed;
            dataAt = pos + h + 2 + extTotal;
        } else if (e.headerLevel == 2) {
            // In level 2 this size covers the whole header, extended ones included, so the data
            // starts at pos + total even when padding follows the last of them.
            const int total = int(le(base, 0, 2));
            const QByteArray rest = f.read(26 - 22);
            if (total < 26 || rest.size() != 4)
                return setError(error, QStringLiteral("書庫のヘッダが正しくありません。"));
            e.packedSize = le(base, 7, 4);
            e.originalSize = le(base, 11, 4);
            // Level 2 stores seconds since 1970, not the DOS form.
            e.modified = QDateTime::fromSecsSinceEpoch(le(base, 15, 4));
            // The CRC straddles the two reads: low byte at offset 21, high byte at 22.
            e.crc = quint16(quint8(base.at(21)) | (quint8(rest.at(0)) << 8));
            qint64 extTotal = 0;
            if (!readExtended(f, le(rest, 2, 2), names, &extTotal) || 26 + extTotal > total)
                return setError(error, QStringLiteral("書庫の拡張ヘッダが正しくありません。"));
            // Level 2 has no name in its base header; without a file name header the name holds at
            // most the folder.
            e.name = joinName(names, {});
            dataAt = pos + total;
        } else {
            return setError(error, QStringLiteral("この書庫のヘッダ形式 (レベル %1) には対応していません。")
                                       .arg(e.headerLevel));
        }
        // The sizes come from 32-bit fields, so the sum cannot overflow qint64.
        if (e.packedSize < 0 || dataAt + e.packedSize > size)
            return setError(error, QStringLiteral("書庫が途中で切れています。"));
        entries->push_back(e);
        pos = dataAt + e.packedSize;
    }
    return true;
}

// A name with folder parts, a drive or a parent reference.
bool unsafeName(const QString& name)
{
    // Refuses ".." anywhere, so a name such as "a..b" is turned away too.
    return name.isEmpty() || name.contains('/') || name.contains('\\') || name.contains(':') ||
           name == "." || name.contains("..");
}

// The library's own words are for the developer, not for a message box.
void logArchiveError(archive* a)
{
    if (const char* s = archive_error_string(a))
        qWarning().noquote() << "PrjVok: LZH:" << QString::fromLocal8Bit(s);
}

struct ArchiveCloser {
    void operator()(archive* a) const
    {
        archive_read_free(a);
    }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveCloser>;

// Returns null with the reason set on failure. When libarchive cannot be loaded, archive_read_new
// gives null and the open call fails, so that case ends here too and the log gets the load error.
ArchivePtr openReader(const QString& path, QString* error)
{
    ArchivePtr a(archive_read_new());
    archive_read_support_format_lha(a.get());
    if (archive_read_open_filename(a.get(), QFile::encodeName(path).constData(), 65536) != ARCHIVE_OK) {
        logArchiveError(a.get());
        setError(error, QStringLiteral("%1 を開けません。").arg(path));
        return nullptr;
    }
    return a;
}

bool unreadable(archive* a, QString* error)
{
    logArchiveError(a);
    return setError(error, QStringLiteral("書庫を読めません。"));
}

// Reads the current member's data to its end, handing each piece to sink.
// False (with the reason) when the data is damaged or the CRC is wrong; the
// pieces that came out before the fault are handed on, so the caller sees
// how far the data went.
template <class Sink>
bool readData(archive* a, quint16* crc, qint64* size, Sink sink, QString* error)
{
    *crc = 0;
    *size = 0;
    while (true) {
        const void* block = nullptr;
        size_t length = 0;
        la_int64_t offset = 0;
        const int r = archive_read_data_block(a, &block, &length, &offset);
        if (r == ARCHIVE_EOF)
            return true;
        // The pieces of a member follow each other without gaps.
        const bool inOrder = length == 0 || offset == *size;
        // Size and CRC are brought up to date before the sink runs, so a sink that looks at them
        // sees totals that include its piece.
        if (length > 0 && inOrder) {
            const char* p = static_cast<const char*>(block);
            *crc = Crc16(p, qint64(length), *crc);
            *size += qint64(length);
            // No reason is set here: a sink that stops the reading must keep its own.
            if (!sink(p, qint64(length)))
                return false;
        }
        if (r != ARCHIVE_OK || !inOrder) {
            logArchiveError(a);
            return setError(error, QStringLiteral("書庫のデータが壊れています。"));
        }
    }
}

}  // namespace

// The caller's vector is replaced only when the whole walk succeeds.
bool ListArchive(const QString& archivePath, QVector<Entry>* entries, QString* error)
{
    QVector<Entry> list;
    if (!walk(archivePath, &list, error))
        return false;
    if (entries)
        *entries = list;
    return true;
}

bool ExtractEntry(const QString& archivePath, const QString& entryName, const QString& destFile, Entry* info,
                  QString* error, qint64 maxSize)
{
    // An earlier file goes first, so that a refusal further down does not leave old contents to be
    // taken for the member.
    QFile::remove(destFile);
    QVector<Entry> list;
    if (!walk(archivePath, &list, error))
        return false;
    if (list.isEmpty())
        return setError(error, QStringLiteral("書庫にファイルがありません。"));
    int found = -1;
    // Goes on after a match, since a later member may have a bad name or be a second match.
    for (int i = 0; i < list.size(); ++i) {
        if (unsafeName(list.at(i).name))
            return setError(error, QStringLiteral("書庫に使えない名前のファイルがあります: %1").arg(list.at(i).name));
        if (list.at(i).name.compare(entryName, Qt::CaseInsensitive) == 0) {
            if (found >= 0)
                return setError(error, QStringLiteral("書庫に %1 が二つ以上あります。").arg(entryName));
            found = i;
        }
    }
    if (found < 0)
        return setError(error, QStringLiteral("書庫に %1 がありません。").arg(entryName));
    const Entry& want = list.at(found);
    auto tooBig = [&](qint64 size) {
        return QStringLiteral("書庫のファイル %1（%2 バイト）は大きすぎて展開できません（%3 バイトまで）。")
            .arg(want.name)
            .arg(size)
            .arg(maxSize);
    };
    if (maxSize >= 0 && want.originalSize > maxSize)
        return setError(error, tooBig(want.originalSize));

    ArchivePtr a = openReader(archivePath, error);
    if (!a)
        return false;
    archive_entry* ae = nullptr;
    // libarchive is moved to the member by position: for found = 2 it reads three headers and
    // skips the data of the first two. This relies on both readers counting the members alike.
    for (int i = 0; i <= found; ++i) {
        if (archive_read_next_header(a.get(), &ae) != ARCHIVE_OK)
            return unreadable(a.get(), error);
        if (i < found && archive_read_data_skip(a.get()) != ARCHIVE_OK)
            return unreadable(a.get(), error);
    }
    vk::sys::NewFile out(destFile);
    if (!out.open())
        return setError(error, out.error());
    // The data is written as it comes out, and no further than its header
    // says (or the bound allows): data that goes on is damaged, whatever it
    // would fill.
    quint16 crc = 0;
    qint64 size = 0;
    // The reason the sink stopped, as readData sets none in that case.
    QString stopped;
    const bool ok = readData(a.get(), &crc, &size,
                             [&](const char* p, qint64 n) {
                                 // size already counts this piece, so the piece that crosses the
                                 // limit is not written: with 100 bytes stated and pieces of 64,
                                 // the second makes 128 and stops after 64 written.
                                 if (size > want.originalSize) {
                                     stopped = QStringLiteral("書庫のファイル %1 の大きさが違います。").arg(want.name);
                                     return false;
                                 }
                                 if (maxSize >= 0 && size > maxSize) {
                                     stopped = tooBig(size);
                                     return false;
                                 }
                                 if (!out.write(p, n)) {
                                     stopped = out.error();
                                     return false;
                                 }
                                 return true;
                             },
                             error);
    if (!stopped.isEmpty())
        return setError(error, stopped);
    // All the data came out but reading still ended in a fault: a differing CRC gives a more exact
    // reason than the general one set by readData.
    if (!ok && size == want.originalSize && crc != want.crc)
        return setError(error, QStringLiteral("書庫のファイル %1 の CRC が違います。").arg(want.name));
    if (!ok)
        return false;
    if (size != want.originalSize)
        return setError(error, QStringLiteral("書庫のファイル %1 の大きさが違います。").arg(want.name));
    if (crc != want.crc)
        return setError(error, QStringLiteral("書庫のファイル %1 の CRC が違います。").arg(want.name));
    // Finished only once size and CRC agree with the header.
    if (!out.finish())
        return setError(error, out.error());
    if (info)
        *info = want;
    return true;
}

bool TestArchive(const QString& archivePath, QString* error)
{
    QVector<Entry> list;
    if (!walk(archivePath, &list, error))
        return false;
    ArchivePtr a = openReader(archivePath, error);
    if (!a)
        return false;
    // Pairs the members of walk with libarchive's headers by order; reading each member to its end
    // brings the archive to the next header. Names are not checked, so an archive that
    // ExtractEntry refuses for a name can pass.
    for (const Entry& e : list) {
        archive_entry* ae = nullptr;
        if (archive_read_next_header(a.get(), &ae) != ARCHIVE_OK)
            return unreadable(a.get(), error);
        quint16 crc = 0;
        qint64 size = 0;
        if (!readData(a.get(), &crc, &size, [](const char*, qint64) { return true; }, error))
            return false;
        if (size != e.originalSize || crc != e.crc)
            return setError(error, QStringLiteral("書庫のファイル %1 の CRC が違います。").arg(e.name));
    }
    return true;
}

}  // namespace vk::lzh
