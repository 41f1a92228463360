#include "core/ScreenParts.h"

#include "core/ModVok.h"
#include "platform/forms/Form.h"

#include <QPainter>
#include <QPointer>

QPixmap HintPicture()
{
    QPixmap pm(24, 24);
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
    QObject::connect(b, &QPushButton::clicked, form,
                     [form, name] { ShowHint(form->objectName(), name, form->windowTitle()); });
    return b;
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
    int others = 0;
    for (vk::Form* f : vk::Forms::loaded())
        if (f != form && f->isVisible())
            ++others;
    if (others == 0)
        vk::Forms::show(QStringLiteral("FrmMainMenu"));
    vk::Forms::unloadLater(form);
}
