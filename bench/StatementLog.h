#pragma once
// The statements the program runs, as SQLite reports them on the program's
// own connections (its trace of each statement's start): the text as it was
// prepared, with its ? marks, and the values bound, read back from the text
// SQLite writes with the values in place. Plain SQLite then runs the very
// same statements, with the same values, on its own connections to the same
// files, in the same sequence; whatever the program does beside them (Qt's
// widgets, its own bookkeeping) is what the ratio shows.
//
// The log is taken on an untimed run (the trace costs time of its own); the
// timed runs run untraced. A value that cannot be read back, or that plain
// SQLite would bind otherwise, stops the benchmark.
#include "BenchSupport.h"
#include "RawSqlite.h"
#include "platform/db/Database.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bench {

// The SQLite handle of a Qt SQL connection (the driver's handle); nullptr
// when it is not open or not SQLite's.
inline sqlite3* handleOf(const QSqlDatabase& conn)
{
    if (!conn.isOpen() || !conn.driver())
        return nullptr;
    const QVariant h = conn.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

inline sqlite3* handleOf(const vk::Database& db)
{
    return handleOf(db.handle());
}

// One statement the program ran: on which of the traced connections (its
// index), its text as prepared, and the values it ran with.
struct LoggedStatement {
    size_t side = 0;
    std::string sql;
    std::string expanded;  // as SQLite wrote it, the values in place
    std::vector<RawValue> values;
};

namespace detail {

// The end of a quoted part of a statement that begins at `at` (a ' or "
// string or name, a [name] or a `name`), one past its closing mark; npos when
// it does not close.
inline size_t quotedEnd(const std::string& s, size_t at)
{
    const char open = s[at];
    const char close = open == '[' ? ']' : open;
    for (size_t i = at + 1; i < s.size(); ++i) {
        if (s[i] != close)
            continue;
        if (close != ']' && i + 1 < s.size() && s[i + 1] == close) {
            ++i;  // a doubled mark stands for itself
            continue;
        }
        return i + 1;
    }
    return std::string::npos;
}

// One value as SQLite writes it in an expanded statement, from `at` on:
// NULL, a whole number, a real number, or a text in single quotes. Its end
// in *end; false for what is none of these (a blob).
inline bool literalAt(const std::string& s, size_t at, RawValue* value, size_t* end)
{
    if (s.compare(at, 4, "NULL") == 0) {
        *value = RawValue{};
        *end = at + 4;
        return true;
    }
    if (s[at] == '\'') {
        const size_t e = quotedEnd(s, at);
        if (e == std::string::npos)
            return false;
        std::string text;
        for (size_t i = at + 1; i + 1 < e; ++i) {
            text += s[i];
            if (s[i] == '\'')
                ++i;
        }
        *value = text;
        *end = e;
        return true;
    }
    size_t e = at;
    if (e < s.size() && (s[e] == '-' || s[e] == '+'))
        ++e;
    bool real = false, digits = false;
    while (e < s.size()) {
        const char c = s[e];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' || c == 'e' || c == 'E' || ((c == '-' || c == '+') && (s[e - 1] == 'e' || s[e - 1] == 'E')))
            real = true;
        else
            break;
        ++e;
    }
    if (!digits)
        return false;
    const std::string number = s.substr(at, e - at);
    if (real)
        *value = std::stod(number);
    else
        *value = std::stoll(number);
    *end = e;
    return true;
}

}  // namespace detail

// The values bound to a statement, read from its expanded text against its
// prepared text: the two are alike but where the prepared text has a ?
// mark. False when they part elsewhere or a value is not one plain SQLite
// binds as the program did.
inline bool valuesOf(const std::string& sql, const std::string& expanded, std::vector<RawValue>* values)
{
    values->clear();
    size_t i = 0, j = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '[' || c == '`') {
            const size_t e = detail::quotedEnd(sql, i);
            if (e == std::string::npos || expanded.compare(j, e - i, sql, i, e - i) != 0)
                return false;
            j += e - i;
            i = e;
        } else if (c == '?') {
            if (i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9')
                return false;  // numbered marks are not used by the program
            RawValue v;
            size_t end = 0;
            if (j >= expanded.size() || !detail::literalAt(expanded, j, &v, &end))
                return false;
            values->push_back(std::move(v));
            j = end;
            ++i;
        } else {
            if (j >= expanded.size() || expanded[j] != c)
                return false;
            ++i;
            ++j;
        }
    }
    return j == expanded.size();
}

