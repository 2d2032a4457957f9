#include "imageviewstandins.h"

#include "bcodeimageview_p.h"

#include "toolbuttonex.h"
#include "vxdevicecommand.h"
#include "vxi18nutil.h"
#include "vxuihelper.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

// ---- thumbnail wall, local decoding and saving (STAND-IN) -------------------------------

BCodeImageWall::BCodeImageWall(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BCodeImageWall"));
    hide(); // nothing to show until the real wall exists
}

void BCodeImageWall::clear() { m_images.clear(); }

void BCodeImageWall::appendImage(const QPixmap &, const QString &, const QByteArray &img_data, const QByteArray &,
                                 const QByteArray &)
{
    m_images.append(img_data);
    while (m_images.size() > 20)
        m_images.removeFirst();
}

void BCodeImageWall::saveCheckedImageAs(int) {}

// Local decoding and automatic saving come with their own units.
void BCodeImageViewPrivate::autoSaveImage() {}
void BCodeImageViewPrivate::saveDecodeImage() {}
