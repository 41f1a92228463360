#pragma once
// The about box: product title, version, last update and the contact panel
// whose picture opens the product's web page.
#include "platform/forms/Form.h"
#include "platform/input/Input.h"

class QLabel;

class FrmInfo : public vk::Form {
    Q_OBJECT
public:
    FrmInfo();
    static QString staticFormName() { return QStringLiteral("FrmInfo"); }

    void Form_Load() override;
    void SetDinfo();
    void Image2_Click();

    vk::input::ImContainer3D *CnVersion, *CnTavrin;
    QLabel *lblVersion, *lbltavrin1;
    vk::input::PictureBox* Image2;
};
