#pragma once
#include "studio_uikit_global.h"

#include <QImage>
#include <QToolButton>

// A tool button that paints its own icon at a fixed place and, in plain mode, a small
// arrow at its right edge that is a second click target.
class STUDIO_UIKIT_EXPORT ToolButtonIconAndArrow : public QToolButton
{
    Q_OBJECT
public:
    explicit ToolButtonIconAndArrow(QWidget *parent = nullptr);

    void setIconImages(const QString &normal, const QString &hover, const QString &checked,
                       const QString &disabled);
    void setArrowImages(const QString &normal, const QString &active);
    void setPlainMode(bool plain);
    bool isPlainMode() const { return m_plainMode; }
    // The hover look follows the pointer again: a button disabled or covered while the
    // pointer left it got no leave event.
    void refreshHover();
    bool isHovered() const { return m_hovered; }

    int iconHeight() const { return m_iconHeight; }
    QRect arrowRect() const { return m_arrowRect; }
    QRect arrowHitArea() const { return m_arrowHitArea; }

signals:
    void triggeredArrow();
    void clickedButton(bool checked = false);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void enterEvent(QEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void onClicked();

    QImage m_icons[4]; // normal, hover, checked, disabled
    const QImage *m_currentIcon = nullptr;
    QImage m_arrows[2]; // normal, active
    const QImage *m_currentArrow = nullptr;
    QRect m_arrowRect;
    QRect m_arrowHitArea;
    bool m_hovered = false;
    int m_iconHeight = 32;
    int m_iconWidth = 32;
    bool m_plainMode = true;
};
