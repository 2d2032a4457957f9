/*
 * Shows one picture with its result marks, a line of timings and pixel values below it, and a
 * floating toolbar. appendImage numbers each image and decodes it on a pool thread; finishDecode
 * hands the results on in that order, to the wall and to the image widget. Only decode runs off
 * the widget's own thread, so the pending map needs no lock while the shared frame buffers do. The
 * last image's bytes, marks and statistics are remembered so that a change of settings can draw it
 * again. init sets up labels, wall and toolbar, and may run again with another wall.
 */
#include "visionimageviewprivate.h"

#include "playtoolbutton.h"
#include "toolbuttonex.h"
#include "visionimagesettingdlg.h"
#include "visionimagewall.h"
#include "visionlogging.h"
#include "vxdevicecommand.h"
#include "vximage.h"
#include "vxi18nutil.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "vxvisionsettings.h"

#include <QEvent>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutex>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

using DecodedPair = QPair<QImage, QImage>;

constexpr int kThumbnailSize = 200;

// Frames of one size follow each other: a picture is decoded into the pixels of one no longer
// shown (only this list holds it), rather than into fresh pages that are mapped and faulted in
// one by one on every frame. Two: the one shown and the one before it.
class FrameBuffers
{
public:
    QImage take()
    {
        QMutexLocker lock(&m_mutex);
        for (int i = 0; i < m_kept.size(); ++i) {
            // isDetached is true when this list holds the only reference. A picture still shown or
            // waiting to be shown shares its pixels and is passed over, as decoding into it would
            // reuse pixels still needed.
            if (m_kept.at(i).isDetached())
                return m_kept.takeAt(i);
        }
        return QImage();
    }
    void keep(const QImage &image)
    {
        QMutexLocker lock(&m_mutex);
        m_kept.prepend(image);
        while (m_kept.size() > 2)
            m_kept.removeLast();
    }

private:
    QMutex m_mutex;
    QList<QImage> m_kept;
};

FrameBuffers &frameBuffers()
{
    static FrameBuffers buffers;
    return buffers;
}

