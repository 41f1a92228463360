#include "platform/db/Database.h"

#include "platform/db/Prepared.h"
#include "platform/sys/Files.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vk {

namespace {
std::atomic<int> g_connSeq{0};

// SQLite's default file layer with one guard more (see the top of
// Database.h): a journal or a write-ahead log that stands as a second name
// of another file, or as no plain file, is not opened; the statement that
// wanted it fails instead of writing through it.
sqlite3_vfs* g_baseLayer = nullptr;
sqlite3_vfs g_guardedLayer;

int openGuarded(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    if (name && (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL | SQLITE_OPEN_SUPER_JOURNAL))) {
        struct stat st {};
        // A symbolic link SQLite refuses itself; a folder it cannot open.
        if (::lstat(name, &st) == 0 && !S_ISLNK(st.st_mode) && !S_ISDIR(st.st_mode) &&
            (!S_ISREG(st.st_mode) || st.st_nlink > 1)) {
            qWarning().noquote() << "PrjVok:" << QDir::toNativeSeparators(QFile::decodeName(name))
                                 << ": not opened, it is no file of its own (a link or no plain file)";
            file->pMethods = nullptr;
            return SQLITE_CANTOPEN;
        }
    }
    return g_baseLayer->xOpen(g_baseLayer, name, file, flags, outFlags);
}

// Makes the guarded layer the one every new connection uses.
void guardFileLayer()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_baseLayer = sqlite3_vfs_find(nullptr);
        if (!g_baseLayer)
            return;
        g_guardedLayer = *g_baseLayer;
        g_guardedLayer.zName = "vk-guarded";
        g_guardedLayer.pNext = nullptr;
        g_guardedLayer.xOpen = openGuarded;
        sqlite3_vfs_register(&g_guardedLayer, 1);
    });
}

// The path SQLite opens for path: absolute, its links resolved.
QString pathAsSqliteOpensIt(const QString& path)
{
    const QString file = vk::sys::FileBehindLinks(QFileInfo(path).absoluteFilePath());
    const QFileInfo fi(file);
    const QString folder = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? fi.absoluteFilePath() : QDir(folder).filePath(fi.fileName());
}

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

QString DbFailureCause(DbFailure failure, const QString& otherwise)
{
    switch (failure) {
    case DbFailure::Busy: return QStringLiteral("ほかのプログラムが使用中です。");
    case DbFailure::Damaged:
    case DbFailure::NotADatabase: return QStringLiteral("ファイルが壊れています。");
    case DbFailure::Full: return QStringLiteral("ディスクの空き容量が足りません。");
    case DbFailure::ReadOnly: return QStringLiteral("ファイルに書き込めません（書き込みが許可されていません）。");
    default: return otherwise;
    }
}

QString FileFailureCause(const Database& db, const QString& path, const QString& otherwise)
{
    if (const QString tooLong = PathTooLongCause(path); !tooLong.isEmpty())
        return tooLong;
    // Every SQLite file begins with these 16 bytes; a file that has them but
    // does not open is a damaged database, not a foreign file.
    if (db.lastFailure() == DbFailure::NotADatabase && !BeginsAsSqlite(path))
        return NotThisSystemsDatabase();
    return DbFailureCause(db.lastFailure(), otherwise);
}

namespace {

// A file opened for reading through SQLite's default file layer. For a
// file that a connection of this process holds, the layer shares what it
// knows of the file between the two and, on close, keeps the descriptor
// open while the connection's locks stand. Where Qt's driver runs on a
// copy of SQLite of its own, the two layers know nothing of each other: the
// file is then read through a descriptor of its own that stays open for the
// rest of the run.
class LayerFile {
public:
    explicit LayerFile(const QString& path)
        : vfs_(sqlite3_vfs_find(nullptr)),
          // The layer keeps the name for the file's life; it ends as an
          // empty list of URI parameters would.
          name_(QFile::encodeName(QFileInfo(path).absoluteFilePath()) + QByteArray(4, '\0'))
    {
        if (path.isEmpty())
            return;
        if (!detail::driverSharesSqlite()) {
            fd_ = ::open(name_.constData(), O_RDONLY | O_CLOEXEC);
            return;
        }
        if (!vfs_)
            return;
        file_ = static_cast<sqlite3_file*>(sqlite3_malloc(vfs_->szOsFile));
        if (!file_)
            return;
        std::memset(file_, 0, size_t(vfs_->szOsFile));
        int flags = 0;
        if (vfs_->xOpen(vfs_, name_.constData(), file_, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &flags) !=
            SQLITE_OK) {
            close();
        }
    }
    ~LayerFile()
    {
        close();
        if (fd_ >= 0) {
            // Never closed: closing it would drop the driver's locks.
            static std::mutex kept;
            const std::lock_guard<std::mutex> hold(kept);
            static std::vector<int> parked;
            parked.push_back(fd_);
        }
    }
    LayerFile(const LayerFile&) = delete;
    LayerFile& operator=(const LayerFile&) = delete;

