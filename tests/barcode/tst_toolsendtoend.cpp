// The tools bar of a reader opened through the main window, used as a user does against the
// fake reader over TCP: the command search finds the beeper volume (and not the serial
// settings a TCP reader does not show), jumps to its row and a click there reaches the
// reader; the console sends two typed commands one after the other; the export's own save
// dialog proposes a dated file name in the documents folder and the file holds the value.
#include "../common/barcodetest.h"
#include "../common/barcodepagetest.h"
#include "devicefixture.h"
#include "../common/modalanswers.h"
#include "../common/studiopath.h"

#include "bcodeeditframe.h"
#include "bcodepropertywidget.h"
#include "bcodetoolswidget.h"
#include "lazyplaintextedit.h"
#include "mainframe.h"
#include "quicksettingswidget.h"
#include "sendcmddlg.h"
#include "vxcontrolbase.h"
#include "vxdeviceconnector.h"
#include "vxreadercontrols.h"
#include "vxsearchcmd.h"
#include "vxsettings.h"

#include <QDate>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {
QStringList toolsRowTexts(VXSearchCmd *popup)
{
    QStringList texts;
    for (int i = 0; i < popup->resultList()->count(); ++i)
        texts << popup->resultList()->item(i)->text();
    return texts;
}

QPushButton *toolsBarButton(BCodeEditFrame *frame, const QString &name)
{
    for (BCodeToolsWidget *bar : frame->findChildren<BCodeToolsWidget *>())
        if (bar->isVisible())
            if (QPushButton *b = bar->button(name))
                return b;
    return nullptr;
}
} // namespace

class TstToolsEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerReaderControls();
        bctest::registerControls();
    }
    void searchConsoleAndExport();
};

void TstToolsEndToEnd::searchConsoleAndExport()
{
    DeviceFixture device;
    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    BCodeEditFrame *frame = studiopath::openFake(main, device, DeviceEditMode_AdvancedSettings);
    QVERIFY(frame);
    QCOMPARE(frame->currentPage(), 1);

    // Search: typed into the popup the tools bar opens.
    QPushButton *search = toolsBarButton(frame, "Id_Btn_SearchCmd");
    QVERIFY(search);
    search->click();
    VXSearchCmd *popup = nullptr;
    auto shownPopup = [&]() -> VXSearchCmd * {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *p = qobject_cast<VXSearchCmd *>(w))
                if (p->isVisible())
                    return p;
        return nullptr;
    };
    QTRY_VERIFY((popup = shownPopup()));
    QTest::keyClicks(popup->searchLine(), "baud");
    QVERIFY2(toolsRowTexts(popup).isEmpty(), qPrintable(toolsRowTexts(popup).join('|')));
    popup->searchLine()->clear();
    QTest::keyClicks(popup->searchLine(), "beeper");
    const int at = toolsRowTexts(popup).indexOf("Beeper volume_BEPVOL");
    QVERIFY2(at >= 0, qPrintable(toolsRowTexts(popup).join('|')));
    // The hit opened as the list reports it (tst_cmdsearch drives the mouse and keys itself).
    emit popup->resultList()->itemActivated(popup->resultList()->item(at));
    QTRY_COMPARE(frame->currentPage(), 0);
    VXControlBase *volume = nullptr;
    for (CommandPropertyWidget *page : frame->quickPage()->findChildren<CommandPropertyWidget *>())
        if (VXControlBase *c = page->findControl("BEPVOL"))
            volume = c;
    QVERIFY(volume);
    QTRY_VERIFY(volume->widget()->isVisible() && volume->widget()->isAncestorOf(volume->widget()->window()->focusWidget()));
    QStringList options;
    for (QRadioButton *r : volume->widget()->findChildren<QRadioButton *>())
        options << r->text();
    QCOMPARE(options, (QStringList{"Off", "Low", "High"}));
    volume->widget()->findChild<QRadioButton *>("2")->click();
    QTRY_COMPARE(device.currentState({"BEPVOL"}).value("BEPVOL").toString(), QString("2"));

    // Console: two commands typed one after the other, each reaches the reader alone.
    device.clearFrames();
    QStringList log, seen;
    QString fieldAfter = "unset";
    {
        ModalAnswers console({[&](QWidget *d) {
            auto *dlg = qobject_cast<SendCmdDlg *>(d);
            if (!dlg) {
                d->close();
                return;
            }
            dlg->commandEdit()->setFocus();
            for (const char *typed : {"QRYSYS", "BEPVOL*"}) {
                const int before = dlg->records().size();
                QTest::keyClicks(dlg->commandEdit(), typed);
                QTest::keyClick(dlg->commandEdit(), Qt::Key_Return);
                DeviceFixture::waitFor([&] { return dlg->records().size() >= before + 2; }, 5000);
            }
            fieldAfter = dlg->commandEdit()->text();
            log = dlg->logView()->allText().split("\r\n", Qt::SkipEmptyParts);
            dlg->close();
        }});
        QPushButton *send = toolsBarButton(frame, "Id_Btn_SendCmd");
        QVERIFY(send);
        send->click();
        seen = console.seen;
    }
    QCOMPARE(seen, QStringList{"SendCmdDlg"});
    QStringList sent;
    for (const DeviceFrame &f : device.frames())
        if (f.kind == 1)
            sent += f.commands;
    QCOMPARE(sent, (QStringList{"QRYSYS", "BEPVOL"}));
    QCOMPARE(fieldAfter, QString());
    QCOMPARE(log.value(0), QString("QRYSYS;"));
    QCOMPARE(log.value(2), QString("BEPVOL*;"));
    QVERIFY2(log.value(3).startsWith("BEPVOL2"), qPrintable(log.join('|')));

    // Export through the real save dialog, for a user without a documents folder yet.
    QTemporaryDir home, out;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    VXSettings::instance()->remove(QStringLiteral("EXPORT"), QStringLiteral("folder"));
    const QString name = QString("%1_%2_%3.xml")
                             .arg(frame->connector()->productName(),
                                  frame->connector()->deviceInfo("Serial Number"),
                                  QDate::currentDate().toString("yyyyMMdd"));
    const QString target = out.filePath(name);
    QString proposed, folder;
    ModalAnswers save({[&](QWidget *d) {
        auto *dlg = qobject_cast<QFileDialog *>(d);
        if (!dlg) {
            d->close();
            return;
        }
        proposed = dlg->selectedFiles().value(0);
        folder = dlg->directory().absolutePath();
        dlg->selectFile(target);
        static_cast<QDialog *>(dlg)->accept(); // as the Save button does
    }});
    QPushButton *exportButton = toolsBarButton(frame, "Id_Btn_ExportCfg");
    QVERIFY(exportButton);
    exportButton->click();
    qputenv("HOME", oldHome);
    QCOMPARE(save.seen, QStringList{"QFileDialog"});
    QCOMPARE(folder, home.path() + "/Documents");
    QCOMPARE(proposed, home.path() + "/Documents/" + name);
    QTRY_VERIFY(QFileInfo(target).isFile());
    QProcess python;
    python.start("python3", {"-c",
                             "import sys, xml.etree.ElementTree as E\n"
                             "r = E.parse(sys.argv[1]).getroot()\n"
                             "print([c.get('Value') for c in r.iter('Command') if c.get('CommandName') == 'BEPVOL'])",
                             target});
    QVERIFY(python.waitForFinished(10000));
    QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), QString("['2']"));
}

VX_BARCODE_TEST_MAIN(TstToolsEndToEnd)
#include "tst_toolsendtoend.moc"
