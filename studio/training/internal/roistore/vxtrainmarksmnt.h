#pragma once
#include "studio_training_global.h"

#include "vxtrainmarkcreator.h"

#include <QMap>
#include <QString>

class QObject;
class VXMarkBase;

// The result marks of training images by type name, as the annotation mark kit asks for them.
// Nothing registers a training mark type, so the table stays empty and every request gives
// null: the kit then draws no mark.
class STUDIO_TRAINING_TEST_EXPORT VXTrainMarksMnt : public VXTrainMarkCreator
{
public:
    using Creator = VXMarkBase *(*)(QObject *parent);

    static VXTrainMarksMnt *instance();
    ~VXTrainMarksMnt() override;

    // Null for a null or unknown name or a creator that gives nothing; otherwise a new mark
    // with that object name and state, owned by the caller.
    VXMarkBase *createMark(const QString &typeName, const QString &objectName, int state, QObject *parent) override;

    int count() const { return m_entries.size(); }

private:
    struct Entry
    {
        QString name;
        Creator creator = nullptr;
    };
    VXTrainMarksMnt() = default;
    QMap<QString, Entry *> m_entries;
};
