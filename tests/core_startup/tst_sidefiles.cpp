// The names SQLite opens beside the data and work files ("-journal",
// "-wal", "-shm") and the names a read-in leaves beside the data file
// (".new", ".bak") are the program's own: a link there, or a second name of
// another file, is never written through; what it holds that SQLite still
// needs is kept; where that cannot be done the start names the link and
// says what to do. (Killed and failed at each step: tst_sidefaults.)
#include "common/SideFileCases.h"
#include "core/App.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/sys/Files.h"

#include <QProcess>
#include <QScopeGuard>
#include <QtTest>
#include <optional>

using namespace sidefiles;

class TestSideFiles : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { CloseSystem(); }
    void linkAtASideName_data();
    void linkAtASideName();
    void contentKeptThroughALink_data();
    void contentKeptThroughALink();
    void linkThatCannotBeReplaced_data();
    void linkThatCannotBeReplaced();
    void linkPutThereWhileRunning_data();
    void linkPutThereWhileRunning();
    void swapFileThatIsALink_data();
    void swapFileThatIsALink();
    void pathTooLong_data();
    void pathTooLong();
};

void TestSideFiles::linkAtASideName_data()
{
    QTest::addColumn<QString>("file");  // "data" or "work"
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("to");  // "data": the data file; "outside": a file of the user's
    const struct {
        const char* link;
        const char* to;
    } links[] = {{"symlink", "data"}, {"hardlink", "data"}, {"symlink", "outside"}, {"hardlink", "outside"},
                 {"dangling", "outside"}, {"pipe", "nothing"}};
    for (const char* file : {"data", "work"})
        for (const char* side : {"-journal", "-wal", "-shm"})
            for (const auto& l : links)
                QTest::addRow("%s file's %s: %s to %s", file, side, l.link, l.to) << file << side << l.link << l.to;
}

// The start goes through, writes nothing through the link, and leaves a
// file of its own (or nothing) at the name; the saves after it go into the
// data and work files, never into the file the link led to.
void TestSideFiles::linkAtASideName()
{
    QFETCH(QString, file);
    QFETCH(QString, side);
    QFETCH(QString, link);
    QFETCH(QString, to);
    Folder f;
    InUse files;
    QVERIFY(prepareFolder(f, &files));
    const QString outside = f.path("outside/見積メモ.txt");
    QVERIFY(writeFile(outside, QByteArray("利用者のメモ\n").repeated(800)));
    const QString name = (file == "data" ? files.data : files.work) + side;
    QVERIFY(plant(link, to == "data" ? files.data : outside, name));
    const QByteArray dataSum = vktest::FileSha1(files.data), outsideSum = vktest::FileSha1(outside);

    vk::dlg::Recorder rec;
    {
        // A pipe is never opened (to read it would wait for a writer for
        // ever; the guard gives it one after a while).
        std::optional<vktest::PipeGuard> pipe;
        if (link == "pipe")
            pipe.emplace(name);
        QCOMPARE(StartVok(f.places), 0);
        QVERIFY(!pipe || !pipe->unblocked());
    }
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.value(0).text));
    QVERIFY2(ownFileOrNothing(name), qPrintable(name));
    CloseSystem();
    QCOMPARE(vktest::FileSha1(files.data), dataSum);
    QCOMPARE(vktest::FileSha1(outside), outsideSum);

    QCOMPARE(StartVok(f.places), 0);
    QVERIFY2(DataDB.exec("update 自社情報 set 自社名 = 'リンクのあと'"), qPrintable(DataDB.lastError()));
    QVERIFY2(WorkDB.exec("update 管理 set FDDPath = ?", {f.path("stick")}), qPrintable(WorkDB.lastError()));
    CloseSystem();
    QCOMPARE(vktest::FileSha1(outside), outsideSum);
    QVERIFY(ownFileOrNothing(name));
    const QString wrong = checkData(files.data, "リンクのあと");
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    vk::Database work;
    QVERIFY(work.openExisting(files.work));
    QCOMPARE(work.scalar("select FDDPath from 管理").toString(), f.path("stick"));
}

