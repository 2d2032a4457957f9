/*
 * Supplies the page defaults: keeping a non-null device, and turning the text of toXml into an
 * element.
 */
#include "editnavpage.h"

#include "editnavframe.h"

#include <QDomDocument>

EditNavPage::EditNavPage(QWidget *parent)
    : QWidget(parent)
    , m_frame(qobject_cast<EditNavFrame *>(parent))
{
}

EditNavPage::~EditNavPage() = default;

bool EditNavPage::setDevice(QPointer<VXDeviceConnector> device)
{
    if (!device)
        return false;
    m_device = device;
    return true;
}

bool EditNavPage::toElement(QDomDocument &doc, QDomElement &element, const QVariant &param)
{
    QString text;
    QDomDocument part;
    if (!toXml(text, param) || !part.setContent(text))
        return false;
    // A node belongs to its document, so a deep copy is imported before the caller can insert it
    // into doc.
    element = doc.importNode(part.documentElement(), true).toElement();
    return true;
}
