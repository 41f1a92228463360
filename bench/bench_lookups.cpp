// The product and customer lookups over 10,000 products and 10,000
// customers, as the user triggers them in their dialogs (loaded from the
// build's lookup folder): a kana button and a contains-search (F5) in each.
// Timed from the click or key to the rows in the grid, painted; beside it a
// yardstick in this process: plain SQLite running the statements the
// lookup ran on its own connection (see StatementLog.h: the product search
// read; the customer matches copied into the work table inside SQLite, the
// grid's reads, of every row: the grid fits its columns to their texts)
// and the rows read shown in a plain Qt table that looks as the grid does
// (TableWindow.h: at the widths the grid fitted its columns to; the table
// measures no text), repainted, with the "searching" banner where the
// lookup shows one; the two in turn. The rows are compared field by field (the product
// grid's rows with the rows of plain SQLite's search, w顧客参照 after
// either side), and the texts the grid and the table show, and the
// benchmark stops where they differ. Prints medians and maxima; the budget
// is 100 ms.
#include "BenchSupport.h"
#include "GridLook.h"
#include "LookupSupport.h"
#include "RawSqlite.h"
#include "StatementLog.h"
#include "core/App.h"
#include "core/ModVok.h"
#include "lookup/custfind/ClsCustFind.h"
#include "lookup/itemfind/ClsItemFind.h"
#include "platform/grid/DropDown.h"
#include "platform/grid/Grid.h"
#include "platform/input/Input.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdio>

namespace {

constexpr int kRows = 10000;
constexpr int kRuns = 21;

// The readings begin with the buttons' kana in turn, in hiragana, katakana
// and half-width forms by thirds: a kana button finds about 1 in 45 rows.
const QString kHira = QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわ");
const QString kKata = QStringLiteral("アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワ");
const QString kHalf = QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜ");

std::string reading(int i)
{
    const int k = i % int(kHira.size());
    const QString& forms = (i / int(kHira.size())) % 3 == 0 ? kHira : (i / int(kHira.size())) % 3 == 1 ? kKata : kHalf;
    return (QString(forms.at(k)) + QStringLiteral("よみ%1").arg(i)).toStdString();
}

bool generate(bench::RawSqlite& raw)
{
    if (!raw.exec("begin immediate"))
        return false;
    for (int i = 1; i <= kRows; ++i)
        if (!raw.exec("insert into 顧客マスタ (code, 顧客名, ふりがな, 郵便番号, 住所1, 電話番号) values (?, ?, ?, '1000001', ?, ?)",
                      {(long long)i, QString("顧客%1株式会社").arg(i).toStdString(), reading(i),
                       QString("東京都千代田区%1番地").arg(i).toStdString(),
                       QString("03-%1-%2")
                           .arg(i % 10000, 4, 10, QChar('0'))
                           .arg(i * 7 % 10000, 4, 10, QChar('0'))
                           .toStdString()}) ||
            !raw.exec("insert into 商品マスタ (code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, 非課税, ふりがな) "
                      "values (?, ?, ?, '個', ?, ?, 40.0, 0, ?)",
                      {(long long)i, QString("商品%1").arg(i).toStdString(), std::string(i % 3 ? "部品" : "工具"),
                       double(100 + i % 900), double(60 + i % 500), reading(i)}))
            return false;
    return raw.exec("commit");
}

// A path of a lookup: the medians and the longest run from the user's action
// to the grid painted, the yardstick's median, and the rows the grid shows.
struct Figure {
    explicit Figure(const char* w) : what(w) {}
    const char* what;
    bench::Sides s;
    int rows = -1;
    size_t statements = 0;
    bool banner = false;
};

// The yardstick, in the figures and callgrind's counts.
constexpr const char* kYardstick = "plain+Qt table";

// The yardstick of a lookup's path: plain SQLite runs the statements the
// lookup ran, and the rows they read for the grid are shown in a plain Qt
// table that looks as the grid does (TableWindow.h, in a window of the
// grid's size, shown once, the dialog made the active window again),
// repainted; where the lookup shows its "searching" banner over
// the grid during the search, a plain label of the banner's text, font,
// frame and place is shown, painted and hidden around plain's statements.
class Yardstick {
public:
    Yardstick(const bench::TableLook& look, const QLabel* banner, const vk::grid::Grid& grid) : table_(look)
    {
        for (const bench::TableColumn& c : look.columns)
            if (!c.field.empty())
                fields_.push_back(c.field);
        table_.prepare();
        QWidget* w = table_.window();
        if (banner) {
            banner_ = new QLabel(banner->text(), w);
            banner_->setFont(banner->font());
            banner_->setAlignment(banner->alignment());
            banner_->setFrameShape(banner->frameShape());
            banner_->setFrameShadow(banner->frameShadow());
            banner_->setAutoFillBackground(banner->autoFillBackground());
            banner_->setGeometry(QRect(banner->mapTo(grid.window(), QPoint()) - grid.mapTo(grid.window(), QPoint()),
                                       banner->size()));
            banner_->hide();
        }
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            std::fprintf(stderr, "the plain table's window was not shown\n");
        // The dialog stays the active window, as the user has it (a new
        // window takes that place on some platforms).
        QWidget* dialog = grid.window();
        QApplication::setActiveWindow(dialog);
        if (!QTest::qWaitForWindowActive(dialog))
            std::fprintf(stderr, "the dialog did not become active again\n");
    }

