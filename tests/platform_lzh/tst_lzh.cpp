// The LZH writer and reader: what is written is read back whole by Debian's
// lha (lhasa) and by the reader (libarchive), and damaged or hostile
// archives are refused.
#include "platform/lzh/Lzh.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The bytes depend only on n and the seed, so a test can ask for the same data twice and a failing
// row can be repeated exactly.
QByteArray randomBytes(int n, quint32 seed)
{
    QRandomGenerator g(seed);
    // The array starts with undefined contents; the loop must set all n bytes before it is
    // returned.
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(g.bounded(256));
    return b;
}

// Something like a database file: pages of records with repeated words and
// numbers, runs of zeros and random identifiers.
QByteArray tableLike(int n, quint32 seed)
{
    // The generator is seeded from the argument, so equal arguments give equal data within a
    // build. unpackingStopsAtItsBound relies on this: it calls tableLike(200000, 6) again to get
    // the bytes it expects.
    QRandomGenerator g(seed);
    QByteArray b;
    // The loop may overshoot n by its last piece. The largest piece is a run of 599 zeros, so the
    // extra 4096 bytes keep the buffer from growing again.
    b.reserve(n + 4096);
    const char* words[] = {"株式会社", "見積書", "東京都千代田区", "ボールペン", "個", "外税", "切り捨て"};
    while (b.size() < n) {
        // Of ten equally likely kinds, 0 to 5 give a word and a number, 6 and 7 a run of 1 to 599
        // zeros, and 8 and 9 a stretch of 1 to 39 random bytes.
        const int kind = g.bounded(10);
        if (kind < 6) {
            b += QByteArray(words[g.bounded(7)]) + QByteArray::number(g.bounded(100000));
        } else if (kind < 8) {
            b += QByteArray(g.bounded(1, 600), '\0');
        } else {
            b += randomBytes(g.bounded(1, 40), g.generate());
        }
    }
    // Cuts the overshoot so that the size is exactly n, which the size and bound checks count on.
    // The cut may fall inside a multi-byte character; the data is only ever compared as bytes.
    b.resize(n);
    return b;
}

// True only if the file opened and took every byte. An existing file is emptied first, so one path
// can be written again and again.
bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A file that can't be opened and an empty file both give an empty array, so tests that expect no
// file at all ask QFile::exists instead.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What "lha pq" prints for the archive: the unpacked data of its members.
QByteArray lhaPrint(const QString& archive)
{
    QProcess p;
    p.start("lha", {"pq", archive});
    // The marker text stands for a failed run. An empty result would equal the expected data of
    // the "empty" row in roundTrip and hide the failure.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QByteArray("<lha failed>");
    return p.readAllStandardOutput();
}

