#pragma once
#include "studio_uikit_global.h"

#include <QColor>
#include <QPushButton>

// A button that shows a colour as its background and lets the user change it.
class STUDIO_UIKIT_EXPORT ColorPickerButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit ColorPickerButton(QWidget *parent = nullptr);
    QColor color() const { return m_color; }
    // Black text on light colours, white on dark ones.
    static QString textColorName(const QColor &c);

signals:
    void colorChanged(QColor newColor);

public slots:
    void setColor(QColor color);

private slots:
    void openColorDialog();

private:
    void applyStyle();
    QColor m_color = Qt::white;
};
