#include "platform/db/Database.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <atomic>

namespace vk {

namespace {
std::atomic<int> g_connSeq{0};

QString urlFor(const QString& path, const char* mode)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           "?mode=" + mode;
}
}  // namespace

QString quoteId(const QString& name)
{
    QString n = name;
    n.replace('"', "\"\"");
    return '"' + n + '"';
}

QString likeLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

Database::Database() : connName_(QStringLiteral("vk_conn_%1").arg(++g_connSeq)) {}

Database::~Database()
{
    close();
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(connName_, false);
}

static bool openWith(const QString& connName, const QString& path, const char* mode, QSqlError& err)
{
    if (QSqlDatabase::contains(connName)) {
        QSqlDatabase::database(connName, false).close();
        QSqlDatabase::removeDatabase(connName);
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connName);
        db.setConnectOptions("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000");
        db.setDatabaseName(urlFor(path, mode));
        if (!db.open()) {
            err = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connName);
            return false;
        }
        // A foreign file opens; its first statement tells.
        QSqlQuery q(db);
        if (!q.exec("select count(*) from sqlite_master")) {
            err = q.lastError();
            q = QSqlQuery();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connName);
            return false;
        }
        q.exec("PRAGMA foreign_keys = ON");
    }
    return true;
}

bool Database::openExisting(const QString& path)
{
    close();
    lastError_.clear();
    if (!QFileInfo(path).isFile()) {
        setError(QStringLiteral("file not found: %1").arg(path));
        return false;
    }
    QSqlError err;
    if (!openWith(connName_, path, "rw", err)) {
        setError(err);
        return false;
    }
    path_ = path;
    return true;
}

bool Database::createNew(const QString& path)
{
    close();
    lastError_.clear();
    if (QFileInfo::exists(path)) {
        setError(QStringLiteral("file exists: %1").arg(path));
        return false;
    }
    QSqlError err;
    if (!openWith(connName_, path, "rwc", err)) {
        setError(err);
        return false;
    }
    path_ = path;
    return true;
}

void Database::close()
{
    prepared_.clear();  // the kept statements go before their connection
    if (QSqlDatabase::contains(connName_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(connName_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connName_);
    }
    path_.clear();
    depth_ = 0;
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(connName_) && handle().isOpen();
}

QVariant Database::bindable(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return v;
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString("yyyy-MM-dd HH:mm:ss");
    case QMetaType::QDate:
        return v.toDate().toString("yyyy-MM-dd") + " 00:00:00";
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

static bool prepareAndRun(QSqlQuery& q, const QString& sql, const QVariantList& params, Database& db)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        db.setError(q.lastError());
        return false;
    }
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, Database::bindable(params.at(i)));
    if (!q.exec()) {
        db.setError(q.lastError());
        return false;
    }
    return true;
}

void Database::setError(const QSqlError& e)
{
    lastError_ = e.text();
    // The driver gives SQLite's result code; its low byte is the primary code.
    bool numeric = false;
    const int code = e.nativeErrorCode().toInt(&numeric) & 0xff;
    if (!numeric)
        failure_ = DbFailure::Other;
    else if (code == 5 || code == 6)  // SQLITE_BUSY, SQLITE_LOCKED
        failure_ = DbFailure::Busy;
    else if (code == 11)  // SQLITE_CORRUPT
        failure_ = DbFailure::Damaged;
    else if (code == 26)  // SQLITE_NOTADB
        failure_ = DbFailure::NotADatabase;
    else
        failure_ = DbFailure::Other;
}

bool Database::exec(const QString& sql, const QVariantList& params)
{
    rowsAffected_ = 0;
    if (!isOpen()) {
        setError(QStringLiteral("database not open"));
        return false;
    }
    QSqlQuery q(handle());
    if (!prepareAndRun(q, sql, params, *this))
        return false;
    rowsAffected_ = q.numRowsAffected();
    return true;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params, bool* ok)
{
    bool good = false;
    QVariant result;
    if (isOpen()) {
        QSqlQuery q(handle());
        if (prepareAndRun(q, sql, params, *this)) {
            good = true;
            if (q.next())
                result = q.value(0);
        }
    } else {
        setError(QStringLiteral("database not open"));
    }
    if (ok)
        *ok = good;
    return result;
}

QVector<Row> Database::rows(const QString& sql, const QVariantList& params, bool* ok,
                            QStringList* columns)
{
    QVector<Row> out;
    bool good = false;
    if (isOpen()) {
        QSqlQuery q(handle());
        if (prepareAndRun(q, sql, params, *this)) {
            good = true;
            const QSqlRecord rec = q.record();
            if (columns) {
                columns->clear();
                for (int i = 0; i < rec.count(); ++i)
                    columns->append(rec.fieldName(i));
            }
            const int n = rec.count();
            while (q.next()) {
                Row r(n);
                for (int i = 0; i < n; ++i)
                    r[i] = q.value(i);
                out.push_back(std::move(r));
            }
        }
    } else {
        setError(QStringLiteral("database not open"));
    }
    if (ok)
        *ok = good;
    return out;
}

QVariant Database::lastInsertRowid()
{
    return scalar("select last_insert_rowid()");
}

bool Database::hasTable(const QString& table)
{
    bool ok = false;
    const QVariant v = scalar("select count(*) from sqlite_master where type in ('table','view') and name = ?",
                              {table}, &ok);
    return ok && v.toInt() > 0;
}

