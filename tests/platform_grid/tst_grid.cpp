// The grid kit on real SQLite work tables, driven by key and mouse events.
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DropDown.h"
#include "platform/grid/Grid.h"
#include "platform/sys/Format.h"
#include "support/FormatCases.h"
#include "support/TestSupport.h"

#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <cmath>

using namespace vk::grid;

namespace {

// A work file with the line table "w明細" and a product list "w商品".
struct Fixture {
    QTemporaryDir dir;
    vk::Database db;
    bool ok = false;

    explicit Fixture(int lines = 20)
    {
        ok = dir.isValid() && db.createNew(dir.filePath("work.mdb")) &&
             db.exec("create table w明細 (行番号 INTEGER, 商品コード INTEGER, 商品名 TEXT COLLATE NOCASE,"
                     " 数量 REAL, 金額 REAL, 小計 INTEGER, チェック INTEGER)") &&
             db.exec("create table w商品 (商品名 TEXT COLLATE NOCASE, 単価 REAL, 商品コード INTEGER)");
        ok = ok && db.begin();
        for (int i = 1; ok && i <= lines; ++i)
            ok = db.exec("insert into w明細 (行番号, 小計, チェック) values (?, 0, 0)", {i});
        ok = ok && db.commit();
    }
    QVariant scalar(const QString& sql, const QVariantList& p = {}) { return db.scalar(sql, p); }
};

// A window holding the grid, shown and active so that keys reach it.
struct Screen {
    QWidget host;
    Grid* grid;
    explicit Screen(GridModel* m)
    {
        host.resize(700, 360);
        auto* lay = new QVBoxLayout(&host);
        grid = new Grid(&host);
        lay->addWidget(grid);
        grid->setModel(m);
    }
    bool show()
    {
        host.show();
        host.activateWindow();
        if (!QTest::qWaitForWindowActive(&host))
            return false;
        grid->setFocus();
        QCoreApplication::processEvents();
        return true;
    }
    QWidget* target() const { return grid->focusTarget(); }
    // Types a text key by key; characters beyond ASCII arrive as key events
    // carrying only their text, as an input method's direct input does.
    void type(const QString& s)
    {
        for (QChar c : s) {
            if (c.unicode() < 128) {
                QTest::keyClick(target(), char(c.unicode()));
            } else {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(target(), &press);
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(target(), &release);
            }
        }
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(target(), k, m); }
    QPoint cellCentre(int row, int col) const
    {
        auto* v = grid->splitView(grid->splitOf(col));
        return v->visualRect(v->model()->index(row, col)).center();
    }
    QWidget* viewport(int col) const { return grid->splitView(grid->splitOf(col))->viewport(); }
    // Drags the right edge of a column's caption by dx pixels with the mouse.
    void dragCaptionEdge(int col, int dx) const
    {
        QHeaderView* h = grid->splitView(grid->splitOf(col))->horizontalHeader();
        const QPoint from(h->sectionViewportPosition(col) + h->sectionSize(col) - 1, h->height() / 2);
        QTest::mousePress(h->viewport(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(h->viewport(), from + QPoint(dx * step / 4, 0));
        QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, from + QPoint(dx, 0));
    }
};

}  // namespace

class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void bindsEveryRowInInsertionOrder();
    void largeTableOpensWithoutReadingEveryRow();
    void refreshTellsOnlyTheChangedRows();
    void rowsInInsertionOrderWithAndWithoutGaps_data();
    void rowsInInsertionOrderWithAndWithoutGaps();
    void typedEditWritesTableOnCommit_data();
    void typedEditWritesTableOnCommit();
    void typedTextKeepsToTheColumnLimit();
    void eventOrderOfAnEdit();
    void beforeEventsCanRefuse();
    void lockedColumnRefusesEditing();
    void failedWriteIsShownAndKeepsTheEdit();
    void numberFormats_data();
    void numberFormats();
    void wideNumberDrawnWholeAndCondensed();
    void fittedColumnsShareTheShownWidth_data();
    void fittedColumnsShareTheShownWidth();
    void handSizedColumnKeepsItsWidth_data();
    void handSizedColumnKeepsItsWidth();
    void rowStyleColoursTheRow();
    void checkColumnTogglesAndShowsPicture();
    void dropDownChoiceWritesValueAndRaisesEvents();
    void frozenSplitStaysInStep();
    void keyHandlerMovesAcrossSplits();
    void rowDragReportsFromAndTo();
    void currentRowTracking();
    void inputMethodFollowsColumn();
    void addNewRowAndDelete();
    void arrayStoreRefilledAndRebound();
};

void TestGrid::bindsEveryRowInInsertionOrder()
{
    QTemporaryDir dir;
    vk::Database db;
    QVERIFY(db.createNew(dir.filePath("w.mdb")));
    QVERIFY(db.exec("create table w一覧 (code INTEGER, 名称 TEXT)"));
    QVERIFY(db.begin());
    for (int i = 0; i < 300; ++i)  // codes descending: insertion order differs from any key order
        QVERIFY(db.exec("insert into w一覧 values (?, ?)", {1000 - i, QString("名%1").arg(i)}));
    QVERIFY(db.commit());

    WorkTableModel m(db, "w一覧");
    QVERIFY(m.ok());
    Screen s(&m);
    QVERIFY(s.show());
    QCOMPARE(s.grid->rowCount(), 300);
    // The views get the rows in chunks; values are there for every row.
    QCOMPARE(s.grid->splitView(0)->model()->rowCount(), WorkTableModel::kChunk);
    for (int i : {0, 1, 255, 256, 299}) {
        QCOMPARE(s.grid->valueAt(i, 0).toInt(), 1000 - i);
        QCOMPARE(s.grid->valueAt(i, 1).toString(), QString("名%1").arg(i));
    }
    // The last row is reachable and shown.
    QVERIFY(s.grid->moveLast());
    QCOMPARE(s.grid->currentRow(), 299);
    QCOMPARE(s.grid->splitView(0)->model()->rowCount(), 300);
    QVERIFY(!s.grid->cellRect(299, 1).isEmpty());
    QVERIFY(s.grid->moveNext());
    QVERIFY(s.grid->eof());
    QCOMPARE(s.grid->currentRow(), -1);

    // An explicit order; a row added meanwhile appears after refresh().
    WorkTableModel byCode(db, "w一覧", "where code > ? order by code", {990});
    QCOMPARE(byCode.rows(), 10);
    QCOMPARE(byCode.value(0, "code").toInt(), 991);
    QVERIFY(db.exec("insert into w一覧 values (?, ?)", {2000, "追加"}));
    QCOMPARE(m.rows(), 300);
    s.grid->refresh();
    QCOMPARE(s.grid->rowCount(), 301);
    QCOMPARE(s.grid->valueAt(300, 1).toString(), QString("追加"));
    QCOMPARE(s.grid->currentRow(), 0);
}

