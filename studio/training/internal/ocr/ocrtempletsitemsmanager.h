#pragma once
#include "ocrtempletitem.h"
#include "studio_training_global.h"

#include <QObject>
#include <QVector>

// The OCR templates of one annotation run: the camera's, then those cut by the user.
class STUDIO_TRAINING_TEST_EXPORT OCRTempletsItemsManager : public QObject
{
public:
    static OCRTempletsItemsManager *instance();

    // Replaces every template from a JSON array; false, the templates kept, otherwise.
    bool loadFromJson(const QByteArray &json);
    void addItem(OCRTempletItem item);
    QVector<OCRTempletItem> items() const { return m_items; }
    // A copy of the first template with the uuid, or a new one the manager does not hold.
    OCRTempletItem item(const QString &uuid) const;
    void removeItem(const QString &uuid);
    void setLabel(const QString &uuid, const QString &label);
    // {"templates": [...]}, indented, members sorted, every hash recomputed; UTF-8.
    QByteArray toJson() const;

private:
    OCRTempletsItemsManager() = default;
    QVector<OCRTempletItem> m_items;
};
