// The postal-code lookup PrjPostFind on a small dictionary: the result of a
// lookup, searches by code and by reading, the prefecture, city and town
// lists, the type-ahead, the local-area preset, the grid's bound, choices
// on an empty row, missing and read-only files.
#include "lookup/PostFindTest.h"
#include "lookup/LookupTest.h"

#include "core/ModVok.h"
#include "platform/com/ClassFactory.h"
#include "platform/db/Database.h"

#include <QCryptographicHash>
#include <QAbstractItemView>
#include <QFile>
#include <QRegularExpression>

using namespace posttest;

namespace {

// code, prefecture, city, town, and the readings of prefecture, city and town.
QList<QStringList> fixtureRows()
{
    const char* rows[][7] = {
        {"1000000", "東京都", "千代田区", nullptr, "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", ""},
        {"1000001", "東京都", "千代田区", "千代田", "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "ﾁﾖﾀﾞ"},
        {"1000005", "東京都", "千代田区", "丸の内", "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "ﾏﾙﾉｳﾁ"},
        {"1000005", "東京都", "千代田区", "大手町", "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "ｵｵﾃﾏﾁ"},
        {"1000005", "東京都", "千代田区", "有楽町", "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "ﾕｳﾗｸﾁｮｳ"},
        {"1001100", "東京都", "三宅村", nullptr, "ﾄｳｷｮｳﾄ", "ﾐﾔｹﾑﾗ", ""},
        {"1009999", "東京都", nullptr, nullptr, "ﾄｳｷｮｳﾄ", "", ""},
        {"1830000", "東京都", "府中市", nullptr, "ﾄｳｷｮｳﾄ", "ﾌﾁｭｳｼ", ""},
        {"1830001", "東京都", "府中市", "浅間町", "ﾄｳｷｮｳﾄ", "ﾌﾁｭｳｼ", "ｾﾝｹﾞﾝﾁｮｳ"},
        {"1830002", "東京都", "府中市", "多磨町", "ﾄｳｷｮｳﾄ", "ﾌﾁｭｳｼ", "ﾀﾏﾁｮｳ"},
        // One city under two readings that are not next to each other.
        {"1050011", "東京都", "港区", "芝公園", "ﾄｳｷｮｳﾄ", "ﾐﾅﾄｸ", "ｼﾊﾞｺｳｴﾝ"},
        {"1050001", "東京都", "港区", "虎ノ門", "ﾄｳｷｮｳﾄ", "ｱｱﾐﾅﾄｸ", "ﾄﾗﾉﾓﾝ"},
        {"6008001", "京都府", "京都市下京区", "東塩小路町", "ｷｮｳﾄﾌ", "ｷｮｳﾄｼｼﾓｷﾞｮｳｸ", "ﾋｶﾞｼｼｵｺｳｼﾞﾁｮｳ"},
        {"7600001", "香川県", "高松市", "玉藻町", "ｶｶﾞﾜｹﾝ", "ﾀｶﾏﾂｼ", "ﾀﾏﾓﾁｮｳ"},
        {"7613110", "香川県", "香川郡直島町", "宮ノ浦", "ｶｶﾞﾜｹﾝ", "ｶｶﾞﾜｸﾞﾝﾅｵｼﾏﾁｮｳ", "ﾐﾔﾉｳﾗ"},
        {"7680001", "香川県", "観音寺市", "村黒町", "ｶｶﾞﾜｹﾝ", "ｶﾝｵﾝｼﾞｼ", "ﾑﾗｸﾞﾛﾁｮｳ"},
        {"7680002", "香川県", "観音寺市", "茂木町", "ｶｶﾞﾜｹﾝ", "ｶﾝｵﾝｼﾞｼ", "ﾓﾃｷﾞﾁｮｳ"},
        {"7680003", "香川県", "観音寺市", "本大町", "ｶｶﾞﾜｹﾝ", "ｶﾝｵﾝｼﾞｼ", "ﾓﾄｵｵﾏﾁ"},
    };
    QList<QStringList> out;
    for (const auto& r : rows) {
        QStringList row;
        for (const char* f : r)
            row << (f ? QString::fromUtf8(f) : QString());
        out << row;
    }
    return out;
}

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

class TestPostFind : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // The result of a lookup.
    void choiceGivesCodeAndAddressWithStreetNumber();
    void closingWithoutChoiceGivesNothing_data();
    void closingWithoutChoiceGivesNothing();
    void choiceOnEmptyRowGivesNothing_data();
    void choiceOnEmptyRowGivesNothing();
    void missingOrForeignFileShowsNoDialog_data();
    void missingOrForeignFileShowsNoDialog();

    // Searches.
    void codeSearch_data();
    void codeSearch();
    void readingSearch_data();
    void readingSearch();

    // Lists and type-ahead.
    void prefectureCityTownListing();
    void prefectureWithoutRowsKeepsCities();
    void pickedPrefectureListsWhenLeft();
    void typeAheadInCityAndTown();
    void escapeInPrefectureForgetsKanaFirst();
    void localAreaPreset_data();
    void localAreaPreset();

    // The grid's columns.
    void columnsShowWholeNames_data();
    void columnsShowWholeNames();

    // Bounds, files and input during a listing.
    void gridShowsAtMostItsBound();
    void readOnlyDictionaryStillLists();
    void inputWaitsWhileAListingRuns();
    void closedWithTheFocusInThePrefectureBox();

private:
    std::unique_ptr<vktest::DataFolder> data;
    std::unique_ptr<vk::dlg::Recorder> rec;
    QString dict;
    Result lookup(const std::function<void(Dialog&)>& drive) { return RunLookup(*rec, DataFile, dict, drive); }
    bool setArea(bool on, const QVariant& area)
    {
        return vktest::DataExec("update 自社情報 set YubinLocalEriaSw = ?, YubinLocalEria = ?", {on ? 1 : 0, area});
    }
};

void TestPostFind::init()
{
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
    rec = std::make_unique<vk::dlg::Recorder>();
    vk::com::SetLookupFolder(QStringLiteral(VOK_LOOKUP_DIR));
    dict = data->path("yubin2000.mdb");
    QVERIFY(vktest::MakeYubinFile(dict, fixtureRows()));
    QVERIFY(setArea(false, QVariant()));
}

void TestPostFind::cleanup()
{
    vk::com::SetLookupFolder({});
    rec.reset();
    data.reset();
}

// ---- the result ---------------------------------------------------------------------

void TestPostFind::choiceGivesCodeAndAddressWithStreetNumber()
{
    // Before any lookup the outputs are empty.
    {
        lookup::ClsPostFind find;
        QVERIFY2(find, "PrjPostFind is not in the build's lookup folder");
        QVERIFY(find.SetRetVal());
        QCOMPARE(find.postalCode(), QString());
        QCOMPARE(find.address(), QString());
    }
    Result r = lookup([](Dialog& d) {
        d.searchCode("1830002");
        QCOMPARE(d.gridCodes(), QStringList({"1830002", ""}));
        d.typeInto(d.street, "1-2-3");
        d.key(Qt::Key_F10);
        QVERIFY(!d.d->isVisible());
    });
    QVERIFY(r.shown && r.opened);
    QCOMPARE(r.code, QString("1830002"));
    QCOMPARE(r.address, u("東京都府中市多磨町1-2-3"));

    // The code is the box's, the address the current row's: a code typed
    // after the row was found is returned as typed.
    r = lookup([](Dialog& d) {
        d.searchCode("1000005");
        d.clickCell(1, 5);
        QCOMPARE(d.grid->currentRow(), 1);
        QCOMPARE(d.code->text(), QString("1000005"));
        d.code->setText(QString());
        d.typeInto(d.code, "1234567");
        QTest::mouseClick(d.choose, Qt::LeftButton);
    });
    QCOMPARE(r.code, QString("1234567"));
    QCOMPARE(r.address, u("東京都千代田区大手町"));

    // After a reading search the code box follows the grid: the code chosen
    // is that of the address chosen, not the one the box held before.
    r = lookup([](Dialog& d) {
        d.searchCode("1830001");
        d.typeInto(d.cityKana, u("ﾁﾖﾀﾞ"));
        d.key(Qt::Key_F5);
        QCOMPARE(d.code->text(), QString("1000000"));
        d.key(Qt::Key_Down);
        QCOMPARE(d.code->text(), QString("1000001"));
        d.key(Qt::Key_F10);
    });
    QCOMPARE(r.code, QString("1000001"));
    QCOMPARE(r.address, u("東京都千代田区千代田"));
}

void TestPostFind::closingWithoutChoiceGivesNothing_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("close button") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("window close") << 2;
}

void TestPostFind::closingWithoutChoiceGivesNothing()
{
    QFETCH(int, how);
    // A choice first, so that a later lookup could only show it wrongly.
    Result r = lookup([](Dialog& d) {
        d.searchCode("1000001");
        d.key(Qt::Key_F10);
    });
    QCOMPARE(r.code, QString("1000001"));
    r = lookup([how](Dialog& d) {
        d.searchCode("1830001");
        d.typeInto(d.street, "9");
        if (how == 0)
            QTest::mouseClick(d.close, Qt::LeftButton);
        else if (how == 1)
            d.key(Qt::Key_Escape);
        else
            d.d->close();
        QVERIFY(!d.d->isVisible());
    });
    QVERIFY(r.shown && r.opened);
    QCOMPARE(r.code, QString());
    QCOMPARE(r.address, QString());
}

void TestPostFind::choiceOnEmptyRowGivesNothing_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("search found nothing") << 0;
    QTest::newRow("blank row after the rows") << 1;
    QTest::newRow("no row after clear") << 2;
    QTest::newRow("no row after a search with both readings") << 3;
}

void TestPostFind::choiceOnEmptyRowGivesNothing()
{
    QFETCH(int, how);
    const Result r = lookup([how](Dialog& d) {
        d.typeInto(d.street, "1-1");
        if (how == 0) {
            d.searchCode("9999999");
            QCOMPARE(d.gridCodes(), QStringList({""}));
        } else if (how == 1) {
            d.searchCode("1000005");
            d.grid->setFocus();
            d.grid->setCurrentRow(3);
            QCOMPARE(d.gridCodes().value(3), QString());
        } else if (how == 2) {
            d.searchCode("1000005");
            QTest::mouseClick(d.clear, Qt::LeftButton);
            QCOMPARE(d.grid->rowCount(), 0);
            QVERIFY(d.pref->hasFocus());
            d.code->setText("1000005");
        } else {
            d.typeInto(d.cityKana, "ﾁﾖﾀﾞ");
            d.typeInto(d.townKana, "ﾏﾙ");
            d.key(Qt::Key_F5);
            QCOMPARE(d.grid->rowCount(), 0);
        }
        d.key(Qt::Key_F10);
        QVERIFY(!d.d->isVisible());
    });
    QVERIFY(r.opened);
    QCOMPARE(r.code, QString());
    QCOMPARE(r.address, QString());
}

void TestPostFind::missingOrForeignFileShowsNoDialog_data()
{
    QTest::addColumn<QString>("broken");  // which file
    QTest::addColumn<QString>("kind");    // missing, not a database, not a dictionary
    QTest::addColumn<QString>("cause");   // what the caller is told, with the file
    const QString notOurs = u("このシステムのデータベースではありません。");
    QTest::newRow("dictionary missing") << "dict" << "missing" << u("ファイルが見つかりません。");
    QTest::newRow("data file missing") << "data" << "missing" << u("ファイルが見つかりません。");
    QTest::newRow("dictionary not a database") << "dict" << "foreign" << notOurs;
    QTest::newRow("dictionary without postal table") << "dict" << "empty" << notOurs;
    QTest::newRow("data file without prefectures") << "data" << "empty" << notOurs;
    QTest::newRow("dictionary of no bytes") << "dict" << "nothing" << notOurs;
    QTest::newRow("damaged dictionary") << "dict" << "damaged" << u("ファイルが壊れています。");
    QTest::newRow("dictionary held by another program") << "dict" << "held" << u("ほかのプログラムが使用中です。");
    QTest::newRow("data file held by another program") << "data" << "held" << u("ほかのプログラムが使用中です。");
}

void TestPostFind::missingOrForeignFileShowsNoDialog()
{
    QFETCH(QString, broken);
    QFETCH(QString, kind);
    QFETCH(QString, cause);
    QString dataFile = DataFile, dictFile = dict;
    QString& path = broken == "dict" ? dictFile : dataFile;
    std::unique_ptr<vktest::FileHeld> other;
    if (kind == "held") {
        other = std::make_unique<vktest::FileHeld>(path);
        QVERIFY(other->ok());
    } else {
        path = data->path("other/" + QFileInfo(path).fileName());
    }
    if (kind == "nothing" || kind == "damaged") {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == "damaged")
            f.write(QByteArray("SQLite format 3", 16) + QByteArray(4080, char(0xff)));
    } else if (kind == "foreign") {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a database at all");
    } else if (kind == "empty") {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        vk::Database db;
        QVERIFY(db.createNew(path));
        QVERIFY(db.exec("create table 自社情報 (YubinLocalEriaSw INTEGER, YubinLocalEria TEXT)"));
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(path)));
    const Result r = RunLookup(*rec, dataFile, dictFile, [](Dialog&) {});
    QVERIFY(!r.shown);
    QVERIFY(rec->modalKinds.isEmpty());
    QCOMPARE(r.code, QString());
    QCOMPARE(r.address, QString());
    QCOMPARE(QFile::exists(path), kind != "missing");
    // The library shows nothing itself: it says which file and why.
    QVERIFY(rec->messages.isEmpty());
    QCOMPARE(r.failedFile, path);
    QCOMPARE(r.failureCause, cause);
    other.reset();
    // The library goes on working with good files.
    const Result good = lookup([](Dialog& d) {
        d.searchCode("1000001");
        d.key(Qt::Key_F10);
    });
    QVERIFY(good.shown);
    QCOMPARE(good.address, u("東京都千代田区千代田"));
    QCOMPARE(good.failedFile, QString());
    QCOMPARE(good.failureCause, QString());
}

