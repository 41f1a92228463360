// The open and save dialogs through the dialog seam, and the file size.
#include "core/FileDlg.h"
#include "platform/dialogs/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using vk::dlg::Recorder;

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
}  // namespace

class TestFileDlg : public QObject {
    Q_OBJECT
private slots:
    void filters_data();
    void filters();
    void openCancelled();
    void openChosen();
    void saveProposal();
    void saveOverExistingAsks();
    void fileLength();
};

void TestFileDlg::filters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    // A description that already ends with its patterns in parentheses is
    // shown as it stands; Qt takes the patterns from those parentheses.
    const QStringList mdb{u("MDB ファイル(*.mdb)")};
    QTest::newRow("with final bar") << u("MDB ファイル(*.mdb)|*.mdb|") << mdb;
    QTest::newRow("without final bar") << u("MDB ファイル(*.mdb)|*.mdb") << mdb;
    QTest::newRow("two types") << u("MDB ファイル(*.mdb)|*.mdb|すべてのファイル(*.*)|*.*|")
                               << QStringList{mdb.first(), u("すべてのファイル(*.*)")};
    QTest::newRow("pattern in parentheses with blanks") << u("MDB ファイル ( *.mdb )|*.mdb|")
                                                        << QStringList{u("MDB ファイル ( *.mdb )")};
    QTest::newRow("several patterns") << u("画像|*.bmp;*.jpg|") << QStringList{u("画像 (*.bmp *.jpg)")};
    // Qt separates the patterns in the parentheses by blanks only.
    QTest::newRow("several patterns in the description")
        << u("画像(*.bmp;*.jpg)|*.bmp;*.jpg|") << QStringList{u("画像(*.bmp *.jpg)")};
    // Parentheses that name other patterns, or none, are part of the
    // description: the patterns follow them.
    QTest::newRow("other pattern in the description") << u("MDB ファイル(*.bak)|*.mdb|")
                                                      << QStringList{u("MDB ファイル(*.bak) (*.mdb)")};
    QTest::newRow("parentheses without pattern") << u("データ(旧形式)|*.mdb|")
                                                 << QStringList{u("データ(旧形式) (*.mdb)")};
    QTest::newRow("display without pattern") << u("MDB") << QStringList{u("MDB (*)")};
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("bar only") << u("|") << QStringList();
}

void TestFileDlg::filters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(FileDlgNameFilters(filter), expected);
}

void TestFileDlg::openCancelled()
{
    Recorder rec;
    rec.filePaths = {QString()};
    FileDlgInfo info;
    info.Filter = u("MDB ファイル(*.mdb)|*.mdb|すべて|*.*|");
    info.FilterIndex = 2;
    info.DialogTitle = u("データファイルを開く");
    info.InitDir = QDir::tempPath();
    info.FullPath = "/left/over";
    QCOMPARE(OpenFileDlg(nullptr, info), 0L);
    QCOMPARE(info.FullPath, QString());

    QCOMPARE(rec.fileDialogs.size(), 1);
    const auto& call = rec.fileDialogs.first();
    QVERIFY(!call.save);
    QCOMPARE(call.title, info.DialogTitle);
    QCOMPARE(call.initDir, info.InitDir);
    QCOMPARE(call.filters, (QStringList{u("MDB ファイル(*.mdb)"), u("すべて (*.*)")}));
    QCOMPARE(call.filterIndex, 1);  // the second type
}

void TestFileDlg::openChosen()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u("バックアップ.mdb"));
    QVERIFY(writeFile(path, "data"));
    Recorder rec;
    rec.filePaths = {path, dir.filePath("missing.mdb")};
    FileDlgInfo info;
    info.Filter = u("MDB ファイル(*.mdb)|*.mdb|");
    QVERIFY(OpenFileDlg(nullptr, info) != 0);
    QCOMPARE(info.FullPath, path);
    // A file that does not exist is not a choice.
    QCOMPARE(OpenFileDlg(nullptr, info), 0L);
    QCOMPARE(info.FullPath, QString());
    QVERIFY(rec.messages.isEmpty());
}

void TestFileDlg::saveProposal()
{
    QTemporaryDir dir;
    Recorder rec;
    FileDlgInfo info;
    info.Filter = u("MDB ファイル(*.mdb)|*.mdb|");
    info.FileName = "VokData2K.mdb";
    info.InitDir = dir.path();
    rec.filePaths = {dir.filePath(info.FileName), QString()};
    QVERIFY(SaveFileDlg(nullptr, info) != 0);
    QCOMPARE(info.FullPath, dir.filePath("VokData2K.mdb"));
    QVERIFY(rec.messages.isEmpty());  // a new file: nothing asked
    const auto& call = rec.fileDialogs.first();
    QVERIFY(call.save);
    QCOMPARE(call.fileName, u("VokData2K.mdb"));
    QCOMPARE(call.initDir, dir.path());
    QVERIFY(!call.confirmOverwrite);  // asked here, not a second time by the dialog

    // Cancel: 0, and the proposal is where the path would be.
    QCOMPARE(SaveFileDlg(nullptr, info), 0L);
    QCOMPARE(info.FullPath, u("VokData2K.mdb"));
}

void TestFileDlg::saveOverExistingAsks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("VokData2K.mdb");
    QVERIFY(writeFile(path, "keep me"));
    Recorder rec;
    FileDlgInfo info;
    info.FileName = "VokData2K.mdb";
    info.DialogTitle = u("データファイルの保存");
    rec.filePaths = {path, path, path};
    rec.answers = {vk::dlg::vbNo, vk::dlg::vbYes};

    QCOMPARE(SaveFileDlg(nullptr, info), 0L);
    QCOMPARE(rec.messages.size(), 1);
    const auto& m = rec.messages.first();
    QCOMPARE(m.text, path + u(" は既に存在します。\n上書きしますか"));
    QCOMPARE(m.title, info.DialogTitle);
    QVERIFY(m.yesNo());
    QCOMPARE(m.defaultAnswer(), int(vk::dlg::vbNo));

    QVERIFY(SaveFileDlg(nullptr, info) != 0);
    QCOMPARE(info.FullPath, path);

    // Enter at once takes the default: No.
    QCOMPARE(SaveFileDlg(nullptr, info), 0L);
    QCOMPARE(rec.messages.size(), 3);

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep me"));  // the dialogs never write
}

void TestFileDlg::fileLength()
{
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty.mdb");
    QVERIFY(writeFile(empty, QByteArray()));
    QCOMPARE(GetFileLen(empty), 0);
    QVERIFY(writeFile(dir.filePath("small"), QByteArray(1234, 'x')));
    QCOMPARE(GetFileLen(dir.filePath("small")), 1234);
    QCOMPARE(GetFileLen(dir.filePath("missing.mdb")), -1);
    QCOMPARE(GetFileLen(dir.path()), -1);

    // Beyond 32 bits: a sparse file of 5 GiB plus 3 bytes.
    const QString large = dir.filePath("large.mdb");
    const qint64 size = (qint64(5) << 30) + 3;
    {
        QFile f(large);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (!f.resize(size))
            QSKIP("the temporary folder does not take a 5 GiB sparse file");
    }
    QCOMPARE(GetFileLen(large), size);
}

QTEST_MAIN(TestFileDlg)
#include "tst_filedlg.moc"
