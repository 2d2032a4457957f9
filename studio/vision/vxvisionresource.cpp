/*
 * Exchanges resource lists, model archives and template images with the camera, and keeps received
 * template images as files below the device folder. The command methods build a payload, pass it
 * to send() and read the answer with the parser that fits it; the outcome goes to the optional ok
 * pointer. init() has to set m_folder before template images can be stored: while it is empty
 * there is no cache path, and uploadTemplate() and getTemplate() report failure. Tasks given to
 * addTask() go to m_thread, which lives as long as this object.
 */
#include "vxvisionresource.h"

#include "vxfilewrite.h"

#include "restaskbase.h"
#include "restaskthread.h"
#include "visionlogging.h"
#include "vxconfig.h"
#include "vxdeviceconnector.h"
#include "vxjson.h"
#include "vxuihelper.h"
#include "vxvisionfolder.h"

#include <QDir>
#include <QFile>
#include <QThread>

namespace {

void setFlag(bool *ok, bool value)
{
    if (ok)
        *ok = value;
}

// Starts from an empty string, so a key that jsonGetString() does not fill reads as empty, which
// parseVisionResList() and newGroup() take as absent.
QString jsonText(const QJsonObject &o, const QString &key)
{
    QString text;
    jsonGetString(o, key, text);
    return text;
}

} // namespace

VXVisionResource::VXVisionResource(QPointer<VXDeviceConnector> connector, QObject *parent, int idleMs)
    : VXDeviceService(parent)
    , m_thread(new ResTaskThread(this, idleMs))
    , m_connector(connector)
{
    // Registered by name so that both types can be arguments of queued signals, which Qt needs
    // when sender and receiver live in different threads.
    qRegisterMetaType<VisionResInfo>("VisionResInfo");
    qRegisterMetaType<VisionResGroup>("VisionResGroup");
}

VXVisionResource::~VXVisionResource()
{
    qCDebug(lcVision) << "VXVisionResource::~VXVisionResource...";
    // Deleted in the destructor body, while m_connector and m_folder still exist; the members are
    // destroyed only after the body ends.
    delete m_thread;
    // With the pointer null, a late addTask() deletes its task instead of reaching a dead thread.
    m_thread = nullptr;
}

// Leaves the service unusable for caching when it returns false: either the connector is gone or
// no folder could be named for the device.
bool VXVisionResource::init()
{
    if (!m_connector)
        return false;
    m_folder = visionDeviceFolder(m_connector.data());
    if (m_folder.isEmpty())
        return false;
    qCDebug(lcVision) << "VXVisionResource::init..." << m_folder;
    return true;
}

// Takes over the task in both cases: it goes to the thread, or is deleted at once when there is
// none. The caller must not delete it.
void VXVisionResource::addTask(ResTaskBase *task)
{
    if (m_thread)
        m_thread->addTask(task);
    else
        delete task;
}

// Succeeds only on DataResultAck. The caller's answer buffer is written only then, so after a
// failure it still holds what it held before; pass null when the status alone matters.
bool VXVisionResource::send(const QString &command, const QByteArray &payload, int timeoutMs,
                            QByteArray *answer)
{
    QPointer<VXDeviceConnector> connector = m_connector;
    if (!connector)
        return false;
    // Turns null if this object is destroyed while the command waits. The method then returns
    // false without touching a member, and callers must likewise leave members alone after a false
    // result.
    QPointer<VXVisionResource> self(this);
    QByteArray value;
    int error = 0;
    const EDataResult result =
        connector->sendCommand(DataProtocolLength, command, value, payload, &error, timeoutMs);
    // Payloads carry images and model archives: their sizes are logged, never their bytes.
    qCDebug(lcVision).noquote() << command << "payload" << payload.size() << "bytes, status"
                                << int(result) << "answer" << value.size() << "bytes";
    if (!self || result != DataResultAck)
        return false;
    if (answer)
        *answer = value;
    return true;
}

