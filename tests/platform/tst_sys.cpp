#include "platform/sys/Currency.h"
#include "platform/sys/Files.h"
#include "platform/sys/Format.h"
#include "platform/sys/Sys.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <QtTest>

class TestSys : public QObject {
    Q_OBJECT
private slots:
    void eraDates_data();
    void eraDates();
    void cp932Bytes_data();
    void cp932Bytes();
    void cp932Text_data();
    void cp932Text();
    void halfWidthKana_data();
    void halfWidthKana();
    void windowsPathsMapOntoHome();
    void floppyDriveIsAFolder();
    void currencyArithmetic();
    void currencyParseAndFormat_data();
    void currencyParseAndFormat();
    void currencyConversionsAreExplicit();
    void webPagesOnlyHttp();
    void terminateHookRecordsExitCode();
    void reservedFolders_data();
    void reservedFolders();
    void newFileNeverWritesThroughItsName_data();
    void newFileNeverWritesThroughItsName();
    void newFileRemovesOnlyItsOwnFile();
    void lockFileNeverWrittenThroughALink_data();
    void lockFileNeverWrittenThroughALink();
    void lockOwnerNeverReadThroughALink();
    void heldLockFileIsNeverTakenOver();
    void fileBehindLinks_data();
    void fileBehindLinks();
};

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The lock file's own path is a plain file with no second name.
bool plainFileOfItsOwn(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
}

}  // namespace

void TestSys::eraDates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("reiwa") << QDate(2026, 12, 16) << "ggg ee年mm月dd日" << "令和 08年12月16日";
    QTest::newRow("heisei last day") << QDate(2019, 4, 30) << "ggg ee年mm月dd日" << "平成 31年04月30日";
    QTest::newRow("reiwa first day") << QDate(2019, 5, 1) << "ggg ee年mm月dd日" << "令和 01年05月01日";
    QTest::newRow("showa") << QDate(1989, 1, 7) << "ggg ee年mm月dd日" << "昭和 64年01月07日";
    QTest::newRow("meiji") << QDate(1868, 10, 23) << "ggg ee年mm月dd日" << "明治 01年10月23日";
    QTest::newRow("letter") << QDate(2026, 1, 5) << "gee/mm/dd" << "R08/01/05";
    QTest::newRow("list era") << QDate(2026, 1, 5) << "ee/mm/dd" << "08/01/05";
    QTest::newRow("western") << QDate(2031, 3, 9) << "yyyy年mm月dd日" << "2031年03月09日";
    QTest::newRow("two digits") << QDate(2031, 3, 9) << "yy/mm/dd" << "31/03/09";
    // The first and last days of the eras, each in its own era.
    QTest::newRow("heisei first day") << QDate(1989, 1, 8) << "ggg ee年mm月dd日" << "平成 01年01月08日";
    QTest::newRow("showa first day") << QDate(1926, 12, 25) << "ggg ee年mm月dd日" << "昭和 01年12月25日";
    QTest::newRow("taisho last day") << QDate(1926, 12, 24) << "ggg ee年mm月dd日" << "大正 15年12月24日";
    QTest::newRow("taisho first day") << QDate(1912, 7, 30) << "ggg ee年mm月dd日" << "大正 01年07月30日";
    QTest::newRow("meiji last day") << QDate(1912, 7, 29) << "ggg ee年mm月dd日" << "明治 45年07月29日";
    QTest::newRow("letter, heisei last day") << QDate(2019, 4, 30) << "gee/mm/dd" << "H31/04/30";
    QTest::newRow("letter, reiwa first day") << QDate(2019, 5, 1) << "gee/mm/dd" << "R01/05/01";
    QTest::newRow("letter, showa") << QDate(1989, 1, 7) << "gee/mm/dd" << "S64/01/07";
    QTest::newRow("letter, taisho") << QDate(1926, 12, 24) << "gee/mm/dd" << "T15/12/24";
    QTest::newRow("letter, meiji") << QDate(1912, 7, 29) << "gee/mm/dd" << "M45/07/29";
    QTest::newRow("list era, year's end") << QDate(2019, 12, 31) << "ee/mm/dd" << "01/12/31";
    QTest::newRow("calendar caption") << QDate(2027, 1, 20) << "ggg ee年 mm月" << "令和 09年 01月";
    QTest::newRow("two digits, 2000") << QDate(2000, 1, 1) << "yy/mm/dd" << "00/01/01";
    QTest::newRow("two digits, 1999") << QDate(1999, 12, 31) << "yy/mm/dd" << "99/12/31";
    QTest::newRow("western with slashes") << QDate(2008, 2, 29) << "yyyy/mm/dd" << "2008/02/29";
    QTest::newRow("no date") << QDate() << "ggg ee年mm月dd日" << "";
}

