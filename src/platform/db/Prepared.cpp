#include "platform/db/Prepared.h"

#include <cerrno>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringEncoder>
#include <QTime>
#include <QUuid>
#include <atomic>
#include <dlfcn.h>
#include <sqlite3.h>

namespace vk::detail {

Prepared::Prepared(Database& db) : db_(&db)
{
    db.live_.push_back(this);
}

Prepared::~Prepared()
{
    if (db_)
        db_->live_.removeOne(this);
}

void Prepared::detach()
{
    if (!db_)
        return;
    release();
    if (inUse)
        failed_ = true;  // a run that was reading lost its rows
    db_ = nullptr;
}

namespace {

// Qt's driver words its failures so; the same words (translated as Qt
// translates them) keep the messages and logs alike on both paths.
QString failureText(sqlite3* h, const char* what)
{
    return QString::fromUtf8(sqlite3_errmsg(h)) + QLatin1Char(' ') +
           QCoreApplication::translate("QSQLiteResult", what);
}

// The values Qt's driver binds as Null.
bool bindsAsNull(const QVariant& v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime: return !static_cast<const QDateTime*>(v.constData())->isValid();
    case QMetaType::QDate: return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime: return !static_cast<const QTime*>(v.constData())->isValid();
    case QMetaType::QUuid: return static_cast<const QUuid*>(v.constData())->isNull();
    default: return false;
    }
}

// A statement on the connection's own SQLite handle. Values are bound as
// Qt's driver binds them (pointing into the values kept in bound_ until they
// are replaced), and read as it reads them.
class HandlePrepared final : public Prepared {
public:
    HandlePrepared(Database& db, sqlite3* h, sqlite3_stmt* st)
        : Prepared(db), h_(h), st_(st), params_(sqlite3_bind_parameter_count(st)),
          columns_(sqlite3_column_count(st))
    {
    }
    ~HandlePrepared() override { release(); }

    bool start(const QVariantList& params, int from) override
    {
        failed_ = false;
        state_ = State::Done;
        if (!st_)
            return false;
        const int end = from + int(params.size());
        if (bound_.size() < end)
            bound_.resize(end);
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& v = params.at(i);
            switch (v.typeId()) {
            case QMetaType::QDateTime:
            case QMetaType::QDate:
            case QMetaType::Bool: bound_[from + i] = Database::bindable(v); break;
            default: bound_[from + i] = v; break;
            }
        }
        if (bound_.size() != params_) {
            stale_ = true;
            db_->setError(QCoreApplication::translate("QSQLiteResult", "Parameter count mismatch"));
            return false;
        }
        // Values bound before a failed run may not have reached the statement.
        for (int k = stale_ ? 0 : from; k < (stale_ ? int(bound_.size()) : end); ++k) {
            const int rc = bind(k);
            if (rc != SQLITE_OK) {
                stale_ = true;
                db_->setError(failureText(h_, "Unable to bind parameters"), rc);
                return false;
            }
        }
        stale_ = false;
        // What the system said of a failed read or write (a full disk)
        // comes from this step alone.
        errno = 0;
        const int rc = sqlite3_step(st_);
        const int why = errno;
        if (rc == SQLITE_ROW) {
            state_ = State::Pending;
            return true;
        }
        if (rc == SQLITE_DONE)
            return true;
        db_->setError(failureText(h_, "Unable to fetch row"), rc, why);
        sqlite3_reset(st_);
        return false;
    }

    bool next() override
    {
        switch (state_) {
        case State::Pending: state_ = State::OnRow; return true;
        case State::Done: return false;
        case State::OnRow: break;
        }
        if (!st_) {
            state_ = State::Done;
            return false;
        }
        errno = 0;
        const int rc = sqlite3_step(st_);
        const int why = errno;
        if (rc == SQLITE_ROW)
            return true;
        state_ = State::Done;
        if (rc != SQLITE_DONE) {
            failed_ = true;
            db_->setError(failureText(h_, "Unable to fetch row"), rc, why);
        }
        return false;
    }

    QVariant value(int i) const override
    {
        if (state_ != State::OnRow || !st_ || i < 0 || i >= columns_)
            return {};
        switch (sqlite3_column_type(st_, i)) {
        case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(st_, i)));
        case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st_, i));
        case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(st_, i)), sqlite3_column_bytes(st_, i));
        default:
            return text(i);
        }
    }

    int columnCount() const override { return columns_; }

    QString columnName(int i) const override
    {
        return st_ ? QString::fromUtf8(sqlite3_column_name(st_, i)).remove(QLatin1Char('"')) : QString();
    }

    int rowsAffected() const override { return st_ ? sqlite3_changes(h_) : 0; }

    void finish() override
    {
        state_ = State::Done;
        if (st_)
            sqlite3_reset(st_);
    }

