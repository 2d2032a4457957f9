#pragma once

#include "studio_mainwindow_global.h"

// The main window's title bar: icon, product name and version, the "More" menu (language,
// update check, download centre, data folder, manual, about), the update button and the
// window buttons.

#include <QWidget>

class MainFrame;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class QPushButton;

class STUDIO_MAINWINDOW_TEST_EXPORT MainFrameTitle : public QWidget
{
    Q_OBJECT
public:
    explicit MainFrameTitle(QWidget *parent = nullptr);

    void setButtonsEnabled(bool more, bool close);
    QToolButton *moreButton() const { return m_btnMore; }
    QToolButton *updateButton() const { return m_btnUpdate; }
    QPushButton *closeButton() const { return m_btnClose; }
    QLabel *versionLabel() const { return m_labVersion; }
    QTimer *checkUpdateTimer() const { return m_checkUpdateTimer; }
    QMenu *moreMenu() const;
    void buildMenu();
    void updateLanguageChecks();

protected:
    void changeEvent(QEvent *e) override;

private slots:
    void OnMenuActionTriggered();
    void showCheckUpdateDlg();

private:
    void silentUpdateCheck();
    void switchLanguage(const QString &language);

    MainFrame *m_mainFrame = nullptr;
    QTimer *m_checkUpdateTimer = nullptr;
    QLabel *m_labVersion = nullptr;
    QToolButton *m_btnUpdate = nullptr;
    QToolButton *m_btnMore = nullptr;
    QPushButton *m_btnClose = nullptr;
};
