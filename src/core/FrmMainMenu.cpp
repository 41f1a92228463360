#include "core/FrmMainMenu.h"

#include "core/ModVok.h"
#include "core/Startup.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
vk::FormRegistrar<FrmMainMenu> reg("FrmMainMenu");

struct MenuButton {
    const char* name;
    const char* caption;
    const char* form;
};
const MenuButton kButtons[] = {
    {"cmd見積書", "見積書", "Mitumori"},       {"cmd見積一覧", "見積一覧", "MitumoriList"},
    {"cmd顧客情報", "顧客情報", "Kokyaku"},     {"cmd商品情報", "商品情報", "syohin"},
    {"cmd自社情報", "自社情報", "JisyaInfo"},   {"cmdコード表", "コード表", "CodeMaster"},
    {"cmd設定", "設定", "SettingInfo"},         {"cmd保守", "保守", "Hosyu"},
    {"cmd伝票設定", "伝票設定", "SetDenpyo"},   {"cmd情報", "情報", "FrmInfo"},
};

// The exit button's picture: the close picture of Qt's styles, in the sizes a
// button shows, each read as the PNG it is. Through the style, every image
// format plug-in would first be loaded to be asked whether it reads the file,
// and a picture eight times the button's size decoded, before the menu shows.
QIcon exitPicture(const QStyle* style)
{
    QIcon icon;
    for (int size : {16, 32}) {
        QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-close-%1.png").arg(size),
                            "png");
        reader.setAutoDetectImageFormat(false);
        const QImage picture = reader.read();
        if (!picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon.isNull() ? style->standardIcon(QStyle::SP_DialogCloseButton) : icon;
}
}  // namespace

FrmMainMenu::FrmMainMenu() : vk::Form("FrmMainMenu")
{
    setWindowTitle(QString::fromUtf8("Vok見積書Pro"));
    auto* outer = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setObjectName("imContainer3D1");
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    outer->addWidget(panel);

    auto* grid = new QGridLayout(panel);
    auto* title = new QLabel(QString::fromUtf8("Vok見積書Pro"), panel);
    QFont tf = title->font();
    tf.setPointSize(18);
    tf.setBold(true);
    title->setFont(tf);
    grid->addWidget(title, 0, 0, 1, 2);

    int i = 0;
    for (const auto& b : kButtons) {
        auto* btn = new QPushButton(QString::fromUtf8(b.caption), panel);
        btn->setObjectName(QString::fromUtf8(b.name));
        btn->setMinimumSize(160, 40);
        const QString form = QString::fromUtf8(b.form);
        connect(btn, &QPushButton::clicked, this, [form] { vk::Forms::show(form); });
        grid->addWidget(btn, 1 + i / 2, i % 2);
        ++i;
    }

    auto* hint = new QPushButton(QString::fromUtf8("ヒント"), panel);
    hint->setObjectName("cmdHint");
    connect(hint, &QPushButton::clicked, this,
            [this] { ShowHint(objectName(), "cmdHint", windowTitle()); });
    grid->addWidget(hint, 7, 0);

    auto* exitBtn = new QPushButton(panel);
    exitBtn->setObjectName("CSCmdBtn2");
    exitBtn->setIcon(exitPicture(style()));
    exitBtn->setToolTip(QString::fromUtf8("終了"));
    exitBtn->setMinimumSize(48, 40);
    connect(exitBtn, &QPushButton::clicked, this, [this] { Exit(); });
    grid->addWidget(exitBtn, 7, 1, Qt::AlignRight);

    lblVersion = new QLabel(panel);
    lblVersion->setObjectName("lblVersion");
    grid->addWidget(lblVersion, 8, 1, Qt::AlignRight);
}

void FrmMainMenu::Form_Load()
{
    lblVersion->setText("Ver " + VokVersion);
}

void FrmMainMenu::Exit()
{
    ExitProgram();
}

void FrmMainMenu::closeEvent(QCloseEvent* e)
{
    // Closing the menu's window ends the program as its exit button does.
    e->accept();
    Exit();
}
