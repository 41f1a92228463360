// The maintenance screen's copies of the data file to and from a file the
// user picks: a consistent copy out, a checked read-in that swaps the file
// and reopens it, and the files that are refused.
#include "common/HosyuFixture.h"
#include "core/DataFileSwap.h"
#include "core/Startup.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <optional>
#include <sys/stat.h>

using namespace hosyutest;

namespace {

// The places of the running data folder (prog/data under a temporary folder).
StartupPlaces currentPlaces()
{
    QDir d(DataDir);
    d.cdUp();
    const QString prog = d.absolutePath();
    d.cdUp();
    return {prog, d.absolutePath() + "/home"};
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A data file of this system elsewhere, with its own company name and one
// customer.
bool makeOtherDataFile(const QString& path, const QString& company)
{
    QString err;
    if (!CreateDataFile(path, &err))
        return false;
    vk::Database db;
    return db.openExisting(path) && db.exec("update 自社情報 set 自社名 = ?", {company}) &&
           db.exec("insert into 顧客マスタ (code, 顧客名) values (77, '他社の顧客')");
}

}  // namespace

class TestHosyuCopy : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void copyOutWritesASnapshot();
    void copyOutCancelledOrOntoTheDataFile();
    void readInSwapsAndReloads();
    void readInRefused_data();
    void readInRefused();
    void dataFileElsewhere();
    void readInOntoAReadOnlyDataFile();
    void readInThroughADataPathLink();

private:
    std::unique_ptr<vktest::DataFolder> data;
    std::unique_ptr<vk::dlg::Recorder> rec;
    std::unique_ptr<QTemporaryDir> dir;
    QTemporaryDir& outside() { return *dir; }
};

void TestHosyuCopy::init()
{
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
    QVERIFY(seed());
    rec = std::make_unique<vk::dlg::Recorder>();
    dir = std::make_unique<QTemporaryDir>();
}

void TestHosyuCopy::cleanup()
{
    rec.reset();
    data.reset();
    dir.reset();
}

void TestHosyuCopy::copyOutWritesASnapshot()
{
    Hosyu* f = openHosyu();
    QVERIFY(f);
    const QString target = outside().filePath("backup.mdb");
    rec->filePaths = {target};
    click(f, f->cmdHD書込);
    QCOMPARE(rec->fileDialogs.size(), 1);
    const auto& call = rec->fileDialogs.first();
    QVERIFY(call.save);
    QCOMPARE(call.title, QString("ファイルの保存..."));
    QCOMPARE(call.filters, QStringList{"MDB ファイル(*.mdb)"});
    QCOMPARE(call.filterIndex, 0);
    QCOMPARE(call.fileName, QString("Vokdata2K.mdb"));
    QCOMPARE(call.initDir, currentPlaces().homeDir + "/");  // "c:\"
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(rec->last().text, QDir::toNativeSeparators(target) + " にコピーしました。");
    QCOMPARE(rec->last().title, QString("コピー完了"));
    QCOMPARE(rec->last().icon(), int(vk::dlg::vbInformation));
    {
        vk::Database copy;
        QVERIFY(copy.openExisting(target));
        QCOMPARE(dump(copy), dump(DataDB));
    }
    QVERIFY(!QFile::exists(target + ".part"));

    // Onto an existing file: asked first, then replaced by the new copy.
    QVERIFY(vktest::DataExec("delete from 商品マスタ"));
    rec->clear();
    rec->filePaths = {target};
    rec->answers = {vk::dlg::vbYes};
    click(f, f->cmdHD書込);
    QCOMPARE(rec->messages.size(), 2);
    QVERIFY(rec->messages.at(0).text.contains("上書きしますか"));
    vk::Database copy;
    QVERIFY(copy.openExisting(target));
    QCOMPARE(copy.scalar("select count(*) from 商品マスタ").toInt(), 0);
}

