#pragma once
// A connection to one SQLite file of the system, opened as an existing file.
// Every value goes in as a bound parameter; dates are stored as text
// "yyyy-MM-dd HH:mm:ss" and Yes/No as 1/0.
//
// Qt SQL opens and closes the connection. The statements run on the SQLite
// handle of that connection itself (prepared, bound and read through the C
// library, which costs a fraction of Qt's per-value work) when the driver
// uses the very SQLite library the program links; otherwise through Qt's own
// queries. Both store the same bytes and read back the same values.
//
// SQLite's file layer, as the program's connections use it, never opens a
// journal or a write-ahead log through a second name of another file (a hard
// link), nor one that is no plain file at all (a pipe): SQLite itself opens
// them without following a symbolic link, but would write a journal into
// whatever file a hard link at its name shares (the data file, a file of
// the user's). Such a name put there while the program runs makes the write
// that would go through it fail instead; what stands there before a
// database is opened is for the opener to make safe (SqliteSideFiles).
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class QSqlError;
struct sqlite3;

namespace vk::sys {
enum class WriteFailure;
}

namespace vk {

using Row = QVector<QVariant>;

namespace detail {
class Prepared;
}

// What stopped the last statement of a connection, as far as the user must
// know it: another program holds the file, the file is damaged, the file is
// no SQLite database at all, the disk is full, the file cannot be written,
// or anything else.
enum class DbFailure { None, Busy, Damaged, NotADatabase, Full, ReadOnly, Other };

// A failure kind in the user's words (Japanese, one sentence). The driver's
// own text is for standard error, never for a message box.
QString failureText(DbFailure failure);

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file for reading and writing. A missing file is not
    // created; a file that is not a SQLite database fails here too (the first
    // statement is run to find out). On failure lastError() says why.
    bool openExisting(const QString& path);
    // Creates a new, empty database file (fails when the file exists).
    bool createNew(const QString& path);
    void close();
    bool isOpen() const;
    QString path() const { return path_; }
    QSqlDatabase handle() const;

    // Runs one statement; false on failure (lastError() keeps the reason).
    bool exec(const QString& sql, const QVariantList& params = {});
    // Rows changed by the last exec().
    int rowsAffected() const { return rowsAffected_; }
    // First column of the first row; an invalid QVariant when there is no row
    // or the statement failed (ok tells which).
    QVariant scalar(const QString& sql, const QVariantList& params = {}, bool* ok = nullptr);
    // Every row of a query; columns in the order of the select list.
    QVector<Row> rows(const QString& sql, const QVariantList& params = {}, bool* ok = nullptr,
                      QStringList* columns = nullptr);
    QVariant lastInsertRowid();

    bool hasTable(const QString& table);
    QStringList columnsOf(const QString& table);

    // ATTACH another file under an alias; the path is a bound parameter.
    // readOnly: the file is opened for reading only, so that no statement
    // or transaction of this connection writes it or locks it for writing.
    bool attach(const QString& path, const QString& alias, bool readOnly = false);
    bool detach(const QString& alias);

    QString lastError() const { return lastError_; }
    void setError(const QString& e) { lastError_ = e; failure_ = DbFailure::Other; primaryCode_ = -1; }
    // The kind of the last failure; like lastError() it stays until the next
    // failure (None before the first).
    DbFailure lastFailure() const { return failure_; }
    // The last failure as the user is told it (failureText of its kind); the
    // driver's text goes to standard error with the file's path.
    QString userError() const;
    // Takes the reason and the kind of a failure from the driver's error;
    // systemErrno: what the system said of the statement's last failed
    // call (0 when nothing or unknown).
    void setError(const QSqlError& e, int systemErrno = 0);
    // A failure with SQLite's result code (the kind comes from its primary code).
    void setError(const QString& e, int sqliteCode, int systemErrno = 0);

    // Transactions (see Transaction): the outermost one starts with BEGIN
    // IMMEDIATE, so it takes the write lock at once and the busy timeout lets
    // it wait for another writer; inner ones are savepoints.
    bool begin();
    bool commit();
    bool rollback();
    int depth() const { return depth_; }

