/*
 * Keeps the display settings of vision images in memory and stores them as text in one group of
 * VXSettings. The constructor sets the defaults and loads stored values over them. Each setter
 * ignores an unchanged value, otherwise stores the new one and calls save, which writes the whole
 * set and then emits settingChanged.
 */
#include "vxvisionsettings.h"

#include "vxsettings.h"

namespace {

const QString kGroup = QStringLiteral("VISIONIMAGE");

QString read(const QString &key, const QString &fallback)
{
    return VXSettings::instance()->value(key, kGroup, fallback).toString();
}

void write(const QString &key, const QString &value) { VXSettings::instance()->setValue(key, value, kGroup); }

// Text that names no colour gives an invalid QColor.
QColor parsed(const QString &text)
{
    QColor c;
    c.setNamedColor(text);
    return c;
}

VXVisionSettings::StateConfig defaults(const QColor &colour, const QString &text)
{
    return {colour, colour, QColor(), colour, text};
}

} // namespace

VXVisionSettings *VXVisionSettings::instance()
{
    // Created at first use and never deleted, so marks can hold connections to it for as long as
    // they live.
    static VXVisionSettings *settings = new VXVisionSettings;
    return settings;
}

VXVisionSettings::VXVisionSettings()
{
    // The defaults must be in place before load, which uses them as fallbacks for keys not stored
    // yet.
    m_states.insert(OK, defaults(QColor(0, 255, 0), QStringLiteral("OK")));
    m_states.insert(NG, defaults(QColor(255, 0, 0), QStringLiteral("NG")));
    load();
}

// Alpha is written only when it matters: opaque green gives "#00FF00", red with alpha 128 gives
// "#80FF0000", and an invalid colour gives an empty text.
QString VXVisionSettings::colorToText(const QColor &color)
{
    if (!color.isValid())
        return QString();
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb).toUpper();
}

void VXVisionSettings::load()
{
    // Only the exact text "1" means on.
    m_showBorder = read(QStringLiteral("showOKNGBorder"), QStringLiteral("1")) == QLatin1String("1");
    m_customColor = read(QStringLiteral("customColor"), QStringLiteral("0")) == QLatin1String("1");
    for (const State state : {OK, NG}) {
        const QString p = state == OK ? QStringLiteral("ok") : QStringLiteral("ng");
        StateConfig &s = m_states[state];
        s.color = parsed(read(p + QStringLiteral("Color"), s.color.name()));
        s.penColor = parsed(read(p + QStringLiteral("PenColor"), s.penColor.name()));
        // An empty text stands for no brush colour and leaves the default alone; save writes an
        // invalid brush colour as just that.
        const QString brush = read(p + QStringLiteral("BrushColor"), QString());
        if (!brush.isEmpty())
            s.brushColor = parsed(brush);
        s.textColor = parsed(read(p + QStringLiteral("TextColor"), s.textColor.name()));
        s.text = read(p + QStringLiteral("Text"), s.text);
    }
    // Text that is no number reads as 0; for the font size, marks then keep the painter's own
    // font.
    m_penWidth = read(QStringLiteral("penWidth"), QString::number(m_penWidth)).toInt();
    m_fontSize = read(QStringLiteral("fontSize"), QString::number(m_fontSize)).toInt();
    m_colorFormat = read(QStringLiteral("colorFormat"), m_colorFormat);
}

void VXVisionSettings::save()
{
    write(QStringLiteral("showOKNGBorder"), m_showBorder ? QStringLiteral("1") : QStringLiteral("0"));
    write(QStringLiteral("customColor"), m_customColor ? QStringLiteral("1") : QStringLiteral("0"));
    for (const State state : {OK, NG}) {
        const QString p = state == OK ? QStringLiteral("ok") : QStringLiteral("ng");
        const StateConfig s = stateConfig(state);
        write(p + QStringLiteral("Color"), colorToText(s.color));
        write(p + QStringLiteral("PenColor"), colorToText(s.penColor));
        write(p + QStringLiteral("BrushColor"), colorToText(s.brushColor));
        write(p + QStringLiteral("TextColor"), colorToText(s.textColor));
        write(p + QStringLiteral("Text"), s.text);
    }
    write(QStringLiteral("penWidth"), QString::number(m_penWidth));
    write(QStringLiteral("fontSize"), QString::number(m_fontSize));
    write(QStringLiteral("colorFormat"), m_colorFormat);
    // Sent after every key is written, so a listener finds the complete new set in the store.
    emit settingChanged();
}

void VXVisionSettings::setShowOKNGBorder(bool on)
{
    if (on == m_showBorder)
        return;
    m_showBorder = on;
    save();
}

// Has no signal of its own; marks refresh their copy of the flag through the settingChanged that
// save emits.
void VXVisionSettings::setCustomColor(bool on)
{
    if (on == m_customColor)
        return;
    m_customColor = on;
    save();
}

void VXVisionSettings::setPenWidth(int width)
{
    if (width == m_penWidth)
        return;
    m_penWidth = width;
    // Listeners run before save, so they see the new width in this object while the store still
    // holds the old one. The font size, colour format and state setters keep the same order.
    emit penWidthChanged(width);
    save();
}

void VXVisionSettings::setFontSize(int size)
{
    if (size == m_fontSize)
        return;
    m_fontSize = size;
    emit fontSizeChanged(size);
    save();
}

void VXVisionSettings::setColorFormat(const QString &format)
{
    if (format == m_colorFormat)
        return;
    m_colorFormat = format;
    emit colorFormatChanged(format);
    save();
}

void VXVisionSettings::setStateConfig(State state, const StateConfig &config)
{
    if (stateConfig(state) == config)
        return;
    m_states.insert(state, config);
    emit stateConfigChanged(state);
    save();
}
