#pragma once
// A grid's rows in a plain Qt table: a QTableView over a small table model
// of the rows read (its texts made as the view asks for them), in a window
// of its own: the yardstick the benchmarks set beside the program's grid.
// It is given how the grid looks (its shown columns' fields, captions,
// widths, alignments, number formats and check columns, its font, its row
// and caption heights, its blank rows, the window's size: a description,
// as MenuWindow.h holds the main menu's texts) and the rows plain SQLite
// read by the grid's own statements, and shows them with the texts the
// grid shows for those values (see cellText). A column the grid fits to
// its texts is shown at the width the grid gave it: the table measures no
// text. It uses Qt and plain SQLite's rows only, none of the program's
// libraries.
#include "RawSqlite.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace bench {

// One shown column of the grid.
struct TableColumn {
    std::string field;  // its name among the rows' columns; empty: `fixed` in every row
    QString caption;
    int width = 80;  // pixels
    Qt::Alignment alignment = Qt::AlignLeft;
    QString format;      // "#,##0" or "#,###"; empty: the value as it is
    bool check = false;  // a Yes/No value shown as a check box
    RawValue fixed;      // the value of a column the rows do not carry
};

// How the grid looks.
struct TableLook {
    std::vector<TableColumn> columns;
    QFont font;
    int rowHeight = 22;
    int captionHeight = 24;
    int blankRows = 0;  // empty rows after the rows read
    QSize window{1000, 600};
    int margin = -1;  // around the table in its window; -1: the style's
};

namespace detail {

inline bool numberOf(const RawValue& v, double* d)
{
    if (const auto* n = std::get_if<long long>(&v))
        *d = double(*n);
    else if (const auto* x = std::get_if<double>(&v))
        *d = *x;
    else
        return false;
    return std::isfinite(*d);
}

inline QString grouped(long long n)
{
    QString s = QString::number(n < 0 ? -n : n);
    for (qsizetype i = s.size() - 3; i > 0; i -= 3)
        s.insert(i, QLatin1Char(','));
    return n < 0 ? QLatin1Char('-') + s : s;
}

}  // namespace detail

// The text the grid shows for a value of a column: Null empty; with the
// format "#,##0" a number rounded half away from zero to a whole number,
// its thousands grouped by commas ("#,###" leaves zero empty); without a
// format a whole number as it is, a real number without trailing zeros
// (whole when it is whole, else 15 digits), a text as it is. *known false
// for a format this table does not know.
inline QString cellText(const TableColumn& c, const RawValue& v, bool* known)
{
    *known = true;
    if (std::holds_alternative<std::monostate>(v))
        return {};
    double d = 0;
    if (!c.format.isEmpty()) {
        if (c.format != QLatin1String("#,##0") && c.format != QLatin1String("#,###")) {
            *known = false;
            return {};
        }
        if (!detail::numberOf(v, &d))
            return QString::fromStdString(std::get<std::string>(v));
        const long long whole = (long long)std::round(d);
        return whole == 0 && c.format == QLatin1String("#,###") ? QString() : detail::grouped(whole);
    }
    if (const auto* t = std::get_if<std::string>(&v))
        return QString::fromStdString(*t);
    if (const auto* n = std::get_if<long long>(&v))
        return QString::number(*n);
    d = std::get<double>(v);
    if (std::isfinite(d) && std::fabs(d) < 1.0e15 && d == std::floor(d))
        return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', 15);
}

// Whether a check column's value is ticked: a number other than zero.
inline bool ticked(const RawValue& v)
{
    double d = 0;
    return detail::numberOf(v, &d) && d != 0;
}

// How the benchmarks write a check cell when they compare texts.
inline std::string checkText(bool on)
{
    return on ? "[x]" : "[ ]";
}