    bool ok() const { return fd_ >= 0 || (file_ && file_->pMethods); }
    qint64 size() const
    {
        if (fd_ >= 0) {
            struct stat st {};
            return ::fstat(fd_, &st) == 0 ? qint64(st.st_size) : -1;
        }
        sqlite3_int64 n = 0;
        return ok() && file_->pMethods->xFileSize(file_, &n) == SQLITE_OK ? qint64(n) : -1;
    }
    // Exactly n bytes at offset, or false.
    bool read(qint64 offset, char* out, int n) const
    {
        if (fd_ >= 0)
            return ::pread(fd_, out, size_t(n), off_t(offset)) == n;
        return ok() && file_->pMethods->xRead(file_, out, n, offset) == SQLITE_OK;
    }

private:
    void close()
    {
        if (file_ && file_->pMethods)
            file_->pMethods->xClose(file_);
        sqlite3_free(file_);
        file_ = nullptr;
    }
    sqlite3_vfs* vfs_;
    QByteArray name_;
    sqlite3_file* file_ = nullptr;
    int fd_ = -1;
};

}  // namespace

QByteArray ReadFileHead(const QString& path, int n, bool* ok)
{
    const LayerFile f(path);
    const qint64 size = f.size();
    QByteArray head(int(std::min<qint64>(n, std::max<qint64>(size, 0))), '\0');
    const bool read = size >= 0 && f.read(0, head.data(), int(head.size()));
    if (ok)
        *ok = read;
    return read ? head : QByteArray();
}

bool CopyFileThroughSqlite(const QString& from, const QString& to, vk::sys::WriteFailure* why)
{
    if (why)
        *why = vk::sys::WriteFailure::None;
    const LayerFile source(from);
    const qint64 size = source.size();
    if (size < 0)
        return false;
    vk::sys::NewFile copy(to);
    bool ok = copy.open();
    QByteArray block(1 << 20, '\0');
    for (qint64 at = 0; ok && at < size; at += block.size()) {
        const int n = int(std::min<qint64>(block.size(), size - at));
        if (!source.read(at, block.data(), n)) {
            copy.discard();
            return false;
        }
        ok = copy.write(block.constData(), n);
    }
    ok = ok && copy.finish();
    if (!ok && why)
        *why = copy.failure();
    return ok;
}

bool BeginsAsSqlite(const QString& path)
{
    return ReadFileHead(path, 16) == QByteArray("SQLite format 3", 16);
}