// Records every statement that runs on the given connections while it
// lives (or until stop()), in the order they start.
class StatementLog {
public:
    explicit StatementLog(std::vector<sqlite3*> connections) : connections_(std::move(connections))
    {
        files_.resize(connections_.size());
        for (size_t i = 0; i < connections_.size(); ++i) {
            sides_.push_back(std::make_unique<Side>(Side{this, i}));
            if (!connections_[i] || sqlite3_trace_v2(connections_[i], SQLITE_TRACE_STMT, &StatementLog::onTrace,
                                                     sides_.back().get()) != SQLITE_OK)
                failed_ = true;
        }
    }
    ~StatementLog() { stop(); }
    // Traces one more connection from now on, as the next side; a
    // connection that closes meanwhile is let go. Its side's index.
    size_t add(sqlite3* db)
    {
        const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
        files_.push_back(file ? file : "");
        connections_.push_back(db);
        sides_.push_back(std::make_unique<Side>(Side{this, sides_.size()}));
        if (!db || sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_CLOSE, &StatementLog::onTrace,
                                    sides_.back().get()) != SQLITE_OK)
            failed_ = true;
        return sides_.size() - 1;
    }
    // The connections, by side: nullptr for one that closed.
    const std::vector<sqlite3*>& connections() const { return connections_; }
    // The file each connection added opened, by side ("" for the others).
    const std::vector<std::string>& files() const { return files_; }
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    void stop()
    {
        for (sqlite3* db : connections_)
            if (db)
                sqlite3_trace_v2(db, 0, nullptr, nullptr);
        connections_.clear();
    }
    // False (with a message) when a connection could not be traced or a
    // statement's values could not be read back.
    bool ok() const
    {
        if (failed_)
            std::fprintf(stderr, "the program's statements could not be traced%s%s\n", why_.empty() ? "" : ": ",
                         why_.c_str());
        return !failed_;
    }
    const std::vector<LoggedStatement>& statements() const { return log_; }

private:
    struct Side {
        StatementLog* log;
        size_t index;
    };
    static int onTrace(unsigned event, void* context, void* p, void* x)
    {
        const auto* side = static_cast<Side*>(context);
        if (event == SQLITE_TRACE_CLOSE) {
            side->log->connections_[side->index] = nullptr;
            return 0;
        }
        const char* text = static_cast<const char*>(x);
        if (text && text[0] == '-' && text[1] == '-')
            return 0;  // a trigger's own steps run inside their statement
        auto* st = static_cast<sqlite3_stmt*>(p);
        LoggedStatement s;
        s.side = side->index;
        s.sql = sqlite3_sql(st);
        char* expanded = sqlite3_expanded_sql(st);
        s.expanded = expanded ? expanded : "";
        sqlite3_free(expanded);
        if (!valuesOf(s.sql, s.expanded, &s.values) && !side->log->failed_) {
            side->log->failed_ = true;
            side->log->why_ = "cannot read the values of " + s.expanded;
        }
        side->log->log_.push_back(std::move(s));
        return 0;
    }

    std::vector<sqlite3*> connections_;
    std::vector<std::string> files_;
    std::vector<std::unique_ptr<Side>> sides_;
    std::vector<LoggedStatement> log_;
    bool failed_ = false;
    std::string why_;
};

// The statements `work` runs on the connections, taken from one run of it;
// empty with *ok false (and a message) when they could not be taken.
inline std::vector<LoggedStatement> logOf(const std::vector<sqlite3*>& connections, const std::function<void()>& work,
                                          bool* ok)
{
    StatementLog log(connections);
    work();
    log.stop();
    *ok = log.ok() && !log.statements().empty();
    if (log.ok() && log.statements().empty())
        std::fprintf(stderr, "the program ran no statement\n");
    return *ok ? log.statements() : std::vector<LoggedStatement>{};
}

// The statements `work` runs on the connections it opens, each traced from
// its opening on (an automatic extension of SQLite runs for each new
// connection, Qt's included): side i is the i-th connection opened. Only
// those of `keep` (the connections that are open at the end, e.g. the
// program's to the data file and the work file) are kept, side i being
// keep[i]'s. Empty with *ok false (and a message) when they could not be
// taken.
inline StatementLog* g_openedLog = nullptr;

// Runs `work` with every connection it opens added to `log` from its
// opening on (side i: the i-th connection opened, its file in log.files()).
// False, with `work` not run, when new connections cannot be traced.
inline bool traceOpened(StatementLog& log, const std::function<void()>& work)
{
    using Entry = void (*)();
    const auto onOpen = +[](sqlite3* db, char**, const void*) {
        if (g_openedLog)
            g_openedLog->add(db);
        return SQLITE_OK;
    };
    const auto entry = reinterpret_cast<Entry>(onOpen);
    if (sqlite3_auto_extension(entry) != SQLITE_OK)
        return false;
    g_openedLog = &log;
    work();
    g_openedLog = nullptr;
    sqlite3_cancel_auto_extension(entry);
    return true;
}

