/*
 * Builds a control from an XML string and counts what it reports. A Fixture parses the element
 * into an item, asks the registry for the control type and creates it on its own page, so the
 * registry must be filled beforehand. Events reach the Recorder as the control's parent, and tests
 * read the count through events().
 */
#pragma once

// One page control built from an item element, with a parent that records its events.

#include "vxcontrolbase.h"
#include "vxcontrolcreator.h"
#include "vxpropertyinfo.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QWidget>

class Recorder : public QObject
{
public:
    int values = 0;
    QList<QVariantMap> customs;
    bool event(QEvent *e) override
    {
        if (e->type() == VXValueChangedEvent::eventType()) {
            ++values;
            return true;
        }
        if (e->type() == VXCustomChangedEvent::eventType()) {
            customs << dynamic_cast<VXControlEventBase *>(e)->value().toMap();
            return true;
        }
        return QObject::event(e);
    }
};

struct Fixture
{
    // Members are destroyed in reverse order: the item first, then the page with its child
    // widgets, and last the parent, which deletes the control as its child.
    Recorder parent;
    QWidget page;
    QScopedPointer<_tagVXPropertyItem> item;
    VXControlBase *control = nullptr;

    explicit Fixture(const QString &itemXml)
    {
        QDomDocument doc;
        doc.setContent(itemXml);
        item.reset(readPropertyItem(doc.documentElement()));
        control = VXControlsMnt::instance()->createControl(item->controlType, &parent);
        // A failed create() only clears this pointer; the control object stays a child of parent.
        if (control && !control->create(item.data(), &page))
            control = nullptr;
        page.show();
    }
    template<class W>
    W *find(const QString &name = QString()) const
    {
        return page.findChild<W *>(name);
    }
    // Value-changed events so far, posted ones included.
    int events()
    {
        QCoreApplication::processEvents();
        return parent.values;
    }
};

inline QString v(const VXControlBase *c) { return c->value().toString(); }