void TestSys::eraDates()
{
    QFETCH(QDate, date);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(vk::sys::FormatDate(date, pattern), expected);
}

void TestSys::cp932Bytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("cutAt");
    QTest::addColumn<QString>("head");
    QTest::newRow("ascii") << "abc" << 3 << 2 << "ab";
    QTest::newRow("kanji") << "見積書" << 6 << 5 << "見積";
    QTest::newRow("half-width kana") << "ｱｲｳ" << 3 << 2 << "ｱｲ";
    QTest::newRow("mixed") << "A見B" << 4 << 3 << "A見";
    // A character outside CP932 (a surrogate pair) is never cut in half.
    // It counts two bytes, as any character outside the one-byte range.
    QTest::newRow("surrogate") << QString("a") + QString::fromUcs4(U"\U00020BB7") + "b" << 4 << 2 << "a";
    // Cuts fall only between characters as a reader sees them: が written
    // as か and the voiced mark (outside CP932: two bytes) keeps both, a
    // flag its two halves (the name cut on the printed estimate too).
    QTest::newRow("letter and its mark") << QString::fromUtf8("あか\u3099") << 6 << 5 << QString::fromUtf8("あ");
    QTest::newRow("flag") << QString::fromUtf8("a\U0001F1EF\U0001F1F5b") << 6 << 4 << "a";
    QTest::newRow("mark whole within") << QString::fromUtf8("か\u3099") << 4 << 4 << QString::fromUtf8("か\u3099");
}

void TestSys::cp932Bytes()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QFETCH(int, cutAt);
    QFETCH(QString, head);
    QCOMPARE(vk::sys::Cp932Length(text), bytes);
    QCOMPARE(vk::sys::Cp932Left(text, cutAt), head);
}

void TestSys::cp932Text_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("text");
    QTest::newRow("kanji and half-width kana") << QByteArray("\x96\x6B\x8A\x43\x93\xB9,\xCE\xAF\xB6\xB2\xC4\xDE\xB3")
                                               << true << QString::fromUtf8("北海道,ﾎｯｶｲﾄﾞｳ");
    // Windows' own characters: the circled one and the wave dash as CP932 has them.
    QTest::newRow("CP932 extensions") << QByteArray("\x87\x40\x81\x60") << true << QString::fromUtf8("①～");
    QTest::newRow("lead byte without trail byte") << QByteArray("a\x81") << false << QString();
    QTest::newRow("lead byte before a blank") << QByteArray("\x81\x20") << false << QString();
    QTest::newRow("UTF-8 is not CP932") << QString::fromUtf8("北海道").toUtf8() << false << QString();
}

void TestSys::cp932Text()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(QString, text);
    bool ok = !valid;
    QCOMPARE(vk::sys::FromCp932(bytes, &ok), text);
    QCOMPARE(ok, valid);
    if (valid)
        QCOMPARE(vk::sys::ToCp932(text), bytes);
}

void TestSys::halfWidthKana_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("full-width katakana, voiced and semi-voiced")
        << QString::fromUtf8("ホッカイドウ・パーク") << QString::fromUtf8("ﾎｯｶｲﾄﾞｳ･ﾊﾟｰｸ");
    QTest::newRow("hiragana") << QString::fromUtf8("さっぽろし") << QString::fromUtf8("ｻｯﾎﾟﾛｼ");
    QTest::newRow("full-width digits and brackets")
        << QString::fromUtf8("（１－１９チョウメ）") << QString::fromUtf8("(1-19ﾁｮｳﾒ)");
    QTest::newRow("half-width stays") << QString::fromUtf8("ｵｵﾄﾞｵﾘﾆｼ(1-19)") << QString::fromUtf8("ｵｵﾄﾞｵﾘﾆｼ(1-19)");
    QTest::newRow("kanji stay") << QString::fromUtf8("大通西") << QString::fromUtf8("大通西");
    QTest::newRow("empty") << QString() << QString();
}

void TestSys::halfWidthKana()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(vk::sys::ToHalfWidthKana(in), out);
}

