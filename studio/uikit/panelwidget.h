#pragma once
#include "studio_uikit_global.h"

#include <QWidget>

class QFrame;
class QGridLayout;
class QScrollArea;

// Lays widgets into a scrollable grid of a chosen number of columns; a widget whose
// dynamic property "singlerow" is true takes a whole row.
class STUDIO_UIKIT_EXPORT PanelWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PanelWidget(QWidget *parent = nullptr);

    void setColumnCount(int count);
    int columnCount() const { return m_columns; }
    void setMargins(int left, int top, int right, int bottom);
    void setSpacing(int spacing);
    void clearWidgets();
    int setWidgets(const QList<QWidget *> &widgets, bool trailingSpacer = false);

    QGridLayout *grid() const { return m_grid; }
    QScrollArea *scrollArea() const { return m_scroll; }

    QSize sizeHint() const override { return QSize(300, 200); }
    QSize minimumSizeHint() const override { return QSize(20, 20); }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QScrollArea *m_scroll = nullptr;
    QFrame *m_frame = nullptr;
    QGridLayout *m_grid = nullptr;
    int m_columns = 1;
};
