// A lookup library for the class factory's tests: a stand-in product lookup
// that "chooses" the product of code 1 of the data file it is given, read
// through the product store on a connection of its own. Its show count is
// the library's state, kept while the library stays loaded.
#include "platform/com/ClassFactory.h"
#include "platform/db/Database.h"
#include "store/ProductStore.h"

namespace {

int g_shows = 0;

class ItemFind : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void show()
    {
        ++g_shows;
        chosen_.reset();
        vk::Database db;
        if (!db.openExisting(property("pcDataFileName").toString()))
            return;
        chosen_ = store::ProductStore(db).find(1);
    }
    Q_INVOKABLE void SetRetVal()
    {
        setProperty("pc単数選択", true);
        setProperty("pcMarkCnt", g_shows);
        if (!chosen_) {
            setProperty("pc商品コード", QVariant());
            return;
        }
        setProperty("pc商品コード", QString::number(chosen_->code));
        setProperty("pc商品名", store::shown(chosen_->商品名));
        setProperty("pc単価", chosen_->単価 ? chosen_->単価->toDouble() : 0.0);
    }

private:
    std::optional<store::Product> chosen_;
};

class TestItemFindLibrary : public QObject, public vk::com::LookupLibrary {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VK_COM_LOOKUP_LIBRARY_IID FILE "testitemfind.json")
    Q_INTERFACES(vk::com::LookupLibrary)
public:
    QObject* createObject(const QString& classId) override
    {
        if (classId == QLatin1String("PrjItemFind.ClsItemFind"))
            return new ItemFind;
        return nullptr;  // "VokTest.Failing": listed, never made
    }
};

}  // namespace

#include "testitemfind.moc"