void TestSideFiles::contentKeptThroughALink_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("link");
    for (const char* link : {"symlink", "hardlink"}) {
        QTest::addRow("data file's journal of an unfinished change, a %s", link) << "data" << link;
        QTest::addRow("work file's log of a committed change, a %s", link) << "work" << link;
    }
}

// What SQLite must still play back stands behind a link: a journal of a
// change a writer did not finish (the data file is to be taken back to
// before it), a write-ahead log holding a committed change (which must be
// there after the start). It is kept, through a copy of the program's own;
// the file the link led to keeps every byte.
void TestSideFiles::contentKeptThroughALink()
{
    QFETCH(QString, file);
    QFETCH(QString, link);
    Folder f;
    InUse files;
    QVERIFY(prepareFolder(f, &files));
    const QString fdd = f.path("stick");
    const QByteArray dataBefore = vktest::FileSha1(files.data);
    QString side;
    if (file == "data") {
        QVERIFY(leaveUnfinishedChange(files.data));
        QVERIFY(vktest::FileSha1(files.data) != dataBefore);  // half a change in the file
        side = files.data + "-journal";
    } else {
        QVERIFY(leaveCommittedLog(files.work, fdd));
        side = files.work + "-wal";
    }
    const QString kept = f.path("outside/kept" + side.mid(side.lastIndexOf('-')));
    QVERIFY(QDir().mkpath(f.path("outside")));
    QVERIFY(QFile::rename(side, kept));
    QVERIFY(plant(link, kept, side));
    const QByteArray keptSum = vktest::FileSha1(kept);

    vk::dlg::Recorder rec;
    QCOMPARE(StartVok(f.places), 0);
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.value(0).text));
    QVERIFY(ownFileOrNothing(side));
    if (file == "work")
        QCOMPARE(vk::nzText(EnvFDDPath), fdd);
    CloseSystem();
    QCOMPARE(vktest::FileSha1(kept), keptSum);
    const QString wrong = checkData(files.data);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    if (file == "data")
        QCOMPARE(vktest::FileSha1(files.data), dataBefore);  // exactly as before the change
}

void TestSideFiles::linkThatCannotBeReplaced_data()
{
    QTest::addColumn<QString>("why");
    QTest::newRow("another program has the work file open") << "in use";
    QTest::newRow("the data file's folder cannot be written") << "read-only";
}

