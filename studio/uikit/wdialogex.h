#pragma once
#include "studio_uikit_global.h"

#include <QDialog>

#include <functional>

class QAbstractButton;
class QLabel;

namespace QWK {
class WidgetWindowAgent;
}

// Base of every dialog: frameless, the studio's title bar, a main area for the content
// and an optional footer with Cancel and OK. onClose and onOk let a dialog refuse.
class STUDIO_UIKIT_EXPORT WDialogEx : public QDialog
{
    Q_OBJECT
public:
    // A null parent is replaced by the live main window.
    explicit WDialogEx(QWidget *parent = nullptr);
    ~WDialogEx() override;

    void initLayout();
    virtual void setupTitleBar();
    void setFooterButtons(bool ok, bool cancel, const QString &okText = QString(),
                          const QString &cancelText = QString());
    QAbstractButton *okButton() const;
    QAbstractButton *cancelButton() const;
    void setTitle(const QString &text);
    void setIcon(const QString &filePath);
    void setMinMaxButtonsVisible(bool minVisible, bool maxVisible);
    void setMinMaxButtonsEnabled(bool minEnabled, bool maxEnabled);
    void setCloseButtonEnabled(bool enabled);
    void setSizeFlag(bool flag) { m_sizeFlag = flag; }
    bool sizeFlag() const { return m_sizeFlag; }
    bool isMaximizedFlag() const { return m_maximized; }

    QWidget *titleWidget() const { return m_titleWidget; }
    QLabel *iconLabel() const { return m_iconLabel; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QAbstractButton *minButton() const { return m_btnMin; }
    QAbstractButton *maxButton() const { return m_btnMax; }
    QAbstractButton *closeButton() const { return m_btnClose; }
    QWidget *contentWidget() const { return m_contentWidget; }
    QWidget *footerWidget() const { return m_footerWidget; }
    QWK::WidgetWindowAgent *windowAgent() const { return m_agent; }

    // Where a dialog built without a parent is placed: the main window sets it.
    static void setDefaultParentProvider(const std::function<QWidget *()> &provider);
    static QWidget *defaultParent();

    virtual bool onClose();
    virtual bool onOk();

    // A dialog is placed before its window exists (see the definition).
    void setVisible(bool visible) override;

protected:
    bool event(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

protected slots:
    void onBtnMenu_Min_Clicked();
    void onBtnMenu_Max_Clicked();
    void onBtnMenu_Close_Clicked();
    void updateMaximizeButton();

private:
    QWidget *buildTitleWidget();

    QWidget *m_titleWidget = nullptr;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QAbstractButton *m_btnMin = nullptr;
    QAbstractButton *m_btnMax = nullptr;
    QAbstractButton *m_btnClose = nullptr;
    QWidget *m_contentWidget = nullptr;
    QWidget *m_footerWidget = nullptr;
    bool m_sizeFlag = false;
    bool m_maximized = false;
    QWK::WidgetWindowAgent *m_agent = nullptr;
};
