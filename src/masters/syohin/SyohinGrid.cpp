// The product screen's grid: set-up, load from 商品マスタ by class, the
// register of every row, the delete of the marked rows, the clear, and the
// unit and class lists.
#include "masters/syohin/SyohinScreen.h"

#include "core/ModVok.h"
#include "core/msg.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Sys.h"
#include "store/CodeListStore.h"
#include "store/ProductStore.h"

#include <QLabel>
#include <QProgressBar>

namespace {

// The grid's columns: fields of w商品マスタ in the grid's order.
const QStringList kGridFields = {QStringLiteral("チェック"), QStringLiteral("code"),     QStringLiteral("商品名"),
                                 QStringLiteral("単位"),     QStringLiteral("単価"),     QStringLiteral("仕入単価"),
                                 QStringLiteral("粗利"),     QStringLiteral("非課税"),   QStringLiteral("商品区分"),
                                 QStringLiteral("ふりがな")};

// A name that holds something besides blanks.
bool named(const store::Text& name)
{
    // The null test must come first, because a null name has nothing to trim. The name itself is
    // not changed, so blanks around it are kept when it is saved.
    return name && !name->trimmed().isEmpty();
}

}  // namespace

void syohin::Forminit()
{
    vk::grid::Grid* g = Grid商品マスタ;
    // The models are made and attached on the first call only; a repeated call just applies the
    // column layout again.
    if (!dat商品一覧) {
        dat商品一覧 = new vk::grid::WorkTableModel(WorkDB, QStringLiteral("w商品マスタ"), {}, {}, this);
        dat商品一覧->setFields(kGridFields);
        dat商品一覧->setAddNewRow(true);
        dat単位 = new vk::grid::WorkTableModel(WorkDB, QStringLiteral("w商品マスタ単位"), {}, {}, this);
        dat商品区分 = new vk::grid::WorkTableModel(WorkDB, QStringLiteral("w商品マスタ商品区分"), {}, {}, this);
        g->setModel(dat商品一覧);
        // Each drop-down lists the field sname, the one column readCodeList fills in these two
        // work tables.
        for (auto [dd, model] : {std::pair{DD単位, dat単位}, std::pair{DD商品マスタ区分, dat商品区分}}) {
            dd->setModel(model);
            dd->setListField(QStringLiteral("sname"));
            dd->setColumnWidth(0, 1800);
        }
    }

    struct Layout {
        int col;
        const char* caption;
        Qt::Alignment align;
        int width;
        const char* format;
    };
    const Layout columns[] = {
        {cチェック, "", Qt::AlignCenter, 360, ""},
        {c商品名, "品　　　　名", Qt::AlignLeft | Qt::AlignVCenter, 5130, ""},
        {c単位, "単位", Qt::AlignCenter, 780, ""},
        {c単価, "単価", Qt::AlignRight | Qt::AlignVCenter, 1200, "#,###"},
        {c仕入単価, "仕入単価", Qt::AlignRight | Qt::AlignVCenter, 1200, "#,###"},
        {c粗利, "粗利", Qt::AlignRight | Qt::AlignVCenter, 1200, "#,###"},
        {c非課税, "非課税", Qt::AlignCenter, 930, ""},
        {c商品区分, "商品区分", Qt::AlignLeft | Qt::AlignVCenter, 1800, ""},
        {cふりがな, "ふりがな", Qt::AlignLeft | Qt::AlignVCenter, 1800, ""},
    };
    for (const Layout& c : columns) {
        g->setCaption(c.col, QString::fromUtf8(c.caption));
        g->setAlignment(c.col, c.align);
        g->setWidthTwips(c.col, c.width);
        g->setNumberFormat(c.col, QString::fromUtf8(c.format));
        g->setColumnVisible(c.col, true);
    }
    // The code stays in the model although the user cannot see or edit it: register, delete and
    // gotoCode identify a product by it.
    g->setColumnVisible(cCode, false);
    g->setLocked(cCode, true);
    g->setCheckBox(cチェック, true);
    g->setCheckBox(c非課税, true);
    for (int c : {c商品名, c単位, c商品区分, cふりがな})
        g->setMaxLength(c, 255);
    g->setDropDown(c単位, DD単位);
    g->setDropDown(c商品区分, DD商品マスタ区分);
    g->refresh();

    // The fixed left part: the mark and the name; the rest scrolls beside it.
    g->setFrozenColumns({cチェック, c商品名});
    g->setRecordSelectors(false);
    g->refresh();
}

