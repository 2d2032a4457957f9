// Widget helpers shared by every page: sizes from texts, picture buttons and labels,
// frameless windows, layouts, validators and waits that keep the GUI responsive.
#include "vxuihelper.h"

#include "vxvalidators.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QThread>
#include <QWidget>

void VXUIHelper::adjustComboPopupWidth(QComboBox *combo)
{
    if (!combo)
        return;
    const QFontMetrics metrics(combo->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(combo->itemText(i)));
    combo->view()->setMinimumWidth(combo->count() ? widest + 15 : 0);
}

void VXUIHelper::setFixedWidthByText(QWidget *widget, const QString &text, const QFont &font,
                                     int extraWidth, int minimumWidth)
{
    if (!widget)
        return;
    const QFontMetrics metrics(font);
    const double scale = widget->logicalDpiX() / 96.0;
    const int width = int(metrics.horizontalAdvance(text) / scale + extraWidth);
    widget->setFixedWidth(qMax(width, minimumWidth));
}

void VXUIHelper::setButtonTextMinSize(QAbstractButton *button, const QString &text,
                                      int minimumWidth, int minimumHeight, const QSize &padding)
{
    if (!button)
        return;
    // Measured in the font the style sheet gives, and bold as well: many buttons turn bold on
    // hover and focus, and their text must still fit then.
    button->ensurePolished();
    const QFontMetrics metrics(button->font());
    QFont bold = button->font();
    bold.setBold(true);
    const int textWidth = qMax(metrics.horizontalAdvance(text), QFontMetrics(bold).horizontalAdvance(text));
    const int w = qMax(textWidth + padding.width(), minimumWidth);
    if (w > button->width())
        button->setMinimumWidth(w);
    const int h = qMax(padding.height() + metrics.height(), minimumHeight);
    if (h > button->height())
        button->setMinimumHeight(h);
    button->setText(text);
}

void VXUIHelper::fitLabelToText(QLabel *label, const QString &text)
{
    if (!label)
        return;
    const QFontMetrics metrics(label->font());
    label->setFixedSize(metrics.horizontalAdvance(text) + 10, metrics.height() + 10);
    label->setText(text);
}

bool VXUIHelper::elideLabelText(QLabel *label, int width, bool force)
{
    if (!label || (!force && width > label->width()))
        return false;
    const QFontMetrics metrics(label->font());
    const QString text = label->text();
    if (metrics.horizontalAdvance(text) <= width)
        return false;
    label->setText(metrics.elidedText(text, Qt::ElideRight, width));
    return true;
}

QWidget *VXUIHelper::createLabeledRow(const QString &labelText, QWidget *editor, int labelWidth)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft);
    auto *label = new QLabel(QStringLiteral("%1:").arg(labelText), row);
    label->setFixedWidth(labelWidth);
    layout->addWidget(label);
    if (editor)
        layout->addWidget(editor);
    return row;
}

void VXUIHelper::setupImageButton(QAbstractButton *button, const QString &styleTemplate,
                                  const QString &normalImage, const QString &hoverImage,
                                  const QString &toolTip, const QString &disabledImage)
{
    if (!button)
        return;
    button->setText(QString());
    button->setStyleSheet(styleTemplate.arg(
        normalImage, hoverImage, disabledImage.isEmpty() ? normalImage : disabledImage));
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
}

bool VXUIHelper::loadPixmapToLabel(QLabel *label, const QString &imagePath)
{
    QPixmap pixmap;
    if (!label || !pixmap.load(imagePath))
        return false;
    label->setPixmap(pixmap.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

QPixmap VXUIHelper::iconWithBadge(const QString &basePath, const QString &badgePath)
{
    const QIcon base(basePath);
    const QIcon badge(badgePath);
    const QList<QSize> baseSizes = base.availableSizes();
    const QList<QSize> badgeSizes = badge.availableSizes();
    if (baseSizes.isEmpty())
        return QPixmap();
    QPixmap out = base.pixmap(baseSizes.first());
    if (badgeSizes.isEmpty())
        return out;
    const int w = out.width();
    const int h = out.height();
    const QPixmap mark = badge.pixmap(badgeSizes.first())
                             .scaled(w / 3, h / 3, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&out);
    painter.drawPixmap(w - w / 3, h - h / 3, mark);
    return out;
}

bool VXUIHelper::setScaledPixmap(QLabel *label, const QString &basePath, const QString &badgePath)
{
    if (!label)
        return false;
    const QPixmap pixmap = iconWithBadge(basePath, badgePath);
    if (!pixmap.isNull())
        label->setPixmap(pixmap.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

void VXUIHelper::runStateIcon(QPainter *painter, const QPoint &topLeft, bool ok, const QSize &size)
{
    if (!painter)
        return;
    QSvgRenderer renderer(ok ? QStringLiteral(":/res/images/run_st_ok.svg")
                             : QStringLiteral(":/res/images/run_st_ng.svg"));
    if (renderer.isValid())
        renderer.render(painter, QRectF(topLeft, size));
}

void VXUIHelper::setMovableFrameless(QWidget *widget, bool toolWindow, bool stayOnTop,
                                     bool minMaxButtons)
{
    if (!widget)
        return;
    widget->setProperty("form", true);
    widget->setProperty("canMove", true);
    Qt::WindowFlags flags = Qt::FramelessWindowHint;
    if (toolWindow)
        flags |= Qt::Tool;
    if (stayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    if (minMaxButtons)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                 | Qt::WindowMaximizeButtonHint;
    widget->setWindowFlags(flags);
}

void VXUIHelper::clearLayoutWidget(QLayout *layout)
{
    if (!layout)
        return;
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            layout->removeWidget(widget);
            widget->setParent(nullptr);
            widget->hide();
            widget->deleteLater();
            delete item;
        } else if (QLayout *child = item->layout()) {
            clearLayoutWidget(child);
            delete child; // the item is the layout itself
        } else {
            delete item;
        }
    }
}

void VXUIHelper::clearWidgetLayout(QWidget *widget)
{
    if (widget)
        clearLayoutWidget(widget->layout());
}

void VXUIHelper::setFileNameValidator(QLineEdit *edit)
{
    if (edit)
        edit->setValidator(new FileNameValidator(edit));
}

void VXUIHelper::setNoLeadingSpaceValidator(QLineEdit *edit)
{
    if (edit)
        edit->setValidator(new NoLeadingSpaceValidator(edit));
}

void VXUIHelper::nonBlockingWait(int milliseconds, const bool *stop1, const bool *stop2)
{
    if (milliseconds < 1)
        return;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        if ((stop1 && *stop1) || (stop2 && *stop2))
            return;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        QThread::msleep(10);
    }
}

void VXUIHelper::nonBlockingWait(int milliseconds, const std::atomic<bool> *stop1,
                                 const std::atomic<bool> *stop2)
{
    if (milliseconds < 1)
        return;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        if ((stop1 && stop1->load()) || (stop2 && stop2->load()))
            return;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        QThread::msleep(10);
    }
}

void VXUIHelper::repaintNow(QWidget *widget)
{
    if (!widget)
        return;
    widget->repaint();
    QCoreApplication::processEvents();
}
