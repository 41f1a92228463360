#pragma once
// Small pieces shared by the core screens: the hint button, the unload of a
// screen from inside one of its own handlers, and a label-and-box row.
#include "platform/input/Controls.h"

#include <QPixmap>
#include <QString>

#include <initializer_list>

namespace vk { class Form; }
class QBoxLayout;
class QLabel;

// The picture of the hint buttons.
QPixmap HintPicture();
// A hint button ("cmdHint" unless named otherwise) that follows the hint
// protocol for its form: the form's name, the button's name and the form's
// caption at the time of the click.
vk::input::CmdButton* MakeHintButton(vk::Form* form, QWidget* parent, const QString& name = "cmdHint");
// A command button of a screen: named, at least w x h pixels, added to the
// layout when one is given.
vk::input::CmdButton* AddCmdButton(const char* name, const QString& caption, QWidget* parent, QBoxLayout* lay,
                                   int w, int h);
// A list screen's button row: a raised panel "CnButtons" with the buttons
// (buttonWidth x 34 pixels) side by side in the order given and the hint
// button "cmdHint" at the right end.
struct RowButton {
    vk::input::CmdButton** button;  // receives the new button
    const char* name;               // objectName
    QString caption;
};
vk::input::ImContainer3D* MakeButtonRow(vk::Form* form, std::initializer_list<RowButton> buttons, int buttonWidth,
                                        vk::input::CmdButton** hint);
// A screen's menu command: the main menu comes forward in its normal
// window state; the screen stays open.
void ShowMainMenu();
// A screen's close command: the screen unloads itself; when no other screen
// is visible the main menu is shown first, so the program keeps a window.
void CloseScreen(vk::Form* form);

// A text to store as text: an empty text stays the empty text, never Null
// (a null QString would be bound as Null).
inline QString NotNull(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}