// Turns the two-level JSON answer into groups with their resources. Text that gives no object, or
// an empty object, is a failure and leaves the list as it was.
bool VXVisionResource::parseVisionResList(const QByteArray &answer, QList<VisionResGroup> &list)
{
    const QJsonObject o = jsonObjectFromBytes(answer);
    if (o.isEmpty()) {
        qCDebug(lcVision) << "VXVisionResource::parseVisionResList...fail!" << answer.left(200);
        return false;
    }
    list.clear();
    for (const QJsonValue &gv : jsonArrayOf(o, QStringLiteral("TopLevelNodes"))) {
        const QJsonObject g = gv.toObject();
        VisionResGroup group;
        group.uuid = jsonText(g, QStringLiteral("UUID"));
        // A group without a UUID is dropped together with its resources, since later commands
        // address it by that id. A group that has an id but no resources is kept.
        if (group.uuid.isEmpty())
            continue;
        group.name = jsonText(g, QStringLiteral("Name"));
        for (const QJsonValue &rv : jsonArrayOf(g, QStringLiteral("SecondLevelNodes"))) {
            const QJsonObject r = rv.toObject();
            VisionResInfo info;
            info.uuid = jsonText(r, QStringLiteral("UUID"));
            if (info.uuid.isEmpty())
                continue;
            info.name = jsonText(r, QStringLiteral("Name"));
            info.path = jsonText(r, QStringLiteral("Path"));
            info.op = jsonText(r, QStringLiteral("Operator"));
            group.list.append(info);
        }
        list.append(group);
    }
    return true;
}

// The result is empty both after a failure and for a camera without groups; only ok tells the two
// apart.
QList<VisionResGroup> VXVisionResource::getResourceList(const QString &command, bool *ok)
{
    QList<VisionResGroup> list;
    QByteArray answer;
    // Parsing runs only after an acknowledged command, because && stops at the first false.
    const bool done = send(command, QByteArray(), m_listTimeoutMs, &answer) && parseVisionResList(answer, list);
    setFlag(ok, done);
    return done ? list : QList<VisionResGroup>();
}

// Success is judged by the UUID in the answer, not by the acknowledgement: an acknowledged answer
// without one sets ok to false. The name returned is the one the camera reports, which replaces
// the requested one.
VisionResGroup VXVisionResource::newGroup(const QString &command, const QString &name, bool *ok)
{
    VisionResGroup group;
    QByteArray answer;
    if (send(command, jsonObjectToBytes(QJsonObject{{QStringLiteral("TopLevelNodes-Name"), name}}),
             m_listTimeoutMs, &answer)) {
        const QJsonObject o = jsonObjectFromBytes(answer);
        group.uuid = jsonText(o, QStringLiteral("TopLevelNodes-UUID"));
        group.name = jsonText(o, QStringLiteral("TopLevelNodes-Name"));
    }
    setFlag(ok, !group.uuid.isEmpty());
    return group;
}

// The return value and ok carry the same result; the answer's content is not needed, so none is
// asked for.
bool VXVisionResource::deleteGroup(const QString &command, const QString &groupUuid, bool *ok)
{
    const bool done = send(command, jsonObjectToBytes(QJsonObject{{QStringLiteral("TopLevelNodes-UUID"), groupUuid}}),
                           m_listTimeoutMs, nullptr);
    setFlag(ok, done);
    return done;
}

// An empty id on either level is refused here and never sent; the caller sees the same false as
// for a command the camera rejected.
bool VXVisionResource::deleteResource(const QString &command, const QString &groupUuid, const QString &uuid,
                                      bool *ok)
{
    bool done = false;
    if (!groupUuid.isEmpty() && !uuid.isEmpty())
        done = send(command,
                    jsonObjectToBytes(QJsonObject{{QStringLiteral("SecondLevelNodes-UUID"), uuid},
                                                  {QStringLiteral("TopLevelNodes-UUID"), groupUuid}}),
                    m_listTimeoutMs, nullptr);
    setFlag(ok, done);
    return done;
}

// Reads the new resource's id and path from the ModelJsonInfo field. The path may be filled
// although the id is missing and the result is false, so info counts only when this returns true.
bool VXVisionResource::readModelReply(const QByteArray &answer, VisionResInfo &info) const
{
    if (answer.isEmpty())
        return false;
    const QMap<QString, QByteArray> fields = VXUIHelper::parseNamedFields(answer);
    if (!fields.contains(QStringLiteral("ModelJsonInfo")))
        return false;
    const QJsonObject o = jsonObjectFromBytes(fields.value(QStringLiteral("ModelJsonInfo")));
    jsonGetString(o, QStringLiteral("SecondLevelNodes-UUID"), info.uuid);
    jsonGetString(o, QStringLiteral("Path"), info.path);
    return !info.uuid.isEmpty();
}