inline std::vector<LoggedStatement> logOfOpened(const std::function<void()>& work,
                                                const std::function<std::vector<sqlite3*>()>& keep, bool* ok)
{
    StatementLog log(std::vector<sqlite3*>{});
    *ok = traceOpened(log, work);
    const std::vector<sqlite3*> kept = keep();
    std::vector<LoggedStatement> out;
    std::vector<size_t> sideOf(log.connections().size(), kept.size());
    for (size_t s = 0; s < sideOf.size(); ++s)
        for (size_t k = 0; k < kept.size(); ++k)
            if (log.connections()[s] && log.connections()[s] == kept[k])
                sideOf[s] = k;
    for (LoggedStatement st : log.statements())
        if (sideOf[st.side] < kept.size()) {
            st.side = sideOf[st.side];
            out.push_back(std::move(st));
        }
    log.stop();
    *ok = *ok && log.ok() && !out.empty();
    if (log.ok() && out.empty())
        std::fprintf(stderr, "no statement ran on the connections kept\n");
    return *ok ? out : std::vector<LoggedStatement>{};
}

// Runs the statements on the plain connections (side i on sides[i]), in
// their sequence, each to its end with its rows read; false (with a message)
// at the first that fails. With `check`, each is first seen to be bound as
// the program bound it: the text plain SQLite writes with the values read
// back is the one the program's connection wrote. `rowsOf`, when given,
// receives the rows of each statement, in the statements' order.
inline bool replay(const std::vector<LoggedStatement>& statements, const std::vector<RawSqlite*>& sides,
                   bool check = false, std::vector<RawRows>* rowsOf = nullptr)
{
    std::vector<std::vector<RawValue>> rows;
    if (rowsOf)
        rowsOf->clear();
    for (const LoggedStatement& s : statements) {
        if (s.side >= sides.size())
            return false;
        RawSqlite& raw = *sides[s.side];
        if (check) {
            const std::string plain = raw.expanded(s.sql, s.values);
            if (plain != s.expanded) {
                std::fprintf(stderr, "plain SQLite does not run the program's statement as it ran:\n"
                                     "  program: %s\n  plain:   %s\n",
                             s.expanded.c_str(), plain.c_str());
                return false;
            }
        }
        rows.clear();
        if (!raw.run(s.sql, s.values, &rows))
            return false;
        if (rowsOf)
            rowsOf->push_back(rows);
    }
    return true;
}

// The rows a grid's statements read for the rows of its work table (the
// statements that begin with the rowid, "select rowid, …"; the others read
// the rows' count and keys), each row once as it was read last, in rowid
// order, with the names of their columns (plain SQLite's, from the side
// each statement ran on). Empty names when the statements read no rows of a
// work table or read them under other names.

inline bool readsRowsByRowid(const LoggedStatement& s)
{
    return s.sql.rfind("select rowid, ", 0) == 0;
}

inline RowsRead rowsByRowid(const std::vector<LoggedStatement>& statements, const std::vector<RawRows>& rowsOf,
                            const std::vector<RawSqlite*>& sides)
{
    RowsRead out;
    std::map<long long, const std::vector<RawValue>*> byRowid;
    for (size_t i = 0; i < statements.size() && i < rowsOf.size(); ++i) {
        if (!readsRowsByRowid(statements[i]) || statements[i].side >= sides.size())
            continue;
        std::vector<std::string> names = sides[statements[i].side]->columnNames(statements[i].sql);
        if (!out.names.empty() && names != out.names)
            return {};
        out.names = std::move(names);
        for (const auto& row : rowsOf[i])
            if (const auto* id = std::get_if<long long>(&row.front()))
                byRowid[*id] = &row;
    }
    for (const auto& [id, row] : byRowid)
        out.rows.push_back(row);
    return out;
}

