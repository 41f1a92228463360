// Qt's own dialogs speak Japanese once the program has set itself up.
#include "core/App.h"

#include <QDialogButtonBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

// Compares Qt's own captions before and after InstallQtTranslations: a Cancel button first in
// English, then in Japanese, then the tool bar of a print preview.
class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void qtDialogsSpeakJapanese();
};

void TestTranslations::qtDialogsSpeakJapanese()
{
    // Made before the install, this box proves the caption starts out English, so the Japanese
    // checked below is not there from the start.
    QDialogButtonBox before(QDialogButtonBox::Cancel);
    QCOMPARE(before.button(QDialogButtonBox::Cancel)->text(), QString("Cancel"));

    QVERIFY(InstallQtTranslations());
    QVERIFY(InstallQtTranslations());  // a second call installs nothing more

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QVERIFY2(buttons.button(QDialogButtonBox::Cancel)->text().contains(QString::fromUtf8("キャンセル")),
             qPrintable(buttons.button(QDialogButtonBox::Cancel)->text()));

    // The preview window's tool bar.
    QPrintPreviewDialog preview;
    // These are the actions' texts, not their tool tips; actions without a text, such as
    // separators, are left out.
    QStringList tips;
    for (QToolBar* bar : preview.findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (!a->text().isEmpty())
                tips << a->text();
    // An empty list would pass the next check without proving anything.
    QVERIFY(!tips.isEmpty());
    QVERIFY2(!tips.contains("Fit width") && !tips.contains("Print"), qPrintable(tips.join(", ")));
    // translate gives back the source text when it finds no translation, so a missing entry shows
    // up here as "Fit width".
    QCOMPARE(QCoreApplication::translate("QPrintPreviewDialog", "Fit width"), QString::fromUtf8("幅をあわせる"));
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
