// The master lists over 10,000 customers and 10,000 products, in the two
// steps every list read of the customer and product screens takes:
// - the list copied into the screen's work table (w顧客一覧 in code order,
//   w商品マスタ in 商品名 order, as each screen first lists it), inside
//   SQLite, by the store's copy the screen calls: the data file attached
//   read only to the work file's connection, the old rows deleted and the
//   list copied by one INSERT … SELECT in one transaction;
// - the screen's model of the work table bound to a grid and the grid's
//   window shown, to the grid's first paint: the model reads the rows'
//   count and keys and the first rows it shows.
// The copy beside plain SQLite running the statements the program ran (see
// StatementLog.h); the first paint beside a yardstick in this process:
// plain SQLite running the grid's statements and the rows they read shown
// in a plain Qt table (TableWindow.h: the grid's columns, widths, font and
// window size), to its first paint. The two sides in turn. Compared field
// by field: the rows of the work table after each side's copy, the rows the
// grid's model holds after its paint beside those plain SQLite's reads
// gave, and the texts the grid shows in those rows beside the yardstick's.
// Prints medians.
#include "BenchSupport.h"
#include "GridLook.h"
#include "RawSqlite.h"
#include "StatementLog.h"
#include "core/App.h"
#include "core/ModVok.h"
#include "masters/Kokyaku.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "store/CustomerStore.h"
#include "store/ProductStore.h"

#include <QApplication>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr int kRuns = 11;
// The first paint's yardstick, in the figures and callgrind's counts.
constexpr const char* kYardstick = "plain+Qt table";

bool generate(bench::RawSqlite& raw)
{
    if (!raw.exec("begin immediate"))
        return false;
    for (int i = 1; i <= kRows; ++i)
        if (!raw.exec("insert into 顧客マスタ (code, 顧客名, ふりがな, 郵便番号, 住所1, 住所2, 電話番号, FAX, 顧客区分, 敬称, "
                      "クイック読込) values (?, ?, ?, '1000001', ?, 'ビル3F', '03-0000-0000', '03-0000-0001', '法人', "
                      "'御中', 1)",
                      {(long long)i, QString("顧客%1株式会社").arg(i).toStdString(),
                       QString("こきゃく%1").arg(i, 5, 10, QChar('0')).toStdString(),
                       QString("東京都千代田区%1番地").arg(i).toStdString()}) ||
            !raw.exec("insert into 商品マスタ (code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, 非課税, ふりがな) "
                      "values (?, ?, '部品', '個', ?, ?, 40.0, 0, ?)",
                      {(long long)i, QString("商品%1").arg(i).toStdString(), double(100 + i % 900),
                       double(60 + i % 500), QString("しょうひん%1").arg(i).toStdString()}))
            return false;
    return raw.exec("commit");
}

// One master list as its screen has it: its work table, its grid's name,
// the store's copy as the screen calls it, and the screen's model of the
// table.
struct Master {
    const char* title;
    const char* copyWhat;
    QString table;
    QString grid;
    std::function<bool()> copy;
    std::function<vk::grid::WorkTableModel*()> model;
};

// A grid in a window of its own, bound to the screen's model of the work
// table and shown until its first paint; kept until it is closed or the
// next one is made.
class ShownGrid {
public:
    explicit ShownGrid(const Master& m) : master_(m) {}
    ~ShownGrid() { close(); }

