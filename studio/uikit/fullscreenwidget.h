#pragma once
#include "studio_uikit_global.h"

#include <QLabel>
#include <QPointer>

class QGraphicsOpacityEffect;
class QSequentialAnimationGroup;

// The tip over a full-screen view: fully visible for 3 s, then fades out over 2 s.
class STUDIO_UIKIT_TEST_EXPORT FullScreenTips : public QLabel
{
    Q_OBJECT
public:
    explicit FullScreenTips(QWidget *parent = nullptr);
    QGraphicsOpacityEffect *opacityEffect() const { return m_effect; }
    QSequentialAnimationGroup *animation() const { return m_group; }

signals:
    void shown();

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_shownOnce = false;
    QGraphicsOpacityEffect *m_effect;
    QSequentialAnimationGroup *m_group;
};

// Shows another widget full screen until the user presses Escape, then hands it back.
class STUDIO_UIKIT_EXPORT FullScreenWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FullScreenWidget(QWidget *shown, QWidget *parent = nullptr);
    ~FullScreenWidget() override;
    FullScreenTips *tips() const { return m_tips; }

signals:
    void stateChanged(bool state);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QRect m_windowGeometry;
    QPointer<QWidget> m_shown;
    FullScreenTips *m_tips;
};
