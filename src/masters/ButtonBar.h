#pragma once
// The button row of the master screens: command buttons side by side, each
// with the name of its function key under it (the screens' key legend), and
// the hint button at the right end.
#include "platform/input/Controls.h"

#include <QList>
#include <QString>

namespace vk { class Form; }

namespace masters {

struct BarButton {
    vk::input::CmdButton** button;  // receives the new button
    const char* name;               // objectName
    const char* caption;
    const char* key = "";           // shown under the button ("" for none)
};

// The row (a raised panel "CnButtons") with the buttons in the order given
// and the form's hint button "cmdHint" after them. The buttons take the
// focus by Tab only, as the old screens' buttons did.
vk::input::ImContainer3D* MakeButtonBar(vk::Form* form, const QList<BarButton>& buttons,
                                        vk::input::CmdButton** hint);

}  // namespace masters
