#include "vxaiocrsopcao.h"

#include "controlslogging.h"
#include "vxdevicecommand.h"
#include "vxdevicecontext.h"
#include "vxdevicepages.h"
#include "vxdevicevalues.h"
#include "vxpropertyinfo.h"

#include <QDebug>
#include <QVBoxLayout>

namespace {
QMap<QString, QString> flatTexts(const VXPropertyValue &tree)
{
    QMap<QString, QString> texts;
    for (const VXPropertyGroups &groups : tree) {
        for (const VXPropertyParams &params : groups) {
            for (auto it = params.cbegin(); it != params.cend(); ++it)
                texts.insert(it.key(), it.value().value.toString());
        }
    }
    return texts;
}

} // namespace

OCRWidget::OCRWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

OCRWidget::~OCRWidget()
{
    qCDebug(lcControls) << "OCRWidget::~OCRWidget()...";
}

void OCRWidget::init(const QString &id)
{
    const QPointer<VXDeviceCommand> command = VXDeviceContext::commandOf(this);
    if (!command)
        return;
    m_capability.readOcrTypeCapability(
        command->values().getOriginalValueString(QStringLiteral("SOPQAO")));
    setObjectName(id);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    _tagVXPropertyInfo *info = command->pages().readBarcodePageSet(QStringLiteral("AIOCR"), id);
    if (!info)
        return;
    m_current.decodeOcrValue(command->values().getValueString(id));
    m_defaults.readOcrTypeCapability(command->values().getThirdValueString(id));
    QMap<QString, QString> current = m_current.values;
    current.insert(m_capability.typeKey, m_capability.typeCodeOf(m_current.typeName));
    VXPropertyValue tree;
    if (!preparePages(info, tree, m_capability.values, m_defaults.values, current, m_capability.keyCodes,
                      m_capability.typeKey, m_returnTypes)) {
        delete info;
        return;
    }
    auto *property = new OCRPropertyWidget(this);
    property->setProperty(info, tree);
    layout->addWidget(property);
    connect(property, &VXPropertyWidget::valueChanged, this, &OCRWidget::OnPropertyValueChanged);
    m_property = property;
}

bool OCRWidget::preparePages(_tagVXPropertyInfo *info, VXPropertyValue &tree, const QMap<QString, QString> &range,
                             const QMap<QString, QString> &defaults, const QMap<QString, QString> &current,
                             const QMap<QString, QString> &conditions, const QString &selectorId,
                             QMap<QString, QString> &returnTypes)
{
    returnTypes.clear();
    if (!info)
        return false;
    for (int p = info->pages.size() - 1; p >= 0; --p) {
        _tagVXPropertyPage *page = info->pages.at(p);
        for (int g = page->groups.size() - 1; g >= 0; --g) {
            _tagVXPropertyGroup *group = page->groups.at(g);
            for (int i = group->items.size() - 1; i >= 0; --i) {
                _tagVXPropertyItem *item = group->items.at(i);
                if (!range.contains(item->id)) {
                    delete group->items.takeAt(i);
                    continue;
                }
                if (conditions.contains(item->id)) {
                    QVector<_tagVXPropertyTrigger> parsed;
                    if (parseTriggers(selectorId + QLatin1Char('=') + conditions.value(item->id), &parsed,
                                      QStringLiteral(";"))) {
                        _tagVXPropertyTriggerCondition condition;
                        condition.conditions = parsed;
                        item->triggers.addCondition(condition);
                    }
                }
                item->toolTip = QStringLiteral("%1(%2)").arg(page->id, item->displayName);
                const QString rangeText = range.value(item->id);
                const QString def =
                    defaults.contains(item->id) ? defaults.value(item->id) : item->defaultValue.toString();
                const QString cur = current.contains(item->id) ? current.value(item->id) : item->value.toString();
                item->value = cur;
                if (!rangeText.isEmpty())
                    item->limit = rangeText;
                if (!def.isEmpty())
                    item->defaultValue = def;
                appendPageNotes(item, rangeText, def, false);
                item->toolTip = deviceTextToolTip(item->toolTip);
                insertItemValue(tree, page->id, group->id, item, cur);
                returnTypes.insert(item->id, item->returnType);
            }
        }
    }
    pruneEmptyPages(info);
    return true;
}

