#pragma once
#include "studio_uikit_global.h"

#include <QWidget>

class QLabel;
class QPushButton;

// Base of small pop-up panels: a Qt::Popup window with an optional title bar that
// closes, and is deleted, as soon as it stops being the active window.
class STUDIO_UIKIT_EXPORT WPopupWidget : public QWidget
{
    Q_OBJECT
public:
    explicit WPopupWidget(QWidget *parent = nullptr);
    ~WPopupWidget() override;

    void setTitleBarVisible(bool visible);
    void setTitle(const QString &text);
    QLabel *titleLabel() const { return m_titleLabel; }
    void popupAt(const QPoint &globalPos);
    QWidget *contentWidget() const { return m_contentWidget; }
    QWidget *titleWidget() const { return m_titleWidget; }
    QPushButton *closeButton() const { return m_btnClose; }
    QSize sizeHint() const override { return QSize(200, 300); }

    virtual bool onInit() { return true; }
    virtual bool onClose();

protected:
    bool event(QEvent *e) override;

private slots:
    void onBtnMenu_Close_Clicked();

private:
    void buildTitle();

    QWidget *m_titleWidget = nullptr;
    QWidget *m_contentWidget = nullptr;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPushButton *m_btnClose = nullptr;
};
