/*
 * Builds the buttons that the core screens share and handles the moves between a screen and the
 * main menu. MakeButtonRow assembles a whole row from AddCmdButton and MakeHintButton, while a
 * screen with its own layout can call either of them alone. The parent passed in owns the new
 * widgets; callers just keep pointers.
 */
#include "core/ScreenParts.h"

#include "core/ModVok.h"
#include "platform/forms/Form.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

QPixmap HintPicture()
{
    QPixmap pm(24, 24);
    // A new QPixmap has undefined contents, so it is cleared before the circle is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 236, 140));
    p.setPen(QPen(QColor(150, 110, 0), 1.5));
    p.drawEllipse(QRectF(2, 2, 20, 20));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(QColor(90, 60, 0));
    p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, "?");
    return pm;
}

vk::input::CmdButton* MakeHintButton(vk::Form* form, QWidget* parent, const QString& name)
{
    auto* b = new vk::input::CmdButton(QString(), parent);
    b->setObjectName(name);
    b->setPicture(HintPicture());
    b->setToolTip(QString::fromUtf8("ヒント"));
    // The form is the connection's context object, so the link ends with the form and the captured
    // pointer is not used afterwards.
    QObject::connect(b, &QPushButton::clicked, form,
                     [form, name] { ShowHint(form->objectName(), name, form->windowTitle()); });
    return b;
}

vk::input::CmdButton* AddCmdButton(const char* name, const QString& caption, QWidget* parent, QBoxLayout* lay,
                                   int w, int h)
{
    auto* b = new vk::input::CmdButton(caption, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setMinimumSize(w, h);
    if (lay)
        lay->addWidget(b);
    return b;
}

// The new buttons are stored through hint and each entry's button pointer, so these must point to
// real variables.
vk::input::ImContainer3D* MakeButtonRow(vk::Form* form, std::initializer_list<RowButton> buttons, int buttonWidth,
                                        vk::input::CmdButton** hint)
{
    auto* bar = new vk::input::ImContainer3D(form);
    bar->setObjectName("CnButtons");
    auto* lay = new QHBoxLayout(bar);
    lay->setContentsMargins(4, 3, 4, 3);
    for (const RowButton& b : buttons)
        *b.button = AddCmdButton(b.name, b.caption, bar, lay, buttonWidth, 34);
    lay->addStretch(1);
    *hint = MakeHintButton(form, bar);
    (*hint)->setMinimumSize(36, 34);
    lay->addWidget(*hint);
    return bar;
}

void ShowMainMenu()
{
    if (vk::Form* menu = vk::Forms::load(QStringLiteral("FrmMainMenu"))) {
        menu->setWindowStateNormal();
        menu->Show();
    }
}

void CloseScreen(vk::Form* form)
{
    if (!form)
        return;
    // Hidden screens do not count: with one other form loaded but hidden, others stays 0 and the
    // menu is shown.
    int others = 0;
    for (vk::Form* f : vk::Forms::loaded())
        if (f != form && f->isVisible())
            ++others;
    if (others == 0)
        vk::Forms::show(QStringLiteral("FrmMainMenu"));
    vk::Forms::unloadLater(form);
}
