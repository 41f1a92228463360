#pragma once
// The base of the lookup dialogs: a modal dialog of the program
// (vk::DialogForm, with key preview) of a fixed client size given in twips,
// with a fixed border and the close command only, on the grey of the
// program's panels, centred on the screen. Its load step opens what the
// dialog needs and may fail; its unload step closes it again.
//
// ShowLookupDialog shows one the way the libraries' show methods do: modal
// to the window that called (the active window, which becomes the dialog's
// parent), through the dialog seam (platform/dialogs) under the lookup's
// class name. The dialog is made afresh, its load step runs first (a load
// that fails shows nothing), its unload step runs whichever way it closed,
// and the calling window is active again afterwards, taking the focus back.
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/grid/DropDown.h"
#include "platform/grid/Grid.h"
#include "platform/input/Controls.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <memory>

namespace lookup {

class LookupForm : public vk::DialogForm {
    Q_OBJECT
public:
    LookupForm(const QString& name, const QString& caption, int widthTwips, int heightTwips, QWidget* parent);

    // The load step; false when the dialog cannot be shown.
    virtual bool Form_Load() = 0;
    // The unload step, run whichever way the dialog closed.
    virtual void Form_Unload() {}

    // Places a control: left, top, width and height in twips, converted by
    // the screen's resolution.
    void place(QWidget* control, int left, int top, int width, int height) const;
    // The dialogs' font (ＭＳ Ｐゴシック) at a size in points.
    static QFont uiFont(double points);

    // Controls of the dialog, placed in twips: a command button, a label,
    // the key legend under the buttons, and the banner (hidden).
    vk::input::CmdButton* makeButton(const char* name, const QString& caption, int left, int top, int width,
                                     int height);
    QLabel* makeLabel(const QString& text, int left, int top, int width);
    QLabel* makeKeyLegend(const QString& keys, int left, int top, int width, int height);
    QLabel* makeBanner(int left, int top, int width, int height);
    // Each widget takes the focus after the one before it.
    static void setTabChain(std::initializer_list<QWidget*> widgets);

    // The columns of a result grid, from the first: caption, width in twips,
    // alignment of the cells. Every column is locked: the lists are read,
    // not edited; and fits its texts: it grows towards the longest text of
    // the rows found as far as the grid still shows every column (a longer
    // text is cut and shown whole in its cell's tooltip), and the user can
    // drag it wider.
    struct GridColumn {
        const char* caption;
        int widthTwips;
        Qt::Alignment align = Qt::AlignLeft;
    };
    static void setColumns(vk::grid::Grid* grid, std::initializer_list<GridColumn> columns);

    // The banner "検索中です･･･" over the list while a search runs: shown and
    // painted at once when made (no waiting key or click is handled, so
    // nothing the user does runs in the middle of a search), hidden when it
    // goes, however the search ended.
    class Banner {
    public:
        explicit Banner(QWidget* banner);
        ~Banner();
        Banner(const Banner&) = delete;
        Banner& operator=(const Banner&) = delete;

    private:
        QWidget* banner_;
    };
};

template <class Dialog>
bool ShowLookupDialog(const QString& kind)
{
    QPointer<QWidget> caller = QApplication::activeWindow();
    auto dialog = std::make_unique<Dialog>(caller.data());
    const bool loaded = dialog->Form_Load();
    if (loaded)
        vk::dlg::execModal(dialog.get(), kind);
    dialog->Form_Unload();
    dialog.reset();
    if (loaded && caller)
        caller->activateWindow();
    return loaded;
}

}  // namespace lookup
