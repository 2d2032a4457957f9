// The reader controls that talk to the device themselves, against the fake reader over
// loopback TCP: the read-back button, the vibration set, the group default reset and the
// confirmed restart command.
#include "readertest.h"

#include "devicefixture.h"
#include "mainframe.h"
#include "spinboxex.h"
#include "bcodepropertywidget.h"
#include "configlib.h"
#include "vxbuttongettext.h"
#include "vxdataformat.h"
#include "vxdataformatcontrols.h"
#include "vxdefaultbutton.h"
#include "vxdevicecommand.h"
#include "vxdevicecommandthread.h"
#include "vxdeviceconnector.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxi18nutil.h"
#include "vxpropertywidget.h"
#include "vxvibrat.h"
#include "vxwlsclpbutton.h"

#include "vxtestregistry.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// The tests click the real button of a control and then compare what the reader received, what the
// control shows and which toasts were raised. A test starts its own DeviceFixture and lends the
// connector to the control through ConnectorSeam, so no state of the fake reader carries over
// between tests. Scripted answers and stored values have to be in place before the click, because
// the exchange starts inside it.
class TestReaderDevice : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        DeviceFixture::prepareEnvironment();
        // The ControlType strings in the XML snippets below resolve to control classes through
        // these registrations, so they have to run before the first fixture or page is built.
        registerDataFormatControls();
        registerReaderControls();
        VXControlsMnt::instance()->registerDefaultControls();
    }

    // The answers are hex of the reader's raw bytes: 31323334 is the text "1234". In the second
    // row 00 follows the "4", so the bytes 414243 ("ABC") behind it must not show up in the box.
    void readBack_data()
    {
        QTest::addColumn<QString>("answerHex");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text") << QString("31323334") << QString() << "1234";
        QTest::newRow("zero byte ends it") << QString("3132333400414243") << QString() << "1234";
        QTest::newRow("refused clears") << QString("31323334") << QString("nak") << "";
    }
    void readBack()
    {
        QFETCH(QString, answerHex);
        QFETCH(QString, script);
        QFETCH(QString, shown);
        DeviceFixture device;
        QVERIFY(device.start(DeviceFixture::Tcp));
        // The answer is given as hex so that a zero byte can be part of it.
        QVERIFY(device.fake().control("sethex QRYSYS * " + answerHex.toLatin1()));
        // The "nak" row keeps its stored answer as well, which shows that a refusal wins over a
        // value the reader does hold.
        if (!script.isEmpty())
            QVERIFY(device.script("QRYSYS", {script}));
        ConnectorSeam seam(device.connector());
        ControlFixture f(R"(<Item Id="QRYSYS" DisplayName="Read" ControlType="BUTTONGETTEXT"/>)");
        auto *b = f.as<VXButtonGetText>();
        // The old text makes the refused row meaningful: an empty box afterwards proves that the
        // control cleared it, not that it was never filled.
        b->textBox()->setPlainText("old");
        b->button()->click();
        // There is no wait here, so the click has to return with the answer already shown.
        QCOMPARE(b->textBox()->toPlainText(), shown);
        // The text read back is for display: it becomes no value of the control and raises no
        // change event, so a read cannot turn into a pending edit.
        QVERIFY(!b->value().isValid());
        QCOMPARE(f.events(), 0);
    }

    // The click handler waits for the answer while events keep running, so the control can be
    // deleted in the middle of its own handler. The delete at 100 ms falls well inside the 400 ms
    // the answer is held back.
    void readBackOutlivedByItsAnswer()
    {
        DeviceFixture device;
        QVERIFY(device.start(DeviceFixture::Tcp));
        QVERIFY(device.script("QRYSYS", {"delay:400"}));
        ConnectorSeam seam(device.connector());
        ControlFixture f(R"(<Item Id="QRYSYS" DisplayName="Read" ControlType="BUTTONGETTEXT"/>)");
        // The QPointer turns null when the control is deleted, which lets the fixture's control be
        // checked after the click without touching freed memory. The text box has its own pointer
        // because it outlives the control.
        QPointer<VXControlBase> control(f.control);
        QPointer<QPlainTextEdit> box(f.as<VXButtonGetText>()->textBox());
        box->setPlainText("old");
        // The page drops the control while the answer is on its way; its widgets stay.
        QTimer::singleShot(100, [control] { delete control.data(); });
        f.as<VXButtonGetText>()->button()->click();
        QVERIFY(!control);
        QCOMPARE(box->toPlainText(), QString("old")); // nothing touched after the wait
    }

    // Three numbers are kept apart on purpose: the page value is 3 (the Default), the reader
    // starts with 4 and the spin box is set to 5. A check that mixed up two of them would fail.
    void vibrationSet()
    {
        DeviceFixture device;
        QVERIFY(device.start(DeviceFixture::Tcp));
        QVERIFY(device.resync());
        ConnectorSeam seam(device.connector());
        ControlFixture f(R"(<Item Id="VIBSTR" ControlType="VXVIBRAT" Limit="1-5" Default="3"/>)");
        auto *v = f.as<VXVIBRAT>();
        QCOMPARE(device.command()->values().getValueString("VIBSTR"),
            QString("4")); // the sample's value in use
        MainFrame::clearToastCalls();
        // The scripted refusal is used up by one request, so the second click below succeeds
        // without any further setup.
        QVERIFY(device.script("VIBSTR", {"nak"}));
        v->spinBox()->setValue(5);
        v->setButton()->click();
        QCOMPARE(MainFrame::toastCalls().size(), 1);
        QCOMPARE(MainFrame::toastCalls().first().text, VXI18nUtil::translate("#IDS_CmdSave_Fail"));
        // After the refusal the page value is still 3 while the spin box keeps 5, so the user can
        // press the button again without typing the number anew. The second click relies on that.
        QCOMPARE(v->value().toString(), QString("3"));
        QCOMPARE(v->spinBox()->value(), 5);

        MainFrame::clearToastCalls();
        v->setButton()->click();
        QVERIFY(MainFrame::toastCalls().isEmpty());
        QCOMPARE(device.storedState().value("VIBSTR").toString(), QString("5"));
        // The model holds what the device has, so an export writes 5; the page is unchanged.
        QCOMPARE(device.command()->values().getValueString("VIBSTR"), QString("5"));
        // The strength went straight to the reader, so the page value stays at 3 and no change
        // event is raised even on success.
        QCOMPARE(v->value().toString(), QString("3"));
        QCOMPARE(f.events(), 0);
    }

    // BEPVOL is moved from its default 1 to 2 and has to be sent. SCNMOD is left alone and ILLCOL,
    // though edited to 7, has no Default to return to, so neither may appear in the frames.
    void groupDefaults()
    {
        DeviceFixture device;
        QVERIFY(device.start(DeviceFixture::Tcp));
        QVERIFY(device.resync());
        ConnectorSeam seam(device.connector());
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(R"(<Pages><Page Id="P"><Group Id="G">
            <Item Id="BEPVOL" ControlType="LineEdit" Default="1"/>
            <Item Id="SCNMOD" ControlType="LineEdit" Default="0"/>
            <Item Id="ILLCOL" ControlType="LineEdit"/>
            <Item Id="GRPDEF" DisplayName="Defaults" ControlType="DEFCMD"/>
        </Group></Page></Pages>)");
        // Closing flushes the XML to disk before it is read again by name. The file object has to
        // stay in scope until then, as its destructor removes the file.
        file.close();
        VXPropertyWidget page;
        seam.hand(&page);
        page.setProperty(readPropertyFile(file.fileName()));
        page.resize(700, 400);
        page.show();
        page.findControl("BEPVOL")->setValue("2");
        page.findControl("ILLCOL")->setValue("7");
        auto *button = qobject_cast<VXDefaultButton *>(page.findControl("GRPDEF"));
        QVERIFY(button);
        QCOMPARE(button->text().toString(), QString("Defaults"));
        QVERIFY(!button->value().isValid());
        device.clearFrames();
        button->button()->click();
        VXDeviceCommand *model = device.command();
        QVERIFY(DeviceFixture::waitFor([&] { return model->commandThread()->queuedRequestCount() == 0; }));
        QVERIFY(DeviceFixture::waitFor([&] {
            QCoreApplication::processEvents();
            return model->values().getValueString("BEPVOL") == "1" || device.frames().size() > 0;
        }));
        QVERIFY(DeviceFixture::waitFor([&] { return sentCommands(device).contains("BEPVOL"); }));
        // That a command is not sent cannot be waited for, so unwanted ones get a short time to
        // arrive before the list is collected.
        QTest::qWait(100);
        QStringList sent;
        for (const DeviceFrame &frame : device.frames())
            sent += frame.commands;
        QVERIFY2(sent.join(",").contains("BEPVOL"), qPrintable(sent.join(",")));
        QVERIFY2(!sent.join(",").contains("SCNMOD") && !sent.join(",").contains("ILLCOL"), qPrintable(sent.join(",")));

        // Everything at its default: nothing goes out.
        page.findControl("BEPVOL")->setValue("1");
        device.clearFrames();
        button->button()->click();
        QTest::qWait(200);
        QVERIFY(device.frames().isEmpty());
    }

    // On a configuration-library page the library's own commands are reset in the library
    // (and shown once done); the others go to the reader as on any page.
    void groupDefaultsOnALibraryPage()
    {
        DeviceFixture device;
        QVERIFY(device.start(DeviceFixture::Tcp));
        QVERIFY(device.resync());
        ConnectorSeam seam(device.connector());
        VXDeviceCommand *model = device.command();
        QByteArray head;
        head += char(1);
        head += char(0);
        head += char(3);
        head += '1';
        // The name field has a fixed width: the 6 characters of "Line A" are followed by 26 zero
        // bytes.
        head += QByteArray("Line A").leftJustified(32, '\0');
        const QByteArray payload = "GRDTMO3000;";
        // The payload length is written as four bytes, lowest first. "GRDTMO3000;" has 11
        // characters, which gives 0B 00 00 00. It is computed from the payload, so the text can be
        // changed without touching the header.
        for (int i = 0; i < 4; ++i)
            head += char((payload.size() >> (8 * i)) & 0xff);
        head += "99999999";
        // The library is declared before the page, so it is destroyed after the page that holds a
        // pointer to it.
        ConfigLib lib(model);
        QVERIFY(lib.parseBlock((head + payload).toHex().toUpper()));
        ConfigLibPropertyWidget page;
        seam.hand(&page);
        QVERIFY(page.initPages(model, "Page Reader Controls", "ReaderValues", &lib));
        QCOMPARE(page.configLib(), &lib);
        page.resize(900, 600);
        page.show();
        VXControlBase *timeout = page.findControl("GRDTMO");
        QVERIFY(timeout);
        QCOMPARE(timeout->value().toString(), QString("3000"));
        auto *button = qobject_cast<VXDefaultButton *>(page.findControl("GRPDEF"));
        QVERIFY(button);
        device.clearFrames();
        button->button()->click();
        // One click takes two ways: GRDTMO, which the library holds, goes from 3000 to 500 in the
        // library, while VIBSTR, which it does not hold, goes to the reader.
        QTRY_COMPARE(timeout->value().toString(), QString("500"));
        QVariant inLibrary;
        QVERIFY(lib.getValue("GRDTMO", inLibrary));
        QCOMPARE(inLibrary.toString(), QString("500"));
        // VIBSTR on the wire shows that the reader's share of the reset has started. The extra
        // wait after it gives a wrongly sent GRDTMO time to show up.
        QVERIFY(DeviceFixture::waitFor([&] { return sentCommands(device).contains("VIBSTR"); }));
        QTest::qWait(200);
        QStringList sent;
        for (const DeviceFrame &frame : device.frames())
            sent += frame.commands;
        QVERIFY2(sent.contains("VIBSTR"), qPrintable(sent.join(",")));
        QVERIFY2(!sent.contains("GRDTMO"), qPrintable(sent.join(",")));
        // The pending edits name real commands only: the control's answer is no edit.
        QStringList pending;
        for (const ChangedCmdInfo &e : model->journal().changedCmds())
            pending << e.cmd;
        QVERIFY2(!pending.contains(QString()), qPrintable(pending.join(",")));
    }

    // An empty "sent" means the answer is rejected with a toast. "DFMCAL" means that command goes
    // without DFMADD, and "DFMADD" means both go. In the first row the text up to "0:" is dropped
    // and both entries behind it are kept.
    void dataFormatRestore_data()
    {
        QTest::addColumn<QByteArray>("factory");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("raw");
        // The short answer frame ends a value at its first ";": a reader's factory text
        // arrives as its first line or as a bare list.
        QTest::newRow("first line") << QByteArray("Data Format 0:069990000000X1|069990000000Y2") << "DFMADD"
                                    << "069990000000X1|069990000000Y2";
        QTest::newRow("bare list") << QByteArray("069990000000X1") << "DFMADD" << "069990000000X1";
        QTest::newRow("empty factory form") << QByteArray() << "DFMCAL" << "";
        QTest::newRow("garbage") << QByteArray("hello world this is not a format") << "" << "untouched";
        QTest::newRow("unreadable entry") << QByteArray("0:06999XYZ") << "" << "untouched";
        // Restoring is all or nothing: the readable first entry is not taken over when the second
        // one cannot be read.
        QTest::newRow("one good, one unreadable") << QByteArray("0:069990000000X1|0699") << "" << "untouched";
    }
    void dataFormatRestore()
    {
        QFETCH(QByteArray, factory);
        QFETCH(QString, sent);
        QFETCH(QString, raw);
        DeviceFixture device;
        QVERIFY(device.start(DeviceFixture::Tcp));
        QVERIFY(device.fake().control("sethex DFMQFA * " + (factory.isEmpty() ? QByteArray("") : factory.toHex())));
        ConnectorSeam seam(device.connector());
        VXPropertyWidget page;
        seam.hand(&page);
        page.setProperty(readPropertyFile(VX_SOURCE_DIR "/tests/controls/data/dataformat-page.xml"));
        page.show();
        auto *button = qobject_cast<VXDefaultButton *>(page.findControl("DFMDEF"));
        auto *formats = qobject_cast<VXDataFormat *>(page.findControl("DFMADD"));
        QVERIFY(button && formats);
        // "untouched": the control keeps what it showed before the click.
        const QString before = formats->rawValue();
        MainFrame::clearToastCalls();
        device.clearFrames();
        // The answer has to be arranged before the click, since the question is modal and the
        // click does not return until it is closed.
        answerNextDialog(true); // the question before the formats are replaced
        button->button()->click();
        QStringList commands;
        for (const DeviceFrame &frame : device.frames())
            commands << frame.commands.join(",");
        const QString all = commands.join(";");
        QVERIFY2(all.contains("DFMQFA"), qPrintable(all));
        // Even a rejected answer was asked for with DFMQFA, but DFMCAL must not follow: the
        // reader's formats are left alone until the factory text has proved readable.
        if (sent.isEmpty()) {
            QVERIFY2(!all.contains("DFMCAL"), qPrintable(all));
            QCOMPARE(MainFrame::toastCalls().size(), 1);
            QCOMPARE(MainFrame::toastCalls().first().text, VXI18nUtil::translate("#IDS_RestoreDataFormat_Failed"));
        } else {
            QVERIFY2(all.contains("DFMCAL"), qPrintable(all));
            QVERIFY2(sent == "DFMCAL" ? !all.contains("DFMADD") : all.contains("DFMADD"), qPrintable(all));
            QVERIFY(MainFrame::toastCalls().isEmpty());
        }
        QCOMPARE(formats->rawValue(), raw == QLatin1String("untouched") ? before : raw);
    }

    void dataFormatPageClosedMeanwhile()
    {
        DeviceFixture device;
        QVERIFY(device.start(DeviceFixture::Tcp));
        QVERIFY(device.fake().control("sethex DFMQFA * " + QByteArray("069990000000X1").toHex()));
        QVERIFY(device.script("DFMQFA", {"delay:400"}));
        ConnectorSeam seam(device.connector());
        // The page lives on the heap because it is deleted during the click, 100 ms in, while the
        // factory answer is held back for 400 ms.
        auto *page = new VXPropertyWidget;
        seam.hand(page);
        page->setProperty(readPropertyFile(VX_SOURCE_DIR "/tests/controls/data/dataformat-page.xml"));
        page->show();
        QPointer<VXControlBase> button(page->findControl("DFMDEF"));
        QPushButton *push = qobject_cast<VXDefaultButton *>(button.data())->button();
        device.clearFrames();
        // The page goes while the factory answer is on its way; its button widget is kept
        // alive by the click until the handler returns.
        QTimer::singleShot(100, [page, push] {
            // Taking the button out of the page keeps the page's destructor from deleting the
            // widget whose click() is still running. From here on the test owns it and deletes it
            // after the click.
            push->setParent(nullptr);
            delete page;
        });
        answerNextDialog(true);
        push->click();
        QVERIFY(!button);
        delete push;
        QTest::qWait(100);
        // With the page gone, the late factory answer must not lead to any write, so the reader
        // keeps its formats.
        for (const DeviceFrame &frame : device.frames())
            QVERIFY(!frame.commands.join(",").contains("DFMCAL"));
    }

    // The same button is pressed three times: the question is declined and nothing is sent, the
    // reader refuses and a toast appears, the reader accepts and no toast appears.
    void restartCommand()
    {
        DeviceFixture device;
        QVERIFY(device.start(DeviceFixture::Tcp));
        ConnectorSeam seam(device.connector());
        device.setInlineJobs(true);
        ControlFixture f(R"(<Item Id="WLSCLP" DisplayName="Apply and restart" ControlType="WLSCLP"/>)");
        auto *b = f.as<VXWLSCLPButton>();
        // The button carries no value, so there is nothing in it that could be saved as a setting.
        QVERIFY(!b->value().isValid());
        QCOMPARE(b->text().toString(), QString("Apply and restart"));
        device.clearFrames();
        answerNextDialog(false);
        b->button()->click();
        QTest::qWait(100);
        QVERIFY(device.frames().isEmpty());

        // A refusal keeps the studio on the page with a toast.
        MainFrame::clearToastCalls();
        QVERIFY(device.script("WLSCLP", {"nak"}));
        answerNextDialog(true);
        b->button()->click();
        // The refusal is polled for, as the toast may come after the click has returned.
        QTRY_COMPARE(MainFrame::toastCalls().size(), 1);
        QCOMPARE(MainFrame::toastCalls().first().text, VXI18nUtil::translate("#IDS_CmdSave_Fail"));

        MainFrame::clearToastCalls();
        device.clearFrames();
        answerNextDialog(true);
        b->button()->click();
        QTRY_VERIFY(!device.frames().isEmpty());
        // The restart command travels in a frame of its own, with no other command beside it.
        QCOMPARE(device.frames().last().commands, QStringList{"WLSCLP"});
        QTest::qWait(100);
        QVERIFY(MainFrame::toastCalls().isEmpty());
    }
};

VX_TEST_MAIN(TestReaderDevice)
#include "tst_readerdevice.moc"
