// The smallest Qt Widgets program that shows the main menu's window
// (MenuWindow.h): what the start-up benchmark measures the program against
// as a process. It starts as the program starts (fontconfig read on a thread
// of its own, the application's name, font substitutions, Qt's translations
// and the program's font, from the program's own core/AppSettings.cpp); it
// opens no file and loads none of the program's libraries. With
// VOK_QUIT_AFTER_FIRST_PAINT set it ends after the window's first paint, as
// the program does.
#include "MenuWindow.h"
#include "core/App.h"

#include <QApplication>
#include <QTimer>

namespace {
class Window : public bench::MenuWindow {
protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!painted_ && qEnvironmentVariableIsSet("VOK_QUIT_AFTER_FIRST_PAINT"))
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        painted_ = true;
    }

private:
    bool painted_ = false;
};
}  // namespace

int main(int argc, char** argv)
{
    std::jthread fontconfig = StartFontconfig();
    QApplication app(argc, argv);
    PrepareApplication();
    fontconfig.join();
    Window w;
    w.show();
    return app.exec();
}