// A link the start cannot replace: another program has the database open
// (it may be writing what stands there), or the folder cannot be written.
// The start is refused naming the link and what to do; nothing is written
// through it. Once the cause is gone, the start goes through.
void TestSideFiles::linkThatCannotBeReplaced()
{
    QFETCH(QString, why);
    Folder f;
    InUse files;
    QVERIFY(prepareFolder(f, &files));
    QString database, name, expected;
    QProcess shell;
    QString locked;
    if (why == "in use") {
        // The sqlite3 shell reads the work file and stays: it holds the
        // file and its log's index, which a hard link then replaces.
        database = files.work;
        name = files.work + "-shm";
        shell.start("sqlite3", {files.work});
        QVERIFY(shell.waitForStarted());
        shell.write("select 'read', count(*) from 管理;\n");
        QVERIFY(shell.waitForReadyRead(30000));
        QVERIFY(shell.readAllStandardOutput().startsWith("read"));
        QVERIFY(QFile::remove(name));
        QVERIFY(plant("hardlink", files.data, name));
        expected = QString("%1 はほかのファイルの別名（ハードリンク）です。"
                           "ほかのプログラムがこのデータベースを使用中のため、置き換えられません。\n"
                           "ほかのプログラムを終了してから起動してください。")
                       .arg(native(name));
    } else {
        database = f.path("shared/VokData2K.mdb");
        QVERIFY(QDir().mkpath(f.path("shared")));
        QVERIFY(QFile::rename(files.data, database));
        QVERIFY(setDataPath(files.work, database));
        name = database + "-journal";
        QVERIFY(plant("dangling", database, name));
        QString cannot;
        locked = f.path("shared");
        if (!vktest::MakeReadOnly(locked, &cannot))
            QSKIP(qPrintable(cannot));
        expected = QString("%1 はリンクです（リンク先 %2）。%1 を削除できません。書き込みが禁止されています。\n"
                           "このリンクを削除してから起動してください。")
                       .arg(native(name), native(database + "-gone"));
    }
    const auto writable = qScopeGuard([&] {
        CloseSystem();
        if (!locked.isEmpty())
            vktest::WritableAgain(locked);
    });
    const QByteArray dataSum = vktest::FileSha1(why == "in use" ? files.data : database);

    vk::dlg::Recorder rec;
    QCOMPARE(StartVok(f.places), 1);
    QCOMPARE(rec.messages.size(), 1);
    QCOMPARE(rec.last().text, QString("ファイル %1 は使用できません。\n%2").arg(native(database), expected));
    QVERIFY(!DataDB.isOpen() && !WorkDB.isOpen());
    CloseSystem();
    QCOMPARE(vktest::FileSha1(why == "in use" ? files.data : database), dataSum);

    if (why == "in use") {
        shell.closeWriteChannel();
        QVERIFY(shell.waitForFinished(30000));
    } else {
        QVERIFY(vktest::WritableAgain(locked));
        locked.clear();
    }
    rec.clear();
    QCOMPARE(StartVok(f.places), 0);
    QVERIFY(ownFileOrNothing(name));
    QVERIFY(DataDB.exec("update 自社情報 set 自社名 = 'あとで起動'"));
    CloseSystem();
    const QString wrong = checkData(why == "in use" ? files.data : database, "あとで起動");
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestSideFiles::linkPutThereWhileRunning_data()
{
    QTest::addColumn<QString>("to");
    QTest::newRow("a second name of the data file") << "data";
    QTest::newRow("a second name of a file of the user's") << "outside";
}

// A second name of another file put at the data file's journal while the
// program runs: the save that would write its journal through it fails
// (and is told as failed) instead; with the name gone, saves go through.
void TestSideFiles::linkPutThereWhileRunning()
{
    QFETCH(QString, to);
    Folder f;
    InUse files;
    QVERIFY(prepareFolder(f, &files));
    const QString outside = f.path("outside/見積メモ.txt");
    QVERIFY(writeFile(outside, QByteArray("利用者のメモ\n").repeated(800)));
    const QByteArray outsideSum = vktest::FileSha1(outside), dataSum = vktest::FileSha1(files.data);
    QCOMPARE(StartVok(f.places), 0);
    const QString name = files.data + "-journal";
    QVERIFY(plant("hardlink", to == "data" ? files.data : outside, name));
    QVERIFY(!DataDB.exec("update 自社情報 set 自社名 = '通らない保存'"));
    QVERIFY(!DataDB.exec("update 顧客マスタ set 住所1 = '通らない' where code = 1"));
    CloseSystem();
    QCOMPARE(vktest::FileSha1(outside), outsideSum);
    QCOMPARE(vktest::FileSha1(files.data), dataSum);

    QVERIFY(QFile::remove(name));
    QCOMPARE(StartVok(f.places), 0);
    QVERIFY(DataDB.exec("update 自社情報 set 自社名 = '通る保存'"));
    CloseSystem();
    const QString wrong = checkData(files.data, "通る保存");
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestSideFiles::swapFileThatIsALink_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("link");
    for (const char* suffix : {".new", ".bak"})
        for (const char* link : {"hardlink", "symlink"})
            QTest::addRow("%s, a %s to a data file elsewhere", suffix, link) << suffix << link;
}

// The data file is missing and the ".new" or ".bak" a read-in leaves is a
// link to a data file elsewhere: the start takes back a copy of its own,
// never the file elsewhere (every later save would write into it).
void TestSideFiles::swapFileThatIsALink()
{
    QFETCH(QString, suffix);
    QFETCH(QString, link);
    Folder f;
    InUse files;
    QVERIFY(prepareFolder(f, &files));
    const QString elsewhere = f.path("outside/VokData2K.mdb");
    QVERIFY(QDir().mkpath(f.path("outside")));
    QVERIFY(QFile::copy(files.data, elsewhere));
    {
        vk::Database db;
        QVERIFY(db.openExisting(elsewhere));
        QVERIFY(db.exec("update 自社情報 set 自社名 = '外の会社'"));
    }
    QVERIFY(QFile::remove(files.data));
    QVERIFY(plant(link, elsewhere, files.data + suffix));
    const QByteArray elsewhereSum = vktest::FileSha1(elsewhere);

    vk::dlg::Recorder rec;
    QCOMPARE(StartVok(f.places), 0);
    QCOMPARE(rec.messages.size(), 1);
    QVERIFY2(rec.last().text.startsWith(QString("データファイル %1 がありませんでした。").arg(native(files.data))),
             qPrintable(rec.last().text));
    QCOMPARE(JisyaRec.自社名, QString("外の会社"));
    QVERIFY(ownFileOrNothing(files.data) && QFileInfo::exists(files.data));
    QVERIFY(!(vk::sys::IdOf(files.data) == vk::sys::IdOf(elsewhere)));
    QVERIFY(DataDB.exec("update 自社情報 set 自社名 = '取り戻したあと'"));
    QVERIFY(DataDB.exec("delete from 顧客マスタ where code > 1000"));
    CloseSystem();
    QCOMPARE(vktest::FileSha1(elsewhere), elsewhereSum);
}

void TestSideFiles::pathTooLong_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("the data folder of a first start") << "data folder";
    QTest::newRow("a data file named by 管理") << "DataPath";
}