// Runs on a pool thread, where Qt's smooth scaling of a large picture cannot spread over the
// pool and takes as long as the decode: a large picture is first sampled down to four times
// the thumbnail, then smoothed.
DecodedPair decode(const QByteArray &bytes)
{
    // JPEG and plain bitmaps decode straight into the picture; the rest is the reader's.
    QImage spare = frameBuffers().take();
    const QImage image = decodeImageFile(bytes, &spare);
    // Kept here while it is also on its way to the screen; take does not hand it out until those
    // other copies are gone.
    if (!image.isNull())
        frameBuffers().keep(image);
    QImage thumbnail;
    if (!image.isNull()) {
        const QSize sampled = image.size().scaled(4 * kThumbnailSize, 4 * kThumbnailSize, Qt::KeepAspectRatio);
        // A 4000x3000 picture has a sampled size of 800x600 and is wider than 1600, so it is cut
        // to 800x600 the fast way and then smoothed to 200x150. At 1600x1200 the width is not
        // above the limit, and the smoothing works on the full picture.
        const QImage source = image.width() > sampled.width() * 2
            ? image.scaled(sampled, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            : image;
        thumbnail = source.scaled(kThumbnailSize, kThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // Both are null when decoding failed, which applyDecoded takes as the sign to fall back to the
    // bytes.
    return {image, thumbnail};
}

using VXText::tr_;

} // namespace

VisionImageViewPrivate::VisionImageViewPrivate(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_imageWidget = new VisionImageWidget(this);
    m_imageWidget->setObjectName(QStringLiteral("imageWidget"));
    m_imageWidget->setStyleSheet(QStringLiteral("border:none;"));
    layout->addWidget(m_imageWidget, 1);
}

VisionImageViewPrivate::~VisionImageViewPrivate()
{
    qCDebug(lcVision) << "VisionImageViewPrivate::~VisionImageViewPrivate";
    // The image widget outlives this body (its parent deletes it later) and still signals as it
    // goes: nothing of that may reach members already gone.
    disconnect(m_imageWidget, nullptr, this, nullptr);
    delete m_toolbar;
}

void VisionImageViewPrivate::init(bool withToolbar, VisionImageWall *wall)
{
    // Built on the first call only. A later init finds the label and leaves the bar alone, so none
    // of its signals is connected twice.
    if (!m_statisticsLabel) {
        auto *bar = new QWidget(this);
        bar->setObjectName(QStringLiteral("infoBar"));
        bar->setFixedHeight(40);
        bar->setStyleSheet(QStringLiteral(".QWidget{background-color:#000000;}"));
        auto *row = new QHBoxLayout(bar);
        row->setContentsMargins(5, 0, 5, 0);
        row->setSpacing(5);
        m_statisticsLabel = new QLabel(bar);
        m_statisticsLabel->setObjectName(QStringLiteral("labStatistics"));
        m_statisticsLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_pixelLabel = new QLabel(bar);
        m_pixelLabel->setObjectName(QStringLiteral("labPixel"));
        m_pixelLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_colorFormat = VXVisionSettings::instance()->colorFormat();
        for (QLabel *l : {m_statisticsLabel, m_pixelLabel}) {
            l->setTextFormat(Qt::PlainText);
            l->setStyleSheet(QStringLiteral("font-size:14px; color:#ffffff;"));
        }
        row->addWidget(m_statisticsLabel, 1);
        row->addWidget(m_pixelLabel);
        layout()->addWidget(bar);
        connect(m_imageWidget, &VisionImageWidget::hoverMoveEvent, this, &VisionImageViewPrivate::showPixelInfo);
        // Messages of type 1 and 2 replace the timings in the label until the statistics are next
        // updated; other types are ignored.
        connect(m_imageWidget, &VisionImageWidget::msgNotified, this, [this](int type, const QVariant &message) {
            if (type == 1 || type == 2)
                m_statisticsLabel->setText(message.toString());
        });
    }
    // The old wall is unhooked before another takes its place, otherwise clicks on it would still
    // change the picture. Passing the same wall again changes nothing, which avoids a double
    // connection.
    if (wall != m_wall) {
        if (m_wall)
            disconnect(m_wall, nullptr, this, nullptr);
        m_wall = wall;
        // A click arrives as image bytes. qOverload picks the showImage that takes them with
        // statistics, which also makes the clicked image the one redrawn after a settings change.
        if (wall)
            connect(wall, &VisionImageWall::imageClicked, this,
                    qOverload<QByteArray, QByteArray, QMap<QString, QString>>(&VisionImageViewPrivate::showImage));
    }
    if (withToolbar && !m_toolbar) {
        m_toolbar = new QWidget(this);
        m_toolbar->setObjectName(QStringLiteral("imageToolbar"));
        // It floats over the picture, in no layout.
        m_toolbar->setProperty("vxFloating", true);
        m_toolbar->setFixedHeight(50);
        m_toolbar->setAttribute(Qt::WA_StyledBackground);
        m_toolbar->setStyleSheet(QStringLiteral(
            ".QWidget{background-color:rgba(57,58,60,200); border-radius:3px;}QAbstractButton{background:none; "
            "border:none;}QAbstractButton:hover{background:rgba(240, 240, 240, 30);}"));
        auto *row = new QHBoxLayout(m_toolbar);
        row->setContentsMargins(5, 0, 5, 0);
        row->setSpacing(6);
        row->setAlignment(Qt::AlignLeft);
        m_contractButton = createPlayToolButton(QStringLiteral("contract0.png"), QStringLiteral("contract1.png"),
                                                QStringLiteral("contract1.png"), tr_("#IDS_Contract"));
        m_contractButton->setObjectName(QStringLiteral("btnContract"));
        m_expandButton = createPlayToolButton(QStringLiteral("expand0.png"), QStringLiteral("expand1.png"),
                                              QStringLiteral("expand1.png"), tr_("#IDS_Expand"));
        m_expandButton->setObjectName(QStringLiteral("btnExpand"));
        m_expandButton->hide();
        m_buttonStrip = new QWidget(m_toolbar);
        m_buttonStrip->setObjectName(QStringLiteral("buttonStrip"));
        m_buttonStrip->setAttribute(Qt::WA_StyledBackground);
        m_buttonStrip->setStyleSheet(QStringLiteral(
            ".QWidget{background-color:transparent;border:1px solid #ffffff; border-width:0px 0px 0px 1px; "
            "border-radius:0px;}QAbstractButton:checked{background:rgba(240, 240, 240, 30);}"));
        auto *strip = new QHBoxLayout(m_buttonStrip);
        strip->setContentsMargins(8, 0, 0, 0);
        strip->setSpacing(6);
        row->addWidget(m_contractButton);
        row->addWidget(m_expandButton);
        row->addWidget(m_buttonStrip);
        connect(m_expandButton, &QAbstractButton::clicked, this, [this] {
            m_expanded = true;
            m_contractButton->show();
            m_expandButton->hide();
            m_buttonStrip->show();
            placeToolbar();
        });
        connect(m_contractButton, &QAbstractButton::clicked, this, [this] {
            m_expanded = false;
            m_contractButton->hide();
            m_expandButton->show();
            m_buttonStrip->hide();
            placeToolbar();
        });
        placeToolbar();
    }
    clear();
}

VXDeviceCommand *VisionImageViewPrivate::deviceCommand() const { return m_deviceCommand.data(); }

void VisionImageViewPrivate::setDeviceCommand(VXDeviceCommand *command)
{
    m_deviceCommand = command;
}

void VisionImageViewPrivate::placeToolbar()
{
    if (!m_toolbar || !m_buttonStrip)
        return;
    // Without a device command the toolbar stays hidden, though it is still sized and placed.
    m_toolbar->setVisible(!m_deviceCommand.isNull());
    // Four buttons give 46 * 4 + 58 = 242 pixels; contracted, 50 are left for the single expand
    // button.
    const int width = m_expanded ? 46 * m_buttonStrip->layout()->count() + 58 : 50;
    m_toolbar->setFixedWidth(width);
    const QRect r = rect();
    // A wide toolbar is centred, a narrow one sits near the right edge. In a view 1000 pixels
    // wide, a toolbar of 242 starts at x 379 and one of 50 at x 939, as QRect::right() is 999
    // there.
    const int x = width > 100 ? r.left() + (r.width() - width) / 2 : r.right() - 10 - width;
    m_toolbar->move(x, 10);
    m_toolbar->raise();
}

void VisionImageViewPrivate::rebuildToolbar()
{
    if (!m_deviceCommand || !m_buttonStrip)
        return;
    // The strip is emptied first, as this runs on each setDevice call that brings a command and
    // would otherwise add another four buttons every time.
    VXUIHelper::clearLayoutWidget(m_buttonStrip->layout());
    auto *settings = createPlayToolButton(QStringLiteral("imagesettings0.png"), QStringLiteral("imagesettings1.png"),
                                          QStringLiteral("imagesettings1.png"), tr_("#IDS_ResultDisplaySettings"));
    settings->setObjectName(QStringLiteral("btnImageSettings"));
    connect(settings, &QAbstractButton::clicked, this, &VisionImageViewPrivate::onSettingsButton);
    auto *fit = createPlayToolButton(QStringLiteral("showfit0.png"), QStringLiteral("showfit1.png"),
                                     QStringLiteral("showfit1.png"), tr_("#IDS_ShowImage_Original"));
    fit->setObjectName(QStringLiteral("btnActualSize"));
    fit->setCheckable(true);
    connect(fit, &QAbstractButton::clicked, this, [this](bool on) { m_imageWidget->zoom(on ? 4 : 0); });
    auto *save = createPlayToolButton(QStringLiteral("save0.png"), QStringLiteral("save1.png"),
                                      QStringLiteral("save1.png"), tr_("#IDS_SaveImage"));
    save->setObjectName(QStringLiteral("btnSaveImage"));
    connect(save, &QAbstractButton::clicked, this, [this] {
        // Saving works on the wall's checked place, so without a wall the button does nothing.
        if (m_wall)
            m_wall->saveCurrentImage();
    });
    auto *get = createPlayToolButton(QStringLiteral("getimg0.png"), QStringLiteral("getimg1.png"),
                                     QStringLiteral("getimg1.png"), tr_("#IDS_GetImage"));
    get->setObjectName(QStringLiteral("btnGetImage"));
    connect(get, &QAbstractButton::clicked, this, &VisionImageViewPrivate::updateImage);
    for (QWidget *b : {static_cast<QWidget *>(settings), static_cast<QWidget *>(fit), static_cast<QWidget *>(save),
                       static_cast<QWidget *>(get)})
        m_buttonStrip->layout()->addWidget(b);
    m_buttonStrip->setVisible(m_expanded && m_buttonStrip->layout()->count() > 0);
    placeToolbar();
}

void VisionImageViewPrivate::onSettingsButton()
{
    // settingsDialog, when set, stands in for the modal dialog and gives the same yes or no
    // answer.
    const bool accepted = settingsDialog ? settingsDialog(this) : [this] {
        VisionImageSettingDlg dialog(this);
        return dialog.exec() == QDialog::Accepted;
    }();
    if (!accepted)
        return;
    const QString format = VXVisionSettings::instance()->colorFormat();
    // The pixel label may still hold a reading in the old format, so it goes back to dashes until
    // the next hover event.
    if (format != m_colorFormat) {
        m_colorFormat = format;
        resetPixelInfo();
    }
    // The image is drawn again from its bytes so that the new settings apply. showImage assigns
    // these same members, which works because it takes its arguments by value.
    if (!m_lastImageData.isEmpty())
        showImage(m_lastImageData, m_lastExtData, m_lastStatistics);
}

bool VisionImageViewPrivate::event(QEvent *event)
{
    if (event->type() == QEvent::Resize)
        placeToolbar();
    return QWidget::event(event);
}

const QString VisionImageViewPrivate::kJudgmentId = QStringLiteral("9999");

VXMarkInfoMap VisionImageViewPrivate::marksFor(const QByteArray &ext, const Statistics &statistics)
{
    VXMarkInfoMap marks;
    VisionMarkKit::parseResultElements(ext, marks);
    // A missing CurStat reads as -1 and adds no verdict, while text that is not a number becomes 0
    // and does add one. With CurStat "1" the elements parsed from ext are joined by a judgment
    // mark with the value 1.
    const int state = statistics.value(QStringLiteral("CurStat"), QStringLiteral("-1")).toInt();
    // The reference image (999) is no inspection: it carries no verdict.
    if (state != -1 && state != kReferenceState)
        marks.insert(kJudgmentId,
                     {VXMarkInfo{QStringLiteral("result"), QStringLiteral("judgment"), QByteArray::number(state), true}});
    return marks;
}

void VisionImageViewPrivate::appendImage(QString img_type, QByteArray img_data, QByteArray ext_data, int st)
{
    Statistics statistics;
    // -1 stands for no state: the key is left out, and marksFor then adds no verdict.
    if (st != -1)
        statistics.insert(QStringLiteral("CurStat"), QString::number(st));
    appendImage(img_type, img_data, ext_data, statistics);
}

void VisionImageViewPrivate::appendImage(QString img_type, QByteArray img_data, QByteArray ext_data,
                                         QMap<QString, QString> statistics)
{
    // Remembered and shown in the label at once, before decoding, so the label can run ahead of
    // the picture.
    m_lastImageData = img_data;
    m_lastExtData = ext_data;
    m_lastStatistics = statistics;
    updateStatistics(statistics);
    const quint64 sequence = m_nextSequence++;
    Decoded &slot = m_pending[sequence];
    slot.type = img_type;
    slot.data = img_data;
    slot.ext = ext_data;
    slot.raw = img_type == QLatin1String("0") ? img_data : QByteArray();
    slot.statistics = statistics;
    auto *watcher = new QFutureWatcher<DecodedPair>(this);
    QPointer<VisionImageViewPrivate> self(this);
    // With this widget as context the handler runs on the widget's thread, which is why it can
    // change m_pending without a lock.
    connect(watcher, &QFutureWatcher<DecodedPair>::finished, this, [self, watcher, sequence] {
        watcher->deleteLater();
        if (!self)
            return;
        const auto it = self->m_pending.find(sequence);
        if (it == self->m_pending.end())
            return;
        const DecodedPair result = watcher->result();
        it->image = result.first;
        it->thumbnail = result.second;
        // Set for a failed decode as well; otherwise that entry would hold back every later image.
        it->done = true;
        self->finishDecode(sequence);
    });
    // The future is set after the connection is made, or the end of a very quick decode could be
    // missed. The task holds its own shared copy of the bytes and touches no member, so it may
    // outlive the widget.
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), decode, img_data));
}

