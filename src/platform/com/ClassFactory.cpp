#include "platform/com/ClassFactory.h"

#include <QHash>

namespace vk::com {

namespace {
QHash<QString, std::function<QObject*()>>& registry()
{
    static QHash<QString, std::function<QObject*()>> r;
    return r;
}
}  // namespace

void RegisterClass(const QString& classId, std::function<QObject*()> factory)
{
    if (factory)
        registry().insert(classId, std::move(factory));
    else
        registry().remove(classId);
}

QObject* CreateObject(const QString& classId)
{
    const auto it = registry().constFind(classId);
    if (it != registry().constEnd())
        return it.value()();
    // No lookup library is installed yet: the program's lookup folder will be
    // searched for the shared library that provides the class here.
    return nullptr;
}

}  // namespace vk::com
