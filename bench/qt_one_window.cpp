// The smallest Qt Widgets program that shows one window: what the start-up
// benchmark measures the program against. With VOK_QUIT_AFTER_FIRST_PAINT
// set it ends after the window's first paint, as the program does.
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {
class Window : public QWidget {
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
    QApplication app(argc, argv);
    Window w;
    w.resize(400, 300);
    w.show();
    return app.exec();
}