void TestSys::windowsPathsMapOntoHome()
{
    QCOMPARE(vk::sys::MapWindowsPath("c:\\jqddevelop.txt", "/home/u"), QString("/home/u/jqddevelop.txt"));
    QCOMPARE(vk::sys::MapWindowsPath("C:\\develop\\vo\\yubin\\", "/home/u/"), QString("/home/u/develop/vo/yubin/"));
    QCOMPARE(vk::sys::MapWindowsPath("/data/x.mdb", "/home/u"), QString("/data/x.mdb"));
    // Without a folder given, "c:\" is the folder set for it.
    vk::sys::SetDriveFolder('C', "/home/v");
    QCOMPARE(vk::sys::MapWindowsPath("c:\\"), QString("/home/v/"));
    vk::sys::SetDriveFolder('c', {});
    QCOMPARE(vk::sys::DriveFolder('c'), QDir::homePath());
    // Drives the system does not use stay as they are.
    QCOMPARE(vk::sys::MapWindowsPath("d:\\x"), QString("d:/x"));
}

void TestSys::floppyDriveIsAFolder()
{
    QCOMPARE(vk::sys::DriveFolder('a'), QString("/media/floppy0"));
    QCOMPARE(vk::sys::MapWindowsPath("a:\\vokctl"), QString("/media/floppy0/vokctl"));
    QTemporaryDir fdd;
    vk::sys::SetDriveFolder('A', fdd.path() + "/");
    QCOMPARE(vk::sys::MapWindowsPath("A:\\vok_d001"), fdd.path() + "/vok_d001");
    QCOMPARE(vk::sys::MapWindowsPath("a:\\vokctl", "/home/u"), fdd.path() + "/vokctl");
    QVERIFY(vk::sys::GoodDrive("A:") != 0);
    QVERIFY(vk::sys::WriteTest("A:") != 0);
    QVERIFY(QDir(fdd.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());  // the probe is gone

    // No disk: the folder is missing (or a file).
    vk::sys::SetDriveFolder('a', fdd.filePath("missing"));
    QCOMPARE(vk::sys::GoodDrive("A:"), 0);
    QCOMPARE(vk::sys::WriteTest("A:"), 0);
    QFile file(fdd.filePath("plain"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    vk::sys::SetDriveFolder('a', file.fileName());
    QCOMPARE(vk::sys::GoodDrive("A:"), 0);

    // A disk that takes no new file (root may write anywhere but in /proc).
    QTemporaryDir locked;
    QString readOnly = locked.path();
    if (::geteuid() == 0)
        readOnly = "/proc";
    else
        QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    vk::sys::SetDriveFolder('a', readOnly);
    QVERIFY(vk::sys::GoodDrive("A:") != 0);
    QCOMPARE(vk::sys::WriteTest("A:"), 0);
    QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    vk::sys::SetDriveFolder('a', {});
    QCOMPARE(vk::sys::DriveFolder('a'), QString("/media/floppy0"));
}

void TestSys::currencyArithmetic()
{
    using vk::Currency;
    // The exact product keeps eight decimals; rounding back is to even.
    const Currency q = Currency::fromDouble(1.15), p = Currency::fromDouble(100);
    QCOMPARE(toCurrency(q * p), Currency::fromDouble(115));
    QCOMPARE((Currency::fromDouble(1.2345) * Currency::fromDouble(1.2345)).units, (__int128)152399025);
    QCOMPARE(Currency::fromDouble(0.00005).raw(), 0LL);  // half to even
    QCOMPARE(Currency::fromDouble(-0.00005).raw(), 0LL);
    QCOMPARE(Currency::fromDouble(-2.5).raw(), -25000LL);
    QCOMPARE((Currency(3) - Currency(5)).truncated(), -2LL);
    QCOMPARE(Currency::fromDouble(1000).mulRate(0.08).units, (__int128)8000000000LL);
    bool wasNull = false;
    QCOMPARE(Currency::fromVariant(QVariant(), &wasNull), Currency());
    QVERIFY(wasNull);
    QCOMPARE(Currency::fromVariant(QVariant(12.34567)).raw(), 123457LL);
}

void TestSys::currencyParseAndFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("fmt0");
    QTest::addColumn<QString>("fmt2");
    QTest::newRow("plain") << "1234" << true << "1,234" << "1,234.00";
    QTest::newRow("commas") << "1,234,567.5" << true << "1,234,568" << "1,234,567.50";
    QTest::newRow("yen") << "\\1,000" << true << "1,000" << "1,000.00";
    QTest::newRow("negative") << "-0.5" << true << "-1" << "-0.50";
    QTest::newRow("tiny rounds away") << "0.004" << true << "0" << "0.00";
    QTest::newRow("letters") << "12a" << false << "" << "";
    QTest::newRow("empty") << "" << false << "" << "";
}

void TestSys::currencyParseAndFormat()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, fmt0);
    QFETCH(QString, fmt2);
    vk::Currency c;
    QCOMPARE(vk::Currency::parse(text, &c), ok);
    if (ok) {
        QCOMPARE(vk::sys::FormatNumber(c, "#,##0"), fmt0);
        QCOMPARE(vk::sys::FormatNumber(c, "#,##0.00"), fmt2);
    }
}