void OCRWidget::setValue(const QVariant &value, bool asStored)
{
    if (!m_property || !value.isValid() || value.toString().isEmpty())
        return;
    _tagOCRTypeConfig entry;
    if (!entry.decodeOcrValue(value.toString()))
        return;
    QMap<QString, QString> map = entry.values;
    map.insert(m_capability.typeKey, m_capability.typeCodeOf(entry.typeName));
    if (_tagVXPropertyInfo *info = m_property->pageSet()) {
        if (!asStored) {
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                VXControlBase *control = info->findPropertyInfo(it.key()) ? m_property->findControl(it.key()) : nullptr;
                if (control) {
                    VXNotifyBlocker blocker(control);
                    control->setValue(it.value());
                }
            }
        } else {
            for (int p = info->pages.size() - 1; p >= 0; --p) {
                for (int g = info->pages.at(p)->groups.size() - 1; g >= 0; --g) {
                    const _tagVXPropertyGroup *group = info->pages.at(p)->groups.at(g);
                    for (int i = group->items.size() - 1; i >= 0; --i) {
                        _tagVXPropertyItem *item = group->items.at(i);
                        VXControlBase *control = m_property->findControlByItem(item);
                        if (!control)
                            continue;
                        control->setStoredValue(map.contains(item->id) ? map.value(item->id)
                                                                        : item->defaultValue.toString());
                        VXNotifyBlocker blocker(control);
                        control->restoreValue(false);
                    }
                }
            }
        }
    }
    m_value = buildValue();
}

QString OCRWidget::buildValue() const
{
    if (!m_property)
        return QString();
    const QMap<QString, QString> texts = flatTexts(m_property->values(true));
    const QString typeName =
        texts.contains(m_capability.typeKey) ? m_capability.typeNameOf(texts.value(m_capability.typeKey)) : QString();
    const _tagOCRTypeConfig *type = m_capability.findTypeConfig(typeName);
    if (!type)
        return QString();
    return type->encodeOcrValue(typeName, texts, m_returnTypes);
}

void OCRWidget::OnPropertyValueChanged(QString changedId)
{
    auto *widget = qobject_cast<VXPropertyWidget *>(sender());
    VXControlBase *changed = widget ? widget->findControl(changedId) : nullptr;
    if (!changed)
        return;
    if (changed->item() && changed->item()->controlType == QLatin1String("DATE")) {
        const QStringList parts = changed->item()->userData.split(QLatin1Char(':'));
        if (parts.size() >= 2) {
            if (VXControlBase *target = widget->findControl(parts.at(1)))
                target->setLimit(parts.at(0), changed->value());
        }
    }
    const QString text = buildValue();
    if (!isOcrValueEqual(text, m_value)) {
        m_value = text;
        emit valueChanged();
    }
}

void VXAIOCR_SOPCAO::setValue(const QVariant &value)
{
    if (!m_ocr)
        return;
    m_ocr->setValue(value, false);
    VXControlBase::setValue(value);
}

QVariant VXAIOCR_SOPCAO::value() const { return m_ocr ? m_ocr->valueText() : QString(); }

void VXAIOCR_SOPCAO::restoreValue(bool notify)
{
    Q_UNUSED(notify)
    if (!m_ocr)
        return;
    m_ocr->setValue(m_item ? m_item->value : QVariant(), true);
    updateLabel(value());
}

bool VXAIOCR_SOPCAO::init(QWidget *parent)
{
    if (const QPointer<VXDeviceCommand> command = VXDeviceContext::commandOf(this)) {
        if (command->values().getOriginalValueString(QStringLiteral("SOPQAO")).isEmpty())
            return false;
    }
    m_container = new QWidget(parent);
    auto *layout = new QVBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    m_ocr = new OCRWidget(m_container);
    layout->addWidget(m_ocr);
    m_ocr->init(m_item ? m_item->id : QString());
    const bool result = VXControlBase::init(parent);
    connect(m_ocr, &OCRWidget::valueChanged, this, [this] {
        qCDebug(lcControls) << "VXAIOCR_SOPCAO::ValueChanged" << value();
        notifyValueChanged(true);
    });
    return result;
}

bool VXAIOCR_SOPCAO::isValueChanged(const QVariant &value) const
{
    const QString stored = m_item ? m_item->value.toString() : QString();
    if (value.toString() == stored)
        return false;
    return !isOcrValueEqual(value.toString(), stored);
}