// ---- searches -----------------------------------------------------------------------

void TestPostFind::codeSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("codes");  // the grid's codes, the blank row last
    QTest::addColumn<QStringList>("combos");  // prefecture, city, town afterwards
    const QStringList kept = {u("東京都"), u("府中市"), u("浅間町")};  // set by the search before
    QTest::newRow("seven digits, three rows") << "1000005" << QStringList{"1000005", "1000005", "1000005", ""}
                                              << QStringList{u("東京都"), u("千代田区"), u("丸の内")};
    QTest::newRow("seven digits, no town") << "1000000" << QStringList{"1000000", ""}
                                           << QStringList{u("東京都"), u("千代田区"), ""};
    QTest::newRow("seven with a hyphen: exact, none") << "100-000" << QStringList{""} << kept;
    QTest::newRow("eight with a hyphen: prefix, none") << "100-0001" << QStringList{""} << kept;
    // A city-less row is left out; the town-less ones are kept.
    QTest::newRow("prefix in code order")
        << "100" << QStringList{"1000000", "1000001", "1000005", "1000005", "1000005", "1001100", ""} << kept;
    QTest::newRow("every row without a city") << "1009999" << QStringList{""} << kept;
    // What the user types is no pattern.
    QTest::newRow("percent is no wildcard") << "10%" << QStringList{""} << kept;
    QTest::newRow("underscore is no wildcard") << "10_" << QStringList{""} << kept;
    QTest::newRow("backslash is no escape") << "10\\0" << QStringList{""} << kept;
}

