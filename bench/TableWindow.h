#pragma once
// A grid's rows in the plainest Qt table: a QTableView over a
// QStandardItemModel in a window of its own, the yardstick the benchmarks
// set beside the program's grid bound to a work table. It is given how the
// grid looks (its columns' fields, captions, widths and alignments, its
// font, its row and caption heights, the window's size: a description, as
// MenuWindow.h holds the main menu's texts) and the rows plain SQLite read
// by the grid's own statements, and shows them with the texts the grid
// shows for those values: Null empty, a whole number as it is, a real
// number without trailing zeros (whole when it is whole, else 15 digits),
// a text as it is. It uses Qt and plain SQLite's rows only, none of the
// program's libraries.
#include "RawSqlite.h"

#include <QFont>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bench {

// One column of the grid: the field it shows (a name of the rows read),
// its caption, its width in pixels and its alignment.
struct TableColumn {
    std::string field;
    QString caption;
    int width = 80;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// How the grid looks.
struct TableLook {
    std::vector<TableColumn> columns;
    QFont font;
    int rowHeight = 22;
    int captionHeight = 24;
    QSize window{1000, 600};
};

// The text the grid shows for a value of a column without a number format.
inline QString plainText(const RawValue& v)
{
    if (const auto* t = std::get_if<std::string>(&v))
        return QString::fromStdString(*t);
    if (const auto* n = std::get_if<long long>(&v))
        return QString::number(*n);
    if (const auto* d = std::get_if<double>(&v)) {
        if (std::isfinite(*d) && std::fabs(*d) < 1.0e15 && *d == std::floor(*d))
            return QString::number(static_cast<qint64>(*d));
        return QString::number(*d, 'g', 15);
    }
    return {};
}

// Rows read by a statement, with the names of its result columns.
struct NamedRows {
    std::vector<std::string> names;
    const RawRows* rows = nullptr;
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
        window_.reset();
        model_.reset();
        window_ = std::make_unique<QWidget>();
        window_->resize(look_.window);
        auto* lay = new QVBoxLayout(window_.get());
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

    // Timed: the rows read (the rowid first, in rowid order) put into a
    // model of items, one text per shown field, bound to the view, the
    // window shown (its events run until the view is painted by the
    // caller). False when a column's field is not among the rows' names.
    bool fill(const std::vector<NamedRows>& read)
    {
        std::vector<std::pair<long long, std::vector<const RawValue*>>> rows;
        for (const NamedRows& part : read) {
            std::vector<size_t> at;
            for (const TableColumn& c : look_.columns) {
                const auto it = std::find(part.names.begin(), part.names.end(), c.field);
                if (it == part.names.end())
                    return false;
                at.push_back(size_t(it - part.names.begin()));
            }
            for (const auto& r : *part.rows) {
                std::vector<const RawValue*> cells;
                for (size_t i : at)
                    cells.push_back(&r[i]);
                const auto* id = std::get_if<long long>(&r.front());
                rows.emplace_back(id ? *id : 0, std::move(cells));
            }
        }
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        const int columns = int(look_.columns.size());
        model_ = std::make_unique<QStandardItemModel>(int(rows.size()), columns);
        for (int c = 0; c < columns; ++c) {
            auto* caption = new QStandardItem(look_.columns[size_t(c)].caption);
            model_->setHorizontalHeaderItem(c, caption);
        }
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < columns; ++c) {
                auto* item = new QStandardItem(plainText(*rows[size_t(r)].second[size_t(c)]));
                item->setTextAlignment(look_.columns[size_t(c)].alignment | Qt::AlignVCenter);
                model_->setItem(r, c, item);
            }
        view_->setModel(model_.get());
        for (int c = 0; c < columns; ++c)
            view_->setColumnWidth(c, look_.columns[size_t(c)].width);
        view_->setCurrentIndex(model_->index(0, 0));
        window_->show();
        return true;
    }

    // The texts the table shows, row by row.
    std::vector<std::vector<RawValue>> texts() const
    {
        std::vector<std::vector<RawValue>> out;
        for (int r = 0; model_ && r < model_->rowCount(); ++r) {
            std::vector<RawValue> row;
            for (int c = 0; c < model_->columnCount(); ++c)
                row.push_back(model_->item(r, c)->text().toStdString());
            out.push_back(std::move(row));
        }
        return out;
    }

private:
    TableLook look_;
    std::unique_ptr<QStandardItemModel> model_;
    std::unique_ptr<QWidget> window_;
    QTableView* view_ = nullptr;
};

}  // namespace bench
