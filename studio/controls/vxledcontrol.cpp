/*
 * Wraps an LED panel chosen by the device's illumination type and product name, with a select-all
 * box where the panel offers it. Values set from outside go to the panel, and user changes come
 * back through slot_change. ledText holds the current value as decimal text in both directions,
 * and the select-all box is brought in line after each change.
 */
#include "vxledcontrol.h"

#include "ledbasepanel.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicecontext.h"
#include "vxdevicevalues.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxtr.h"

#include <QCheckBox>
#include <QVBoxLayout>

using VXText::tr_;

bool VXLedControl::init(QWidget *parent)
{
    const QPointer<VXDeviceConnector> connector = VXDeviceContext::connectorOf(this);
    if (!connector || !connector->command())
        return false;
    QVariantList optionList;
    QStringList permitted;
    if (m_item && !m_item->stringList.isEmpty())
        parseStringList(m_item->stringList, &optionList);
    if (m_item && !m_item->limit.isEmpty())
        parseRangeList(m_item->limit, &permitted);

    container = new QWidget(parent);
    auto *layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    bool ok = false;
    int type = QString::fromUtf8(
        connector->command()->values().getOriginalValue(QStringLiteral("ILLTYP")))
                   .trimmed()
                   .toInt(&ok);
    // An answer that is no number is passed on as type -1, which keeps it apart from a real type
    // 0.
    if (!ok)
        type = -1;
    bool offered = true;
    // createPanel also reports through offered whether a select-all box belongs to this panel.
    panel = LedBasePanel::createPanel(type, connector->productName().toLower(), &offered);
    panel->setOptions(optionList, permitted);
    panel->initPanel();
    layout->addWidget(panel);
    const int h = panel->panelHeight();
    container->setFixedHeight(h);
    // The box shares the fixed height, so 30 pixels are taken off before the width is worked out:
    // a height of 200 asks for the width at 170.
    container->setFixedWidth(panel->widthForHeight(offered ? h - 30 : h));
    connect(panel.data(), &LedBasePanel::signal_change, this, &VXLedControl::slot_change);
    if (offered) {
        selectAllBox = new QCheckBox(tr_("#IDS_SelectAll"), container);
        layout->addWidget(selectAllBox);
        // clicked fires for user clicks but not for setChecked, so syncSelectAll does not end up
        // here.
        connect(selectAllBox.data(), &QCheckBox::clicked, this, [this](bool on) {
            if (panel)
                panel->selectAll(on);
        });
    }
    if (m_item && m_item->value.isValid())
        setValue(m_item->value);
    return VXControlBase::init(parent);
}

void VXLedControl::setValue(const QVariant &value)
{
    if (value.isValid() && panel) {
        panel->setLedValue(value.toString().trimmed().toInt());
        // Read back from the panel, so ledText holds what the panel reports rather than what was
        // passed in.
        ledText = QString::number(panel->ledValue());
    }
    syncSelectAll();
    VXControlBase::setValue(value);
}

// Invalid until init has built the container.
QVariant VXLedControl::value() const
{
    return container ? QVariant(ledText) : QVariant();
}

void VXLedControl::syncSelectAll()
{
    if (!selectAllBox || !panel)
        return;
    const QSignalBlocker block(selectAllBox.data());
    selectAllBox->setChecked(panel->isAllSelected());
}

void VXLedControl::slot_change(int nValue)
{
    // A value already held is not announced again.
    if (nValue == ledText.toInt())
        return;
    ledText = QString::number(nValue);
    syncSelectAll();
    notifyValueChanged(true);
}