    // One run (with `check`, each statement first seen to be bound as the
    // program bound it); false (with a message) when a statement fails or
    // the table cannot show the rows.
    bool run(const std::vector<bench::LoggedStatement>& statements, const bench::Pairing& sides, bool check)
    {
        if (banner_) {
            banner_->show();
            banner_->raise();
            banner_->repaint();
        }
        std::vector<bench::RawRows> rowsOf;
        const bool ran = bench::replay(statements, sides.plain, check, &rowsOf);
        if (banner_)
            banner_->hide();
        if (!ran)
            return false;
        bench::RowsRead read = bench::rowsShown(fields_, statements, rowsOf, sides.plain);
        if (read.names.empty()) {
            std::fprintf(stderr, "no statement of the lookup read the grid's fields\n");
            return false;
        }
        if (!table_.fill(std::move(rowsOf), std::move(read)))
            return false;
        table_.view()->repaint();
        return true;
    }

    bench::RawRows texts() const { return table_.texts(); }

private:
    bench::TableWindow table_;
    std::vector<std::string> fields_;
    QLabel* banner_ = nullptr;
};

// Runs the user's action beside the yardstick, each timed to the grid (the
// table) painted: the dialog made the active window, shown; the statements
// taken from one untimed action, which must paint the grid, the rows it
// produces compared with those of plain SQLite's run of its statements, the
// yardstick made to look as the grid does then (`adjust` tells it what the
// grid's rows hold beside the rows read), its first run seen to paint and
// the texts both show compared, then the two in turn. `banner`: the
// lookup's banner when the path shows it. False (with a message) when the
// sides cannot be compared, do not paint or give other rows or texts.
bool measure(Figure& f, vk::grid::Grid* grid, const std::function<void()>& action, const bench::Pairing& sides,
             const bench::Produced& produced, const std::function<int()>& rows, const QLabel* banner,
             const std::function<void(bench::TableLook&)>& adjust = {})
{
    const auto program = [&] {
        action();
        grid->repaint();
    };
    // The dialog shown and active, as the user has it, so that the grid's
    // repaint paints (it paints nothing in a window not yet exposed).
    QWidget* dialog = grid->window();
    QApplication::setActiveWindow(dialog);
    if (!QTest::qWaitForWindowExposed(dialog) || !QTest::qWaitForWindowActive(dialog)) {
        std::fprintf(stderr, "%s: the dialog is not shown and active\n", f.what);
        return false;
    }
    bool ok = false;
    bench::PaintWatch painted(grid->objectName());
    const auto statements = bench::logOf(sides.program, program, &ok);
    if (!ok)
        return false;
    if (!painted.painted()) {
        std::fprintf(stderr, "%s: the grid's repaint painted nothing\n", f.what);
        return false;
    }
    const bench::RawRows mine = produced.program();
    std::vector<bench::RawRows> rowsOf;
    if (!bench::replay(statements, sides.plain, true, &rowsOf) || !bench::sameRows(f.what, mine, produced.plain(rowsOf)))
        return false;
    bench::TableLook look = bench::lookOf(*grid);
    if (adjust)
        adjust(look);
    Yardstick yardstick(look, banner, *grid);
    const QByteArray shownWhat = QByteArray(f.what) + ", the texts shown";
    bench::PaintWatch tablePainted(bench::TableWindow::viewName());
    if (!yardstick.run(statements, sides, true))
        return false;
    if (!tablePainted.painted()) {
        std::fprintf(stderr, "%s: the plain table's repaint painted nothing\n", f.what);
        return false;
    }
    if (!bench::sameRows(shownWhat.constData(), bench::textsOf(*grid, grid->model()->rows()), yardstick.texts()))
        return false;
    f.s = bench::alternate(kRuns, program, [&] { return yardstick.run(statements, sides, false); }, {}, {}, f.what,
                           kYardstick);
    f.rows = rows();
    f.statements = statements.size();
    f.banner = banner;
    return f.s.ok;
}

// The SQLite handle of a lookup library's own connection to a file.
sqlite3* lookupHandle(const QString& file, const vk::Database& programs)
{
    const auto db = bench::connectionOnFile(file, programs);
    return db ? bench::handleOf(*db) : nullptr;
}

QPushButton* kanaButton(QDialog* d, const QString& caption)
{
    for (QPushButton* b : d->findChildren<QPushButton*>("cmd50"))
        if (b->text() == caption)
            return b;
    return nullptr;
}

void print(const Figure& f)
{
    const QByteArray note = QStringLiteral("%1 rows, max %2 ms; program: the lookup, its grid's columns fitted to "
                                           "the texts, repainted; yardstick: the lookup's statements (%3), the rows "
                                           "in the plain table at the grid's widths, repainted%4")
                                .arg(f.rows)
                                .arg(f.s.programMax, 0, 'f', 2)
                                .arg(f.statements)
                                .arg(f.banner ? QStringLiteral("; both show the banner") : QString())
                                .toUtf8();
    bench::printBeside(f.what, f.s.program, f.s.plain, note.constData(), kYardstick);
}

}  // namespace

