#include "ledbasepanel.h"

#include "vxi18nutil.h"
#include "vxpropertyinfo.h"

#include <QCheckBox>
#include <QGridLayout>

LedBasePanel::LedBasePanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LedBasePanel"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    for (int i = 0; i < 4; ++i) {
        auto *box = new QCheckBox(VXI18nUtil::translate(QStringLiteral("#IDS_LedSegment")).arg(i + 1), this);
        box->setObjectName(QStringLiteral("led%1").arg(i));
        connect(box, &QCheckBox::clicked, this, &LedBasePanel::segmentClicked);
        grid->addWidget(box, i / 2, i % 2);
        m_segments.append(box);
    }
}

LedBasePanel *LedBasePanel::createPanel(int, const QString &, bool &showSelectAll)
{
    showSelectAll = true;
    return new LedBasePanel;
}

void LedBasePanel::initPanel() { setFixedHeight(panelHeight()); }

void LedBasePanel::setOptions(const QVariantList &options, const QStringList &allowed)
{
    // A segment stays usable when some permitted combination lights it.
    int usable = options.isEmpty() ? 0xF : 0;
    for (const QVariant &v : options) {
        const VXFeatureInfo f = v.value<VXFeatureInfo>();
        if (!allowed.isEmpty() && !allowed.contains(f.value))
            continue;
        bool ok = false;
        const int code = f.value.toInt(&ok);
        if (ok && code >= 0 && code <= 15)
            usable |= code;
    }
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setEnabled(usable & (1 << i));
}

void LedBasePanel::setLedValue(int code)
{
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setChecked(code & (1 << i));
}

int LedBasePanel::ledValue() const
{
    int code = 0;
    for (int i = 0; i < m_segments.size(); ++i)
        if (m_segments[i]->isChecked())
            code |= 1 << i;
    return code;
}

bool LedBasePanel::isAllSelected() const
{
    for (QCheckBox *b : m_segments)
        if (b->isEnabled() && !b->isChecked())
            return false;
    return true;
}

void LedBasePanel::selectAll(bool on)
{
    for (QCheckBox *b : m_segments)
        if (b->isEnabled())
            b->setChecked(on);
    emit signal_change(ledValue());
}

void LedBasePanel::segmentClicked() { emit signal_change(ledValue()); }
