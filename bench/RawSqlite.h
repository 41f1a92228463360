#pragma once
// Plain SQLite through its C library, for the benchmarks' side-by-side
// figures: the same statements on the same file, prepared once and re-bound,
// values taken as UTF-8 texts and doubles. A connection is opened as the
// program opens its own: file names may be URIs (an ATTACH of a file read
// only), a busy timeout of 5 seconds, foreign keys enforced (unless the
// statements to run set that themselves: withPragmas false).
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace bench {

using RawValue = std::variant<std::monostate, long long, double, std::string>;
using RawRows = std::vector<std::vector<RawValue>>;

// Rows read by statements, with the names of their columns: pointers into
// the rows of each statement as a replay gave them (the owner keeps those).
struct RowsRead {
    std::vector<std::string> names;
    std::vector<const std::vector<RawValue>*> rows;
};

class RawSqlite {
public:
    explicit RawSqlite(const std::string& path, bool withPragmas = true)
    {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "raw sqlite: %s\n", sqlite3_errmsg(db_));
            sqlite3_close(db_);
            db_ = nullptr;
        } else {
            sqlite3_busy_timeout(db_, 5000);
            if (withPragmas)
                exec("PRAGMA foreign_keys = ON");
        }
    }
    ~RawSqlite()
    {
        for (auto& [sql, st] : stmts_)
            sqlite3_finalize(st);
        sqlite3_close(db_);
    }
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;
    bool ok() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }

    // How this connection writes: journal mode and synchronous setting, as
    // the program's connection to the same file has them (see
    // bench::sameWrites), so that both sides pay the same disk work.
    bool setWrites(const std::string& journalMode, int synchronous)
    {
        return exec("PRAGMA journal_mode = " + journalMode) &&
               exec("PRAGMA synchronous = " + std::to_string(synchronous));
    }
    std::string journalMode() { return text("PRAGMA journal_mode"); }
    int synchronous() { return std::stoi("0" + text("PRAGMA synchronous")); }

    // The statement of this text, prepared once.
    sqlite3_stmt* stmt(const std::string& sql)
    {
        auto it = stmts_.find(sql);
        if (it != stmts_.end())
            return it->second;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "raw sqlite: %s\n  in %s\n", sqlite3_errmsg(db_), sql.c_str());
            return nullptr;
        }
        stmts_[sql] = st;
        return st;
    }

    void bind(sqlite3_stmt* st, const std::vector<RawValue>& values)
    {
        for (size_t i = 0; i < values.size(); ++i) {
            const int n = int(i) + 1;
            const RawValue& v = values[i];
            if (std::holds_alternative<long long>(v))
                sqlite3_bind_int64(st, n, std::get<long long>(v));
            else if (std::holds_alternative<double>(v))
                sqlite3_bind_double(st, n, std::get<double>(v));
            else if (std::holds_alternative<std::string>(v)) {
                const std::string& s = std::get<std::string>(v);
                sqlite3_bind_text(st, n, s.data(), int(s.size()), SQLITE_STATIC);
            } else
                sqlite3_bind_null(st, n);
        }
    }

    // Runs a statement to its end; false (with a message) on failure.
    bool exec(const std::string& sql, const std::vector<RawValue>& values = {})
    {
        sqlite3_stmt* st = stmt(sql);
        if (!st)
            return false;
        bind(st, values);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_DONE) {
            std::fprintf(stderr, "raw sqlite: %s\n", sqlite3_errmsg(db_));
            return false;
        }
        return true;
    }

    // Every row of a query, each column read as the program reads it: texts
    // copied out as UTF-8, numbers as doubles or integers, Null as nothing.
    std::vector<std::vector<RawValue>> rows(const std::string& sql, const std::vector<RawValue>& values = {})
    {
        std::vector<std::vector<RawValue>> out;
        run(sql, values, &out);
        return out;
    }

    // Runs a statement to its end, its rows read as rows() reads them (into
    // *out when given, else dropped); false (with a message) on failure.
    bool run(const std::string& sql, const std::vector<RawValue>& values, std::vector<std::vector<RawValue>>* out)
    {
        sqlite3_stmt* st = stmt(sql);
        if (!st)
            return false;
        bind(st, values);
        const int n = sqlite3_column_count(st);
        std::vector<RawValue> row(size_t(n), RawValue{});
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: row[c] = (long long)sqlite3_column_int64(st, c); break;
                case SQLITE_FLOAT: row[c] = sqlite3_column_double(st, c); break;
                case SQLITE_TEXT:
                    row[c] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                         size_t(sqlite3_column_bytes(st, c)));
                    break;
                default: row[c] = RawValue{}; break;
                }
            }
            if (out)
                out->push_back(row);
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_DONE) {
            std::fprintf(stderr, "raw sqlite: %s\n  in %s\n", sqlite3_errmsg(db_), sql.c_str());
            return false;
        }
        return true;
    }

    // The names of the statement's result columns; empty when it cannot
    // be prepared.
    std::vector<std::string> columnNames(const std::string& sql)
    {
        std::vector<std::string> out;
        sqlite3_stmt* st = stmt(sql);
        for (int c = 0; st && c < sqlite3_column_count(st); ++c)
            out.emplace_back(sqlite3_column_name(st, c));
        return out;
    }

    // The statement's text with these values in place, as SQLite writes it
    // (sqlite3_expanded_sql); empty when it cannot be prepared.
    std::string expanded(const std::string& sql, const std::vector<RawValue>& values)
    {
        sqlite3_stmt* st = stmt(sql);
        if (!st)
            return {};
        bind(st, values);
        char* text = sqlite3_expanded_sql(st);
        std::string out = text ? text : "";
        sqlite3_free(text);
        sqlite3_clear_bindings(st);
        return out;
    }

private:
    // The first column of the first row as text ("" when there is none).
    std::string text(const std::string& sql)
    {
        const auto r = rows(sql);
        if (r.empty() || r[0].empty())
            return {};
        if (const auto* t = std::get_if<std::string>(&r[0][0]))
            return *t;
        if (const auto* n = std::get_if<long long>(&r[0][0]))
            return std::to_string(*n);
        return {};
    }

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> stmts_;
};

}  // namespace bench
