/*
 * Edits a whole number in a spin box and, if a device connector can be found, adds a button for an
 * autofocus dialog whose result goes into the box. init() sets the range first, then loads the
 * stored value, and connects the change signal last, so that loading is not reported as a user's
 * change. The value is exchanged as decimal text.
 */
#include "vxzqautofocus.h"

#include "autofocusdlg.h"
#include "spinboxex.h"
#include "visionframeservices.h"
#include "vxdeviceconnector.h"
#include "vxpropertyinfo.h"
#include "vxstyle.h"
#include "vxtr.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using VXText::tr_;

VXZqAutoFocus::VXZqAutoFocus(QObject *parent) : VXControlBase(parent) {}

VXZqAutoFocus::~VXZqAutoFocus() = default;

// Reads "min-max", ignoring anything from the first "_" on, or else "min|max": "0-255_5" gives 0
// and 255, "0|100" gives 0 and 100. On false the outputs are untouched. True says only that there
// were two parts; a part that is no number becomes 0.
bool VXZqAutoFocus::limitRange(const QString &limit, int *minimum, int *maximum)
{
    if (limit.isEmpty())
        return false;
    const int cut = limit.indexOf(QLatin1Char('_'));
    QStringList parts = (cut >= 0 ? limit.left(cut) : limit).split(QLatin1Char('-'), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        parts = limit.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return false;
    *minimum = parts.at(0).toInt(nullptr, 10);
    *maximum = parts.at(1).toInt(nullptr, 10);
    return true;
}

// An invalid or empty value leaves the box as it is. Text that is no number counts as 0, and the
// box clamps the result to its range.
void VXZqAutoFocus::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_spin || !value.isValid())
        return;
    const QString text = value.toString();
    if (!text.isEmpty())
        m_spin->setValue(text.trimmed().toInt(nullptr, 10));
}

QVariant VXZqAutoFocus::value() const
{
    if (!m_spin)
        return QVariant();
    return QString::number(m_spin->value());
}

bool VXZqAutoFocus::init(QWidget *parent)
{
    m_widget = new QWidget(parent);
    m_widget->setMinimumWidth(200);
    m_widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(m_widget);
    layout->setContentsMargins(0, 0, 0, 0);
    m_spin = new SpinBoxEx(m_widget);
    m_spin->clear();
    m_spin->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_spin->setMinimumWidth(100);
    m_spin->setMaximumHeight(28);
    layout->addWidget(m_spin);
    if (m_item) {
        for (auto it = m_item->attributes.cbegin(); it != m_item->attributes.cend(); ++it) {
            const int n = it.value().toString().trimmed().toInt(nullptr, 10);
            if (it.key().compare(QLatin1String("Minimum"), Qt::CaseInsensitive) == 0)
                m_spin->setMinimum(n);
            else if (it.key().compare(QLatin1String("Maximum"), Qt::CaseInsensitive) == 0)
                m_spin->setMaximum(n);
            else if (it.key().compare(QLatin1String("Step"), Qt::CaseInsensitive) == 0)
                m_spin->setSingleStep(n);
        }
        // Applied after the attributes, so the limit wins: Maximum 50 with limit "0-100" ends up
        // as 0 to 100.
        int lo = 0, hi = 0;
        if (limitRange(m_item->limit, &lo, &hi))
            m_spin->setRange(lo, hi);
    }
    // Without a connector there is no button. The lambda below holds this QPointer, which turns
    // null if the connector is destroyed before a click.
    const QPointer<VXDeviceConnector> connector = VisionFrameServices::connectorOf(this);
    if (connector) {
        m_button = new QPushButton(tr_("#IDS_AutoFocus"), m_widget);
        m_button->setObjectName(QStringLiteral("btnAutoFocus"));
        m_button->setCursor(Qt::PointingHandCursor);
        m_button->setStyleSheet(qssPrimaryButton);
        m_button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        m_button->setMinimumWidth(80);
        m_button->setMaximumHeight(28);
        layout->addWidget(m_button);
        connect(m_button, &QPushButton::clicked, this, [this, connector] { openDialog(connector); });
    }
    // The range must be in place by now, because the spin box clamps a value when it is set and
    // would not restore it if the range grew later.
    if (m_item)
        setValue(m_item->value);
    connect(m_spin, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] {
        notifyValueChanged(true);
        m_spin->setFocus();
    });
    return VXControlBase::init(parent);
}

void VXZqAutoFocus::openDialog(QPointer<VXDeviceConnector> connector)
{
    auto *dlg = new AutoFocusDlg(nullptr);
    connect(dlg, &AutoFocusDlg::valueChanged, this, [this](int value) {
        // Negative results are dropped and the box keeps its number.
        if (value < 0 || !m_spin)
            return;
        m_spin->setValue(value);
        // If the result equals the current number, setValue() emits nothing, so this call is what
        // reports it.
        notifyValueChanged(true);
    });
    // Connector and services must be set before exec(), which blocks until the dialog closes.
    dlg->setConnector(connector);
    dlg->setFrameServices(VisionFrameServices::of(this));
    dlg->exec();
    dlg->deleteLater();
}