int main(int argc, char** argv)
{
    bench::Run run(argc, argv);
    if (!run.start("products and customers", [] {
            bench::RawSqlite raw(DataFile.toStdString());
            return raw.ok() && generate(raw);
        }))
        return 1;
    vk::com::SetLookupFolder(QStringLiteral(VOK_LOOKUP_DIR));
    vk::dlg::Recorder rec;
    QWidget caller;
    caller.resize(300, 200);
    caller.show();
    QApplication::setActiveWindow(&caller);
    if (!QTest::qWaitForWindowActive(&caller))
        std::fprintf(stderr, "the calling window did not become active\n");

    bench::Plain plainSide;
    if (!plainSide.ok())
        return 1;
    bench::RawSqlite &rawData = plainSide.data, &rawWork = plainSide.work;
    // Each lookup reads and writes through connections of its own: the plain
    // side writes as those do.
    std::optional<bench::Writes> itemWrites, lookupWrites;
    bool compared = true;

    // ---- products -------------------------------------------------------------------
    // The grid's rows: check, code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利,
    // 非課税, ふりがな, and a blank row after them; the search's rows are those
    // fields from code on.
    Figure prodKana("products: kana button か"), prodName("products: name contains 1 (F5)");
    bench::inDialog(rec, "ClsItemFind", [&](QDialog* d) {
        auto* grid = d->findChild<vk::grid::Grid*>("TDBGrid");
        auto* name = d->findChild<vk::input::ImText*>("txt商品名");
        QPushButton* ka = kanaButton(d, QStringLiteral("か"));
        const auto shown = [grid] { return grid->rowCount() - 1; };
        itemWrites = bench::writesOnFile(DataFile, DataDB);
        sqlite3* conn = lookupHandle(DataFile, DataDB);
        if (!itemWrites || !conn || !bench::sameWrites(rawData, *itemWrites)) {
            std::fprintf(stderr, "the product lookup's connection to the data file was not found\n");
            compared = false;
            return;
        }
        const bench::Pairing sides{{conn}, {&rawData}};
        const bench::Produced produced{
            [grid] {
                bench::RawRows rows;
                const vk::grid::GridModel* m = grid->model();
                for (int r = 0; r + 1 < m->rows(); ++r) {
                    std::vector<bench::RawValue> row;
                    for (int c = 1; c < 10; ++c)
                        row.push_back(bench::rawOf(m->value(r, c)));
                    rows.push_back(std::move(row));
                }
                return rows;
            },
            // The rows of the last statement that read products.
            [](const std::vector<bench::RawRows>& rowsOf) {
                for (auto it = rowsOf.rbegin(); it != rowsOf.rend(); ++it)
                    if (!it->empty() && it->front().size() == 9)
                        return *it;
                return bench::RawRows{};
            }};
        // The grid's array holds a blank row after the rows found, and the
        // mark column, which the search does not read, unmarked.
        const auto arrayRows = [](bench::TableLook& look) {
            look.blankRows = 1;
            for (bench::TableColumn& c : look.columns)
                if (c.field == "チェック") {
                    c.field.clear();
                    c.fixed = 0LL;
                }
        };
        const auto* banner = d->findChild<QLabel*>("Msg検索中");
        compared = measure(prodKana, grid, [&] { QTest::mouseClick(ka, Qt::LeftButton); }, sides, produced, shown,
                           banner, arrayRows);
        name->setText(QStringLiteral("1"));
        name->setFocus();
        compared = compared && measure(
                                   prodName, grid,
                                   [&] {
                                       QTest::keyClick(name, Qt::Key_F5);
                                       name->setFocus();
                                   },
                                   sides, produced, shown, nullptr, arrayRows);
    });
    if (!bench::openLookup<lookup::ClsItemFind>("product", [](lookup::ClsItemFind& find) {
            find.setSingleChoice(true);
            find.setDataFileName(DataFile);
            find.show();
            return true;
        }))
        return 1;
    if (!compared)
        return 1;

    // ---- customers ------------------------------------------------------------------
    Figure custKana("customers: kana button か"), custName("customers: name contains 1 (F5)"),
        custAll("customers: all four boxes empty (F5)");
    bench::inDialog(rec, "ClsCustFind", [&](QDialog* d) {
        auto* grid = d->findChild<vk::grid::Grid*>("Grid参照");
        auto* name = d->findChild<vk::input::ImText*>("txt顧客名");
        QPushButton* ka = kanaButton(d, QStringLiteral("か"));
        const auto shown = [grid] { return grid->model()->rows(); };
        lookupWrites = bench::writesOnFile(WorkFile, WorkDB);
        sqlite3* conn = lookupHandle(WorkFile, WorkDB);
        if (!lookupWrites || !conn || !bench::sameWrites(rawWork, *lookupWrites)) {
            std::fprintf(stderr, "the customer lookup's connection to the work file was not found\n");
            compared = false;
            return;
        }
        const bench::Pairing sides{{conn}, {&rawWork}};
        const auto listed = [&] { return bench::tableRows(rawWork, "w顧客参照"); };
        const bench::Produced produced{listed, [&](const std::vector<bench::RawRows>&) { return listed(); }};
        const auto* banner = d->findChild<QLabel*>("Msg検索中");
        compared = measure(custKana, grid, [&] { QTest::mouseClick(ka, Qt::LeftButton); }, sides, produced, shown,
                           banner);
        name->setText(QStringLiteral("1"));
        name->setFocus();
        compared = compared &&
                   measure(custName, grid, [&] { QTest::keyClick(name, Qt::Key_F5); }, sides, produced, shown, nullptr);
        name->setText(QString());
        compared = compared &&
                   measure(custAll, grid, [&] { QTest::keyClick(name, Qt::Key_F5); }, sides, produced, shown, nullptr);
    });
    if (!bench::openLookup<lookup::ClsCustFind>("customer", [](lookup::ClsCustFind& find) {
            find.setDataFile(DataFile);
            find.setWorkFile(WorkFile);
            find.FormShow();
            return true;
        }))
        return 1;
    if (!compared)
        return 1;

    std::printf("lookups over %d products and %d customers (%d runs each, the sides in turn, from the click or key "
                "to the grid painted; the yardstick: plain SQLite runs the statements the lookup ran and shows the "
                "rows read in a plain Qt table of the grid's look, repainted, at the widths the grid fitted its columns "
                "to (the grid measures the texts, the table none); the product lookup's data file with %s, the "
                "customer lookup's work file with %s, and the plain side alike):\n",
                kRows, kRows, kRuns, itemWrites->text().c_str(), lookupWrites->text().c_str());
    for (const Figure* f : {&prodKana, &prodName, &custKana, &custName, &custAll})
        print(*f);
    std::printf(" budget: each under 100 ms\n");
    vk::com::SetLookupFolder({});
    return 0;
}
