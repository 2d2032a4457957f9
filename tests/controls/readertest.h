#pragma once

// One reader control built from an item element, with a parent that counts value-changed
// events, and the device the controls reach through the edit panel's seam.

#include "deviceeditclient.h"
#include "vxcontrolbase.h"
#include "vxcontrolcreator.h"
#include "vxpropertyinfo.h"
#include "vxreadercontrols.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDomDocument>
#include <QTimer>
#include <QWidget>

class EventCounter : public QObject
{
public:
    int values = 0;
    bool event(QEvent *e) override
    {
        if (e->type() == VXValueChangedEvent::eventType()) {
            ++values;
            return true;
        }
        return QObject::event(e);
    }
};

struct ControlFixture
{
    EventCounter parent;
    QWidget page;
    QScopedPointer<_tagVXPropertyItem> item;
    VXControlBase *control = nullptr;
    bool built = false;

    explicit ControlFixture(const QString &itemXml)
    {
        QDomDocument doc;
        doc.setContent(itemXml);
        item.reset(readPropertyItem(doc.documentElement()));
        control = VXControlsMnt::instance()->createControl(item->controlType, &parent);
        built = control && control->create(item.data(), &page);
        page.resize(900, 600);
        page.show();
    }
    template<class T>
    T *as() const
    {
        return qobject_cast<T *>(control);
    }
    int events()
    {
        QCoreApplication::processEvents();
        return parent.values;
    }
};

// The device the reader controls find, for the life of the guard.
struct ConnectorSeam
{
    explicit ConnectorSeam(VXDeviceConnector *c, const QString &context = QStringLiteral("BCodeEdit"))
    {
        DeviceEditClient::setConnectorSource(c, context);
    }
    ~ConnectorSeam() { DeviceEditClient::setConnectorSource(static_cast<VXDeviceConnector *>(nullptr)); }
};

// Answers the next modal dialog (message box) with accept or reject.
inline void answerNextDialog(bool accept)
{
    QTimer::singleShot(50, [accept] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            accept ? dialog->accept() : dialog->reject();
    });
}
