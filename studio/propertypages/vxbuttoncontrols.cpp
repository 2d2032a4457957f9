/*
 * Implements the single button and the button group of the property pages, and finds the device
 * link they act through. Both build their widgets in init and keep a button's value in its
 * objectName and its label in its text, from which value() and text() read. On a click they look
 * up the link, stop if it is missing, not ready or reports an interface change, and otherwise
 * raise a "ButtonClicked" change. The ATLSTA button is the exception: it sends its own command.
 */
#include "vxbuttoncontrols.h"

#include "vxcommoncontrols.h"
#include "vxhanded.h"
#include "vxnotifier.h"
#include "vxpropertyinfo.h"
#include "vxreadcounters.h"
#include "vxtr.h"
#include "wmessagebox.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMutex>
#include <QPushButton>

#include "vxsettings.h" // after QMutex, which it uses

using VXText::tr_;

namespace {
int selfLearningTimeout()
{
    // One wait for the kit's reply time-out and the local wait, so a long run is not cut
    // short while the reader is still learning.
    const int ms = VXSettings::instance()
                       ->value(QStringLiteral("selfLearningTimeoutMs"), QStringLiteral("device"), 180000)
                       .toInt();
    // Zero, a negative number or text that is no number falls back to 180000 ms.
    return ms > 0 ? ms : 180000;
}
} // namespace

VXPageDeviceLink::~VXPageDeviceLink() = default;

void VXPageDeviceLink::handTo(QObject *host, VXPageDeviceLink *link)
{
    VXHanded::handTo(host, staticMetaObject, link);
}

namespace {
VXPageDeviceLink *linkAbove(const QObject *object) { return VXHanded::above<VXPageDeviceLink>(object); }
} // namespace

// Tries the object first, then the control's widget and last its label. The result is null when
// none of them leads to a link, so callers must check it.
VXPageDeviceLink *VXPageDeviceLink::of(const QObject *object)
{
    if (VXPageDeviceLink *link = linkAbove(object))
        return link;
    // A control whose page is not its parent: the page its widgets were built into.
    if (const auto *control = qobject_cast<const VXControlBase *>(object)) {
        if (VXPageDeviceLink *link = linkAbove(control->widget()))
            return link;
        return linkAbove(control->label());
    }
    return nullptr;
}

void showInterfaceChangeMessage()
{
    WMessageBox::showMessage(tr_("#IDS_Tips"),
                             tr_("#ID_ButtonClick_INFO"),
                             tr_("#IDS_MessageBox_OK"), 350);
}

// ---- VXButton -------------------------------------------------------------------------

bool VXButton::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    auto *layout = new QHBoxLayout(m_container);
    layout->setAlignment(Qt::AlignRight);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button = new QPushButton(m_container);
    // The height of a page row: a taller button would be cut by its row.
    m_button->setFixedHeight(28);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setProperty("vxButton", QStringLiteral("primary"));
    setWidgetWidthLimits(m_button, 72, 0);
    layout->addWidget(m_button);
    const QVariantList options = itemOptions(m_item);
    if (options.size() == 1) {
        const VXFeatureInfo f = toFeatureInfo(options.first());
        m_button->setObjectName(f.value);
        m_button->setText(f.text.toString());
    }
    connect(m_button, &QPushButton::clicked, this, &VXButton::onClicked);
    // Runs after the button exists, since setValue changes nothing on screen without one, and
    // after the option is applied, so a non-empty item value overrides the option's name and text.
    setValue(m_item ? m_item->value : QVariant());
    return VXControlBase::init(parent);
}

void VXButton::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_button || !value.isValid() || value.toString().isEmpty())
        return;
    // The part before the first colon becomes the object name and the next part the label:
    // "3:Start" gives "3" and "Start", while "3" alone serves as both. Of "3:a:b" only "a" is
    // shown.
    const QStringList parts = value.toString().split(QLatin1Char(':'));
    m_button->setObjectName(parts.first());
    m_button->setText(parts.size() >= 2 ? parts.at(1) : parts.first());
    // The counters answer is letter-coded; the user reads it in words. The value stays the
    // answer itself.
    VXReadCounters counters;
    if (id() == QLatin1String("DBGCNT") && parts.size() == 1 && counters.parse(parts.first()))
        m_button->setText(counters.words());
}

// The object name holds the raw value, so the wording shown for the counters does not come back as
// the value.
QVariant VXButton::value() const { return m_button ? QVariant(m_button->objectName()) : QVariant(); }

QVariant VXButton::text() const { return m_button ? QVariant(m_button->text()) : QVariant(); }

void VXButton::runSelfLearning(VXPageDeviceLink *link)
{
    VXNotifier::showWaitting(tr_("#IDS_SelfLearning"), QString());
    const int timeout = selfLearningTimeout();
    // The link's reply time-out and the command's own wait get the same length. The previous
    // time-out is put back before syncSettings, so the sync does not run with the long one.
    const int previous = link->setReplyTimeout(timeout);
    const int status = link->sendCommand(QStringLiteral("@") + id(), timeout);
    link->setReplyTimeout(previous);
    // Only status 6 counts as success. The waiting notice stays up during the sync and is closed
    // on both paths, on failure before the toast appears.
    if (status == 6) {
        link->syncSettings();
        VXNotifier::closeWaitting();
    } else {
        VXNotifier::closeWaitting();
        VXNotifier::toast(
            tr_("#IDS_SelfLearning_Failed"), 3000, 12);
    }
}

