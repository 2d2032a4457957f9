#pragma once
#include "studio_training_global.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>

// Which controls each training dialog page shows, in order, from "pagesInfo.json" in the
// training settings folder, read once on first use.
class STUDIO_TRAINING_TEST_EXPORT PageItemIdSet : public QObject
{
public:
    using Page = QPair<QString, QStringList>;

    static PageItemIdSet *instance();

    explicit PageItemIdSet(const QString &path, QObject *parent = nullptr);

    // The ids of the first page of that name, or an empty list.
    QStringList itemIds(const QString &page) const;

    static QList<Page> parse(const QByteArray &text);

private:
    void load(const QString &path);

    QList<Page> m_pages;
};
