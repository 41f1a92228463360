// The customer and product screens reading their lists again while the data
// file is held by another program or damaged: the message says why, the
// screen goes on, and the list comes back once the file can be read.
#include "../core_screens/ScreenTest.h"
#include "core/ModVok.h"
#include "platform/forms/Form.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace screentest;

namespace {

// The codes in a work table, in the list's order.
QList<qint64> listedCodes(const QString& table)
{
    QList<qint64> out;
    for (const vk::Row& r : WorkDB.rows("select code from " + vk::quoteId(table) + " order by rowid"))
        out << r.value(0).toLongLong();
    return out;
}

// Writes garbage over part of a file: from `offset`, `length` bytes.
bool overwrite(const QString& path, qint64 offset, qint64 length)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(offset))
        return false;
    return f.write(QByteArray(length, '\x5a')) == length && f.flush();
}

}  // namespace

class TestMasterListReads : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void unreadableDataFileIsShownWithItsCause_data();
    void unreadableDataFileIsShownWithItsCause();

private:
    std::unique_ptr<vktest::DataFolder> data;
    std::unique_ptr<vk::dlg::Recorder> rec;
};

void TestMasterListReads::init()
{
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
    rec = std::make_unique<vk::dlg::Recorder>();
}

void TestMasterListReads::cleanup()
{
    vk::Forms::unloadAll();
    rec.reset();
    data.reset();
}

void TestMasterListReads::unreadableDataFileIsShownWithItsCause_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("button");  // on the main menu
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("master");  // the table of the data file listed
    QTest::addColumn<QString>("state");  // of the data file when the list is read again
    QTest::addColumn<QString>("message");
    QTest::addColumn<QList<qint64>>("left");  // what the work table holds after it

    const QString busy = "ほかのプログラムが使用中です。しばらくしてからやり直してください。";
    const QString broken = "ファイルが壊れています。";
    const QList<qint64> none, both = {1, 2};
    const struct {
        const char *form, *button, *table, *master, *what;
        QList<qint64> left;
    } screens[] = {
        {"Kokyaku", "cmd顧客情報", "w顧客一覧", "顧客マスタ", "顧客一覧を読込", none},  // the customer list is emptied
        {"syohin", "cmd商品情報", "w商品マスタ", "商品マスタ", "商品マスタを読込", both},  // the product list stays
    };
    for (const auto& s : screens) {
        const QString what = QString::fromUtf8(s.what) + "できませんでした。\n";
        QTest::addRow("%s, held by another program", s.form)
            << s.form << s.button << s.table << s.master << "held" << what + busy << s.left;
        QTest::addRow("%s, header overwritten", s.form)
            << s.form << s.button << s.table << s.master << "header" << what + broken << s.left;
        QTest::addRow("%s, the master's page overwritten", s.form)
            << s.form << s.button << s.table << s.master << "page" << what + broken << s.left;
    }
}

void TestMasterListReads::unreadableDataFileIsShownWithItsCause()
{
    QFETCH(QString, form);
    QFETCH(QString, button);
    QFETCH(QString, table);
    QFETCH(QString, master);
    QFETCH(QString, state);
    QFETCH(QString, message);
    QFETCH(QList<qint64>, left);

    for (int code : {1, 2}) {
        QVERIFY(vktest::DataExec("insert into 顧客マスタ (code, 顧客名, ふりがな) values (?, ?, ?)",
                                 {code, QString("顧客%1").arg(code), QString("こきゃく%1").arg(code)}));
        QVERIFY(vktest::DataExec("insert into 商品マスタ (code, 商品名) values (?, ?)",
                                 {code, QString("商品%1").arg(code)}));
    }
    auto* menu = vk::Forms::show("FrmMainMenu");
    QVERIFY(menu);
    child<QPushButton>(menu, qPrintable(button))->click();
    vk::Form* f = vk::Forms::get(form);
    QVERIFY(f);
    QCOMPARE(listedCodes(table), (QList<qint64>{1, 2}));
    QVERIFY(rec->messages.isEmpty());

    // A busy file is waited for only briefly.
    QVERIFY(vktest::DataExec("PRAGMA busy_timeout = 50"));
    QVERIFY(vktest::WorkExec("PRAGMA busy_timeout = 50"));
    const QString dataPath = DataFile;
    QByteArray kept;
    std::unique_ptr<vktest::FileHeld> other;
    if (state == "held") {
        other = std::make_unique<vktest::FileHeld>(dataPath);
        QVERIFY(other->ok());
    } else {
        // The header's first 16 bytes, or the page that holds the master's
        // rows (the schema stays readable).
        const qint64 pageSize = vktest::Scalar("PRAGMA page_size").toLongLong();
        const qint64 page = vktest::Scalar("select rootpage from sqlite_master where name = ?", {master}).toLongLong();
        QVERIFY(pageSize > 0 && page > 1);
        QFile file(dataPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        kept = file.readAll();
        QVERIFY(state == "header" ? overwrite(dataPath, 0, 16) : overwrite(dataPath, (page - 1) * pageSize, pageSize));
    }

    child<QPushButton>(f, "cmd読込")->click();
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(rec->last().title, QString("データベースエラー"));
    QCOMPARE(rec->last().text, message);
    QCOMPARE(listedCodes(table), left);
    // Nothing of the data file stays attached to the work file.
    for (const vk::Row& r : WorkDB.rows("pragma database_list"))
        QVERIFY2(r.value(1).toString() == "main" || r.value(1).toString() == "temp", qPrintable(r.value(1).toString()));

    // Free again, or mended: the list is read again in full.
    other.reset();
    if (!kept.isEmpty()) {
        QFile file(dataPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(kept), kept.size());
    }
    child<QPushButton>(f, "cmd読込")->click();
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(listedCodes(table), (QList<qint64>{1, 2}));
}

QTEST_MAIN(TestMasterListReads)
#include "tst_masterlistreads.moc"
