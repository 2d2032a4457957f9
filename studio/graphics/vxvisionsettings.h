#pragma once
#include "studio_graphics_global.h"

// How results are drawn over camera images in the vision views: the OK/NG border, custom
// verdict colours, pen width, font size and the pixel read-out's colour format. One object
// for the process, kept in the group "VISIONIMAGE" of the studio's settings.

#include <QColor>
#include <QMap>
#include <QObject>
#include <QString>

class STUDIO_GRAPHICS_EXPORT VXVisionSettings : public QObject
{
    Q_OBJECT
public:
    enum State { OK = 0, NG = 1 };
    Q_ENUM(State)

    // The colours and text of one verdict; an invalid brush colour means no fill.
    struct StateConfig
    {
        QColor color;
        QColor penColor;
        QColor brushColor;
        QColor textColor;
        QString text;
        bool operator==(const StateConfig &o) const
        {
            return color == o.color && penColor == o.penColor && brushColor == o.brushColor
                && textColor == o.textColor && text == o.text;
        }
        bool operator!=(const StateConfig &o) const { return !(*this == o); }
    };

    static VXVisionSettings *instance();

    bool showOKNGBorder() const { return m_showBorder; }
    void setShowOKNGBorder(bool on);
    bool customColor() const { return m_customColor; }
    void setCustomColor(bool on);
    int penWidth() const { return m_penWidth; }
    void setPenWidth(int width);
    int fontSize() const { return m_fontSize; }
    void setFontSize(int size);
    QString colorFormat() const { return m_colorFormat; }
    void setColorFormat(const QString &format);
    StateConfig stateConfig(State state) const { return m_states.value(state); }
    void setStateConfig(State state, const StateConfig &config);

    void load();
    // Writes every key and tells the listeners.
    void save();

    // Empty for an invalid colour, "#RRGGBB" when opaque, "#AARRGGBB" otherwise.
    static QString colorToText(const QColor &color);

signals:
    void settingChanged();
    void stateConfigChanged(VXVisionSettings::State state);
    void fontSizeChanged(int size);
    void penWidthChanged(int width);
    void colorFormatChanged(QString format);

private:
    VXVisionSettings();

    bool m_showBorder = false;
    bool m_customColor = false;
    QMap<State, StateConfig> m_states;
    int m_penWidth = 2;
    int m_fontSize = 36;
    QString m_colorFormat = QStringLiteral("RGB");
};
