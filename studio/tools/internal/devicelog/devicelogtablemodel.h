#pragma once

// The rows of the live log table: time, level name (or number), text. It holds at most 1100
// rows: a batch that would pass that drops at least 200 of the oldest, and a burst of 1000 or
// more shows only its newest 1000.

#include "stlogdata.h"
#include "studio_tools_global.h"

#include <QAbstractTableModel>
#include <QMap>

class STUDIO_TOOLS_TEST_EXPORT DeviceLogTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int MaxRows = 1100;
    static constexpr int KeepRows = 1000;
    static constexpr int MinDrop = 200;

    DeviceLogTableModel(const QMap<int, QString> &levelNames, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void appendLogData(const QList<stLogData> &records);
    void clear();
    const QList<stLogData> &rows() const { return m_rows; }

private:
    const QMap<int, QString> &m_levelNames;
    QList<stLogData> m_rows;
    QStringList m_headers;
};