void TestPostFind::codeSearch()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, combos);
    lookup([&](Dialog& d) {
        d.searchCode("1830001");
        QCOMPARE(d.texts(), QStringList({u("東京都"), u("府中市"), u("浅間町")}));
        const QStringList cityList = Dialog::items(d.city);
        d.searchCode(typed);
        QCOMPARE(d.gridCodes(), codes);
        QCOMPARE(d.texts(), combos);
        QCOMPARE(Dialog::items(d.city), cityList);  // no listing ran
        QVERIFY(d.banner->isHidden());
    });
}

void TestPostFind::readingSearch_data()
{
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("town");
    QTest::addColumn<QStringList>("codes");
    // Contains-matches, ordered by the reading and then by the code.
    QTest::newRow("city reading") << u("ﾁﾖﾀﾞ") << "" << QStringList{"1000000", "1000001", "1000005", "1000005", "1000005", ""};
    QTest::newRow("city reading in hiragana") << u("ちよだ") << "" << QStringList{"1000000", "1000001", "1000005", "1000005", "1000005", ""};
    QTest::newRow("city reading inside") << u("ｵﾝｼﾞ") << "" << QStringList{"7680001", "7680002", "7680003", ""};
    QTest::newRow("town reading") << "" << u("ﾏﾁ") << QStringList{"1000005", "1830002", "7680003", ""};
    QTest::newRow("town reading in katakana") << "" << u("マチ") << QStringList{"1000005", "1830002", "7680003", ""};
    QTest::newRow("percent is no wildcard") << "%" << "" << QStringList{""};
    QTest::newRow("both filled: nothing") << u("ﾁﾖﾀﾞ") << u("ﾏﾙ") << QStringList{};
    QTest::newRow("both empty: nothing") << "" << "" << QStringList{};
}

