/*
 * Edits a binding, stored as "id:text", in an input field with a menu of candidates. init() first
 * settles the mode, which decides what the menu offers, then fills the menu and only after that
 * loads the stored value. value() and setValue() convert between the field's id and text pair and
 * the stored form.
 */
#include "vxzqkitedit.h"

#include "vxcommoncontrols.h"
#include "vxkititem.h"
#include "vxpropertyinfo.h"
#include "zqkitinputedit.h"

#include <QHBoxLayout>
#include <QLineEdit>

VXZqKitEdit::VXZqKitEdit(QObject *parent) : VXControlBase(parent) {}

QWidget *VXZqKitEdit::widget() const { return m_container; }

// Cuts at the first colon, so the text may contain more of them: "3:a:b" gives "3" and "a:b".
// Without a colon it returns false and leaves the outputs alone; either output may be null.
bool VXZqKitEdit::splitBinding(const QString &value, QString *id, QString *text)
{
    const int colon = value.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    if (id)
        *id = value.left(colon);
    if (text)
        *text = value.mid(colon + 1);
    return true;
}

// A "type" in the zqKitInputs attribute replaces the item's return type for this test, while the
// control type is enough by itself. The item must not be null.
bool VXZqKitEdit::isBindingType(const _tagVXPropertyItem *item)
{
    QString type = item->returnType;
    const QVariant inputs = item->attributes.value(QStringLiteral("zqKitInputs"));
    if (inputs.type() == QVariant::Map && inputs.toMap().contains(QStringLiteral("type")))
        type = inputs.toMap().value(QStringLiteral("type")).toString();
    return type == QLatin1String("ZQ_IMAGE_INFO") || type == QLatin1String("zqLocatorContext")
        || item->controlType == QLatin1String("ZqKitLocatorContext");
}

bool VXZqKitEdit::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    m_container->setMinimumWidth(200);
    m_container->setSizePolicy(m_container->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    m_container->setMaximumHeight(30);

    const _tagVXPropertyItem *item = this->item();
    // First source of the mode. The element entries read further down override it, and the default
    // for binding types applies only if both leave it empty.
    if (item) {
        const QVariant inputs = item->attributes.value(QStringLiteral("zqKitInputs"));
        if (inputs.type() == QVariant::Map && inputs.toMap().contains(QStringLiteral("type_enum")))
            m_mode = inputs.toMap().value(QStringLiteral("type_enum")).toString();
    }

    auto *layout = new QHBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_edit = new ZqKitInputEdit(m_container);
    m_edit->setMinimumWidth(200);
    layout->addWidget(m_edit);

    for (const QVariant &v : VXKitItem::element(item, QStringLiteral("zqKitInputs")).toList()) {
        const VXFeatureInfo f = toFeatureInfo(v);
        if (f.value == QLatin1String("type_enum"))
            m_mode = f.text.toString();
    }
    // A kit image or locator input whose description gives no mode binds to what the nodes
    // above give, or to nothing: otherwise its menu would stay empty.
    if (m_mode.isEmpty() && item && isBindingType(item))
        m_mode = QStringLiteral("DEPENDENCY NULL");
    // The mode may come from the element as well as the attribute: the button follows the
    // one that counts.
    m_edit->setMode(m_mode);

    // A mode can hold several words, as "DEPENDENCY NULL" does, so this searches for the word
    // instead of comparing the whole text.
    if (m_mode.contains(QLatin1String("DEPENDENCY"))) {
        // Candidates: the node page's offer (the "StringList" element), then static options.
        QList<ZqKitInputItem *> entries;
        for (const VXFeatureInfo &f : VXKitItem::permittedOptions(item))
            entries.append(new ZqKitInputItem{f.value, f.text.toString(), f.name, {}});
        m_edit->addItems(entries);
        // The entries exist only to hand the data over, so the edit must not keep pointers to
        // them.
        ZqKitInputItem::deleteAll(entries);
    }
    m_edit->addModeItems(m_mode);

    // Connected before the value is loaded so that the label follows that change too;
    // editingFinished is connected after it, so loading is not reported as an edit.
    connect(m_edit, &ZqKitInputEdit::textChanged, this, [this] { updateLabel(value()); });
    if (item)
        setValue(item->value);
    connect(m_edit, &ZqKitInputEdit::editingFinished, this, [this] { notifyValueChanged(false); });
    return VXControlBase::init(parent);
}

QVariant VXZqKitEdit::value() const
{
    if (!m_edit)
        return QVariant();
    QString id, text;
    // With nothing selected the value is invalid, not an empty binding.
    if (!m_edit->selection(id, text))
        return QVariant();
    return QStringLiteral("%1:%2").arg(id, text);
}

void VXZqKitEdit::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_edit || !value.isValid())
        return;
    QString id, text;
    const QString binding = value.toString();
    // No binding, or "NULL" (none): nothing chosen, or the menu's own NULL entry.
    if (binding.isEmpty() || binding == QLatin1String("NULL")) {
        // The same word serves as id and as text, since neither form has a colon to split at.
        m_edit->setSelection(binding, binding);
        return;
    }
    // Other text without a colon is no binding, and the current selection stays.
    if (!splitBinding(binding, &id, &text))
        return;
    m_edit->setSelection(id, text);
}
