#include "wfnodenormal.h"

#include "statebutton.h"
#include "vxpropertywidget.h"
#include "vxtr.h"
#include "wfimagebutton.h"
#include "wfrowparts.h"

#include <QDomDocument>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using VXText::tr_;

WFNodeNormal::WFNodeNormal(QWidget *parent)
    : WFNode(parent)
{
    initUi();
}

void WFNodeNormal::initUi()
{
    auto *h = new QHBoxLayout(m_content);
    h->setContentsMargins(9, 6, 9, 9);
    h->setSpacing(9);
    m_icon = new QLabel(m_content);
    m_icon->setObjectName(QStringLiteral("labIcon"));
    m_icon->setFixedSize(40, 40);
    m_icon->setScaledContents(true);
    h->addWidget(m_icon);

    auto *v = new QVBoxLayout;
    v->setContentsMargins(0, 6, 0, 6);
    v->setSpacing(6);
    m_name = new QLabel(QStringLiteral("-"), m_content);
    m_name->setObjectName(QStringLiteral("labName"));
    m_name->setTextFormat(Qt::PlainText);
    wfrowparts::setTitleFont(m_name, true);
    v->addWidget(m_name);
    m_texts = v;
    h->addLayout(v, 1);

    m_editButton = wfrowparts::makeButton(m_content, QStringLiteral("btnEdit"), QStringLiteral("wf_edit"), "#IDS_Edit", true);
    m_deleteButton = wfrowparts::makeButton(m_content, QStringLiteral("btnDelete"), QStringLiteral("wf_delete"), "#IDS_DeleteTool", true);
    m_deleteButton->hide();
    h->addWidget(m_editButton);
    h->addWidget(m_deleteButton);

    connect(m_editButton, &QToolButton::clicked, this, [this] { emit edit(m_toolNode, m_values); });
    connect(m_deleteButton, &QToolButton::clicked, this, [this] { emit remove(uuid()); });
}

// The input indicators under the name, built for the first row values that have inputs.
void WFNodeNormal::ensureInputs()
{
    if (m_inputs)
        return;
    m_inputs = new QWidget(m_content);
    m_inputs->setObjectName(QStringLiteral("widgetInputs"));
    auto *inputs = new QHBoxLayout(m_inputs);
    inputs->setContentsMargins(3, 0, 0, 0);
    inputs->setSpacing(6);
    inputs->setAlignment(Qt::AlignLeft);
    m_imageSource = new StateButton(m_inputs);
    m_imageSource->setObjectName(QStringLiteral("btnImageSource"));
    m_imageSource->setFixedHeight(18);
    m_imageSource->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_imageSource->setStateInfo(QStringLiteral(":/res/images/inputimg_error.svg"),
                                QStringLiteral(":/res/images/inputimg_correct.svg"));
    m_imageSource->setToolTip(tr_("#IDS_ImageSource"));
    m_position = new StateButton(m_inputs);
    m_position->setObjectName(QStringLiteral("btnPosCorrect"));
    m_position->setFixedHeight(18);
    m_position->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_position->setStateInfo(QStringLiteral(":/res/images/input_disable.svg"),
                             QStringLiteral(":/res/images/input_correct.svg"));
    m_position->setToolTip(tr_("#IDS_PosCorrect"));
    m_position->setText(tr_("#IDS_PosCorrect"));
    inputs->addWidget(m_imageSource);
    inputs->addWidget(m_position);
    m_imageSource->hide();
    m_position->hide();
    m_inputs->hide();
    m_texts->addWidget(m_inputs);
}

void WFNodeNormal::refreshDisplay()
{
    m_name->setText(displayText(true));
    // The picture never changes: drawn once per row.
    if (m_icon->pixmap(Qt::ReturnByValue).isNull())
        m_icon->setPixmap(WFImageButton::picture(QStringLiteral(":/res/images/nodelist_icon_default.svg"), m_icon->size()));
    if (operationFlags() & CanDelete)
        m_deleteButton->show();
    update();
}

int WFNodeNormal::operationFlags() const
{
    if (isFixedMethod(method()))
        return 0;
    return WFNode::operationFlags() | CanDelete | CanDeleteNormal;
}

