/*
 * Asks how to focus and, for point focus, which picture point to use. The first dialog stores its
 * checkbox and ends with 10 or 11, depending on the button. The second paints the picture centred
 * on black and turns a left click into picture coordinates, which stay readable after it closes.
 * Painting and clicking share one image rectangle, recomputed on each resize and paint, so a click
 * matches what is on screen.
 */
#include "focusdialogs.h"

#include "bcodeimageview.h"
#include "bcodeimagewidget.h"
#include "vxi18nutil.h"
#include "vxsettings.h"
#include "vxtr.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

using VXText::tr_;

namespace {
}

AutoFocusSettingDlg::AutoFocusSettingDlg(QWidget *parent) : WDialogEx(parent)
{
    setObjectName(QStringLiteral("AutoFocusSettingDlg"));
    initLayout();
}

// Call once, before showing: m_alternate is null until then, and a second call would add widgets
// to a content widget that already has a layout.
void AutoFocusSettingDlg::init(bool showAlternate)
{
    setTitle(tr_("#IDS_AutoFocusParams"));
    setStyleSheet(QStringLiteral("QPushButton{width:100px; height:20px; font-size:16px;}"));
    const int alternate = VXSettings::instance()->value(QStringLiteral("check"), QStringLiteral("FOCPOS"),
                                                        QStringLiteral("1")).toString().toInt();
    auto *grid = new QGridLayout(contentWidget());
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(8);
    m_alternate = new QCheckBox(tr_("#IDS_AlternateFocus"), contentWidget());
    m_alternate->setObjectName(QStringLiteral("checkAlternate"));
    grid->addWidget(m_alternate, 0, 0, 1, 2);
    auto *autoButton = new QPushButton(tr_("#IDS_AutoFocus"), contentWidget());
    autoButton->setObjectName(QStringLiteral("btnAutoFocus"));
    auto *pointButton = new QPushButton(tr_("#IDS_PointFocus_2"), contentWidget());
    pointButton->setObjectName(QStringLiteral("btnPointFocus"));
    grid->addWidget(autoButton, 1, 0);
    grid->addWidget(pointButton, 1, 1);
    // Hiding the box does not skip it: it still takes the stored state, and choose() writes it
    // back either way.
    m_alternate->setVisible(showAlternate);
    m_alternate->setChecked(alternate != 0);
    connect(autoButton, &QPushButton::clicked, this, [this] { choose(10); });
    connect(pointButton, &QPushButton::clicked, this, [this] { choose(11); });
    setResult(0);
    setFixedSize(240, 160);
}

void AutoFocusSettingDlg::choose(int result)
{
    VXSettings::instance()->setValue(QStringLiteral("check"), m_alternate->isChecked(), QStringLiteral("FOCPOS"));
    accept();
    setResult(result);
}

SelectPointFocusDlg::SelectPointFocusDlg(int imageWidth, int imageHeight, const QPixmap &pixmap, QWidget *parent)
    : QDialog(parent), m_pixmap(pixmap), m_imageWidth(imageWidth), m_imageHeight(imageHeight)
{
    setObjectName(QStringLiteral("SelectPointFocusDlg"));
    if (parent) {
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        QPoint topLeft = parent->mapToGlobal(parent->rect().topLeft());
        const QPoint bottomRight = parent->mapToGlobal(parent->rect().bottomRight());
        // Only the left edge moves past the wall; the width below is taken from the moved edge, so
        // the right edge stays put.
        if (auto *view = qobject_cast<BCodeImageView *>(parent))
            topLeft.rx() += view->wallWidth();
        setGeometry(topLeft.x(), topLeft.y(), bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y());
        move(topLeft);
    }
    setCursor(Qt::CrossCursor);
    setToolTip(tr_("#IDS_SelectFocusPoint_Tips"));
}

void SelectPointFocusDlg::layoutImage()
{
    // Without a picture or its size, the whole dialog serves as the click area.
    m_imageRect = rect();
    if (m_pixmap.isNull() || m_imageWidth == 0 || m_imageHeight == 0)
        return;
    // The smaller ratio keeps the whole picture visible: 1920x1280 in a 960x800 dialog scales by
    // 0.5 to 960x640, with 80 pixels of black above and below.
    const double scale = std::min(double(width()) / m_imageWidth, double(height()) / m_imageHeight);
    const int w = int(m_imageWidth * scale);
    const int h = int(m_imageHeight * scale);
    m_imageRect = QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

void SelectPointFocusDlg::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    layoutImage();
}

void SelectPointFocusDlg::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), QColor(0, 0, 0, 255));
    layoutImage();
    if (!m_pixmap.isNull())
        p.drawPixmap(m_imageRect, m_pixmap);
}

void SelectPointFocusDlg::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    if (!m_imageRect.isEmpty()) {
        // In that example a click at (480, 240) gives point (960, 320); one in the upper bar gives
        // a negative y, clamped to 0.
        const QPoint pos = e->pos();
        // The picture's far edges give the full size, not one less.
        m_pointX = std::clamp(m_imageWidth * (pos.x() - m_imageRect.left()) / m_imageRect.width(), 0, m_imageWidth);
        m_pointY = std::clamp(m_imageHeight * (pos.y() - m_imageRect.top()) / m_imageRect.height(), 0, m_imageHeight);
    } else {
        // An empty rectangle would mean dividing by zero.
        m_pointX = m_pointY = 0;
    }
    // accept() sets the result to Accepted, so 11 must follow it for exec() to return 11; slots on
    // finished() still receive Accepted.
    accept();
    setResult(11);
}
