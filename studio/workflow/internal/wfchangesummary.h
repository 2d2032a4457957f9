#pragma once

// What a workflow's edits changed since it was loaded or saved, in the user's words: the
// nodes whose values differ, the nodes added and removed, their order, the regions and the
// outputs. The Back question names them, so opening a node and cancelling reads as no change.

#include <QMap>
#include <QString>
#include <QStringList>

class WFNodeListWidget;

class WFChangeSummary
{
public:
    void take(const WFNodeListWidget *list, const QString &outputsXml, const QString &roisXml);
    QStringList changes(const WFNodeListWidget *list, const QString &outputsXml, const QString &roisXml) const;

private:
    struct Row
    {
        QString name;
        QString values;
    };
    static QMap<QString, Row> rowsOf(const WFNodeListWidget *list, QStringList *order);

    QMap<QString, Row> m_rows;
    QStringList m_order;
    QString m_outputs;
    QString m_rois;
};