// "lha t": every member tested, exit code 0.
bool lhaTest(const QString& archive, QString* out)
{
    // The output of both channels goes to *out whether the test passes or not, so that callers can
    // show it as the failure message.
    QProcess p;
    p.start("lha", {"t", archive});
    const bool done = p.waitForFinished(60000);
    *out = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    // The exit code means something only after a normal exit, so a crash and a timeout are ruled
    // out before it is trusted.
    return done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The archive with one byte of the header changed, its header CRC set anew.
QByteArray withHeaderByte(QByteArray archive, int at, char value)
{
    archive[at] = value;
    // A level-2 header begins with its whole length, low byte first. For the 13-byte name
    // "vokdata2k.mdb" that is 34 + 13 = 47 bytes. The length is read after the change, so a new
    // value in byte 0 or 1 would also alter the range the CRC covers.
    const int size = quint8(archive[0]) | (quint8(archive[1]) << 8);
    // The header CRC extension is the first one: type at 26, CRC at 27.
    archive[27] = archive[28] = 0;
    // The CRC is taken over the header with its own two bytes as zero, so they must be cleared
    // first. Without a matching CRC a reader could refuse the header itself, and the test would
    // not reach the check it is after.
    const quint16 crc = vk::lzh::Crc16(archive.constData(), size);
    archive[27] = char(crc & 0xFF);
    archive[28] = char(crc >> 8);
    return archive;
}

// An archive of one member under a level-0 or level-1 header, as older
// archivers write them.
QByteArray oldLevelArchive(int level, const QByteArray& name, const QByteArray& data)
{
    const QByteArray packed = vk::lzh::CompressLh5(data);
    // Appends the low n bytes of v, lowest first: le(h, 0x1234, 2) adds 34 and then 12.
    auto le = [](QByteArray& b, quint32 v, int n) {
        for (int i = 0; i < n; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    // h holds the header from its third byte on. The length and checksum bytes are put in front at
    // the end, because both are worked out from h.
    QByteArray h = "-lh5-";
    le(h, packed.size(), 4);
    le(h, data.size(), 4);
    // An MS-DOS date and time: years since 1980, month 7, day 14, 9 hours, 30 minutes and the
    // seconds halved, so 5 means 10 seconds. olderHeaderLevels expects exactly 2023-07-14
    // 09:30:10.
    le(h, (quint32(2023 - 1980) << 25) | (7u << 21) | (14u << 16) | (9u << 11) | (30u << 5) | 5u, 4);
    h.append(char(0x20));
    h.append(char(level));
    // The name's length has one byte, and so has the length of h, which is 22 bytes plus the name
    // at level 0 and 25 at level 1. Names must therefore stay within 233 and 230 bytes.
    h.append(char(name.size()));
    h.append(name);
    le(h, vk::lzh::Crc16(data), 2);
    if (level == 1) {
        h.append('M');
        le(h, 0, 2);  // no extended header
    }
    // The checksum is the sum of the bytes of h modulo 256; the length byte and the checksum
    // itself are left out.
    quint8 sum = 0;
    for (char c : h)
        sum = quint8(sum + quint8(c));
    QByteArray a;
    a.append(char(h.size()));
    a.append(char(sum));
    // The closing zero stands where the next header's length would be and marks the end of the
    // archive.
    return a + h + packed + QByteArray(1, '\0');
}

}  // namespace

// Qt Test runs the private slots in the order declared, and a slot named with _data fills the rows
// for the test of the same name. Each test works in its own temporary folder, so no files pass
// from one to another.
class TestLzh : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void crc16KnownValue();
    void roundTrip_data();
    void roundTrip();
    void compressesLikeAnArchiver();
    void headerAsListed();
    void extractFindsTheNameInAnyCase();
    void olderHeaderLevels_data();
    void olderHeaderLevels();
    void refusedArchives_data();
    void refusedArchives();
    void damagedDataRefused();
    void unpackingStopsAtItsBound_data();
    void unpackingStopsAtItsBound();
    void writeArchiveRefusesFolderNames();
    void longEntryNames_data();
    void longEntryNames();
};

void TestLzh::initTestCase()
{
    // A failure here keeps all the other tests from running, so a missing tool is reported once
    // and not as a string of failed comparisons.
    QVERIFY2(!QStandardPaths::findExecutable("lha").isEmpty(), "lha (lhasa) is needed by this test");
}

void TestLzh::crc16KnownValue()
{
    QCOMPARE(vk::lzh::Crc16(QByteArray("123456789")), quint16(0xBB3D));
    // The CRC of nothing equals its starting value, so a chain of pieces may begin with 0 or with
    // an empty piece.
    QCOMPARE(vk::lzh::Crc16(QByteArray()), quint16(0));
    // Continuing over a second piece gives the CRC of the whole.
    const QByteArray a("見積書"), b("Pro 2.36");
    // The third argument is the CRC so far: the CRC of a goes in, and b is added to it.
    QCOMPARE(vk::lzh::Crc16(b.constData(), b.size(), vk::lzh::Crc16(a)), vk::lzh::Crc16(a + b));
}

void TestLzh::roundTrip_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray("x");
    // Three bytes is the shortest match that -lh5- can encode.
    QTest::newRow("three equal bytes") << QByteArray(3, '\0');
    QTest::newRow("small text") << QByteArray("Vok見積書Pro のバックアップ。Vok見積書Pro のバックアップ。");
    // The length is given because the text begins with a zero byte, which would otherwise end it
    // at once.
    QTest::newRow("two symbols") << QByteArray("\x00\x01\x00\x01\x01\x00", 6);
    QTest::newRow("incompressible 300 KB") << randomBytes(300000, 1);
    // Since 7 is odd, i * 7 + r runs through all 256 values once in each round, in an order
    // shifted by r. That makes 50 rounds, 12,800 bytes, with every literal equally frequent.
    QTest::newRow("all 256 byte values") << [] {
        QByteArray b;
        for (int r = 0; r < 50; ++r)
            for (int i = 0; i < 256; ++i)
                b.append(char((i * 7 + r) & 0xFF));
        return b;
    }();
    // The runs are far longer than the longest match of 256 bytes. The 9,000 random bytes between
    // them exceed the 8 KB window of -lh5-, so the second run can't be copied from the first.
    QTest::newRow("longest matches") << QByteArray(70000, 'a') + randomBytes(9000, 2) + QByteArray(70000, 'a');
    QTest::newRow("table-like 5 MB") << tableLike(5 * 1024 * 1024, 3);
    QTest::newRow("zeros 5 MB") << QByteArray(5 * 1024 * 1024, '\0');
}