// The rows a grid shows from what its statements read: those read for
// the rows of its work table (rowsByRowid), or else the rows of the last
// statement whose columns hold every field named (the search whose rows
// the program put into the grid's array). Empty names when there are none.
inline RowsRead rowsShown(const std::vector<std::string>& fields, const std::vector<LoggedStatement>& statements,
                          const std::vector<RawRows>& rowsOf, const std::vector<RawSqlite*>& sides)
{
    RowsRead out = rowsByRowid(statements, rowsOf, sides);
    if (!out.names.empty())
        return out;
    for (size_t i = std::min(statements.size(), rowsOf.size()); i-- > 0;) {
        if (statements[i].side >= sides.size())
            continue;
        std::vector<std::string> names = sides[statements[i].side]->columnNames(statements[i].sql);
        if (std::all_of(fields.begin(), fields.end(), [&](const std::string& f) {
                return std::find(names.begin(), names.end(), f) != names.end();
            })) {
            out.names = std::move(names);
            for (const auto& row : rowsOf[i])
                out.rows.push_back(&row);
            return out;
        }
    }
    return out;
}

// Gives a plain connection the temporary tables and triggers that the
// program's connection to the same file holds (made by its statements
// before the log was taken, such as a store's change counter), with the rows
// of those tables, so that the logged statements find them there too. False
// (with a message) when one cannot be made.
inline bool sameTemporaries(sqlite3* program, RawSqlite& plain)
{
    const auto read = [program](const std::string& sql, RawRows* out) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(program, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            return false;
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<RawValue> row(size_t(n), RawValue{});
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: row[c] = (long long)sqlite3_column_int64(st, c); break;
                case SQLITE_FLOAT: row[c] = sqlite3_column_double(st, c); break;
                case SQLITE_TEXT: row[c] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c))); break;
                default: break;
                }
            }
            out->push_back(std::move(row));
        }
        return sqlite3_finalize(st) == SQLITE_OK;
    };
    RawRows objects;
    if (!read("select type, name, sql from temp.sqlite_master where sql is not null order by type desc, rowid", &objects))
        return false;
    for (const auto& o : objects) {
        const std::string type = std::get<std::string>(o[0]), name = std::get<std::string>(o[1]);
        std::string sql = std::get<std::string>(o[2]);
        // Kept as "CREATE TABLE ..." or "CREATE TRIGGER ...": made again as temporary.
        const std::string head = type == "table" ? "CREATE TABLE " : type == "trigger" ? "CREATE TRIGGER " : "";
        if (head.empty() || sql.compare(0, head.size(), head) != 0) {
            std::fprintf(stderr, "cannot make again the temporary %s %s\n", type.c_str(), name.c_str());
            return false;
        }
        sql.insert(7, "TEMP ");
        std::string quoted = "\"";
        for (const char c : name)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        quoted += '"';
        if (!plain.exec("drop " + type + " if exists temp." + quoted) || !plain.exec(sql))
            return false;
        if (type != "table")
            continue;
        RawRows rows;
        if (!read("select * from temp." + quoted, &rows))
            return false;
        for (const auto& r : rows) {
            std::string marks;
            for (size_t i = 0; i < r.size(); ++i)
                marks += i ? ", ?" : "?";
            if (!plain.exec("insert into temp." + quoted + " values (" + marks + ")", r))
                return false;
        }
    }
    return true;
}

// The program's side and plain SQLite's of a comparison: the program's
// connections and plain SQLite's to the same files, in the same order.
struct Pairing {
    std::vector<sqlite3*> program;
    std::vector<RawSqlite*> plain;
};

// The program's two connections, the data file's first.
inline std::vector<sqlite3*> programConnections()
{
    return {handleOf(DataDB), handleOf(WorkDB)};
}

// The program's connections to the data file and the work file, and plain's.
inline Pairing pairing(Plain& plain)
{
    return {programConnections(), {&plain.data, &plain.work}};
}

// The rows an action produces, as each side has them: the program's read
// after its run, plain SQLite's from the rows of its statements (or read
// after its run).
struct Produced {
    std::function<RawRows()> program;
    std::function<RawRows(const std::vector<RawRows>& rowsOfEachStatement)> plain;
};

// One action of the program beside plain SQLite running the statements it
// ran: the statements taken from one untimed run, then `runs` runs of each
// side in turn. The rows the action produces, after each side's first run,
// are compared field by field. `before`, when given, runs untimed and
// untraced before each run of the action; `beforePlain` before each run of
// plain SQLite (where each side must start from the same rows, such as a
// save taken away again). nullopt (with a message) when the statements
// cannot be run plainly or the rows differ.
inline std::optional<Sides> besidePlain(const char* what, int runs, const std::function<void()>& action,
                                        const Pairing& sides, const Produced& produced,
                                        const std::function<void()>& before = {},
                                        const std::function<void()>& beforePlain = {})
{
    bool ok = false;
    if (before)
        before();
    const auto statements = logOf(sides.program, action, &ok);
    if (!ok)
        return std::nullopt;
    const RawRows mine = produced.program();
    std::vector<RawRows> rowsOf;
    if (beforePlain)
        beforePlain();
    if (!replay(statements, sides.plain, true, &rowsOf) || !sameRows(what, mine, produced.plain(rowsOf)))
        return std::nullopt;
    const Sides s =
        alternate(runs, action, [&] { return replay(statements, sides.plain); }, before, beforePlain, what);
    if (!s.ok)
        return std::nullopt;
    return s;
}