void TestPostFind::readingSearch()
{
    QFETCH(QString, city);
    QFETCH(QString, town);
    QFETCH(QStringList, codes);
    lookup([&](Dialog& d) {
        d.searchCode("1830001");
        d.cityKana->setText(city);
        d.townKana->setText(town);
        QTest::mouseClick(d.search, Qt::LeftButton);
        QCOMPARE(d.gridCodes(), codes);
        QCOMPARE(d.texts(), QStringList({u("東京都"), u("府中市"), u("浅間町")}));  // no combo changes
        // The code box follows the first row; no search, no change.
        QCOMPARE(d.code->text(), codes.isEmpty() ? QString("1830001") : codes.first());
        if (!codes.isEmpty())
            QVERIFY(d.grid->isAncestorOf(QApplication::focusWidget()));
    });
}

// ---- lists and type-ahead -------------------------------------------------------------

void TestPostFind::prefectureCityTownListing()
{
    lookup([](Dialog& d) {
        // Without a preset nothing is listed and the city type-ahead finds
        // nothing: the scratch table was emptied by the empty listing.
        QCOMPARE(d.gridCodes(), QStringList({""}));
        d.pref->setFocus(Qt::TabFocusReason);
        QVERIFY(d.pref->count() == 47);
        // ﾄｳ (keys s, 4) is 東京都; the cities are listed at once.
        d.keys("s4");
        QCOMPARE(d.pref->currentText(), u("東京都"));
        QCOMPARE(d.code->text(), QString("1050001"));  // the first row's
        // Each city once per run of its rows in reading order: 港区 under
        // two readings twice; 三宅村 has no town and is not listed.
        QCOMPARE(Dialog::items(d.city), QStringList({u("港区"), u("千代田区"), u("府中市"), u("港区")}));
        QCOMPARE(d.gridCodes(), QStringList({"1050001", "1000005", "1000001", "1000005", "1000005", "1830001",
                                             "1830002", "1050011", ""}));
        QCOMPARE(Dialog::items(d.town), QStringList());
        d.key(Qt::Key_Return);
        QVERIFY(d.city->hasFocus());
        // ﾌ (key 2): 府中市; its towns by reading and its rows.
        d.keys("2");
        QCOMPARE(d.city->currentText(), u("府中市"));
        QCOMPARE(Dialog::items(d.town), QStringList({u("浅間町"), u("多磨町")}));
        QCOMPARE(d.gridCodes(), QStringList({"1830001", "1830002", ""}));
        QCOMPARE(d.code->text(), QString("1830001"));
        d.key(Qt::Key_Down);
        QVERIFY(d.town->hasFocus());
        // ﾀ (key q): 多磨町.
        d.keys("q");
        QCOMPARE(d.town->currentText(), u("多磨町"));
        QCOMPARE(d.gridCodes(), QStringList({"1830002", ""}));
        QCOMPARE(d.code->text(), QString("1830002"));
        // A row change shows that row's prefecture and code.
        d.searchCode("100");
        d.grid->setFocus();
        d.grid->setCurrentRow(1);
        QCOMPARE(d.code->text(), QString("1000001"));
        QCOMPARE(d.pref->currentText(), u("東京都"));
        d.key(Qt::Key_F10);
    });
    // The scratch tables keep the last listing after the dialog closed.
    vk::Database db;
    QVERIFY(db.openExisting(dict));
    QCOMPARE(db.rows("select 県漢字, 市町村かな, 市町村漢字 from 市町村名 order by rowid").size(), 4);
    QCOMPARE(db.scalar("select group_concat(市町村漢字, ',') from (select 市町村漢字 from 市町村名 order by rowid)")
                 .toString(),
             u("港区,千代田区,府中市,港区"));
    QCOMPARE(db.scalar("select group_concat(町名漢字, ',') from (select 町名漢字 from 町名 order by rowid)").toString(),
             u("浅間町,多磨町"));
}