// Sends a description and the model bytes as one payload of named, length-prefixed fields. Without
// a connector, group, name or data nothing is sent. Go by ok, not by the returned info, which can
// be partly filled after a failure.
VisionResInfo VXVisionResource::uploadModel(const QString &command, const QString &op, const QString &groupUuid,
                                            const QString &name, const QString &uuid, const QString &path,
                                            const QByteArray &data, bool *ok)
{
    VisionResInfo info;
    bool done = false;
    if (m_connector && !groupUuid.isEmpty() && !name.isEmpty() && !data.isEmpty()) {
        const QJsonObject json{{QStringLiteral("Operator"), op},
                               {QStringLiteral("Path"), path},
                               {QStringLiteral("SecondLevelNodes-Name"), name},
                               {QStringLiteral("SecondLevelNodes-UUID"), uuid},
                               {QStringLiteral("TopLevelNodes-UUID"), groupUuid}};
        QByteArray payload;
        // The command decides the name of the description field: ModelJsonInfo for AMOLOD,
        // OCRJsonInfo for OSTLOD. The answer is read from ModelJsonInfo in either case.
        if (command == QLatin1String("AMOLOD"))
            VXUIHelper::appendLengthPrefixedField(payload, QStringLiteral("ModelJsonInfo"), jsonObjectToBytes(json));
        else if (command == QLatin1String("OSTLOD"))
            VXUIHelper::appendLengthPrefixedField(payload, QStringLiteral("OCRJsonInfo"), jsonObjectToBytes(json));
        VXUIHelper::appendLengthPrefixedField(payload, QStringLiteral("data"), data);
        QByteArray answer;
        if (send(command, payload, m_transferTimeoutMs, &answer) && readModelReply(answer, info)) {
            // The reply supplies only id and path, so name and operator are copied from the
            // request to complete the record.
            info.name = name;
            info.op = op;
            done = true;
        }
    }
    setFlag(ok, done);
    return info;
}

QString VXVisionResource::templateCachePath(const QString &uuid, bool small, const QString &extension) const
{
    if (uuid.isEmpty() || m_folder.isEmpty())
        return QString();
    // The uuid names a file in the cache folder: it must be one plain name.
    if (VXConfig::safeFolderName(uuid) != uuid)
        return QString();
    const QString folder = QStringLiteral("%1/%2").arg(m_folder, QStringLiteral("templates"));
    // The folder is made on first use, so even a mere lookup can create it.
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        return QString();
    QString path = QStringLiteral("%1/%2").arg(folder, small ? uuid + QStringLiteral("@small") : uuid);
    if (!extension.isEmpty())
        path = QStringLiteral("%1.%2").arg(path, extension.toLower());
    return path;
}

// Tells whether an image is already stored, by file existence alone. saveTemplateReply() stores
// images without an extension, so a lookup for them has to leave it out too.
QString VXVisionResource::cachedTemplatePath(const QString &uuid, bool small, const QString &extension) const
{
    const QString path = templateCachePath(uuid, small, extension);
    return !path.isEmpty() && QFile::exists(path) ? path : QString();
}

// Removes the full and the small image independently; a missing file or a failed removal is passed
// over silently. Only the names without an extension are covered.
void VXVisionResource::deleteTemplateCache(const QString &uuid) const
{
    const QString full = templateCachePath(uuid, false);
    if (!full.isEmpty() && QFile::exists(full) && QFile::remove(full))
        qCDebug(lcVision) << "[delTemplateCache] 1..." << uuid << full;
    const QString small = templateCachePath(uuid, true);
    if (!small.isEmpty() && QFile::exists(small) && QFile::remove(small))
        qCDebug(lcVision) << "[delTemplateCache] 2..." << uuid << small;
}

// Checks and stores an image answer for both upload and download. Both fields must be present, and
// the id and the image bytes must not be empty. info is filled before the later checks, so it can
// hold values even when the result is false.
bool VXVisionResource::saveTemplateReply(const QByteArray &answer, bool small, const QString &expectedUuid,
                                         VisionResInfo &info) const
{
    if (answer.isEmpty())
        return false;
    const QMap<QString, QByteArray> fields = VXUIHelper::parseNamedFields(answer);
    if (!fields.contains(QStringLiteral("ImgJsonInfo")) || !fields.contains(QStringLiteral("data")))
        return false;
    const QJsonObject o = jsonObjectFromBytes(fields.value(QStringLiteral("ImgJsonInfo")));
    jsonGetString(o, QStringLiteral("SecondLevelNodes-UUID"), info.uuid);
    jsonGetString(o, QStringLiteral("Path"), info.path);
    const QByteArray data = fields.value(QStringLiteral("data"));
    if (info.uuid.isEmpty() || data.isEmpty())
        return false;
    // An upload passes an empty expectedUuid, as its request names no id, and skips this
    // comparison. A download passes the id it asked for, so a mismatched image cannot replace
    // another template's file.
    if (!expectedUuid.isEmpty() && info.uuid != expectedUuid) {
        qCDebug(lcVision) << "VXVisionResource::getTemplate...answer names another template";
        return false;
    }
    const QString path = templateCachePath(info.uuid, small);
    // The write reports its outcome as text, where empty means success; a missing cache path is
    // put in the same form so that one check handles both.
    const QString error = path.isEmpty() ? QStringLiteral("no cache path") : VXFileWrite::writeFile(path, data);
    if (!error.isEmpty()) {
        qCWarning(lcVision).noquote() << "VXVisionResource::getTemplate...SaveImage fail!" << error << data.size();
        return false;
    }
    return true;
}

