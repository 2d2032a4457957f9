#pragma once

// The edit frame of statistics mode: one card per chosen reader in a square-ish grid, a tool
// bar (home, local settings, password, lock, unlock) and the screen lock, which asks for the
// statistics password before leaving, closing the studio, the local settings and any card
// action that changes something. The lock and the password survive restarts.

#include "ipluginwidget.h"
#include "studio_tools_global.h"

#include <QList>

class QHBoxLayout;
class QStackedWidget;
class StatisticsEditWidget;
class ToolButtonEx;

class STUDIO_TOOLS_TEST_EXPORT StatisticsEditFrame : public IPluginWidget
{
    Q_OBJECT
public:
    explicit StatisticsEditFrame(QWidget *parent = nullptr);
    ~StatisticsEditFrame() override;

    bool checkPassword();
    static QString passwordHash(const QString &text);
    // The grid's columns for a number of cards: the smallest n with n * n >= count, at least 1.
    static int columnsFor(int count);

    bool enter(const QVariant &param) override;
    bool close(const QVariant &param) override;
    bool canClose() override { return checkPassword(); }
    using IPluginWidget::close;

    QList<StatisticsEditWidget *> cards() const { return m_cards; }
    bool isLocked() const { return m_locked; }
    QWidget *contentArea() const { return m_content; }

public slots:
    void OnToolBarBtnClicked();
    void OnMenuActionTriggered_localSetting();
    void OnToolBarBtnClickedPwdEdt();
    void OnToolBarBtnClickedLock();
    void OnToolBarBtnClickedUnLock();

private:
    void buildToolBar();

    QStackedWidget *m_toolStack = nullptr;
    QWidget *m_toolbar = nullptr;
    QHBoxLayout *m_toolLayout = nullptr;
    QWidget *m_content = nullptr;
    QList<StatisticsEditWidget *> m_cards;
    int m_columns = 1;
    bool m_locked = false;
    ToolButtonEx *m_lockButton = nullptr;
    ToolButtonEx *m_unlockButton = nullptr;
};

// Registers the frame for statistics mode (vxeditframes.h).
STUDIO_TOOLS_TEST_EXPORT void registerStatisticsEditFrame();
