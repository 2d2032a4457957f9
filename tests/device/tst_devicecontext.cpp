// The device a page finds: the context handed to its frame, a dialog or the page itself, the
// nearest one above; never another frame's, and nothing once the context is gone.
#include "vxcontrolbase.h"
#include "vxdevicecontext.h"
#include "vxdeviceconnector.h"
#include "vxpageitem.h"
#include "vxpropertyinfo.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

namespace {
// A control with one editor widget, built into whatever parent it is given.
class BareControl : public VXControlBase
{
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override { return m_editor; }
    QVariant value() const override { return QVariant(); }
    bool init(QWidget *parent) override
    {
        m_editor = new QWidget(parent);
        return VXControlBase::init(parent);
    }

private:
    QPointer<QWidget> m_editor;
};
} // namespace

class TestDeviceContext : public QObject
{
    Q_OBJECT
private slots:
    void eachPageFindsItsOwnFrame()
    {
        VXDeviceConnector reader, tags;
        QWidget barcodeFrame, rfidFrame;
        VXDeviceContext barcode(VXDeviceContext::Editor::Barcode, &barcodeFrame);
        VXDeviceContext rfid(VXDeviceContext::Editor::Rfid, &rfidFrame);
        barcode.setConnector(&reader);
        rfid.setConnector(&tags);
        VXPageDeviceLink::handTo(&barcodeFrame, &barcode);
        VXPageDeviceLink::handTo(&rfidFrame, &rfid);
        auto *barcodePage = new QWidget(new QWidget(&barcodeFrame));
        auto *rfidPage = new QWidget(&rfidFrame);
        auto *control = new BareControl(rfidPage);

        QCOMPARE(VXDeviceContext::of(barcodePage), &barcode);
        QCOMPARE(VXDeviceContext::connectorOf(barcodePage).data(), &reader);
        QCOMPARE(VXDeviceContext::of(control), &rfid);
        QCOMPARE(VXDeviceContext::connectorOf(control).data(), &tags);
        QCOMPARE(VXDeviceContext::of(control)->editor(), VXDeviceContext::Editor::Rfid);

        // A window of its own sees no frame until one is handed to it; the nearest wins.
        QWidget dialog;
        QVERIFY(!VXDeviceContext::of(&dialog));
        VXPageDeviceLink::handTo(&dialog, &barcode);
        QCOMPARE(VXDeviceContext::of(&dialog), &barcode);
        VXPageDeviceLink::handTo(rfidPage, &barcode);
        QCOMPARE(VXDeviceContext::of(control), &barcode);
        // Null takes it back: the frame's shows again.
        VXPageDeviceLink::handTo(rfidPage, nullptr);
        QCOMPARE(VXDeviceContext::of(control), &rfid);
        QVERIFY(!VXDeviceContext::of(nullptr));
    }

    void goneContextLeavesNothing()
    {
        QWidget frame;
        auto *page = new QWidget(&frame);
        VXDeviceConnector reader;
        {
            VXDeviceContext context(VXDeviceContext::Editor::Barcode);
            context.setConnector(&reader);
            VXPageDeviceLink::handTo(&frame, &context);
            QCOMPARE(VXDeviceContext::connectorOf(page).data(), &reader);
        }
        QVERIFY(!VXDeviceContext::of(page));
        QVERIFY(!VXDeviceContext::commandOf(page));
    }

    // A control whose parent is not its page (built on its own into a host) finds the
    // device through the widgets it was built into.
    void controlBuiltIntoAHost()
    {
        VXDeviceContext context(VXDeviceContext::Editor::Vision);
        QWidget host;
        VXPageDeviceLink::handTo(&host, &context);
        _tagVXPropertyItem item;
        item.id = "BARE01";
        BareControl control;
        QVERIFY(!VXDeviceContext::of(&control));
        QVERIFY(control.create(&item, &host));
        QCOMPARE(VXDeviceContext::of(&control), &context);
    }

    void servicesAndLinkWithoutADevice()
    {
        VXDeviceContext context(VXDeviceContext::Editor::Barcode);
        // No connector: not ready, nothing sent, nothing synced, no time-out to give back.
        QVERIFY(!context.isReady());
        QVERIFY(!context.checkInterfaceChange());
        QCOMPARE(context.sendCommand("@ATLSTA", 100), 21);
        QVERIFY(!context.syncSettings());
        QCOMPARE(context.setReplyTimeout(500), -1);

        VXPageItem item;
        item.cmd = "BEPVOL";
        context.locateSetting(item); // no service: nothing happens
        QStringList located, told;
        context.setLocateSetting([&](const VXPageItem &i) { located << i.cmd; });
        context.setNotifier([&](const QString &text) { told << text; });
        context.locateSetting(item);
        QWidget page;
        VXPageDeviceLink::handTo(&page, &context);
        VXDeviceContext::notify(&page, "#IDS_CmdSave_Fail");
        QCOMPARE(located, QStringList{"BEPVOL"});
        QCOMPARE(told.size(), 1);
        QVERIFY(!told.first().isEmpty());
    }
};

#include "vxtestregistry.h"
VX_TEST_MAIN(TestDeviceContext)
#include "tst_devicecontext.moc"
