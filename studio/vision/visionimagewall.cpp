/*
 * Shows recent images as a column of four checkable places, newest first, with an optional
 * reference image that takes the top place. The wall owns its entries and the places only borrow
 * pointers to them, so code that deletes or reorders entries also has to refresh or empty the
 * places. refresh hands out the numbers and checks a place without sending imageClicked;
 * emitChecked and the event filter send it, with the bytes, marks and statistics of a place.
 */
#include "visionimagewall.h"

#include "toastlabel.h"
#include "visionwallitem.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "wallimageentry.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QFile>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
constexpr int kThumb = 200;

QMap<QString, QString> referenceStatistics()
{
    return {{QStringLiteral("CurStat"), QStringLiteral("999")}};
}
} // namespace

VisionImageWall::VisionImageWall(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFrameShadow(QFrame::Plain);
    m_scroll->setAlignment(Qt::AlignLeft);
    m_scroll->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical {background:transparent; width:6px; margin: 0px 0px 2px 0px;}"
        "QScrollBar::handle:vertical {background: rgb(195, 195, 195); min-height: 20px; border-radius: 3px;}"
        "QScrollBar::handle:vertical:hover {background:rgba(0,0,0,30%);}"
        "QScrollBar::add-line:vertical {height: 0px; subcontrol-position: bottom; subcontrol-origin: margin;}"
        "QScrollBar::sub-line:vertical {height: 0px; subcontrol-position: top; subcontrol-origin: margin;}"));
    layout->addWidget(m_scroll);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("imageWallWidget"));
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);
    m_scroll->setWidget(m_content);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    for (const char *name : {"4", "3", "2", "1"}) {
        auto *button = new VisionWallItem(m_content);
        button->setObjectName(QLatin1String(name));
        button->setContentsMargins(10, 10, 10, 10);
        button->setStyleSheet(
            QStringLiteral("QPushButton{border-radius:0px; border:1px solid #FFFFFF; background-color:rgba(0, 0, 0, 230);}"
                           "QPushButton:hover{background-color:qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                           "stop:0 #646464, stop:1 #525252);}"
                           "QPushButton:checked{background-color:rgb(12, 52, 132);}"));
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        button->setCheckable(true);
        button->setToolTip(tr_("#IDS_WallImage_Tips"));
        group->addButton(button);
        button->installEventFilter(this);
        m_contentLayout->addWidget(button);
        m_buttons.append(button);
    }
    // Lives as long as the wall and has no picture until loadReference fills it, so refresh can
    // show it without a null check.
    m_reference = new WallImageEntry;
    m_reference->type = QStringLiteral("1");
    m_reference->statistics = referenceStatistics();
}

VisionImageWall::~VisionImageWall()
{
    qDeleteAll(m_entries);
    m_entries.clear();
    m_referenceShown = false;
    for (VisionWallItem *b : qAsConst(m_buttons))
        b->show(nullptr, -1);
    delete m_reference;
}

