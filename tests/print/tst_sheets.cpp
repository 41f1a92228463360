// Every estimate layout prints on its own sheet whichever way the user
// prints it: through the preview's print button and the printer dialog, or
// straight through the printer dialog, with the file printer chosen in the
// dialog as a person chooses it. The PDF written is read back with pdfinfo.
#include "support/PrintFixture.h"
#include "support/PrintTest.h"

#include <QAction>
#include <QApplication>
#include <QPrintDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace prntest;

namespace {

using Launcher = void (*)(bool);

}  // namespace

Q_DECLARE_METATYPE(Launcher)

class TestSheets : public vktest::ReportTest {
    Q_OBJECT
private slots:
    void sheetHoldsToThePaper_data();
    void sheetHoldsToThePaper();
};

void TestSheets::sheetHoldsToThePaper_data()
{
    QTest::addColumn<Launcher>("launch");
    QTest::addColumn<QSizeF>("sheet");  // points, as the sheet lies
    QTest::addColumn<bool>("preview");  // through the preview's print button
    const struct {
        const char* name;
        Launcher launch;
        QSizeF sheet;
    } layouts[] = {
        {"A4 Type A", &Exe見積印刷A4, kA4Points},  {"A4 Type B", &ExePrnA4B, kA4Points},
        {"A4 Type C", &ExePrnA4C, kA4Points},     {"A4 Type D", &ExePrnA4D, kA4LandscapePoints},
        {"A4 Type E", &ExePrnA4E, kA4LandscapePoints}, {"A4 Type F", &ExePrnA4F, kA4Points},
        {"A4 Type G", &ExePrnA4G, kA4Points},     {"A5 Type A", &ExePrnA5, kA5SheetPoints},
        {"A5 Type B", &ExePrnA5B, kA5SheetPoints},
    };
    for (const auto& l : layouts) {
        QTest::addRow("%s, preview", l.name) << l.launch << l.sheet << true;
        QTest::addRow("%s, printer", l.name) << l.launch << l.sheet << false;
    }
}

void TestSheets::sheetHoldsToThePaper()
{
    QFETCH(Launcher, launch);
    QFETCH(QSizeF, sheet);
    QFETCH(bool, preview);
    QVERIFY(AddPlainLines(12));
    QTemporaryDir dir;
    const QString out = dir.filePath("printed.pdf");
    // A printer dialog that the program would run past the seam, as a modal
    // window of its own, is answered the same way (so that such a print
    // ends), and counted.
    int strays = 0;
    QTimer stray;
    stray.setSingleShot(true);
    connect(&stray, &QTimer::timeout, this, [&] {
        if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            ++strays;
            vktest::PrintToPdf(out)(d);
        }
    });
    vk::dlg::Recorder rec;
    rec.modalHandlers.push_back({"preview", [&](QDialog* d) {
                                     // The print button, by the caption the preview gives it.
                                     QAction* print = nullptr;
                                     for (QAction* a : d->findChildren<QAction*>()) {
                                         if (a->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print"))
                                             print = a;
                                     }
                                     if (!print)
                                         return int(QDialog::Rejected);
                                     stray.start(200);
                                     print->trigger();
                                     return d->result();
                                 }});
    rec.modalHandlers.push_back({"printer", vktest::PrintToPdf(out)});
    launch(preview);
    const QString info = vktest::RunTool("pdfinfo", {out});
    const auto size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    const QSizeF printed(size.captured(1).toDouble(), size.captured(2).toDouble());
    QVERIFY2(SameSheet(printed, sheet), qPrintable(info));
    QVERIFY2(vktest::PdfPageText(out, 1).contains(QStringLiteral("品1")), qPrintable(vktest::PdfPageText(out, 1)));
    // The printer dialog went through the seam, and nothing was reported.
    QCOMPARE(strays, 0);
    QCOMPARE(rec.modalKinds, preview ? QStringList({"preview", "printer"}) : QStringList({"printer"}));
    QCOMPARE(rec.messages.size(), 0);
}

QTEST_MAIN(TestSheets)
#include "tst_sheets.moc"