QStringList Database::columnsOf(const QString& table)
{
    QStringList cols;
    const auto rs = rows("select name from pragma_table_info(?)", {table});
    for (const auto& r : rs)
        cols << r.at(0).toString();
    return cols;
}

bool Database::attach(const QString& path, const QString& alias)
{
    // The file must exist: an ATTACH of a missing file would create it.
    if (!QFileInfo(path).isFile()) {
        setError(QStringLiteral("file not found: %1").arg(path));
        return false;
    }
    // Opened as a URI with mode=rw, as the connections are: never created.
    return exec("ATTACH DATABASE ? AS " + quoteId(alias), {urlFor(path, "rw")});
}

bool Database::detach(const QString& alias)
{
    return exec("DETACH DATABASE " + quoteId(alias));
}

QSqlQuery* Database::preparedQuery(const QString& sql)
{
    if (!isOpen()) {
        lastError_ = QStringLiteral("database not open");
        return nullptr;
    }
    if (const auto it = prepared_.constFind(sql); it != prepared_.constEnd())
        return it.value().get();
    auto q = std::make_shared<QSqlQuery>(handle());
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        lastError_ = q->lastError().text();
        return nullptr;
    }
    prepared_.insert(sql, q);
    return q.get();
}

QSqlQuery* Statement::run(const QVariantList& params, int from)
{
    rowsAffected_ = 0;
    if (!q_)
        q_ = db_.preparedQuery(sql_);
    if (!q_)
        return nullptr;
    for (int i = 0; i < params.size(); ++i)
        q_->bindValue(from + i, Database::bindable(params.at(i)));
    if (!q_->exec()) {
        db_.setError(q_->lastError().text());
        q_->finish();
        return nullptr;
    }
    return q_;
}

bool Statement::exec(const QVariantList& params)
{
    QSqlQuery* q = run(params);
    if (!q)
        return false;
    rowsAffected_ = q->numRowsAffected();
    q->finish();
    return true;
}

QVector<Row> Statement::rows(const QVariantList& params, bool* ok)
{
    QVector<Row> out;
    QSqlQuery* q = run(params);
    if (q) {
        const int n = q->record().count();
        while (q->next()) {
            Row r(n);
            for (int i = 0; i < n; ++i)
                r[i] = q->value(i);
            out.push_back(std::move(r));
        }
        q->finish();
    }
    if (ok)
        *ok = q != nullptr;
    return out;
}

bool Statement::execFrom(int from, const QVariantList& params)
{
    QSqlQuery* q = run(params, from);
    if (!q)
        return false;
    rowsAffected_ = q->numRowsAffected();
    q->finish();
    return true;
}

bool Statement::each(const QVariantList& params, const std::function<void(const QSqlQuery&)>& row)
{
    QSqlQuery* q = run(params);
    if (!q)
        return false;
    while (q->next())
        row(*q);
    q->finish();
    return true;
}

QVariant Statement::scalar(const QVariantList& params, bool* ok)
{
    QVariant v;
    QSqlQuery* q = run(params);
    if (q) {
        if (q->next())
            v = q->value(0);
        q->finish();
    }
    if (ok)
        *ok = q != nullptr;
    return v;
}

bool insertRows(Database& db, const QString& table, const QStringList& fields, const QVector<Row>& rows)
{
    QStringList names, marks;
    for (const QString& f : fields) {
        names << quoteId(f);
        marks << QStringLiteral("?");
    }
    Statement insert(db, QStringLiteral("insert into %1 (%2) values (%3)")
                             .arg(quoteId(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    Transaction tx(db);
    bool ok = tx.ok();
    for (int i = 0; ok && i < rows.size(); ++i)
        ok = insert.exec(QVariantList(rows.at(i).begin(), rows.at(i).end()));
    return ok && tx.commit();
}

bool Database::begin()
{
    // A deferred transaction would read first and ask for the write lock
    // only at its first write; when another connection writes meanwhile,
    // SQLite refuses that upgrade at once instead of waiting.
    const QString sql = depth_ == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                                    : QStringLiteral("SAVEPOINT vk_sp%1").arg(depth_ + 1);
    if (!exec(sql))
        return false;
    ++depth_;
    return true;
}

bool Database::commit()
{
    if (depth_ <= 0)
        return false;
    const QString sql = depth_ == 1 ? QStringLiteral("COMMIT")
                                    : QStringLiteral("RELEASE SAVEPOINT vk_sp%1").arg(depth_);
    if (!exec(sql))
        return false;
    --depth_;
    return true;
}

bool Database::rollback()
{
    if (depth_ <= 0)
        return false;
    // Keep the reason of the failure that caused the rollback.
    const QString err = lastError_;
    const DbFailure failure = failure_;
    if (depth_ == 1) {
        exec(QStringLiteral("ROLLBACK"));
    } else {
        exec(QStringLiteral("ROLLBACK TO SAVEPOINT vk_sp%1").arg(depth_));
        exec(QStringLiteral("RELEASE SAVEPOINT vk_sp%1").arg(depth_));
    }
    --depth_;
    lastError_ = err;
    failure_ = failure;
    return true;
}

Transaction::Transaction(Database& db) : db_(db)
{
    ok_ = db_.begin();
    done_ = !ok_;
}

Transaction::~Transaction()
{
    if (!done_)
        db_.rollback();
}

bool Transaction::commit()
{
    if (done_)
        return false;
    done_ = true;
    if (!db_.commit()) {
        db_.rollback();
        return false;
    }
    return true;
}

void Transaction::rollback()
{
    if (!done_) {
        done_ = true;
        db_.rollback();
    }
}

}  // namespace vk
