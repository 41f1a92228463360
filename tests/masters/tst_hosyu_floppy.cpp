// The floppy backup and restore of the maintenance screen. Each disk is a
// folder; the script that answers the prompts puts disk k into the drive
// when it is asked for.
#include "common/HosyuFixture.h"
#include "core/DataFileSwap.h"
#include "core/Startup.h"
#include "platform/lzh/Lzh.h"
#include "platform/sys/Sys.h"

#include <QDir>
#include <QLabel>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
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

private:
    Hosyu* open();
    // Answers every box: disks go in when asked for; `special` may answer
    // first (a value other than 0 is the answer).
    void script(std::function<int(const MessageBoxCall&)> special = {});
    void backup();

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
    QString readOnly = locked.path();
    if (::geteuid() == 0)
        readOnly = "/proc";  // root writes anywhere else
    else
        QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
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
    QTest::newRow("not a data file") << "text" << "データファイルではありません";
    QTest::newRow("old Windows file") << "jet" << "Jet データベース";
    QTest::newRow("last part cut short") << "short last" << "途中で切れて";
    QTest::newRow("middle part cut short") << "short middle" << "読み込めませんでした";
    QTest::newRow("count 0") << "count 0" << "フロッピーディスクが違います。確認してください。";
    QTest::newRow("count 5000") << "count 5000" << "フロッピーディスクが違います。確認してください。";
    QTest::newRow("count 12 after another key") << "count 12" << "フロッピーディスクは 12 枚です。よろしいですか。";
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
    }
    Hosyu* f = open();
    QVERIFY(f);
    const QByteArray before = fileBytes(DataFile);
    const QStringList content = dump(DataDB);
    // Retries and the question for twelve disks are cancelled; everything
    // else is OK.
    script([&](const MessageBoxCall& c) {
        if (c.text.contains("違います") || c.text.contains("読み込めませんでした。確認") || c.text.contains("12 枚です"))
            return int(vk::dlg::vbCancel);
        return 0;
    });
    click(f, f->cmdFD読込);
    const QStringList texts = rec->texts();
    QVERIFY2(!texts.filter(shown).isEmpty(), qPrintable(texts.join("\n---\n")));
    QVERIFY(!texts.contains("読込が終了しました。"));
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

QTEST_MAIN(TestHosyuFloppy)
#include "tst_hosyu_floppy.moc"
