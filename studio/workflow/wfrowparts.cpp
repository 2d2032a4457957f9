/*
 * Holds helpers shared by the node rows: image buttons, title fonts, and the reading and writing
 * of a row's settings in properties and XML.
 */
#include "wfrowparts.h"

#include "vxpropertywidget.h"
#include "vxtr.h"
#include "wfimagebutton.h"
#include "wfnode.h"

#include <QDomDocument>
#include <QFontMetrics>
#include <QLabel>
#include <QToolButton>

using VXText::tr_;

namespace wfrowparts {

// The image name is expanded to resource paths: "add" gives add.svg, add_hover.svg and
// add_disable.svg. Without withDisabled the normal picture stands in for the disabled one, so no
// third file is needed.
QToolButton *makeButton(QWidget *parent, const QString &name, const QString &image, const char *tipKey,
                        bool withDisabled)
{
    const QString base = QStringLiteral(":/res/images/%1").arg(image);
    const QString normal = base + QStringLiteral(".svg");
    auto *button = new WFImageButton(normal, base + QStringLiteral("_hover.svg"),
                                     withDisabled ? base + QStringLiteral("_disable.svg") : normal, parent);
    button->setObjectName(name);
    button->setFixedSize(24, 24);
    button->setToolTip(tr_(tipKey));
    return button;
}

// The indent is set for bold titles alone; a later call with bold false leaves an earlier indent
// in place. With an 'x' 7 pixels wide it is 3 + 7 / 2 = 6, by integer division.
void setTitleFont(QLabel *label, bool bold)
{
    QFont font = label->font();
    font.setPixelSize(14);
    font.setBold(bold);
    label->setFont(font);
    // As the former "padding-left:3px" drew it: 3 pixels, plus the half 'x' a label with a
    // padded box indents its text by.
    if (bold)
        label->setIndent(3 + QFontMetrics(font).horizontalAdvance(QLatin1Char('x')) / 2);
}

void appendValuesWith(WFNode *row, QDomElement &element, const QString &json)
{
    // Must precede propertyValues(), so that the exported values carry this json. The row keeps it
    // afterwards.
    row->setConditionsJson(json);
    QDomDocument doc = element.ownerDocument();
    element.appendChild(VXPropertyWidget::exportElement(row->propertyValues(), doc));
}

// Returns false and leaves json alone if the record is not of type "JSON". An empty value of that
// type still counts as stored.
bool storedSettings(const WFNode *row, QString &json)
{
    const _tagVXPropertyParam record =
        row->propertyItem(WFNode::conditionsParamId(), WFNode::conditionsGroupId(), WFNode::conditionsPageId());
    if (record.type != QLatin1String("JSON"))
        return false;
    json = record.value.toString();
    return true;
}

// The index and found are shared by reference through the whole walk, so numbering runs on from
// child to child. A child that sets found is still appended if its element has content; the
// siblings after it are not visited.
void appendChildElements(WFNode *row, QDomElement &element, QDomDocument &doc, int &index,
                         const VXNodeData &override, bool &found)
{
    for (WFNode *child : row->childNodes()) {
        const QDomElement childElement = child->toNodeElement(doc, index, override, found);
        if (childElement.hasChildNodes())
            element.appendChild(childElement);
        if (found)
            break;
    }
}

} // namespace wfrowparts
