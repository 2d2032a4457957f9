#pragma once

// One reader control built from an item element, with a parent that counts value-changed
// events, and the device its page hands the control, as an edit frame would.

#include "vxcontrolbase.h"
#include "vxcontrolcreator.h"
#include "vxdevicecontext.h"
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

// The device the fixtures built while the guard lives hand their controls: the test stands in
// for the frame that would create the context. The latest guard is handed; a guard going
// leaves none.
struct ConnectorSeam
{
    explicit ConnectorSeam(VXDeviceConnector *c, VXDeviceContext::Editor editor = VXDeviceContext::Editor::Barcode)
        : context(editor)
    {
        context.setConnector(c);
        active() = this;
    }
    ~ConnectorSeam()
    {
        if (active() == this)
            active() = nullptr;
    }
    static ConnectorSeam *&active()
    {
        static ConnectorSeam *seam = nullptr;
        return seam;
    }
    static VXDeviceContext *activeContext() { return active() ? &active()->context : nullptr; }
    // A page the test builds itself gets the device as its frame would hand it.
    void hand(QObject *page) { VXPageDeviceLink::handTo(page, &context); }

    VXDeviceContext context;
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
        // The control's parent and the widget it is built into stand for its page.
        VXPageDeviceLink::handTo(&parent, ConnectorSeam::activeContext());
        VXPageDeviceLink::handTo(&page, ConnectorSeam::activeContext());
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

// Answers the next modal dialog (message box) with accept or reject.
inline void answerNextDialog(bool accept)
{
    QTimer::singleShot(50, [accept] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            accept ? dialog->accept() : dialog->reject();
    });
}
