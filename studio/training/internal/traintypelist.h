#pragma once
#include "studio_training_global.h"

#include <QList>
#include <QStringList>

struct TrainTypeInfo
{
    QString id;
    QString text;
    QString taskName;
};

// The kinds of training, read once from "trainingtype.xml".
class STUDIO_TRAINING_TEST_EXPORT TrainTypeList
{
public:
    static TrainTypeList *instance();

    QStringList ids() const;
    QStringList texts() const;
    QString textOf(const QString &id) const;
    QString idOf(const QString &text) const;
    QString taskNameOf(const QString &id) const;

    // Each "Type" starts empty; texts translated through "#" + TEXT.
    static QList<TrainTypeInfo> readTypes(const QByteArray &xml);

private:
    TrainTypeList();
    QList<TrainTypeInfo> m_types;
};
