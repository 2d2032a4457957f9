// The reader fields topic end to end: the main window opens the fake reader over TCP on the
// advanced page, a user edits the second output-signal page and the reader gets the whole
// packed value; a "," typed into a text item is refused before anything is sent.
#include "fieldsframe.h"

#include "vxcmdedit.h"
#include "vxcommoncontrols.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "spinboxex.h"
#include "lineeditex.h"
#include "vxeditjournal.h"

#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTabWidget>

namespace {
QString fakeValue(DeviceFixture &device, const char *cmd)
{
    const QString json = device.fake().query(QByteArray("value ") + cmd, QStringLiteral("VALUE"));
    return QJsonDocument::fromJson("[" + json.toUtf8() + "]").array().first().toString();
}

} // namespace

class TstReaderFieldsE2E : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { fieldstest::registerControls(); }

    void editAndRefuse()
    {
        DeviceFixture device;
        MainFrame main;
        main.resize(1500, 900);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        BCodeEditFrame *frame = fieldstest::openFake(main, device);
        QVERIFY(frame);
        CommandPropertyWidget *page = fieldstest::openTopic(frame, "Page Reader Fields.xml");
        QVERIFY(page);
        // Output signals, lists and multi-code first; illumination and data formats follow.
        QCOMPARE(page->tabWidget()->count(), 5);

        // Output signals: the second field page's duration.
        auto *fields = qobject_cast<VXCmdEdit *>(page->findControl("IOCSET"));
        QVERIFY(fields && fields->editor());
        QCOMPARE(fields->editor()->pages().size(), 2);
        auto *duration = qobject_cast<VXSpinBox *>(fields->editor()->pages().at(1)->findControl("B"));
        QVERIFY(duration);
        QCOMPARE(duration->spinBox()->value(), 300);
        duration->spinBox()->setFocus();
        duration->spinBox()->selectAll();
        QTest::keyClicks(duration->spinBox(), "450");
        QTest::keyClick(duration->spinBox(), Qt::Key_Return);
        QTRY_COMPARE(fakeValue(device, "IOCSET"), QString("0N0A100B1C|1N1A450B0C"));
        // Each keystroke went out as a set, and each answer puts the reader's value back: the
        // field shows 450 once the last answer is in, which on a slow run is after the fake has it.
        QTRY_COMPARE(fields->value().toString(), QString("0N0A100B1C|1N1A450B0C"));

        // Lists: a "," in a typed text is refused; the item shows the reader's value again.
        page->tabWidget()->setCurrentIndex(1);
        auto *offered = qobject_cast<VXLineEdit *>(page->findControl("QRCURD"));
        QVERIFY(offered);
        const QString before = offered->value().toString();
        QCOMPARE(before, fakeValue(device, "QRCURD"));
        MainFrame::clearToastCalls();
        device.clearFrames();
        offered->lineEdit()->setFocus();
        // Pasted over the whole text, as one change (each typed key would be one).
        QApplication::clipboard()->setText("41,42");
        offered->lineEdit()->selectAll();
        QTest::keyClick(offered->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(MainFrame::toastCalls().size(), 1);
        QVERIFY2(MainFrame::toastCalls().first().text.contains("was not accepted"),
                 qPrintable(MainFrame::toastCalls().first().text));
        QCOMPARE(offered->value().toString(), before);
        QCOMPARE(offered->lineEdit()->text(), before);
        QTest::qWait(200);
        QVERIFY2(!sentCommands(device).join(',').contains("QRCURD"), qPrintable(sentCommands(device).join(',')));
        QCOMPARE(fakeValue(device, "QRCURD"), before);
        for (const ChangedCmdInfo &c : frame->connector()->command()->journal().changedCmds())
            QVERIFY(c.cmd != QLatin1String("QRCURD"));
    }
};

VX_BARCODE_TEST_MAIN(TstReaderFieldsE2E)
#include "tst_readerfields_e2e.moc"
