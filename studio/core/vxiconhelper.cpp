/*
 * Loads icon fonts from resources and shows one glyph of them as a button's text. setIcon keeps
 * two shared helpers, made on its first call, and picks between them by code point.
 */
#include "vxiconhelper.h"

#include "corelogging.h"
#include "vxresources.h"

#include <QAbstractButton>
#include <QDebug>
#include <QFontDatabase>

VXIconHelper::VXIconHelper(const QString &fontFile, const QString &fontFamily, QObject *parent)
    : QObject(parent)
{
    QFontDatabase database;
    // A family already known to the application is not registered again.
    if (!database.families().contains(fontFamily)) {
        const int id = QFontDatabase::addApplicationFont(fontFile);
        if (QFontDatabase::applicationFontFamilies(id).isEmpty())
            qCDebug(lcCore) << QStringLiteral("load %1 error").arg(fontFamily);
    }
    // Asked afresh, since the family may have been added just above. If it is still missing,
    // m_font stays the default font.
    if (QFontDatabase().families().contains(fontFamily)) {
        m_font = QFont(fontFamily);
        m_font.setHintingPreference(QFont::PreferNoHinting);
    }
}

bool VXIconHelper::isOwnFontCodePoint(int codePoint)
{
    // Both ranges include their ends; a code point between them, such as 0xE800, goes to the other
    // font.
    return (codePoint >= 0xE502 && codePoint <= 0xE792)
           || (codePoint >= 0xE8D6 && codePoint <= 0xEA5C);
}

void VXIconHelper::setIcon(QAbstractButton *button, int codePoint, int pixelSize)
{
    static VXIconHelper *own = nullptr;
    static VXIconHelper *awesome = nullptr;
    if (!own) {
        // The fonts are in the resource bundles, which a program may not have opened yet.
        vxInitResources();
        own = new VXIconHelper(QStringLiteral(":/libcore_res/font/iconfont.ttf"),
                               QStringLiteral("iconfont"));
        awesome = new VXIconHelper(QStringLiteral(":/libcore_res/font/fontawesome-webfont.ttf"),
                                   QStringLiteral("FontAwesome"));
    }
    if (!button)
        return;
    VXIconHelper *helper = isOwnFontCodePoint(codePoint) ? own : awesome;
    // The helper is shared, so its size changes with each call; the button keeps the copy of the
    // font it is given.
    helper->m_font.setPixelSize(pixelSize);
    button->setFont(helper->m_font);
    button->setText(QChar(ushort(codePoint)));
}
