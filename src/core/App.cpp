#include "core/App.h"

#include "core/FrmMainMenu.h"
#include "core/ModVok.h"
#include "core/Startup.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QTimer>

namespace {

// For the start-up benchmark: with VOK_QUIT_AFTER_FIRST_PAINT set, the
// program ends once the main menu has been painted for the first time.
class QuitAfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};

}  // namespace

int RunVok(int argc, char** argv)
{
    // Fontconfig reads its configuration while the application object is
    // made and the data files are opened and checked.
    std::jthread fontconfig = StartFontconfig();
    QApplication app(argc, argv);
    PrepareApplication();
    if (const int code = StartVok(DefaultStartupPlaces(), [&fontconfig] { fontconfig.join(); }))
        return code;
    if (qEnvironmentVariableIsSet("VOK_QUIT_AFTER_FIRST_PAINT"))
        if (QWidget* menu = vk::Forms::get(QStringLiteral("FrmMainMenu")))
            menu->installEventFilter(new QuitAfterFirstPaint(menu));
    return app.exec();
}

int StartVok(const StartupPlaces& places, const std::function<void()>& beforeFirstWindow)
{
    const QString title = QString::fromUtf8("Vok見積書Pro");
    bool windowsMayShow = false;
    auto beforeWindow = [&] {
        if (!windowsMayShow && beforeFirstWindow)
            beforeFirstWindow();
        windowsMayShow = true;
    };
    // A file the start cannot use for what it holds: the user may keep it
    // aside and go on with a new one (No, the default, ends the start).
    auto askSetAside = [&](const QString& question) {
        beforeWindow();
        return vk::dlg::MsgBox(question, vk::dlg::vbYesNo | vk::dlg::vbExclamation | vk::dlg::vbDefaultButton2,
                               title) == vk::dlg::vbYes;
    };
    QString error, notice;
    const bool started = StartupSystem(places, &error, &notice, askSetAside);
    beforeWindow();
    if (!started) {
        vk::dlg::MsgBox(error, vk::dlg::vbOKOnly | vk::dlg::vbCritical, title);
        return 1;
    }
    if (!notice.isEmpty())
        vk::dlg::MsgBox(notice, vk::dlg::vbOKOnly | vk::dlg::vbInformation, title);
    NoticesShown();
    vk::Forms::show("FrmMainMenu");
    return 0;
}