protected:
    void release() override
    {
        sqlite3_finalize(st_);
        st_ = nullptr;
        state_ = State::Done;
        bound_.clear();
        utf8_.clear();
    }

private:
    enum class State { Pending, OnRow, Done };

    // A text as Qt's driver reads it: SQLite turns the stored UTF-8 into
    // UTF-16. Qt's own decoder does the same faster for well-formed text;
    // bytes it cannot read (it puts U+FFFD for them) are left to SQLite.
    QString text(int i) const
    {
        QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, i)),
                                      sqlite3_column_bytes(st_, i));
        if (s.contains(QChar::ReplacementCharacter))
            s = QString(reinterpret_cast<const QChar*>(sqlite3_column_text16(st_, i)),
                        sqlite3_column_bytes16(st_, i) / qsizetype(sizeof(QChar)));
        return s;
    }

    int bind(int k)
    {
        const QVariant& v = bound_.at(k);
        const int n = k + 1;
        if (v.typeId() == QMetaType::QString) {  // most values: straight on
            const auto* s = static_cast<const QString*>(v.constData());
            return s->isNull() ? sqlite3_bind_null(st_, n) : bindText(k, *s);
        }
        if (bindsAsNull(v))
            return sqlite3_bind_null(st_, n);
        switch (v.userType()) {
        case QMetaType::QByteArray: {
            const auto* ba = static_cast<const QByteArray*>(v.constData());
            return sqlite3_bind_blob(st_, n, ba->constData(), int(ba->size()), SQLITE_STATIC);
        }
        case QMetaType::Int:
        case QMetaType::Bool:
            return sqlite3_bind_int(st_, n, v.toInt());
        case QMetaType::Double:
            return sqlite3_bind_double(st_, n, v.toDouble());
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return sqlite3_bind_int64(st_, n, v.toLongLong());
        case QMetaType::QDateTime:
            return bindCopy(n, v.toDateTime().toString(Qt::ISODateWithMs));
        case QMetaType::QTime:
            return bindCopy(n, v.toTime().toString(u"hh:mm:ss.zzz"));
        case QMetaType::QString:
            return bindText(k, *static_cast<const QString*>(v.constData()));
        default:
            return bindCopy(n, v.toString());
        }
    }

    // A text in the file's own encoding, UTF-8, written into a buffer of the
    // position that the statement reads until the position is bound again
    // (SQLite would otherwise convert the UTF-16 text into memory of its
    // own on every bind). A text that is not well-formed UTF-16 goes as
    // UTF-16, so that SQLite stores what it stores through Qt's driver.
    int bindText(int k, const QString& s)
    {
        if (utf8_.size() <= k)
            utf8_.resize(k + 1);
        QByteArray& buf = utf8_[k];
        buf.resize(s.size() * 3);
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        const char* end = encoder.appendToBuffer(buf.data(), s);
        if (encoder.hasError())
            return sqlite3_bind_text16(st_, k + 1, s.unicode(), int(s.size() * sizeof(QChar)), SQLITE_STATIC);
        return sqlite3_bind_text(st_, k + 1, buf.constData(), int(end - buf.constData()), SQLITE_STATIC);
    }

    int bindCopy(int n, const QString& s)
    {
        return sqlite3_bind_text16(st_, n, s.utf16(), int(s.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }

    sqlite3* h_;
    sqlite3_stmt* st_;
    const int params_;
    const int columns_;
    QVector<QVariant> bound_;
    QVector<QByteArray> utf8_;  // the bound texts as UTF-8, by position
    bool stale_ = true;
    State state_ = State::Done;
};

// A statement through one of Qt's queries.
class QueryPrepared final : public Prepared {
public:
    QueryPrepared(Database& db, std::unique_ptr<QSqlQuery> q) : Prepared(db), q_(std::move(q)) {}
    ~QueryPrepared() override { release(); }

    bool start(const QVariantList& params, int from) override
    {
        failed_ = false;
        columns_ = -1;
        if (!q_)
            return false;
        for (int i = 0; i < params.size(); ++i)
            q_->bindValue(from + i, Database::bindable(params.at(i)));
        errno = 0;
        if (!q_->exec()) {
            db_->setError(q_->lastError(), errno);
            q_->finish();
            return false;
        }
        return true;
    }

    bool next() override
    {
        if (!q_)
            return false;
        errno = 0;
        if (q_->next())
            return true;
        if (q_->lastError().isValid()) {
            failed_ = true;
            db_->setError(q_->lastError(), errno);
        }
        return false;
    }

    QVariant value(int i) const override { return q_ ? q_->value(i) : QVariant(); }

    int columnCount() const override
    {
        if (columns_ < 0)
            columns_ = q_ ? q_->record().count() : 0;
        return columns_;
    }

    QString columnName(int i) const override { return q_ ? q_->record().fieldName(i) : QString(); }

    int rowsAffected() const override { return q_ ? q_->numRowsAffected() : 0; }

    void finish() override
    {
        if (q_)
            q_->finish();
    }

protected:
    void release() override { q_.reset(); }

private:
    std::unique_ptr<QSqlQuery> q_;
    mutable int columns_ = -1;
};

// Whether the driver plug-in that made `driver` finds its SQLite functions
// in the same loaded library as this program does: the plug-in's own
// lookup of sqlite3_libversion gives the very function the program calls.
// A driver with a copy of SQLite of its own (built in, or another file)
// answers with another function or none.
bool sameSqliteLibrary(const QSqlDriver* driver)
{
    Dl_info info{};
    const void* vtable = *reinterpret_cast<const void* const*>(driver);
    if (!dladdr(vtable, &info) || !info.dli_fname)
        return false;
    void* plugin = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!plugin)
        return false;
    void* theirs = dlsym(plugin, "sqlite3_libversion");
    dlclose(plugin);
    return theirs == reinterpret_cast<void*>(&sqlite3_libversion);
}

}  // namespace

