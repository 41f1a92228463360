#pragma once
// A statement prepared on one connection, as Database and Statement run it:
// on the SQLite handle of the connection, or through one of Qt's queries
// where the handle cannot be used. Only the database layer sees this.
#include "platform/db/Database.h"

#include <QSqlDatabase>
#include <memory>

struct sqlite3;

namespace vk::detail {

class Prepared {
public:
    explicit Prepared(Database& db);
    virtual ~Prepared();
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

    // Binds the values from position `from` on (those before it keep what
    // the last run bound) and runs to the first row. False, with the reason
    // recorded on the connection, when it fails.
    virtual bool start(const QVariantList& params, int from) = 0;
    // Moves onto the next row (the first one after start()); false after the
    // last row, or on a failure (failed() then tells, the connection why).
    virtual bool next() = 0;
    // A column of the current row as Qt's queries give it; an invalid
    // QVariant when there is no such column or no current row.
    virtual QVariant value(int i) const = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int i) const = 0;
    // Rows changed by the last insert, update or delete of the connection.
    virtual int rowsAffected() const = 0;
    // Ends the run: the statement lets go of its rows and locks and keeps
    // its bound values for the next run.
    virtual void finish() = 0;

    bool failed() const { return failed_; }
    // Finalized with its connection (a kept statement is then prepared
    // again on the next connection).
    bool finalized() const { return db_ == nullptr; }
    // Finalizes the statement before its connection closes.
    void detach();

    bool inUse = false;  // a run is reading it

protected:
    virtual void release() = 0;
    Database* db_;
    bool failed_ = false;
};

// The connection's SQLite handle, when statements may run on it: the
// driver's handle is a sqlite3*, and the driver uses the same SQLite library
// (the same loaded copy) as this program. nullptr otherwise.
sqlite3* sqliteHandleOf(const QSqlDatabase& conn);
// Whether Qt's SQLite driver runs on the very SQLite library this program
// links (so that the two share what SQLite knows of each open file).
bool driverSharesSqlite();
// The system's error number of the connection's last failed I/O (ENOSPC
// for a full disk); 0 when it cannot be known.
int systemErrnoOf(const QSqlDatabase& conn);

// A statement of this text on the handle (kept: prepared for many runs);
// nullptr with the reason recorded on db when it cannot be prepared.
std::unique_ptr<Prepared> prepareOnHandle(Database& db, sqlite3* handle, const QString& sql, bool keep);
// The same through a Qt query on the connection.
std::unique_ptr<Prepared> prepareQuery(Database& db, const QSqlDatabase& conn, const QString& sql);

}  // namespace vk::detail