// A number becomes a Currency only through a named conversion: no fraction
// is dropped by an implicit int constructor ("Currency c = 0.5" was 0).
void TestSys::currencyConversionsAreExplicit()
{
    QVERIFY(!(std::is_convertible_v<double, vk::Currency>));
    QVERIFY(!(std::is_constructible_v<vk::Currency, double>));
    QVERIFY(!(std::is_convertible_v<int, vk::Currency>));
    QVERIFY(!(std::is_constructible_v<vk::Currency, qint64>));  // would be cut to int
    QVERIFY((std::is_constructible_v<vk::Currency, int>));
    QCOMPARE(vk::Currency(3).raw(), qint64(30000));
    QCOMPARE(vk::Currency::fromDouble(0.5).raw(), qint64(5000));
    QCOMPARE(vk::Currency::fromLong(10000000000LL).raw(), qint64(100000000000000LL));
}

void TestSys::webPagesOnlyHttp()
{
    QList<QUrl> opened;
    vk::sys::setWebOpenHook([&](const QUrl& u) { opened << u; return true; });
    QVERIFY(vk::sys::OpenWebPage(QUrl("https://example.com/vok")));
    QVERIFY(!vk::sys::OpenWebPage(QUrl("file:///etc/passwd")));
    QVERIFY(!vk::sys::OpenWebPage(QUrl("javascript:alert(1)")));
    QVERIFY(!vk::sys::OpenWebPage(QUrl("http://")));
    QCOMPARE(opened.size(), 1);
    vk::sys::setWebOpenHook({});
}

void TestSys::terminateHookRecordsExitCode()
{
    int code = -1;
    vk::sys::setTerminateHook([&](int c) { code = c; });
    try {
        vk::sys::TerminateProcess(0);
        QFAIL("TerminateProcess returned");
    } catch (const vk::sys::ProcessEnded& e) {
        QCOMPARE(e.exitCode, 0);
    }
    QCOMPARE(code, 0);
    vk::sys::setTerminateHook({});
}

void TestSys::reservedFolders_data()
{
    // "~" stands for the home folder (HOME set to a scratch folder), "tmp:"
    // for a scratch folder under /tmp, "link:" for a link to the folder.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("reserved");
    const int none = int(vk::sys::ReservedFolder::None), system = int(vk::sys::ReservedFolder::System),
              home = int(vk::sys::ReservedFolder::Home);
    QTest::newRow("the root folder") << "/" << system;
    QTest::newRow("the root folder, spelt another way") << "/usr/.." << system;
    QTest::newRow("a link to the root folder") << "link:/" << system;
    QTest::newRow("/usr") << "/usr" << system;
    QTest::newRow("/etc") << "/etc/" << system;
    QTest::newRow("/bin, a link to /usr/bin") << "/bin" << system;
    QTest::newRow("/tmp") << "/tmp" << system;
    QTest::newRow("a folder under /tmp") << "tmp:" << none;
    QTest::newRow("/media") << "/media" << system;
    QTest::newRow("a stick at /media/usb0") << "/media/usb0" << none;
    QTest::newRow("/mnt") << "/mnt" << system;
    QTest::newRow("the home folder") << "~" << home;
    QTest::newRow("the home folder, with a slash") << "~/" << home;
    QTest::newRow("a link to the home folder") << "link:~" << home;
    QTest::newRow("a folder under the home folder") << "~/backup" << none;
    QTest::newRow("a folder that is not there") << "~/missing" << none;
}

