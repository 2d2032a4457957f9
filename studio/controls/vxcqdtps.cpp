#include "vxcqdtps.h"

#include "vxcqdtpspages.h"
#include "vxdevicecommand.h"
#include "vxjsontext.h"
#include "vxpropertyinfo.h"
#include "vxreaderdevice.h"

#include <QDebug>
#include <QVBoxLayout>

#include <cjson/cJSON.h>

namespace {
_tagCQDTPSNode::Kind kindOf(const cJSON *node)
{
    if (VXJsonText::isNumber(node))
        return _tagCQDTPSNode::Number;
    if (cJSON_IsString(node))
        return _tagCQDTPSNode::String;
    if (cJSON_IsObject(node))
        return _tagCQDTPSNode::Object;
    return _tagCQDTPSNode::Other;
}

// A number or string member: its node, and its text under the key.
bool readLeaf(const cJSON *member, const QString &key, _tagCQDTPSValue &doc, _tagCQDTPSNode &node)
{
    const _tagCQDTPSNode::Kind kind = kindOf(member);
    if (kind != _tagCQDTPSNode::Number && kind != _tagCQDTPSNode::String)
        return false;
    node.kind = kind;
    node.name = QString::fromUtf8(member->string);
    node.key = key;
    doc.values.insert(key, kind == _tagCQDTPSNode::Number ? VXJsonText::numberText(member)
                                                          : QString::fromUtf8(member->valuestring));
    return true;
}
} // namespace

bool _tagCQDTPSValue::parse(const QString &text)
{
    const VXJsonText::Ptr root = VXJsonText::parse(VXJsonText::hexDigitsToBytes(text.toLatin1()));
    if (!root)
        return false;
    values.clear();
    nodes.clear();
    if (!cJSON_IsObject(root.get()))
        return true;
    for (const cJSON *section = root->child; section; section = section->next) {
        _tagCQDTPSNode sectionNode;
        sectionNode.kind = kindOf(section);
        sectionNode.name = QString::fromUtf8(section->string);
        sectionNode.key = sectionNode.name;
        if (cJSON_IsObject(section)) {
            for (const cJSON *field = section->child; field; field = field->next) {
                const QString fieldName = QString::fromUtf8(field->string);
                _tagCQDTPSNode child;
                if (readLeaf(field, sectionNode.name + QLatin1Char('_') + fieldName, *this, child)) {
                    sectionNode.children << child;
                } else if (cJSON_IsObject(field)) {
                    child.kind = _tagCQDTPSNode::Object;
                    child.name = fieldName;
                    for (const cJSON *inner = field->child; inner; inner = inner->next) {
                        _tagCQDTPSNode leaf;
                        const QString key = sectionNode.name + QLatin1Char('_') + fieldName + QLatin1Char('_')
                                            + QString::fromUtf8(inner->string);
                        if (readLeaf(inner, key, *this, leaf))
                            child.children << leaf;
                    }
                    sectionNode.children << child;
                }
            }
        }
        nodes << sectionNode;
    }
    return true;
}

bool isCQDTPSValueEqual(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    _tagCQDTPSValue da;
    _tagCQDTPSValue db;
    da.parse(a);
    db.parse(b);
    return da.values == db.values;
}

void writeCQDTPSNodes(cJSON *object, const QList<_tagCQDTPSNode> &nodes,
                      const QMap<QString, QString> &controlValues, const QMap<QString, QString> &returnTypes,
                      const QMap<QString, QString> &asRead)
{
    for (const _tagCQDTPSNode &node : nodes) {
        const QByteArray name = node.name.toUtf8();
        if (node.kind == _tagCQDTPSNode::Object) {
            cJSON *child = cJSON_CreateObject();
            if (!child)
                continue;
            cJSON_AddItemToObject(object, name.constData(), child);
            writeCQDTPSNodes(child, node.children, controlValues, returnTypes, asRead);
            continue;
        }
        const auto value = controlValues.constFind(node.key);
        if (value == controlValues.constEnd())
            continue;
        const QString text = value.value();
        const auto type = returnTypes.constFind(node.key);
        cJSON *member = nullptr;
        if (type == returnTypes.constEnd()) {
            member = cJSON_CreateString(text.toUtf8().constData());
        } else if (type.value() == QLatin1String("int")) {
            bool ok = false;
            const int number = text.trimmed().toInt(&ok);
            member = cJSON_CreateRaw(QByteArray::number(ok ? number : 0).constData());
        } else if (type.value() == QLatin1String("float") || node.kind == _tagCQDTPSNode::Number) {
            // The text as typed: rewriting it (3.50 as 3.5) would read as a change.
            QString literal = text.trimmed();
            const QString read = asRead.value(node.key);
            bool ok = false;
            bool readOk = false;
            if (!read.isEmpty() && literal.toDouble(&ok) == read.toDouble(&readOk) && ok && readOk
                && VXJsonText::isNumberLiteral(read))
                literal = read;
            member = VXJsonText::createNumberText(literal);
        } else {
            member = cJSON_CreateString(text.toUtf8().constData());
        }
        if (member)
            cJSON_AddItemToObject(object, name.constData(), member);
    }
}

