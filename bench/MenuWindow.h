#pragma once
// The main menu's window as the smallest Qt Widgets program lays it out: the
// start-up benchmark's yardstick for the program's main menu (in
// qt_one_window.cpp as a process of its own, and inside the benchmark's own
// process). It holds the menu's texts as the menu lays them out (the title
// in 18 point bold, the ten buttons in two columns, the hint button, a
// version label), so that its first paint lays out and draws the same
// Japanese text in the same font; it opens no file and uses none of the
// program's libraries.
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace bench {

class MenuWindow : public QWidget {
public:
    MenuWindow()
    {
        setObjectName(QStringLiteral("MenuWindow"));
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
};

}  // namespace bench
