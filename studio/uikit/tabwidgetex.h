#pragma once
#include "studio_uikit_global.h"

#include <QTabBar>
#include <QTabWidget>

// Tabs at least as wide as their caption in bold plus 10 px, so pages that draw hovered
// and selected tabs in bold do not make them change width.
class STUDIO_UIKIT_TEST_EXPORT TabBarEx : public QTabBar
{
    Q_OBJECT
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override;
};

class STUDIO_UIKIT_EXPORT TabWidgetEx : public QTabWidget
{
    Q_OBJECT
public:
    explicit TabWidgetEx(QWidget *parent = nullptr);
};