// Empties the work table only; the stored products stay. With listedClass_ empty afterwards,
// panelToGrid adds a newly saved product of any class to the list.
void syohin::Clear商品マスタ()
{
    // Drops the cell being typed first, since its row is about to be deleted.
    Grid商品マスタ->cancelEdit();
    if (!WorkDB.exec(QStringLiteral("delete from w商品マスタ")))
        ReportDbError(QStringLiteral("一覧を消去"), WorkDB);
    Grid商品マスタ->refresh();
    Read商品マスタ単位();
    Read商品マスタ商品区分();
    listedClass_.clear();
    lbl登録数->setText(QString());
}

// Replaces the list by the stored products of the class in the filter box. On failure it returns
// false, and listedClass_ and the count still describe the old list.
bool syohin::Read商品マスタ()
{
    Pbar->setValue(10);
    Pbar->show();
    const QString filter = cmb商品区分選択->text();
    // The old list goes only when the new one is in; it is copied inside
    // SQLite, without passing through the program.
    if (!store::ProductStore(DataDB).copyList(filter, store::ProductStore::Order::Name, WorkDB,
                                              QStringLiteral("w商品マスタ"))) {
        Pbar->hide();
        ReportDbError(QStringLiteral("商品マスタを読込"), WorkDB);
        return false;
    }
    Grid商品マスタ->cancelEdit();  // the rows it was editing are gone
    // Set only after a successful copy and before setCountLabel, which chooses its form by it.
    listedClass_ = filter;
    setCountLabel();
    Grid商品マスタ->refresh();
    Grid商品マスタ->setCol(c商品名);
    Pbar->setValue(100);
    Pbar->hide();
    return true;
}

// Shows the number of listed rows, and for a class also the number of all stored products: 12 rows
// of a class out of 340 products give "12 / 340", a list of all classes just "12". Rows not yet
// registered count on the left side.
void syohin::setCountLabel()
{
    bool ok = false;
    const qint64 n = vk::nzLong(WorkDB.scalar(QStringLiteral("select count(*) from w商品マスタ"), {}, &ok));
    if (listedClass_.isEmpty()) {
        lbl登録数->setText(QString::number(ok ? n : 0));
        return;
    }
    const qint64 all = store::ProductStore(DataDB).count({}, &ok);
    lbl登録数->setText(ok ? QStringLiteral("%1 / %2").arg(n).arg(all) : QString::number(n));
}

// Returns a code free in both the master and the list: if the master offers 121 and the list 125,
// the result is 125. 0 means failure, already shown to the user, so callers must stop on 0 and
// show nothing more.
qint64 syohin::NewCode()
{
    bool ok = false;
    const qint64 master = store::ProductStore(DataDB).nextCode(&ok);
    if (!ok) {
        ReportDbError(QStringLiteral("新しい商品コードを取得"), DataDB);
        return 0;
    }
    return qMax(master, GetNew商品コード());
}

// Saves the named rows of the work table to 商品マスタ, whatever class they belong to. With ask false
// only the question is skipped. False means refused, declined or failed; cmd登録_Click reloads the
// list only on true, so the user's edits stay otherwise.
bool syohin::Entry商品マスタ(bool ask)
{
    // The cell being typed first: a refused one has said why and keeps the
    // focus, and nothing is asked or written.
    if (!Grid商品マスタ->commitEdit())
        return false;
    if (ask && !ShowMsg(QStringLiteral("登録"), QStringLiteral("確認"), QStringLiteral("商品マスタ")))
        return false;
    vk::sys::DoEvents();

    Pbar->setValue(10);
    Pbar->show();
    ProgressTotal = 0;
    ProgressRate = 0;
    bool ok = false;
    // The loop below reads these columns by position, 0 to 7, so the two must change together. 粗利
    // is not read because it is computed again for each row.
    const QVector<vk::Row> rows =
        WorkDB.rows(QStringLiteral("select code, 商品名, 商品区分, 単位, 単価, 仕入単価, ふりがな, 非課税 "
                                   "from w商品マスタ order by rowid"),
                    {}, &ok);
    if (!ok) {
        Pbar->hide();
        ReportDbError(QStringLiteral("商品の一覧を読込"), WorkDB);
        return false;
    }
    ProgressTotal = int(rows.size());

    // Rows without a name are not products; a named row without a code
    // takes a free one, so it adds a product and overwrites none.
    QVector<store::Product> products;
    products.reserve(rows.size());
    // 0 means that no free code has been fetched yet. NewCode is asked once and then counted up,
    // because nothing is stored until saveAll and a second call would give the same code: with 126
    // free, three rows without a code get 126, 127 and 128.
    qint64 next = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const vk::Row& r = rows.at(i);
        store::Product p;
        p.商品名 = store::textOf(r.value(1));
        if (named(p.商品名)) {
            p.code = vk::nzLong(r.value(0));
            if (p.code == 0) {
                if (next == 0 && (next = NewCode()) == 0) {
                    Pbar->hide();
                    return false;
                }
                p.code = next++;
            }
            p.商品区分 = store::textOf(r.value(2));
            p.単位 = store::textOf(r.value(3));
            p.単価 = store::moneyOf(r.value(4));
            p.仕入単価 = store::moneyOf(r.value(5));
            // The profit is worked out from the two prices here, so a figure typed into the grid's
            // 粗利 column is not what gets saved.
            p.粗利 = p.unitProfit();
            p.ふりがな = store::textOf(r.value(6));
            p.非課税 = vk::isTrue(r.value(7));
            products.push_back(p);
        }
        // Rows passed over count too, since ProgressTotal is the number of all rows read.
        Calc進捗率(i + 1);
        Pbar->setValue(ProgressRate);
    }
    ok = store::ProductStore(DataDB).saveAll(products);
    Pbar->hide();
    if (!ok)
        ReportDbError(QStringLiteral("商品マスタを登録"), DataDB);
    return ok;
}

