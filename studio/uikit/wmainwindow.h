#pragma once
#include "studio_uikit_global.h"

#include <QMainWindow>

class QAbstractButton;
class QLabel;

namespace QWK {
class WidgetWindowAgent;
}

// Base of the studio's main window: frameless, with a title bar the window builds itself
// and hands over; the free parts of that title bar act as the window's caption.
class STUDIO_UIKIT_EXPORT WMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit WMainWindow(QWidget *parent = nullptr);
    ~WMainWindow() override;

    virtual void setupTitleBar(QWidget *titleBar);
    virtual bool onClose();
    void setIconPixmap(const QPixmap &pixmap);
    bool isMaximizedFlag() const { return m_maximized; }

    QWidget *titleWidget() const { return m_titleWidget; }
    QLabel *iconLabel() const { return m_iconLabel; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QAbstractButton *minButton() const { return m_btnMin; }
    QAbstractButton *maxButton() const { return m_btnMax; }
    QAbstractButton *closeButton() const { return m_btnClose; }
    QWK::WidgetWindowAgent *windowAgent() const { return m_agent; }

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

protected slots:
    void onBtnMenu_Min_Clicked();
    void onBtnMenu_Max_Clicked();
    void onBtnMenu_Close_Clicked();
    void updateMaximizeButton();

private:
    QWidget *m_titleWidget = nullptr;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QAbstractButton *m_btnMin = nullptr;
    QAbstractButton *m_btnMax = nullptr;
    QAbstractButton *m_btnClose = nullptr;
    bool m_maximized = false;
    QWK::WidgetWindowAgent *m_agent = nullptr;
};
