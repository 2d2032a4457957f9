/*
 * Lays out an optional wall of recent images to the left of one main picture and passes calls on
 * to the inner VisionImageViewPrivate, which holds the picture, its labels and its toolbar.
 * initView creates the wall and the toolbar, so it has to run before setDevice: the toolbar
 * buttons are filled in only when the toolbar already exists. Images then go in through
 * appendImage or showImage, and the inner view's updateImage signal comes back out as this
 * widget's own.
 */
#include "visionimageview.h"

#include "visionimagewall.h"
#include "visionimageviewprivate.h"
#include "visionlogging.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

VisionImageView::VisionImageView(QWidget *parent)
    : QWidget(parent)
{
    setStyleSheet(QStringLiteral(".VisionImageView{background-color:#000000;}"));
    // A QWidget subclass paints its style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    auto *inner = new QWidget(this);
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_d = new VisionImageViewPrivate(inner);
    column->addWidget(m_d);
    m_layout->addWidget(inner, 1);
    connect(m_d, &VisionImageViewPrivate::updateImage, this, &VisionImageView::updateImage);
}

VisionImageView::~VisionImageView()
{
    qCDebug(lcVision) << "VisionImageView::~VisionImageView";
}

void VisionImageView::initView(bool withWall, bool withToolbar)
{
    // A repeated call keeps the wall already made, and passes it on even when withWall is false.
    if (withWall && !m_wall) {
        m_wall = new VisionImageWall(this);
        m_wall->setObjectName(QStringLiteral("imageWall"));
        m_wall->setStyleSheet(QStringLiteral("background-color:rgb(0, 0, 0);"));
        m_layout->insertWidget(0, m_wall);
    }
    m_d->init(withToolbar, m_wall);
    m_d->clear();
}

void VisionImageView::clear() { m_d->clear(); }

void VisionImageView::setWallVisible(bool visible)
{
    if (m_wall)
        m_wall->setVisible(visible);
}

VisionImageWidget *VisionImageView::imageWidget() const { return m_d->imageWidget(); }

bool VisionImageView::setDevice(QPointer<VXDeviceConnector> connector)
{
    if (!connector)
        return false;
    VXDeviceCommand *command = connector->command().data();
    // A connector without a command still gives true and leaves the earlier command and toolbar in
    // place.
    if (command) {
        if (command != m_d->deviceCommand() && m_d->deviceCommand())
            disconnect(m_d->deviceCommand(), nullptr, m_d, nullptr);
        m_d->setDeviceCommand(command);
        m_d->rebuildToolbar();
    }
    return true;
}

void VisionImageView::appendImage(QString img_type, QByteArray img_data, QByteArray ext_data, int st)
{
    m_d->appendImage(img_type, img_data, ext_data, st);
}

void VisionImageView::appendImage(QString img_type, QByteArray img_data, QByteArray ext_data,
                                  QMap<QString, QString> statistics)
{
    m_d->appendImage(img_type, img_data, ext_data, statistics);
}

void VisionImageView::showImage(QByteArray byteDataImage, QByteArray byteDataExt, QMap<QString, QString> statistics)
{
    m_d->showImage(byteDataImage, byteDataExt, statistics);
}

void VisionImageView::showImage(QByteArray byteDataImage, QByteArray byteDataExt)
{
    m_d->showImage(byteDataImage, byteDataExt);
}

void VisionImageView::showExtInfo(QByteArray byteDataExt, QMap<QString, QString> statistics)
{
    m_d->showExtInfo(byteDataExt, statistics);
}

void VisionImageView::resizeEvent(QResizeEvent *event)
{
    // A view 800 pixels high gets a wall 200 wide; the wall gives each of its four places a
    // quarter of the height, so they come out square.
    if (m_wall)
        m_wall->setFixedWidth(event->size().height() / 4);
    QWidget::resizeEvent(event);
}