void VisionImageViewPrivate::finishDecode(quint64)
{
    // Shown in the order appended: a later image that decoded first waits for the earlier.
    while (!m_pending.isEmpty() && m_pending.first().done) {
        const quint64 sequence = m_pending.firstKey();
        const Decoded d = m_pending.take(sequence);
        applyDecoded(d);
        emit imageShown(sequence);
    }
}

void VisionImageViewPrivate::applyDecoded(const Decoded &d)
{
    if (!d.image.isNull()) {
        if (m_wall && !d.data.isEmpty())
            m_wall->appendDecodedImage(d.type, d.data, d.image, d.thumbnail, d.ext, d.raw, d.statistics);
        showImage(d.image, d.ext, d.statistics);
    } else {
        // Decoding failed, so both receivers get the bytes instead, and the wall makes its own
        // attempt at decoding them.
        showImage(d.data, d.ext, d.statistics);
        if (m_wall && !d.data.isEmpty())
            m_wall->appendImage(d.type, d.data, d.ext, d.raw, d.statistics);
    }
}

void VisionImageViewPrivate::showImage(const QImage &image, const QByteArray &ext, const Statistics &statistics)
{
    if (!m_imageWidget || image.isNull())
        return;
    m_imageWidget->setImage(image, marksFor(ext, statistics));
}

