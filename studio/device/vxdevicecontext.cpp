#include "vxdevicecontext.h"

#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicequeue.h"
#include "vxdevicesync.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxpageitem.h"
#include "vxsavesequence.h"

VXDeviceContext::VXDeviceContext(Editor editor, QObject *parent)
    : VXPageDeviceLink(parent), m_editor(editor)
{
}

VXDeviceContext::~VXDeviceContext() = default;

VXDeviceContext *VXDeviceContext::of(const QObject *object)
{
    return qobject_cast<VXDeviceContext *>(VXPageDeviceLink::of(object));
}

QPointer<VXDeviceConnector> VXDeviceContext::connectorOf(const QObject *object)
{
    const VXDeviceContext *context = of(object);
    return context ? context->connector() : QPointer<VXDeviceConnector>();
}

QPointer<VXDeviceCommand> VXDeviceContext::commandOf(const QObject *object)
{
    const VXDeviceContext *context = of(object);
    return context ? context->command() : QPointer<VXDeviceCommand>();
}

void VXDeviceContext::notify(const QObject *object, const QString &textKey)
{
    if (const VXDeviceContext *context = of(object))
        context->toast(textKey);
    else
        VXNotifier::toast(VXI18nUtil::translate(textKey), 3000, 12, -1, -1);
}

QString VXDeviceContext::editorName(Editor editor)
{
    switch (editor) {
    case Editor::Barcode:
        return QStringLiteral("BCodeEdit");
    case Editor::Vision:
        return QStringLiteral("VisionEdit");
    case Editor::Rfid:
        return QStringLiteral("RFIDEdit");
    }
    return QString();
}

QPointer<VXDeviceCommand> VXDeviceContext::command() const
{
    return m_connector ? m_connector->command() : QPointer<VXDeviceCommand>();
}

void VXDeviceContext::locateSetting(const VXPageItem &item) const
{
    if (m_locate)
        m_locate(item);
}

void VXDeviceContext::toast(const QString &textKey) const
{
    const QString text = VXI18nUtil::translate(textKey);
    if (m_notify)
        m_notify(text);
    else
        VXNotifier::toast(text, 3000, 12, -1, -1);
}

bool VXDeviceContext::isReady() const
{
    return m_connector && m_connector->command();
}

bool VXDeviceContext::checkInterfaceChange()
{
    QString text;
    const QPointer<VXDeviceCommand> model = command();
    return model && model->saveSequence().checkInterfaceChange(&text);
}

int VXDeviceContext::setReplyTimeout(int ms)
{
    return m_connector ? m_connector->setTimeOut7E01(ms) : -1;
}

int VXDeviceContext::sendCommand(const QString &commandText, int timeoutMs)
{
    const QPointer<VXDeviceCommand> model = command();
    if (!model)
        return DataResultNak;
    QByteArray value;
    return model->queue().sendCommand(
        DataProtocolShort, commandText, value, QByteArray(), nullptr, timeoutMs);
}

bool VXDeviceContext::syncSettings()
{
    const QPointer<VXDeviceCommand> model = command();
    return model && model->sync().syncSettingsEx(true, false);
}