void TestLzh::roundTrip()
{
    QFETCH(QByteArray, data);
    QTemporaryDir dir;
    const QString src = dir.filePath("source.mdb"), arc = dir.filePath("vokdata.lzh"), out = dir.filePath("out.mdb");
    QVERIFY(writeFile(src, data));
    vk::lzh::Entry info;
    QString err;
    // The member's name differs from the source file's, so the checks below show that the given
    // name is stored.
    QVERIFY2(vk::lzh::WriteArchive(arc, "vokdata2k.mdb", src, &info, &err), qPrintable(err));
    QCOMPARE(info.originalSize, qint64(data.size()));
    QCOMPARE(info.method, QString("-lh5-"));
    QCOMPARE(info.crc, vk::lzh::Crc16(data));
    // 26 fixed bytes, 5 for the header CRC extension, 16 for the name extension (13 for the name
    // and 3 around it) and 1 for the end mark.
    QCOMPARE(QFileInfo(arc).size(), info.packedSize + 26 + 5 + 16 + 1);

    // Debian's lha tests it and unpacks the same bytes.
    QString lhaOut;
    QVERIFY2(lhaTest(arc, &lhaOut), qPrintable(lhaOut));
    QVERIFY(lhaOut.contains("vokdata2k.mdb"));
    QVERIFY(lhaPrint(arc) == data);

    // The reader (libarchive underneath) does too, checking size and CRC.
    QVERIFY2(vk::lzh::TestArchive(arc, &err), qPrintable(err));
    QVERIFY2(vk::lzh::ExtractEntry(arc, "vokdata2k.mdb", out, &info, &err), qPrintable(err));
    QVERIFY(readFile(out) == data);
}

void TestLzh::compressesLikeAnArchiver()
{
    // Repetitive data shrinks well, random data grows by no more than the
    // block tables.
    const QByteArray table = tableLike(1024 * 1024, 9);
    const QByteArray packed = vk::lzh::CompressLh5(table);
    QVERIFY2(packed.size() < table.size() / 2, qPrintable(QString::number(packed.size())));
    const QByteArray noise = randomBytes(1024 * 1024, 10);
    QVERIFY(vk::lzh::CompressLh5(noise).size() < noise.size() + noise.size() / 100);
    // A megabyte of zeros takes at least 4,096 matches of 256 bytes. Fitting them into 2,000 bytes
    // leaves under 4 bits each, so the test holds only if the longest matches are found and get
    // very short codes.
    QVERIFY(vk::lzh::CompressLh5(QByteArray(1024 * 1024, '\0')).size() < 2000);
}

void TestLzh::headerAsListed()
{
    QTemporaryDir dir;
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 10));
    vk::lzh::Entry made;
    const QByteArray arc = vk::lzh::MakeArchive("vokdata2k.mdb", QByteArray(5000, 'z'), when, &made);
    QVERIFY(writeFile(dir.filePath("a.lzh"), arc));
    QVector<vk::lzh::Entry> list;
    QString err;
    QVERIFY2(vk::lzh::ListArchive(dir.filePath("a.lzh"), &list, &err), qPrintable(err));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).name, QString("vokdata2k.mdb"));
    QCOMPARE(list.at(0).method, QString("-lh5-"));
    QCOMPARE(list.at(0).headerLevel, 2);
    QCOMPARE(list.at(0).originalSize, qint64(5000));
    // The packed size and CRC are compared with what the writer reported in made, so a change in
    // the packing doesn't upset this test.
    QCOMPARE(list.at(0).packedSize, made.packedSize);
    QCOMPARE(list.at(0).crc, made.crc);
    QCOMPARE(list.at(0).modified, when);
    // lha lists the same member.
    const QString listing = vktest::RunTool("lha", {"v", dir.filePath("a.lzh")});
    QVERIFY2(listing.contains("-lh5-") && listing.contains("vokdata2k.mdb") && listing.contains("5000"),
             qPrintable(listing));
    // The report names the member, its sizes and the method.
    const QString report = vk::lzh::Describe(list.at(0));
    QVERIFY(report.contains("vokdata2k.mdb") && report.contains("5000") && report.contains("-lh5-"));
}

