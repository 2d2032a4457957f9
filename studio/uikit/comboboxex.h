#pragma once
#include "studio_uikit_global.h"

#include <QComboBox>

// The studio's drop-down list: styled popup rows, and the wheel neither changes the
// selection nor scrolls the page under it.
class STUDIO_UIKIT_EXPORT ComboBoxEx : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBoxEx(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *e) override;
};