void TestPostFind::prefectureWithoutRowsKeepsCities()
{
    lookup([](Dialog& d) {
        d.pref->setFocus(Qt::TabFocusReason);
        d.keys("s4");  // 東京都
        d.key(Qt::Key_Return);
        d.keys("2");  // 府中市
        QCOMPARE(Dialog::items(d.town).size(), 2);
        d.key(Qt::Key_Up);
        QVERIFY(d.pref->hasFocus());
        // ﾎ (key -): 北海道, which the dictionary has no rows of.
        d.keys("-");
        QCOMPARE(d.pref->currentText(), u("北海道"));
        QCOMPARE(Dialog::items(d.city), QStringList({u("港区"), u("千代田区"), u("府中市"), u("港区")}));
        QCOMPARE(Dialog::items(d.town), QStringList());
        QCOMPARE(d.gridCodes(), QStringList({""}));
    });
    vk::Database db;
    QVERIFY(db.openExisting(dict));
    QCOMPARE(db.scalar("select count(*) from 市町村名").toInt(), 0);
}

void TestPostFind::pickedPrefectureListsWhenLeft()
{
    lookup([](Dialog& d) {
        d.pref->setFocus(Qt::TabFocusReason);
        // Picked from the list: nothing is listed until the box is left.
        d.pref->showPopup();
        QAbstractItemView* view = d.pref->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        view->setCurrentIndex(d.pref->model()->index(d.pref->findText(u("香川県")), 0));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(d.pref->currentText(), u("香川県"));
        QVERIFY(d.pref->hasFocus());
        QCOMPARE(Dialog::items(d.city), QStringList());
        QCOMPARE(d.gridCodes(), QStringList({""}));
        QTest::mouseClick(d.street, Qt::LeftButton);
        QCOMPARE(Dialog::items(d.city), QStringList({u("香川郡直島町"), u("観音寺市"), u("高松市")}));
        QCOMPARE(d.gridCodes().size(), 6);
        // A city picked from its list lists its towns at once.
        d.city->showPopup();
        view = d.city->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        view->setCurrentIndex(d.city->model()->index(2, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(Dialog::items(d.town), QStringList({u("玉藻町")}));
        QCOMPARE(d.gridCodes(), QStringList({"7600001", ""}));
        // Enter in an empty code box goes to the prefecture; no search.
        d.code->setText(QString());
        d.code->setFocus();
        d.key(Qt::Key_Return);
        QVERIFY(d.pref->hasFocus());
        QCOMPARE(d.gridCodes(), QStringList({"7600001", ""}));
    });
}

void TestPostFind::typeAheadInCityAndTown()
{
    lookup([](Dialog& d) {
        d.pref->setFocus(Qt::TabFocusReason);
        d.keys("t");  // ｶ: 香川県, the first prefecture reading beginning so
        QCOMPARE(d.pref->currentText(), u("香川県"));
        d.key(Qt::Key_Return);
        QVERIFY(d.city->hasFocus());
        d.keys("t");  // ｶ
        QCOMPARE(d.city->currentText(), u("香川郡直島町"));
        d.keys("y");  // ｶﾝ
        QCOMPARE(d.city->currentText(), u("観音寺市"));
        QCOMPARE(Dialog::items(d.town), QStringList({u("村黒町"), u("茂木町"), u("本大町")}));
        QCOMPARE(d.gridCodes(), QStringList({"7680001", "7680002", "7680003", ""}));
        // Backspace adds no kana: the same look-up, the same city.
        d.key(Qt::Key_Backspace);
        QCOMPARE(d.city->currentText(), u("観音寺市"));
        // A key that spoils the reading: no city, and the next key starts anew.
        d.keys("b");  // ｶﾝｺ
        QCOMPARE(d.city->currentText(), QString());
        d.keys("TY");  // shifted letters give the same kana
        QCOMPARE(d.city->currentText(), u("観音寺市"));
        d.key(Qt::Key_Escape);  // the city box's Esc closes the dialog at once
        QVERIFY(!d.d->isVisible());
    });
    lookup([](Dialog& d) {
        d.pref->setFocus(Qt::TabFocusReason);
        d.keys("t");
        d.key(Qt::Key_Return);
        d.keys("ty");  // 観音寺市
        d.key(Qt::Key_Return);
        QVERIFY(d.town->hasFocus());
        d.keys("m");  // ﾓ: 茂木町 (ﾓﾃｷﾞﾁｮｳ before ﾓﾄｵｵﾏﾁ)
        QCOMPARE(d.town->currentText(), u("茂木町"));
        QCOMPARE(d.gridCodes(), QStringList({"7680002", ""}));
        d.keys("!");  // a shifted digit gives no kana: the same town
        QCOMPARE(d.town->currentText(), u("茂木町"));
        d.keys("n");  // ﾓﾐ: no town, and the empty town lists nothing
        QCOMPARE(d.town->currentText(), QString());
        QCOMPARE(d.gridCodes(), QStringList({""}));
        // With an empty buffer a key without kana empties the box.
        d.keys("m");
        QCOMPARE(d.town->currentText(), u("茂木町"));
        d.keys("n");
        d.keys("!");
        QCOMPARE(d.town->currentText(), QString());
        // Enter moves on to the street number.
        d.keys("m");
        d.key(Qt::Key_Return);
        QVERIFY(d.street->hasFocus());
        QCOMPARE(d.town->currentText(), u("茂木町"));
    });
}

void TestPostFind::escapeInPrefectureForgetsKanaFirst()
{
    const Result r = lookup([](Dialog& d) {
        d.pref->setFocus(Qt::TabFocusReason);
        d.keys("s");  // ﾄ: 鳥取県 (ﾄｯﾄﾘｹﾝ)
        QCOMPARE(d.pref->currentText(), u("鳥取県"));
        d.key(Qt::Key_Escape);
        QVERIFY(d.d->isVisible());
        // The buffer was forgotten: ﾄ again, not ﾄﾄ.
        d.keys("s");
        QCOMPARE(d.pref->currentText(), u("鳥取県"));
        d.key(Qt::Key_Escape);
        QVERIFY(d.d->isVisible());
        d.key(Qt::Key_Escape);
        QVERIFY(!d.d->isVisible());
    });
    QVERIFY(r.opened);
    QCOMPARE(r.code, QString());
}

void TestPostFind::localAreaPreset_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QVariant>("area");
    QTest::addColumn<QStringList>("combos");  // prefecture, city
    QTest::addColumn<QStringList>("towns");
    // The prefecture is the longest name the area begins with.
    QTest::newRow("府 inside a city after 都") << true << QVariant(u("東京都府中市"))
                                               << QStringList{u("東京都"), u("府中市")}
                                               << QStringList{u("浅間町"), u("多磨町")};
    QTest::newRow("京都府 and 京都市") << true << QVariant(u("京都府京都市下京区"))
                                      << QStringList{u("京都府"), u("京都市下京区")} << QStringList{u("東塩小路町")};
    QTest::newRow("prefecture only") << true << QVariant(u("香川県")) << QStringList{u("香川県"), ""} << QStringList{};
    QTest::newRow("no prefecture name") << true << QVariant(u("府中市")) << QStringList{"", ""} << QStringList{};
    QTest::newRow("switch off") << false << QVariant(u("東京都府中市")) << QStringList{"", ""} << QStringList{};
    QTest::newRow("no area") << true << QVariant() << QStringList{"", ""} << QStringList{};
}

void TestPostFind::localAreaPreset()
{
    QFETCH(bool, on);
    QFETCH(QVariant, area);
    QFETCH(QStringList, combos);
    QFETCH(QStringList, towns);
    QVERIFY(setArea(on, area));
    const Result r = lookup([&](Dialog& d) {
        QCOMPARE(QStringList({d.pref->currentText(), d.city->currentText()}), combos);
        QCOMPARE(Dialog::items(d.town), towns);
        QCOMPARE(d.gridCodes().size(), towns.size() + 1);
        QVERIFY(d.code->hasFocus());
    });
    QVERIFY(r.shown && r.opened);
}

// ---- bounds, files, input during a listing -------------------------------------------

void TestPostFind::columnsShowWholeNames_data()
{
    // How the rows are listed: a code typed, or "prefecture and city":
    // 東京都 and 渋谷区 picked by their readings in the lists.
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("whole");  // texts the grid shows whole
    QTest::addColumn<QStringList>("cut");    // texts cut, whole in their tooltips
    const QString longTown = u("桜丘町渋谷サクラステージＳＨＩＢＵＹＡサイドＳＨＩＢＵＹＡタワー１０階");
    const QString longReading = u("ｻｸﾗｶﾞｵｶﾁｮｳｼﾌﾞﾔｻｸﾗｽﾃｰｼﾞｼﾌﾞﾔｻｲﾄﾞｼﾌﾞﾔﾀﾜｰ10ｶｲ");
    QTest::newRow("prefecture and city, a long town reading")
        << "prefecture and city" << QStringList({"9000004", "9000005", ""})
        << QStringList({u("東京都"), u("渋谷区"), u("道玄坂"), u("ﾄﾞｳｹﾞﾝｻﾞｶ"), u("ﾄｳｷｮｳﾄ"), u("ｼﾌﾞﾔｸ")})
        << QStringList({longTown, longReading});
    QTest::newRow("a code of every row") << "9"
                                         << QStringList({"9000001", "9000002", "9000003", "9000004", "9000005", ""})
                                         << QStringList({u("北海道"), u("長崎県"), u("渋谷区"), u("青方郷")})
                                         << QStringList({longTown, longReading});
    // Short names need no more room than there is.
    QTest::newRow("a code of one row, short names")
        << "9000001" << QStringList({"9000001", ""})
        << QStringList({u("北海道"), u("札幌市中央区"), u("ﾎｯｶｲﾄﾞｳ")}) << QStringList();
}

void TestPostFind::columnsShowWholeNames()
{
    // Names and readings as long as the dictionary has them (the longest
    // town of Japan Post's file among them), all under codes beginning
    // with 9 for one prefix search. The columns fit the names found as far
    // as the grid shows every column: a longer name is cut and shown whole
    // in its cell's tooltip.
    QFETCH(QString, search);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, whole);
    QFETCH(QStringList, cut);
    QVERIFY(QFile::remove(dict));
    QVERIFY(vktest::MakeYubinFile(
        dict, {{"9000001", u("北海道"), u("札幌市中央区"), u("大通西（１～１９丁目）"), u("ﾎｯｶｲﾄﾞｳ"),
                u("ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ"), u("ｵｵﾄﾞｵﾘﾆｼ(1-19ﾁｮｳﾒ)")},
               {"9000002", u("鹿児島県"), u("南松浦郡新上五島町"), u("青方郷"), u("ｶｺﾞｼﾏｹﾝ"),
                u("ﾐﾅﾐﾏﾂｳﾗｸﾞﾝｼﾝｶﾐｺﾞﾄｳﾁｮｳ"), u("ｱｵｶﾀｺﾞｳ")},
               {"9000003", u("長崎県"), u("東彼杵郡東彼杵町"), u("蔵本郷"), u("ﾅｶﾞｻｷｹﾝ"),
                u("ﾋｶﾞｼｿﾉｷﾞｸﾞﾝﾋｶﾞｼｿﾉｷﾞﾁｮｳ"), u("ｸﾗﾓﾄｺﾞｳ")},
               {"9000004", u("東京都"), u("渋谷区"),
                u("桜丘町渋谷サクラステージＳＨＩＢＵＹＡサイドＳＨＩＢＵＹＡタワー１０階"), u("ﾄｳｷｮｳﾄ"),
                u("ｼﾌﾞﾔｸ"), u("ｻｸﾗｶﾞｵｶﾁｮｳｼﾌﾞﾔｻｸﾗｽﾃｰｼﾞｼﾌﾞﾔｻｲﾄﾞｼﾌﾞﾔﾀﾜｰ10ｶｲ")},
               {"9000005", u("東京都"), u("渋谷区"), u("道玄坂"), u("ﾄｳｷｮｳﾄ"), u("ｼﾌﾞﾔｸ"), u("ﾄﾞｳｹﾞﾝｻﾞｶ")}}));
    lookup([&](Dialog& d) {
        if (search == "prefecture and city") {
            d.pref->setFocus(Qt::TabFocusReason);
            d.keys("s4");  // ﾄｳ: 東京都
            QCOMPARE(d.pref->currentText(), u("東京都"));
            d.key(Qt::Key_Return);
            d.keys("d");  // ｼ: 渋谷区
            QCOMPARE(d.city->currentText(), u("渋谷区"));
        } else {
            d.searchCode(search);
        }
        QCOMPARE(d.gridCodes(), codes);
        QTableView* view = d.grid->splitView(0);
        const QString out = vktest::ColumnsOutOfView(view);
        QVERIFY2(out.isEmpty(), qPrintable(out));
        const QString wrong = lookuptest::CheckCellTexts(d.grid, whole, cut);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // A column whose names are short keeps its own width.
        QCOMPARE(view->columnWidth(0), d.grid->twipsToPixels(1080));

        // The user widens a column by dragging the edge of its caption; it
        // keeps that width through the next search.
        const int before = view->columnWidth(5);
        lookuptest::DragColumnEdge(d.grid, 5, 60);
        QVERIFY2(qAbs(view->columnWidth(5) - (before + 60)) <= 2, qPrintable(QString::number(view->columnWidth(5))));
        const int dragged = view->columnWidth(5);
        d.searchCode("9");
        QCOMPARE(view->columnWidth(5), dragged);

        // Narrowed by hand below the longest town name, the town column
        // keeps that width through a search that lists the name again, and
        // the name shows whole in its tooltip.
        const int shared = view->columnWidth(6);
        lookuptest::DragColumnEdge(d.grid, 6, -80);
        const int narrowed = view->columnWidth(6);
        QVERIFY2(qAbs(narrowed - (shared - 80)) <= 2, qPrintable(QString::number(narrowed)));
        d.searchCode("9000004");
        QCOMPARE(d.gridCodes(), QStringList({"9000004", ""}));
        QCOMPARE(view->columnWidth(6), narrowed);
        QCOMPARE(view->columnWidth(5), dragged);
        const QString town = u("桜丘町渋谷サクラステージＳＨＩＢＵＹＡサイドＳＨＩＢＵＹＡタワー１０階");
        QCOMPARE(vktest::CellToolTip(view, view->model()->index(0, 6)), town);
    });
}