void TestGrid::largeTableOpensWithoutReadingEveryRow()
{
    Fixture f(10000);
    QVERIFY(f.ok);
    QVERIFY(f.db.exec("update w明細 set 商品名 = '品' || 行番号"));
    WorkTableModel m(f.db, "w明細", "order by 行番号");
    Screen s(&m);
    QVERIFY(s.show());
    QCOMPARE(s.grid->rowCount(), 10000);
    QCOMPARE(m.fetchedRows(), WorkTableModel::kChunk);
    // Rows past the first chunk were not read at the open: a change made to
    // them behind the model's back is what they show once asked for.
    QVERIFY(f.db.exec("update w明細 set 商品名 = '後で変えた品' where 行番号 in (300, 9000)"));
    QCOMPARE(m.value(1, 2).toString(), QString("品2"));
    QCOMPARE(m.value(299, 2).toString(), QString("後で変えた品"));
    QCOMPARE(m.value(8999, 2).toString(), QString("後で変えた品"));
    QCOMPARE(m.fetchedRows(), WorkTableModel::kChunk);  // reading a value hands out no rows
    // Scrolling to the end of the view hands out the next chunk.
    QTableView* v = s.grid->splitView(s.grid->splitOf(2));
    v->verticalScrollBar()->setValue(v->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    QCOMPARE(m.fetchedRows(), 2 * WorkTableModel::kChunk);
    // Moving to the last row hands out everything up to it.
    QVERIFY(s.grid->moveLast());
    QCOMPARE(m.fetchedRows(), 10000);
    QCOMPARE(s.grid->value(2).toString(), QString("品10000"));
    QVERIFY(!s.grid->cellRect(9999, 2).isEmpty());
}

void TestGrid::refreshTellsOnlyTheChangedRows()
{
    Fixture f(300);
    QVERIFY(f.ok);
    WorkTableModel m(f.db, "w明細", "order by 行番号");
    Screen s(&m);
    QVERIFY(s.show());
    QVERIFY(m.value(100, 2).isNull());  // read before the change, as the views read what they show
    QSignalSpy resets(&m, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&m, &QAbstractItemModel::dataChanged);
    QVERIFY(f.db.exec("update w明細 set 商品名 = '変更' where 行番号 in (4, 5, 101)"));
    QVERIFY(m.refresh());
    QCOMPARE(resets.count(), 0);
    QCOMPARE(changes.count(), 2);  // rows 3-4 and row 100
    QCOMPARE(changes.at(0).at(0).toModelIndex().row(), 3);
    QCOMPARE(changes.at(0).at(1).toModelIndex().row(), 4);
    QCOMPARE(changes.at(1).at(0).toModelIndex().row(), 100);
    QCOMPARE(m.value(4, 2).toString(), QString("変更"));
    QCOMPARE(m.fetchedRows(), WorkTableModel::kChunk);
    // Nothing changed: nothing told.
    changes.clear();
    QVERIFY(m.refresh());
    QCOMPARE(changes.count(), 0);
    // Other rows: the views start again.
    QVERIFY(f.db.exec("delete from w明細 where 行番号 = 7"));
    QVERIFY(m.refresh());
    QCOMPARE(resets.count(), 1);
    QCOMPARE(m.rows(), 299);
    QCOMPARE(m.value(6, 0).toInt(), 8);
}

void TestGrid::rowsInInsertionOrderWithAndWithoutGaps_data()
{
    // What happens to a table of 300 rows (codes 1 to 300 in insertion
    // order) before the model reads it again, in insertion order or in the
    // order a caller gives.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("tail");
    const struct {
        const char* name;
        const char* change;
    } changes[] = {
        {"untouched", ""},
        {"first rows deleted", "delete from w一覧 where rowid <= 5"},
        {"last row deleted", "delete from w一覧 where rowid = 300"},
        {"a gap in the middle", "delete from w一覧 where rowid in (70, 200)"},
        {"a row added after a gap",
         "delete from w一覧 where rowid = 150; insert into w一覧 (code, 名称) values (999, '後')"},
        {"rowids given out of order",
         "delete from w一覧 where rowid in (2, 3); insert into w一覧 (rowid, code, 名称) values (3, 998, '戻')"},
        {"emptied and filled again",
         "delete from w一覧; insert into w一覧 (code, 名称) select code + 1000, 名称 from w控え order by rowid"},
        {"emptied", "delete from w一覧"},
    };
    for (const auto& c : changes) {
        QTest::addRow("%s", c.name) << c.change << "";
        // Rowids without a gap, but the rows in another order.
        QTest::addRow("%s, by code descending", c.name) << c.change << "order by code desc";
        QTest::addRow("%s, by name", c.name) << c.change << "order by 名称, rowid";
    }
    QTest::newRow("some rows, by code") << "" << "where code % 7 = 0 order by code";
}

void TestGrid::rowsInInsertionOrderWithAndWithoutGaps()
{
    QFETCH(QString, change);
    QFETCH(QString, tail);
    QTemporaryDir dir;
    vk::Database db;
    QVERIFY(db.createNew(dir.filePath("w.mdb")));
    QVERIFY(db.exec("create table w一覧 (code INTEGER, 名称 TEXT)"));
    QVERIFY(db.exec("create table w控え (code INTEGER, 名称 TEXT)"));
    QVERIFY(db.begin());
    for (int i = 1; i <= 300; ++i)
        QVERIFY(db.exec("insert into w一覧 values (?, ?)", {i, QString("名%1").arg(i)}));
    QVERIFY(db.exec("insert into w控え select * from w一覧"));
    QVERIFY(db.commit());

    // One model that was open before the change and reads the table again,
    // one that opens after it: both show every row in the model's order.
    WorkTableModel before(db, "w一覧", tail);
    QCOMPARE(before.rows(), int(db.scalar("select count(*) from w一覧 " + tail).toLongLong()));
    for (const QString& sql : change.split(';', Qt::SkipEmptyParts))
        QVERIFY2(db.exec(sql), qPrintable(db.lastError()));
    QVERIFY(before.refresh());
    WorkTableModel after(db, "w一覧", tail);
    const QVector<vk::Row> expected =
        db.rows("select rowid, code, 名称 from w一覧 " + (tail.isEmpty() ? QString("order by rowid") : tail));
    for (WorkTableModel* m : {&before, &after}) {
        QCOMPARE(m->rows(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(m->rowid(i).toLongLong(), expected[i].value(0).toLongLong());
            QCOMPARE(m->value(i, 0).toInt(), expected[i].value(1).toInt());
            QCOMPARE(m->value(i, 1).toString(), expected[i].value(2).toString());
        }
    }
    // An edit goes to the row shown.
    if (const int last = int(expected.size()) - 1; last >= 0) {
        QVERIFY(before.setValue(last, 1, QString("終")));
        QCOMPARE(db.scalar("select 名称 from w一覧 where rowid = ?", {expected[last].value(0)}).toString(),
                 QString("終"));
    }
}

void TestGrid::typedEditWritesTableOnCommit_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QVariant>("stored");  // invalid: Null

    QTest::newRow("text") << "商品名" << "ボルト M8" << true << QVariant("ボルト M8");
    QTest::newRow("text kept as typed") << "商品名" << " 小 計 " << true << QVariant(" 小 計 ");
    QTest::newRow("number with separators") << "数量" << "1,234.5" << true << QVariant(1234.5);
    QTest::newRow("negative number") << "数量" << "-3" << true << QVariant(-3.0);
    QTest::newRow("not a number is refused") << "数量" << "abc" << false << QVariant();
    QTest::newRow("letter O for zero is refused") << "数量" << "5OO" << false << QVariant();
    QTest::newRow("full-width letters are refused") << "数量" << "５ＯＯ" << false << QVariant();
    QTest::newRow("full-width digits are digits") << "数量" << "５００" << true << QVariant(500.0);
    QTest::newRow("a trailing letter is refused") << "数量" << "2x" << false << QVariant();
}

void TestGrid::typedEditWritesTableOnCommit()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QVariant, stored);

    Fixture f;
    QVERIFY(f.ok);
    vk::dlg::Recorder rec;
    QVERIFY(f.db.exec("update w明細 set 数量 = 9 where 行番号 = 3"));
    WorkTableModel m(f.db, "w明細");
    Screen s(&m);
    s.grid->setNumberFormat(s.grid->colIndex("数量"), "#,##0.##");
    s.grid->setCaption(s.grid->colIndex("数量"), "数　量");
    QVERIFY(s.show());
    const int c = s.grid->colIndex(field);
    QVERIFY(s.grid->setCurrentCell(2, c));
    const QVariant before = f.scalar(QString("select %1 from w明細 where 行番号 = 3").arg(field));
    s.type(typed);
    QVERIFY(s.grid->editActive());
    QCOMPARE(s.grid->editText(), typed);
    // Nothing is written before the commit.
    QCOMPARE(f.scalar(QString("select %1 from w明細 where 行番号 = 3").arg(field)), before);
    s.key(Qt::Key_Return);
    const QVariant inTable = f.scalar(QString("select %1 from w明細 where 行番号 = 3").arg(field));
    if (!accepted) {
        QVERIFY(s.grid->editActive());  // the cell keeps the focus
        QCOMPARE(s.grid->col(), c);
        QCOMPARE(inTable, before);
        // Said where it happens, naming the column.
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.last().text, QString("数量が数値ではありません。数値を指定してください"));
        QCOMPARE(rec.last().title, QString("入力注意"));
        QCOMPARE(rec.last().icon(), int(vk::dlg::vbExclamation));
        s.key(Qt::Key_Escape);
        QVERIFY(!s.grid->editActive());
        return;
    }
    QVERIFY(rec.messages.isEmpty());
    QVERIFY(!s.grid->editActive());
    if (stored.isValid())
        QCOMPARE(inTable, stored);
    else
        QVERIFY(inTable.isNull());
    QCOMPARE(s.grid->col(), c + 1);  // Enter moves on to the next column

    // Emptying the cell stores Null, not an empty text.
    QVERIFY(s.grid->setCurrentCell(2, c));
    QVERIFY(s.grid->startEdit());
    QCOMPARE(s.grid->editText().isEmpty(), false);
    s.grid->setEditText(QString());
    QVERIFY(s.grid->commitEdit());
    QVERIFY(f.scalar(QString("select %1 from w明細 where 行番号 = 3").arg(field)).isNull());
    QCOMPARE(f.scalar(QString("select count(*) from w明細 where %1 = ''").arg(field)).toInt(), 0);
}

