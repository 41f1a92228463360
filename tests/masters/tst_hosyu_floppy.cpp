// The floppy backup and restore of the maintenance screen. Each disk is a
// folder; the script that answers the prompts puts disk k into the drive
// when it is asked for.
#include "common/HosyuFixture.h"
#include "core/DataFileSwap.h"
#include "core/Startup.h"
#include "platform/com/ClassFactory.h"
#include "platform/lzh/Lzh.h"
#include "platform/sys/Files.h"
#include "platform/sys/Sys.h"

#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <sys/mount.h>
#include <sys/resource.h>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace hosyutest;
using vk::dlg::MessageBoxCall;

namespace {

const QString kSaveTitle = "フロッピーディスクへの保存";
const QString kReadTitle = "フロッピーディスクの読込";
const QString kCheckTitle = "フロッピーディスクのチェック";

// The disks: folders disk1, disk2, ... of a temporary folder.
struct Floppies {
    QTemporaryDir root;
    QString disk(int k)
    {
        const QString p = root.filePath(QString("disk%1").arg(k));
        QDir().mkpath(p);
        return p + "/";
    }
    void insert(int k) { vk::sys::SetDriveFolder('a', disk(k)); }
    void insertFolder(const QString& folder) { vk::sys::SetDriveFolder('a', folder); }
    QStringList files(int k) { return QDir(disk(k)).entryList(QDir::Files, QDir::Name); }
};

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Customers with long random remarks: a data file whose archive needs
// several disks.
bool addBulk(int customers, int remarkLength)
{
    QRandomGenerator g(42);
    vk::Transaction t(DataDB);
    for (int i = 0; i < customers; ++i) {
        QByteArray raw(remarkLength * 3 / 4, Qt::Uninitialized);
        for (char& c : raw)
            c = char(g.bounded(256));
        if (!vktest::DataExec("insert into 顧客マスタ (code, 顧客名, 備考) values (?, ?, ?)",
                              {1000 + i, QString("大口顧客%1").arg(i), QString::fromLatin1(raw.toBase64())}))
            return false;
    }
    return t.commit();
}

// Data whose archive takes two disks, the company settings loaded again.
bool addTwoDisksOfData()
{
    if (!addBulk(1200, 1600))
        return false;
    Load自社情報();
    return true;
}

// Changes one byte of a file in place (the file keeps its id).
bool flipByte(const QString& path, qint64 at)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(at))
        return false;
    const QByteArray b = f.peek(1);
    return b.size() == 1 && f.write(QByteArray(1, char(b.at(0) ^ 0x20))) == 1;
}

// "k/ n枚目のフロッピーディスクをセットしてください。": the disk asked for.
int diskAskedFor(const QString& text)
{
    static const QRegularExpression re("^(\\d+)/ (\\d+)枚目のフロッピーディスクをセットしてください。$");
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Records the texts the progress label shows.
class ShownTexts : public QObject {
public:
    explicit ShownTexts(QLabel* l) : label(l) { l->installEventFilter(this); }
    QStringList texts;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == label && e->type() == QEvent::Show)
            texts << label->text();
        return false;
    }
    QLabel* label;
};

QString lhaTest(const QString& archive)
{
    return vktest::RunTool("lha", {"t", archive});
}

// Driver or library text in English ("unable to open database file",
// "Unknown error", "Truncated LHa file data") has no place in a message:
// the first text that holds some, or an empty text.
QString englishIn(const QStringList& texts)
{
    static const QRegularExpression words("[A-Za-z]{2,}[ ,:]+[A-Za-z]{2,}");
    for (const QString& t : texts)
        if (words.match(t).hasMatch())
            return t;
    return {};
}

// How a child run ended, when not as it should have (by itself, code 0).
QString endedBadly(const vktest::ChildRun& run)
{
    if (run.exited && run.exitCode == 0)
        return {};
    return QString("exit code %1, signal %2%3").arg(run.exitCode).arg(run.signal).arg(run.timedOut ? ", hung" : "");
}

// A small archive that unpacks to a lot: blocks of 65,535 matches of 256
// bytes at distance 1, each code one bit long (the character table holds a
// blank and the longest match, the position table only distance 1), so a
// block of about 8 kB unpacks to 16,776,960 bytes. The header declares
// `declared` bytes.
QByteArray bombArchive(int blocks, qint64 declared)
{
    QByteArray packed;
    quint64 acc = 0;
    int bits = 0;
    auto put = [&](int n, quint32 v) {
        acc = (acc << n) | (v & ((1u << n) - 1));
        bits += n;
        while (bits >= 8) {
            bits -= 8;
            packed.append(char((acc >> bits) & 0xFF));
        }
    };
    for (int b = 0; b < blocks; ++b) {
        put(16, 65535);  // codes in the block
        // The table that codes the character table's lengths: symbols 2
        // (a run of 20 or more zeros) and 3 (length 1), one bit each.
        put(5, 4);
        put(3, 0);
        put(3, 0);
        put(3, 1);
        put(2, 0);
        put(3, 1);
        // The character table: 32 zeros, the blank, 476 zeros, the match
        // of 256 bytes.
        put(9, 510);
        put(1, 0);
        put(9, 32 - 20);
        put(1, 1);
        put(1, 0);
        put(9, 476 - 20);
        put(1, 1);
        // The position table: only distance 1, zero bits.
        put(4, 0);
        put(4, 0);
        for (int i = 0; i < 65535; ++i)
            put(1, 1);
    }
    if (bits > 0)
        packed.append(char((acc << (8 - bits)) & 0xFF));
    // The header of a real archive with the sizes set and its CRC made anew.
    QByteArray a = vk::lzh::MakeArchive("vokdata2k.mdb", "x", QDateTime::currentDateTime());
    const int headerSize = quint8(a[0]) | (quint8(a[1]) << 8);
    a.truncate(headerSize);
    for (int i = 0; i < 4; ++i) {
        a[7 + i] = char((packed.size() >> (8 * i)) & 0xFF);
        a[11 + i] = char((quint64(declared) >> (8 * i)) & 0xFF);
    }
    a[27] = a[28] = 0;
    const quint16 h = vk::lzh::Crc16(a.constData(), headerSize);
    a[27] = char(h & 0xFF);
    a[28] = char(h >> 8);
    return a + packed + QByteArray(1, '\0');
}

// A file of the size that takes no room (a hole).
bool sparseFile(const QString& path, qint64 size)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.resize(size);
}

// The sizes of the files in a folder and its subfolders, added up.
qint64 folderBytes(const QString& dir)
{
    qint64 total = 0;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        total += QFileInfo(it.next()).size();
    return total;
}

void saveTexts(const QString& path, const QStringList& texts)
{
    writeBytes(path, texts.join("\n---\n").toUtf8());
}

QStringList loadTexts(const QString& path)
{
    return QString::fromUtf8(fileBytes(path)).split("\n---\n");
}

// The files of disks 1 to n, by name.
using Disks = QVector<QMap<QString, QByteArray>>;

Disks readDisks(Floppies& fdd, int n)
{
    Disks out(n);
    for (int k = 1; k <= n; ++k)
        for (const QString& name : fdd.files(k))
            out[k - 1][name] = fileBytes(fdd.disk(k) + name);
    return out;
}

// Puts the disks back as they were.
void writeDisks(Floppies& fdd, const Disks& disks)
{
    for (int k = 1; k <= disks.size(); ++k) {
        for (const QString& name : fdd.files(k))
            QFile::remove(fdd.disk(k) + name);
        for (auto it = disks[k - 1].begin(); it != disks[k - 1].end(); ++it)
            writeBytes(fdd.disk(k) + it.key(), it.value());
    }
}

// The content of the data file packed in a one-disk set, or an empty list.
QStringList unpackedDump(const QString& archive, const QString& scratch)
{
    QFile::remove(scratch);
    if (!vk::lzh::ExtractEntry(archive, "vokdata2k.mdb", scratch, nullptr, nullptr))
        return {};
    vk::Database db;
    return db.openExisting(scratch) ? dump(db) : QStringList();
}

// The steps of a run, in order, as the step hook sees them.
class StepLog {
public:
    explicit StepLog(const QString& file) : file_(file) {}
    void record()
    {
        vk::sys::setWorkPointHook([this](const QString& step) {
            steps_ << step;
            return true;
        });
    }
    void save() const { saveTexts(file_, steps_); }
    QStringList load() const { return loadTexts(file_); }

private:
    QString file_;
    QStringList steps_;
};

// Lowers the limit of the size of a file this process writes (a disk that
// fills): a write beyond it fails with EFBIG instead of ending the process.
void limitFileSize(qint64 bytes)
{
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit rl{};
    ::getrlimit(RLIMIT_FSIZE, &rl);
    rl.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &rl);
}

}  // namespace

class TestHosyuFloppy : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void oneDiskSet();
    void severalDisksAndRestore();
    void earlierDiskOfTheSetIsNotWrittenOver();
    void backupOfADataFileElsewhere();
    void backupDiskChecks();
    void backupWriteFailureOffersRetry();
    void restoreRefused_data();
    void restoreRefused();
    void restoreOntoAReadOnlyDataFile();
    void restoreRefusesOversizedSets_data();
    void restoreRefusesOversizedSets();
    void fullDiskToldAsFull_data();
    void fullDiskToldAsFull();
    void floppyFolderReadAtEachRun();
    void earlierBackupGoesOnlyWhenTold_data();
    void earlierBackupGoesOnlyWhenTold();
    void backupDiesAtEachStep_data();
    void backupDiesAtEachStep();
    void restoreDiesAtEachStep();
    void driveFolderOfTheProgramRefused_data();
    void driveFolderOfTheProgramRefused();
    void copyOfTheLockFileIsNoDataFolder();
    void diskTooSmallKeepsWhatIsOnIt_data();
    void diskTooSmallKeepsWhatIsOnIt();
    void splitBackupEndedEarly_data();
    void splitBackupEndedEarly();
    void linksOnTheDriveNeverFollowed_data();
    void linksOnTheDriveNeverFollowed();
    void doneOnlyWithTheSetReadBack_data();
    void doneOnlyWithTheSetReadBack();
    void deletingQuestionsDefaultToCancel_data();
    void deletingQuestionsDefaultToCancel();
    void lastFlushOfABackupRefused_data();
    void lastFlushOfABackupRefused();

