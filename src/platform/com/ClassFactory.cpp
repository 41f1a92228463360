/*
 * Creates objects from a class id, first through an in-process table of factories and then through
 * the plug-ins of the lookup folder. The table and the folder override are process-wide state,
 * read anew at each creation, so a change affects the next object and not those already made.
 * LookupObject::invoke then calls the created object's methods by name through Qt's meta-object
 * data.
 */
#include "platform/com/ClassFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QMetaMethod>
#include <QPluginLoader>

namespace vk::com {

namespace {

// A function-local static is built on first use, so a registration made during static
// initialisation finds the table ready.
QHash<QString, std::function<QObject*()>>& registry()
{
    static QHash<QString, std::function<QObject*()>> r;
    return r;
}

QString& folderOverride()
{
    static QString f;
    return f;
}

// Whether a plug-in's metadata says it is a lookup library providing the class.
bool provides(const QJsonObject& meta, const QString& classId)
{
    if (meta.value(QStringLiteral("IID")).toString() != QLatin1String(VK_COM_LOOKUP_LIBRARY_IID))
        return false;
    const QJsonArray classes =
        meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("classes")).toArray();
    for (const QJsonValue& c : classes)
        if (c.toString() == classId)
            return true;
    return false;
}

QObject* createFromLibraries(const QString& classId)
{
    const QString folder = LookupFolder();
    const QDir dir(folder);
    // Sorted by name: when two libraries list the same class, the first file name wins.
    const QStringList files = dir.entryList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& file : files) {
        const QString path = dir.filePath(file);
        if (!QLibrary::isLibrary(path))
            continue;
        // The loader's destructor does not unload the library, so the code behind the returned
        // object stays mapped.
        QPluginLoader loader(path);
        if (!provides(loader.metaData(), classId))
            continue;
        QObject* instance = loader.instance();
        if (!instance) {
            qWarning("lookup library %s cannot be loaded: %s", qPrintable(QDir::toNativeSeparators(path)),
                     qPrintable(loader.errorString()));
            // A library that lists the class ends the search even when it fails; later files are
            // not tried.
            return nullptr;
        }
        auto* library = qobject_cast<LookupLibrary*>(instance);
        if (!library) {
            qWarning("lookup library %s is not a lookup library", qPrintable(QDir::toNativeSeparators(path)));
            return nullptr;
        }
        QObject* object = library->createObject(classId);
        if (!object)
            qWarning("lookup library %s did not create the class %s", qPrintable(QDir::toNativeSeparators(path)),
                     qPrintable(classId));
        return object;
    }
    qWarning("no lookup library in %s provides the class %s", qPrintable(QDir::toNativeSeparators(folder)),
             qPrintable(classId));
    return nullptr;
}

}  // namespace

void RegisterClass(const QString& classId, std::function<QObject*()> factory)
{
    if (factory)
        registry().insert(classId, std::move(factory));
    else
        registry().remove(classId);
}

QString LookupFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/lookup");
}

void SetLookupFolder(const QString& folder)
{
    folderOverride() = folder;
}

QObject* CreateObject(const QString& classId)
{
    const auto it = registry().constFind(classId);
    // A registered factory's answer is final: if it returns null, no library is searched.
    if (it != registry().constEnd())
        return it.value()();
    return createFromLibraries(classId);
}

bool LookupObject::invoke(const char* method)
{
    if (!obj_)
        return false;
    const QMetaObject* meta = obj_->metaObject();
    // Qt looks methods up by full signature, so "FormShow" is sought as "FormShow()".
    const int index = meta->indexOfMethod(QByteArray(method) + "()");
    if (index < 0)
        return QMetaObject::invokeMethod(obj_.get(), method, Qt::DirectConnection);
    const QMetaMethod m = meta->method(index);
    // For other return types the result tells only whether the call was made; the returned value
    // is dropped.
    if (m.returnType() != QMetaType::Bool)
        return m.invoke(obj_.get(), Qt::DirectConnection);
    bool answer = false;
    return m.invoke(obj_.get(), Qt::DirectConnection, Q_RETURN_ARG(bool, answer)) && answer;
}

}  // namespace vk::com