void TestGrid::typedTextKeepsToTheColumnLimit()
{
    Fixture f;
    QVERIFY(f.ok);
    WorkTableModel m(f.db, "w明細");
    Screen s(&m);
    const int name = s.grid->colIndex("商品名");
    s.grid->setMaxLength(name, 5);
    QVERIFY(s.show());
    QVERIFY(s.grid->setCurrentCell(1, name));
    // A character outside the basic plane (a surrogate pair) typed on a cell
    // that is not being edited starts the edit whole.
    const QString yoshi = QString::fromUtf8("𠮷");
    QTest::sendKeyEvent(QTest::Click, s.target(), Qt::Key_unknown, yoshi, Qt::NoModifier);
    QVERIFY(s.grid->editActive());
    QCOMPARE(s.grid->editText(), yoshi);
    // The limit counts characters: the pair is one of the five.
    s.type("abcdef");
    QCOMPARE(s.grid->editText(), yoshi + "abcd");
    // Text committed by the input method is cut to what is left.
    s.key(Qt::Key_Backspace);
    s.key(Qt::Key_Backspace);
    QInputMethodEvent ime(QString(), {});
    ime.setCommitString(yoshi + yoshi + yoshi);
    QCoreApplication::sendEvent(s.target(), &ime);
    QCOMPARE(s.grid->editText(), yoshi + "ab" + yoshi + yoshi);
    s.key(Qt::Key_Return);
    QCOMPARE(f.scalar("select 商品名 from w明細 where 行番号 = 2").toString(), yoshi + "ab" + yoshi + yoshi);

    // Long text committed on a cell not yet in edit.
    QVERIFY(s.grid->setCurrentCell(2, name));
    QInputMethodEvent longIme(QString(), {});
    longIme.setCommitString(QString(10000, QChar(0x6F22)));
    QCoreApplication::sendEvent(s.target(), &longIme);
    QCOMPARE(s.grid->editText(), QString(5, QChar(0x6F22)));
    QVERIFY(s.grid->commitEdit());
    QCOMPARE(f.scalar("select length(商品名) from w明細 where 行番号 = 3").toInt(), 5);

    // The cut falls between whole characters: が written as か and the
    // voiced mark (two characters) is kept whole or not at all.
    QVERIFY(s.grid->setCurrentCell(3, name));
    QInputMethodEvent markIme(QString(), {});
    markIme.setCommitString(QString::fromUtf8("abcdか\u3099"));
    QCoreApplication::sendEvent(s.target(), &markIme);
    QCOMPARE(s.grid->editText(), QString("abcd"));
    s.key(Qt::Key_Backspace);
    QInputMethodEvent markIme2(QString(), {});
    markIme2.setCommitString(QString::fromUtf8("か\u3099"));
    QCoreApplication::sendEvent(s.target(), &markIme2);
    QCOMPARE(s.grid->editText(), QString::fromUtf8("abcか\u3099"));
    QVERIFY(s.grid->commitEdit());

    // A tab or line end never enters a cell, also in a column without a
    // limit: the cells filter what comes in as the input boxes do.
    for (int limit : {5, 0}) {
        s.grid->setMaxLength(name, limit);
        QVERIFY(s.grid->setCurrentCell(4, name));
        QInputMethodEvent pasted(QString(), {});
        pasted.setCommitString(QString::fromUtf8("a\tb\r\nc"));
        QCoreApplication::sendEvent(s.target(), &pasted);
        QCOMPARE(s.grid->editText(), QString("abc"));
        QVERIFY(s.grid->commitEdit());
        QCOMPARE(f.scalar("select 商品名 from w明細 where 行番号 = 5").toString(), QString("abc"));
    }
}

void TestGrid::eventOrderOfAnEdit()
{
    Fixture f;
    QVERIFY(f.ok);
    WorkTableModel m(f.db, "w明細");
    Screen s(&m);
    QVERIFY(s.show());
    Grid* g = s.grid;
    const int name = g->colIndex("商品名"), qty = g->colIndex("数量");
    QStringList log;
    QVariant valueSeenBefore, oldSeen;
    g->onBeforeColEdit = [&](int col, bool&) { log << QString("BeforeColEdit %1").arg(col); };
    g->onBeforeColUpdate = [&](int col, const QVariant& old, bool&) {
        log << QString("BeforeColUpdate %1").arg(col);
        oldSeen = old;
        valueSeenBefore = g->value(col);
    };
    g->onAfterColUpdate = [&](int col) {
        // The table holds the value already.
        log << QString("AfterColUpdate %1 %2").arg(col).arg(
                   f.scalar("select 商品名 from w明細 where 行番号 = 1").toString());
    };
    g->onAfterColEdit = [&](int col) { log << QString("AfterColEdit %1").arg(col); };
    g->onRowColChange = [&](int lastRow, int lastCol) {
        log << QString("RowColChange %1 %2 -> %3 %4").arg(lastRow).arg(lastCol).arg(g->currentRow()).arg(g->col());
    };
    QVERIFY(g->setCurrentCell(0, name));
    log.clear();
    s.type("ナット");
    s.key(Qt::Key_Return);
    const QStringList expected{
        QString("BeforeColEdit %1").arg(name),
        QString("BeforeColUpdate %1").arg(name),
        QString("AfterColUpdate %1 ナット").arg(name),
        QString("AfterColEdit %1").arg(name),
        QString("RowColChange 0 %1 -> 0 %2").arg(name).arg(qty),
    };
    QCOMPARE(log, expected);
    QVERIFY(oldSeen.isNull());
    QCOMPARE(valueSeenBefore.toString(), QString("ナット"));

    // A handler that puts the cell back keeps the cursor there (range check).
    g->onAfterColEdit = [&](int col) {
        if (col == qty && g->valueAt(g->currentRow(), qty).toDouble() > 999999.99) {
            g->setValue(qty, QVariant());
            g->setCol(qty);
        }
    };
    s.type("1000000");
    s.key(Qt::Key_Return);
    QCOMPARE(g->col(), qty);
    QVERIFY(f.scalar("select 数量 from w明細 where 行番号 = 1").isNull());
    s.type("5");
    s.key(Qt::Key_Return);
    QCOMPARE(f.scalar("select 数量 from w明細 where 行番号 = 1").toDouble(), 5.0);
    QCOMPARE(g->col(), qty + 1);
}

