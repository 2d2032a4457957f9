#pragma once

// One step of a step-by-step vision editor: loads and writes its own element of the Solution
// document and answers the frame's questions before it is left or closed.

#include "studio_vision_global.h"
#include "vxsolutiontypes.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

class EditNavFrame;
class QDomDocument;
class QDomElement;
class VXDeviceConnector;

class STUDIO_VISION_EXPORT EditNavPage : public QWidget
{
    Q_OBJECT
public:
    explicit EditNavPage(QWidget *parent = nullptr);
    ~EditNavPage() override;

    virtual int pageId() const = 0;
    virtual QString elementName() const = 0;
    virtual bool setDevice(QPointer<VXDeviceConnector> device);
    virtual bool check() { return true; }
    virtual bool enterPage(const QVariant &) { return true; }
    virtual bool canLeavePage() { return true; }
    virtual bool leavePage(const QVariant &) { return true; }
    virtual bool fromXml(const QString &xml, const QVariant &param) = 0;
    virtual bool toXml(QString &xml, const QVariant &param) = 0;
    // The page's element built straight into doc (the solution editor's save); false when the
    // page gave no usable XML. By default the text of toXml, parsed.
    virtual bool toElement(QDomDocument &doc, QDomElement &element, const QVariant &param);
    virtual bool getNodeSettings(const VXToolNode &, VXPropertyValue &) { return false; }
    virtual bool isChanged() { return false; }
    virtual void clearChanged() {}
    virtual void updateDetectionStatus() {}
    virtual bool canClose() { return true; }
    virtual bool canLeave() { return true; }

    QPointer<VXDeviceConnector> device() const { return m_device; }
    EditNavFrame *frame() const { return m_frame; }

signals:
    void pageValueChanged();

protected:
    QPointer<VXDeviceConnector> m_device;

private:
    EditNavFrame *const m_frame;
};
