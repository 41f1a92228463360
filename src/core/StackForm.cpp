// The form return stack: a screen that sends the user elsewhere records its
// name ("PUSH"); a back command takes the top name off again ("POP").
#include "core/ModVok.h"

#include "platform/forms/Form.h"

namespace {
constexpr int kSlots = 5;  // slots 0 to 4 hold names, 0 is the top
}

bool StackForm(const QString& command, vk::Form* form)
{
    if (!form || form->objectName().isEmpty())
        return false;

    if (command == QLatin1String("PUSH")) {
        for (int i = kSlots - 1; i > 0; --i)
            FormStack[i] = FormStack[i - 1];
        FormStack[0] = form->objectName();
        return true;
    }
    if (command == QLatin1String("POP")) {
        const QString taken = FormStack[0];
        for (int i = 0; i < kSlots - 1; ++i)
            FormStack[i] = FormStack[i + 1];
        FormStack[kSlots - 1].clear();
        if (taken.isEmpty()) {
            // Nothing to go back to: the estimate screen (when it exists).
            vk::Forms::show(QStringLiteral("Mitumori"));
            return false;
        }
        // The name taken off only tells that there was somewhere to go back
        // to; the form shown is the one the caller passed.
        form->setWindowStateNormal();
        form->Show();
        return true;
    }
    return true;
}
