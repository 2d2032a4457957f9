#pragma once
#include "studio_training_global.h"

#include <QSortFilterProxyModel>

// The image tree's search: folder rows always pass; an image row passes when its file name
// holds the pattern as plain, case-sensitive text (no pattern syntax reaches the match).
class STUDIO_TRAINING_TEST_EXPORT FileFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit FileFilterProxyModel(QObject *parent = nullptr);

    // The pattern taken literally; an empty text shows every row.
    void setPlainFilter(const QString &text);
    QString plainFilter() const { return m_pattern; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_pattern;
};
