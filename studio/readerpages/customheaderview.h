#pragma once

// Row titles of a statistics table: word-wrapped text and a bottom line, no background.

#include "studio_readerpages_global.h"

#include <QHeaderView>

class STUDIO_READERPAGES_EXPORT CustomHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit CustomHeaderView(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};
