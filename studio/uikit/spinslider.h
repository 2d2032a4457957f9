/*
 * Keeps one number in a spin box and puts a slider, two limit buttons and a unit label around it.
 * Setters and user actions write to the spin box; its change handler then moves the slider,
 * updates the buttons and emits valueChanged.
 */
#pragma once
#include "studio_uikit_global.h"

#include <QWidget>

class QLabel;
class QSlider;
class QSpinBox;
class QToolButton;

// Unit label, minimum button, slider, maximum button and spin box in one editor. The spin
// box owns the value; the slider follows it at a coarser scale (the multiplier).
class STUDIO_UIKIT_EXPORT SpinSlider : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(int sliderMultiplier READ sliderMultiplier WRITE setSliderMultiplier)
    Q_PROPERTY(bool showTicks READ showTicks WRITE setShowTicks)
    Q_PROPERTY(QString unitText READ unitText WRITE setUnitText)
public:
    explicit SpinSlider(QWidget *parent = nullptr);

    int minimum() const;
    void setMinimum(int v);
    int maximum() const;
    void setMaximum(int v);
    int value() const;
    void setValue(int v);
    int sliderMultiplier() const { return m_multiplier; }
    // Values below 1 are ignored, which keeps the divisions by the multiplier valid.
    void setSliderMultiplier(int m);
    bool showTicks() const;
    void setShowTicks(bool on);
    QString unitText() const;
    void setUnitText(const QString &text);

    QSpinBox *spinBox() const { return m_spin; }
    QSlider *slider() const { return m_slider; }
    QToolButton *minButton() const { return m_minButton; }
    QToolButton *maxButton() const { return m_maxButton; }
    QLabel *unitLabel() const { return m_unit; }

signals:
    void valueChanged(int index);

protected slots:
    void OnEditorValueChanged(int val);
    void OnSliderMoved(int val);
    void OnMinButtonClicked();
    void OnMaxButtonClicked();

private:
    void refresh();

    QSpinBox *m_spin;
    QSlider *m_slider;
    QToolButton *m_minButton;
    QToolButton *m_maxButton;
    QLabel *m_unit;
    // Spin box units per slider step. With 10, a value of 57 puts the slider at 5 while the box
    // keeps 57; dragging the slider to 6 sets 60.
    int m_multiplier = 1;
};
