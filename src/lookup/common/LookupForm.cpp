/*
 * Gives the lookup dialogs their common window, controls and grid setup. The constructor fixes the
 * size and position; a derived dialog then creates its controls with the make functions, which
 * take twips and pass them through place for conversion to pixels. The controls are children of
 * the dialog, so Qt deletes them with it.
 */
#include "lookup/common/LookupForm.h"

#include "platform/input/InputCommon.h"
#include "platform/sys/Format.h"

#include <QGuiApplication>
#include <QScreen>

namespace lookup {

LookupForm::LookupForm(const QString& name, const QString& caption, int widthTwips, int heightTwips, QWidget* parent)
    : vk::DialogForm(name, parent)
{
    setWindowTitle(caption);
    // A fixed border with the close command only: no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setKeyPreview(true);
    setFixedSize(vk::sys::twipsToPixels(widthTwips, this), vk::sys::twipsToPixels(heightTwips, this));
    vk::input::setWinColor(this, QPalette::Window, vk::input::kPanelGrey);
    setAutoFillBackground(true);
    // Centred on the screen.
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // Needs the fixed size set above, since half the width and height are taken off the centre.
    // The available area leaves out parts such as the taskbar.
    if (screen)
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

// Each of the four values is converted on its own, for the resolution of this dialog.
void LookupForm::place(QWidget* control, int left, int top, int width, int height) const
{
    auto px = [this](int twips) { return vk::sys::twipsToPixels(twips, this); };
    control->setGeometry(px(left), px(top), px(width), px(height));
}

QFont LookupForm::uiFont(double points)
{
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPointSizeF(points);
    return f;
}

vk::input::CmdButton* LookupForm::makeButton(const char* name, const QString& caption, int left, int top, int width,
                                             int height)
{
    auto* b = new vk::input::CmdButton(caption, this);
    b->setObjectName(QString::fromUtf8(name));
    b->setFont(uiFont(11));
    place(b, left, top, width, height);
    return b;
}

QLabel* LookupForm::makeLabel(const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, this);
    l->setFont(uiFont(11));
    place(l, left, top, width, 330);
    return l;
}

QLabel* LookupForm::makeKeyLegend(const QString& keys, int left, int top, int width, int height)
{
    auto* l = new QLabel(keys, this);
    l->setObjectName(QStringLiteral("lblKeys"));
    l->setFont(uiFont(9.75));
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    place(l, left, top, width, height);
    return l;
}

QLabel* LookupForm::makeBanner(int left, int top, int width, int height)
{
    auto* l = new QLabel(QStringLiteral("検索中です･･･"), this);
    l->setObjectName(QStringLiteral("Msg検索中"));
    l->setFont(uiFont(14));
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    l->setAutoFillBackground(true);
    place(l, left, top, width, height);
    // Stays hidden until a Banner object shows it for the length of a search.
    l->hide();
    return l;
}

// Links neighbours in pairs: for a, b, c it sets a to b, then b to c. The widgets must already
// exist and belong to the same window, as setTabOrder requires.
void LookupForm::setTabChain(std::initializer_list<QWidget*> widgets)
{
    QWidget* before = nullptr;
    for (QWidget* w : widgets) {
        if (before)
            setTabOrder(before, w);
        before = w;
    }
}

// Set the grid's model before calling this: captions beyond the grid's current column count are
// dropped, so a grid still without columns would get none of them.
void LookupForm::setColumns(vk::grid::Grid* grid, std::initializer_list<GridColumn> columns)
{
    int c = 0;
    for (const GridColumn& column : columns) {
        if (c >= grid->columnCount())
            break;
        grid->setCaption(c, QString::fromUtf8(column.caption));
        grid->setWidthTwips(c, column.widthTwips);
        grid->setAlignment(c, column.align);
        grid->setLocked(c, true);
        // The names a user looks for show whole.
        grid->setFitToTexts(c, true);
        ++c;
    }
}

LookupForm::Banner::Banner(QWidget* banner) : banner_(banner)
{
    banner_->show();
    banner_->raise();
    // Paints at once instead of queueing a paint event, which would wait until the search had
    // returned to the event loop.
    banner_->repaint();
}

// Works by scope: the banner disappears when the block holding this object is left, also by an
// early return or an exception.
LookupForm::Banner::~Banner()
{
    banner_->hide();
}

}  // namespace lookup