    // Untimed: the last window closed, a new one with an unbound grid.
    void prepare()
    {
        close();
        window_ = std::make_unique<QWidget>();
        window_->resize(1000, 600);
        auto* lay = new QVBoxLayout(window_.get());
        grid_ = new vk::grid::Grid(window_.get());
        grid_->setObjectName(master_.grid);
        lay->addWidget(grid_);
    }
    // Timed: the model made and bound, the window shown, its events run
    // until the grid is painted.
    void show()
    {
        bench::PaintWatch watch(master_.grid);
        model_.reset(master_.model());
        grid_->setModel(model_.get());
        window_->show();
        if (!watch.wait())
            ++unpainted;
    }
    // The rows the model has read for its first rows (rowid, then every
    // field of the table), and how many rows it lists.
    bench::RawRows rows() const
    {
        bench::RawRows out;
        const vk::grid::WorkTableModel& m = *model_;
        const QStringList fields = m.WorkTableModel::fields();
        for (int r = 0; r < m.rows() && r < vk::grid::WorkTableModel::kReadChunk; ++r) {
            std::vector<bench::RawValue> row{bench::rawOf(m.rowid(r))};
            for (int c = 0; c < fields.size(); ++c)
                row.push_back(bench::rawOf(m.WorkTableModel::value(r, c)));
            out.push_back(std::move(row));
        }
        return out;
    }
    int listed() const { return model_ ? model_->rows() : -1; }
    // How the grid looks now, in a window of the size of the grid's, the
    // table laid out in it as the grid is in its own.
    bench::TableLook look() const
    {
        bench::TableLook out = bench::lookOf(*grid_);
        out.window = window_->size();
        out.margin = -1;
        return out;
    }
    // The texts the grid shows in the rows the model has read.
    bench::RawRows texts() const
    {
        return bench::textsOf(*grid_, std::min(model_->rows(), int(vk::grid::WorkTableModel::kReadChunk)));
    }
    int unpainted = 0;

    // The window closed, the grid unbound.
    void close()
    {
        if (grid_)
            grid_->setModel(nullptr);
        window_.reset();
        model_.reset();
        grid_ = nullptr;
    }

private:
    const Master& master_;
    std::unique_ptr<vk::grid::WorkTableModel> model_;
    std::unique_ptr<QWidget> window_;
    vk::grid::Grid* grid_ = nullptr;
};

// The rows plain SQLite's replay of the grid's statements read for the
// grid's rows, in rowid order.
bench::RawRows rowsRead(const std::vector<bench::LoggedStatement>& statements, const std::vector<bench::RawRows>& rowsOf,
                        const bench::Pairing& sides)
{
    bench::RawRows out;
    for (const auto* row : bench::rowsByRowid(statements, rowsOf, sides.plain).rows)
        out.push_back(*row);
    return out;
}

// The yardstick of the grid's first paint: plain SQLite runs the grid's
// statements (checked to be bound as the program bound them, with `check`)
// and the rows they read for the grid's rows are shown in a plain Qt table,
// to its first paint. False (with a message) when a statement fails, the
// table cannot show them or is not painted.
bool shownPlainly(bench::TableWindow& table, const std::vector<bench::LoggedStatement>& statements,
                  const bench::Pairing& sides, bool check)
{
    std::vector<bench::RawRows> rowsOf;
    if (!bench::replay(statements, sides.plain, check, &rowsOf))
        return false;
    bench::RowsRead read = bench::rowsByRowid(statements, rowsOf, sides.plain);
    bench::PaintWatch watch(bench::TableWindow::viewName());
    if (!table.fill(std::move(rowsOf), std::move(read)))
        return false;
    table.window()->show();
    if (watch.wait())
        return true;
    std::fprintf(stderr, "the plain table was not painted\n");
    return false;
}

// The grid's first paint beside the yardstick: the grid's statements taken
// from one untimed paint, the rows compared, the yardstick made to look as
// the grid does and its texts compared with the grid's, then the sides in
// turn (the other side's window closed and a new window made untimed
// before each paint). nullopt (with a message) when the statements cannot
// be run plainly or rows or texts differ.
std::optional<bench::Sides> paintBesidePlain(const Master& m, bench::Plain& plain, size_t* statementCount)
{
    const bench::Pairing sides = bench::pairing(plain);
    ShownGrid shown(m);
    shown.prepare();
    bool ok = false;
    const auto statements = bench::logOf(sides.program, [&] { shown.show(); }, &ok);
    if (!ok)
        return std::nullopt;
    if (shown.unpainted || shown.listed() != kRows) {
        std::fprintf(stderr, "%s: the grid was not painted or lists %d rows\n", qPrintable(m.table), shown.listed());
        return std::nullopt;
    }
    std::vector<bench::RawRows> rowsOf;
    if (!bench::replay(statements, sides.plain, true, &rowsOf) ||
        !bench::sameRows(m.title, shown.rows(), rowsRead(statements, rowsOf, sides)))
        return std::nullopt;
    // One window at a time: the other side's is closed before each side's
    // paint, so that no paint of it falls into that side's time.
    bench::TableWindow table(shown.look());
    const bench::RawRows texts = shown.texts();
    shown.close();
    table.prepare();
    const QByteArray shownWhat = (m.table + QStringLiteral(", the texts shown")).toUtf8();
    if (!shownPlainly(table, statements, sides, true) || !bench::sameRows(shownWhat.constData(), texts, table.texts()))
        return std::nullopt;
    *statementCount = statements.size();
    const bench::Sides s = bench::alternate(
        kRuns, [&] { shown.show(); }, [&] { return shownPlainly(table, statements, sides, false); },
        [&] {
            table.close();
            shown.prepare();
        },
        [&] {
            shown.close();
            table.prepare();
        },
        m.table.toStdString() + ", first paint", kYardstick);
    if (!s.ok || shown.unpainted) {
        std::fprintf(stderr, "%s: the grid was not painted in %d runs\n", qPrintable(m.table), shown.unpainted);
        return std::nullopt;
    }
    return s;
}

