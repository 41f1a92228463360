#pragma once
// What the lookup benchmarks share: a lookup class opened from the lookup
// folder, and work done inside its dialog while it runs modal, as a user
// would use it. Link Qt6::Test.
#include "platform/com/ClassFactory.h"
#include "platform/dialogs/Dialogs.h"

#include <QDialog>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace bench {

// When the dialog of a lookup class (kind) runs, work is done in it once it
// is the active window; then the dialog is closed as by Cancel.
inline void inDialog(vk::dlg::Recorder& rec, const QString& kind, const std::function<void(QDialog*)>& work)
{
    rec.modalHandlers.clear();
    rec.modalHandlers.push_back({kind, [work](QDialog* d) {
                                     QTimer::singleShot(0, d, [d, work] {
                                         if (!QTest::qWaitForWindowActive(d))
                                             std::fprintf(stderr, "the dialog did not become active\n");
                                         work(d);
                                         d->reject();
                                     });
                                     return d->exec();
                                 }});
}

// Creates a lookup class from the lookup folder and hands it to open (which
// sets it up and shows its dialog); false where its library is missing or
// open fails.
template <class Lookup, class Open>
bool openLookup(const char* what, Open&& open)
{
    Lookup find;
    if (!find) {
        std::fprintf(stderr, "no %s lookup library in %s\n", what, qPrintable(vk::com::LookupFolder()));
        return false;
    }
    return open(find);
}

}  // namespace bench