// Deletes the marked products from the master first and from the list second, so a failed master
// delete leaves the marked rows in view. With nothing marked it asks nothing and only refreshes
// the grid.
void syohin::LineDelete商品マスタ()
{
    bool ok = false;
    const QVector<vk::Row> marked =
        WorkDB.rows(QStringLiteral("select code from w商品マスタ where %1 order by rowid")
                        .arg(vk::trueCondition(QStringLiteral("チェック"))),
                    {}, &ok);
    if (!ok) {
        ReportDbError(QStringLiteral("指定された商品を読込"), WorkDB);
        return;
    }
    if (!marked.isEmpty()) {
        if (!ShowMsg(QStringLiteral("削除"), QStringLiteral("伝票確認2"), QStringLiteral("指定されたデータ")))
            return;
        QVector<qint64> codes;
        // A row with code 0 was never stored, so the master has nothing to delete; the row still
        // leaves the list below.
        for (const vk::Row& r : marked)
            if (const qint64 code = vk::nzLong(r.value(0)); code != 0)
                codes.push_back(code);
        if (!store::ProductStore(DataDB).remove(codes)) {
            ReportDbError(QStringLiteral("商品を削除"), DataDB);
            return;
        }
        if (!WorkDB.exec(QStringLiteral("delete from w商品マスタ where ") + vk::trueCondition(QStringLiteral("チェック"))))
            ReportDbError(QStringLiteral("一覧から削除"), WorkDB);
    }
    Grid商品マスタ->refresh();
    setCountLabel();
    Grid商品マスタ->refresh();
    Grid商品マスタ->setCol(c商品名);
}

// Reads the names of one code list in code order and gives them both to the combo boxes and to the
// work table behind the grid's drop-down, so the two offer the same choices.
void syohin::readCodeList(const QString& kcode, vk::grid::WorkTableModel* table,
                          QList<vk::input::ComboBox*> boxes)
{
    bool ok = false;
    const QStringList names = store::CodeListStore(DataDB).names(kcode, store::CodeListStore::Order::Code, &ok);
    if (!ok)
        ReportDbError(QStringLiteral("コード表を読込"), DataDB);
    QVector<vk::Row> rows;
    rows.reserve(names.size());
    for (const QString& n : names)
        rows.push_back({n});
    {
        // The steps run in this order and stop at the first failure, so the commit is reached only
        // when both the delete and the insert worked. The block ends the transaction object before
        // the table is refreshed.
        vk::Transaction tx(WorkDB);
        if (!(tx.ok() && WorkDB.exec(QStringLiteral("delete from ") + vk::quoteId(table->table())) &&
              vk::insertRows(WorkDB, table->table(), {QStringLiteral("sname")}, rows) && tx.commit()))
            ReportDbError(QStringLiteral("コード表の一覧を作成"), WorkDB);
    }
    for (vk::input::ComboBox* b : boxes)
        b->setItems(names);
    table->refresh();
}

void syohin::Read商品マスタ単位()
{
    readCodeList(QStringLiteral("単位"), dat単位, {cmb単位});
}

// Also refills the filter box, which can lose its text by this; code that needs the class of the
// listed rows must use listedClass_ instead of the box.
void syohin::Read商品マスタ商品区分()
{
    readCodeList(QStringLiteral("商品区分"), dat商品区分, {cmb商品区分, cmb商品区分選択});
}
