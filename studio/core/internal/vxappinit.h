#pragma once
#include "studio_core_global.h"

#include <QObject>
#include <QPoint>

// Application-wide event filter: drags frameless windows marked "canMove" by their
// "widgetTitle" bar and keeps Escape from closing dialogs.
class STUDIO_CORE_TEST_EXPORT VXAppInit : public QObject
{
    Q_OBJECT
public:
    static VXAppInit *instance();
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void start();

private:
    VXAppInit();
    bool m_pressed = false;
    QPoint m_grabOffset;
};