void TestLzh::extractFindsTheNameInAnyCase()
{
    QTemporaryDir dir;
    // The member is stored in capitals and asked for in small letters below.
    QVERIFY(writeFile(dir.filePath("a.lzh"), vk::lzh::MakeArchive("VOKDATA2K.MDB", "data", QDateTime::currentDateTime())));
    QString err;
    QVERIFY2(vk::lzh::ExtractEntry(dir.filePath("a.lzh"), "vokdata2k.mdb", dir.filePath("o"), nullptr, &err),
             qPrintable(err));
    QCOMPARE(readFile(dir.filePath("o")), QByteArray("data"));
}

void TestLzh::olderHeaderLevels_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("level 0") << 0;
    QTest::newRow("level 1") << 1;
}

void TestLzh::olderHeaderLevels()
{
    QFETCH(int, level);
    QTemporaryDir dir;
    const QByteArray data = tableLike(30000, 11);
    QVERIFY(writeFile(dir.filePath("old.lzh"), oldLevelArchive(level, "VOKDATA2K.MDB", data)));
    QVector<vk::lzh::Entry> list;
    QString err;
    QVERIFY2(vk::lzh::ListArchive(dir.filePath("old.lzh"), &list, &err), qPrintable(err));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).headerLevel, level);
    QCOMPARE(list.at(0).name, QString("VOKDATA2K.MDB"));
    // The stored seconds count is 5, so the 10 shows that the reader doubles it.
    QCOMPARE(list.at(0).modified, QDateTime(QDate(2023, 7, 14), QTime(9, 30, 10)));
    QVERIFY2(vk::lzh::ExtractEntry(dir.filePath("old.lzh"), "vokdata2k.mdb", dir.filePath("o"), nullptr, &err),
             qPrintable(err));
    QVERIFY(readFile(dir.filePath("o")) == data);
    QVERIFY(lhaPrint(dir.filePath("old.lzh")) == data);
}

void TestLzh::refusedArchives_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("reason");
    const QDateTime now = QDateTime::currentDateTime();
    // MakeArchive, unlike WriteArchive, accepts names with folder parts, which lets the rows below
    // build archives that ExtractEntry must refuse.
    const QByteArray good = vk::lzh::MakeArchive("vokdata2k.mdb", tableLike(20000, 4), now);
    QTest::newRow("parent folder") << vk::lzh::MakeArchive("../vokdata2k.mdb", "x", now) << "使えない名前";
    QTest::newRow("folder part") << vk::lzh::MakeArchive("data/vokdata2k.mdb", "x", now) << "使えない名前";
    // The last byte of good, its end mark, is dropped so that the second member follows directly;
    // with it in place the archive would end after the first. The whole archive is refused
    // although the member asked for has a proper name.
    QTest::newRow("hostile member beside the good one")
        << good.left(good.size() - 1) + vk::lzh::MakeArchive("..", "x", now) << "使えない名前";
    QTest::newRow("other member") << vk::lzh::MakeArchive("other.mdb", "x", now) << "vokdata2k.mdb がありません";
    // The two names differ only in case. As the lookup ignores case, both match, and the reader
    // must refuse rather than choose one.
    QTest::newRow("two members of the name")
        << good.left(good.size() - 1) + vk::lzh::MakeArchive("VokData2K.mdb", "x", now) << "二つ以上";
    QTest::newRow("cut short") << good.left(good.size() / 2) << "途中で切れて";
    // The zero byte inside the text makes the length of 25 necessary: 15 characters, the zero and
    // 9 more.
    QTest::newRow("not an archive") << QByteArray("SQLite format 3\0 and more", 25) << "LZH 書庫ではありません";
    // Byte 21 is the low byte of the data's CRC, and the XOR is sure to change it. The header CRC
    // is set anew, so the refusal comes from the check of the unpacked data.
    QTest::newRow("wrong CRC") << withHeaderByte(good, 21, char(good.at(21) ^ 0x5A)) << "CRC";
}

