#pragma once
#include "studio_uikit_global.h"

#include <QIcon>
#include <QPushButton>

// A push button with its own picture for the normal, hover, checked and disabled states.
// Space never presses it; other keys go on to the parent (a dialog's Enter keeps working).
class STUDIO_UIKIT_EXPORT PushButtonEx : public QPushButton
{
    Q_OBJECT
public:
    explicit PushButtonEx(QWidget *parent = nullptr);

    void setNormalIcon(const QString &path);
    void setHoverIcon(const QString &path);
    void setCheckedIcon(const QString &path);
    void setDisabledIcon(const QString &path);
    // Applies the icon of the current state without hover; call after changing the
    // enabled or checked state from code.
    void refreshIcon();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void enterEvent(QEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void onToggled(bool checked);

    QIcon m_normal;
    QIcon m_hover;
    QIcon m_checked;
    QIcon m_disabled;
};