void TestGrid::beforeEventsCanRefuse()
{
    Fixture f;
    QVERIFY(f.ok);
    vk::dlg::Recorder rec;
    QVERIFY(f.db.exec("update w明細 set 数量 = 7 where 行番号 = 1"));
    WorkTableModel m(f.db, "w明細");
    Screen s(&m);
    QVERIFY(s.show());
    Grid* g = s.grid;
    const int name = g->colIndex("商品名"), qty = g->colIndex("数量");
    g->setNumeric(qty, true);

    // A cancelled edit start leaves the cell as it was.
    g->onBeforeColEdit = [&](int col, bool& cancel) { cancel = col == name; };
    QVERIFY(g->setCurrentCell(0, name));
    s.type("x");
    QVERIFY(!g->editActive());
    QVERIFY(f.scalar("select 商品名 from w明細 where 行番号 = 1").isNull());
    g->onBeforeColEdit = nullptr;

    // A refused commit empties the cell and keeps the focus in it; nothing is written.
    g->onBeforeColUpdate = [&](int col, const QVariant&, bool& cancel) {
        double d;
        if (col == qty && !vk::sys::ParseNumber(g->editText(), &d)) {
            g->setValue(qty, QVariant());
            cancel = true;
        }
    };
    QVERIFY(g->setCurrentCell(0, qty));
    s.type("1x");
    s.key(Qt::Key_Return);
    QVERIFY(g->editActive());
    QCOMPARE(g->col(), qty);
    QCOMPARE(g->editText(), QString());
    QCOMPARE(f.scalar("select 数量 from w明細 where 行番号 = 1").toDouble(), 7.0);
    // The number cell the handler emptied and refused says so.
    QCOMPARE(rec.messages.size(), 1);
    QCOMPARE(rec.last().text, QString("数量が数値ではありません。数値を指定してください"));
    // A move by the mouse is refused too while the value is refused.
    s.type("zz");
    QTest::mouseClick(s.viewport(name), Qt::LeftButton, {}, s.cellCentre(3, name));
    QCOMPARE(g->currentRow(), 0);
    QCOMPARE(g->col(), qty);
    QCOMPARE(rec.messages.size(), 2);
    s.grid->setEditText("12");
    s.key(Qt::Key_Down);
    QCOMPARE(f.scalar("select 数量 from w明細 where 行番号 = 1").toDouble(), 12.0);
    QCOMPARE(g->currentRow(), 1);
    QCOMPARE(rec.messages.size(), 2);
}

void TestGrid::lockedColumnRefusesEditing()
{
    Fixture f;
    QVERIFY(f.ok);
    WorkTableModel m(f.db, "w明細");
    Screen s(&m);
    Grid* g = s.grid;
    const int amount = g->colIndex("金額");
    g->setLocked(amount, true);
    QVERIFY(s.show());
    QVERIFY(g->setCurrentCell(1, amount));
    s.type("99");
    QVERIFY(!g->editActive());
    s.key(Qt::Key_F2);
    QVERIFY(!g->editActive());
    QTest::mouseDClick(s.viewport(amount), Qt::LeftButton, {}, s.cellCentre(1, amount));
    QVERIFY(!g->editActive());
    QVERIFY(f.scalar("select 金額 from w明細 where 行番号 = 2").isNull());
    // The program still writes it.
    QVERIFY(g->setValue(amount, 3000));
    QCOMPARE(f.scalar("select 金額 from w明細 where 行番号 = 2").toDouble(), 3000.0);
    // Arrows still move through a locked cell.
    s.key(Qt::Key_Down);
    QCOMPARE(g->currentRow(), 2);

    // A list grid refuses every edit and toggle but still answers double-clicks.
    const int name = g->colIndex("商品名"), chk = g->colIndex("チェック");
    g->setCheckBox(chk, true);
    g->setAllowUpdate(false);
    int dbl = 0;
    g->onDblClick = [&] { ++dbl; };
    QVERIFY(g->setCurrentCell(2, name));
    s.type("x");
    QVERIFY(!g->editActive());
    QTest::mouseDClick(s.viewport(name), Qt::LeftButton, {}, s.cellCentre(4, name));
    QCOMPARE(dbl, 1);
    QCOMPARE(g->currentRow(), 4);
    QVERIFY(!g->editActive());
    QTest::mouseClick(s.viewport(chk), Qt::LeftButton, {}, s.cellCentre(4, chk));
    QCOMPARE(f.scalar("select チェック from w明細 where 行番号 = 5").toInt(), 0);
}

void TestGrid::failedWriteIsShownAndKeepsTheEdit()
{
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.db.exec("create trigger no_x before update of 商品名 on w明細 when new.商品名 = 'x' "
                      "begin select raise(abort, 'refused by the table'); end"));
    WorkTableModel m(f.db, "w明細");
    Screen s(&m);
    QStringList errors;
    s.grid->onError = [&](const QString& e) { errors << e; };
    int after = 0;
    s.grid->onAfterColEdit = [&](int) { ++after; };
    QVERIFY(s.show());
    const int name = s.grid->colIndex("商品名");
    QVERIFY(s.grid->setCurrentCell(0, name));
    s.type("x");
    s.key(Qt::Key_Return);
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.first().contains("データベースの処理に失敗しました。") && !errors.first().contains("refused"));
    QCOMPARE(after, 0);
    QVERIFY(s.grid->editActive());
    QCOMPARE(s.grid->editText(), QString("x"));
    QVERIFY(s.grid->value(name).toString() == "x");
    QVERIFY(m.value(0, name).isNull());  // the shown value is the table's
    s.grid->setEditText("y");
    s.key(Qt::Key_Return);
    QCOMPARE(f.scalar("select 商品名 from w明細 where 行番号 = 1").toString(), QString("y"));
    QCOMPARE(after, 1);
}

void TestGrid::numberFormats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    QTest::newRow("#,### zero is empty") << QVariant(0.0) << "#,###" << "";
    QTest::newRow("#,### groups") << QVariant(1234567.0) << "#,###" << "1,234,567";
    QTest::newRow("#,### rounds half up") << QVariant(2.5) << "#,###" << "3";
    QTest::newRow("#,### negative half") << QVariant(-1234.5) << "#,###" << "-1,235";
    QTest::newRow("#,### Null") << QVariant() << "#,###" << "";
    QTest::newRow("#,##0 zero") << QVariant(0) << "#,##0" << "0";
    QTest::newRow("standard zero") << QVariant(0.0) << "standard" << "0.00";
    QTest::newRow("standard") << QVariant(1234.5) << "standard" << "1,234.50";
    QTest::newRow("standard binary half") << QVariant(1.005) << "standard" << "1.01";
    QTest::newRow("standard Null") << QVariant() << "standard" << "";
    QTest::newRow("#,##0.00 large") << QVariant(9999999999.99) << "#,##0.00" << "9,999,999,999.99";
    QTest::newRow("small negative rounds to zero") << QVariant(-0.004) << "#,##0.00" << "0.00";
    QTest::newRow("optional decimals") << QVariant(12.5) << "#,##0.##" << "12.5";
    QTest::newRow("integer value") << QVariant(qlonglong(4200)) << "#,###" << "4,200";
    QTest::newRow("text number") << QVariant("３０００") << "#,###" << "3,000";
    QTest::newRow("not a number") << QVariant("abc") << "#,###" << "abc";
    // The table every part that shows a number runs: the grid shows an
    // amount exactly as the paper prints it.
    for (const vktest::FormatCase& c : vktest::FormatCases())
        QTest::addRow("shared: %s", c.name) << c.value << c.pattern << c.printed;
}

void TestGrid::numberFormats()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    QCOMPARE(vk::sys::FormatNumber(value, format), shown);

    // The grid shows the stored value in the column's format.
    Fixture f(1);
    QVERIFY(f.ok);
    QVERIFY(f.db.exec("update w明細 set 金額 = ?", {value}));
    WorkTableModel m(f.db, "w明細");
    Grid g;
    g.setModel(&m);
    const int c = g.colIndex("金額");
    g.setNumberFormat(c, format);
    QCOMPARE(g.text(c), shown);
}

