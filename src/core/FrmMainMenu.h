#pragma once
// The main menu: the start-up form, its ten menu buttons, hint and exit.
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;

class FrmMainMenu : public vk::Form {
    Q_OBJECT
public:
    FrmMainMenu();
    static QString staticFormName() { return QStringLiteral("FrmMainMenu"); }

    void Form_Load() override;
    // The exit (CSCmdBtn2).
    void Exit();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QLabel* lblVersion = nullptr;
};