void VisionImageWall::appendImage(const QString &type, const QByteArray &data, const QByteArray &ext,
                                  const QByteArray &raw, const QMap<QString, QString> &statistics)
{
    QImage image;
    image.loadFromData(data);
    QImage thumbnail;
    // An image that cannot be decoded still enters the wall, with size 0 and no thumbnail; its
    // bytes can still be saved.
    if (!image.isNull())
        thumbnail = image.scaled(kThumb, kThumb, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    appendDecodedImage(type, data, image, thumbnail, ext, raw, statistics);
}

bool VisionImageWall::appendDecodedImage(const QString &type, const QByteArray &data, const QImage &image,
                                         const QImage &thumbnail, const QByteArray &ext, const QByteArray &raw,
                                         const QMap<QString, QString> &statistics)
{
    // The oldest entry goes before the new one comes in. A place may still point to it, so the
    // refresh below must not be skipped.
    if (m_entries.size() >= Places)
        delete m_entries.takeLast();
    auto *entry = new WallImageEntry;
    entry->type = type;
    entry->data = data;
    entry->ext = ext;
    entry->raw = raw;
    entry->statistics = statistics;
    entry->width = image.width();
    entry->height = image.height();
    entry->thumbnail = QPixmap::fromImage(thumbnail);
    m_entries.prepend(entry);
    // Runs from 1 to CycleLength and starts over. The numbers go on without a jump there only if
    // CycleLength is a multiple of both place counts used in refresh.
    if (++m_cycleCounter > CycleLength)
        m_cycleCounter = 1;
    refresh(m_referenceShown ? 1 : 0);
    return true;
}

void VisionImageWall::refresh(int checkedIndex)
{
    for (VisionWallItem *b : qAsConst(m_buttons))
        b->show(nullptr, -1);
    int places = Places;
    int first = 0;
    if (m_referenceShown) {
        m_buttons.at(0)->show(m_reference, -1);
        places = Places - 1;
        first = 1;
    }
    // Numbers count down from the newest: with four places and a counter of 6 they are 2, 1, 4, 3.
    // The next image makes them 3, 2, 1, 4, so the earlier ones keep theirs. With the reference
    // shown and three places left, a counter of 6 gives 3, 2, 1.
    int n = m_cycleCounter % places;
    // With the reference shown the oldest entry may find no place, but it stays in the list and
    // comes back when the reference is hidden.
    for (int i = 0; i < m_entries.size() && first + i < m_buttons.size(); ++i) {
        const int number = n == 0 ? places : n;
        m_buttons.at(first + i)->show(m_entries.at(i), number);
        n = number - 1;
    }
    if (checkedIndex >= 0 && checkedIndex < m_buttons.size())
        m_buttons.at(checkedIndex)->setChecked(true);
}

void VisionImageWall::emitChecked()
{
    for (VisionWallItem *b : qAsConst(m_buttons)) {
        if (!b->isChecked())
            continue;
        // An empty checked place is announced too, with empty arrays, just as a click on it would
        // be.
        if (const WallImageEntry *e = b->entry())
            emit imageClicked(e->data, e->ext, e->statistics);
        else
            emit imageClicked(QByteArray(), QByteArray(), {});
        return;
    }
}

void VisionImageWall::clear()
{
    // The places let go before the entries are deleted. No signal is sent, and the counter and
    // m_referenceShown stay, so the next refresh goes on from there.
    for (VisionWallItem *b : qAsConst(m_buttons))
        b->show(nullptr, -1);
    qDeleteAll(m_entries);
    m_entries.clear();
}

void VisionImageWall::clearRecentImages()
{
    qDeleteAll(m_entries);
    m_entries.clear();
    // Unlike clear, this keeps a shown reference in its place, then checks the top place and
    // announces it.
    refresh(0);
    emitChecked();
}

void VisionImageWall::resetReference()
{
    m_reference->reset();
}

void VisionImageWall::loadReference(const QString &path)
{
    resetReference();
    m_reference->type = QStringLiteral("1");
    m_reference->statistics = referenceStatistics();
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
        m_reference->data = file.readAll();
        QPixmap pixmap;
        // A file that is not a readable picture keeps its bytes but gets no size or thumbnail; one
        // that cannot be opened leaves the data empty.
        if (!m_reference->data.isEmpty() && pixmap.loadFromData(m_reference->data)) {
            m_reference->width = pixmap.width();
            m_reference->height = pixmap.height();
            m_reference->thumbnail = pixmap.scaled(kThumb, kThumb, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
    }
    setReferenceVisible(m_referenceShown);
}

void VisionImageWall::setReferenceVisible(bool shown)
{
    m_referenceShown = shown;
    // An empty reference place would blank the picture the user works on: the newest image
    // stays shown then.
    const bool referenceImage = m_reference && !m_reference->data.isEmpty();
    // Index 1 is the newest image, below the empty reference place; in the other cases the top
    // place is checked.
    refresh(shown && !referenceImage && !m_entries.isEmpty() ? 1 : 0);
    emitChecked();
}

void VisionImageWall::clearReference()
{
    setReferenceVisible(false);
    resetReference();
}

void VisionImageWall::saveCurrentImage()
{
    const WallImageEntry *entry = nullptr;
    for (VisionWallItem *b : qAsConst(m_buttons))
        if (b->isChecked()) {
            entry = b->entry();
            break;
        }
    if (!entry || (entry->raw.isEmpty() && entry->data.isEmpty()))
        return;
    // Type "0" is saved from its raw bytes, other types from data, with a suffix worked out from
    // those bytes.
    const bool raw = entry->type == QLatin1String("0");
    QString suffix = raw ? QStringLiteral("raw") : VXUIHelper::imageTypeOf(entry->data);
    if (suffix.isEmpty())
        suffix = QStringLiteral("dat");
    const QString name = QStringLiteral("Image_%1.%2")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HH-mm-ss.zzz")), suffix);
    // The filter lists the upper-case pattern too: file systems here tell them apart.
    const QString filter = QStringLiteral("Image (*.%1 *.%2)").arg(suffix, suffix.toUpper());
    const QString path = VXUIHelper::saveFileWithDialog(tr_("#IDS_SaveImage"),
                                                        raw ? entry->raw : entry->data, name, filter, suffix,
                                                        nullptr, QString());
    if (!path.isEmpty())
        ToastLabel::toast(parentWidget(), tr_("#IDS_SaveImage_Success"), 3000, 12);
}

bool VisionImageWall::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // This acts on the press, before the button has changed its checked state, so it reads the
        // entry of the pressed place and not of the checked one. The event is then passed on,
        // which lets the button check itself.
        if (auto *b = qobject_cast<VisionWallItem *>(watched)) {
            if (const WallImageEntry *e = b->entry())
                emit imageClicked(e->data, e->ext, e->statistics);
            else
                emit imageClicked(QByteArray(), QByteArray(), {});
        }
    }
    return QWidget::eventFilter(watched, event);
}

void VisionImageWall::resizeEvent(QResizeEvent *event)
{
    // A wall 200 wide and 800 high gets places 200 high with icons of 194 by 194.
    const int h = height() / 4;
    for (VisionWallItem *b : qAsConst(m_buttons)) {
        b->setFixedHeight(h);
        b->setIconSize(QSize(width() - 6, width() - 6));
    }
    QWidget::resizeEvent(event);
}