    // The bound form of a value: dates to text, booleans to 1/0.
    static QVariant bindable(const QVariant& v);

    // Whether statements run on the connection's SQLite handle (see the top
    // of this file). setDirectAccess(false) makes this connection use Qt's
    // queries only (to compare the two); true uses the handle again where
    // it can. Either drops the kept statements.
    bool directAccess() const { return raw_ != nullptr; }
    void setDirectAccess(bool allowed);

private:
    friend class Statement;
    friend class detail::Prepared;
    // The statement of this text prepared once on this connection and kept
    // for the next run (see Statement); nullptr (and lastError()) when it
    // cannot be prepared. Closing the connection finalizes every statement.
    std::shared_ptr<detail::Prepared> kept(const QString& sql);
    // A statement prepared for one run only.
    std::unique_ptr<detail::Prepared> once(const QString& sql);
    std::unique_ptr<detail::Prepared> prepare(const QString& sql, bool keep);
    bool execKept(const QString& sql);
    // Finalizes every statement of the connection (kept or running).
    void dropStatements();
    void takeHandle();

    // An I/O failure, or a file that could not be opened, on a disk that
    // is full: SQLite names only a failed write "full", not a failed
    // flush, truncation or sizing of its shared-memory file.
    // The two error numbers: what the system said during the statement,
    // and what SQLite kept of the failure.
    void takeFullDisk(int systemErrno, int sqliteErrno, const QString& file);

    QHash<QString, std::shared_ptr<detail::Prepared>> prepared_;
    QVector<detail::Prepared*> live_;  // every statement not yet finalized
    sqlite3* raw_ = nullptr;           // the connection's handle when used directly
    bool directAllowed_ = true;
    QString connName_;
    QString path_;
    QString lastError_;
    DbFailure failure_ = DbFailure::None;
    int primaryCode_ = -1;  // SQLite's primary result code of the last failure
    int rowsAffected_ = 0;
    int depth_ = 0;
};

// A unit of writes that belong together: rolled back unless commit() ran.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    bool ok() const { return ok_; }
    bool commit();
    void rollback();

private:
    Database& db_;
    bool ok_ = false;
    bool done_ = false;
};

// The values of the row a statement stands on (see Statement::each): as
// Qt's queries give them, text as QString, whole numbers as qint64, REAL as
// double, Null as a null QString variant.
class RowValues {
public:
    QVariant value(int i) const;
    int count() const;

private:
    friend class Statement;
    explicit RowValues(const detail::Prepared& p) : p_(p) {}
    const detail::Prepared& p_;
};