// A number wider than its cell is drawn whole, condensed to the cell's width:
// every glyph is there, none is cut at the cell's edge or replaced by "…".
void TestGrid::wideNumberDrawnWholeAndCondensed()
{
    Fixture f(3);
    QVERIFY(f.ok);
    QVERIFY(f.db.exec("update w明細 set 金額 = 1018646681 where 行番号 = 2"));
    WorkTableModel m(f.db, "w明細");
    Screen s(&m);
    Grid* g = s.grid;
    const int amount = g->colIndex("金額");
    g->setNumberFormat(amount, "#,###");
    g->setAlignment(amount, Qt::AlignRight);
    QVERIFY(s.show());
    const QString shown = QStringLiteral("1,018,646,681");
    const int textPx = QFontMetrics(g->font()).horizontalAdvance(shown);
    const double twipsPerPx = 1440.0 / g->logicalDpiX();
    const QString failed = vktest::CheckCondensed(textPx, [&](int widthPx) {
        g->setWidthTwips(amount, int(widthPx * twipsPerPx));
        QCoreApplication::processEvents();
        QTableView* v = g->splitView(g->splitOf(amount));
        return vktest::Drawing{v->viewport()->grab().toImage(),
                               v->visualRect(v->model()->index(1, amount)).adjusted(1, 1, -1, -1)};
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(g->setCurrentCell(1, amount));
    QCOMPARE(g->text(amount), shown);
}

void TestGrid::fittedColumnsShareTheShownWidth_data()
{
    // Four columns fitted to their texts, each of its own width a fifth of
    // what the grid shows. Per column what its text needs beyond its own
    // width: 0 nothing (a short text), n pixels, or -1 far more than the
    // grid shows.
    QTest::addColumn<QList<int>>("wants");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("narrowedBy");  // the window, after the rows were read
    QTest::newRow("short texts") << QList<int>{0, 0, 0, 0} << 1 << 0;
    QTest::newRow("a little longer") << QList<int>{0, 20, 0, 0} << 1 << 0;
    QTest::newRow("one far too long") << QList<int>{0, -1, 0, 0} << 1 << 0;
    QTest::newRow("two far too long") << QList<int>{-1, 0, 0, -1} << 1 << 0;
    QTest::newRow("a little and far too long") << QList<int>{0, -1, 20, 0} << 1 << 0;
    QTest::newRow("far too long, rows to scroll") << QList<int>{0, 0, -1, 0} << 60 << 0;
    QTest::newRow("far too long, window narrowed") << QList<int>{0, -1, 0, 0} << 1 << 60;
}

// Gives each of the first `columns` columns a fifth of the width the grid
// shows, fitted to its texts; the width of one such column in pixels.
int fitEveryColumn(Grid* g, QTableView* v, int columns)
{
    const int ownTwips = v->viewport()->width() / 5 * 1440 / g->logicalDpiX();
    for (int c = 0; c < columns; ++c) {
        g->setWidthTwips(c, ownTwips);
        g->setFitToTexts(c, true);
    }
    return g->twipsToPixels(ownTwips);
}

// A column fitted to its texts grows to its longest text as far as the
// grid shows it beside the other columns at their own widths; columns that
// want more share the room left, none beyond its need. A text longer than
// its column is cut there and shown whole in the cell's tooltip.
void TestGrid::fittedColumnsShareTheShownWidth()
{
    QFETCH(QList<int>, wants);
    QFETCH(int, rows);
    QFETCH(int, narrowedBy);
    ArrayModel store({"a", "b", "c", "d"});
    Screen s(&store);
    Grid* g = s.grid;
    g->setAllowUpdate(false);
    QVERIFY(s.show());
    QTableView* v = g->splitView(0);
    const int own = fitEveryColumn(g, v, 4);
    // The width a text needs in a cell: its own, the style's margins and the grid line.
    const QFontMetricsF fm(v->font());
    const int margin = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1) + 1;
    QStringList texts;
    for (const int want : wants) {
        QString t = QStringLiteral("東京");
        if (want < 0)
            t = QString(200, QChar(0x6F22));
        else if (want > 0)
            while (std::ceil(fm.horizontalAdvance(t)) + margin < own + want)
                t += QChar(0x6F22);
        texts << t;
    }
    QVector<vk::Row> found;
    for (int r = 0; r < rows; ++r)
        found.push_back({texts[0], texts[1], texts[2], texts[3]});
    store.setRows(found, 1);
    g->rebind();
    if (narrowedBy)
        s.host.resize(s.host.width() - narrowedBy, s.host.height());
    QCoreApplication::processEvents();
    QCOMPARE(v->verticalScrollBar()->isVisible(), rows > 10);

    const QString out = vktest::ColumnsOutOfView(v);
    QVERIFY2(out.isEmpty(), qPrintable(out));
    int used = 0;
    bool anyCut = false;
    for (int c = 0; c < 4; ++c) {
        const QModelIndex cell = v->model()->index(0, c);
        const bool whole = vktest::FitsCell(v, cell, texts[c]);
        QVERIFY2(whole == (wants[c] >= 0), qPrintable(QString("column %1 (%2 px) shows \"%3\" %4")
                                                           .arg(c)
                                                           .arg(v->columnWidth(c))
                                                           .arg(texts[c].left(8))
                                                           .arg(whole ? "whole" : "cut")));
        if (wants[c] == 0)
            QCOMPARE(v->columnWidth(c), own);
        // Only a cut text has a tooltip: the whole text.
        QCOMPARE(vktest::CellToolTip(v, cell), whole ? QString() : texts[c]);
        used += v->columnWidth(c);
        anyCut = anyCut || !whole;
    }
    // The room a cut text could have is all given.
    if (anyCut)
        QCOMPARE(used, v->viewport()->width());
    // Columns that both want more than there is share alike.
    if (wants[0] < 0 && wants[3] < 0)
        QVERIFY(qAbs(v->columnWidth(0) - v->columnWidth(3)) <= 1);
    // The blank row has no tooltip.
    QCOMPARE(vktest::CellToolTip(v, v->model()->index(rows, 1)), QString());
}

void TestGrid::handSizedColumnKeepsItsWidth_data()
{
    QTest::addColumn<int>("dx");  // the drag of the caption's edge, in pixels
    QTest::newRow("narrowed below its text") << -40;
    QTest::newRow("widened") << 50;
}

// A fitted column whose caption edge the user dragged keeps that width when
// the rows are read again with longer texts and when the grid is resized;
// the other fitted columns go on sharing the room beside it.
void TestGrid::handSizedColumnKeepsItsWidth()
{
    QFETCH(int, dx);
    ArrayModel store({"a", "b", "c"});
    Screen s(&store);
    Grid* g = s.grid;
    g->setAllowUpdate(false);
    QVERIFY(s.show());
    QTableView* v = g->splitView(0);
    const int own = fitEveryColumn(g, v, 3);
    const QFontMetricsF fm(v->font());
    QString longer = QStringLiteral("東京");
    while (std::ceil(fm.horizontalAdvance(longer)) < own + 30)
        longer += QChar(0x6F22);
    store.setRows({{"東京", longer, "東京"}}, 1);
    g->rebind();
    QCoreApplication::processEvents();
    const int fitted = v->columnWidth(1);
    QVERIFY2(fitted > own, qPrintable(QString("%1 <= %2").arg(fitted).arg(own)));

    s.dragCaptionEdge(1, dx);
    const int dragged = v->columnWidth(1);
    QVERIFY2(qAbs(dragged - (fitted + dx)) <= 2, qPrintable(QString::number(dragged)));

    // Rows read again, with texts far longer than any column: the dragged
    // column stays as dragged and its text is cut; the column beside it
    // takes the room left.
    const QString far(200, QChar(0x6F22));
    store.setRows({{"東京", far, far}, {"東京", longer, "東京"}}, 1);
    g->rebind();
    QCoreApplication::processEvents();
    QCOMPARE(v->columnWidth(1), dragged);
    QCOMPARE(vktest::CellToolTip(v, v->model()->index(0, 1)), far);
    QCOMPARE(v->columnWidth(0), own);
    QCOMPARE(v->columnWidth(2), v->viewport()->width() - own - dragged);

    // The grid made wider and narrower: still as dragged.
    for (const int by : {120, -240}) {
        s.host.resize(s.host.width() + by, s.host.height());
        QCoreApplication::processEvents();
        QCOMPARE(v->columnWidth(1), dragged);
        QCOMPARE(v->columnWidth(2), v->viewport()->width() - own - dragged);
    }
}

void TestGrid::rowStyleColoursTheRow()
{
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.db.exec("update w明細 set 商品名 = ' 小 計', 小計 = 1, 金額 = 6000 where 行番号 = 4"));
    WorkTableModel m(f.db, "w明細");
    Screen s(&m);
    Grid* g = s.grid;
    const int name = g->colIndex("商品名"), amount = g->colIndex("金額"), sub = g->colIndex("小計");
    g->setFrozenColumns({name});
    g->onFetchRowStyle = [&](int row, Style& st) {
        if (vk::isTrue(m.value(row, sub)))
            st.backColor = vk::sys::WinColor(0xE0E0E0);
    };
    QVERIFY(s.show());
    QVERIFY(g->setCurrentCell(0, amount));

    auto pixel = [&](int row, int col) {
        QWidget* vp = s.viewport(col);
        const QImage img = vp->grab().toImage();
        auto* v = g->splitView(g->splitOf(col));
        const QRect r = v->visualRect(v->model()->index(row, col));
        // Near the right edge of a left-aligned cell, away from its text.
        const QPoint p = (r.topRight() + QPoint(-4, r.height() / 2)) * img.devicePixelRatio();
        return img.pixelColor(p);
    };
    // Style fetching off: the normal look.
    QVERIFY(pixel(3, amount) != QColor(0xE0, 0xE0, 0xE0));
    g->setFetchRowStyle(true);
    QCOMPARE(pixel(3, amount), QColor(0xE0, 0xE0, 0xE0));
    QCOMPARE(pixel(3, name), QColor(0xE0, 0xE0, 0xE0));  // across both splits
    QVERIFY(pixel(2, amount) != QColor(0xE0, 0xE0, 0xE0));
    QVERIFY(pixel(4, name) != QColor(0xE0, 0xE0, 0xE0));
    QCOMPARE(vk::sys::WinColor(0x0000FF), QColor(255, 0, 0));  // 0x00BBGGRR
}