QStringList SqliteSideFiles(const QString& path)
{
    return {path + QStringLiteral("-journal"), path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
}

bool BeginsAsJournalOrLog(const QString& path, bool* readable)
{
    // A journal's header begins with these eight bytes (a journal whose
    // header was wiped holds nothing to play back); a log's with a magic
    // number, big-endian, whose last bit tells the byte order of its sums.
    static const QByteArray journal("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    const QByteArray head = ReadFileHead(path, 8, readable);
    if (head == journal)
        return true;
    if (head.size() < 4)
        return false;
    const quint32 magic = quint32(quint8(head.at(0))) << 24 | quint32(quint8(head.at(1))) << 16 |
                          quint32(quint8(head.at(2))) << 8 | quint32(quint8(head.at(3)));
    return (magic & 0xfffffffe) == 0x377f0682;
}

bool LockedByAnotherProcess(const QString& path)
{
    const int fd = ::open(QFile::encodeName(vk::sys::FileBehindLinks(path)).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // SQLite's lock bytes: the pending byte, the reserved byte and the
    // range of shared locks, from 1 GiB on.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000;
    lock.l_len = 512;
    const bool locked = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

int LongestDatabasePath()
{
    const sqlite3_vfs* layer = sqlite3_vfs_find(nullptr);
    // The journal's suffix, "-journal", must fit too.
    return (layer ? layer->mxPathname : 512) - 8;
}

QString PathTooLongCause(const QString& path, int extra)
{
    if (path.isEmpty())
        return {};
    const int bytes = int(QFile::encodeName(pathAsSqliteOpensIt(path)).size());
    const int longest = LongestDatabasePath() - extra;
    if (bytes <= longest)
        return {};
    return QStringLiteral("ファイルの場所のパスが長すぎます（%1 バイト）。%2 バイト以内のパスの場所に置いてください。")
        .arg(bytes)
        .arg(longest);
}

QString NotThisSystemsDatabase()
{
    return QStringLiteral("このシステムのデータベースではありません。");
}

QString CannotUseFile(const QString& path, const QString& cause)
{
    return QStringLiteral("ファイル %1 は使用できません。\n%2").arg(QDir::toNativeSeparators(path), cause);
}

bool OpenSystemDatabase(Database& db, const QString& path, const QString& table, const QString& otherwise,
                        QString* cause)
{
    if (!QFileInfo(path).isFile()) {
        db.close();
        db.setError(QStringLiteral("file not found: %1").arg(path));
        if (cause)
            *cause = QStringLiteral("ファイルが見つかりません。");
        return false;
    }
    bool ok = db.openExisting(path);
    bool has = false;
    if (ok)
        has = db.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ?"),
                        {table}, &ok)
                  .toInt() > 0;
    if (ok && has)
        return true;
    if (cause)
        *cause = ok ? NotThisSystemsDatabase() : FileFailureCause(db, path, otherwise);
    if (ok)
        db.setError(QStringLiteral("no table %1").arg(table));
    db.close();
    return false;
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

static bool openWith(const QString& connName, const QString& path, const char* mode, QSqlError& err,
                     int& systemErrno)
{
    systemErrno = 0;
    guardFileLayer();
    if (QSqlDatabase::contains(connName)) {
        QSqlDatabase::database(connName, false).close();
        QSqlDatabase::removeDatabase(connName);
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connName);
        db.setConnectOptions("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000");
        db.setDatabaseName(urlFor(path, mode));
        errno = 0;
        if (!db.open()) {
            err = db.lastError();
            systemErrno = errno;
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connName);
            return false;
        }
        // A foreign file opens; its first statement tells.
        QSqlQuery q(db);
        errno = 0;
        if (!q.exec("select count(*) from sqlite_master")) {
            err = q.lastError();
            systemErrno = errno ? errno : detail::systemErrnoOf(db);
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
    if (!PathTooLongCause(path).isEmpty()) {
        setError(QStringLiteral("path too long for SQLite: %1").arg(path));
        return false;
    }
    QSqlError err;
    int systemErrno = 0;
    if (!openWith(connName_, path, "rw", err, systemErrno)) {
        setError(err);
        takeFullDisk(systemErrno, 0, path);
        return false;
    }
    path_ = path;
    takeHandle();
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
    if (!PathTooLongCause(path).isEmpty()) {
        setError(QStringLiteral("path too long for SQLite: %1").arg(path));
        return false;
    }
    QSqlError err;
    int systemErrno = 0;
    if (!openWith(connName_, path, "rwc", err, systemErrno)) {
        setError(err);
        takeFullDisk(systemErrno, 0, path);
        return false;
    }
    path_ = path;
    takeHandle();
    return true;
}

void Database::takeHandle()
{
    raw_ = directAllowed_ ? detail::sqliteHandleOf(handle()) : nullptr;
}

void Database::setDirectAccess(bool allowed)
{
    directAllowed_ = allowed;
    dropStatements();
    raw_ = nullptr;
    if (isOpen())
        takeHandle();
}

void Database::dropStatements()
{
    // The driver cannot close a connection that still has statements.
    const auto all = std::exchange(live_, {});
    for (detail::Prepared* p : all)
        p->detach();
    prepared_.clear();
}

void Database::close()
{
    dropStatements();  // every statement goes before its connection
    raw_ = nullptr;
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

QString failureText(DbFailure failure)
{
    return DbFailureCause(failure, QStringLiteral("データベースの処理に失敗しました。"));
}

QString Database::userError() const
{
    qWarning().noquote() << "PrjVok:" << QDir::toNativeSeparators(path()) << ":" << lastError_;
    return failureText(failure_);
}

void Database::setError(const QSqlError& e, int systemErrno)
{
    // The driver gives SQLite's result code.
    bool numeric = false;
    const int code = e.nativeErrorCode().toInt(&numeric);
    setError(e.text(), numeric ? code : -1, systemErrno);
}

void Database::setError(const QString& e, int sqliteCode, int systemErrno)
{
    lastError_ = e;
    // The low byte of a result code is the primary code.
    const int code = sqliteCode < 0 ? -1 : sqliteCode & 0xff;
    if (code == 5 || code == 6)  // SQLITE_BUSY, SQLITE_LOCKED
        failure_ = DbFailure::Busy;
    else if (code == 11)  // SQLITE_CORRUPT
        failure_ = DbFailure::Damaged;
    else if (code == 26)  // SQLITE_NOTADB
        failure_ = DbFailure::NotADatabase;
    else if (code == 13)  // SQLITE_FULL
        failure_ = DbFailure::Full;
    else if (code == 8)  // SQLITE_READONLY
        failure_ = DbFailure::ReadOnly;
    else
        failure_ = DbFailure::Other;
    primaryCode_ = code;
    takeFullDisk(systemErrno, raw_ ? sqlite3_system_errno(raw_) : 0, path_);
}

void Database::takeFullDisk(int systemErrno, int sqliteErrno, const QString& file)
{
    // SQLITE_IOERR, SQLITE_CANTOPEN
    if (failure_ != DbFailure::Other || (primaryCode_ != 10 && primaryCode_ != 14))
        return;
    using vk::sys::WriteFailure;
    const WriteFailure said = vk::sys::WriteFailureOf(systemErrno), kept = vk::sys::WriteFailureOf(sqliteErrno);
    if (said == WriteFailure::DiskFull || kept == WriteFailure::DiskFull) {
        failure_ = DbFailure::Full;
        return;
    }
    // The system's answer may be lost under what SQLite did after the
    // failure (a rollback); a disk as good as full tells then, unless the
    // failure was a disk that may not be written.
    if (said != WriteFailure::NotWritable && kept != WriteFailure::NotWritable && !file.isEmpty() &&
        vk::sys::DiskNearlyFull(QFileInfo(file).absolutePath()))
        failure_ = DbFailure::Full;
}

std::unique_ptr<detail::Prepared> Database::prepare(const QString& sql, bool keep)
{
    if (raw_)
        return detail::prepareOnHandle(*this, raw_, sql, keep);
    if (!isOpen()) {
        setError(QStringLiteral("database not open"));
        return nullptr;
    }
    return detail::prepareQuery(*this, handle(), sql);
}

std::unique_ptr<detail::Prepared> Database::once(const QString& sql)
{
    return prepare(sql, false);
}

std::shared_ptr<detail::Prepared> Database::kept(const QString& sql)
{
    if (const auto it = prepared_.constFind(sql); it != prepared_.constEnd())
        return it.value();
    std::shared_ptr<detail::Prepared> p = prepare(sql, true);
    if (p)
        prepared_.insert(sql, p);
    return p;
}

namespace {
// Every row of a started statement; false when reading failed on the way.
bool readAll(detail::Prepared& p, QVector<Row>& out)
{
    const int n = p.columnCount();
    while (p.next()) {
        Row r(n);
        for (int i = 0; i < n; ++i)
            r[i] = p.value(i);
        out.push_back(std::move(r));
    }
    return !p.failed();
}
}  // namespace

bool Database::exec(const QString& sql, const QVariantList& params)
{
    rowsAffected_ = 0;
    const auto p = once(sql);
    if (!p || !p->start(params, 0))
        return false;
    rowsAffected_ = p->rowsAffected();
    p->finish();
    return true;
}

bool Database::execKept(const QString& sql)
{
    Statement st(*this, sql);
    const bool ok = st.exec();
    rowsAffected_ = st.rowsAffected();
    return ok;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params, bool* ok)
{
    bool good = false;
    QVariant result;
    if (const auto p = once(sql); p && p->start(params, 0)) {
        if (p->next())
            result = p->value(0);
        good = !p->failed();
        p->finish();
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
    if (const auto p = once(sql); p && p->start(params, 0)) {
        if (columns) {
            columns->clear();
            for (int i = 0; i < p->columnCount(); ++i)
                columns->append(p->columnName(i));
        }
        good = readAll(*p, out);
        p->finish();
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

bool Database::attach(const QString& path, const QString& alias, bool readOnly)
{
    // The file must exist: an ATTACH of a missing file would create it.
    if (!QFileInfo(path).isFile()) {
        setError(QStringLiteral("file not found: %1").arg(path));
        return false;
    }
    // Opened as a URI with mode=rw (as the connections are) or ro: never created.
    return exec("ATTACH DATABASE ? AS " + quoteId(alias), {urlFor(path, readOnly ? "ro" : "rw")});
}

bool Database::detach(const QString& alias)
{
    return exec("DETACH DATABASE " + quoteId(alias));
}

QVariant RowValues::value(int i) const
{
    return p_.value(i);
}

int RowValues::count() const
{
    return p_.columnCount();
}

// One run of a statement: the kept statement of its text, or one of its own
// while the kept one is being read by an earlier run (a nested run of the
// same text); released at the end, its bound values kept.
class Statement::Run {
public:
    Run(Statement& s, const QVariantList& params, int from)
    {
        s.rowsAffected_ = 0;
        if (!s.p_ || s.p_->finalized())
            s.p_ = s.db_.kept(s.sql_);
        if (!s.p_)
            return;
        if (s.p_->inUse) {
            own_ = s.db_.once(s.sql_);
            p_ = own_.get();
        } else {
            held_ = s.p_;
            p_ = held_.get();
            p_->inUse = true;
        }
        started_ = p_ && p_->start(params, from);
    }
    ~Run()
    {
        if (p_) {
            p_->finish();
            if (held_)
                p_->inUse = false;
        }
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    // The started statement; nullptr when it failed.
    detail::Prepared* get() const { return started_ ? p_ : nullptr; }

private:
    std::shared_ptr<detail::Prepared> held_;
    std::unique_ptr<detail::Prepared> own_;
    detail::Prepared* p_ = nullptr;
    bool started_ = false;
};

Statement::Statement(Database& db, const QString& sql) : db_(db), sql_(sql) {}

Statement::~Statement() = default;

bool Statement::exec(const QVariantList& params)
{
    return execFrom(0, params);
}

bool Statement::execFrom(int from, const QVariantList& params)
{
    Run run(*this, params, from);
    detail::Prepared* p = run.get();
    if (!p)
        return false;
    rowsAffected_ = p->rowsAffected();
    return true;
}

QVector<Row> Statement::rows(const QVariantList& params, bool* ok)
{
    QVector<Row> out;
    Run run(*this, params, 0);
    detail::Prepared* p = run.get();
    const bool good = p && readAll(*p, out);
    if (ok)
        *ok = good;
    return out;
}

bool Statement::each(const QVariantList& params, const std::function<void(const RowValues&)>& row)
{
    Run run(*this, params, 0);
    detail::Prepared* p = run.get();
    if (!p)
        return false;
    const RowValues values(*p);
    while (p->next())
        row(values);
    return !p->failed();
}

QVariant Statement::scalar(const QVariantList& params, bool* ok)
{
    QVariant v;
    Run run(*this, params, 0);
    detail::Prepared* p = run.get();
    if (p && p->next())
        v = p->value(0);
    if (ok)
        *ok = p && !p->failed();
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
        ok = insert.exec(rows.at(i));
    return ok && tx.commit();
}

bool Database::begin()
{
    // A deferred transaction would read first and ask for the write lock
    // only at its first write; when another connection writes meanwhile,
    // SQLite refuses that upgrade at once instead of waiting.
    const QString sql = depth_ == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                                    : QStringLiteral("SAVEPOINT vk_sp%1").arg(depth_ + 1);
    if (!execKept(sql))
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
    if (!execKept(sql))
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
        execKept(QStringLiteral("ROLLBACK"));
    } else {
        execKept(QStringLiteral("ROLLBACK TO SAVEPOINT vk_sp%1").arg(depth_));
        execKept(QStringLiteral("RELEASE SAVEPOINT vk_sp%1").arg(depth_));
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
