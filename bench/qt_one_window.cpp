// The smallest Qt Widgets program that shows the main menu's window: what
// the start-up benchmark measures the program against. It starts as the
// program starts (fontconfig read on a thread of its own, the application's
// name, font substitutions, Qt's translations and the program's font, from
// the program's own core/AppSettings.cpp) and its window holds the menu's
// texts as the menu lays them out (the title in 18 point bold, the ten
// buttons in two columns, the hint button, a version label), so that its
// first paint lays out and draws the same Japanese text in the same font;
// it opens no file and loads none of the program's libraries. With
// VOK_QUIT_AFTER_FIRST_PAINT set it ends after the window's first paint, as
// the program does.
#include "core/App.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {
class Window : public QWidget {
public:
    Window()
    {
        setWindowTitle(QString::fromUtf8("Vok見積書Pro"));
        auto* outer = new QVBoxLayout(this);
        auto* panel = new QFrame(this);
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
        const char* const captions[] = {"見積書", "見積一覧", "顧客情報", "商品情報", "自社情報",
                                        "コード表", "設定",     "保守",     "伝票設定", "情報"};
        int i = 0;
        for (const char* caption : captions) {
            auto* b = new QPushButton(QString::fromUtf8(caption), panel);
            b->setMinimumSize(160, 40);
            grid->addWidget(b, 1 + i / 2, i % 2);
            ++i;
        }
        grid->addWidget(new QPushButton(QString::fromUtf8("ヒント"), panel), 7, 0);
        grid->addWidget(new QLabel(QStringLiteral("Ver 1.0.0"), panel), 8, 1, Qt::AlignRight);
    }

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