// The folders that are never a drive's folder, known by what they are.
void TestSys::reservedFolders()
{
    QFETCH(QString, folder);
    QFETCH(int, reserved);
    QTemporaryDir scratch("/tmp/tst_sys-XXXXXX");
    QVERIFY(scratch.isValid());
    const QString homeDir = scratch.filePath("home");
    QVERIFY(QDir().mkpath(homeDir + "/backup"));
    const QByteArray homeBefore = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(homeDir));
    const auto homeBack = qScopeGuard([&] { qputenv("HOME", homeBefore); });
    QString mounted;
    const auto unmount = qScopeGuard([&] {
        if (!mounted.isEmpty())
            vktest::Unmount(mounted);
    });
    if (folder.startsWith("/media/")) {
        // A disk of this process's own mounted over /media (nothing outside
        // the test sees it), with the stick's folder on it.
        QString why;
        if (!vktest::PrivateMounts(&why))
            QSKIP(qPrintable(why));
        QVERIFY(vktest::MountSmallDisk("/media", 1 << 20));
        mounted = "/media";
        QVERIFY(QDir().mkpath(folder));
    }
    QString path = folder;
    if (path.startsWith("~"))
        path.replace(0, 1, homeDir);
    if (path == "tmp:")
        path = scratch.path();
    if (path.startsWith("link:")) {
        const QString link = scratch.filePath("link");
        QVERIFY(QFile::link(path.mid(5).replace("~", homeDir), link));
        path = link;
    }
    QCOMPARE(int(vk::sys::ReservedFolderOf(path)), reserved);
}

void TestSys::newFileNeverWritesThroughItsName_data()
{
    QTest::addColumn<QString>("standing");  // what stands at the name before
    QTest::newRow("nothing") << "none";
    QTest::newRow("a file") << "file";
    QTest::newRow("a link to nothing") << "dangling";
    QTest::newRow("a link to another file") << "link";
    QTest::newRow("a second name of another file") << "hard link";
}

