/*
 * Builds the button row of a master screen as a two-row grid, with the buttons above and their key
 * names below. The new buttons go back through the pointers in the list, so the caller's variables
 * must outlive the call.
 */
#include "masters/MasterParts.h"

#include "core/ScreenParts.h"
#include "platform/forms/Form.h"

#include <QGridLayout>
#include <QLabel>

namespace masters {

vk::input::ImContainer3D* MakeButtonBar(vk::Form* form, const QList<BarButton>& buttons,
                                        vk::input::CmdButton** hint)
{
    auto* bar = new vk::input::ImContainer3D(form);
    bar->setObjectName(QStringLiteral("CnButtons"));
    auto* lay = new QGridLayout(bar);
    lay->setContentsMargins(4, 3, 4, 1);
    lay->setHorizontalSpacing(4);
    lay->setVerticalSpacing(0);
    int col = 0;
    for (const BarButton& b : buttons) {
        auto* btn = new vk::input::CmdButton(QString::fromUtf8(b.caption), bar);
        btn->setObjectName(QString::fromUtf8(b.name));
        btn->setMinimumSize(64, 34);
        lay->addWidget(btn, 0, col);
        const QString key = QString::fromUtf8(b.key);
        auto* legend = new QLabel(key, bar);
        // A button without a key uses its column number, which keeps the legend names distinct.
        legend->setObjectName(QStringLiteral("lblKey") + (key.isEmpty() ? QString::number(col) : key));
        legend->setAlignment(Qt::AlignCenter);
        QFont f = legend->font();
        f.setPointSizeF(f.pointSizeF() * 0.85);
        legend->setFont(f);
        lay->addWidget(legend, 1, col);
        *b.button = btn;
        ++col;
    }
    // After the loop col equals the number of buttons. With five buttons in columns 0 to 4, the
    // empty column 5 stretches and pushes the hint button in column 6 to the right edge.
    lay->setColumnStretch(col, 1);
    *hint = MakeHintButton(form, bar);
    (*hint)->setMinimumSize(36, 34);
    lay->addWidget(*hint, 0, col + 1);
    return bar;
}

}  // namespace masters
