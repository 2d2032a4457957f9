#pragma once
#include "studio_uikit_global.h"

#include <QMap>
#include <QToolButton>

// A display-only tool button whose icon follows a numeric state; presses go on to the
// parent.
class STUDIO_UIKIT_EXPORT StateButton : public QToolButton
{
    Q_OBJECT
public:
    explicit StateButton(QWidget *parent = nullptr);

    void setStateInfo(const QString &icon0, const QString &icon1 = QString(),
                      const QString &icon2 = QString(), const QString &icon3 = QString());
    void setState(int state);
    QString currentIconPath() const { return m_currentPath; }

protected:
    bool event(QEvent *e) override;

private:
    QMap<int, QString> m_icons;
    QString m_currentPath;
};
