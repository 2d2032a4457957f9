#pragma once
#include "studio_uikit_global.h"

#include <QDoubleSpinBox>
#include <QSpinBox>

// A spin box that leaves the wheel to the page and, with the clamp flag set, turns a typed
// number above the maximum into the maximum.
class STUDIO_UIKIT_EXPORT SpinBoxEx : public QSpinBox
{
    Q_OBJECT
public:
    explicit SpinBoxEx(QWidget *parent = nullptr);

    // Owners set it right after construction.
    bool m_clampToMaximum = false;

    QValidator::State validate(QString &text, int &pos) const override;

protected:
    void wheelEvent(QWheelEvent *e) override;
};

class STUDIO_UIKIT_EXPORT DoubleSpinBoxEx : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit DoubleSpinBoxEx(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *e) override;
};