// A path longer than SQLite opens a database at is refused with that cause,
// naming the file; nothing is made there.
void TestSideFiles::pathTooLong()
{
    QFETCH(QString, where);
    Folder f;
    // Folders of 50 letters, down to about 520 bytes.
    auto deep = [&](const QString& top, int bytes) {
        QString path = top;
        while (path.toUtf8().size() + 51 < bytes)
            path += '/' + QString(50, QChar('d'));
        path += '/' + QString(bytes - int(path.toUtf8().size()) - 1, QChar('e'));
        return path;
    };
    QString file;
    StartupPlaces places = f.places;
    QString expected;
    if (where == "data folder") {
        places.programDir = deep(f.path("prog"), 490);
        QVERIFY(QDir().mkpath(places.programDir));
        file = places.programDir + "/data/VokData2K.mdb";  // made first
        expected = QString("ファイル %1 は使用できません。\nファイルの場所のパスが長すぎます（%2 バイト）。")
                       .arg(native(file))
                       .arg(file.toUtf8().size());
    } else {
        InUse files;
        QVERIFY(prepareFolder(f, &files));
        const QString folder = deep(f.path("far"), 510 - 14);
        QVERIFY(QDir().mkpath(folder));
        file = folder + "/VokData2K.mdb";
        QCOMPARE(file.toUtf8().size(), 510);
        QVERIFY(QFile::rename(files.data, file));
        QVERIFY(setDataPath(files.work, file));
        expected = QString("ファイル %1 は使用できません。\nファイルの場所のパスが長すぎます（510 バイト）。"
                           "504 バイト以内のパスの場所に置いてください。")
                       .arg(native(file));
    }
    vk::dlg::Recorder rec;
    QCOMPARE(StartVok(places), 1);
    QCOMPARE(rec.messages.size(), 1);
    QVERIFY2(rec.last().text.startsWith(expected), qPrintable(rec.last().text));
    QVERIFY2(rec.last().text.endsWith("バイト以内のパスの場所に置いてください。"), qPrintable(rec.last().text));
    CloseSystem();
    const QStringList left = QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(left.filter(".tmp").isEmpty(), qPrintable(left.join(", ")));
}

QTEST_MAIN(TestSideFiles)
#include "tst_sidefiles.moc"
