#include "deviceinfowidget.h"

#include "mainframe.h"
#include "mainwindowlogging.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
constexpr int kRowHeight = 40;
// One sheet on the row container styles every row it will ever hold.
const char kRowStyle[] = "QWidget#infoRows{font-size:14px;}"
                         "QLabel{color:#000000;}"
                         "QLineEdit{border-style:none;background:transparent;color:#000000;}"
                         "QLineEdit[readOnly=\"true\"]:hover{background-color:rgba(12, 52, 132, 32);}";
} // namespace

DeviceInfoWidget::DeviceInfoWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("widgetDeviceInfo"));
    initUi();
}

DeviceInfoWidget::~DeviceInfoWidget()
{
    qCDebug(lcMainWindow) << "DeviceInfoWidget::~DeviceInfoWidget";
}

void DeviceInfoWidget::initUi()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(5);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("panelDeviceInfo"));
    m_panel->setStyleSheet(QStringLiteral(".QWidget{background-color: rgb(240, 240, 240);border-radius:3px;}"));
    outer->addWidget(m_panel);
    auto *h = new QHBoxLayout(m_panel);
    h->setSpacing(15);

    auto *left = new QWidget(m_panel);
    left->setObjectName(QStringLiteral("widgetPicture"));
    auto *l = new QVBoxLayout(left);
    l->setAlignment(Qt::AlignCenter);
    m_picture = new QLabel(left);
    m_picture->setObjectName(QStringLiteral("labDevicePicture"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setScaledContents(true);
    m_picture->setFixedSize(350, 350);
    l->addWidget(m_picture, 0, Qt::AlignCenter);
    h->addWidget(left, 1);
    // A small screen has no room for the picture beside the rows.
    if (!MainFrame::isScreenLargerThan(1024, 768))
        left->hide();

    auto *right = new QWidget(m_panel);
    right->setObjectName(QStringLiteral("widgetInfos"));
    auto *r = new QVBoxLayout(right);
    r->setContentsMargins(30, 0, 0, 0);
    r->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_scroll = new QScrollArea(right);
    m_scroll->setObjectName(QStringLiteral("scrollAreaInfos"));
    m_scroll->setFixedHeight(350);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_rowContainer = new QWidget(m_scroll);
    m_rowContainer->setObjectName(QStringLiteral("infoRows"));
    m_rowContainer->setStyleSheet(QLatin1String(kRowStyle));
    auto *rows = new QVBoxLayout(m_rowContainer);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->setAlignment(Qt::AlignTop);
    m_scroll->setWidget(m_rowContainer);
    r->addWidget(m_scroll);
    h->addWidget(right, 1);
}

void DeviceInfoWidget::setConnector(QPointer<VXDeviceConnector> connector)
{
    if (!connector)
        return;
    VXUIHelper::loadPixmapToLabel(m_picture, VXDeviceConfigs::instance()->devicePicture(
                                                 connector->deviceInfo(QStringLiteral("Product Name")),
                                                 connector->deviceInfo(QStringLiteral("PRNQRY"))));
    m_fullText = connector->deviceInfoText();
    int index = 0;
    for (const QString &part : m_fullText.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const int colon = part.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString key = part.left(colon).trimmed();
        if (key.isEmpty())
            continue;
        if (setRow(index, key, part.mid(colon + 1).trimmed()))
            ++index;
    }
    for (int i = index; i < m_rows.size(); ++i) {
        m_rows[i].key->hide();
        m_rows[i].value->hide();
        m_rows[i].used = false;
    }
    adjustInfoHeight();
}

bool DeviceInfoWidget::setRow(int index, const QString &key, const QString &value)
{
    if (!m_rowContainer)
        return false;
    if (index >= m_rows.size())
        return addRow(key, value);
    Row &row = m_rows[index];
    const bool selected = row.value->hasSelectedText();
    row.key->setText(key + QLatin1Char(':'));
    row.value->setText(value);
    row.value->setToolTip(value.toHtmlEscaped());
    row.value->setCursorPosition(0);
    row.key->show();
    row.value->show();
    row.used = true;
    if (selected)
        row.value->selectAll();
    return true;
}

bool DeviceInfoWidget::addRow(const QString &key, const QString &value)
{
    auto *lay = m_rowContainer ? qobject_cast<QVBoxLayout *>(m_rowContainer->layout()) : nullptr;
    if (!lay)
        return false;
    auto *line = new QHBoxLayout;
    Row row;
    row.key = new QLabel(key + QLatin1Char(':'), m_rowContainer);
    row.key->setTextFormat(Qt::PlainText);
    row.key->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row.key->setFixedSize(160, kRowHeight);
    row.key->setWordWrap(true);
    row.value = new QLineEdit(value, m_rowContainer);
    row.value->setReadOnly(true);
    row.value->setFixedHeight(30);
    row.value->setToolTip(value.toHtmlEscaped());
    row.value->setCursorPosition(0);
    row.value->installEventFilter(this);
    row.used = true;
    line->addWidget(row.key);
    line->addWidget(row.value);
    lay->addLayout(line);
    m_rows.append(row);
    return true;
}

void DeviceInfoWidget::adjustInfoHeight()
{
    if (!m_scroll)
        return;
    int used = 0;
    for (const Row &row : qAsConst(m_rows))
        used += row.used ? 1 : 0;
    m_scroll->setFixedHeight(qMax(0, qMin(kRowHeight * used + 10, m_panel->height() - 20)));
    m_rowContainer->adjustSize();
}

void DeviceInfoWidget::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    adjustInfoHeight();
}

void DeviceInfoWidget::copyRow(QLineEdit *value) const
{
    if (value)
        QGuiApplication::clipboard()->setText(value->text());
}

void DeviceInfoWidget::copyAll() const { QGuiApplication::clipboard()->setText(m_fullText); }

bool DeviceInfoWidget::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && event->type() == QEvent::ContextMenu) {
        QMenu menu;
        menu.setObjectName(QStringLiteral("menuCopy"));
        QAction *copy = menu.addAction(tr_("#IDS_Copy"));
        copy->setObjectName(QStringLiteral("actCopy"));
        connect(copy, &QAction::triggered, this, [this, edit] { copyRow(edit); });
        QAction *all = menu.addAction(tr_("#ID_COPY_ALL"));
        all->setObjectName(QStringLiteral("actCopyAll"));
        connect(all, &QAction::triggered, this, &DeviceInfoWidget::copyAll);
        menu.exec(QCursor::pos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
