/*
 * Shows a reader's camera images with a floating button strip, code areas and an optional image
 * wall, behind an outer widget that forwards calls to the private view. Live frames enter through
 * OnImageReceived, fetched ones through the command queue and onFetchDone, wall clicks through
 * showImageFromWall, and the three meet in showImageEx. A fetch job writes to a mutex-guarded
 * state object instead of the view, so it can outlive the view. The flags playing and fullScreen
 * decide which buttons refreshToolBar builds, so they are set before it runs. showImageWall
 * creates the strip and setDeviceCommand fills it, so call them in that order.
 */
#include "bcodeimageview.h"
#include "bcodeimageview_p.h"
#include "imageviewlogging.h"
#include "vxdevicecapabilities.h"
#include "vxdeviceimages.h"
#include "vxdevicepages.h"
#include "vxdevicequeue.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxtr.h"

#include "bcodeimagewall.h"
#include "bcodeimagewidget.h"
#include "fullscreenwidget.h"
#include "getimagesettingdlg.h"
#include "playtoolbutton.h"
#include "sliderex.h"
#include "toolbuttonex.h"
#include "vxdevicecommand.h"
#include "vxdevicequeue.h"
#include "vxhostwindow.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxsettings.h"
#include "vxsplit.h"
#include "vxuihelper.h"
#include "vximage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutexLocker>
#include <QVBoxLayout>