void VisionImageViewPrivate::showImage(QByteArray byteDataImage, QByteArray byteDataExt,
                                       QMap<QString, QString> statistics)
{
    if (!m_imageWidget)
        return;
    // Empty bytes, as sent for an empty wall place, are stored too, so a settings change then has
    // nothing to redraw.
    m_lastImageData = byteDataImage;
    m_lastExtData = byteDataExt;
    m_lastStatistics = statistics;
    m_imageWidget->setImageData(byteDataImage, marksFor(byteDataExt, statistics));
    updateStatistics(statistics);
}

void VisionImageViewPrivate::showImage(QByteArray byteDataImage, QByteArray byteDataExt)
{
    showImage(byteDataImage, byteDataExt, Statistics());
}

void VisionImageViewPrivate::showExtInfo(QByteArray byteDataExt, QMap<QString, QString> statistics)
{
    // Only the marks change. The remembered data stays as it was, so a settings change brings back
    // the marks of the last image.
    m_imageWidget->showResult(marksFor(byteDataExt, statistics));
}

void VisionImageViewPrivate::updateStatistics(const Statistics &statistics)
{
    if (!m_statisticsLabel)
        return;
    static const QPair<const char *, const char *> parts[] = {{"CurTime", "#IDS_Stat_CurTime"},
                                                              {"AlgTime", "#IDS_Stat_AlgTime"},
                                                              {"ToolTime", "#IDS_Stat_ToolTime"},
                                                              {"RefTime", "#IDS_Stat_BechmarkTime"}};
    QStringList texts;
    for (const auto &part : parts) {
        const auto it = statistics.constFind(QLatin1String(part.first));
        // Missing timings are left out: with CurTime 12 and ToolTime 5 the line has two parts,
        // ending in 12ms and 5ms, in the order of the table.
        if (it != statistics.constEnd())
            texts << QStringLiteral("%1: %2ms").arg(tr_(part.second), it.value());
    }
    m_statisticsLabel->setText(texts.join(QStringLiteral("  ")));
}