private:
    Hosyu* open();
    // Answers every box: disks go in when asked for; `special` may answer
    // first (a value other than 0 is the answer).
    void script(std::function<int(const MessageBoxCall&)> special = {});
    void backup();
    // Runs the work in a child process (vktest::RunInChild) and gives the
    // texts of the boxes it showed there.
    QStringList boxesInChild(const std::function<void()>& work, vktest::ChildRun* run, qint64 addressSpace = 0);

    std::unique_ptr<vktest::DataFolder> data;
    std::unique_ptr<Script> rec;
    std::unique_ptr<Floppies> fdd;
};

void TestHosyuFloppy::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("lha").isEmpty(), "lha (lhasa) is needed by this test");
}

void TestHosyuFloppy::init()
{
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
    QVERIFY(seed());
    rec = std::make_unique<Script>();
    fdd = std::make_unique<Floppies>();
}

void TestHosyuFloppy::cleanup()
{
    vk::sys::setWorkPointHook({});
    vk::sys::setFreeSpaceHook({});
    rec.reset();
    data.reset();
    fdd.reset();
    vk::sys::SetDriveFolder('a', {});
}

Hosyu* TestHosyuFloppy::open()
{
    return openHosyu();
}

void TestHosyuFloppy::script(std::function<int(const MessageBoxCall&)> special)
{
    rec->onMessage = [this, special](const MessageBoxCall& c) {
        if (rec->messages.size() > 60)
            return int(vk::dlg::vbCancel);  // a loop that never ends is a failure
        if (special)
            if (const int a = special(c))
                return a;
        if (const int k = diskAskedFor(c.text))
            fdd->insert(k);
        if (c.text.contains("「1」をセットしてださい"))
            fdd->insert(1);
        return int(vk::dlg::vbOK);
    };
}

QStringList TestHosyuFloppy::boxesInChild(const std::function<void()>& work, vktest::ChildRun* run,
                                          qint64 addressSpace)
{
    const QString out = fdd->root.filePath("texts");
    QFile::remove(out);
    *run = vktest::RunInChild(
        [&] {
            work();
            saveTexts(out, rec->texts());
            return 0;
        },
        addressSpace);
    return loadTexts(out);
}

void TestHosyuFloppy::backup()
{
    Hosyu* f = open();
    QVERIFY(f);
    click(f, f->cmdFD書込);
}

void TestHosyuFloppy::oneDiskSet()
{
    Hosyu* f = open();
    QVERIFY(f);
    ShownTexts progress(f->FddMsg);
    script();
    click(f, f->cmdFD書込);

    const QStringList texts = rec->texts();
    QVERIFY2(texts.size() == 4, qPrintable(texts.mid(0, 8).join("\n---\n")));
    QVERIFY(texts.at(0).startsWith("[書庫ファイル ＯＫ]\r\n"));
    QVERIFY(texts.at(0).contains("vokdata2k.mdb") && texts.at(0).contains("-lh5-"));
    QCOMPARE(rec->messages.at(0).style, int(vk::dlg::vbOKOnly));
    QCOMPARE(rec->messages.at(0).title, QString("Vok見積書Pro"));
    QCOMPARE(texts.at(1), QString("1 枚のフロッピーディスクを準備してださい。"));
    QCOMPARE(texts.at(2), QString("1/ 1枚目のフロッピーディスクをセットしてください。"));
    for (int i : {1, 2}) {
        QCOMPARE(rec->messages.at(i).title, kSaveTitle);
        QVERIFY(rec->messages.at(i).okCancel());
        QCOMPARE(rec->messages.at(i).icon(), int(vk::dlg::vbExclamation));
    }
    QCOMPARE(texts.at(3), QString("保存が終了しました。"));
    QCOMPARE(rec->messages.at(3).icon(), int(vk::dlg::vbInformation));
    QCOMPARE(progress.texts, QStringList{"1/ 1 枚目のフロッピーディスクに保存中です･･･"});
    QVERIFY(!f->FddMsg->isVisible());

    // Disk 1: the control file and the whole archive.
    QCOMPARE(fdd->files(1), (QStringList{"vokctl", "vokdata.lzh"}));
    QCOMPARE(fileBytes(fdd->disk(1) + "vokctl"), QByteArray("VoamddNum = 1"));
    QVERIFY(!QFile::exists(DataDir + "vok_d001"));
    QVERIFY(!QFile::exists(DataDir + "vokdata.lzh"));
    QVERIFY(!QFile::exists(DataDir + "vokctl"));
    const QString archive = fdd->disk(1) + "vokdata.lzh";
    QVERIFY2(lhaTest(archive).contains("vokdata2k.mdb"), qPrintable(lhaTest(archive)));
    QVector<vk::lzh::Entry> list;
    QVERIFY(vk::lzh::ListArchive(archive, &list, nullptr));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).name, QString("vokdata2k.mdb"));
    // The entry is the data file's content.
    const QString out = fdd->root.filePath("unpacked.mdb");
    QVERIFY(vk::lzh::ExtractEntry(archive, "vokdata2k.mdb", out, nullptr, nullptr));
    vk::Database unpacked;
    QVERIFY(unpacked.openExisting(out));
    QCOMPARE(dump(unpacked), dump(DataDB));

    // The restore of a one-disk set.
    const QStringList saved = dump(DataDB);
    QVERIFY(vktest::DataExec("delete from 見積書"));
    rec->clear();
    click(f, f->cmdFD読込);
    QCOMPARE(rec->texts().first(), QString("Vok見積書Proをバックアップしたフロッピーディスクの「1」をセットしてださい。"));
    QCOMPARE(rec->messages.first().title, kReadTitle);
    QVERIFY(rec->texts().contains("フロッピーディスクは 1 枚です。よろしいですか。"));
    QCOMPARE(rec->texts().last(), QString("読込が終了しました。"));
    QCOMPARE(dump(DataDB), saved);
    QVERIFY(!QFile::exists(DataDir + "vokdata.lzh"));
}

void TestHosyuFloppy::severalDisksAndRestore()
{
    QVERIFY(addBulk(3000, 1600));
    Load自社情報();
    const QStringList saved = dump(DataDB);
    QVERIFY(QFileInfo(DataFile).size() > 3 * 1440000);
    script();
    backup();
    QCOMPARE(rec->texts().last(), QString("保存が終了しました。"));
    QCOMPARE(rec->texts().at(1), QString("3 枚のフロッピーディスクを準備してださい。"));

    // Three disks: parts of 1,440,000 bytes, the last one the rest.
    QCOMPARE(fdd->files(1), (QStringList{"vok_d001", "vokctl"}));
    QCOMPARE(fdd->files(2), QStringList{"vok_d002"});
    QCOMPARE(fdd->files(3), QStringList{"vok_d003"});
    QCOMPARE(fileBytes(fdd->disk(1) + "vokctl"), QByteArray("VoamddNum = 3"));
    QCOMPARE(QFileInfo(fdd->disk(1) + "vok_d001").size(), 1440000);
    QCOMPARE(QFileInfo(fdd->disk(2) + "vok_d002").size(), 1440000);
    const qint64 last = QFileInfo(fdd->disk(3) + "vok_d003").size();
    QVERIFY(last > 0 && last <= 1440000);
    // The parts stay in the data folder; archive and control file do not.
    for (int k = 1; k <= 3; ++k)
        QCOMPARE(fileBytes(DataDir + QString("vok_d00%1").arg(k)), fileBytes(fdd->disk(k) + QString("vok_d00%1").arg(k)));
    QVERIFY(!QFile::exists(DataDir + "vokdata.lzh"));
    // Joined, the parts are an archive that lha and the reader accept.
    const QString joined = fdd->root.filePath("joined.lzh");
    QVERIFY(writeBytes(joined, fileBytes(fdd->disk(1) + "vok_d001") + fileBytes(fdd->disk(2) + "vok_d002") +
                                   fileBytes(fdd->disk(3) + "vok_d003")));
    QVERIFY2(lhaTest(joined).contains("vokdata2k.mdb"), qPrintable(lhaTest(joined)));
    QString err;
    QVERIFY2(vk::lzh::TestArchive(joined, &err), qPrintable(err));

    // Restore after the data changed: the first disk put in is the wrong
    // one, and so is the second.
    QVERIFY(vktest::DataExec("delete from 顧客マスタ"));
    QVERIFY(vktest::DataExec("update 自社情報 set 自社名 = '変更後'"));
    Load自社情報();
    const QStringList changed = dump(DataDB);
    rec->clear();
    int wrongFirst = 0, wrongSecond = 0;
    script([&](const MessageBoxCall& c) {
        if (c.text.contains("「1」をセットしてださい")) {
            fdd->insert(2);
            return int(vk::dlg::vbOK);
        }
        if (c.text == "フロッピーディスクが違います。確認してください。" && wrongFirst++ == 0) {
            fdd->insert(1);
            return int(vk::dlg::vbOK);
        }
        if (diskAskedFor(c.text) == 2 && wrongSecond++ == 0) {
            fdd->insert(3);
            return int(vk::dlg::vbOK);
        }
        return 0;
    });
    Hosyu* f = qobject_cast<Hosyu*>(vk::Forms::get("Hosyu"));
    const QStringList screens = {"JisyaInfo", "SettingInfo", "SetDenpyo", "SetPrnMA4G", "Mitumori", "MitumoriList"};
    for (const QString& name : screens)
        QVERIFY2(vk::Forms::show(name), qPrintable(name));
    click(f, f->cmdFD読込);
    // The settings, layout and estimate screens showed the replaced file's
    // rows: closed.
    for (const QString& name : screens)
        QVERIFY2(!vk::Forms::get(name), qPrintable(name));
    const QStringList texts = rec->texts();
    QCOMPARE(wrongFirst, 1);
    QVERIFY(texts.contains("フロッピーディスクは 3 枚です。よろしいですか。"));
    QVERIFY(texts.contains("これは 2 枚目のフロッピーディスクではありません。確認してください。"));
    QCOMPARE(texts.count("2/ 3枚目のフロッピーディスクをセットしてください。"), 2);
    QVERIFY(texts.contains("3/ 3枚目のフロッピーディスクをセットしてください。"));
    QVERIFY(texts.filter("[書庫解凍 ＯＫ]").size() == 1);
    QCOMPARE(texts.last(), QString("読込が終了しました。"));
    QCOMPARE(rec->messages.last().title, kReadTitle);

    // The data as it was backed up, the settings loaded from it, the changed
    // file kept beside it.
    QCOMPARE(dump(DataDB), saved);
    QCOMPARE(JisyaRec.自社名, QString("テスト商事"));
    vk::Database bak;
    QVERIFY(bak.openExisting(DataFile + ".bak"));
    QCOMPARE(dump(bak), changed);
    QVERIFY(!QFile::exists(DataDir + "vokdata.lzh"));
}

