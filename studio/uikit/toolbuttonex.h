/*
 * Declares a tool button that holds one icon for each of four states, set by path, and overrides
 * the enter, leave, show and change events around which such a state can change.
 */
#pragma once
#include "studio_uikit_global.h"

#include <QIcon>
#include <QToolButton>

// The tool-button form of PushButtonEx: four state icons, Space ignored.
class STUDIO_UIKIT_EXPORT ToolButtonEx : public QToolButton
{
    Q_OBJECT
public:
    explicit ToolButtonEx(QWidget *parent = nullptr);

    void setNormalIcon(const QString &path);
    void setHoverIcon(const QString &path);
    void setCheckedIcon(const QString &path);
    void setDisabledIcon(const QString &path);
    void refreshIcon();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void enterEvent(QEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void onToggled(bool checked);

    // Kept apart from the button's own icon property, which holds a single QIcon.
    QIcon m_normal;
    QIcon m_hover;
    QIcon m_checked;
    QIcon m_disabled;
};