// The same where the action fills a table: its rows after either side's run.
inline std::optional<Sides> besidePlain(const char* what, int runs, const std::function<void()>& action,
                                        const Pairing& sides, const std::function<RawRows()>& tableRows,
                                        const std::function<void()>& before = {},
                                        const std::function<void()>& beforePlain = {})
{
    return besidePlain(what, runs, action, sides,
                       Produced{tableRows, [&](const std::vector<RawRows>&) { return tableRows(); }}, before,
                       beforePlain);
}

// The statements of a start and of what followed it in the same process
// (a screen's first open), taken by a child of its own (every connection
// traced from its opening on), and kept in a file for the plain side's
// child: the two files' settings, the number of the start's statements,
// then each statement's side, text and expanded text.
struct StartLog {
    Writes data, work;
    std::vector<LoggedStatement> start, then;
};

inline bool writeStartLog(const QString& path, const StartLog& log)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const auto put = [&f](const std::string& t) {
        f.write(QByteArray::number(qlonglong(t.size())) + '\n');
        f.write(t.data(), qint64(t.size()));
        f.write("\n");
    };
    for (const Writes& w : {log.data, log.work}) {
        put(w.journal);
        put(std::to_string(w.synchronous));
    }
    put(std::to_string(log.start.size()));
    for (const auto* part : {&log.start, &log.then})
        for (const LoggedStatement& st : *part) {
            put(std::to_string(st.side));
            put(st.sql);
            put(st.expanded);
        }
    return f.flush();
}

inline bool readStartLog(const QString& path, StartLog* log)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bool ok = true;
    const auto get = [&f, &ok]() -> std::string {
        const qint64 n = f.readLine().trimmed().toLongLong(&ok);
        const QByteArray t = f.read(n);
        f.read(1);
        ok = ok && t.size() == n;
        return t.toStdString();
    };
    for (Writes* w : {&log->data, &log->work}) {
        w->journal = get();
        w->synchronous = std::stoi("0" + get());
    }
    const size_t starting = size_t(std::stoul("0" + get()));
    while (ok && !f.atEnd()) {
        LoggedStatement st;
        st.side = size_t(std::stoul("0" + get()));
        st.sql = get();
        st.expanded = get();
        if (!ok || !valuesOf(st.sql, st.expanded, &st.values))
            return false;
        (log->start.size() < starting ? log->start : log->then).push_back(std::move(st));
    }
    return ok && log->start.size() == starting && !log->then.empty();
}

// The statements of a start (`start`, true when the system started) and of
// `then` after it, on the program's two connections; false (with a message)
// when the start failed or either could not be traced.
inline bool logStartThen(StartLog* log, const std::function<bool()>& start, const std::function<void()>& then)
{
    bool started = false, logged = false;
    log->start = logOfOpened([&] { started = start(); }, programConnections, &logged);
    if (!started || !logged) {
        std::fprintf(stderr, "the start failed or was not traced\n");
        return false;
    }
    log->data = writesOf(DataDB.handle());
    log->work = writesOf(WorkDB.handle());
    log->then = logOf(programConnections(), then, &logged);
    return logged;
}

// Plain SQLite after a start: new connections to the two files, writing as
// the program's do, that have run the start's statements (untimed), so that
// they hold what the program's connections hold when the start is done;
// then what followed the start, timed.
struct PlainAfterStart {
    RawSqlite data, work;
    PlainAfterStart(const QString& dataFile, const QString& workFile)
        : data(dataFile.toStdString()), work(workFile.toStdString())
    {
    }
    bool ready(const StartLog& log)
    {
        return data.ok() && work.ok() && sameWrites(data, log.data) && sameWrites(work, log.work) &&
               replay(log.start, {&data, &work});
    }
    // Counted under callgrind as "plain: " + what (see countedSpent).
    std::optional<Spent> then(const StartLog& log, const std::string& what = {})
    {
        bool ok = false;
        const Spent s = countedSpent([&] { ok = replay(log.then, {&data, &work}); }, "plain: " + what);
        return ok ? std::optional(s) : std::nullopt;
    }
};

}  // namespace bench
