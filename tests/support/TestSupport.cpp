#include "support/TestSupport.h"

#include "core/ModVok.h"
#include "core/Startup.h"
#include "platform/db/Schema.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>

namespace vktest {

int RunRealModal(QDialog* dialog, int result)
{
    dialog->setWindowModality(Qt::ApplicationModal);
    QTimer poll;
    const QDeadlineTimer deadline(5000);
    QObject::connect(&poll, &QTimer::timeout, dialog, [&] {
        // Closed once it holds the focus (or when the platform never gives it).
        if (QApplication::activeWindow() == dialog || deadline.hasExpired())
            dialog->done(result);
    });
    poll.start(10);
    return dialog->exec();
}

int ModalRecorder::messageBox(const vk::dlg::MessageBoxCall& call)
{
    const int answer = Recorder::messageBox(call);
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(call.title);
    box.setText(call.text);
    RunRealModal(&box, 0);
    return answer;
}

DataFolder::DataFolder()
{
    if (!tmp_.isValid()) {
        error_ = "no temporary folder";
        return;
    }
    // The program's folder is the temporary folder; its data folder is data/.
    QDir(tmp_.path()).mkpath("prog/data");
    QDir(tmp_.path()).mkpath("home");
    StartupPlaces places{tmp_.path() + "/prog", tmp_.path() + "/home"};
    ok_ = StartupSystem(places, &error_);
}

DataFolder::~DataFolder()
{
    vk::Forms::unloadAll();
    CloseSystem();
}

QString DataFolder::dir() const
{
    return DataDir;
}

FileHeld::FileHeld(const QString& path)
{
    ok_ = db_.openExisting(path) && db_.exec("BEGIN EXCLUSIVE");
}

FileHeld::~FileHeld()
{
    if (ok_)
        db_.exec("ROLLBACK");
}

bool MakeYubinFile(const QString& path, const QList<QStringList>& rows)
{
    vk::Database db;
    if (!db.createNew(path))
        return false;
    if (!vk::applySchema(db, vk::schemaScripts("yubin")))
        return false;
    // A missing or null value is stored as Null.
    auto field = [](const QStringList& r, int i) { return r.value(i).isNull() ? QVariant() : QVariant(r.value(i)); };
    for (const auto& r : rows)
        if (!db.exec("insert into 郵便番号 (番号, 県漢字, 市町村漢字, 町名漢字, 県かな, 市町村かな, 町名かな) "
                     "values (?, ?, ?, ?, ?, ?, ?)",
                     {field(r, 0), field(r, 1), field(r, 2), field(r, 3), field(r, 4), field(r, 5), field(r, 6)}))
            return false;
    db.close();
    return true;
}

QString RunTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QVariant Scalar(const QString& sql, const QVariantList& params)
{
    return DataDB.scalar(sql, params);
}

QVariant WorkScalar(const QString& sql, const QVariantList& params)
{
    return WorkDB.scalar(sql, params);
}

bool DataExec(const QString& sql, const QVariantList& params)
{
    return DataDB.exec(sql, params);
}

bool WorkExec(const QString& sql, const QVariantList& params)
{
    return WorkDB.exec(sql, params);
}

}  // namespace vktest
