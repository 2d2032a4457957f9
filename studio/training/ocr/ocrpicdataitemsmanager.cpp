/*
 * Keeps the pictures of an annotation run in one shared list, filled from JSON and searched by
 * uuid. loadUnprocessed() walks an array of groups, turns each usable entry of a group's
 * "unprocessed" array into an OCRPicDataItem and skips the rest with a log line.
 */
#include "ocrpicdataitemsmanager.h"

#include "traininglogging.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <atomic>

OCRPicDataItemsManager *OCRPicDataItemsManager::instance()
{
    static std::atomic<OCRPicDataItemsManager *> s_instance{nullptr};
    static QMutex s_mutex;
    if (OCRPicDataItemsManager *p = s_instance.load())
        return p;
    QMutexLocker lock(&s_mutex);
    // Tested again under the lock, since another thread may have created the object while this one
    // waited.
    if (!s_instance.load())
        s_instance.store(new OCRPicDataItemsManager);
    return s_instance.load();
}

bool OCRPicDataItemsManager::loadUnprocessed(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) {
        qCDebug(lcTraining) << "JSON解析失败或不是数组格式";
        return false;
    }
    // Cleared after the parse has succeeded, so bad JSON keeps the previous pictures.
    m_items.clear();
    int group = 0;
    const QJsonArray groups = doc.array();
    for (const QJsonValue &g : groups) {
        if (!g.isObject())
            continue;
        const QJsonValue unprocessed = g.toObject().value(QLatin1String("unprocessed"));
        if (!unprocessed.isArray()) {
            qCDebug(lcTraining) << "未找到unprocessed数组，跳过当前元素";
            continue;
        }
        const QJsonArray pictures = unprocessed.toArray();
        for (const QJsonValue &p : pictures) {
            if (!p.isObject()) {
                qCDebug(lcTraining) << "unprocessed数组元素不是对象，跳过";
                continue;
            }
            OCRPicDataItem item;
            if (!item.fromJson(p.toObject())) {
                qCDebug(lcTraining) << "OCRPicDataItem初始化失败，跳过";
                continue;
            }
            item.setGroupIndex(group);
            m_items.append(item);
        }
        // Counts groups that have an "unprocessed" array, even an empty one. If the second of
        // three elements lacks it, the pictures of the first and third get 0 and 1.
        ++group;
    }
    return true;
}

// Returns a copy and leaves the list unchanged. An unknown uuid gives a default item.
OCRPicDataItem OCRPicDataItemsManager::takeItems(const QString &uuid) const
{
    for (const OCRPicDataItem &item : m_items) {
        if (item.uuid() == uuid)
            return item;
    }
    return {};
}