void TestHosyuCopy::copyOutCancelledOrOntoTheDataFile()
{
    Hosyu* f = openHosyu();
    QVERIFY(f);
    const QByteArray before = fileBytes(DataFile);
    rec->filePaths = {QString()};
    click(f, f->cmdHD書込);
    QVERIFY(rec->messages.isEmpty());

    // The data file itself is no destination: refused, the file as it was.
    rec->filePaths = {DataFile};
    rec->answers = {vk::dlg::vbYes};  // the overwrite question
    click(f, f->cmdHD書込);
    QCOMPARE(rec->messages.size(), 2);
    QVERIFY2(rec->last().text.contains("使用中のデータファイル"), qPrintable(rec->last().text));
    QCOMPARE(rec->last().icon(), int(vk::dlg::vbExclamation));
    QCOMPARE(fileBytes(DataFile), before);
    QCOMPARE(count("顧客マスタ"), 4);

    // Nor is any other file the program holds open: the work file and what
    // SQLite keeps beside it, the postal dictionary, the folder's lock.
    const QByteArray work = fileBytes(WorkFile);
    const QString postal = outside().filePath("yubin2000.mdb");
    QVERIFY(QFile::copy(DataFile, postal));
    const QString yubinBefore = YubinFile;
    YubinFile = postal;
    for (const QString& target : {WorkFile, WorkFile + "-wal", DataFile + "-shm", postal,
                                  DataFolderLockFile(DataDir)}) {
        rec->clear();
        rec->filePaths = {target};
        rec->answers = {vk::dlg::vbYes};
        click(f, f->cmdHD書込);
        QVERIFY2(rec->last().text.contains("使用中のファイル") && !rec->last().text.contains("コピーしました"),
                 qPrintable(target + ": " + rec->last().text));
        QVERIFY2(!QFile::exists(target + ".part"), qPrintable(target));
    }
    YubinFile = yubinBefore;
    QCOMPARE(fileBytes(WorkFile), work);
    QCOMPARE(fileBytes(postal), fileBytes(DataFile));

    // A folder that cannot be written: told, nothing left behind.
    rec->clear();
    rec->filePaths = {outside().filePath("no/such/folder/x.mdb")};
    click(f, f->cmdHD書込);
    QCOMPARE(rec->messages.size(), 1);
    QVERIFY(rec->last().text.contains("コピーできませんでした"));
}

void TestHosyuCopy::readInSwapsAndReloads()
{
    const QString other = outside().filePath("他社.mdb");
    QVERIFY(makeOtherDataFile(other, "読込先商事"));
    const QByteArray otherBytes = fileBytes(other);
    const QStringList oldContent = dump(DataDB);
    QVERIFY(vk::Forms::show("FrmMainMenu"));
    Hosyu* f = openHosyu();
    QVERIFY(f);
    const QStringList screens = {"Kokyaku",   "JisyaInfo",  "SettingInfo", "SetDenpyo", "SetPrnMA4",
                                 "SetPrnMA5", "SetPrnQ707", "Mitumori",    "MitumoriList"};
    for (const QString& name : screens)
        QVERIFY2(vk::Forms::show(name), qPrintable(name));
    // The estimate screen proposes the old file's next number.
    QCOMPARE(vk::Forms::get("Mitumori")->findChild<QLineEdit*>("txt伝票番号")->text(), QString("105"));
    MitumoriOpenNo = "101";  // handed over by the list, not yet read
    rec->filePaths = {other};
    click(f, f->cmdHD読込);
    // The screens that showed the old file's rows, settings and estimates
    // are closed: none of them can write the old file's values into the new
    // one, nor list or read its estimates.
    for (const QString& name : screens)
        QVERIFY2(!vk::Forms::get(name), qPrintable(name));
    QVERIFY(MitumoriOpenNo.isEmpty());
    // Opened again, the estimate screen starts a new estimate of the new file.
    vk::Form* m = vk::Forms::show("Mitumori");
    QVERIFY(m);
    QCOMPARE(m->findChild<QLineEdit*>("txt伝票番号")->text(), QString("1"));
    vk::Forms::unload(m);
    QCOMPARE(rec->fileDialogs.size(), 1);
    QVERIFY(!rec->fileDialogs.first().save);
    QCOMPARE(rec->fileDialogs.first().title, QString("ファイルの読込..."));
    QCOMPARE(rec->fileDialogs.first().filters, QStringList{"MDB ファイル(*.mdb)"});
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(rec->last().text, QDir::toNativeSeparators(DataFile) + " に読込みしました。");
    QCOMPARE(rec->last().title, QString("読込完了"));

    // The connection shows the new file and the settings are loaded from it.
    QVERIFY(DataDB.isOpen());
    QCOMPARE(DataDB.path(), DataFile);
    QCOMPARE(vktest::Scalar("select 顧客名 from 顧客マスタ").toString(), QString("他社の顧客"));
    QCOMPARE(count("顧客マスタ"), 1);
    QCOMPARE(JisyaRec.自社名, QString("読込先商事"));
    // The old file is kept beside it; the chosen file is untouched.
    vk::Database bak;
    QVERIFY(bak.openExisting(DataFile + ".bak"));
    QCOMPARE(dump(bak), oldContent);
    QCOMPARE(fileBytes(other), otherBytes);
    QVERIFY(!QFile::exists(DataFile + ".new"));
    // Writes go to the new file.
    QVERIFY(vktest::DataExec("insert into 商品マスタ (code, 商品名) values (1, '新しい品')"));
    vk::Database check;
    QVERIFY(check.openExisting(DataFile));
    QCOMPARE(check.scalar("select 商品名 from 商品マスタ").toString(), QString("新しい品"));
}