void VisionImageViewPrivate::showPixelInfo(const QPointF &pt, const QColor &color)
{
    const QString position = QStringLiteral("X:%1  Y:%2").arg(qRound(pt.x())).arg(qRound(pt.y()));
    // Whatever is not HSV is shown as RGB. QColor gives a hue of -1 for greys, and the label shows
    // it like that.
    const QString colour = m_colorFormat == QLatin1String("HSV")
        ? QStringLiteral("H:%1  S:%2  V:%3").arg(color.hue()).arg(color.saturation()).arg(color.value())
        : QStringLiteral("R:%1  G:%2  B:%3").arg(color.red()).arg(color.green()).arg(color.blue());
    m_pixelLabel->setText(QStringLiteral("%1  %2").arg(position, colour));
}

void VisionImageViewPrivate::resetPixelInfo()
{
    if (!m_pixelLabel)
        return;
    const QString colour = m_colorFormat == QLatin1String("HSV") ? QStringLiteral("H:-  S:-  V:-")
                                                                  : QStringLiteral("R:-  G:-  B:-");
    m_pixelLabel->setText(QStringLiteral("%1  %2").arg(QStringLiteral("X:-  Y:-"), colour));
}

void VisionImageViewPrivate::clear()
{
    m_imageWidget->clearImage();
    // With the bytes gone, a later settings change does not bring the old picture back.
    m_lastImageData.clear();
    m_lastExtData.clear();
    m_lastStatistics.clear();
    if (m_wall)
        m_wall->clear();
    if (m_statisticsLabel)
        m_statisticsLabel->clear();
    resetPixelInfo();
}