QString buildCQDTPSValue(const QList<_tagCQDTPSNode> &nodes, const QMap<QString, QString> &controlValues,
                         const QMap<QString, QString> &returnTypes, const QMap<QString, QString> &asRead)
{
    VXJsonText::Ptr root(cJSON_CreateObject());
    if (!root)
        return QString();
    writeCQDTPSNodes(root.get(), nodes, controlValues, returnTypes, asRead);
    return QString::fromLatin1(VXJsonText::printCompact(root.get()).toHex().toUpper());
}

CQDTPSWidget::CQDTPSWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void CQDTPSWidget::init(const QString &id)
{
    const QPointer<VXDeviceCommand> command = VXReaderDevice::command();
    if (!command)
        return;
    setObjectName(id);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    _tagVXPropertyInfo *info = command->loadResourcePage(QStringLiteral("CQDTPS"), id);
    if (!info)
        return;
    m_range.parse(command->getOriginalValueString(id));
    const bool current = m_current.parse(command->getValueString(id));
    m_defaults.parse(command->getThirdValueString(id));
    m_readOnly = !current || m_current.isEmpty();
    VXPropertyValue tree;
    prepareCQDTPSPages(info, tree, m_range.values, m_defaults.values, m_current.values, m_returnTypes);
    auto *property = new CQDTPSPropertyWidget(this);
    property->buildPages(info, tree, m_current.values, m_defaults.values, m_range.values);
    layout->addWidget(property);
    connect(property, &VXPropertyWidget::valueChanged, this, &CQDTPSWidget::OnPropertyValueChanged);
    property->collectReturnTypes(m_returnTypes);
    if (m_readOnly)
        property->setEnabled(false);
    m_property = property;
}

void CQDTPSWidget::setValue(const QVariant &value, bool asStored)
{
    if (!m_property || !value.isValid() || value.toString().isEmpty())
        return;
    _tagCQDTPSValue doc;
    if (!doc.parse(value.toString()))
        return;
    applyValues(doc, asStored);
    // Read-only: the device's text stands, since it cannot be rebuilt in the device's shape.
    m_value = m_readOnly ? value.toString() : buildValue();
}

QString CQDTPSWidget::buildValue() const
{
    if (!m_property)
        return QString();
    return buildCQDTPSValue(m_current.nodes, m_property->controlValues(), m_returnTypes, m_current.values);
}

void CQDTPSWidget::applyValues(const _tagCQDTPSValue &doc, bool asStored)
{
    if (!m_property)
        return;
    const QMap<QString, VXControlBase *> controls = m_property->controlMap();
    for (auto it = controls.cbegin(); it != controls.cend(); ++it) {
        const auto text = doc.values.constFind(it.key());
        if (text == doc.values.constEnd() || !it.value())
            continue;
        VXControlBase *control = it.value();
        if (asStored) {
            control->setStoredValue(text.value());
            VXNotifyBlocker blocker(control);
            control->restoreValue(false);
        } else {
            control->setBlockNotify(true);
            control->setValue(text.value());
            control->setBlockNotify(false);
        }
    }
}

void CQDTPSWidget::OnPropertyValueChanged(QString changedId)
{
    Q_UNUSED(changedId)
    if (!qobject_cast<CQDTPSPropertyWidget *>(sender()) || m_readOnly)
        return;
    const QString text = buildValue();
    if (!isCQDTPSValueEqual(text, m_value)) {
        m_value = text;
        emit valueChanged();
    }
}

void VXCQDTPS::setValue(const QVariant &value)
{
    if (!m_grading)
        return;
    m_grading->setValue(value, false);
    VXControlBase::setValue(value);
}

QVariant VXCQDTPS::value() const { return m_grading ? m_grading->valueText() : QString(); }

void VXCQDTPS::restoreValue(bool notify)
{
    Q_UNUSED(notify)
    if (!m_grading)
        return;
    m_grading->setValue(m_item ? m_item->value : QVariant(), true);
    updateLabel(value());
}

bool VXCQDTPS::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    auto *layout = new QVBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grading = new CQDTPSWidget(m_container);
    layout->addWidget(m_grading);
    m_grading->init(id());
    const bool result = VXControlBase::init(parent);
    connect(m_grading, &CQDTPSWidget::valueChanged, this, [this] {
        qDebug() << "VXCQDTPS::ValueChanged" << value();
        notifyValueChanged(true);
    });
    return result;
}

bool VXCQDTPS::isValueChanged(const QVariant &value) const
{
    const QString stored = m_item ? m_item->value.toString() : QString();
    if (value.toString() == stored)
        return false;
    return !isCQDTPSValueEqual(value.toString(), stored);
}