void TestHosyuCopy::readInRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("text file") << "text" << "データファイルではありません";
    QTest::newRow("other database") << "sqlite" << "表 自社情報 がありません";
    QTest::newRow("old Windows file") << "jet" << "旧バージョン（Windows 版）のデータファイル（Jet データベース）";
    QTest::newRow("damaged database") << "damaged" << "壊れています";
    QTest::newRow("the data file itself") << "self" << "使用中のデータファイル";
    QTest::newRow("the work file") << "work" << "このプログラムが使用中のファイル";
    QTest::newRow("a named pipe") << "pipe" << "candidate.mdb は通常のファイルではありません。読み込むことはできません。";
}

void TestHosyuCopy::readInRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QString source = outside().filePath("candidate.mdb");
    if (kind == "text") {
        QVERIFY(writeBytes(source, "これはデータファイルではない"));
    } else if (kind == "sqlite") {
        vk::Database db;
        QVERIFY(db.createNew(source));
        QVERIFY(db.exec("create table メモ (本文 text)"));
    } else if (kind == "jet") {
        QVERIFY(writeBytes(source, QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(4000, 'j')));
    } else if (kind == "damaged") {
        // A data file whose page of the prefecture table is no b-tree page.
        QVERIFY(makeOtherDataFile(source, "壊れた会社"));
        qint64 page = 0, pageSize = 0;
        {
            vk::Database db;
            QVERIFY(db.openExisting(source));
            page = db.scalar("select rootpage from sqlite_master where name = '都道府県'").toLongLong();
            pageSize = db.scalar("PRAGMA page_size").toLongLong();
        }
        QByteArray bytes = fileBytes(source);
        QVERIFY(page > 1 && (page - 1) * pageSize < bytes.size());
        bytes[int((page - 1) * pageSize)] = char(0x7F);
        QVERIFY(writeBytes(source, bytes));
    } else if (kind == "work") {
        source = WorkFile;
    } else if (kind == "pipe") {
        QVERIFY(::mkfifo(QFile::encodeName(source).constData(), 0644) == 0);
    } else {
        source = DataFile;
    }
    Hosyu* f = openHosyu();
    QVERIFY(f);
    QVERIFY(vk::Forms::show("Kokyaku"));
    const QByteArray before = fileBytes(DataFile);
    const QStringList content = dump(DataDB);
    rec->filePaths = {source};
    {
        // A pipe is never opened to be read: it would wait for a writer
        // for ever (the guard gives it one after a while).
        std::optional<vktest::PipeGuard> pipe;
        if (kind == "pipe")
            pipe.emplace(source);
        click(f, f->cmdHD読込);
        QVERIFY(!pipe || !pipe->unblocked());
    }
    QCOMPARE(rec->messages.size(), 1);
    QVERIFY2(rec->last().text.contains(reason), qPrintable(rec->last().text));
    QVERIFY(rec->last().text.contains("使用中のデータファイルは変更されていません"));
    QCOMPARE(rec->last().icon(), int(vk::dlg::vbExclamation));
    QCOMPARE(rec->last().title, QString("読込エラー"));
    QCOMPARE(fileBytes(DataFile), before);
    QCOMPARE(dump(DataDB), content);
    QVERIFY(!QFile::exists(DataFile + ".bak"));
    QVERIFY(!QFile::exists(DataFile + ".new"));
    QVERIFY(vk::Forms::get("Kokyaku"));
    // Nothing was read beside the connections: the work file keeps its lock.
    QVERIFY(vktest::HoldsRecordLock(WorkFile));
}

