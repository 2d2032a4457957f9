#pragma once
#include "studio_uikit_global.h"

#include <QColor>
#include <QObject>
#include <QProgressBar>

class ProgressWidget;

// Carries the animated sweep position of a ProgressWidget.
class STUDIO_UIKIT_TEST_EXPORT ProgressDelegate : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double offset READ offset WRITE setOffset)
public:
    explicit ProgressDelegate(ProgressWidget *owner);
    double offset() const { return m_offset; }
    void setOffset(double offset);

private:
    ProgressWidget *m_owner;
    double m_offset = 0.0;
};

// An endless busy bar: a coloured segment sweeps along a thin rounded track once a second.
class STUDIO_UIKIT_TEST_EXPORT ProgressWidget : public QProgressBar
{
    Q_OBJECT
    Q_PROPERTY(QColor progressColor READ progressColor WRITE setProgressColor)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
public:
    explicit ProgressWidget(QWidget *parent = nullptr);

    QColor progressColor() const { return m_progressColor; }
    void setProgressColor(const QColor &c);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &c);
    ProgressDelegate *delegate() const { return m_delegate; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    ProgressDelegate *m_delegate;
    QColor m_progressColor{0, 188, 212, 255};
    QColor m_backgroundColor{224, 224, 224, 255};
};
