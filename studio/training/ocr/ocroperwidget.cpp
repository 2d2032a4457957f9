/*
 * Shows one picture at a time in an image view, below a row of buttons that choose what the mouse
 * does on it. showImage() takes a picture's uuid, fetches the pixels from OCRPicDataItemsManager
 * and gives them to the view, with the uuid serving as the image path. The tool buttons go through
 * chooseTool(), which restyles the row and sends drawing attributes to the view.
 * m_currentImageUuid is the shared state: while it is empty, the tool and original-size buttons do
 * nothing. The view's signals are passed on to the owner, and setROIGraphicsText travels the other
 * way.
 */
#include "ocroperwidget.h"

#include "ocrpicdataitemsmanager.h"
#include "trainprojectinfo.h"
#include "vximageviewwidget.h"
#include "vxtr.h"

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantMap>

using VXText::tr_;

namespace {
QToolButton *toolButton(const char *name, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(25, 25);
    return b;
}

// Ends in a semicolon because setButtonStyle() appends further declarations straight after it.
const char *const kCommon = "border: none; border-radius: 5px; background-repeat: no-repeat; "
                            "background-position: center;";
} // namespace

OCROperWidget::OCROperWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OCROperWidget"));
    resize(795, 505);
    setWindowTitle(tr("Form"));
    auto *vertical = new QVBoxLayout(this);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("buttonLayout"));
    m_mouse = toolButton("toolButtonMouse", this);
    m_rect = toolButton("toolButtonRect", this);
    m_polygon = toolButton("toolButtonPolygon", this);
    m_oriSize = toolButton("toolButtonOriSize", this);
    buttons->addWidget(m_mouse);
    buttons->addWidget(m_rect);
    buttons->addWidget(m_polygon);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(m_oriSize);
    vertical->addLayout(buttons);
    auto *imageLayout = new QVBoxLayout;
    imageLayout->setObjectName(QStringLiteral("imageLayout"));
    vertical->addLayout(imageLayout, 1);

    m_view = new VXImageViewWidget(this);
    m_view->setNode(TrainProjectInfo::instance()->trainType());
    imageLayout->addWidget(m_view);
    m_view->clearImage();

    // This button is an action and not a mode, so it has one fixed style sheet and stays out of
    // setButtonStyle().
    m_oriSize->setAttribute(Qt::WA_StyledBackground);
    m_oriSize->setAutoFillBackground(false);
    m_oriSize->setStyleSheet(QStringLiteral(
        "QToolButton { background-image: url(:/res/training/toolbutton/icon_toolbutton_1_1.png); "
        "background-color: transparent; border: none; border-radius: 5px; background-repeat: no-repeat; "
        "background-position: center; }"
        "QToolButton:hover { background-color: rgb(230, 230, 230) !important; "
        "background-image: url(:/res/training/toolbutton/icon_toolbutton_1_1_hover.png); }"
        "QToolButton:pressed { background-color: #0C3484 !important; "
        "background-image: url(:/res/training/toolbutton/icon_toolbutton_1_1_hover.png); }"));
    // Null matches no button, so the row starts with no tool lit.
    setButtonStyle(nullptr);
    m_polygon->hide();
    m_mouse->setToolTip(tr_("#IDS_OCR_Tool_Select"));
    m_rect->setToolTip(tr_("#IDS_Rect"));
    m_polygon->setToolTip(tr_("#IDS_Polygon"));
    m_oriSize->setToolTip(tr_("#IDS_OriginalImage"));

    connect(m_mouse, &QToolButton::clicked, this, &OCROperWidget::onToolButtonMouseClicked);
    connect(m_rect, &QToolButton::clicked, this, &OCROperWidget::onToolButtonRectClicked);
    connect(m_polygon, &QToolButton::clicked, this, &OCROperWidget::onToolButtonPolygonClicked);
    connect(m_oriSize, &QToolButton::clicked, this, &OCROperWidget::onToolButtonOriSizeCliecked);
    connect(m_view, &VXImageViewWidget::prevImage, this, &OCROperWidget::prevImage);
    connect(m_view, &VXImageViewWidget::nextImage, this, &OCROperWidget::nextImage);
    connect(m_view, &VXImageViewWidget::showOCRTemplet, this, &OCROperWidget::showOCRTemplet);
    connect(this, &OCROperWidget::setROIGraphicsText, m_view, &VXImageViewWidget::setROIGraphicsText);
}