void TestHosyuCopy::dataFileElsewhere()
{
    // 管理.DataPath names a data file outside the data folder: both copies
    // work on that file.
    const QString elsewhere = outside().filePath("shared/VokData2K.mdb");
    QDir().mkpath(outside().filePath("shared"));
    QVERIFY(makeOtherDataFile(elsewhere, "外の会社"));
    QVERIFY(vktest::WorkExec("update 管理 set DataPath = ?", {elsewhere}));
    const QByteArray folderFile = fileBytes(DataDir + "VokData2K.mdb");
    DataDB.close();
    WorkDB.close();
    QString err;
    QVERIFY2(StartupSystem(currentPlaces(), &err), qPrintable(err));
    QCOMPARE(DataFile, elsewhere);

    Hosyu* f = openHosyu();
    QVERIFY(f);
    rec->filePaths = {outside().filePath("out.mdb")};
    click(f, f->cmdHD書込);
    {
        vk::Database out;
        QVERIFY(out.openExisting(outside().filePath("out.mdb")));
        QCOMPARE(out.scalar("select 自社名 from 自社情報").toString(), QString("外の会社"));
    }
    QVERIFY(vktest::DataExec("update 自社情報 set 自社名 = '変更後'"));
    rec->filePaths = {outside().filePath("out.mdb")};
    click(f, f->cmdHD読込);
    QCOMPARE(rec->last().text, QDir::toNativeSeparators(elsewhere) + " に読込みしました。");
    QCOMPARE(JisyaRec.自社名, QString("外の会社"));
    QVERIFY(QFile::exists(elsewhere + ".bak"));
    QCOMPARE(fileBytes(DataDir + "VokData2K.mdb"), folderFile);
}

// A read-in onto a data file the program may not write is refused before
// anything is made, saying why; the data file stays as it was, in use.
void TestHosyuCopy::readInOntoAReadOnlyDataFile()
{
    const QString other = outside().filePath("他社.mdb");
    QVERIFY(makeOtherDataFile(other, "読込先商事"));
    const ReadOnlyDataFile readOnly;
    if (!readOnly.ok())
        QSKIP(qPrintable(readOnly.why));
    const QByteArray before = fileBytes(DataFile);
    const QStringList content = dump(DataDB);
    Hosyu* f = openHosyu();
    QVERIFY(f);
    rec->filePaths = {other};
    click(f, f->cmdHD読込);
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(rec->last().title, QString("読込エラー"));
    QVERIFY2(rec->last().text.endsWith(QString("使用中のデータファイルは変更されていません。\n"
                                               "データファイル %1 に書き込めません。書き込みが禁止されています。")
                                           .arg(QDir::toNativeSeparators(DataFile))),
             qPrintable(rec->last().text));
    QCOMPARE(fileBytes(DataFile), before);
    QCOMPARE(dump(DataDB), content);
    QVERIFY(!QFile::exists(DataFile + ".new") && !QFile::exists(DataFile + ".bak"));
}

// 管理.DataPath names a link to the data file: a read-in replaces the file
// the link leads to, and the link stays, leading to the new data, for this
// run and the next start.
void TestHosyuCopy::readInThroughADataPathLink()
{
    const QString real = outside().filePath("real/VokData2K.mdb"), link = outside().filePath("link.mdb");
    QVERIFY(QDir().mkpath(outside().filePath("real")));
    QVERIFY(makeOtherDataFile(real, "元の会社"));
    QVERIFY(QFile::link(real, link));
    QVERIFY(vktest::WorkExec("update 管理 set DataPath = ?", {link}));
    DataDB.close();
    WorkDB.close();
    QString err;
    QVERIFY2(StartupSystem(currentPlaces(), &err), qPrintable(err));
    QCOMPARE(JisyaRec.自社名, QString("元の会社"));

    const QString other = outside().filePath("他社.mdb");
    QVERIFY(makeOtherDataFile(other, "読込先商事"));
    Hosyu* f = openHosyu();
    QVERIFY(f);
    rec->filePaths = {other};
    click(f, f->cmdHD読込);
    QCOMPARE(rec->last().text, QDir::toNativeSeparators(link) + " に読込みしました。");
    QCOMPARE(JisyaRec.自社名, QString("読込先商事"));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), real);
    // The file before is kept beside the file itself.
    QVERIFY(QFileInfo(real + ".bak").isFile() && !QFileInfo::exists(link + ".bak"));
    {
        vk::Database bak;
        QVERIFY(bak.openExisting(real + ".bak"));
        QCOMPARE(bak.scalar("select 自社名 from 自社情報").toString(), QString("元の会社"));
    }
    vk::Forms::unloadAll();
    CloseSystem();
    QVERIFY2(StartupSystem(currentPlaces(), &err), qPrintable(err));
    QCOMPARE(JisyaRec.自社名, QString("読込先商事"));
    QCOMPARE(count("顧客マスタ"), 1);
}

QTEST_MAIN(TestHosyuCopy)
#include "tst_hosyu_copy.moc"