// A statement that runs many times with new values (per line of an
// estimate, per row of a list): prepared once on its connection, re-bound on
// every run. Every run reads its rows to the end and releases the statement,
// so the same text may run again (or nested) while earlier rows are in use.
// A statement outlives a close and reopen of its connection: it is prepared
// again on the new one. A failure answers false (or no rows) and leaves the
// reason in the connection's lastError().
class Statement {
public:
    Statement(Database& db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool exec(const QVariantList& params = {});
    // Runs again with the values from position `from` on replaced and those
    // before it as the last run bound them (values that stay the same for
    // every row are bound once).
    bool execFrom(int from, const QVariantList& params);
    QVector<Row> rows(const QVariantList& params = {}, bool* ok = nullptr);
    // First column of the first row; an invalid QVariant when there is none.
    QVariant scalar(const QVariantList& params = {}, bool* ok = nullptr);
    // Hands every row to `row` as it is read, without copying the rows
    // first; false when the statement failed.
    bool each(const QVariantList& params, const std::function<void(const RowValues&)>& row);
    int rowsAffected() const { return rowsAffected_; }

private:
    class Run;
    Database& db_;
    QString sql_;
    std::shared_ptr<detail::Prepared> p_;
    int rowsAffected_ = 0;
};

// Appends rows (values in the order of fields) to a table through one
// prepared statement, all in one transaction; false and nothing appended
// when a row cannot be written. Table and field names come from the program.
bool insertRows(Database& db, const QString& table, const QStringList& fields, const QVector<Row>& rows);

// Why a file cannot be used, in the user's words (the driver's own text is
// for the developer, never for a message box): held by another program,
// damaged, a full disk, a file that may not be written, or `otherwise` for
// any other failure.
QString DbFailureCause(DbFailure failure, const QString& otherwise);
// The same for the last failure on a connection to the file at `path`; a
// file that SQLite takes for no database at all is not a database of this
// system, unless it begins as a SQLite database does (then it is damaged);
// a path longer than SQLite takes says so (PathTooLongCause).
QString FileFailureCause(const Database& db, const QString& path, const QString& otherwise);
// Whether the file begins as every SQLite database does (its first 16
// bytes); a file that does but cannot be used is a damaged database.
bool BeginsAsSqlite(const QString& path);

// Files that a connection of this process may hold are read only through
// SQLite's own file layer: it keeps the descriptors of a file apart from
// the locks of its connections, whereas closing a descriptor of our own
// would drop every lock the process holds on the file (POSIX locks belong
// to the process), and another program could then write the file under the
// connection or delete its write-ahead log.
//
// The first n bytes of a file (fewer when it is shorter); empty when it
// cannot be read (*ok then false).
QByteArray ReadFileHead(const QString& path, int n, bool* ok = nullptr);
// Copies a file into a new file at `to` (vk::sys::NewFile), flushed to the
// disk. False with *why set to the cause of a failed write (None when
// `from` could not be read).
bool CopyFileThroughSqlite(const QString& from, const QString& to, vk::sys::WriteFailure* why = nullptr);
// The names SQLite opens beside a database file at path while it writes
// it: its rollback journal, its write-ahead log and the log's index
// ("-journal", "-wal", "-shm"), in that order.
QStringList SqliteSideFiles(const QString& path);
// Whether the file at path holds what SQLite must still play back into a
// database: it begins as a rollback journal or a write-ahead log does. A
// journal whose header was wiped, an empty file, any other file: no. Read
// through SQLite's own file layer (see above); *readable false when the file
// could not be read, so that nobody can tell.
bool BeginsAsJournalOrLog(const QString& path, bool* readable = nullptr);
// Whether another process holds a lock on the database file at path: a
// connection in the middle of a read or a write, or any connection of a
// database in write-ahead-log mode, which keeps its lock while it is open.
// The file is opened for the question: never ask it of a file this process
// holds (closing the descriptor would drop that process's own locks).
bool LockedByAnotherProcess(const QString& path);
// The longest path, in bytes with its links resolved, at which SQLite opens
// a database: its journal's name (the path and "-journal") must fit the
// limit of SQLite's file layer. Why a database cannot be made or opened at
// path for that, in the user's words naming its length and the longest it
// may be (`extra`: the bytes the name it is first made under adds); empty
// when it can.
int LongestDatabasePath();
QString PathTooLongCause(const QString& path, int extra = 0);
// The cause of a file that is a database but not of this system (without
// the tables it should have).
QString NotThisSystemsDatabase();
// "ファイル <path> は使用できません。" with the cause on the next line.
QString CannotUseFile(const QString& path, const QString& cause);
// Opens an existing file that must hold `table` (the table that tells a
// file of this system from any other database). False when it cannot be
// used, closed, with *cause in the user's words: a missing file, a
// database without the table (not one of this system), or the cause of the
// failed open (FileFailureCause, `otherwise` for any other failure);
// lastError() keeps the driver's text.
bool OpenSystemDatabase(Database& db, const QString& path, const QString& table, const QString& otherwise,
                        QString* cause);

// Quotes an identifier (table or field name) for SQL text. Identifiers come
// from the program, never from input.
QString quoteId(const QString& name);

// A typed text as a LIKE pattern that matches only itself: the wildcards %
// and _ and the escape character \ are escaped with \. Bind it with the
// wildcards the search adds ("%" + likeLiteral(t) + "%") and write the
// statement with "like ? escape '\'".
QString likeLiteral(const QString& text);

}  // namespace vk