// Disk 1 still in the drive when disk 2 is asked for: refused as not
// disk 2, and the set is whole once the right disk is set.
void TestHosyuFloppy::earlierDiskOfTheSetIsNotWrittenOver()
{
    QVERIFY(addBulk(3000, 1600));
    int asked2 = 0;
    script([&](const MessageBoxCall& c) {
        if (diskAskedFor(c.text) == 2 && ++asked2 == 1)
            return int(vk::dlg::vbOK);  // not swapped: disk 1 stays in
        return 0;
    });
    backup();
    const QStringList texts = rec->texts();
    QCOMPARE(texts.count("これは 2 枚目のフロッピーディスクではありません。確認してください。"), 1);
    QCOMPARE(asked2, 2);
    QCOMPARE(texts.last(), QString("保存が終了しました。"));
    QCOMPARE(fdd->files(1), (QStringList{"vok_d001", "vokctl"}));
    QCOMPARE(fdd->files(2), QStringList{"vok_d002"});
    QCOMPARE(fdd->files(3), QStringList{"vok_d003"});
}

void TestHosyuFloppy::backupOfADataFileElsewhere()
{
    // 管理.DataPath names a file outside the data folder: that file is what
    // the backup packs, under the name vokdata2k.mdb.
    const QString elsewhere = fdd->root.filePath("shared/VokData2K.mdb");
    QDir().mkpath(fdd->root.filePath("shared"));
    QString err;
    QVERIFY(CreateDataFile(elsewhere, &err));
    {
        vk::Database db;
        QVERIFY(db.openExisting(elsewhere));
        QVERIFY(db.exec("update 自社情報 set 自社名 = '外の会社'"));
    }
    QVERIFY(vktest::WorkExec("update 管理 set DataPath = ?", {elsewhere}));
    QDir d(DataDir);
    d.cdUp();
    const QString prog = d.absolutePath();
    d.cdUp();
    DataDB.close();
    WorkDB.close();
    QVERIFY2(StartupSystem({prog, d.absolutePath() + "/home"}, &err), qPrintable(err));
    QCOMPARE(DataFile, elsewhere);
    script();
    backup();
    QCOMPARE(rec->texts().last(), QString("保存が終了しました。"));
    const QString out = fdd->root.filePath("unpacked.mdb");
    QVERIFY(vk::lzh::ExtractEntry(fdd->disk(1) + "vokdata.lzh", "vokdata2k.mdb", out, nullptr, &err));
    vk::Database unpacked;
    QVERIFY(unpacked.openExisting(out));
    QCOMPARE(unpacked.scalar("select 自社名 from 自社情報").toString(), QString("外の会社"));
}

void TestHosyuFloppy::backupDiskChecks()
{
    // Disk 1 is first missing, then write-protected, then holds a file of
    // the user and an old backup part.
    QTemporaryDir locked;
    const QString readOnly = locked.path();
    const auto unmount = qScopeGuard([&] {
        if (::geteuid() == 0)
            vktest::Unmount(readOnly);
    });
    if (::geteuid() == 0) {
        // Root writes into any folder: the folder mounted read only, as a
        // write-protected disk (in this process's own mounts).
        QString why;
        if (!vktest::PrivateMounts(&why))
            QSKIP(qPrintable(why));
        QVERIFY(vktest::BindMount(readOnly, readOnly));
        QVERIFY(::mount(nullptr, QFile::encodeName(readOnly).constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                        nullptr) == 0);
    } else {
        QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    QVERIFY(writeBytes(fdd->disk(1) + "memo.txt", "大事なメモ"));
    QVERIFY(writeBytes(fdd->disk(1) + "VOK_D007", "old part"));
    int asked = 0, othersAsked = 0;
    script([&](const MessageBoxCall& c) {
        if (diskAskedFor(c.text) == 1) {
            ++asked;
            if (asked == 1)
                fdd->insertFolder(fdd->root.filePath("no-disk"));
            else if (asked == 2)
                fdd->insertFolder(readOnly);
            else
                fdd->insert(1);
            return int(vk::dlg::vbOK);
        }
        if (c.text.contains("バックアップ以外のファイル")) {
            // First Cancel (asked for the disk again), then agreed.
            return ++othersAsked == 1 ? int(vk::dlg::vbCancel) : int(vk::dlg::vbOK);
        }
        return 0;
    });
    backup();
    const QStringList texts = rec->texts();
    const int notSet = texts.indexOf("フロッピーディスクがセットされていません。確認してください。");
    const int protectedDisk = texts.indexOf("フロッピーディスクが書き込み可能ではありません。確認してください。");
    QVERIFY(notSet > 0 && protectedDisk > notSet);
    QCOMPARE(rec->messages.at(notSet).title, kCheckTitle);
    QVERIFY(rec->messages.at(notSet).okCancel());
    QCOMPARE(othersAsked, 2);
    const QString question = texts.filter("バックアップ以外のファイル").first();
    QVERIFY2(question.contains("memo.txt") && question.contains("1 個") && !question.contains("VOK_D007"),
             qPrintable(question));
    QCOMPARE(asked, 4);
    QCOMPARE(texts.last(), QString("保存が終了しました。"));
    QCOMPARE(fdd->files(1), (QStringList{"vokctl", "vokdata.lzh"}));
    QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // Cancel at the question keeps the user's file.
    QVERIFY(writeBytes(fdd->disk(1) + "memo.txt", "大事なメモ"));
    rec->clear();
    script([&](const MessageBoxCall& c) {
        if (c.text.contains("バックアップ以外のファイル"))
            return int(vk::dlg::vbCancel);
        if (diskAskedFor(c.text) && rec->texts().filter("バックアップ以外のファイル").size() == 1)
            return int(vk::dlg::vbCancel);
        return 0;
    });
    backup();
    QVERIFY(QFile::exists(fdd->disk(1) + "memo.txt"));
    QVERIFY(!rec->texts().contains("保存が終了しました。"));
}

void TestHosyuFloppy::backupWriteFailureOffersRetry()
{
    // A folder where the control file should go: the copy to the disk fails.
    QVERIFY(QDir().mkpath(fdd->disk(1) + "vokctl"));
    int failures = 0;
    script([&](const MessageBoxCall& c) {
        if (c.text.startsWith("1/ 1枚目のフロッピーディスクに保存できませんでした。")) {
            ++failures;
            if (failures == 1)
                return int(vk::dlg::vbOK);  // try again: the same disk is asked for
            return int(vk::dlg::vbCancel);
        }
        return 0;
    });
    backup();
    QCOMPARE(failures, 2);
    // Given up: nothing of the backup stays in the data folder.
    QVERIFY(!QFile::exists(DataDir + "vokdata.lzh"));
    QVERIFY(!QFile::exists(DataDir + "vokctl"));
    const QStringList texts = rec->texts();
    QCOMPARE(texts.count("1/ 1枚目のフロッピーディスクをセットしてください。"), 2);
    QVERIFY(!texts.contains("保存が終了しました。"));
    int i = 0;
    while (i < texts.size() && !texts.at(i).startsWith("1/ 1枚目のフロッピーディスクに保存できませんでした。"))
        ++i;
    QVERIFY(i < texts.size());
    QCOMPARE(rec->messages.at(i).title, kSaveTitle);
    QVERIFY(rec->messages.at(i).okCancel());
    QVERIFY(rec->messages.at(i).text.contains("vokctl"));

    // With the disk fixed the retry goes through.
    QVERIFY(QDir(fdd->disk(1) + "vokctl").removeRecursively());
    rec->clear();
    script();
    backup();
    QCOMPARE(rec->texts().last(), QString("保存が終了しました。"));
}

void TestHosyuFloppy::restoreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("entry with a folder") << "folder" << "使えない名前";
    QTest::newRow("entry with ..") << "parent" << "使えない名前";
    QTest::newRow("other member name") << "other" << "vokdata2k.mdb がありません";
    QTest::newRow("bad CRC") << "crc" << "CRC";
    QTest::newRow("damaged packed data") << "damaged" << "壊れています";
    QTest::newRow("not a data file") << "text" << "データファイルではありません";
    QTest::newRow("old Windows file") << "jet" << "Jet データベース";
    QTest::newRow("last part cut short") << "short last" << "途中で切れて";
    QTest::newRow("middle part cut short") << "short middle" << "読み込めませんでした";
    QTest::newRow("count 0") << "count 0" << "フロッピーディスクが違います。確認してください。";
    QTest::newRow("count 5000") << "count 5000" << "フロッピーディスクが違います。確認してください。";
    QTest::newRow("count 12 after another key") << "count 12" << "フロッピーディスクは 12 枚です。よろしいですか。";
    QTest::newRow("control file is a named pipe") << "pipe vokctl" << "vokctl は通常のファイルではありません。";
    QTest::newRow("archive is a named pipe") << "pipe vokdata.lzh" << "vokdata.lzh は通常のファイルではありません。";
}