void TestLzh::refusedArchives()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString arc = dir.filePath("vokdata.lzh"), out = dir.filePath("out.mdb");
    QVERIFY(writeFile(arc, archive));
    // An older file is already at the target. After a refusal it must be gone too, so that nobody
    // takes it for the freshly unpacked one.
    QVERIFY(writeFile(out, "the old file"));
    QString err;
    QVERIFY(!vk::lzh::ExtractEntry(arc, "vokdata2k.mdb", out, nullptr, &err));
    QVERIFY2(err.contains(reason), qPrintable(err));
    QVERIFY(!QFile::exists(out));
}

void TestLzh::damagedDataRefused()
{
    // A flipped bit inside the packed data: the data no longer decodes or its
    // CRC no longer matches; either way nothing comes out.
    QTemporaryDir dir;
    const QByteArray data = tableLike(200000, 5);
    QByteArray arc = vk::lzh::MakeArchive("vokdata2k.mdb", data, QDateTime::currentDateTime());
    const int headerSize = quint8(arc[0]) | (quint8(arc[1]) << 8);
    // One place near the start of the packed data, one further in, and one 30 bytes before the end
    // of the archive, ahead of the end mark.
    for (int at : {headerSize + 40, headerSize + 5000, int(arc.size()) - 30}) {
        QByteArray bad = arc;
        // The XOR flips a single bit, so the byte differs from the original whatever its value
        // was.
        bad[at] = char(bad[at] ^ 0x10);
        QVERIFY(writeFile(dir.filePath("bad.lzh"), bad));
        QString err;
        QVERIFY2(!vk::lzh::ExtractEntry(dir.filePath("bad.lzh"), "vokdata2k.mdb", dir.filePath("o"), nullptr, &err),
                 qPrintable(QString::number(at)));
        QVERIFY(!QFile::exists(dir.filePath("o")));
        QVERIFY(!vk::lzh::TestArchive(dir.filePath("bad.lzh"), &err));
    }
}

void TestLzh::unpackingStopsAtItsBound_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<QString>("reason");  // empty: unpacked
    const QByteArray good = vk::lzh::MakeArchive("vokdata2k.mdb", tableLike(200000, 6), QDateTime::currentDateTime());
    // The header's original size (bytes 11 to 14) set to 1,000.
    const QByteArray understated = withHeaderByte(withHeaderByte(good, 11, char(0xE8)), 12, char(0x03));
    // The bound of -1 sets no limit of its own here, so the refusal must come from comparing the
    // data with the size in the header.
    QTest::newRow("data beyond the stated size") << understated << qint64(-1) << "大きさが違います";
    // The member holds 200,000 bytes. This row and the next show that the bound is inclusive:
    // 199,999 refuses it, 200,000 lets it through.
    QTest::newRow("stated size beyond the bound") << good << qint64(199999) << "大きすぎて展開できません";
    QTest::newRow("within the bound") << good << qint64(200000) << QString();
}

void TestLzh::unpackingStopsAtItsBound()
{
    QFETCH(QByteArray, archive);
    QFETCH(qint64, bound);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString arc = dir.filePath("vokdata.lzh"), out = dir.filePath("out.mdb");
    QVERIFY(writeFile(arc, archive));
    QString err;
    const bool ok = vk::lzh::ExtractEntry(arc, "vokdata2k.mdb", out, nullptr, &err, bound);
    if (reason.isEmpty()) {
        QVERIFY2(ok, qPrintable(err));
        // Builds the expected bytes afresh; the size and seed must stay the same as those of good
        // in the data function.
        QCOMPARE(readFile(out), tableLike(200000, 6));
    } else {
        QVERIFY(!ok);
        QVERIFY2(err.contains(reason), qPrintable(err));
        QVERIFY(!QFile::exists(out));
    }
}