// A file written anew replaces whatever stood at its name, and never writes
// into another file through it: a link's target is neither made nor
// changed, a file with a second name keeps its bytes there.
void TestSys::newFileNeverWritesThroughItsName()
{
    QFETCH(QString, standing);
    QTemporaryDir dir;
    const QString path = dir.filePath("vokctl.new"), other = dir.filePath("elsewhere/other");
    QVERIFY(QDir().mkpath(dir.filePath("elsewhere")));
    auto write = [](const QString& p, const QByteArray& bytes) {
        QFile f(p);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    if (standing == "file")
        QVERIFY(write(path, "old content"));
    if (standing == "link" || standing == "hard link")
        QVERIFY(write(other, "the user's file"));
    if (standing == "dangling" || standing == "link")
        QVERIFY(QFile::link(other, path));
    if (standing == "hard link")
        QCOMPARE(::link(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    vk::sys::NewFile f(path);
    QVERIFY(f.open() && f.write("VoamddNum = 1") && f.finish());
    QVERIFY(!QFileInfo(path).isSymLink());
    QFile back(path);
    QVERIFY(back.open(QIODevice::ReadOnly));
    QCOMPARE(back.readAll(), QByteArray("VoamddNum = 1"));
    if (standing == "dangling")
        QVERIFY(!QFileInfo::exists(other));
    if (standing == "link" || standing == "hard link") {
        QFile o(other);
        QVERIFY(o.open(QIODevice::ReadOnly));
        QCOMPARE(o.readAll(), QByteArray("the user's file"));
    }
}

// A new file given up goes, but what took its name meanwhile stays.
void TestSys::newFileRemovesOnlyItsOwnFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("vokdata.new"), other = dir.filePath("other");
    {
        vk::sys::NewFile f(path);
        QVERIFY(f.open() && f.write("half"));
    }
    QVERIFY(!QFileInfo::exists(path));
    vk::sys::NewFile f(path);
    QVERIFY(f.open() && f.write("half"));
    QFile o(other);
    QVERIFY(o.open(QIODevice::WriteOnly) && o.write("another file") == 12);
    o.close();
    QCOMPARE(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    f.discard();
    QFile back(path);
    QVERIFY(back.open(QIODevice::ReadOnly));
    QCOMPARE(back.readAll(), QByteArray("another file"));
}

void TestSys::lockFileNeverWrittenThroughALink_data()
{
    using Obstacle = vk::sys::LockFile::Obstacle;
    QTest::addColumn<QString>("there");  // what stands at the lock file's path
    QTest::addColumn<int>("obstacle");   // None: the lock is taken
    QTest::newRow("nothing") << "nothing" << int(Obstacle::None);
    QTest::newRow("a lock file left behind") << "plain" << int(Obstacle::None);
    QTest::newRow("a symbolic link to a file") << "symlink" << int(Obstacle::None);
    QTest::newRow("a hard link to a file") << "hardlink" << int(Obstacle::None);
    QTest::newRow("a symbolic link to nothing") << "dangling" << int(Obstacle::None);
    QTest::newRow("a symbolic link to a folder") << "dirlink" << int(Obstacle::None);
    QTest::newRow("a folder") << "folder" << int(Obstacle::Folder);
    QTest::newRow("a pipe") << "fifo" << int(Obstacle::NotAFile);
}

// Whatever stands at the lock file's path, the file another name leads to
// keeps its bytes: a link is replaced by a lock file of its own, a folder
// or a pipe is left as it is and the lock refused with what it is.
void TestSys::lockFileNeverWrittenThroughALink()
{
    using vk::sys::LockFile;
    QFETCH(QString, there);
    QFETCH(int, obstacle);
    QTemporaryDir dir;
    const QString lock = dir.filePath("PrjVok.lock"), target = dir.filePath("VokData2K.mdb");
    const QByteArray data = "SQLite format 3" + QByteArray(4000, 'd');
    QVERIFY(writeBytes(target, data));
    QVERIFY(QDir().mkpath(dir.filePath("sub")));
    QVERIFY(writeBytes(dir.filePath("sub/kept.txt"), "kept"));
    const QByteArray me = QByteArray::number(QCoreApplication::applicationPid());
    const QByteArray name = QFile::encodeName(lock);
    if (there == "plain")
        QVERIFY(writeBytes(lock, "1\nPrjVok\nhost\n\n"));
    else if (there == "symlink")
        QVERIFY(::symlink(QFile::encodeName(target).constData(), name.constData()) == 0);
    else if (there == "hardlink")
        QVERIFY(::link(QFile::encodeName(target).constData(), name.constData()) == 0);
    else if (there == "dangling")
        QVERIFY(::symlink("VokData2K.mdb-journal", name.constData()) == 0);
    else if (there == "dirlink")
        QVERIFY(::symlink("sub", name.constData()) == 0);
    else if (there == "folder")
        QVERIFY(QDir().mkpath(lock + "/inside") && writeBytes(lock + "/inside/a.txt", "a"));
    else if (there == "fifo")
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);

    {
        LockFile file;
        const LockFile::Result result = file.tryLock(lock);
        QCOMPARE(int(file.obstacle()), obstacle);
        if (obstacle == int(LockFile::Obstacle::None)) {
            QCOMPARE(int(result), int(LockFile::Result::Taken));
            QCOMPARE(file.existed(), there != "nothing");
            QVERIFY(file.writeOwner());
            QVERIFY(plainFileOfItsOwn(lock));
            QCOMPARE(LockFile::readOwner(lock).pid, QCoreApplication::applicationPid());
            QVERIFY(bytesOf(lock).startsWith(me + "\n"));
        } else {
            QCOMPARE(int(result), int(LockFile::Result::Failed));
            QVERIFY(!file.locked());
        }
    }
    // What the link led to is as it was.
    QCOMPARE(bytesOf(target), data);
    QVERIFY(plainFileOfItsOwn(target));
    QCOMPARE(bytesOf(dir.filePath("sub/kept.txt")), QByteArray("kept"));
    QCOMPARE(QDir(dir.filePath("sub")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"kept.txt"});
    QVERIFY(!QFileInfo::exists(dir.filePath("VokData2K.mdb-journal")));
    if (there == "folder")
        QCOMPARE(bytesOf(lock + "/inside/a.txt"), QByteArray("a"));
    else if (there == "fifo")
        QVERIFY(QFileInfo(lock).exists());
    else
        QVERIFY(!QFileInfo(lock).exists() && !QFileInfo(lock).isSymLink());  // the released lock is gone
}

// A lock file's owner is read from a plain file of its own only: through a
// link or from a second name of another file (one SQLite may hold, whose
// locks a descriptor of ours would drop when closed) it names nobody.
void TestSys::lockOwnerNeverReadThroughALink()
{
    using vk::sys::LockFile;
    QTemporaryDir dir;
    const QString owner = dir.filePath("owner");
    QVERIFY(writeBytes(owner, QByteArray::number(QCoreApplication::applicationPid()) + "\nPrjVok\nhost\nm\nb\n"));
    QCOMPARE(LockFile::readOwner(owner).pid, QCoreApplication::applicationPid());
    QVERIFY(QFile::link(owner, dir.filePath("link")));
    QVERIFY(!LockFile::readOwner(dir.filePath("link")).named());
    QVERIFY(::link(QFile::encodeName(owner).constData(), QFile::encodeName(dir.filePath("second")).constData()) == 0);
    QVERIFY(!LockFile::readOwner(dir.filePath("second")).named());
    QVERIFY(!LockFile::readOwner(owner).named());  // a name of a file with two
}

// A lock another holder has is never taken nor removed, also when its file
// has a second name somewhere (a backup made with hard links).
void TestSys::heldLockFileIsNeverTakenOver()
{
    using vk::sys::LockFile;
    QTemporaryDir dir;
    const QString lock = dir.filePath("PrjVok.lock");
    LockFile first;
    QCOMPARE(int(first.tryLock(lock)), int(LockFile::Result::Taken));
    QVERIFY(first.writeOwner());
    const QByteArray owner = bytesOf(lock);
    QVERIFY(::link(QFile::encodeName(lock).constData(), QFile::encodeName(dir.filePath("snapshot")).constData()) == 0);
    LockFile second;
    QCOMPARE(int(second.tryLock(lock)), int(LockFile::Result::Held));
    QVERIFY(!second.locked());
    QCOMPARE(bytesOf(lock), owner);
    QVERIFY(vk::sys::SameFile(lock, dir.filePath("snapshot")));
    // A link to it under another lock's name is that lock's to replace by
    // a file of its own; the held file keeps its bytes.
    QVERIFY(QFile::link(lock, dir.filePath("other.lock")));
    LockFile third;
    QCOMPARE(int(third.tryLock(dir.filePath("other.lock"))), int(LockFile::Result::Taken));
    QVERIFY(!vk::sys::SameFile(lock, dir.filePath("other.lock")));
    QCOMPARE(bytesOf(lock), owner);
}

void TestSys::fileBehindLinks_data()
{
    // In a folder: real/VokData2K.mdb, and the folder "linked" a link to
    // "deep/inner" (deep/real holds no file).
    QTest::addColumn<QString>("link");    // name: target of each link in turn
    QTest::addColumn<QString>("reaches"); // the path the file is reached at
    QTest::newRow("no link") << "" << "real/VokData2K.mdb";
    QTest::newRow("absolute") << "a:@/real/VokData2K.mdb" << "real/VokData2K.mdb";
    QTest::newRow("relative") << "a:real/VokData2K.mdb" << "real/VokData2K.mdb";
    QTest::newRow("a link to a link") << "a:b|b:real/VokData2K.mdb" << "real/VokData2K.mdb";
    QTest::newRow("to nothing") << "a:real/gone.mdb" << "real/gone.mdb";
    // "..", climbed from where the folder's link leads, not lexically.
    QTest::newRow("out of a linked folder") << "linked/a:../../real/VokData2K.mdb" << "real/VokData2K.mdb";
}

// The file a path leads to through links, also one that is not there: a
// file renamed over it lands on that file, not on a link.
void TestSys::fileBehindLinks()
{
    QFETCH(QString, link);
    QFETCH(QString, reaches);
    QTemporaryDir dir;
    const QString top = QFileInfo(dir.path()).canonicalFilePath();
    QVERIFY(QDir().mkpath(top + "/real") && QDir().mkpath(top + "/deep/inner"));
    QVERIFY(writeBytes(top + "/real/VokData2K.mdb", "data"));
    QVERIFY(QFile::link("deep/inner", top + "/linked"));
    QString first = reaches;
    for (const QString& pair : link.split('|', Qt::SkipEmptyParts)) {
        const QString name = pair.section(':', 0, 0);
        const QString target = pair.section(':', 1).replace("@", top);
        QVERIFY(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(top + "/" + name).constData()) == 0);
        if (first == reaches)
            first = name;
    }
    QCOMPARE(vk::sys::FileBehindLinks(top + "/" + first), top + "/" + reaches);
}

QTEST_MAIN(TestSys)
#include "tst_sys.moc"