void TestPostFind::gridShowsAtMostItsBound()
{
    // 30,005 rows of one prefecture, in ten-row cities.
    vk::Database db;
    QVERIFY(db.openExisting(dict));
    QVector<vk::Row> rows;
    for (int i = 0; i < 30005; ++i) {
        const QString n = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        rows.push_back({"01" + n, u("北海道"), QVariant(u("市") + n.left(4)), QVariant(u("町") + n), u("ﾎｯｶｲﾄﾞｳ"),
                        u("ｼ") + n.left(4), u("ﾁｮｳ") + n});
    }
    QVERIFY(vk::insertRows(db, "郵便番号", {"番号", "県漢字", "市町村漢字", "町名漢字", "県かな", "市町村かな", "町名かな"},
                           rows));
    db.close();
    lookup([](Dialog& d) {
        // The first 30,000 rows and the blank row, not a silent failure.
        d.searchCode("01");
        QCOMPARE(d.grid->rowCount(), 30001);
        QCOMPARE(d.gridCodes().at(0), QString("0100000"));
        QCOMPARE(d.gridCodes().at(29999), QString("0129999"));
        QCOMPARE(d.gridCodes().at(30000), QString());
        QVERIFY(d.banner->isHidden());
        d.townKana->setText(u("ﾁｮｳ"));
        d.key(Qt::Key_F5);
        QCOMPARE(d.grid->rowCount(), 30001);
        QCOMPARE(d.gridCodes().at(3), QString("0100000"));  // after ｾﾝｹﾞﾝﾁｮｳ, ﾀﾏﾁｮｳ, ﾀﾏﾓﾁｮｳ
        QCOMPARE(d.gridCodes().at(29999), QString("0129996"));
        // The listing: its grid and the cities of the rows shown.
        d.pref->setFocus(Qt::TabFocusReason);
        d.keys("-");  // 北海道
        QCOMPARE(d.grid->rowCount(), 30001);
        QCOMPARE(d.city->count(), 3000);
        QCOMPARE(d.city->itemText(2999), u("市2999"));
    });
}

