#pragma once
#include "studio_uikit_global.h"

#include <QComboBox>

// The studio's drop-down list: styled popup rows as wide as the widest text, and the wheel
// neither changes the selection nor scrolls the page under it. The popup's list is made when
// it first opens: a page holds many of these and most are never opened.
class STUDIO_UIKIT_EXPORT ComboBoxEx : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBoxEx(QWidget *parent = nullptr);

    void showPopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void wheelEvent(QWheelEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    bool popupMade() const;

    bool m_rowsStyled = false;
    bool m_popupFontPending = false;
    mutable bool m_hintAsked = false;
};
