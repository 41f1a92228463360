// A lookup library for the class factory's tests that cannot be loaded: it
// refers to data that nothing defines, so the loader refuses it (its
// metadata still names a class).
#include "platform/com/ClassFactory.h"

extern "C" int vk_test_data_nothing_defines;

namespace {

class BrokenLibrary : public QObject, public vk::com::LookupLibrary {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VK_COM_LOOKUP_LIBRARY_IID FILE "testbroken.json")
    Q_INTERFACES(vk::com::LookupLibrary)
public:
    QObject* createObject(const QString&) override
    {
        return vk_test_data_nothing_defines ? new QObject : nullptr;
    }
};

}  // namespace

#include "testbroken.moc"