void TestLzh::writeArchiveRefusesFolderNames()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("s"), "x"));
    QString err;
    // The source file exists, so only the folder part in the name can be the cause of the refusal.
    // The next call has a proper name but no source, and neither may leave an archive behind.
    QVERIFY(!vk::lzh::WriteArchive(dir.filePath("a.lzh"), "../s", dir.filePath("s"), nullptr, &err));
    QVERIFY(!vk::lzh::WriteArchive(dir.filePath("a.lzh"), "s", dir.filePath("missing"), nullptr, &err));
    QVERIFY(!QFile::exists(dir.filePath("a.lzh")));
}

void TestLzh::longEntryNames_data()
{
    // The level-2 header is 34 bytes plus the name: a name of 222 (or 478)
    // bytes makes it 256 (or 512) bytes long, whose first byte would read as
    // the end mark unless the header is padded; the neighbours are not.
    QTest::addColumn<int>("nameLength");
    QTest::addColumn<bool>("extractByLha");  // a file name the disk can hold
    QTest::newRow("221") << 221 << true;
    QTest::newRow("222: header of 256 bytes") << 222 << true;
    QTest::newRow("223") << 223 << true;
    QTest::newRow("478: header of 512 bytes") << 478 << false;
}

void TestLzh::longEntryNames()
{
    QFETCH(int, nameLength);
    QFETCH(bool, extractByLha);
    QTemporaryDir dir;
    // "vokdata2k-" and ".mdb" take 14 characters and the filler the rest, so 222 gives 208 times
    // "n". All are ASCII, so characters and bytes agree.
    const QString name = QString("vokdata2k-") + QString(nameLength - 14, QChar('n')) + QString(".mdb");
    QCOMPARE(name.toLocal8Bit().size(), nameLength);
    const QByteArray data = tableLike(40000, 12);
    const QString src = dir.filePath("source.mdb"), arc = dir.filePath("long.lzh");
    QVERIFY(writeFile(src, data));
    vk::lzh::Entry info;
    QString err;
    QVERIFY2(vk::lzh::WriteArchive(arc, name, src, &info, &err), qPrintable(err));

    // The reader lists the member under its whole name and unpacks it whole.
    QVector<vk::lzh::Entry> list;
    QVERIFY2(vk::lzh::ListArchive(arc, &list, &err), qPrintable(err));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).name, name);
    QCOMPARE(list.at(0).packedSize, info.packedSize);
    QVERIFY2(vk::lzh::TestArchive(arc, &err), qPrintable(err));
    QVERIFY2(vk::lzh::ExtractEntry(arc, name, dir.filePath("out.mdb"), nullptr, &err), qPrintable(err));
    QVERIFY(readFile(dir.filePath("out.mdb")) == data);

    // So does Debian's lha: it tests the member by its name, prints the same
    // bytes and, where the disk takes the name, unpacks it under that name.
    QString lhaOut;
    QVERIFY2(lhaTest(arc, &lhaOut), qPrintable(lhaOut));
    QVERIFY2(lhaOut.contains(name), qPrintable(lhaOut));
    QVERIFY(lhaPrint(arc) == data);
    if (extractByLha) {
        // A folder of its own, so that the listing below holds only what lha has unpacked.
        const QString into = dir.filePath("lha");
        QVERIFY(QDir().mkpath(into));
        QProcess p;
        p.setWorkingDirectory(into);
        p.start("lha", {"xq", arc});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        // Exactly one file under the full name; a shortened name or a second file would fail here.
        QCOMPARE(QDir(into).entryList(QDir::Files), QStringList{name});
        QVERIFY(readFile(QDir(into).filePath(name)) == data);
    }

    // One header (padded by at most a byte), the packed data, the end mark.
    const QByteArray bytes = readFile(arc);
    const int headerSize = quint8(bytes.at(0)) | (quint8(bytes.at(1)) << 8);
    QVERIFY(quint8(bytes.at(0)) != 0);
    // A name of 222 bytes would make 256, stored as 00 01, so the header grows to 257, stored as
    // 01 01. The upper limit leaves room for that one byte of padding.
    QVERIFY(headerSize >= 34 + nameLength && headerSize <= 35 + nameLength);
    QCOMPARE(qint64(bytes.size()), headerSize + info.packedSize + 1);
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLzh)
#include "tst_lzh.moc"
