/*
 * Keeps the shared list of character templates, found by uuid, and converts it from and to JSON.
 * Loading takes a bare array, while toJson() writes an object with the array under "templates".
 * Items are handed out as copies, so lasting changes must go through the methods here.
 */
#include "ocrtempletsitemsmanager.h"

#include "ocrjsonwriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>

#include <atomic>

OCRTempletsItemsManager *OCRTempletsItemsManager::instance()
{
    static std::atomic<OCRTempletsItemsManager *> s_instance{nullptr};
    static QMutex s_mutex;
    if (OCRTempletsItemsManager *p = s_instance.load())
        return p;
    QMutexLocker lock(&s_mutex);
    if (!s_instance.load())
        s_instance.store(new OCRTempletsItemsManager);
    return s_instance.load();
}

bool OCRTempletsItemsManager::loadFromJson(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return false;
    // Reached after a successful parse, so unreadable input leaves the current templates in place.
    m_items.clear();
    const QJsonArray list = doc.array();
    for (const QJsonValue &v : list) {
        OCRTempletItem item;
        if (item.fromJson(v.toObject()))
            m_items.append(item);
    }
    return true;
}

void OCRTempletsItemsManager::addItem(OCRTempletItem item)
{
    // The item was passed by value, so the hash is refreshed in the stored copy and not in the
    // caller's.
    item.updateHashId();
    m_items.append(item);
}

OCRTempletItem OCRTempletsItemsManager::item(const QString &uuid) const
{
    for (const OCRTempletItem &t : m_items) {
        if (t.uuid() == uuid)
            return t;
    }
    return {};
}

void OCRTempletsItemsManager::removeItem(const QString &uuid)
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].uuid() == uuid) {
            m_items.remove(i);
            // Stops at once, as removing an entry shifts the ones after it.
            return;
        }
    }
}

void OCRTempletsItemsManager::setLabel(const QString &uuid, const QString &label)
{
    for (OCRTempletItem &t : m_items) {
        if (t.uuid() == uuid) {
            // The stored hash is not updated here; toJson() brings it up to date in what it
            // writes.
            t.setLabel(label);
            return;
        }
    }
}

QByteArray OCRTempletsItemsManager::toJson() const
{
    QJsonArray list;
    // Works on copies, because toJsonObject() changes the item and this method is const.
    for (OCRTempletItem copy : m_items)
        list.append(copy.toJsonObject());
    QJsonObject root;
    root.insert(QStringLiteral("templates"), list);
    return OcrJsonWriter::write(root);
}
