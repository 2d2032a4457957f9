#pragma once
#include "studio_core_global.h"

#include <QFont>
#include <QObject>

class QAbstractButton;

// Sets one glyph of an icon font as a button's text: the studio's own "iconfont" for its
// code-point ranges, Font Awesome 4 for everything else.
class STUDIO_CORE_EXPORT VXIconHelper : public QObject
{
    Q_OBJECT
public:
    VXIconHelper(const QString &fontFile, const QString &fontFamily, QObject *parent = nullptr);

    static void setIcon(QAbstractButton *button, int codePoint, int pixelSize);
    static bool isOwnFontCodePoint(int codePoint);

    QFont font() const { return m_font; }

private:
    QFont m_font;
};