sqlite3* sqliteHandleOf(const QSqlDatabase& conn)
{
    const QSqlDriver* driver = conn.driver();
    if (!driver || !conn.isOpen())
        return nullptr;
    const QVariant h = driver->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    sqlite3* handle = *static_cast<sqlite3* const*>(h.constData());
    if (!handle)
        return nullptr;
    // One driver plug-in per process: its answer is found once.
    static std::atomic<int> shared{-1};
    if (shared < 0)
        shared = sameSqliteLibrary(driver) ? 1 : 0;
    if (shared == 0)
        return nullptr;
    // And the library the connection runs on says it is the version the
    // program was given.
    QSqlQuery q(conn);
    if (!q.exec(QStringLiteral("select sqlite_version()")) || !q.next() ||
        q.value(0).toString() != QString::fromLatin1(sqlite3_libversion()))
        return nullptr;
    return handle;
}

bool driverSharesSqlite()
{
    static const bool shared = [] {
        const QString name = QStringLiteral("vk_driver_probe");
        bool same = false;
        {
            const QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            same = probe.driver() && sameSqliteLibrary(probe.driver());
        }
        QSqlDatabase::removeDatabase(name);
        return same;
    }();
    return shared;
}

int systemErrnoOf(const QSqlDatabase& conn)
{
    const QSqlDriver* driver = conn.driver();
    if (!driver || !conn.isOpen())
        return 0;
    const QVariant h = driver->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0 || !sameSqliteLibrary(driver))
        return 0;
    sqlite3* handle = *static_cast<sqlite3* const*>(h.constData());
    return handle ? sqlite3_system_errno(handle) : 0;
}

std::unique_ptr<Prepared> prepareOnHandle(Database& db, sqlite3* handle, const QString& sql, bool keep)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v3(handle, text.constData(), int(text.size()),
                                      keep ? SQLITE_PREPARE_PERSISTENT : 0, &st, nullptr);
    if (rc != SQLITE_OK) {
        db.setError(failureText(handle, "Unable to execute statement"), rc);
        sqlite3_finalize(st);
        return nullptr;
    }
    if (!st) {
        // A text without a statement (only blanks or comments): Qt's driver
        // refuses to run it.
        db.setError(QCoreApplication::translate("QSQLiteResult", "No query") + QLatin1Char(' ') +
                   QCoreApplication::translate("QSQLiteResult", "Unable to fetch row"));
        return nullptr;
    }
    return std::make_unique<HandlePrepared>(db, handle, st);
}

std::unique_ptr<Prepared> prepareQuery(Database& db, const QSqlDatabase& conn, const QString& sql)
{
    auto q = std::make_unique<QSqlQuery>(conn);
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        db.setError(q->lastError());
        return nullptr;
    }
    return std::make_unique<QueryPrepared>(db, std::move(q));
}

}  // namespace vk::detail