void TestHosyuFloppy::restoreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, shown);
    const QDateTime now = QDateTime::currentDateTime();
    QString err;
    // The data file's own content, packed.
    const QString snap = fdd->root.filePath("snap.mdb");
    QVERIFY(SnapshotDataFile(snap, &err));
    const QByteArray dbBytes = fileBytes(snap);
    auto oneDisk = [&](const QByteArray& archive) {
        QVERIFY(writeBytes(fdd->disk(1) + "vokctl", "VoamddNum = 1"));
        QVERIFY(writeBytes(fdd->disk(1) + "vokdata.lzh", archive));
    };
    if (kind == "folder") {
        oneDisk(vk::lzh::MakeArchive("data/vokdata2k.mdb", dbBytes, now));
    } else if (kind == "parent") {
        oneDisk(vk::lzh::MakeArchive("../vokdata2k.mdb", dbBytes, now));
    } else if (kind == "other") {
        oneDisk(vk::lzh::MakeArchive("VokData2K.bak", dbBytes, now));
    } else if (kind == "crc") {
        QByteArray a = vk::lzh::MakeArchive("vokdata2k.mdb", dbBytes, now);
        a[21] = char(a[21] ^ 0x01);  // the data's CRC; the header CRC set anew
        a[27] = a[28] = 0;
        const quint16 h = vk::lzh::Crc16(a.constData(), quint8(a[0]) | (quint8(a[1]) << 8));
        a[27] = char(h & 0xFF);
        a[28] = char(h >> 8);
        oneDisk(a);
    } else if (kind == "damaged") {
        QByteArray a = vk::lzh::MakeArchive("vokdata2k.mdb", dbBytes, now);
        const int headerSize = quint8(a[0]) | (quint8(a[1]) << 8);
        for (int at = headerSize + 8; at < a.size() - 1; at += 97)
            a[at] = char(0xFF);
        oneDisk(a);
    } else if (kind == "text") {
        oneDisk(vk::lzh::MakeArchive("vokdata2k.mdb", "顧客一覧のメモ", now));
    } else if (kind == "jet") {
        oneDisk(vk::lzh::MakeArchive("vokdata2k.mdb", QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(5000, 'j'), now));
    } else if (kind.startsWith("short")) {
        // A two-disk set of the data file with a part cut short.
        QByteArray random(1600000, Qt::Uninitialized);
        QRandomGenerator g(7);
        for (char& c : random)
            c = char(g.bounded(256));
        const QByteArray a = vk::lzh::MakeArchive("vokdata2k.mdb", dbBytes + random, now);
        QVERIFY(a.size() > 1440000 && a.size() < 2880000);
        QVERIFY(writeBytes(fdd->disk(1) + "vokctl", "VoamddNum = 2"));
        QByteArray first = a.left(1440000), second = a.mid(1440000);
        if (kind == "short last")
            second.chop(10);
        else
            first.chop(10);
        QVERIFY(writeBytes(fdd->disk(1) + "vok_d001", first));
        QVERIFY(writeBytes(fdd->disk(2) + "vok_d002", second));
    } else if (kind == "count 0") {
        QVERIFY(writeBytes(fdd->disk(1) + "vokctl", "VoamddNum = 0"));
    } else if (kind == "count 5000") {
        QVERIFY(writeBytes(fdd->disk(1) + "vokctl", "VoamddNum = 5000"));
    } else if (kind == "count 12") {
        QVERIFY(writeBytes(fdd->disk(1) + "vokctl", "Anzahl:     12 Disketten"));
    } else if (kind.startsWith("pipe")) {
        if (kind != "pipe vokctl")
            QVERIFY(writeBytes(fdd->disk(1) + "vokctl", "VoamddNum = 1"));
        QVERIFY(::mkfifo(QFile::encodeName(fdd->disk(1) + kind.mid(5)).constData(), 0644) == 0);
    }
    // A pipe is never opened to be read: it would wait for a writer for
    // ever (the guard gives it one after a while).
    std::optional<vktest::PipeGuard> pipe;
    if (kind.startsWith("pipe"))
        pipe.emplace(fdd->disk(1) + kind.mid(5));
    Hosyu* f = open();
    QVERIFY(f);
    const QByteArray before = fileBytes(DataFile);
    const QStringList content = dump(DataDB);
    // Retries and the question for twelve disks are cancelled; everything
    // else is OK.
    script([&](const MessageBoxCall& c) {
        if (c.text.contains("違います") || c.text.contains("読み込めませんでした。確認") || c.text.contains("12 枚です") ||
            c.text.contains("通常のファイルではありません"))
            return int(vk::dlg::vbCancel);
        return 0;
    });
    click(f, f->cmdFD読込);
    QVERIFY(!pipe || !pipe->unblocked());
    const QStringList texts = rec->texts();
    QVERIFY2(!texts.filter(shown).isEmpty(), qPrintable(texts.join("\n---\n")));
    QVERIFY(!texts.contains("読込が終了しました。"));
    QVERIFY2(englishIn(texts).isEmpty(), qPrintable(englishIn(texts)));
    QCOMPARE(fileBytes(DataFile), before);
    QCOMPARE(dump(DataDB), content);
    QVERIFY(!QFile::exists(DataFile + ".bak"));
    // The archive joined from the disks never stays in the data folder, also
    // when the restore is given up half-way.
    QVERIFY(!QFile::exists(DataDir + "vokdata.lzh"));
    if (kind == "folder" || kind == "crc" || kind == "short last") {
        // The archiver's error, then the failure instead of the closing notice.
        QVERIFY(texts.filter("[書庫解凍　エラー]").size() == 1);
        QVERIFY(texts.last().startsWith("フロッピーディスクから読み込めませんでした。データファイルは変更されていません。"));
        QCOMPARE(rec->messages.last().icon(), int(vk::dlg::vbExclamation));
    }
    if (kind == "text" || kind == "jet")
        QVERIFY(texts.filter("[書庫解凍 ＯＫ]").size() == 1);
}