void TestGrid::checkColumnTogglesAndShowsPicture()
{
    Fixture f(5);
    QVERIFY(f.ok);
    QVERIFY(f.db.exec("update w明細 set チェック = -1 where 行番号 = 2"));  // True stored as -1
    WorkTableModel m(f.db, "w明細");
    Screen s(&m);
    Grid* g = s.grid;
    const int chk = g->colIndex("チェック");
    g->setCheckBox(chk, true);
    g->setAlignment(chk, Qt::AlignCenter);
    QVERIFY(s.show());
    QCOMPARE(g->text(chk), QString());  // a picture, no text
    auto checkRow = [&](int row) {
        return f.scalar("select チェック from w明細 where 行番号 = ?", {row + 1}).toInt();
    };
    auto centreIsDark = [&](int row) {
        const QImage img = s.viewport(chk)->grab().toImage();
        return img.pixelColor(s.cellCentre(row, chk) * img.devicePixelRatio()).lightness() < 128;
    };
    QVERIFY(centreIsDark(1));   // -1 shows the cross
    QVERIFY(!centreIsDark(0));  // 0 shows the empty box
    int clicks = 0, updates = 0;
    g->onClick = [&] { ++clicks; };
    g->onAfterColUpdate = [&](int col) { updates += col == chk; };

    QTest::mouseClick(s.viewport(chk), Qt::LeftButton, {}, s.cellCentre(0, chk));
    QCOMPARE(checkRow(0), 1);
    QVERIFY(centreIsDark(0));
    QTest::mouseClick(s.viewport(chk), Qt::LeftButton, {}, s.cellCentre(1, chk));
    QCOMPARE(checkRow(1), 0);
    QCOMPARE(clicks, 2);
    QCOMPARE(updates, 2);
    s.key(Qt::Key_Space);
    QCOMPARE(checkRow(1), 1);
    s.type("a");  // typing does not edit a check cell
    QVERIFY(!g->editActive());
    QCOMPARE(checkRow(1), 1);

    // True written as -1 on request.
    g->setCheckTrueValue(-1);
    QTest::mouseClick(s.viewport(chk), Qt::LeftButton, {}, s.cellCentre(2, chk));
    QCOMPARE(checkRow(2), -1);

    // A refused change is not written.
    g->onBeforeColUpdate = [&](int col, const QVariant&, bool& cancel) {
        cancel = col == chk && g->value(chk).toInt() != 0;
    };
    QTest::mouseClick(s.viewport(chk), Qt::LeftButton, {}, s.cellCentre(3, chk));
    QCOMPARE(checkRow(3), 0);
    g->onBeforeColUpdate = nullptr;

    // A locked check column is toggled by the screen's own click handler only.
    g->setLocked(chk, true);
    QTest::mouseClick(s.viewport(chk), Qt::LeftButton, {}, s.cellCentre(4, chk));
    QCOMPARE(checkRow(4), 0);
    QCOMPARE(clicks, 5);
}

void TestGrid::dropDownChoiceWritesValueAndRaisesEvents()
{
    Fixture f;
    QVERIFY(f.ok);
    const QList<QVariantList> products{{"アンカーボルト", 120, 11}, {"ナット M8", 15.5, 12},
                                       {"ナット M10", 20, 13}, {"ワッシャー", 5, 14}};
    for (const auto& p : products)
        QVERIFY(f.db.exec("insert into w商品 values (?, ?, ?)", p));
    WorkTableModel lines(f.db, "w明細");
    WorkTableModel items(f.db, "w商品");
    Screen s(&lines);
    Grid* g = s.grid;
    const int name = g->colIndex("商品名"), code = g->colIndex("商品コード");
    auto* dd = new DropDown(&s.host);
    dd->setModel(&items);
    dd->setListField("商品名");
    dd->setColumnVisible(2, false);
    dd->setColumnNumberFormat(1, "#,##0.00");
    g->setDropDown(name, dd);
    QList<int> chosen;
    int chosenDuringUpdate = -2;
    g->onDropDownChoose = [&](int col, int row) {
        chosen << row;
        QCOMPARE(col, name);
        // The caller reads the other fields of the chosen row.
        g->setValue(code, dd->value(row, "商品コード"));
    };
    g->onAfterColUpdate = [&](int col) {
        if (col == name)
            chosenDuringUpdate = g->chosenDropDownRow();
    };
    QVERIFY(s.show());
    QVERIFY(g->setCurrentCell(1, name));

    // Alt+Down opens the list; the typed text positions it; Down and Enter choose.
    s.key(Qt::Key_Down, Qt::AltModifier);
    QVERIFY(dd->isVisible());
    QVERIFY(g->editActive());
    s.type("ナ");
    QCOMPARE(dd->currentRow(), 1);
    s.key(Qt::Key_Down);
    QCOMPARE(dd->currentRow(), 2);
    s.key(Qt::Key_Return);
    QVERIFY(!dd->isVisible());
    QVERIFY(!g->editActive());
    QCOMPARE(chosen, QList<int>{2});
    QCOMPARE(chosenDuringUpdate, 2);
    QCOMPARE(g->chosenDropDownRow(), -1);
    QCOMPARE(f.scalar("select 商品名 from w明細 where 行番号 = 2").toString(), QString("ナット M10"));
    QCOMPARE(f.scalar("select 商品コード from w明細 where 行番号 = 2").toInt(), 13);

    // The cell's button opens it; a click on a row chooses that row.
    QVERIFY(g->setCurrentCell(4, name));
    const QRect cell = g->splitView(0)->visualRect(g->splitView(0)->model()->index(4, name));
    QTest::mouseClick(s.viewport(name), Qt::LeftButton, {}, QPoint(cell.right() - 4, cell.center().y()));
    QVERIFY(dd->isVisible());
    QTableView* list = dd->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(3, 0)).center());
    QVERIFY(!dd->isVisible());
    QCOMPARE(f.scalar("select 商品名 from w明細 where 行番号 = 5").toString(), QString("ワッシャー"));
    QCOMPARE(f.scalar("select 商品コード from w明細 where 行番号 = 5").toInt(), 14);
    QCOMPARE(chosen, (QList<int>{2, 3}));

    // Esc closes the list without choosing; a second Esc drops the edit.
    QVERIFY(g->setCurrentCell(6, name));
    s.key(Qt::Key_Down, Qt::AltModifier);
    QVERIFY(dd->isVisible());
    s.key(Qt::Key_Escape);
    QVERIFY(!dd->isVisible());
    s.key(Qt::Key_Escape);
    QVERIFY(!g->editActive());
    QVERIFY(f.scalar("select 商品名 from w明細 where 行番号 = 7").isNull());
    QCOMPARE(chosen.size(), 2);
}

