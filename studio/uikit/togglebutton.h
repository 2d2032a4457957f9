/*
 * Declares a switch that keeps its colours, texts, images and user data in pairs for off and on,
 * and picks the current user data by m_checked. The setters of these pairs take the off value
 * first. knobPosition() reports m_startX as it stands at the moment of the call.
 */
#pragma once
#include "studio_uikit_global.h"

#include <QColor>
#include <QWidget>

class QTimer;

// An animated on/off switch with its own colours, texts, user data values and four looks.
class STUDIO_UIKIT_EXPORT ToggleButton : public QWidget
{
    Q_OBJECT
public:
    // The style is stored as a plain int and cast back by buttonStyle(), so these numbers must
    // keep matching m_buttonStyle, whose default 0 is the rectangle.
    enum ButtonStyle { ButtonStyle_Rect = 0, ButtonStyle_CircleIn = 1, ButtonStyle_CircleOut = 2,
                       ButtonStyle_Image = 3 };
    Q_ENUM(ButtonStyle)

    explicit ToggleButton(QWidget *parent = nullptr);

    bool isChecked() const { return m_checked; }
    bool isClickable() const { return m_clickable; }
    ButtonStyle buttonStyle() const { return ButtonStyle(m_buttonStyle); }
    int knobPosition() const { return m_startX; }
    int onPosition() const;
    QString userDataOn() const { return m_userDataOn; }
    QString userDataOff() const { return m_userDataOff; }
    // With the default values a new switch, which is off, returns "0", and a checked one "1".
    QString currentUserData() const { return m_checked ? m_userDataOn : m_userDataOff; }
    int space() const { return m_space; }
    int rectRadius() const { return m_rectRadius; }
    bool isAnimating() const;

    // A layout may shrink the switch from 80 by 28 down to 30 by 10.
    QSize sizeHint() const override { return QSize(80, 28); }
    QSize minimumSizeHint() const override { return QSize(30, 10); }

signals:
    void checkedChanged(bool checked);
    void checkedClick(bool checked);

public slots:
    void setClickable(bool enable);
    void setChecked(bool checked);
    // Pass a real QString: a string literal converts to bool before it converts to QString, so
    // setChecked("0") would pick the bool overload with true.
    void setChecked(const QString &userData);
    void setButtonStyle(ButtonStyle buttonStyle);
    void setBgColor(const QColor &bgColorOff, const QColor &bgColorOn);
    void setSliderColor(const QColor &sliderColorOff, const QColor &sliderColorOn);
    void setTextColor(const QColor &textColorOff, const QColor &textColorOn);
    // One set of disabled colours serves both positions, unlike the pairs above.
    void setDisabledColor(const QColor &bgColorDisabled, const QColor &sliderColorDisabled,
                          const QColor &textColorDisabled);
    void setText(const QString &textOff, const QString &textOn);
    void setUserData(const QString &userDataOff, const QString &userDataOn);
    void setImage(const QString &imageOff, const QString &imageOn);
    void setSpace(int space);
    void setRectRadius(int rectRadius);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private slots:
    void updateValue();

private:
    bool m_clickable = true;
    bool m_checked = false;
    int m_buttonStyle = 0;
    QColor m_bgColorOff{204, 204, 204}, m_bgColorOn{12, 52, 132}, m_bgColorDisabled{249, 249, 249};
    QColor m_sliderColorOff{255, 255, 255}, m_sliderColorOn{255, 255, 255},
        m_sliderColorDisabled{219, 219, 219};
    // Chosen against the backgrounds above: dark text on the light grey of off, white on the dark
    // blue of on.
    QColor m_textColorOff{31, 31, 31}, m_textColorOn{255, 255, 255},
        m_textColorDisabled{132, 132, 132};
    QString m_textOff, m_textOn;
    QString m_imageOff, m_imageOn;
    QString m_userDataOff = QStringLiteral("0"), m_userDataOn = QStringLiteral("1");
    int m_space = 2;
    int m_rectRadius = 5;
    int m_stepDivisor = 1;
    int m_step = 0;
    int m_startX = 0;
    int m_endX = 0;
    // A raw pointer without a default value, so the constructor has to set it.
    QTimer *m_timer;
};

// The studio's shared switch look: a capsule with a round knob.
STUDIO_UIKIT_EXPORT void applyToggleButtonStyle(ToggleButton *button);
