#pragma once
#include "studio_workflow_global.h"

// The menu of binding entries; tells when it opens and closes (the edit frames dim the
// image while it is up).

#include <QMenu>

class STUDIO_WORKFLOW_TEST_EXPORT ZqKitInputMenu : public QMenu
{
    Q_OBJECT
public:
    explicit ZqKitInputMenu(QWidget *parent = nullptr);

signals:
    void windowStateChanged(bool state);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