void TestGrid::frozenSplitStaysInStep()
{
    Fixture f(300);
    QVERIFY(f.ok);
    WorkTableModel m(f.db, "w明細");
    Screen s(&m);
    Grid* g = s.grid;
    const int name = g->colIndex("商品名"), qty = g->colIndex("数量");
    g->setColumnVisible(g->colIndex("行番号"), false);
    g->setFrozenColumns({name});
    g->setWidthTwips(name, 4800);
    QVERIFY(s.show());
    QCOMPARE(g->splitCount(), 2);
    QTableView* left = g->splitView(0);
    QTableView* right = g->splitView(1);
    QVERIFY(!left->isColumnHidden(name));
    QVERIFY(right->isColumnHidden(name));
    QVERIFY(left->isColumnHidden(qty));
    QVERIFY(!right->isColumnHidden(qty));
    QCOMPARE(left->columnWidth(name), g->twipsToPixels(4800));
    QCOMPARE(left->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(left->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Moving far down in the right part scrolls the left part with it.
    QVERIFY(g->setCurrentCell(250, qty));
    QVERIFY(g->firstRow() > 0);
    QCOMPARE(left->verticalScrollBar()->value(), right->verticalScrollBar()->value());
    QCOMPARE(left->rowAt(0), right->rowAt(0));
    QVERIFY(!g->cellRect(250, name).isEmpty());
    // Scrolling the right part by its bar, and by the wheel over the left part.
    right->verticalScrollBar()->setValue(40);
    QCOMPARE(left->rowAt(0), 40);
    QWheelEvent wheel(QPointF(10, 10), left->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(left->viewport(), &wheel);
    QVERIFY(right->rowAt(0) > 40);
    QCOMPARE(left->rowAt(0), right->rowAt(0));
    // The rows line up on screen.
    const int r = right->rowAt(0) + 2;
    QCOMPARE(left->visualRect(left->model()->index(r, name)).top(),
             right->visualRect(right->model()->index(r, qty)).top());
}

void TestGrid::keyHandlerMovesAcrossSplits()
{
    // The estimate pattern: Enter in the name swallowed, the right split's
    // quantity made current (which commits the name first).
    Fixture f(5);
    QVERIFY(f.ok);
    WorkTableModel m(f.db, "w明細");
    Screen s(&m);
    Grid* g = s.grid;
    const int name = g->colIndex("商品名"), qty = g->colIndex("数量"), amount = g->colIndex("金額");
    g->setColumnVisible(g->colIndex("行番号"), false);
    g->setColumnVisible(g->colIndex("商品コード"), false);
    g->setFrozenColumns({name});
    QStringList log;
    g->onKeyDown = [&](int& key, int shift) {
        if (key == 13 && g->col() == name) {
            key = 0;
            g->setSplit(1);
            g->setCol(qty);
        } else if (key == 13 && g->col() == amount) {
            key = 0;
            g->moveNext();
            if (g->eof())
                g->movePrevious();
            g->setSplit(0);
            g->setCol(name);
        }
    };
    g->onAfterColEdit = [&](int col) { log << QString("after %1 split %2").arg(col).arg(g->split()); };
    QVERIFY(s.show());
    QVERIFY(g->setCurrentCell(0, name));
    QCOMPARE(g->split(), 0);
    s.type("ボルト");
    s.key(Qt::Key_Return);
    QCOMPARE(g->split(), 1);
    QCOMPARE(g->col(), qty);
    QCOMPARE(log, QStringList{QString("after %1 split 0").arg(name)});
    QCOMPARE(f.scalar("select 商品名 from w明細 where 行番号 = 1").toString(), QString("ボルト"));
    // The grid's own Enter goes on through the columns.
    s.type("3");
    s.key(Qt::Key_Return);
    QCOMPARE(g->col(), amount);
    s.key(Qt::Key_Return);
    QCOMPARE(g->currentRow(), 1);
    QCOMPARE(g->col(), name);
    QCOMPARE(g->split(), 0);
    // On the last line Enter in the amount keeps the line.
    QVERIFY(g->setCurrentCell(4, amount));
    s.key(Qt::Key_Return);
    QCOMPARE(g->currentRow(), 4);
    QCOMPARE(g->col(), name);
    // Left from the first right-hand column goes into the fixed part.
    QVERIFY(g->setCurrentCell(2, qty));
    s.key(Qt::Key_Left);
    QCOMPARE(g->col(), name);
    QCOMPARE(g->currentRow(), 2);
}

void TestGrid::rowDragReportsFromAndTo()
{
    Fixture f(12);
    QVERIFY(f.ok);
    QVERIFY(f.db.exec("update w明細 set 小計 = 1 where 行番号 = 5"));
    WorkTableModel m(f.db, "w明細");
    Screen s(&m);
    Grid* g = s.grid;
    const int name = g->colIndex("商品名"), sub = g->colIndex("小計");
    g->setAllowRowDrag(true);
    QList<QPair<int, int>> drops;
    QList<int> starts;
    int dropCurrent = -1;
    g->onDragStart = [&](int row, bool& cancel) {
        starts << row;
        cancel = vk::isTrue(g->valueAt(row, sub));
    };
    g->onRowDrop = [&](int from, int to) {
        drops << qMakePair(from, to);
        dropCurrent = g->currentRow();
    };
    QVERIFY(s.show());
    QWidget* vp = s.viewport(name);
    auto drag = [&](int fromRow, int toRow) {
        const QPoint a = s.cellCentre(fromRow, name), b = s.cellCentre(toRow, name);
        QTest::mousePress(vp, Qt::LeftButton, {}, a);
        for (int i = 1; i <= 4; ++i) {
            const QPoint p = a + (b - a) * i / 4 + QPoint(0, i == 1 ? QApplication::startDragDistance() + 1 : 0);
            QMouseEvent mv(QEvent::MouseMove, p, vp->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(vp, &mv);
        }
        QTest::mouseRelease(vp, Qt::LeftButton, {}, b);
    };
    drag(2, 6);
    QCOMPARE(drops.size(), 1);
    QCOMPARE(drops.first(), qMakePair(2, 6));
    QCOMPARE(dropCurrent, 6);
    QVERIFY(!g->dragging());
    // A refused start (a subtotal line) drops nothing.
    drag(4, 8);
    QCOMPARE(starts.last(), 4);
    QCOMPARE(drops.size(), 1);
    // A plain click is no drag.
    QTest::mouseClick(vp, Qt::LeftButton, {}, s.cellCentre(7, name));
    QCOMPARE(drops.size(), 1);
    QCOMPARE(g->currentRow(), 7);
    // Without drag allowed nothing starts.
    g->setAllowRowDrag(false);
    drag(1, 3);
    QCOMPARE(drops.size(), 1);
}

void TestGrid::currentRowTracking()
{
    Fixture f(100);
    QVERIFY(f.ok);
    WorkTableModel m(f.db, "w明細");
    Screen s(&m);
    Grid* g = s.grid;
    const int no = g->colIndex("行番号"), name = g->colIndex("商品名");
    QList<QPair<int, int>> changes;
    g->onRowColChange = [&](int lastRow, int lastCol) { changes << qMakePair(lastRow, lastCol); };
    QVERIFY(s.show());
    QVERIFY(g->setCurrentCell(3, name));
    QCOMPARE(changes.last(), qMakePair(0, 0));
    s.key(Qt::Key_Down);
    QCOMPARE(g->currentRow(), 4);
    QCOMPARE(changes.last(), qMakePair(3, name));
    s.key(Qt::Key_Up);
    s.key(Qt::Key_Up);
    QCOMPARE(g->currentRow(), 2);
    QCOMPARE(g->value(no).toInt(), 3);

    // Row is the place among the rows in view.
    g->setFirstRow(10);
    QCOMPARE(g->firstRow(), 10);
    QVERIFY(g->setCurrentRow(15));
    QCOMPARE(g->row(), 5);
    QVERIFY(g->visibleRowCount() > 5);
    QVERIFY(g->setRow(2));
    QCOMPARE(g->currentRow(), 12);
    QCOMPARE(g->value(no).toInt(), 13);

    // Bookmarks survive a refresh that keeps the rows.
    const QVariant bm = g->bookmark();
    QVERIFY(bm.isValid());
    g->refresh();
    QCOMPARE(g->currentRow(), 0);
    QVERIFY(g->setBookmark(bm));
    QCOMPARE(g->value(no).toInt(), 13);

    // The row walk of the lists: from the first row past the last.
    int walked = 0;
    for (g->moveFirst(); !g->eof(); g->moveNext())
        ++walked;
    QCOMPARE(walked, 100);
    QCOMPARE(g->row(), -1);
    QVERIFY(!g->moveNext());
    QVERIFY(g->movePrevious());
    QCOMPARE(g->currentRow(), 99);
    QVERIFY(!g->cellRect(99, name).isEmpty());
    QCOMPARE(g->value(no).toInt(), 100);
    // Enter at the last column wraps to the next row, not past the last row.
    const int lastCol = g->columnCount() - 1;
    QVERIFY(g->setCurrentCell(5, lastCol));
    s.key(Qt::Key_Return);
    QCOMPARE(g->currentRow(), 6);
    QCOMPARE(g->col(), 0);
    QVERIFY(g->setCurrentCell(99, lastCol));
    s.key(Qt::Key_Return);
    QCOMPARE(g->currentRow(), 99);
    QCOMPARE(g->col(), lastCol);
}

void TestGrid::inputMethodFollowsColumn()
{
    Fixture f(3);
    QVERIFY(f.ok);
    WorkTableModel m(f.db, "w明細");
    Screen s(&m);
    Grid* g = s.grid;
    const int name = g->colIndex("商品名"), qty = g->colIndex("数量"), amount = g->colIndex("金額");
    g->setIme(name, 1);
    g->setIme(qty, 0);
    QVERIFY(s.show());
    QVERIFY(g->setCurrentCell(0, name));
    QVERIFY(g->splitView(0)->testAttribute(Qt::WA_InputMethodEnabled));
    s.type("あ");
    QVERIFY(g->editor()->testAttribute(Qt::WA_InputMethodEnabled));
    s.key(Qt::Key_Tab);
    QCOMPARE(g->col(), qty);
    QVERIFY(!g->splitView(0)->testAttribute(Qt::WA_InputMethodEnabled));
    s.type("1");
    QVERIFY(!g->editor()->testAttribute(Qt::WA_InputMethodEnabled));
    s.key(Qt::Key_Tab);
    QCOMPARE(g->col(), amount);  // a column without a setting leaves it as it was
    QVERIFY(!g->splitView(0)->testAttribute(Qt::WA_InputMethodEnabled));

    // Text composed by the input method starts an edit with it.
    QVERIFY(g->setCurrentCell(1, name));
    QInputMethodEvent ime;
    ime.setCommitString("見積");
    QCoreApplication::sendEvent(g->focusTarget(), &ime);
    QVERIFY(g->editActive());
    QCOMPARE(g->editText(), QString("見積"));
    QVERIFY(g->commitEdit());
    QCOMPARE(f.scalar("select 商品名 from w明細 where 行番号 = 2").toString(), QString("見積"));
}

void TestGrid::addNewRowAndDelete()
{
    QTemporaryDir dir;
    vk::Database db;
    QVERIFY(db.createNew(dir.filePath("w.mdb")));
    QVERIFY(db.exec("create table w商品マスタ (チェック INTEGER DEFAULT 0, code INTEGER DEFAULT 0, 商品名 TEXT)"));
    QVERIFY(db.exec("insert into w商品マスタ (code, 商品名) values (1, 'A'), (2, 'B')"));
    WorkTableModel m(db, "w商品マスタ");
    m.setAddNewRow(true);
    Screen s(&m);
    Grid* g = s.grid;
    const int name = g->colIndex("商品名");
    QVERIFY(s.show());
    QCOMPARE(g->rowCount(), 3);  // two rows and the add-new row
    QVERIFY(g->setCurrentCell(2, name));
    s.type("C");
    s.key(Qt::Key_Return);
    QCOMPARE(db.scalar("select count(*) from w商品マスタ").toInt(), 3);
    QCOMPARE(db.scalar("select code from w商品マスタ where 商品名 = 'C'").toInt(), 0);  // the table's default
    QCOMPARE(g->rowCount(), 4);
    QCOMPARE(g->valueAt(2, name).toString(), QString("C"));

    QVERIFY(g->setCurrentCell(0, name));
    QVERIFY(g->deleteCurrentRow());
    QCOMPARE(db.scalar("select count(*) from w商品マスタ").toInt(), 2);
    QCOMPARE(g->currentRow(), 0);
    QCOMPARE(g->value(name).toString(), QString("B"));
}

void TestGrid::arrayStoreRefilledAndRebound()
{
    // The lookups' store: rows found and a blank row, the grid told to
    // read it again after each fill.
    ArrayModel store({"番号", "県漢字", "町名漢字"});
    Screen s(&store);
    Grid* g = s.grid;
    g->setAllowUpdate(false);
    g->setCaption(1, "都道府県");
    int changes = 0;
    g->onRowColChange = [&](int, int) { ++changes; };
    QVERIFY(s.show());
    QVector<vk::Row> rows;
    for (int i = 0; i < 60; ++i)
        rows.push_back({QString::number(1000000 + i), "東京都"});
    rows[1].push_back("丸の内");
    store.setRows(rows, 1);
    g->rebind();
    QCOMPARE(g->rowCount(), 61);
    QCOMPARE(g->valueAt(1, 2).toString(), QString("丸の内"));
    QVERIFY(vk::isNullValue(g->valueAt(0, 2)));  // a short row is padded with Null
    for (int c = 0; c < 3; ++c)
        QVERIFY(vk::isNullValue(g->valueAt(60, c)));  // the blank row
    s.key(Qt::Key_PageDown);
    s.key(Qt::Key_Down);
    QVERIFY(g->currentRow() > 1 && g->firstRow() > 0);
    changes = 0;

    // A refill: the first row current and at the top, no row-change
    // event, the columns as they were set.
    store.setRows({{"7680001", "香川県", "村黒町"}}, 1);
    g->rebind();
    QCOMPARE(g->rowCount(), 2);
    QCOMPARE(g->currentRow(), 0);
    QCOMPARE(g->firstRow(), 0);
    QCOMPARE(changes, 0);
    QCOMPARE(g->text(2), QString("村黒町"));
    QCOMPARE(g->column(1).caption, QString("都道府県"));
    // Emptied: no row at all.
    store.setRows({});
    g->rebind();
    QCOMPARE(g->rowCount(), 0);
    QCOMPARE(g->currentRow(), -1);
    QCOMPARE(g->text(0), QString());
}

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