// The request carries no id: the camera's answer brings it along with an image, which is cached as
// the small one. ok is therefore false also when the camera acknowledged the upload but the image
// could not be stored.
VisionResInfo VXVisionResource::uploadTemplate(const QString &op, const QString &groupUuid, const QString &name,
                                               const QByteArray &data, bool *ok)
{
    VisionResInfo info;
    bool done = false;
    if (m_connector && !groupUuid.isEmpty() && !name.isEmpty() && !data.isEmpty()) {
        const QJsonObject json{{QStringLiteral("ImgType"), QStringLiteral("BMP")},
                               {QStringLiteral("Operator"), op},
                               {QStringLiteral("SecondLevelNodes-Name"), name},
                               {QStringLiteral("TopLevelNodes-UUID"), groupUuid}};
        QByteArray payload;
        VXUIHelper::appendLengthPrefixedField(payload, QStringLiteral("ImgJsonInfo"), jsonObjectToBytes(json));
        VXUIHelper::appendLengthPrefixedField(payload, QStringLiteral("data"), data);
        QByteArray answer;
        if (send(QStringLiteral("BMILOD"), payload, m_transferTimeoutMs, &answer)
            && saveTemplateReply(answer, true, QString(), info) && !info.uuid.isEmpty()) {
            info.name = name;
            info.op = op;
            done = true;
        }
        qCDebug(lcVision) << "BMILOD:" << jsonObjectToBytes(json) << payload.size() << answer.size() << done;
    }
    setFlag(ok, done);
    return info;
}

// Fetches one image into the cache and reports only success; the file is then found through
// cachedTemplatePath() with the same uuid and size.
bool VXVisionResource::getTemplate(const QString &groupUuid, const QString &uuid, bool small,
                                   const QString &imageType, bool *ok)
{
    qCDebug(lcVision) << "VXVisionResource::getTemplate..." << QThread::currentThreadId() << groupUuid << uuid
                      << small;
    bool done = false;
    if (m_connector && !groupUuid.isEmpty() && !uuid.isEmpty()) {
        const QJsonObject json{{QStringLiteral("ImgType"), imageType},
                               {QStringLiteral("SecondLevelNodes-UUID"), uuid},
                               {QStringLiteral("TopLevelNodes-UUID"), groupUuid}};
        QByteArray answer;
        VisionResInfo info;
        // The small image uses BMIGTH and the shorter list timeout, 60000 ms by default; the full
        // one uses BMIGOR and the transfer timeout, 300000 ms by default.
        done = send(small ? QStringLiteral("BMIGTH") : QStringLiteral("BMIGOR"), jsonObjectToBytes(json),
                    small ? m_listTimeoutMs : m_transferTimeoutMs, &answer)
            && saveTemplateReply(answer, small, uuid, info);
    }
    setFlag(ok, done);
    return done;
}

bool VXVisionResource::deleteTemplate(const QString &groupUuid, const QString &uuid, bool *ok)
{
    bool done = false;
    if (!groupUuid.isEmpty() && !uuid.isEmpty()) {
        const QByteArray json = jsonObjectToBytes(QJsonObject{{QStringLiteral("SecondLevelNodes-UUID"), uuid},
                                                              {QStringLiteral("TopLevelNodes-UUID"), groupUuid}});
        done = send(QStringLiteral("BMIDEL"), json, m_listTimeoutMs, nullptr);
        // The local images go only after the camera confirmed the deletion, so a failed command
        // leaves the cache matching the camera. A true result also means that this object still
        // exists.
        if (done)
            deleteTemplateCache(uuid);
        qCDebug(lcVision) << "BMIDEL:" << json << done;
    }
    setFlag(ok, done);
    return done;
}