namespace {
using VXText::tr_;

// The leading dot in ".QWidget" matches plain QWidgets but not subclasses, so labels and buttons
// inside a frame do not get the rounded dark background themselves.
const char *const kFrameStyle =
    ".QWidget{background-color:rgba(57,58,60,200); border-radius:3px;}QAbstractButton{background:none; "
    "border:none;}QAbstractButton:hover{background:rgba(240, 240, 240, 30);}";

ToolButtonEx *makeToolButton(const char *icon, const char *toolTipKey)
{
    // The stem gives both the pictures and the object name: "play" loads play0.png for the normal
    // state and play1.png for the other two, and names the button btn_play. A new icon therefore
    // needs both files.
    const QString stem = QLatin1String(icon);
    ToolButtonEx *b = createPlayToolButton(stem + QLatin1String("0.png"), stem + QLatin1String("1.png"),
                                           stem + QLatin1String("1.png"), tr_(toolTipKey));
    // The untranslated key is kept on the button because toolButton() searches by it; the visible
    // tool tip depends on the language and could not serve as a key.
    b->setProperty("toolTipKey", QLatin1String(toolTipKey));
    b->setObjectName(QStringLiteral("btn_") + stem);
    return b;
}

// The fetch job: runs on the command thread and writes only into the shared state.
QMap<QString, QByteArray> fetchInto(const std::shared_ptr<BCodeImageFetchState> &state,
                                    VXDeviceCommandPtr command, bool lastDecode)
{
    // Both fetches use this; lastDecode is passed on to getImage to choose between them. A null
    // command or a failed call ends as result "0" with whatever bytes were filled in, which is
    // harmless because onFetchDone reads the state only after a "1".
    QByteArray image, ext;
    bool ok = false;
    if (command)
        ok = command->images().getImage(image, ext, nullptr, lastDecode);
    // Decoding happens here, off the GUI thread and before the lock is taken, so the view is not
    // held up by a large picture. It must be a QImage, since QPixmap belongs to the GUI thread;
    // takeLatest converts it there.
    QImage picture;
    if (ok && !image.isEmpty())
        picture.loadFromData(image);
    {
        // Bytes, extension data and picture change under one lock, so a reader cannot pair the
        // picture of one fetch with the data of another.
        QMutexLocker lock(&state->mutex);
        state->imageData = image;
        state->extData = ext;
        state->image = picture;
    }
    QMap<QString, QByteArray> result;
    result.insert(QStringLiteral("result"), ok ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
    return result;
}

// Decimal text; anything else, or a number past int, is 0.
int toInt(const QByteArray &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}
} // namespace

// ---- facade ------------------------------------------------------------------------------

BCodeImageView::BCodeImageView(QWidget *parent) : QWidget(parent)
{
    // The row holds a hidden side column and the private view; showImageWall later puts the wall
    // in front. Direct connections make the relays run inside the emit, so when the full-screen
    // button rebuilds its strip, the view has already moved between layout and host.
    setObjectName(QStringLiteral("BCodeImageView"));
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(1);
    auto *side = new QWidget(this);
    m_sideLayout = new QVBoxLayout(side);
    m_sideLayout->setContentsMargins(0, 0, 0, 0);
    m_sideLayout->setSpacing(0);
    lay->addWidget(side);
    side->hide(); // nothing fills it; hidden, it takes no room
    m_private = new BCodeImageViewPrivate(this);
    connect(m_private, &BCodeImageViewPrivate::fullScreenRequested, this, &BCodeImageView::OnFullScreenRequested,
            Qt::DirectConnection);
    connect(m_private, &BCodeImageViewPrivate::OnSignalBarcodeImageWidgetPlay, this,
            &BCodeImageView::OnSignalBarcodeImageViewPlay, Qt::DirectConnection);
    connect(m_private, &BCodeImageViewPrivate::decodeResult, this, &BCodeImageView::decodeResult,
            Qt::DirectConnection);
    connect(this, &BCodeImageView::OnSignalBarcodeImageWidgetMonitor, m_private,
            &BCodeImageViewPrivate::OnSlotBarcodeImageWidgetMonitor, Qt::DirectConnection);
    // Stretch 1 against 0 for the other entries gives the picture the width that the wall does not
    // need.
    lay->addWidget(m_private, 1);
}

BCodeImageView::~BCodeImageView()
{
    qCDebug(lcImageView) << "BCodeImageView::~BCodeImageView";
    if (m_fullScreen) {
        // The private view lives in the host while full screen: take it back before both go.
        m_private->setParent(this);
        delete m_fullScreen;
        m_fullScreen = nullptr;
    }
    // The private view goes before the wall it is connected to, whatever their child order.
    delete m_private;
    m_private = nullptr;
}

bool BCodeImageView::setDeviceCommand(QPointer<VXDeviceCommand> command)
{
    // Returns false for a null command and then leaves the present device connected.
    return m_private->setDeviceCommand(command);
}

void BCodeImageView::loadDeviceImageSettings() { m_private->loadDeviceImageSettings(); }

void BCodeImageView::showImageWall(bool create, bool withToolBar)
{
    // The wall is created once and reused. With create false and no wall yet, the private view
    // gets null and works without one. A repeated call is not neutral: setImageWall clears the
    // shown picture and the wall.
    if (create && !m_wall) {
        m_wall = new BCodeImageWall(this);
        m_wall->setStyleSheet(QStringLiteral("background-color:rgb(0, 0, 0);"));
        static_cast<QHBoxLayout *>(layout())->insertWidget(0, m_wall);
    }
    m_private->setImageWall(withToolBar, m_wall);
}

void BCodeImageView::clearImage()
{
    if (BCodeImageWidget *w = m_private->imageWidget()) {
        w->clearImage();
        w->clearMarks();
    }
    if (m_private->imageWall())
        m_private->imageWall()->clear();
}

void BCodeImageView::fetchDecodeImage() { m_private->fetchDecodeImage(); }

void BCodeImageView::setViewEnabled(bool enabled) { m_private->setEnabled(enabled); }

// isVisible is also false while a parent is hidden, so this gives 0 before the window is shown
// even if a wall exists.
int BCodeImageView::wallWidth() const { return m_wall && m_wall->isVisible() ? m_wall->width() : 0; }

BCodeImageWidget *BCodeImageView::imageWidget() const { return m_private->imageWidget(); }

QToolButton *BCodeImageView::playButton() const
{
    // refreshToolBar resets both pointers and then creates one button at most, so this yields the
    // one that fits the live state, or null if the device has no live mode or there is no strip.
    // The next rebuild replaces the button, so callers should ask again and not keep the pointer.
    if (m_private->playButton())
        return m_private->playButton();
    return m_private->stopButton();
}

bool BCodeImageView::isLive() const { return m_private->isPlaying(); }

bool BCodeImageView::isMonitor() const { return m_private->isMonitorFlag(); }

void BCodeImageView::OnSlotBarcodeImageViewMonitor(bool bMonitor, bool bMonitorFlag)
{
    emit OnSignalBarcodeImageWidgetMonitor(bMonitor, bMonitorFlag);
}

void BCodeImageView::OnFullScreenRequested(bool state)
{
    // Testing m_fullScreen as well as the wish makes a repeated request do nothing. That matters
    // because leaving through the host reports back via fullScreenStateChanged, which emits the
    // request once more.
    if (state && !m_fullScreen) {
        m_fullScreen = new FullScreenWidget(m_private);
        connect(m_fullScreen, &FullScreenWidget::stateChanged, m_private,
                &BCodeImageViewPrivate::fullScreenStateChanged);
    } else if (!state && m_fullScreen) {
        // addWidget reparents the view out of the host, which must happen before the host is
        // destroyed or the view would go with it. Reparenting hides a widget, hence the show().
        layout()->addWidget(m_private);
        m_private->show();
        // The request can come from the host's own stateChanged signal, so the host is still on
        // the call stack here; deleteLater lets that call return first.
        m_fullScreen->deleteLater();
        m_fullScreen = nullptr;
    }
}

// ---- private view --------------------------------------------------------------------------

BCodeImageViewPrivate::BCodeImageViewPrivate(QWidget *parent)
    : QWidget(parent), m_fetch(std::make_shared<BCodeImageFetchState>())
{
    // The picture widget is the sole layout entry. The read-out, strip, tip and exposure panel are
    // children outside the layout that float above it, so event() has to place them on a resize.
    setObjectName(QStringLiteral("BCodeImageViewPrivate"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_imageWidget = new BCodeImageWidget(this);
    lay->addWidget(m_imageWidget);
    connect(m_imageWidget, &BCodeImageWidget::decodeImage, this, &BCodeImageViewPrivate::decodeStart);
    m_pixelReadout = new QLabel(this);
    m_pixelReadout->setObjectName(QStringLiteral("labelPixelReadout"));
    m_pixelReadout->setTextFormat(Qt::PlainText);
    m_pixelReadout->setStyleSheet(QStringLiteral(
        "QLabel{background:rgba(0,0,0,160); color:#ffffff; padding:2px 6px; font-size:12px;}"));
    m_pixelReadout->hide();
    // Text is set and the label resized before placing, because the position is worked out from
    // the label's height.
    connect(m_imageWidget, &BCodeImageWidget::hoverMoveEvent, this, [this](QPoint pt, QColor c) {
        m_pixelReadout->setText(QStringLiteral("X %1  Y %2   R %3  G %4  B %5")
                                    .arg(pt.x()).arg(pt.y()).arg(c.red()).arg(c.green()).arg(c.blue()));
        m_pixelReadout->adjustSize();
        placePixelReadout();
    });
}

void BCodeImageViewPrivate::placePixelReadout()
{
    // Empty text means no pixel has been hovered yet, so a resize does not bring up a blank label.
    // Otherwise it sits 10 pixels off the lower left: in a view 600 high, a label 20 high goes to
    // y = 599 - 10 - 20 = 569.
    if (!m_pixelReadout || m_pixelReadout->text().isEmpty())
        return;
    m_pixelReadout->move(10, rect().bottom() - 10 - m_pixelReadout->height());
    m_pixelReadout->show();
    m_pixelReadout->raise();
}

BCodeImageViewPrivate::~BCodeImageViewPrivate()
{
    qCDebug(lcImageView) << "BCodeImageViewPrivate::~BCodeImageViewPrivate";
    // Cut while the members still exist, so a click in the wall cannot reach a view that is half
    // destroyed.
    if (wall)
        disconnect(wall, nullptr, this, nullptr);
}

ToolButtonEx *BCodeImageViewPrivate::toolButton(const QString &toolTipKey) const
{
    // Gives null without a strip or without a match. Buttons marked "dropped" are skipped because,
    // after a rebuild, old ones can remain children until the event loop deletes them, next to a
    // new button with the same key.
    if (!m_toolBar)
        return nullptr;
    for (ToolButtonEx *b : m_toolBar->findChildren<ToolButtonEx *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (b->property("toolTipKey").toString() == toolTipKey && !b->property("dropped").toBool())
            return b;
    }
    return nullptr;
}

void BCodeImageViewPrivate::setImageWall(bool withToolBar, BCodeImageWall *newWall)
{
    // The frame is built on the first call that asks for a tool bar and then kept; a later call
    // with false does not remove it. Its inner strip stays empty here, because the buttons depend
    // on the device and come from refreshToolBar.
    if (withToolBar && !m_toolFrame) {
        m_toolFrame = new QWidget(this);
        // Floats over the picture by design (the fit keeps the picture clear of it).
        m_toolFrame->setProperty("vxFloating", true);
        m_toolFrame->setObjectName(QStringLiteral("toolFrame"));
        m_toolFrame->setFixedHeight(50);
        m_toolFrame->setStyleSheet(QLatin1String(kFrameStyle));
        // A plain QWidget needs this attribute to paint the background from its style sheet.
        m_toolFrame->setAttribute(Qt::WA_StyledBackground);
        auto *fl = new QHBoxLayout(m_toolFrame);
        fl->setContentsMargins(5, 0, 5, 0);
        fl->setSpacing(6);
        fl->setAlignment(Qt::AlignLeft);
        m_contractButton = makeToolButton("contract", "#IDS_Contract");
        m_expandButton = makeToolButton("expand", "#IDS_Expand");
        fl->addWidget(m_contractButton);
        fl->addWidget(m_expandButton);
        m_expandButton->hide();
        m_toolBar = new QWidget(m_toolFrame);
        m_toolBar->setObjectName(QStringLiteral("toolBar"));
        m_toolBar->setAttribute(Qt::WA_StyledBackground);
        m_toolBar->setStyleSheet(QStringLiteral(
            ".QWidget{background-color:transparent;border:1px solid #ffffff; border-width:0px 0px 0px 1px; "
            "border-radius:0px;}QAbstractButton:checked{background:rgba(240, 240, 240, 30);}"));
        auto *tl = new QHBoxLayout(m_toolBar);
        tl->setContentsMargins(8, 0, 0, 0);
        tl->setSpacing(6);
        fl->addWidget(m_toolBar);
        connect(m_contractButton, &QAbstractButton::clicked, this, [this] { contract(true); });
        connect(m_expandButton, &QAbstractButton::clicked, this, [this] { contract(false); });
        placeToolBar();
    }
    if (!m_codeAreaTip) {
        m_codeAreaTip = new QWidget(this);
        m_codeAreaTip->setProperty("vxFloating", true);
        m_codeAreaTip->setObjectName(QStringLiteral("codeAreaTip"));
        m_codeAreaTip->setAttribute(Qt::WA_StyledBackground);
        m_codeAreaTip->setFixedHeight(30);
        m_codeAreaTip->setStyleSheet(QLatin1String(kFrameStyle));
        auto *tl = new QHBoxLayout(m_codeAreaTip);
        tl->setContentsMargins(5, 0, 5, 0);
        tl->setSpacing(3);
        tl->setAlignment(Qt::AlignLeft);
        auto *label = new QLabel(tr_("#IDS_CADMRI_MOVING_TIPS"), m_codeAreaTip);
        label->setTextFormat(Qt::PlainText);
        label->setStyleSheet(QStringLiteral(
            "QLabel{color:white;background-color:transparent;border-width: 0px 0px 0px 0px;border-radius:0px;}"));
        auto *close = new ToolButtonEx(m_codeAreaTip);
        close->setObjectName(QStringLiteral("btnCloseTip"));
        close->setContentsMargins(0, 0, 0, 0);
        close->setToolButtonStyle(Qt::ToolButtonIconOnly);
        close->setCursor(Qt::PointingHandCursor);
        close->setToolTip(tr_("#IDS_CLOSECOM"));
        close->setFixedSize(24, 24);
        close->setIconSize(QSize(16, 16));
        close->setNormalIcon(QStringLiteral(":/res/play/close0.png"));
        close->setDisabledIcon(QStringLiteral(":/res/play/close0.png"));
        close->setHoverIcon(QStringLiteral(":/res/play/close1.png"));
        close->setCheckedIcon(QStringLiteral(":/res/play/close1.png"));
        close->refreshIcon();
        tl->addWidget(label);
        tl->addWidget(close);
        m_codeAreaTip->adjustSize();
        m_codeAreaTip->hide();
        connect(close, &QAbstractButton::clicked, this, [this] {
            // Clearing the flag matters as much as hiding: placeCodeAreaTip runs on each resize
            // and rebuild and would show the tip again. The insets are then recomputed so that the
            // picture may use the freed space.
            codeAreaTipEnabled = false;
            m_codeAreaTip->hide();
            applyImageInsets();
        });
        placeCodeAreaTip();
    }
    // The old wall is disconnected before the new one is connected, so its clicks no longer change
    // the picture. The lambda is tied to this as its context object, which is why the wildcard
    // disconnect finds it. Passing the same wall again skips this and does not double the
    // connection.
    if (newWall != wall) {
        if (wall)
            disconnect(wall, nullptr, this, nullptr);
        wall = newWall;
        if (wall)
            connect(wall, &BCodeImageWall::imageClicked, this,
                    [this](const QByteArray &img, const QByteArray &ext, const QByteArray &file) {
                        showImageFromWall(img, ext, file);
                    });
    }
    // Runs on each call, even when the wall has not changed, so the view starts blank.
    m_imageWidget->clearImage();
    m_imageWidget->clearMarks();
    if (wall)
        wall->clear();
}

void BCodeImageViewPrivate::contract(bool contracted)
{
    // The flag is stored first, since placeToolBar takes the frame width from it. An expanded
    // strip without buttons stays hidden, so its dividing line does not stand alone.
    toolBarExpanded = !contracted;
    m_contractButton->setVisible(!contracted);
    m_expandButton->setVisible(contracted);
    m_toolBar->setVisible(!contracted && m_toolBar->layout()->count() > 0);
    placeToolBar();
}

bool BCodeImageViewPrivate::setDeviceCommand(QPointer<VXDeviceCommand> command)
{
    if (!command)
        return false;
    // Signals are rewired only for a different command; passing the same one again must not
    // connect the slots twice. The steps below run in both cases, so a repeated call still rereads
    // the image size and rebuilds the buttons.
    if (command.data() != deviceCommand.data()) {
        if (deviceCommand)
            disconnect(deviceCommand, nullptr, this, nullptr);
        deviceCommand = command;
        // These connections are made with this as receiver, which lets the wildcard disconnect
        // above remove them together when the device changes.
        connect(command, &VXDeviceCommand::cmdChanged, this, &BCodeImageViewPrivate::OnCmdChanged);
        connect(command, &VXDeviceCommand::cmdValueChanged, this, &BCodeImageViewPrivate::OnCmdValueChanged);
        connect(command, &VXDeviceCommand::signal_ImageData, this, &BCodeImageViewPrivate::OnImageReceived);
        m_imageWidget->setDeviceCommand(command);
    }
    const VXSplit size(command->values().getOriginalValueString(QStringLiteral("IMGGWH")), false);
    size.toInt(QStringLiteral("W"), m_currImageWidth);
    size.toInt(QStringLiteral("H"), m_currImageHeight);
    refreshToolBar(true);
    if (!m_exposurePanel)
        createLuminanceSlider();
    return true;
}

void BCodeImageViewPrivate::loadDeviceImageSettings()
{
    // Puts up a black picture of the size the device would send, so code areas can be shown before
    // a real image arrives. Devices without IMGGWH are left as they are.
    if (!deviceCommand || !deviceCommand->values().isCmdSupported(QStringLiteral("IMGGWH")))
        return;
    int width = 0, height = 0;
    const VXSplit size(
        deviceCommand->values().getOriginalValueString(QStringLiteral("IMGGWH")), false);
    size.toInt(QStringLiteral("W"), width);
    size.toInt(QStringLiteral("H"), height);
    const QStringList stored = VXSettings::instance()
                                   ->value(QStringLiteral("cmd"), QStringLiteral("IMGGET"), QStringLiteral("0,0,0,0,0"))
                                   .toString()
                                   .split(QLatin1Char(','));
    if (stored.size() >= 2) {
        // The second field of the stored setting scales the sensor size: a 1280 by 1024 sensor
        // gives 640 by 512 with ratio 1 and 320 by 256 with ratio 2. Other values, and text that
        // is not a number, keep full size.
        const int ratio = toInt(stored.at(1).toLatin1());
        if (ratio == 1) {
            width /= 2;
            height /= 2;
        } else if (ratio == 2) {
            width /= 4;
            height /= 4;
        }
    }
    m_currImageWidth = width;
    m_currImageHeight = height;
    // qMax guards against a negative size from the device; a size of 0 gives a null image. The
    // current size is stored above, before updateDeviceImageSize, which computes the drawing rates
    // from it.
    QImage black(qMax(0, width), qMax(0, height), QImage::Format_RGB32);
    black.fill(Qt::black);
    m_imageWidget->setImage(black);
    updateDeviceImageSize();
    applyCodeAreas(false);
}

void BCodeImageViewPrivate::refreshToolBar(bool)
{
    // Rebuilds the strip from scratch, as the set of buttons depends on the device and on playing
    // and fullScreen. Callers change those flags first. Without a device or a strip nothing
    // happens, and the code-area tool is left alone too.
    if (!deviceCommand || !m_toolBar)
        return;
    // Old buttons go at once from the strip; deleteLater keeps a clicked one alive until its
    // click handler has returned.
    for (ToolButtonEx *b : m_toolBar->findChildren<ToolButtonEx *>(QString(), Qt::FindDirectChildrenOnly))
        b->setProperty("dropped", true);
    VXUIHelper::clearLayoutWidget(m_toolBar->layout());
    m_playButton = nullptr;
    m_stopButton = nullptr;
    // Disconnected first because this method runs many times and the slot would otherwise be
    // called once per rebuild. applyCodeAreas below thus also runs unconnected, so areas it puts
    // on the picture are not taken for edits by the user.
    disconnect(m_imageWidget, &BCodeImageWidget::roiChanged, this, &BCodeImageViewPrivate::OnROIChanged);
    m_roiTool.clear();
    applyCodeAreas(true);
    const int mode = codeAreaMode();
    // These four modes get a rectangle tool and listen for area changes; in the others m_roiTool
    // stays empty. Modes other than 3 allow one area.
    if (mode == 1 || mode == 3 || mode == 5 || mode == 6) {
        connect(m_imageWidget, &BCodeImageWidget::roiChanged, this, &BCodeImageViewPrivate::OnROIChanged);
        int maxCount = 1;
        if (mode == 3) {
            maxCount = 10;
            const QString stored
                = deviceCommand->values().getOriginalValueString(QStringLiteral("CADMRI"));
            // The limit in mode 3 is the number between the last dash before the first "S" and
            // that "S": for "1-5S" the head is "1-5" and the limit 5. Without an "S" or a dash it
            // stays 10, and text there that is not a number gives 0.
            const int s = stored.indexOf(QLatin1Char('S'));
            if (s >= 0) {
                const QString head = stored.left(s);
                const int dash = head.lastIndexOf(QLatin1Char('-'));
                if (dash >= 0)
                    maxCount = toInt(head.mid(dash + 1).toLatin1());
            }
        }
        QVariantMap tool;
        tool.insert(QStringLiteral("toolId"), mode);
        tool.insert(QStringLiteral("roiType"), QStringLiteral("ROI"));
        tool.insert(QStringLiteral("roiShape"), QStringLiteral("rect"));
        tool.insert(QStringLiteral("enable"), 1);
        tool.insert(QStringLiteral("maxCount"), maxCount);
        m_roiTool = tool;
        m_imageWidget->setRoiTool(tool);
    }

    auto *lay = static_cast<QHBoxLayout *>(m_toolBar->layout());
    const auto add = [&](const char *icon, const char *key, void (BCodeImageViewPrivate::*action)()) {
        ToolButtonEx *b = makeToolButton(icon, key);
        // The buttons must be direct children of the strip, since toolButton() and the marking of
        // dropped buttons look no deeper than that.
        b->setParent(m_toolBar);
        lay->addWidget(b);
        connect(b, &QAbstractButton::clicked, this, action);
        return b;
    };
    // Play or Stop appears only if the device gives a non-empty SCNMTR value and can also deliver
    // images.
    const bool live = !deviceCommand->values().getOriginalValue(QStringLiteral("SCNMTR")).isEmpty()
        && deviceCommand->capabilities().isSupportGetImage();
    static const QStringList triggerModes{QStringLiteral("0"),  QStringLiteral("1"),  QStringLiteral("4"),
                                          QStringLiteral("7"),  QStringLiteral("12"), QStringLiteral("17"),
                                          QStringLiteral("18"), QStringLiteral("19")};
    const bool trigger
        = triggerModes.contains(deviceCommand->values().getValueString(QStringLiteral("SCNMOD")));
    // Saving, image settings and single fetches are offered only while live view is off.
    if (!playing) {
        ToolButtonEx *save = makeToolButton("save", "#IDS_SaveImage");
        save->setParent(m_toolBar);
        lay->addWidget(save);
        connect(save, &QAbstractButton::clicked, this, [this] {
            if (wall)
                wall->saveCheckedImageAs(imageFormat());
        });
    }
    ToolButtonEx *autoSaveButton = makeToolButton("autosave", "#IDS_Auto_Save");
    autoSaveButton->setParent(m_toolBar);
    autoSaveButton->setCheckable(true);
    autoSaveButton->setChecked(autoSave);
    lay->addWidget(autoSaveButton);
    // The choice lives in the member, not in the button, so it survives a rebuild. clicked is
    // emitted for user clicks but not for setChecked above, so restoring the state has no side
    // effect.
    connect(autoSaveButton, &QAbstractButton::clicked, this, [this](bool on) { autoSave = on; });
    ToolButtonEx *actual = makeToolButton("showfit", "#IDS_ShowImage_Original");
    actual->setParent(m_toolBar);
    actual->setCheckable(true);
    lay->addWidget(actual);
    connect(actual, &QAbstractButton::clicked, this, [this](bool on) { m_imageWidget->zoom(on ? 4 : 0); });
    ToolButtonEx *full = fullScreen ? makeToolButton("exitfullscreen", "#IDS_Exit_Fullscreen")
                                    : makeToolButton("fullscreen", "#IDS_ShowImage_Fullscreen");
    full->setParent(m_toolBar);
    lay->addWidget(full);
    connect(full, &QAbstractButton::clicked, this, [this] {
        // The flag is flipped before the signal and the rebuild, so the new button shows the
        // opposite action. The rebuild drops the very button being clicked.
        fullScreen = !fullScreen;
        emit fullScreenRequested(fullScreen);
        refreshToolBar(true);
    });
    if (!playing)
        add("imagesettings", "#IDS_ImageSettings", &BCodeImageViewPrivate::openImageSettings);
    if (live) {
        if (playing)
            m_stopButton = add("stop", "#IDS_Stop", &BCodeImageViewPrivate::stopAction);
        else
            m_playButton = add("play", "#IDS_Play", &BCodeImageViewPrivate::playAction);
    }
    if (!playing)
        add("getimg", "#IDS_GetImage", &BCodeImageViewPrivate::getImage);
    if (trigger)
        add("trg", "#IDS_Trigger", &BCodeImageViewPrivate::triggerAction);
    m_toolBar->setVisible(toolBarExpanded && lay->count() > 0);
    placeToolBar();
    placeCodeAreaTip();
}

void BCodeImageViewPrivate::placeToolBar()
{
    if (!m_toolFrame || !m_toolBar)
        return;
    // 46 pixels are reckoned per button plus 58 for the frame: 7 buttons give 380, centred at x =
    // 310 in a view 1000 wide. A contracted bar is 50 wide, which fails the test above 100 and
    // goes to the right edge at 999 - 10 - 50 = 939. An expanded strip without buttons is 58 wide
    // and goes right too.
    const int w = toolBarExpanded ? 46 * m_toolBar->layout()->count() + 58 : 50;
    m_toolFrame->setFixedWidth(w);
    const int x = w > 100 ? (width() - w) / 2 : rect().right() - 10 - w;
    m_toolFrame->move(x, 10);
    m_toolFrame->raise();
    applyImageInsets();
}

void BCodeImageViewPrivate::applyImageInsets()
{
    // The bar and the code-area tip float over the picture: a fitted picture and its code
    // areas stay clear of both.
    const int gap = 4;
    const QRect image = m_imageWidget->geometry();
    // The frame starts at y 10 and is 50 high, so its bottom() is 59 and the inset 59 + 1 + 4 = 64
    // for a picture widget starting at 0. isHidden asks about the frame itself, so a hidden parent
    // window does not drop the inset.
    const int top = m_toolFrame && !m_toolFrame->isHidden() ? m_toolFrame->geometry().bottom() + 1 + gap - image.top() : 0;
    // In a view 600 high the tip, 30 high, starts at y = 559; the inset is 599 + 1 + 4 - 559 = 45,
    // which leaves 4 free rows above the tip.
    const int bottom = m_codeAreaTip && !m_codeAreaTip->isHidden() ? image.bottom() + 1 + gap - m_codeAreaTip->geometry().top() : 0;
    m_imageWidget->setInsets(top, bottom);
}

void BCodeImageViewPrivate::placeCodeAreaTip()
{
    if (!deviceCommand || !m_codeAreaTip)
        return;
    // The tip belongs to mode 3 and to a user who has not closed it. The insets are recomputed in
    // both branches, since hiding the tip gives space back to the picture.
    if (codeAreaMode() == 3 && codeAreaTipEnabled) {
        m_codeAreaTip->move(rect().right() - 10 - m_codeAreaTip->width(),
                            rect().bottom() - 10 - m_codeAreaTip->height());
        m_codeAreaTip->show();
        m_codeAreaTip->raise();
    } else {
        m_codeAreaTip->hide();
    }
    applyImageInsets();
}

void BCodeImageViewPrivate::placeExposurePanel()
{
    if (!m_exposurePanel)
        return;
    // Leaves 30 pixels free above and below: a view 600 high gives a panel 540 high. qMax keeps
    // the height from going negative in a view lower than 60.
    m_exposurePanel->setFixedHeight(qMax(0, height() - 60));
    m_exposurePanel->move(rect().right() - m_exposurePanel->width(), 30);
}

void BCodeImageViewPrivate::showExposurePanel(bool show)
{
    if (!deviceCommand || !m_exposurePanel)
        return;
    if (!show) {
        m_exposurePanel->hide();
        return;
    }
    placeExposurePanel();
    // The slider is reloaded from the edited value each time it is shown, with its signals blocked
    // so that listeners do not take the update for a user's change.
    const bool blocked = m_exposureSlider->blockSignals(true);
    m_exposureSlider->setValue(
        toInt(deviceCommand->journal().getEditedValue(QStringLiteral("EXPLUM"))));
    m_exposureSlider->blockSignals(blocked);
    m_exposurePanel->show();
    m_exposurePanel->raise();
}

bool BCodeImageViewPrivate::event(QEvent *e)
{
    if (e->type() == QEvent::Resize) {
        // The floating children are in no layout, so a resize has to move them by hand.
        placeToolBar();
        placeCodeAreaTip();
        placePixelReadout();
        placeExposurePanel();
    }
    return QWidget::event(e);
}

// ---- showing images --------------------------------------------------------------------------

namespace {
VXMarkMap imageMarks(const QByteArray &ext, const QByteArray &imageFile)
{
    // Collects up to two entries under one key: the raw extension data and the image file's name.
    // With both empty the map stays empty, so the picture carries no marks.
    QVector<VXMarkInfo> list;
    if (!ext.isEmpty())
        list.append({QStringLiteral("IMGTGT"), QStringLiteral("dataStream"), ext, true});
    if (!imageFile.isEmpty())
        list.append({QStringLiteral("IMGTGT"), QStringLiteral("string"), imageFile, true});
    VXMarkMap marks;
    if (!list.isEmpty())
        marks.insert(QStringLiteral("IMGTGT"), list);
    return marks;
}
} // namespace

void BCodeImageViewPrivate::showImage(const QByteArray &byteDataImage, const QByteArray &byteDataExt,
                                      const QByteArray &imageFile)
{
    if (!m_imageWidget || byteDataImage.isEmpty())
        return;
    QPixmap pixmap;
    pixmap.loadFromData(byteDataImage);
    // The size is stored first because updateDeviceImageSize reads these members.
    m_currImageWidth = pixmap.width();
    m_currImageHeight = pixmap.height();
    updateDeviceImageSize();
    m_imageWidget->setImage(pixmap, imageMarks(byteDataExt, imageFile));
}

void BCodeImageViewPrivate::showImageEx(const QPixmap &image, const QByteArray &byteDataExt,
                                        const QByteArray &imageFile)
{
    // A null picture returns before anything changes, so the last good image and its size stay in
    // place.
    if (!m_imageWidget || image.isNull())
        return;
    m_currImageWidth = image.width();
    m_currImageHeight = image.height();
    updateDeviceImageSize();
    m_imageWidget->setImage(image, imageMarks(byteDataExt, imageFile));
}

void BCodeImageViewPrivate::showImageFromWall(const QByteArray &byteDataImage, const QByteArray &byteDataExt,
                                              const QByteArray &imageFile)
{
    // If the bytes cannot be decoded the pixmap is null and showImageEx keeps the present picture.
    // The code areas are applied afterwards because they have to follow the picture now shown.
    QPixmap pixmap;
    pixmap.loadFromData(byteDataImage);
    showImageEx(pixmap, byteDataExt, imageFile);
    applyCodeAreas(false);
}

void BCodeImageViewPrivate::appendImageEx(const QPixmap &image, const QByteArray &img_data,
                                          const QByteArray &ext_data)
{
    QByteArray command;
    QString f;
    // The header read from the extension data supplies the command name and a text f. With f "0"
    // and a device, areas can be edited unless the command is IMGBGT; with another f the present
    // editability is left unchanged.
    imageExtensionHeader(ext_data, command, f);
    if (f == QLatin1String("0") && deviceCommand) {
        m_imageWidget->setROIEditable(true);
        if (command == "IMGBGT")
            m_imageWidget->setROIEditable(false);
    }
    showImageEx(image, ext_data);
    // The wall takes images that come with their encoded bytes. Its last argument repeats those
    // bytes for f "0" and is empty otherwise.
    if (wall && !img_data.isEmpty())
        wall->appendImage(image, f, img_data, ext_data, f == QLatin1String("0") ? img_data : QByteArray());
}

void BCodeImageViewPrivate::OnImageReceived(bool bResult, const QByteArray &img_data, const QByteArray &ext_data,
                                            const QImage &image)
{
    if (!deviceCommand)
        return;
    if (!bResult) {
        // An answer came, but no picture could be made of it.
        tellImageNotShown();
        return;
    }
    // A good frame re-arms the notice, so a later failure is reported again.
    imageNotShownTold = false;
    appendImageEx(pixmapOfImage(image), img_data, ext_data);
    if (!img_data.isEmpty())
        applyCodeAreas(false);
    autoSaveImage();
}

int BCodeImageViewPrivate::imageFormat() const
{
    if (!deviceCommand)
        return 0;
    const QString v = deviceCommand->values().getThirdValueString(QStringLiteral("IMGFMT"));
    // An absent value counts as MONO. Both the names and the numbers are accepted: "YUV420" and
    // "1" give 1, "2" gives 2, and an unknown name falls to 0 through toInt.
    if (v.isEmpty() || v == QLatin1String("MONO") || v == QLatin1String("0"))
        return 0;
    if (v == QLatin1String("YUV420") || v == QLatin1String("1"))
        return 1;
    return toInt(v.toLatin1());
}

void BCodeImageViewPrivate::updateDeviceImageSize()
{
    int devW = 0, devH = 0;
    if (deviceCommand) {
        const VXSplit size(
            deviceCommand->values().getOriginalValueString(QStringLiteral("IMGGWH")), false);
        size.toInt(QStringLiteral("W"), devW);
        size.toInt(QStringLiteral("H"), devH);
    }
    qCDebug(lcImageView) << "devWidth=" << devW << "devHeight=" << devH
                         << "m_currImageWidth=" << m_currImageWidth
                         << "m_currImageHeight=" << m_currImageHeight;
    // A device that gives no size keeps rate 1.0: dividing by it would publish infinity.
    double rateW = 1.0, rateH = 1.0;
    // The rate is shown size over device size: a picture 640 wide from a device of 1280 gives 0.5.
    // Both rates are published as application properties, so they are shared by the whole process
    // and the latest picture sets them.
    if (devW > 0 && m_currImageWidth != devW)
        rateW = double(m_currImageWidth) / devW;
    if (devH > 0 && m_currImageHeight != devH)
        rateH = double(m_currImageHeight) / devH;
    qCDebug(lcImageView) << "rateW=" << rateW << "rateH=" << rateH;
    qApp->setProperty("penWidthRate", rateW);
    qApp->setProperty("penHeighRate", rateH);
}

void BCodeImageViewPrivate::tellImageNotShown()
{
    int width = 0, height = 0;
    if (deviceCommand) {
        const VXSplit size(
            deviceCommand->values().getOriginalValueString(QStringLiteral("IMGGWH")), false);
        size.toInt(QStringLiteral("W"), width);
        size.toInt(QStringLiteral("H"), height);
    }
    // Speaks up only if the device reports no usable size, and once until the flag is reset. Live
    // frames could otherwise raise a toast for each failed answer.
    if ((width > 0 && height > 0) || imageNotShownTold)
        return;
    imageNotShownTold = true;
    qCDebug(lcImageView) << "image answer without a size: nothing to show";
    VXNotifier::toast(tr_("#IDS_NoImageSize"), 3000, 12);
}

// ---- requests -----------------------------------------------------------------------------------

void BCodeImageViewPrivate::getImage()
{
    // fetchIdle is shared with fetchDecodeImage, so a request made while either fetch is running
    // is dropped, not queued. onFetchDone sets it again.
    if (!fetchIdle || !deviceCommand)
        return;
    VXNotifier::showWaitting(tr_("#IDS_GetImage_ing"), QString());
    fetchIdle = false;
    // The job holds the shared state and the reply holds a guarded pointer, so closing the view in
    // mid-fetch leaves neither with a dangling reference.
    const std::shared_ptr<BCodeImageFetchState> state = m_fetch;
    QPointer<BCodeImageViewPrivate> self(this);
    deviceCommand->queue().processAsync(
        [state](VXDeviceCommandPtr command) { return fetchInto(state, command, false); },
        [self](VXDeviceCommandPtr, QMap<QString, QByteArray> result) {
            // The waiting box was opened for this request, so it has to be closed even if the view
            // is gone.
            if (self)
                self->onFetchDone(false, result);
            else
                VXNotifier::closeWaitting();
        });
}

void BCodeImageViewPrivate::fetchDecodeImage()
{
    if (!fetchIdle || !deviceCommand)
        return;
    // Runs without a waiting box, and only if the stored setting autoSaveImage is "1" and the
    // device supports IMGTGT. That setting is separate from the autoSave member toggled by the
    // strip's button.
    if (VXSettings::localSetting(QStringLiteral("autoSaveImage")) != QLatin1String("1")
        || !deviceCommand->values().isCmdSupported(QStringLiteral("IMGTGT")))
        return;
    fetchIdle = false;
    const std::shared_ptr<BCodeImageFetchState> state = m_fetch;
    QPointer<BCodeImageViewPrivate> self(this);
    deviceCommand->queue().processAsync(
        [state](VXDeviceCommandPtr command) { return fetchInto(state, command, true); },
        [self](VXDeviceCommandPtr, QMap<QString, QByteArray> result) {
            if (self)
                self->onFetchDone(true, result);
        });
}

void BCodeImageViewPrivate::takeLatest(QByteArray &image, QByteArray &ext, QPixmap &pixmap)
{
    QImage picture;
    {
        // The lock covers just the copies, which are cheap because Qt shares the data; the slower
        // conversion to a pixmap happens after it is released.
        QMutexLocker lock(&m_fetch->mutex);
        image = m_fetch->imageData;
        ext = m_fetch->extData;
        picture = m_fetch->image;
    }
    pixmap = QPixmap::fromImage(picture);
}

void BCodeImageViewPrivate::onFetchDone(bool decodeImage, const QMap<QString, QByteArray> &result)
{
    // Set first and for failures too, or one failed fetch would block later ones.
    fetchIdle = true;
    const bool ok = result.contains(QStringLiteral("result")) && toInt(result.value(QStringLiteral("result"))) != 0;
    if (ok) {
        QByteArray image, ext;
        QPixmap pixmap;
        takeLatest(image, ext, pixmap);
        if (decodeImage) {
            qCDebug(lcImageView) << "byteDataExt=" << ext;
            // The area on the picture goes back to the reader; an unchanged one sends nothing.
            const int mode = codeAreaMode();
            // The areas are read and sent before appendImageEx replaces the picture they were
            // drawn on.
            const QVariant shown = m_imageWidget->roiInfos();
            if (deviceCommand && shown.isValid() && (mode == 1 || mode == 3 || mode == 5 || mode == 6)) {
                const QVariant value = roiForDevice(mode, shown);
                if (value.isValid())
                    deviceCommand->images().setROIData(mode, value);
            }
            appendImageEx(pixmap, image, ext);
            saveDecodeImage(ext);
        } else {
            appendImageEx(pixmap, image, ext);
            if (!image.isEmpty()) {
                applyCodeAreas(false);
                autoSaveImage();
            } else {
                // The user asked for this image, so the notice is re-armed and may appear even if
                // it was shown before.
                imageNotShownTold = false;
                tellImageNotShown();
            }
        }
    }
    if (!decodeImage)
        VXNotifier::closeWaitting();
}

// ---- live controls ---------------------------------------------------------------------------------

void BCodeImageViewPrivate::OnSlotBarcodeImageWidgetMonitor(bool bMonitor, bool bMonitorFlag)
{
    // Both flags are stored before the rebuild, which picks Stop or Play from playing.
    playing = bMonitor;
    monitorFlag = bMonitorFlag;
    refreshToolBar(true);
    if (bMonitor && bMonitorFlag && deviceCommand
        && deviceCommand->values().isCmdSupported(QStringLiteral("EXPLUM"))) {
        // The exposure slider appears when both flags are set, EXPLUM is supported and EXPLEN is
        // empty or "1"; every other case falls through and hides it.
        const QString len = deviceCommand->journal().getEditedValueString(QStringLiteral("EXPLEN"));
        if (len.isEmpty() || len == QLatin1String("1")) {
            showExposurePanel(true);
            return;
        }
    }
    if (deviceCommand)
        showExposurePanel(false);
}

void BCodeImageViewPrivate::playAction()
{
    // Set before the rebuild so that Stop replaces Play. The notice is re-armed as well, so each
    // live run may report a missing size once.
    playing = true;
    imageNotShownTold = false;
    refreshToolBar(true);
    if (deviceCommand) {
        deviceCommand->queue().startImageFetching();
        emit OnSignalBarcodeImageWidgetPlay(true);
    }
}

void BCodeImageViewPrivate::stopAction()
{
    playing = false;
    refreshToolBar(true);
    if (deviceCommand) {
        deviceCommand->queue().stopImageFetching();
        emit OnSignalBarcodeImageWidgetPlay(false);
    }
}

void BCodeImageViewPrivate::triggerAction()
{
    // Sent with an empty handler: nothing here waits for the answer.
    if (deviceCommand)
        deviceCommand->queue().queueCmds(QStringLiteral("SCNTRG"), QByteArrayLiteral("1"), QLatin1Char('@'), 0,
                                         VXRequestHandler());
}

void BCodeImageViewPrivate::fullScreenStateChanged(bool state)
{
    // Reached when the host itself changes state. The flag is aligned and the request passed on;
    // the outer widget ignores it if it is already in that state.
    fullScreen = state;
    emit fullScreenRequested(state);
    refreshToolBar(true);
}

void BCodeImageViewPrivate::createLuminanceSlider()
{
    if (!deviceCommand || m_exposurePanel)
        return;
    m_exposurePanel = new QWidget(this);
    m_exposurePanel->setObjectName(QStringLiteral("exposurePanel"));
    m_exposurePanel->setFixedWidth(20);
    m_exposurePanel->setAttribute(Qt::WA_TranslucentBackground);
    m_exposurePanel->setWindowOpacity(0.5);
    auto *lay = new QVBoxLayout(m_exposurePanel);
    lay->setContentsMargins(0, 0, 0, 0);
    m_exposureSlider = new SliderEx(m_exposurePanel);
    m_exposureSlider->setObjectName(QStringLiteral("exposureSlider"));
    m_exposureSlider->setOrientation(Qt::Vertical);
    m_exposureSlider->setSingleStep(1);
    lay->addWidget(m_exposureSlider);
    // The range is the first and last number after splitting at "|" and then at "-": "1-100" gives
    // 1 to 100, and "0|5-20" gives 0 to 20. If either is not a number, or they are in the wrong
    // order, the slider keeps the range it had.
    QStringList parts;
    for (const QString &piece : deviceCommand->values()
                                    .getOriginalValueString(QStringLiteral("EXPLUM"))
                                    .split(QLatin1Char('|')))
        parts += piece.split(QLatin1Char('-'));
    if (parts.size() >= 2) {
        bool okLow = false, okHigh = false;
        const int low = parts.first().trimmed().toInt(&okLow), high = parts.last().trimmed().toInt(&okHigh);
        if (okLow && okHigh && low <= high)
            m_exposureSlider->setRange(low, high);
    }
    const bool blocked = m_exposureSlider->blockSignals(true);
    // Follows setRange on purpose, since a slider clamps its value to the range in force.
    m_exposureSlider->setValue(
        toInt(deviceCommand->journal().getEditedValue(QStringLiteral("EXPLUM"))));
    m_exposureSlider->blockSignals(blocked);
    m_exposurePanel->hide();
    m_exposurePanel->installEventFilter(this);
    // Tied to the release, so a drag sends one value at its end instead of one per step.
    connect(m_exposureSlider, &QSlider::sliderReleased, this, &BCodeImageViewPrivate::sendLuminance);
}

void BCodeImageViewPrivate::sendLuminance()
{
    if (!deviceCommand || !m_exposureSlider)
        return;
    // The value goes out through the edits interface as a one-entry list, after loadPropertyInfos
    // has been given that list; the trigger, by contrast, goes straight to the queue.
    ChangedCmdInfo info;
    info.cmd = QStringLiteral("EXPLUM");
    info.value = m_exposureSlider->value();
    QVector<ChangedCmdInfo> list{info};
    deviceCommand->pages().loadPropertyInfos(list);
    _struResultUserDatas callbacks;
    deviceCommand->edits().setCmdValues(list, callbacks);
}

void BCodeImageViewPrivate::openImageSettings()
{
    // init must come before exec, which blocks in its own event loop until the dialog closes; the
    // dialog can therefore live on the stack.
    GetImageSettingDlg dlg(deviceCommand, VXHostWindow::currentWidget());
    dlg.init();
    dlg.exec();
}

void BCodeImageViewPrivate::OnCmdChanged(const QStringList &, bool) {}
