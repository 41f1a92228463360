// The reader's own check of an unpacked member against the CRC of its header.
// libarchive checks the CRC of every member it unpacks and refuses a wrong
// one before the reader sees the data; to reach the reader's check, the
// archive hides the member from libarchive: the first member's 64-bit size
// extension (which libarchive honours, while lha and the reader's header walk
// do not) swallows the second member, so libarchive unpacks the third in its
// place. The third holds the same bytes, with their right CRC; only the
// second member's CRC field differs.
#include "platform/lzh/Lzh.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void putLE(QByteArray& b, quint64 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// One member stored as it is (-lh0-) under a level-2 header with the given
// CRC field: the header CRC extension, the name, and, when wideSize is given,
// the extension of 64-bit packed and original sizes saying wideSize.
QByteArray storedMember(const QByteArray& name, const QByteArray& data, quint16 crc, qint64 wideSize = -1)
{
    QByteArray h;
    putLE(h, 0, 2);  // whole header size, set below
    h.append("-lh0-");
    putLE(h, data.size(), 4);    // packed
    putLE(h, data.size(), 4);    // original
    putLE(h, 1700000000, 4);     // modified
    h.append(char(0x20));        // attribute
    h.append(char(2));           // header level
    putLE(h, crc, 2);
    h.append('U');
    putLE(h, 1 + 2 + 2, 2);      // next: the header CRC
    h.append(char(0x00));
    const int crcAt = int(h.size());
    putLE(h, 0, 2);
    putLE(h, 1 + name.size() + 2, 2);  // next: the name
    h.append(char(0x01));
    h.append(name);
    if (wideSize >= 0) {
        putLE(h, 1 + 16 + 2, 2);  // next: the 64-bit sizes
        h.append(char(0x42));
        putLE(h, quint64(wideSize), 8);
        putLE(h, quint64(wideSize), 8);
    }
    putLE(h, 0, 2);  // no further extension
    Q_ASSERT((h.size() & 0xFF) != 0);  // a low byte of 0 would read as the end mark
    h[0] = char(h.size() & 0xFF);
    h[1] = char(h.size() >> 8);
    const quint16 headerCrc = vk::lzh::Crc16(h);
    h[crcAt] = char(headerCrc & 0xFF);
    h[crcAt + 1] = char(headerCrc >> 8);
    return h + data;
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

}  // namespace

class TestLzhCrc : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void unpackedDataAgainstTheHeaderCrc_data();
    void unpackedDataAgainstTheHeaderCrc();
};

void TestLzhCrc::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("lha").isEmpty(), "lha (lhasa) is needed by this test");
}

void TestLzhCrc::unpackedDataAgainstTheHeaderCrc_data()
{
    // The CRC-16 of "the stored file" is 0xBB07.
    QTest::addColumn<quint16>("crcField");  // of b.txt
    QTest::addColumn<bool>("unpacked");
    QTest::newRow("right CRC field: unpacked") << quint16(0xBB07) << true;
    QTest::newRow("wrong CRC field: refused") << quint16(0xBB70) << false;
    QTest::newRow("CRC field of nothing: refused") << quint16(0x0000) << false;
}

void TestLzhCrc::unpackedDataAgainstTheHeaderCrc()
{
    QFETCH(quint16, crcField);
    QFETCH(bool, unpacked);
    const QByteArray first("first member"), stored("the stored file");
    const QByteArray second = storedMember("b.txt", stored, crcField);
    const QByteArray archive = storedMember("a.txt", first, 0x61FF, first.size() + second.size()) + second +
                               storedMember("c.txt", stored, 0xBB07) + QByteArray(1, '\0');
    QTemporaryDir dir;
    const QString arc = dir.filePath("b.lzh"), out = dir.filePath("b.txt");
    QVERIFY(writeFile(arc, archive));
    QVERIFY(writeFile(out, "an older b.txt"));

    // lha takes the archive for three members, and its test fails only on
    // b.txt's CRC field.
    const QString listing = vktest::RunTool("lha", {"l", arc});
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        QVERIFY2(listing.contains(QLatin1String(name)), qPrintable(listing));
    QCOMPARE(vktest::RunTool("lha", {"t", arc}).isEmpty(), !unpacked);

    QString err;
    vk::lzh::Entry info;
    const bool ok = vk::lzh::ExtractEntry(arc, "b.txt", out, &info, &err);
    if (unpacked) {
        QVERIFY2(ok, qPrintable(err));
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), stored);
        QCOMPARE(info.name, QStringLiteral("b.txt"));
        QCOMPARE(info.crc, quint16(0xBB07));
    } else {
        QVERIFY(!ok);
        QCOMPARE(err, QStringLiteral("書庫のファイル b.txt の CRC が違います。"));
        QVERIFY(!QFile::exists(out));
    }
}

QTEST_GUILESS_MAIN(TestLzhCrc)
#include "tst_lzhcrc.moc"