// The rows read as a table model: the shown columns' texts, check marks
// and alignments, the captions, and blank rows after the rows read.
class RowsModel : public QAbstractTableModel {
public:
    // `at`: per column, the place of its field in the rows (past the end:
    // the column's fixed value).
    RowsModel(const TableLook& look, std::vector<RawRows> owned, RowsRead read, std::vector<size_t> at)
        : look_(look), owned_(std::move(owned)), read_(std::move(read)), at_(std::move(at))
    {
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(read_.rows.size()) + look_.blankRows;
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(look_.columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const TableColumn& c = look_.columns[size_t(index.column())];
        switch (role) {
        case Qt::DisplayRole: {
            bool known = true;  // fill() has seen every format known
            return c.check ? QVariant() : QVariant(cellText(c, value(index), &known));
        }
        case Qt::CheckStateRole:
            return c.check ? QVariant(ticked(value(index)) ? Qt::Checked : Qt::Unchecked) : QVariant();
        case Qt::TextAlignmentRole: return QVariant::fromValue(c.alignment | Qt::AlignVCenter);
        default: return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return look_.columns[size_t(section)].caption;
        return QAbstractTableModel::headerData(section, o, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    const RawValue& value(const QModelIndex& index) const
    {
        static const RawValue null;
        const size_t r = size_t(index.row()), at = at_[size_t(index.column())];
        if (r >= read_.rows.size())
            return null;
        return at < read_.names.size() ? (*read_.rows[r])[at] : look_.columns[size_t(index.column())].fixed;
    }

private:
    const TableLook& look_;
    std::vector<RawRows> owned_;
    RowsRead read_;
    std::vector<size_t> at_;
};

class TableWindow {
public:
    static QString viewName() { return QStringLiteral("TableWindow"); }

    explicit TableWindow(TableLook look) : look_(std::move(look)) {}

    // Untimed: the last window closed, a new one with an empty table view
    // set as the grid's views are (no row headings, no selection but the
    // current cell, no wrapping, whole rows scrolled).
    void prepare()
    {
        close();
        window_ = std::make_unique<QWidget>();
        window_->resize(look_.window);
        auto* lay = new QVBoxLayout(window_.get());
        if (look_.margin >= 0)
            lay->setContentsMargins(look_.margin, look_.margin, look_.margin, look_.margin);
        view_ = new QTableView(window_.get());
        view_->setObjectName(viewName());
        view_->setFont(look_.font);
        view_->setSelectionMode(QAbstractItemView::SingleSelection);
        view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        view_->setWordWrap(false);
        view_->verticalHeader()->setVisible(false);
        view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view_->verticalHeader()->setDefaultSectionSize(look_.rowHeight);
        view_->verticalHeader()->setMinimumSectionSize(look_.rowHeight);
        view_->horizontalHeader()->setFixedHeight(look_.captionHeight);
        view_->horizontalHeader()->setHighlightSections(false);
        lay->addWidget(view_);
    }

    // Timed: the rows read (`read`, pointing into `rowsOf`, which the table
    // keeps), in the order shown, put into a new model bound to the view,
    // the columns sized and the first cell made current. The window is
    // shown by the caller. False (with a message) when a column's field is
    // not among the names read or its format is not known.
    bool fill(std::vector<RawRows> rowsOf, RowsRead read)
    {
        std::vector<size_t> at;
        for (const TableColumn& c : look_.columns) {
            const auto it = std::find(read.names.begin(), read.names.end(), c.field);
            if (!c.field.empty() && it == read.names.end()) {
                std::fprintf(stderr, "the plain table finds no field %s in the rows read\n", c.field.c_str());
                return false;
            }
            at.push_back(c.field.empty() ? read.names.size() : size_t(it - read.names.begin()));
        }
        for (const TableColumn& c : look_.columns) {
            bool known = true;
            cellText(c, RawValue{0LL}, &known);
            if (!known) {
                std::fprintf(stderr, "the plain table does not know the format %s\n", qPrintable(c.format));
                return false;
            }
        }
        auto model = std::make_unique<RowsModel>(look_, std::move(rowsOf), std::move(read), std::move(at));
        view_->setModel(model.get());
        model_ = std::move(model);
        for (int c = 0; c < int(look_.columns.size()); ++c)
            view_->setColumnWidth(c, look_.columns[size_t(c)].width);
        view_->setCurrentIndex(model_->index(0, 0));
        return true;
    }

    // The texts the table shows, row by row (a check cell as checkText).
    RawRows texts() const
    {
        RawRows out;
        for (int r = 0; model_ && r < model_->rowCount(); ++r) {
            std::vector<RawValue> row;
            for (int c = 0; c < model_->columnCount(); ++c) {
                const QModelIndex i = model_->index(r, c);
                row.push_back(look_.columns[size_t(c)].check
                                  ? checkText(i.data(Qt::CheckStateRole).toInt() == Qt::Checked)
                                  : i.data().toString().toStdString());
            }
            out.push_back(std::move(row));
        }
        return out;
    }

    // The window closed, the rows let go.
    void close()
    {
        window_.reset();
        model_.reset();
        view_ = nullptr;
    }

    QWidget* window() const { return window_.get(); }
    QTableView* view() const { return view_; }

private:
    TableLook look_;
    std::unique_ptr<RowsModel> model_;
    std::unique_ptr<QWidget> window_;
    QTableView* view_ = nullptr;
};

}  // namespace bench
