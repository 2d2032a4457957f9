// Pictures of the reader controls for review (build/screenshots/), on the offline sample
// reader: each tab of the reader controls page, the symbology popup, the restart question.
#include "readertest.h"
#include "vxdevicepages.h"
#include "vxscreenaudit.h"

#include "devicefixture.h"
#include "vx1d2dedit.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"
#include "vxpropertywidget.h"
#include "vxwlsclpbutton.h"

#include <QMutex>

#include "vxsettings.h"

#include "vxtestregistry.h"

#include <QDir>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

// Loads reader pages through the device's command object, shows them in a property widget and
// saves pictures of them, checking along the way that controls exist and carry the sample's
// values. One offline device and one connector seam serve the whole class: they are set up once,
// and page tests hand the seam to each new widget before giving it properties. The two question
// tests build a single control, press its button and answer the modal dialog from a timer.
class TestReaderScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        DeviceFixture::prepareEnvironment();
        // The screens as the studio shows them: with its style sheet (its tick boxes among others).
        VXSettings::applyLook();
        // The expected texts below, such as "Reads 0, good 0" and the "Read " tool tips, are
        // English, so the language is fixed before any control is built.
        VXSettings::instance()->applyLanguage("en");
        registerReaderControls();
        VXControlsMnt::instance()->registerDefaultControls();
        QVERIFY(m_device.start(DeviceFixture::Offline));
        QVERIFY(m_device.resync());
        // Built after the start and resync because it takes the running device's connector.
        m_seam.reset(new ConnectorSeam(m_device.connector()));
        QDir().mkpath(dir());
    }
    void cleanupTestCase()
    {
        // Released before the device stops, the reverse of the order in initTestCase().
        m_seam.reset();
        m_device.stop();
    }

    void readerPages()
    {
        VXPropertyWidget page;
        m_seam->hand(&page);
        VXPropertyValue values;
        _tagVXPropertyInfo *info
            = m_device.command()->pages().loadBarcodePages("Page Reader Controls", &values);
        QVERIFY(info);
        // Keyed by page id, not by tab title. A page in the file without an entry here fails the
        // loop below, so a new page needs a picture name as well.
        const QMap<QString, QString> names{{"ReaderValues", "reader-values.png"},
                                           {"ReaderSymbologies", "reader-symbologies.png"},
                                           {"ReaderGrading", "reader-grading.png"},
                                           {"ReaderScripts", "reader-scripts.png"},
                                           {"ReaderAIOCR", "reader-aiocr.png"}};
        QStringList pageIds;
        for (const _tagVXPropertyPage *p : qAsConst(info->pages))
            pageIds << p->id;
        QVERIFY(pageIds.contains("ReaderGrading"));
        page.setProperty(info, values);
        page.resize(1180, 760);
        page.show();
        QTest::qWait(50);
        // Tabs and ids must match one to one, since the loop uses the same index for both.
        QCOMPARE(page.tabWidget()->count(), pageIds.size());
        for (int i = 0; i < pageIds.size(); ++i) {
            QVERIFY2(names.contains(pageIds.at(i)), qPrintable(pageIds.at(i)));
            page.tabWidget()->setCurrentIndex(i);
            // Lets the event loop run so that the newly chosen tab is laid out and painted before
            // its picture is taken.
            QTest::qWait(50);
            QVERIFY(vxtest::shootScreen(&page, names.value(pageIds.at(i))));
        }
        // Every reader control of the page was built.
        for (const char *id : {"DATBEG", "DATEND", "WLSSID", "QRYSYS", "WLSCLP", "GRDTMO", "VIBSTR", "GRPDEF",
                               "TOLCOD", "SCRDAT", "LUAQRY", "CQDTPS"})
            QVERIFY2(page.findControl(id), id);
        // The sample's values in use reach the controls.
        QCOMPARE(page.findControl("GRDTMO")->value().toString(), QString("3000"));
        QCOMPARE(page.findControl("VIBSTR")->value().toString(), QString("4"));

        page.tabWidget()->setCurrentIndex(pageIds.indexOf("ReaderSymbologies"));
        auto *codes = qobject_cast<VX1D2DEdit *>(page.findControl("TOLCOD"));
        QVERIFY(codes && !codes->settingWidget()->items().isEmpty());
        VXCodeItem *cell = codes->settingWidget()->items().at(2);
        // The QPointer turns null when the popup is destroyed, which lets the wait after close()
        // prove that closing also deletes it.
        QPointer<QWidget> popup = cell->openPopup(page.mapToGlobal(QPoint(200, 200)));
        QTest::qWait(50);
        QVERIFY(popup->isVisible());
        QVERIFY(vxtest::shootScreen(popup, "symbology-popup"));
        popup->close();
        QTRY_VERIFY(!popup);
    }

    // The Other topic on the offline reader: its read counters read as words, not as the
    // reader's letter-coded answer.
    void otherPage()
    {
        VXPropertyWidget page;
        m_seam->hand(&page);
        VXPropertyValue values;
        _tagVXPropertyInfo *info
            = m_device.command()->pages().loadBarcodePages("Page Other", &values);
        QVERIFY(info);
        page.setProperty(info, values);
        page.resize(900, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        VXControlBase *counters = page.findControl("DBGCNT");
        QVERIFY(counters);
        QCOMPARE(counters->text().toString(), QString("Reads 0, good 0, average 0.00 ms"));
        // The display text is converted but the value is not: it keeps the coded form 0N0M0T.
        QCOMPARE(counters->value().toString(), QString("0N0M0T"));
        QVERIFY(vxtest::shootScreen(&page, "other-page"));
    }

    // Every symbology tile's enable box says what it does.
    void symbologyBoxesSayWhatTheyDo()
    {
        VXPropertyWidget page;
        m_seam->hand(&page);
        VXPropertyValue values;
        _tagVXPropertyInfo *info
            = m_device.command()->pages().loadBarcodePages("Page Reader Controls", &values);
        QVERIFY(info);
        page.setProperty(info, values);
        auto *codes = qobject_cast<VX1D2DEdit *>(page.findControl("TOLCOD"));
        QVERIFY(codes && !codes->settingWidget()->items().isEmpty());
        for (VXCodeItem *cell : codes->settingWidget()->items())
            QCOMPARE(cell->checkBox()->toolTip(), "Read " + cell->nameLabel()->text());
    }

    void restartQuestion()
    {
        ControlFixture f(R"(<Item Id="WLSCLP" DisplayName="Apply and restart" ControlType="WLSCLP"/>)");
        bool shot = false;
        // Armed before the click, because the click does not return while the modal question is
        // open; the timer fires inside the dialog's own event loop. With no dialog up, shot stays
        // false and the test fails.
        QTimer::singleShot(100, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shot = vxtest::shootScreen(dialog, "wlsclp-confirm");
            // Declining ends the dialog's loop, so click() can return, and the restart is not
            // confirmed.
            dialog->reject();
        });
        f.as<VXWLSCLPButton>()->button()->click();
        QVERIFY(shot);
    }

    // The question before the factory data formats replace the reader's.
    void restoreDataFormatsQuestion()
    {
        ControlFixture f(R"(<Item Id="DFMDEF" DisplayName="Factory data formats" ControlType="DEFCMD" Fixed="1"/>)");
        QVERIFY(f.built);
        bool shot = false;
        // As in restartQuestion(), the timer has to be running before the click that blocks on the
        // question.
        QTimer::singleShot(100, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shot = vxtest::shootScreen(dialog, "dfmdef-confirm");
            dialog->reject();
        });
        // The button is found by type among the control's children, as the control is used here
        // through its base interface.
        f.control->widget()->findChild<QPushButton *>()->click();
        QVERIFY(shot);
    }

private:
    static QString dir() { return QStringLiteral(VX_BINARY_DIR "/screenshots"); }
    DeviceFixture m_device;
    // A pointer, so that the seam can be created after m_device has started and dropped before it
    // stops.
    QScopedPointer<ConnectorSeam> m_seam;
};

VX_TEST_MAIN(TestReaderScreens)
#include "tst_readerscreens.moc"