// Rewrites the style of both listed buttons on each call, which is how the previously lit one goes
// dark. With m_rect active, it gets icon_toolbutton_rect_hover.png on the dark blue background,
// and m_mouse gets icon_toolbutton_mouse.png on a transparent one. m_polygon is not in the table,
// so passing it leaves both unlit, just as null does.
void OCROperWidget::setButtonStyle(QToolButton *active)
{
    const struct
    {
        QToolButton *button;
        const char *icon;
    } buttons[] = {{m_mouse, "mouse"}, {m_rect, "rect"}};
    for (const auto &b : buttons) {
        const bool on = b.button == active;
        b.button->setStyleSheet(
            QString::fromLatin1(kCommon)
            + (on ? QStringLiteral("background-color: rgb(12, 52, 132) !important;")
                  : QStringLiteral("background-color: transparent;"))
            + QStringLiteral("background-image: url(:/res/training/toolbutton/icon_toolbutton_%1%2.png);")
                  .arg(QLatin1String(b.icon), on ? QStringLiteral("_hover") : QString()));
        b.button->setAttribute(Qt::WA_StyledBackground);
        b.button->setAutoFillBackground(false);
    }
}

void OCROperWidget::chooseTool(QToolButton *button, const QString &shape)
{
    // Leaves before the restyling, so that without a picture no button lights up for a tool the
    // view was not given.
    if (m_currentImageUuid.isEmpty())
        return;
    setButtonStyle(button);
    QVariantMap attributes;
    attributes.insert(QStringLiteral("changedId"), QStringLiteral("zqROI"));
    attributes.insert(QStringLiteral("inheritVisible"), false);
    attributes.insert(QStringLiteral("maxCount"), 0);
    attributes.insert(QStringLiteral("roiMutex"), true);
    attributes.insert(QStringLiteral("roiType"), QStringLiteral("ROI"));
    // The shape and the button are what the three slots vary; the other attributes are the same
    // for each tool.
    attributes.insert(QStringLiteral("roiShape"), shape);
    attributes.insert(QStringLiteral("roiText"), QString());
    m_view->setROIAttributes(attributes);
}

void OCROperWidget::onToolButtonMouseClicked() { chooseTool(m_mouse, QStringLiteral("#")); }
void OCROperWidget::onToolButtonRectClicked() { chooseTool(m_rect, QStringLiteral("rect")); }
void OCROperWidget::onToolButtonPolygonClicked() { chooseTool(m_polygon, QStringLiteral("polygon")); }

QImage OCROperWidget::currentImage() const
{
    // A deep copy: the view keeps nothing of the manager's buffers.
    return OCRPicDataItemsManager::instance()->takeItems(m_currentImageUuid).toImage();
}

void OCROperWidget::showImage(const QString &imageUuid)
{
    // Choosing the picture already on screen does nothing, so its ROIs are not saved and loaded
    // again.
    if (imageUuid == m_currentImageUuid)
        return;
    if (imageUuid.isEmpty()) {
        // Keep what was drawn on the picture leaving the screen, and drop its path so that
        // nothing later is stored under it.
        m_currentImageUuid.clear();
        m_view->saveImageROIs();
        m_view->setImagePath(QString());
        m_view->clearROIs();
        m_view->clearImage();
        m_view->setImage(QImage());
        return;
    }
    // Must be set before currentImage(), which looks the picture up by this member.
    m_currentImageUuid = imageUuid;
    const QImage image = currentImage();
    // The view still has the old path at this point, so the ROIs go to the picture being left.
    // With setImagePath() first they would be stored under the new one.
    m_view->saveImageROIs();
    m_view->setImage(image);
    m_view->setImagePath(imageUuid);
    m_view->zoom(0);
    // Comes after setImagePath(), since the ROIs to bring back are those kept for the new path.
    m_view->loadImageROIs();
}

void OCROperWidget::onToolButtonOriSizeCliecked()
{
    if (m_currentImageUuid.isEmpty())
        return;
    // Path and ROIs are left alone, because the picture stays the same and just its pixels and
    // zoom are set again.
    m_view->setImage(currentImage());
    m_view->zoom(0);
}
