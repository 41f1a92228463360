#pragma once
// The class factory of the lookup libraries: an object of a lookup class is
// created from its class identifier ("PrjCustFind.ClsCustFind", ...).
//
// A lookup object is a QObject: its input and output properties are dynamic
// properties under their own names (setProperty("pcDataFile", ...),
// property("pccode")), and its methods FormShow and SetRetVal are invokable
// by name (QMetaObject::invokeMethod(obj, "FormShow")).
//
// The libraries live in the program's lookup folder; while none is installed
// there (or the one asked for cannot be loaded), no object is created and the
// caller does nothing.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace vk::com {

// A new object of the class, owned by the caller; nullptr when no installed
// lookup library provides the class.
QObject* CreateObject(const QString& classId);

// Registers a class built into the program (or a test) under a class id;
// such a class is created before any library is looked for. An empty
// factory removes the registration.
void RegisterClass(const QString& classId, std::function<QObject*()> factory);

// The same, released when the pointer goes.
inline std::unique_ptr<QObject> CreateOwned(const QString& classId)
{
    return std::unique_ptr<QObject>(CreateObject(classId));
}

}  // namespace vk::com
