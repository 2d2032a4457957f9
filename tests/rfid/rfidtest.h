#pragma once

// Shared by the RFID tests: the studio's controls registered as main does them, the fake RFID
// reader (its tags file, its command log), tag records as the result stream makes them, and
// the toasts shown.

#include "../common/barcodetest.h"
#include "devicefixture.h"

#include "rfidcontrols.h"
#include "vxcontrolcreator.h"
#include "vxi18nutil.h"
#include "vxdataformatcontrols.h"
#include "vxnotifier.h"
#include "vxreadercontrols.h"
#include "vxresultrecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstring>

#define VX_RFID_TEST_MAIN(TestObject) VX_BARCODE_TEST_MAIN(TestObject)

namespace rfidtest {

// The first tag of the fake's tags file: on antenna 1, with access and kill passwords.
inline const QString kTag1 = QStringLiteral("E20000172211000000000101");
// How the kill and lock questions name the tag of an EPC match on an antenna.
inline QString namedTag(const QString &epc, int antenna = 1)
{
    return VXI18nUtil::translate(QStringLiteral("#ID_TAG_MATCHING"))
        .arg(VXI18nUtil::translate(QStringLiteral("#EPC")), epc, QString::number(antenna));
}

inline void registerControls()
{
    registerReaderControls();
    registerRfidControls();
    VXControlsMnt::instance()->registerDefaultControls();
    registerDataFormatControls();
}

inline QString table() { return QStringLiteral(VX_SOURCE_DIR "/tests/peers/models/rfidreader.xml"); }
inline QString tagsFile() { return QStringLiteral(VX_SOURCE_DIR "/tests/peers/models/rfidtags.json"); }

// The fake RFID reader over loopback TCP, logged in, its tag reports flowing to the connector.
inline bool startReader(DeviceFixture &device, const QStringList &extraArgs = {})
{
    device.setFakeArgs(QStringList{QStringLiteral("--rfid-tags"), tagsFile()} + extraArgs);
    device.setStartConsumer(true);
    return device.start(DeviceFixture::Tcp, table(),
                        {{QStringLiteral("rfid"), QStringLiteral("1")},
                         {QStringLiteral("Product Name"), QStringLiteral("VXS-RF10")}});
}

// Every URF command the fake saw, with its parameters (passwords as their length).
inline QStringList seen(DeviceFixture &device)
{
    const QString json = device.fake().query("rfid-seen", QStringLiteral("RFIDSEEN"));
    QStringList out;
    for (const QJsonValue &v : QJsonDocument::fromJson(json.toUtf8()).array())
        out << v.toString();
    return out;
}

// The reader's log in order: what arrived ({"arrived", "prefix", "value"}), what it stored
// ({"stored", "value"}) and its warnings ({"warning"}).
inline QJsonArray log(DeviceFixture &device)
{
    return QJsonDocument::fromJson(device.fake().query("rfid-log", QStringLiteral("RFIDLOG")).toUtf8()).array();
}

inline QJsonObject tagStats(DeviceFixture &device)
{
    return QJsonDocument::fromJson(device.fake().query("tag-stats", QStringLiteral("TAGSTATS")).toUtf8()).object();
}

inline QJsonArray tags(DeviceFixture &device)
{
    return QJsonDocument::fromJson(device.fake().query("tags", QStringLiteral("TAGS")).toUtf8()).array();
}

// A tag record with its EPC (hex) and a read count.
inline STRUCT_TAG_INFO tagRecord(const QByteArray &epcHex, int count = 1)
{
    STRUCT_TAG_INFO t;
    const QByteArray epc = QByteArray::fromHex(epcHex);
    if (!epc.isEmpty()) {
        std::memcpy(t.data04, epc.constData(), size_t(qMin(epc.size(), 64)));
        t.len04 = qMin(epc.size(), 64);
        t.has04 = true;
    }
    t.value0E = quint8(count);
    t.has0E = true;
    return t;
}

inline STRUCT_TAG_INFO endRecord()
{
    STRUCT_TAG_INFO t;
    t.hasEE = true;
    return t;
}

inline QStringList toastTexts()
{
    QStringList texts;
    for (const VXNotifier::ToastCall &t : VXNotifier::toastCalls())
        texts << t.text;
    return texts;
}

} // namespace rfidtest

#include "rfideditframe.h"
#include "rfidpropertywidget.h"
#include "rfidsettingswidget.h"
#include "toolbuttonex.h"
#include "vxcontrolbase.h"
#include "vxpropertywidget.h"

#include <QPushButton>
#include <QStackedWidget>

namespace rfidtest {

// The frame on a logged-in reader, showing the navigation page of the given id.
// The reader's edit frame shown at the size its screens are pictured at.
inline bool showFrame(RFIDEditFrame &frame, const QString &deviceId)
{
    if (!frame.init(deviceId, QVariant()))
        return false;
    frame.resize(1500, 900);
    frame.show();
    return QTest::qWaitForWindowExposed(&frame);
}

inline RfidPropertyWidget *openPage(RFIDEditFrame &frame, const QString &deviceId, const QString &navId)
{
    if (!frame.init(deviceId, QVariant()) || !frame.settingsPage())
        return nullptr;
    for (ToolButtonEx *b : frame.settingsPage()->navButtons())
        if (b->objectName() == navId) {
            b->click();
            return qobject_cast<RfidPropertyWidget *>(frame.settingsPage()->pageStack()->currentWidget());
        }
    return nullptr;
}

inline QPushButton *buttonOf(VXPropertyWidget *page, const QString &id)
{
    VXControlBase *c = page ? page->findControl(id) : nullptr;
    return c && c->widget() ? c->widget()->findChild<QPushButton *>() : nullptr;
}

} // namespace rfidtest
