/*
 * Builds a small form in two stages: the constructor creates the labels and the drawn picture but
 * leaves the texts empty and the contact panel hidden, and Form_Load, through SetDinfo, writes the
 * texts and reveals the panel. A click on the picture runs through Image2_Click to OpenVokWebPage,
 * which hands the address to the system layer.
 */
#include "core/FrmInfo.h"

#include "core/ModVok.h"
#include "core/WebPage.h"
#include "platform/sys/Sys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace vk::input;

namespace {
// The main menu opens its forms by name, so this string must stay the same as the one in its
// button table.
vk::FormRegistrar<FrmInfo> reg("FrmInfo");

// Plain text joined into the version line as it stands; nothing derives it, so it changes only by
// hand.
const QString kLastUpdate = QStringLiteral("2007/02/01");

// The picture of the contact panel: a small globe with "Web".
QPixmap webPicture()
{
    QPixmap pm(96, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(70, 130, 200));
    p.setPen(QPen(QColor(30, 70, 130), 2));
    p.drawRoundedRect(QRectF(2, 2, 92, 60), 10, 10);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(Qt::NoBrush);
    const QRectF globe(8, 12, 40, 40);
    p.drawEllipse(globe);
    // Moving both sides in by 12 narrows the 40-wide circle to an ellipse 16 wide, from x = 20 to
    // 36, which reads as a meridian.
    p.drawEllipse(globe.adjusted(12, 0, -12, 0));
    p.drawLine(QPointF(8, 32), QPointF(48, 32));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(16);
    p.setFont(f);
    p.drawText(QRectF(48, 12, 44, 40), Qt::AlignCenter, "Web");
    return pm;
}
}  // namespace

bool OpenVokWebPage()
{
    return vk::sys::OpenWebPage(QUrl(VokWebPage));
}

FrmInfo::FrmInfo() : vk::Form(staticFormName())
{
    setWindowTitle(QStringLiteral("情報"));
    auto* outer = new QVBoxLayout(this);

    CnVersion = new ImContainer3D(this);
    CnVersion->setObjectName("CnVersion");
    auto* vl = new QVBoxLayout(CnVersion);
    lblVersion = new QLabel(CnVersion);
    lblVersion->setObjectName("lblVersion");
    QFont vf = lblVersion->font();
    // Scales the label's own font, so 10 points become 13; this needs a font sized in points,
    // since Qt gives -1 for one sized in pixels.
    vf.setPointSizeF(vf.pointSizeF() * 1.3);
    vf.setBold(true);
    lblVersion->setFont(vf);
    lblVersion->setAlignment(Qt::AlignCenter);
    vl->addWidget(lblVersion);
    outer->addWidget(CnVersion);

    CnTavrin = new ImContainer3D(this);
    CnTavrin->setObjectName("CnTavrin");
    CnTavrin->setVisible(false);
    auto* tl = new QHBoxLayout(CnTavrin);
    lbltavrin1 = new QLabel(CnTavrin);
    lbltavrin1->setObjectName("lbltavrin1");
    tl->addWidget(lbltavrin1, 1);
    Image2 = new PictureBox(CnTavrin);
    Image2->setObjectName("Image2");
    Image2->setPicture(webPicture());
    Image2->setToolTip(VokWebPage);
    tl->addWidget(Image2);
    outer->addWidget(CnTavrin);

    connect(Image2, &PictureBox::clicked, this, [this] { Image2_Click(); });
}

void FrmInfo::Form_Load()
{
    SetDinfo();
}

void FrmInfo::SetDinfo()
{
    lblVersion->setText(QStringLiteral("VOK 見積書 Pro Ver ") + VokVersion + QStringLiteral(" LastUpdate ") +
                        kLastUpdate);
    CnTavrin->setVisible(true);
    lbltavrin1->setText(QStringLiteral("ご意見・ご要望、お問い合わせは\n"
                                       "製品ホームページからお寄せください。\n"
                                       "右の画像をクリックすると\n"
                                       "ホームページを開きます。"));
}

void FrmInfo::Image2_Click()
{
    // Only the product's own address; when no browser opens, nothing is shown.
    OpenVokWebPage();
}
