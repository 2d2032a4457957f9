/*
 * Finds the connector of the device being edited. Edit frames register how to reach them in a list
 * sorted by rank, and a lookup takes the first kind whose frame is alive. An override, while set,
 * is used instead of the list.
 */
#include "vxcurrentdevice.h"

#include "vxdeviceconnector.h"

#include <QVector>

#include <algorithm>

namespace {
struct FrameKind
{
    QString context;
    int rank = 0;
    VXCurrentDevice::FrameSource live;
    VXCurrentDevice::ConnectorSource connector;
};

QVector<FrameKind> &kinds()
{
    static QVector<FrameKind> list;
    return list;
}

VXCurrentDevice::ConnectorSource g_override;
QString g_overrideContext;

const FrameKind *findKind(const QString &context)
{
    for (const FrameKind &k : kinds())
        if (k.context == context)
            return &k;
    return nullptr;
}
} // namespace

void VXCurrentDevice::registerFrame(
    const QString &context, int rank, const FrameSource &live, const ConnectorSource &connector)
{
    QVector<FrameKind> &list = kinds();
    list.erase(std::remove_if(list.begin(), list.end(),
                   [&](const FrameKind &k) { return k.context == context; }),
        list.end());
    // Inserting before the first higher rank keeps equal ranks in order of registration; 15 added
    // to 10 and 20 goes between them.
    const auto at = std::find_if(
        list.begin(), list.end(), [rank](const FrameKind &k) { return k.rank > rank; });
    list.insert(at, FrameKind { context, rank, live, connector });
}

QObject *VXCurrentDevice::liveFrame(const QString &context)
{
    const FrameKind *k = findKind(context);
    return k && k->live ? k->live() : nullptr;
}

QPointer<VXDeviceConnector> VXCurrentDevice::frameConnector(const QString &context)
{
    const FrameKind *k = findKind(context);
    return k && k->connector ? k->connector() : QPointer<VXDeviceConnector>();
}

QPointer<VXDeviceConnector> VXCurrentDevice::connector(QString *context)
{
    // An override that returns null still wins; no frame is asked then.
    if (g_override) {
        if (context)
            *context = g_overrideContext;
        return g_override();
    }
    for (const FrameKind &k : kinds()) {
        if (!k.live || !k.live())
            continue;
        if (context)
            *context = k.context;
        // The first live frame decides, even when it has no device. When none is live, context is
        // left unwritten.
        return k.connector ? k.connector() : QPointer<VXDeviceConnector>();
    }
    return {};
}

void VXCurrentDevice::setOverride(const ConnectorSource &source, const QString &context)
{
    g_override = source;
    g_overrideContext = source ? context : QString();
}
