#pragma once
// Pieces shared by the master screens: the button row (command buttons side
// by side, each with the name of its function key under it as the screens'
// key legend, and the hint button at the right end), and the focus test of
// their leave steps.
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
// and the form's hint button "cmdHint" after them.
vk::input::ImContainer3D* MakeButtonBar(vk::Form* form, const QList<BarButton>& buttons,
                                        vk::input::CmdButton** hint);

// The widget is the control or lies inside it (a combo box's editor).
inline bool Within(const QWidget* w, const QWidget* control)
{
    return w && (w == control || control->isAncestorOf(w));
}

}  // namespace masters
