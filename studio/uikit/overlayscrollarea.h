#pragma once
#include "studio_uikit_global.h"

#include <QProxyStyle>
#include <QScrollArea>

// Frames the whole area, scroll bars included, so bars can lie over the content.
class STUDIO_UIKIT_TEST_EXPORT OverlayScrollBarStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};

// A scroll area whose scroll bars are drawn over its content instead of beside it.
class STUDIO_UIKIT_EXPORT OverlayScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit OverlayScrollArea(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *e) override;
};