void VXButton::onClicked()
{
    VXPageDeviceLink *link = VXPageDeviceLink::of(this);
    if (!link || !link->isReady())
        return;
    // Handled ahead of the interface check, so self-learning starts without it.
    if (id() == QLatin1String("ATLSTA")) {
        runSelfLearning(link);
        return;
    }
    if (link->checkInterfaceChange()) {
        showInterfaceChangeMessage();
        return;
    }
    notifyCustomChanged(QStringLiteral("ButtonClicked"), QVariantMap{{QStringLiteral("text"), m_button->text()}},
                        true);
}

// ---- VXButtonGroup --------------------------------------------------------------------

bool VXButtonGroup::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    m_container->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *group = new QButtonGroup(m_container);
    auto *grid = new QGridLayout(m_container);
    grid->setAlignment(Qt::AlignLeft);
    grid->setContentsMargins(0, 0, 0, 0);
    int rowCount = 0;
    int itemWidth = 0;
    // The attributes are read before any button is made, because m_checkable and itemWidth shape
    // each one.
    forEachAttribute(m_item, [&](const QString &n, const QString &v) {
        if (n == QLatin1String("rowcount"))
            rowCount = v.toInt();
        else if (n == QLatin1String("itemwidth"))
            itemWidth = v.toInt();
        else if (n == QLatin1String("checkable"))
            m_checkable = v != QLatin1String("0");
        else if (n == QLatin1String("align")) {
            if (isStringEqual(v, QStringLiteral("Right")))
                grid->setAlignment(Qt::AlignRight);
            else if (isStringEqual(v, QStringLiteral("Center")))
                grid->setAlignment(Qt::AlignCenter);
        }
    });
    const QStringList allowed = itemAllowedValues(m_item);
    int n = 0;
    for (const QVariant &o : itemOptions(m_item)) {
        const VXFeatureInfo f = toFeatureInfo(o);
        // An empty allowed list means no filter. Skipped options do not advance n, so the grid has
        // no gaps and the button ids run on from 0.
        if (!allowed.isEmpty() && !allowed.contains(f.value))
            continue;
        auto *b = new QPushButton(f.text.toString());
        b->setObjectName(f.value);
        b->setCheckable(m_checkable);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        b->setProperty("vxButton", m_checkable && f.value == QLatin1String("0") ? QStringLiteral("grey")
                                                                                : QStringLiteral("blue"));
        if (itemWidth > 0)
            b->setFixedWidth(itemWidth);
        group->addButton(b, n);
        // rowcount is the number of buttons per row: with 3, the fifth button has n = 4 and lands
        // in row 1, column 1, counting from 0. Zero or less puts all buttons in one row.
        if (rowCount > 0)
            grid->addWidget(b, n / rowCount, n % rowCount);
        else
            grid->addWidget(b, 0, n);
        ++n;
    }
    // A single button sits at the right whatever the align attribute says.
    if (n == 1)
        grid->setAlignment(Qt::AlignRight);
    setValue(m_item ? m_item->value : QVariant());
    connect(group, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this, &VXButtonGroup::onClicked,
            Qt::DirectConnection);
    return VXControlBase::init(parent);
}

void VXButtonGroup::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    // A group that is not checkable has no selection to move; the base class has still received
    // the value.
    if (!m_container || !value.isValid() || value.toString().isEmpty() || !m_checkable)
        return;
    checkButtonNamed<QPushButton>(m_container, value.toString());
}

QVariant VXButtonGroup::value() const
{
    // An invalid QVariant means that the group has no selection to report, while an empty string
    // means a checkable group with no button checked.
    if (!m_container || !m_checkable)
        return QVariant();
    const QPushButton *b = checkedButton<QPushButton>(m_container);
    return b ? b->objectName() : QString();
}

QVariant VXButtonGroup::text() const
{
    if (!m_container || !m_checkable)
        return QVariant();
    const QPushButton *b = checkedButton<QPushButton>(m_container);
    return b ? b->text() : QString();
}

void VXButtonGroup::onClicked(QAbstractButton *button)
{
    VXPageDeviceLink *link = VXPageDeviceLink::of(this);
    if (!link || !link->isReady())
        return;
    if (link->checkInterfaceChange()) {
        showInterfaceChangeMessage();
        return;
    }
    QVariantMap params{{QStringLiteral("id"), button->objectName()}, {QStringLiteral("text"), button->text()}};
    // The sync parameter is sent only when the item's attribute is "0"; for any other value, or
    // none, it is left out.
    const QVariant sync = attribute(QStringLiteral("sync"));
    if (sync.isValid() && sync.toString() == QLatin1String("0"))
        params.insert(QStringLiteral("sync"), QStringLiteral("0"));
    notifyCustomChanged(QStringLiteral("ButtonClicked"), params, true);
}
