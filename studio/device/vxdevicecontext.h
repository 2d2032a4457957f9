#pragma once

// One open device as the pages of its edit frame see it: the connector, its command model and
// the frame's services. The frame creates it, hands it to the widgets that hold its pages
// (VXPageDeviceLink::handTo) and fills the services it offers; controls and dialogs reach it
// through their page (of). A host without a frame (a tool, a test) builds one itself.

#include "studio_device_global.h"
#include "vxbuttoncontrols.h"

#include <QPointer>
#include <QString>

#include <functional>

class VXDeviceCommand;
class VXDeviceConnector;
struct VXPageItem;

class STUDIO_DEVICE_EXPORT VXDeviceContext : public VXPageDeviceLink
{
    Q_OBJECT
public:
    // The kind of frame that edits the device: some pages lay out or behave differently in
    // the camera's and the RFID reader's frames. A tool host acts as the barcode frame.
    enum class Editor { Barcode, Vision, Rfid };

    using LocateSetting = std::function<void(const VXPageItem &)>;
    using Notify = std::function<void(const QString &text)>;

    explicit VXDeviceContext(Editor editor, QObject *parent = nullptr);
    ~VXDeviceContext() override;

    // The context handed to object or to the nearest object above it; null without one.
    static VXDeviceContext *of(const QObject *object);

    // The same, for call sites that need only the device.
    static QPointer<VXDeviceConnector> connectorOf(const QObject *object);
    static QPointer<VXDeviceCommand> commandOf(const QObject *object);
    // A toast through the context of object, or over the main window without one.
    static void notify(const QObject *object, const QString &textKey);

    Editor editor() const { return m_editor; }
    // The name a frame kind is reported by: "BCodeEdit", "VisionEdit", "RFIDEdit".
    static QString editorName(Editor editor);
    void setConnector(const QPointer<VXDeviceConnector> &connector) { m_connector = connector; }
    QPointer<VXDeviceConnector> connector() const { return m_connector; }
    // The connector's command model; null without a connector.
    QPointer<VXDeviceCommand> command() const;

    // Shows the page and control of a setting (a search hit); does nothing where the frame
    // has no such pages.
    void setLocateSetting(const LocateSetting &locate) { m_locate = locate; }
    void locateSetting(const VXPageItem &item) const;
    // A short message to the user (a toast over the main window unless the host says else).
    void setNotifier(const Notify &notify) { m_notify = notify; }
    // textKey is an i18n key.
    void toast(const QString &textKey) const;

    bool isReady() const override;
    bool checkInterfaceChange() override;
    int setReplyTimeout(int ms) override;
    int sendCommand(const QString &commandText, int timeoutMs) override;
    bool syncSettings() override;

private:
    Editor m_editor;
    QPointer<VXDeviceConnector> m_connector;
    LocateSetting m_locate;
    Notify m_notify;
};