// A restore onto a data file the program may not write is refused before
// anything is asked or unpacked, saying why, as a read-in is; the data file
// stays as it was, in use.
void TestHosyuFloppy::restoreOntoAReadOnlyDataFile()
{
    script();
    backup();
    QVERIFY(rec->texts().contains("保存が終了しました。"));
    const ReadOnlyDataFile readOnly;
    if (!readOnly.ok())
        QSKIP(qPrintable(readOnly.why));
    const QByteArray before = fileBytes(DataFile);
    const QStringList content = dump(DataDB);
    rec->clear();
    Hosyu* f = open();
    QVERIFY(f);
    click(f, f->cmdFD読込);
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(rec->last().title, kReadTitle);
    QCOMPARE(rec->last().icon(), int(vk::dlg::vbExclamation));
    QCOMPARE(rec->last().text, QString("フロッピーディスクから読み込めませんでした。データファイルは変更されていません。\n"
                                      "データファイル %1 に書き込めません。書き込みが禁止されています。")
                                  .arg(QDir::toNativeSeparators(DataFile)));
    QCOMPARE(fileBytes(DataFile), before);
    QCOMPARE(dump(DataDB), content);
    QVERIFY(!QFile::exists(DataDir + "vokdata.lzh"));
    QVERIFY(QDir(DataDir).entryList({"vokrestore-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

void TestHosyuFloppy::restoreRefusesOversizedSets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one-disk archive of 3 GB") << "big archive" << "大きさ（3221225472 バイト）が違います";
    QTest::newRow("part 2 of 3 GB") << "big part" << "大きさ（3221225472 バイト）が違います";
    QTest::newRow("archive unpacking to 2 GB") << "bomb" << "大きすぎて展開できません";
    QTest::newRow("archive unpacking far beyond its stated size") << "false size" << "大きさが違います";
    QTest::newRow("archive unpacking to more than the data folder takes") << "room" << "ディスクの空き容量が足りません。";
}

// Files of a set that no backup makes: refused before they take memory or
// fill the data folder, quickly, with the message of a damaged set; the
// data file stays as it was. Runs in a child with little address space to
// spare, whose peak memory is measured.
void TestHosyuFloppy::restoreRefusesOversizedSets()
{
    QFETCH(QString, kind);
    QFETCH(QString, shown);
    constexpr qint64 kPart = 1440000;
    if (kind == "big archive") {
        QVERIFY(writeBytes(fdd->disk(1) + "vokctl", "VoamddNum = 1"));
        QVERIFY(sparseFile(fdd->disk(1) + "vokdata.lzh", 3LL << 30));
    } else if (kind == "big part") {
        QVERIFY(writeBytes(fdd->disk(1) + "vokctl", "VoamddNum = 2"));
        QVERIFY(sparseFile(fdd->disk(1) + "vok_d001", kPart));
        QVERIFY(sparseFile(fdd->disk(2) + "vok_d002", 3LL << 30));
    } else {
        // 2,013,235,200 bytes; with little room in the data folder 33,553,920.
        const int blocks = kind == "room" ? 2 : 120;
        const qint64 real = qint64(blocks) * 65535 * 256;
        const QByteArray bomb = bombArchive(blocks, kind == "false size" ? 20000 : real);
        QVERIFY(bomb.size() < kPart);
        QVERIFY(writeBytes(fdd->disk(1) + "vokctl", "VoamddNum = 1"));
        QVERIFY(writeBytes(fdd->disk(1) + "vokdata.lzh", bomb));
    }
    if (kind == "room")
        vk::sys::setFreeSpaceHook([](const QString& folder) {
            return folder.startsWith(DataDir) ? qint64(8) << 20 : -1;
        });
    Hosyu* f = open();
    QVERIFY(f);
    const QByteArray before = fileBytes(DataFile);
    const qint64 folderBefore = folderBytes(DataDir);
    script([&](const MessageBoxCall& c) {
        if (c.text.contains("読み込めませんでした。確認"))
            return int(vk::dlg::vbCancel);
        return 0;
    });
    vktest::ChildRun run;
    const QStringList texts = boxesInChild([&] { f->RestoreVO(); }, &run, qint64(1) << 30);
    vk::sys::setFreeSpaceHook({});
    QVERIFY2(endedBadly(run).isEmpty(), qPrintable(endedBadly(run)));
    QVERIFY2(run.ms < 5000, qPrintable(QString("%1 ms").arg(run.ms)));
    QVERIFY2(run.grownKb >= 0 && run.grownKb < 100 * 1024, qPrintable(QString("%1 kB more").arg(run.grownKb)));
    QVERIFY2(texts.filter("読み込めませんでした").size() == 1, qPrintable(texts.join("\n---\n")));
    QVERIFY2(texts.filter(shown).size() >= 1, qPrintable(texts.join("\n---\n")));
    QVERIFY(!texts.contains("読込が終了しました。"));
    QVERIFY2(englishIn(texts).isEmpty(), qPrintable(englishIn(texts)));
    QCOMPARE(fileBytes(DataFile), before);
    QVERIFY(folderBytes(DataDir) < folderBefore + 4 * kPart);
    qInfo("refused in %.0f ms, memory rose by %lld kB at the most", run.ms, run.grownKb);
}

void TestHosyuFloppy::fullDiskToldAsFull_data()
{
    QTest::addColumn<qint64>("room");
    QTest::addColumn<bool>("earlierSet");
    QTest::addColumn<QString>("shown");
    const QString writing = "1/ 1枚目のフロッピーディスクの空きが足りないため保存できませんでした。確認してください。";
    QTest::newRow("empty disk, full at the check") << qint64(2) << false
                                                   << "フロッピーディスクがいっぱいです。確認してください。";
    QTest::newRow("earlier backup, full at the check") << qint64(2) << true << writing;
    QTest::newRow("earlier backup, full while writing") << qint64(1024) << true << writing;
}

// A disk that fills (a limit of the file size, as a full disk fails a
// write) is told as full, not as write-protected, and the backup already on
// it stays whole.
void TestHosyuFloppy::fullDiskToldAsFull()
{
    QFETCH(qint64, room);
    QFETCH(bool, earlierSet);
    QFETCH(QString, shown);
    QByteArray oldArchive;
    if (earlierSet) {
        script();
        backup();
        QCOMPARE(rec->texts().last(), QString("保存が終了しました。"));
        oldArchive = fileBytes(fdd->disk(1) + "vokdata.lzh");
        QVERIFY(vktest::DataExec("delete from 顧客マスタ"));
        rec->clear();
    }
    Hosyu* f = open();
    int failed = 0;
    script([&](const MessageBoxCall& c) {
        if (diskAskedFor(c.text) == 1 && failed == 0)
            limitFileSize(room);
        if (c.text.contains("いっぱい") || c.text.contains("空きが足りない") || c.text.contains("できませんでした") ||
            c.text.contains("書き込み可能ではありません"))
            return ++failed == 1 ? int(vk::dlg::vbOK) : int(vk::dlg::vbCancel);
        return 0;
    });
    vktest::ChildRun run;
    const QStringList texts = boxesInChild(
        [&] {
            f->FDDBuckUp(f);
            limitFileSize(qint64(RLIM_INFINITY));
        },
        &run);
    QVERIFY2(endedBadly(run).isEmpty(), qPrintable(endedBadly(run)));
    const QString all = texts.join("\n---\n");
    QVERIFY2(texts.count(shown) == 2, qPrintable(all));
    QVERIFY2(!all.contains("書き込み可能ではありません"), qPrintable(all));
    QVERIFY(!texts.contains("保存が終了しました。"));
    QVERIFY2(englishIn(texts).isEmpty(), qPrintable(englishIn(texts)));
    // The backup made before is on the disk as it was; nothing else is.
    if (earlierSet) {
        QCOMPARE(fdd->files(1), (QStringList{"vokctl", "vokdata.lzh"}));
        QCOMPARE(fileBytes(fdd->disk(1) + "vokctl"), QByteArray("VoamddNum = 1"));
        QCOMPARE(fileBytes(fdd->disk(1) + "vokdata.lzh"), oldArchive);
    } else {
        QCOMPARE(fdd->files(1), QStringList());
    }
}

// The drive's folder is read from the work file's 管理 row whenever a backup
// or restore starts, not only at start-up.
void TestHosyuFloppy::floppyFolderReadAtEachRun()
{
    Hosyu* f = open();
    QVERIFY(f);
    const QString named = fdd->disk(7);
    QVERIFY(vktest::WorkExec("update 管理 set FDDPath = ?", {named}));
    // The disks stay where they are: nothing is put into the drive here.
    script([](const MessageBoxCall&) { return int(vk::dlg::vbOK); });
    click(f, f->cmdFD書込);
    QCOMPARE(rec->texts().last(), QString("保存が終了しました。"));
    QCOMPARE(fdd->files(7), (QStringList{"vokctl", "vokdata.lzh"}));

    const QStringList saved = dump(DataDB);
    QVERIFY(vktest::DataExec("delete from 見積書"));
    vk::sys::SetDriveFolder('a', fdd->disk(8));  // what an earlier setting left
    rec->clear();
    click(f, f->cmdFD読込);
    QCOMPARE(rec->texts().last(), QString("読込が終了しました。"));
    QCOMPARE(dump(DataDB), saved);
}

void TestHosyuFloppy::earlierBackupGoesOnlyWhenTold_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("userFile");  // the disk also holds a file of the user's, which the user lets go
    QTest::newRow("agreed") << int(vk::dlg::vbOK) << false;
    QTest::newRow("refused") << int(vk::dlg::vbCancel) << false;
    QTest::newRow("agreed, after the user's file went") << int(vk::dlg::vbOK) << true;
    QTest::newRow("refused, after the user's file went") << int(vk::dlg::vbCancel) << true;
}

// A disk without room for the new files beside the earlier backup: the
// user is told that the earlier backup goes before anything is deleted;
// Cancel keeps it and asks for a disk again.
void TestHosyuFloppy::earlierBackupGoesOnlyWhenTold()
{
    QFETCH(int, answer);
    QFETCH(bool, userFile);
    Hosyu* f = open();
    QVERIFY(f);
    script();
    click(f, f->cmdFD書込);
    QCOMPARE(rec->texts().last(), QString("保存が終了しました。"));
    Disks earlier = readDisks(*fdd, 1);
    if (userFile)
        QVERIFY(writeBytes(fdd->disk(1) + "memo.txt", "もういらないメモ"));
    QVERIFY(vktest::DataExec("update 顧客マスタ set 顧客名 = '新しい名前' where code = 1"));
    const QStringList newDump = dump(DataDB);

    const QString question = "1/ 1枚目のフロッピーディスクの空きが足りないため、前回保存したデータを削除してから保存します。よろしいですか。";
    vk::sys::setFreeSpaceHook([this](const QString& folder) {
        return folder.startsWith(fdd->root.path()) ? qint64(4096) : -1;
    });
    rec->clear();
    int asked = 0;
    bool keptWhenAsked = false;
    script([&](const MessageBoxCall& c) {
        if (c.text == question) {
            ++asked;
            keptWhenAsked = readDisks(*fdd, 1) == earlier;
            return answer;
        }
        if (diskAskedFor(c.text) && asked > 0)
            return int(vk::dlg::vbCancel);  // no other disk at hand
        return 0;  // the user's file may go
    });
    click(f, f->cmdFD書込);
    vk::sys::setFreeSpaceHook({});
    const QStringList texts = rec->texts();
    QCOMPARE(asked, 1);
    QVERIFY(keptWhenAsked);
    QCOMPARE(texts.filter("バックアップ以外のファイル").size(), userFile ? 1 : 0);
    const MessageBoxCall& box = rec->messages.at(texts.indexOf(question));
    QCOMPARE(box.title, kCheckTitle);
    QVERIFY(box.okCancel());
    QCOMPARE(box.icon(), int(vk::dlg::vbExclamation));
    if (answer == vk::dlg::vbOK) {
        QCOMPARE(texts.last(), QString("保存が終了しました。"));
        QCOMPARE(fdd->files(1), (QStringList{"vokctl", "vokdata.lzh"}));
        QCOMPARE(unpackedDump(fdd->disk(1) + "vokdata.lzh", fdd->root.filePath("unpacked.mdb")), newDump);
    } else {
        QCOMPARE(texts.last(), QString("1/ 1枚目のフロッピーディスクをセットしてください。"));
        QVERIFY(readDisks(*fdd, 1) == earlier);
    }
}

void TestHosyuFloppy::backupDiesAtEachStep_data()
{
    QTest::addColumn<int>("earlierDisks");
    QTest::addColumn<int>("newDisks");
    QTest::addColumn<bool>("killed");  // a real SIGKILL of a child, or the step fails here
    QTest::newRow("one disk over one, killed") << 1 << 1 << true;
    QTest::newRow("one disk over one, failing") << 1 << 1 << false;
    QTest::newRow("one disk over two, killed") << 2 << 1 << true;
    QTest::newRow("two disks over two, killed") << 2 << 2 << true;
}

// A backup that dies or fails at any step of its work leaves on each disk
// either the files of the earlier backup whole or its own whole, never
// neither; the data file is untouched; the next backup goes through and
// leaves nothing of the dead one behind.
void TestHosyuFloppy::backupDiesAtEachStep()
{
    QFETCH(int, earlierDisks);
    QFETCH(int, newDisks);
    QFETCH(bool, killed);
    if (earlierDisks > 1) {
        QVERIFY(addTwoDisksOfData());
    }
    Hosyu* f = open();
    QVERIFY(f);
    script();
    click(f, f->cmdFD書込);
    QCOMPARE(rec->texts().last(), QString("保存が終了しました。"));
    QCOMPARE(fdd->files(1).size(), 2);
    QCOMPARE(fdd->files(2).isEmpty(), earlierDisks == 1);
    const Disks earlier = readDisks(*fdd, 2);
    const QStringList oldDump = dump(DataDB);
    if (newDisks < earlierDisks)
        QVERIFY(vktest::DataExec("delete from 顧客マスタ where code >= 1000"));
    else
        QVERIFY(vktest::DataExec("update 顧客マスタ set 顧客名 = '新しい名前' where code = 1"));
    const QStringList newDump = dump(DataDB);
    const QByteArray dataFile = fileBytes(DataFile);
    const QString scratch = fdd->root.filePath("unpacked.mdb");

    // Only disk prompts are answered OK; any other question ends the run.
    script([&](const MessageBoxCall& c) {
        if (c.okCancel() && !diskAskedFor(c.text) && !c.text.contains("準備してださい"))
            return int(vk::dlg::vbCancel);
        return 0;
    });
    // Every state a run starts from is the same: the earlier set on the
    // disks, nothing of a backup in the data folder.
    auto reset = [&] {
        writeDisks(*fdd, earlier);
        for (const QString& name : QDir(DataDir).entryList({"vok*"}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            if (!name.startsWith("VokData2K", Qt::CaseInsensitive) && !name.startsWith("VokWork2K", Qt::CaseInsensitive)) {
                QDir(DataDir + name).removeRecursively();
                QFile::remove(DataDir + name);
            }
        rec->clear();
    };
    // The steps of a whole run; in the runs with several disks only those
    // on the disks (the rest is the same as with one disk).
    reset();
    StepLog log(fdd->root.filePath("steps"));
    const vktest::ChildRun listing = vktest::RunInChild([&] {
        log.record();
        f->FDDBuckUp(f);
        log.save();
        return 0;
    });
    QVERIFY2(endedBadly(listing).isEmpty(), qPrintable(endedBadly(listing)));
    QStringList steps = log.load();
    const int total = steps.size();
    QVERIFY2(total >= 10, qPrintable(steps.join("\n")));

    // Disk k as the earlier set left it, or as the new set has it.
    auto checkDisk = [&](int k) -> QString {
        const QMap<QString, QByteArray>& was = earlier[k - 1];
        bool same = !was.isEmpty();
        for (auto it = was.begin(); it != was.end(); ++it)
            same = same && fileBytes(fdd->disk(k) + it.key()) == it.value();
        if (same)
            return {};
        if (newDisks == 1) {
            if (k == 1 && fileBytes(fdd->disk(1) + "vokctl") == "VoamddNum = 1" &&
                unpackedDump(fdd->disk(1) + "vokdata.lzh", scratch) == newDump)
                return {};
            if (k > 1 && was.isEmpty())
                return {};
        } else {
            const QString part = QString("vok_d%1").arg(k, 3, 10, QLatin1Char('0'));
            if ((k > 1 || fileBytes(fdd->disk(1) + "vokctl") == "VoamddNum = 2") &&
                fileBytes(fdd->disk(k) + part) == fileBytes(DataDir + part))
                return {};
        }
        return QString("disk %1 holds neither set whole: %2").arg(k).arg(fdd->files(k).join(", "));
    };

    int tried = 0;
    for (int i = 0; i < total; ++i) {
        if (earlierDisks > 1 && !steps.at(i).contains(fdd->root.path()))
            continue;
        ++tried;
        reset();
        const QString at = QString("step %1 of %2: %3").arg(i + 1).arg(total).arg(steps.at(i));
        if (killed) {
            const vktest::ChildRun run = vktest::RunInChild([&] {
                int n = 0;
                vk::sys::setWorkPointHook([&](const QString&) {
                    if (n++ == i)
                        ::raise(SIGKILL);
                    return true;
                });
                f->FDDBuckUp(f);
                return 0;
            });
            QVERIFY2(run.signal == SIGKILL, qPrintable(at));
            // The program starts again.
            vk::Forms::unloadAll();
            QString err;
            QVERIFY2(StartupSystem(data->places(), &err), qPrintable(at + "\n" + err));
            f = open();
            QVERIFY(f);
        } else {
            int n = 0;
            vk::sys::setWorkPointHook([&](const QString&) { return n++ != i; });
            f->FDDBuckUp(f);
            vk::sys::setWorkPointHook({});
            // Told as done only with the new set on the disk whole.
            if (rec->texts().contains("保存が終了しました。"))
                QVERIFY2(fileBytes(fdd->disk(1) + "vokctl") == "VoamddNum = 1" &&
                             unpackedDump(fdd->disk(1) + "vokdata.lzh", scratch) == newDump,
                         qPrintable(at));
        }
        for (int k = 1; k <= 2; ++k) {
            const QString wrong = checkDisk(k);
            QVERIFY2(wrong.isEmpty(), qPrintable(at + "\n" + wrong));
        }
        QVERIFY2(fileBytes(DataFile) == dataFile, qPrintable(at));
        // Nothing of the run is left in the data folder but the parts of a
        // set of several disks.
        for (const QString& left :
             QDir(DataDir).entryList({"vokbackup-*", "vokdata.lzh*", "vokctl*"}, QDir::AllEntries | QDir::NoDotAndDotDot))
            QFAIL(qPrintable(at + ": " + left + " left"));

        // Again, through to the end: the new set, and nothing else.
        rec->clear();
        f->FDDBuckUp(f);
        QVERIFY2(rec->texts().contains("保存が終了しました。"), qPrintable(at + "\n" + rec->texts().join("\n")));
        if (newDisks == 1) {
            QCOMPARE(fdd->files(1), (QStringList{"vokctl", "vokdata.lzh"}));
            QVERIFY2(unpackedDump(fdd->disk(1) + "vokdata.lzh", scratch) == newDump, qPrintable(at));
        } else {
            QCOMPARE(fdd->files(1), (QStringList{"vok_d001", "vokctl"}));
            QCOMPARE(fdd->files(2), QStringList{"vok_d002"});
        }
        for (int k = 1; k <= newDisks; ++k)
            QVERIFY2(checkDisk(k).isEmpty() || newDisks == 1, qPrintable(at));
        for (const char* left : {"vokdata.lzh", "vokctl", "vokdata.lzh.new"})
            QVERIFY2(!QFile::exists(DataDir + left), qPrintable(at + ": " + QString(left)));
    }
    QVERIFY(tried >= 5);
    qInfo("%s: %d of %d steps tried", killed ? "killed" : "failing", tried, total);
}

// A restore killed at any step of its work, the swap of the data file
// included: after a start of the program the data file holds either the
// data as it was or the data of the set, whole, and nothing of the dead run
// is left; the next restore goes through.
void TestHosyuFloppy::restoreDiesAtEachStep()
{
    Hosyu* f = open();
    QVERIFY(f);
    script();
    click(f, f->cmdFD書込);
    QCOMPARE(rec->texts().last(), QString("保存が終了しました。"));
    const QStringList saved = dump(DataDB);
    QVERIFY(vktest::DataExec("delete from 見積書"));
    const QStringList changed = dump(DataDB);

    // The steps of a whole run (which reads the set in), then the data
    // changed again.
    rec->clear();
    StepLog log(fdd->root.filePath("steps"));
    log.record();
    f->RestoreVO();
    vk::sys::setWorkPointHook({});
    QCOMPARE(rec->texts().last(), QString("読込が終了しました。"));
    QVERIFY(vktest::DataExec("delete from 見積書"));
    log.save();
    const QStringList steps = log.load();
    QVERIFY2(steps.size() >= 8, qPrintable(steps.join("\n")));

    int replaced = 0;
    for (int i = 0; i < steps.size(); ++i) {
        const QString at = QString("step %1 of %2: %3").arg(i + 1).arg(steps.size()).arg(steps.at(i));
        f = open();
        QVERIFY(f);
        rec->clear();
        const vktest::ChildRun run = vktest::RunInChild([&] {
            int n = 0;
            vk::sys::setWorkPointHook([&](const QString&) {
                if (n++ == i)
                    ::raise(SIGKILL);
                return true;
            });
            f->RestoreVO();
            return 0;
        });
        QVERIFY2(run.signal == SIGKILL, qPrintable(at));
        // The program starts again.
        vk::Forms::unloadAll();
        QString err;
        QVERIFY2(StartupSystem(data->places(), &err), qPrintable(at + "\n" + err));
        const QStringList now = dump(DataDB);
        QVERIFY2(now == changed || now == saved, qPrintable(at));
        for (const QString& left : QDir(DataDir).entryList({"vokrestore-*", "vokdata.lzh", "*.new"}))
            QFAIL(qPrintable(at + ": " + left + " left"));
        if (now == saved) {
            ++replaced;
            QVERIFY(vktest::DataExec("delete from 見積書"));
        }
    }
    QVERIFY(replaced >= 1);
    // And once more, through to the end.
    f = open();
    QVERIFY(f);
    rec->clear();
    f->RestoreVO();
    QCOMPARE(rec->texts().last(), QString("読込が終了しました。"));
    QCOMPARE(dump(DataDB), saved);
    QVERIFY(!QFile::exists(DataDir + "vokdata.lzh"));
    qInfo("restore killed at %lld steps, %d of them after the data file was replaced", qlonglong(steps.size()),
          replaced);
}


void TestHosyuFloppy::driveFolderOfTheProgramRefused_data()
{
    QTest::addColumn<QString>("folder");  // what 管理.FDDPath names
    QTest::addColumn<bool>("restore");
    QTest::newRow("backup into the data folder") << "data" << false;
    QTest::newRow("restore from the data folder") << "data" << true;
    QTest::newRow("backup into the data folder, spelt another way") << "data-link" << false;
    QTest::newRow("backup into the postal dictionary's folder") << "dictionary" << false;
    QTest::newRow("restore from the postal dictionary's folder") << "dictionary" << true;
    // The same folders reached through a second mount, and the folders of
    // the program itself.
    QTest::newRow("backup into the data folder mounted a second time") << "data-mount" << false;
    QTest::newRow("restore from the data folder mounted a second time") << "data-mount" << true;
    QTest::newRow("backup into the lookup folder") << "lookup" << false;
    QTest::newRow("backup into the lookup folder mounted a second time") << "lookup-mount" << false;
    QTest::newRow("backup into the program's folder") << "program" << false;
    // A folder holding a file the program writes (its output sent there),
    // and the home folder itself (HOME set to a folder of the test's own).
    QTest::newRow("backup into a folder holding the program's output") << "output" << false;
    QTest::newRow("backup into the home folder") << "home" << false;
    QTest::newRow("restore from the home folder") << "home" << true;
}

// A drive folder that is the data folder, or holds a file the program has
// open, is refused before anything is written or deleted there, whatever
// the user answers; the message names the setting.
void TestHosyuFloppy::driveFolderOfTheProgramRefused()
{
    QFETCH(QString, folder);
    QFETCH(bool, restore);
    QString drive = DataDir;
    // The lookup libraries in the program's own lookup folder.
    const QString programDir = data->places().programDir;
    const QString lookup = programDir + "/lookup/";
    QVERIFY(QDir().mkpath(lookup));
    for (const QString& name : QDir(VOK_LOOKUP_DIR).entryList({"*.so"}, QDir::Files))
        QVERIFY(QFile::copy(QString(VOK_LOOKUP_DIR) + "/" + name, lookup + name));
    QVERIFY(!QDir(lookup).isEmpty());
    vk::com::SetLookupFolder(lookup);
    const auto lookupBack = qScopeGuard([] { vk::com::SetLookupFolder({}); });
    QString mounted;
    const auto unmount = qScopeGuard([&] {
        if (!mounted.isEmpty())
            vktest::Unmount(mounted);
    });
    if (folder.endsWith("-mount")) {
        QString why;
        if (!vktest::PrivateMounts(&why))
            QSKIP(qPrintable(why));
        drive = fdd->root.filePath("mounted/");
        QVERIFY(QDir().mkpath(drive));
        QVERIFY(vktest::BindMount(folder == "data-mount" ? DataDir : lookup, drive));
        mounted = drive;
        QVERIFY(QFile::exists(drive + (folder == "data-mount" ? "VokData2K.mdb" : "PrjPostFind.so")));
    } else if (folder == "lookup") {
        drive = lookup;
    } else if (folder == "program") {
        drive = programDir + "/";
    }
    if (folder == "data-link") {
        drive = fdd->root.filePath("link-to-data");
        QVERIFY(QFile::link(QDir::cleanPath(DataDir), drive));
    } else if (folder == "dictionary") {
        drive = fdd->disk(1);
        YubinFile = drive + "yubin2000.mdb";
        QVERIFY(vktest::MakeYubinFile(YubinFile, {{"1000001", "東京都", "千代田区", "千代田"}}));
        // An earlier backup on the same disk, for the restore to find.
        QVERIFY(writeBytes(drive + "vokctl", "VoamddNum = 1"));
    }
    int output = -1;
    const auto closeOutput = qScopeGuard([&] {
        if (output >= 0)
            ::close(output);
    });
    if (folder == "output") {
        drive = fdd->disk(1);
        output = ::open(QFile::encodeName(drive + "vok.log").constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        QVERIFY(output >= 0);
        QCOMPARE(::write(output, "PrjVok: started\n", 16), ssize_t(16));
    }
    const QByteArray homeBefore = qgetenv("HOME");
    const auto homeBack = qScopeGuard([&] { qputenv("HOME", homeBefore); });
    if (folder == "home") {
        drive = fdd->root.filePath("home/");
        QVERIFY(QDir().mkpath(drive));
        QVERIFY(writeBytes(drive + "見積メモ.txt", "大事なメモ"));
        QVERIFY(writeBytes(drive + "vokctl", "VoamddNum = 1"));
        qputenv("HOME", QFile::encodeName(drive));
    }
    QVERIFY(vktest::WorkExec("update 管理 set FDDPath = ?", {drive}));
    auto snapshot = [&] {
        QMap<QString, QByteArray> files;
        for (const QString& dir : {DataDir, drive})
            for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden))
                if (!name.endsWith("-wal") && !name.endsWith("-shm"))  // the work file's log, written as it runs
                    files[dir + name] = fileBytes(dir + name);
        return files;
    };
    const auto before = snapshot();
    QVERIFY(!before.isEmpty());
    const QStringList saved = dump(DataDB);
    Hosyu* f = open();
    QVERIFY(f);
    // Every question answered yes (a work that keeps asking is stopped).
    rec->onMessage = [this](const MessageBoxCall& c) {
        if (rec->messages.size() > 20)
            return int(vk::dlg::vbCancel);
        return c.yesNo() ? int(vk::dlg::vbYes) : int(vk::dlg::vbOK);
    };
    click(f, restore ? f->cmdFD読込 : f->cmdFD書込);
    const QStringList texts = rec->texts();
    QVERIFY2(texts.size() == 1, qPrintable(texts.join("\n---\n")));
    QVERIFY2(texts.first().startsWith("フロッピーディスクの場所 ") && texts.first().contains("FDDPath") &&
                 texts.first().contains(QDir::toNativeSeparators(WorkFile)),
             qPrintable(texts.first()));
    QCOMPARE(rec->messages.first().title, restore ? kReadTitle : kSaveTitle);
    QVERIFY(snapshot() == before);
    QCOMPARE(dump(DataDB), saved);
    // The program starts again on its data as it was.
    vk::Forms::unloadAll();
    QString err, notice;
    QVERIFY2(StartupSystem(data->places(), &err, &notice), qPrintable(err));
    QVERIFY2(notice.isEmpty(), qPrintable(notice));
    QCOMPARE(dump(DataDB), saved);
}

// A copy of the data folder's lock file on a disk names this very
// program, yet the disk is not the data folder: the backup goes on.
void TestHosyuFloppy::copyOfTheLockFileIsNoDataFolder()
{
    QVERIFY(QFile::copy(DataFolderLockFile(DataDir), fdd->disk(1) + "PrjVok.lock"));
    QVERIFY(vktest::WorkExec("update 管理 set FDDPath = ?", {fdd->disk(1)}));
    Hosyu* f = open();
    QVERIFY(f);
    script();
    click(f, f->cmdFD書込);
    const QStringList texts = rec->texts();
    QVERIFY2(texts.last() == "保存が終了しました。", qPrintable(texts.join("\n---\n")));
    QCOMPARE(fdd->files(1), (QStringList{"vokctl", "vokdata.lzh"}));
    QVERIFY(QFile::exists(DataFolderLockFile(DataDir)));
}

void TestHosyuFloppy::diskTooSmallKeepsWhatIsOnIt_data()
{
    QTest::addColumn<bool>("userFile");  // a file of the user's on the disk too
    QTest::newRow("the earlier backup") << false;
    QTest::newRow("the earlier backup and a file of the user's") << true;
}

// A disk that cannot take the new set even once everything on it is gone:
// nothing on it is deleted (neither the earlier backup nor the user's
// files), the user is told that the disk is too small, and may set
// another.
void TestHosyuFloppy::diskTooSmallKeepsWhatIsOnIt()
{
    QFETCH(bool, userFile);
    script();
    backup();
    QCOMPARE(rec->texts().last(), QString("保存が終了しました。"));
    if (userFile)
        QVERIFY(writeBytes(fdd->disk(1) + "memo.txt", "大事なメモ"));
    const Disks earlier = readDisks(*fdd, 1);
    // The data grows by what does not pack: the new archive is larger than
    // everything on the disk, and the disk has no free room.
    QVERIFY(addBulk(40, 1600));
    vk::sys::setFreeSpaceHook([this](const QString& folder) {
        return folder.startsWith(fdd->root.path()) ? qint64(0) : -1;
    });
    rec->clear();
    int tooSmall = 0;
    script([&](const MessageBoxCall& c) {
        if (c.text.contains("容量が足りないため保存できません")) {
            ++tooSmall;
            return int(vk::dlg::vbCancel);  // no other disk at hand
        }
        return c.yesNo() ? int(vk::dlg::vbYes) : 0;  // anything else: yes
    });
    backup();
    vk::sys::setFreeSpaceHook({});
    const QStringList texts = rec->texts();
    QCOMPARE(tooSmall, 1);
    const QString told = texts.filter("容量が足りない").value(0);
    QCOMPARE(told, QString("1/ 1枚目のフロッピーディスクは容量が足りないため保存できません。"
                           "前回保存したデータとほかのファイルはそのまま残します。\n空きのあるフロッピーディスクをセットしてください。"));
    QVERIFY2(texts.filter("削除").isEmpty(), qPrintable(texts.join("\n---\n")));
    QVERIFY(!texts.contains("保存が終了しました。"));
    QVERIFY(readDisks(*fdd, 1) == earlier);
}

void TestHosyuFloppy::splitBackupEndedEarly_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("told");  // the disks lost their earlier backup: the user hears so
    QTest::newRow("cancelled at disk 1") << "cancel-1" << false;
    QTest::newRow("cancelled at disk 2") << "cancel-2" << true;
    QTest::newRow("disk 2 cannot be written, given up") << "fail-2" << true;
    QTest::newRow("killed at disk 2") << "kill-2" << true;
}

// A backup of two disks that ends after disk 1 was written: disk 1 holds a
// part of a set that can never be restored. The user is told at once, or,
// when the program died, at the next start.
void TestHosyuFloppy::splitBackupEndedEarly()
{
    QFETCH(QString, how);
    QFETCH(bool, told);
    QVERIFY(addTwoDisksOfData());
    script();
    backup();
    QCOMPARE(rec->texts().last(), QString("保存が終了しました。"));
    QCOMPARE(rec->texts().at(1), QString("2 枚のフロッピーディスクを準備してださい。"));
    QVERIFY(vktest::DataExec("update 顧客マスタ set 顧客名 = '新しい名前' where code = 1"));
    const QString unfinished = UnfinishedBackupText();
    const int stopAt = how.endsWith("1") ? 1 : 2;
    rec->clear();
    script([&](const MessageBoxCall& c) {
        if (diskAskedFor(c.text) == stopAt) {
            if (how.startsWith("cancel"))
                return int(vk::dlg::vbCancel);
            if (how.startsWith("kill"))
                ::raise(SIGKILL);
            fdd->insert(stopAt);
            vk::sys::setWorkPointHook([](const QString& p) { return !p.contains("vok_d002.new"); });
            return int(vk::dlg::vbOK);
        }
        if (c.text.contains("保存できませんでした"))
            return int(vk::dlg::vbCancel);
        return 0;
    });
    Hosyu* f = open();
    QVERIFY(f);
    if (how.startsWith("kill")) {
        const vktest::ChildRun run = vktest::RunInChild([&] {
            f->FDDBuckUp(f);
            return 0;
        });
        QCOMPARE(run.signal, SIGKILL);
        // The next start tells, once.
        vk::Forms::unloadAll();
        QString err, notice;
        QVERIFY2(StartupSystem(data->places(), &err, &notice), qPrintable(err));
        QCOMPARE(notice, unfinished);
        // Until the user has seen it, every start tells it again.
        QVERIFY2(StartupSystem(data->places(), &err, &notice), qPrintable(err));
        QCOMPARE(notice, unfinished);
        NoticesShown();
        QVERIFY2(StartupSystem(data->places(), &err, &notice), qPrintable(err));
        QVERIFY2(notice.isEmpty(), qPrintable(notice));
        return;
    }
    click(f, f->cmdFD書込);
    vk::sys::setWorkPointHook({});
    const QStringList texts = rec->texts();
    QVERIFY(!texts.contains("保存が終了しました。"));
    QCOMPARE(texts.count(unfinished), told ? 1 : 0);
    if (told) {
        QCOMPARE(texts.last(), unfinished);
        QCOMPARE(rec->messages.last().title, kSaveTitle);
    }
    // Told now, not again at the next start.
    vk::Forms::unloadAll();
    QString err, notice;
    QVERIFY2(StartupSystem(data->places(), &err, &notice), qPrintable(err));
    QVERIFY2(notice.isEmpty(), qPrintable(notice));
}

void TestHosyuFloppy::linksOnTheDriveNeverFollowed_data()
{
    QTest::addColumn<int>("disks");
    QTest::addColumn<bool>("dangling");  // links to nothing in the data folder, or to the user's files elsewhere
    QTest::newRow("one disk, dangling links into the data folder") << 1 << true;
    QTest::newRow("one disk, links to the user's files") << 1 << false;
    QTest::newRow("two disks, dangling links into the data folder") << 2 << true;
    QTest::newRow("two disks, links to the user's files") << 2 << false;
}

// A removable disk can hold anything: here a link at every name a backup
// writes on it (the set's files, their names while written, the drive
// check's probe). None is written through: nothing outside the drive
// folder appears or changes, the disks hold the set and nothing else, and
// the set is whole (lha reads it, the restore takes it in).
void TestHosyuFloppy::linksOnTheDriveNeverFollowed()
{
    QFETCH(int, disks);
    QFETCH(bool, dangling);
    if (disks > 1) {
        QVERIFY(addTwoDisksOfData());
    }
    const QStringList saved = dump(DataDB);
    const QString outside = fdd->root.filePath("outside/");
    QVERIFY(QDir().mkpath(outside));
    const QStringList names = {"vokctl",   "vokctl.new",   "vokdata.lzh", "vokdata.new",
                               "vok_d001", "vok_d001.new", "vok_d002",    "vok_d002.new",
                               vk::sys::WriteProbeName(::getpid())};
    QStringList targets;
    for (int k = 1; k <= disks; ++k) {
        for (const QString& name : names) {
            QString target = QString("%1-%2.planted").arg(k).arg(name);
            if (!dangling)
                target = outside + target;
            else if (k == 1 && name == "vokdata.new")
                target = DataDir + "VokData2K.mdb-journal";  // the next start would remove it
            else if (k == 1 && name == "vokctl.new")
                target = DataDir + "planted";
            else
                target = DataDir + target;
            if (!dangling)
                QVERIFY(writeBytes(target, "利用者のファイル " + target.toUtf8()));
            QVERIFY(QFile::link(target, fdd->disk(k) + name));
            targets << target;
        }
    }
    auto outsideFiles = [&] {
        QMap<QString, QByteArray> m;
        for (const QString& name : QDir(outside).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
            m[name] = fileBytes(outside + name);
        return m;
    };
    const auto outsideBefore = outsideFiles();
    const QStringList dataBefore = QDir(DataDir).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);

    script();
    backup();
    const QStringList texts = rec->texts();
    QVERIFY2(texts.last() == "保存が終了しました。", qPrintable(texts.join("\n---\n")));
    // Nothing outside the drive folder appeared or changed (the parts of a
    // set of several disks stay in the data folder, as always).
    QVERIFY(outsideFiles() == outsideBefore);
    if (dangling)
        for (const QString& target : targets)
            QVERIFY2(!QFileInfo::exists(target), qPrintable(target));
    static const QRegularExpression part("^vok_d\\d{3}$");
    for (const QString& name : QDir(DataDir).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        QVERIFY2(dataBefore.contains(name) || (disks > 1 && part.match(name).hasMatch()), qPrintable(name));
    // The disks hold the set, as files of their own.
    const QList<QStringList> expected = disks == 1 ? QList<QStringList>{{"vokctl", "vokdata.lzh"}}
                                                   : QList<QStringList>{{"vok_d001", "vokctl"}, {"vok_d002"}};
    QByteArray archive;
    for (int k = 1; k <= disks; ++k) {
        const QString disk = fdd->disk(k);
        QCOMPARE(QDir(disk).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 expected.at(k - 1));
        for (const QString& name : expected.at(k - 1))
            QVERIFY2(!QFileInfo(disk + name).isSymLink(), qPrintable(disk + name));
        archive += fileBytes(disk + (disks == 1 ? "vokdata.lzh" : QString("vok_d00%1").arg(k)));
    }
    const QString joined = fdd->root.filePath("joined.lzh");
    QVERIFY(writeBytes(joined, archive));
    QVERIFY2(lhaTest(joined).contains("vokdata2k.mdb"), qPrintable(lhaTest(joined)));
    // And the restore takes it in.
    QVERIFY(vktest::DataExec("delete from 見積書"));
    rec->clear();
    Hosyu* f = qobject_cast<Hosyu*>(vk::Forms::get("Hosyu"));
    click(f, f->cmdFD読込);
    QCOMPARE(rec->texts().last(), QString("読込が終了しました。"));
    QCOMPARE(dump(DataDB), saved);
}

void TestHosyuFloppy::doneOnlyWithTheSetReadBack_data()
{
    QTest::addColumn<int>("disks");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("shown");
    const QString notKept = "の書込みを確認できません。";
    QTest::newRow("one disk: the archive changes on the disk once written") << 1 << "disk" << notKept;
    QTest::newRow("two disks: part 2 on the disk turns into a link") << 2 << "link" << notKept;
    QTest::newRow("two disks: part 2 in the data folder damaged before its disk") << 2 << "part"
                                                                                  << "フロッピーディスクに保存したデータを確認できません。";
}

// Told done only once the disks give the set back whole: each file on a
// disk read back at its name (never through a link) as it was written, and
// the archive joined from what the disks gave back read through to its CRC.
// A disk that does not keep what was written, or a part damaged before it
// went onto its disk, is told, and the set told unfinished.
void TestHosyuFloppy::doneOnlyWithTheSetReadBack()
{
    QFETCH(int, disks);
    QFETCH(QString, fault);
    QFETCH(QString, shown);
    if (disks > 1) {
        QVERIFY(addTwoDisksOfData());
    }
    const QString name = disks == 1 ? "vokdata.lzh" : "vok_d002";
    const QString disk = fdd->disk(disks);
    // After the file took its name on the last disk, before the folder's flush.
    bool renamed = false, done = false;
    vk::sys::setWorkPointHook([&](const QString& point) {
        if (point.startsWith("rename " + disk) && point.endsWith(" " + disk + name))
            renamed = true;
        else if (renamed && !done && point.startsWith("sync folder ")) {
            done = true;
            if (fault == "disk") {
                flipByte(disk + name, QFileInfo(disk + name).size() / 2);
            } else if (fault == "link") {
                QFile::remove(disk + name);
                QFile::link(DataDir + name, disk + name);
            }
        }
        return true;
    });
    script([&](const MessageBoxCall& c) {
        if (fault == "part" && diskAskedFor(c.text) == 2)
            done = flipByte(DataDir + name, 1000);
        if (c.text.contains("保存できませんでした"))
            return int(vk::dlg::vbCancel);
        return 0;
    });
    backup();
    vk::sys::setWorkPointHook({});
    QVERIFY(done);
    const QStringList texts = rec->texts();
    const QString all = texts.join("\n---\n");
    QVERIFY2(!texts.contains("保存が終了しました。"), qPrintable(all));
    QVERIFY2(all.contains(shown), qPrintable(all));
    QCOMPARE(texts.last(), UnfinishedBackupText());
}

void TestHosyuFloppy::deletingQuestionsDefaultToCancel_data()
{
    QTest::addColumn<bool>("earlierSet");  // the disk holds an earlier backup, and has no room for both
    QTest::newRow("the user's files on the disk") << false;
    QTest::newRow("an earlier backup on a disk without room for both") << true;
}

// A question whose OK deletes files on the disk answered with Enter (its
// default button) deletes nothing.
void TestHosyuFloppy::deletingQuestionsDefaultToCancel()
{
    QFETCH(bool, earlierSet);
    if (earlierSet) {
        script();
        backup();
        QCOMPARE(rec->texts().last(), QString("保存が終了しました。"));
        QVERIFY(vktest::DataExec("update 顧客マスタ set 顧客名 = '新しい名前' where code = 1"));
        vk::sys::setFreeSpaceHook([this](const QString& folder) {
            return folder.startsWith(fdd->root.path()) ? qint64(4096) : -1;
        });
    } else {
        QVERIFY(writeBytes(fdd->disk(1) + "見積メモ.txt", "来週の見積"));
        QVERIFY(writeBytes(fdd->disk(1) + "請求書2024.xlsx", "請求書"));
    }
    const Disks before = readDisks(*fdd, 1);
    rec->clear();
    int deleting = 0;
    script([&](const MessageBoxCall& c) {
        if (c.text.contains("削除")) {
            ++deleting;
            return c.defaultAnswer();
        }
        if (diskAskedFor(c.text) && deleting > 0)
            return int(vk::dlg::vbCancel);  // no other disk at hand
        return 0;
    });
    backup();
    vk::sys::setFreeSpaceHook({});
    QCOMPARE(deleting, 1);
    QVERIFY(readDisks(*fdd, 1) == before);
    QVERIFY(!rec->texts().contains("保存が終了しました。"));
}

void TestHosyuFloppy::lastFlushOfABackupRefused_data()
{
    QTest::addColumn<int>("disks");
    QTest::newRow("one disk") << 1;
    QTest::newRow("two disks") << 2;
}

// The flush of the data folder after the unfinished mark went is the last
// step of a backup; refused, it is told as every refused flush is, not
// "done" alone.
void TestHosyuFloppy::lastFlushOfABackupRefused()
{
    QFETCH(int, disks);
    if (disks > 1) {
        QVERIFY(addTwoDisksOfData());
    }
    const QString mark = UnfinishedBackupMark(DataDir);
    bool removed = false;
    int refused = 0;
    vk::sys::setWorkPointHook([&](const QString& point) {
        if (point == "remove " + mark)
            removed = true;
        else if (removed && point.startsWith("sync folder ")) {
            ++refused;
            return false;
        }
        return true;
    });
    script();
    backup();
    vk::sys::setWorkPointHook({});
    QCOMPARE(refused, 1);
    const QStringList texts = rec->texts();
    QCOMPARE(texts.last(), QString("保存が終了しました。\nフォルダ %1 の変更をディスクに書き込めたか確認できません"
                                   "（停電などのときに失われるおそれがあります）。ディスクに書き込めませんでした。")
                               .arg(QDir::toNativeSeparators(QDir::cleanPath(DataDir))));
    QCOMPARE(rec->messages.last().icon(), int(vk::dlg::vbExclamation));
    QCOMPARE(fdd->files(1), disks == 1 ? QStringList({"vokctl", "vokdata.lzh"}) : QStringList({"vok_d001", "vokctl"}));
}

QTEST_MAIN(TestHosyuFloppy)
#include "tst_hosyu_floppy.moc"