// One master list: the copy and the first paint, each beside plain SQLite.
bool measure(const Master& m, bench::Plain& plain)
{
    const auto copy = [&] {
        if (!m.copy())
            std::fprintf(stderr, "%s: the copy failed: %s\n", qPrintable(m.table), qPrintable(WorkDB.lastError()));
    };
    // Both sides write the work file, which is in WAL mode: its log is
    // written back into the file (checkpointed) untimed before each side's
    // copy, by that side's connection. Else the write-back that the log's
    // growth makes due falls inside one side's timed copy, the same side
    // every time where a copy fills a fixed share of the log.
    const char* const writeBack = "pragma wal_checkpoint(truncate)";
    const auto copies = bench::besidePlain(
        m.copyWhat, kRuns, copy, bench::pairing(plain),
        [&] { return bench::tableRows(plain.work, m.table.toStdString()); },
        [&] { WorkDB.exec(QString::fromLatin1(writeBack)); }, [&] { plain.work.exec(writeBack); });
    if (!copies)
        return false;
    size_t statements = 0;
    const auto paints = paintBesidePlain(m, plain, &statements);
    if (!paints)
        return false;
    std::printf("%s\n", m.title);
    bench::printBeside(m.copyWhat, copies->program, copies->plain,
                       "(both: the data file attached read only, the old rows deleted, the list copied by one "
                       "INSERT … SELECT, in one transaction)");
    bench::printBeside("grid bound to the work table, to its first paint", paints->program, paints->plain,
                       QStringLiteral("(program: the screen's model, the grid and its window; yardstick: plain "
                                      "SQLite and the rows it read in a plain Qt table of the grid's columns, "
                                      "widths, font and window size; both: the grid's %1 statements, its rows' count "
                                      "and keys and its first %2 rows, shown to the first paint)")
                           .arg(statements)
                           .arg(vk::grid::WorkTableModel::kReadChunk)
                           .toUtf8()
                           .constData(),
                       kYardstick);
    bench::printAlone("the two together", copies->program + paints->program, "(budget 200 ms for a screen's open)");
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::Run run(argc, argv);
    if (!run.start())
        return 1;
    bench::Plain plainSide;
    if (!plainSide.ok() || !generate(plainSide.data))
        return 1;

    const Master customers{
        " customers (w顧客一覧):", "list copied, code order (10,000 rows)", QStringLiteral("w顧客一覧"),
        QStringLiteral("Grid顧客一覧"),
        [] {
            return store::CustomerStore(DataDB).copyList({}, store::CustomerStore::Order::Code, WorkDB,
                                                         QStringLiteral("w顧客一覧"));
        },
        [] { return new KokyakuListModel(WorkDB); }};
    const Master products{
        " products (w商品マスタ):", "list copied, 商品名 order (10,000 rows)", QStringLiteral("w商品マスタ"),
        QStringLiteral("Grid商品マスタ"),
        [] {
            return store::ProductStore(DataDB).copyList({}, store::ProductStore::Order::Name, WorkDB,
                                                        QStringLiteral("w商品マスタ"));
        },
        [] { return new vk::grid::WorkTableModel(WorkDB, QStringLiteral("w商品マスタ")); }};

    std::printf("master lists over %d rows (median of %d, the sides in turn; plain SQLite runs the program's "
                "statements; %s):\n",
                kRows, kRuns, plainSide.text().c_str());
    return measure(customers, plainSide) && measure(products, plainSide) ? 0 : 1;
}