QDomElement WFNodeNormal::toNodeElement(QDomDocument &doc, int &index, const VXNodeData &override, bool &found)
{
    QDomElement element = makeNodeElement(doc, index, QStringLiteral("Node"));
    found = !override.uuid.isEmpty() && override.uuid == uuid();
    const VXPropertyValue &values = found && !override.values.isEmpty() ? override.values : m_values;
    // Empty values give no Property element, and so no node in the list's XML.
    if (!values.isEmpty())
        element.appendChild(VXPropertyWidget::exportElement(values, doc));
    return element;
}

void WFNodeNormal::onSetPropertyValues()
{
    int imageState = -1;
    int positionState = -1;
    QStringList sources;
    const QVariantList inputs = kitInputsOfTypes(QStringLiteral("ZQ_IMAGE_INFO|zqLocatorContext"));
    for (const QVariant &entry : inputs) {
        const VXFeatureInfo info = entry.value<VXFeatureInfo>();
        if (info.name == QLatin1String("ZQ_IMAGE_INFO")) {
            imageState = 0;
            if (info.text.canConvert<QString>()) {
                const QStringList parts = info.text.toString().split(QLatin1Char(':'), Qt::SkipEmptyParts);
                if (parts.size() >= 2) {
                    sources.append(parts.at(1));
                    imageState = 1;
                }
            }
        } else if (info.value == QLatin1String("pos_correct")) {
            positionState = 0;
            if (info.text.canConvert<QString>()) {
                const QString text = info.text.toString();
                if (!text.isEmpty() && !text.contains(QLatin1String("NULL")))
                    positionState = 1;
            }
        }
    }
    m_sourceText = sources.isEmpty() ? tr_("#IDS_NotConfigured")
                                     : sources.join(QLatin1Char('/'));
    m_imageState = imageState;
    m_positionState = positionState;
    m_inputsPending = false;
    if (imageState == -1 && positionState == -1 && !m_inputs)
        return;
    // A list loads hundreds of rows, most of them never on screen or in a closed branch:
    // their indicators wait until the row shows.
    m_inputsPending = true;
    if (m_inputs || isVisible())
        applyInputs();
}

void WFNodeNormal::applyInputs()
{
    if (!m_inputsPending)
        return;
    m_inputsPending = false;
    ensureInputs();
    m_imageSource->setState(m_imageState == 1 ? 1 : 0);
    m_imageSource->setVisible(m_imageState != -1);
    m_position->setState(m_positionState == 1 ? 1 : 0);
    m_position->setVisible(m_positionState != -1);
    m_inputs->setVisible(m_imageState != -1 || m_positionState != -1);
    fitSourceText();
}

StateButton *WFNodeNormal::imageSourceIndicator() const
{
    const_cast<WFNodeNormal *>(this)->applyInputs();
    return m_imageSource;
}

StateButton *WFNodeNormal::positionIndicator() const
{
    const_cast<WFNodeNormal *>(this)->applyInputs();
    return m_position;
}

QWidget *WFNodeNormal::inputIndicators() const
{
    const_cast<WFNodeNormal *>(this)->applyInputs();
    return m_inputs;
}

void WFNodeNormal::showEvent(QShowEvent *event)
{
    applyInputs();
    WFNode::showEvent(event);
}

void WFNodeNormal::resizeEvent(QResizeEvent *event)
{
    WFNode::resizeEvent(event);
    fitSourceText();
}

void WFNodeNormal::fitSourceText()
{
    if (!m_inputs)
        return;
    // Room left of the position indicator, less the icon and the button's own padding.
    const QMargins margins = m_inputs->layout()->contentsMargins();
    // A row not yet shown has no width of its own: the whole text.
    int room = isVisible() ? m_inputs->width() - margins.left() - margins.right() : QWIDGETSIZE_MAX / 2;
    if (!m_position->isHidden())
        room -= m_position->sizeHint().width() + m_inputs->layout()->spacing();
    const int textRoom = room - m_imageSource->iconSize().width() - 12;
    const QString shown = m_imageSource->fontMetrics().elidedText(m_sourceText, Qt::ElideRight, qMax(textRoom, 20));
    m_imageSource->setText(shown);
    m_imageSource->setToolTip(shown == m_sourceText ? tr_("#IDS_ImageSource") : m_sourceText);
}