void TestPostFind::readOnlyDictionaryStillLists()
{
    // Read-only for SQLite itself (its header's write version), and for the
    // file system too where the tests do not run as root.
    QFile f(dict);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(18));
    QVERIFY(f.write("\x03", 1) == 1);
    f.close();
    QVERIFY(QFile::setPermissions(dict, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = fileHash(dict);
    {
        vk::Database probe;
        QVERIFY(probe.openExisting(dict));
        QVERIFY(!probe.exec("delete from 市町村名"));
    }
    QVERIFY(setArea(true, u("東京都府中市")));
    const Result r = lookup([](Dialog& d) {
        QCOMPARE(Dialog::items(d.city), QStringList({u("港区"), u("千代田区"), u("府中市"), u("港区")}));
        QCOMPARE(Dialog::items(d.town), QStringList({u("浅間町"), u("多磨町")}));
        // The type-ahead reads the scratch tables, here temporary ones.
        d.city->setFocus(Qt::TabFocusReason);
        d.keys("z");  // ﾂ: no city
        QCOMPARE(d.city->currentText(), QString());
        d.keys("a");  // ﾁ: 千代田区
        QCOMPARE(d.city->currentText(), u("千代田区"));
        QCOMPARE(d.gridCodes(), QStringList({"1000005", "1000001", "1000005", "1000005", ""}));
        d.key(Qt::Key_Return);
        d.keys("l");  // ﾘ: no town; ﾏ (j): 丸の内
        d.keys("j");
        QCOMPARE(d.town->currentText(), u("丸の内"));
        d.key(Qt::Key_F10);
    });
    QVERIFY(r.shown);
    QCOMPARE(r.code, QString("1000005"));
    QCOMPARE(r.address, u("東京都千代田区丸の内"));
    QCOMPARE(fileHash(dict), before);
}

void TestPostFind::inputWaitsWhileAListingRuns()
{
    lookup([](Dialog& d) {
        d.code->setText("1000005");
        d.code->setFocus();
        // Keys that wait while the search runs: an Esc would close the
        // dialog under it. It is handled after the rows are in.
        QCoreApplication::postEvent(d.code, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QCoreApplication::postEvent(d.code, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
        d.key(Qt::Key_Return);
        QVERIFY(d.d->isVisible());
        QCOMPARE(d.gridCodes(), QStringList({"1000005", "1000005", "1000005", ""}));
        QCOMPARE(d.texts(), QStringList({u("東京都"), u("千代田区"), u("丸の内")}));
        QCoreApplication::processEvents();
        QVERIFY(!d.d->isVisible());
    });
}

void TestPostFind::closedWithTheFocusInThePrefectureBox()
{
    // The dialog is closed while the focus is in the prefecture box, and the
    // window system tells the program only later that the window is no
    // longer the active one (as X11 does): when the dialog is taken down,
    // the box still holds the program's focus and loses it then. Its leave
    // step (listing the cities) must not run into the half-destroyed dialog.
    // (Under valgrind or ASan the old order showed writes into freed boxes.)
    QVERIFY(setArea(true, u("東京都府中市")));
    vk::Database dictDb;
    QVERIFY(dictDb.openExisting(dict));
    bool focusedAtTheEnd = false;
    rec->modalHandlers.clear();
    rec->modalHandlers.push_back({"ClsPostFind", [&](QDialog* d) {
                                      QTimer::singleShot(0, d, [d] {
                                          QVERIFY(WaitUntilActive(d));
                                          Dialog dlg(d);
                                          dlg.typeInto(dlg.pref, "q");  // ﾀ: no prefecture, the box empties
                                          dlg.pref->setFocus(Qt::TabFocusReason);
                                          d->close();  // the window's close command
                                      });
                                      const int result = d->exec();
                                      // Still the active window for the program, the focus in the box.
                                      QApplication::setActiveWindow(d);
                                      Dialog(d).pref->setFocus(Qt::TabFocusReason);
                                      focusedAtTheEnd = QApplication::focusWidget() == Dialog(d).pref;
                                      return result;
                                  }});
    lookup::ClsPostFind find;
    QVERIFY(find);
    find.setDataFile(DataFile);
    find.setYubinFile(dict);
    QVERIFY(find.FormShow());
    QVERIFY(focusedAtTheEnd);
    find.SetRetVal();
    QCOMPARE(find.postalCode(), QString());
    QCOMPARE(find.address(), QString());
    // The cities listed last are still those of the preset (the close
    // listed nothing anew), and the library works on.
    QStringList cities;
    for (const vk::Row& r : dictDb.rows("select 市町村漢字 from 市町村名 order by rowid"))
        cities << r.value(0).toString();
    QCOMPARE(cities, QStringList({u("港区"), u("千代田区"), u("府中市"), u("港区")}));
    const Result again = lookup([](Dialog& d) {
        d.searchCode("1830001");
        d.key(Qt::Key_F10);
    });
    QCOMPARE(again.address, u("東京都府中市浅間町"));
}

QTEST_MAIN(TestPostFind)
#include "tst_postfind.moc"
