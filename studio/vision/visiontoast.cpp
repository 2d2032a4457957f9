#include "visiontoast.h"

#include "toastlabel.h"
#include "vxtr.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "vxstyle.h"

#include "vxuihelper.h"

void showToast(QWidget *widget, const QString &text) { ToastLabel::toast(widget, text, 3000, 12); }

void setupCardList(QListWidget *list)
{
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(8);
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setStyleSheet(QStringLiteral(
        "QListWidget{border:none; color:#000000; background:transparent;}"
        "QListWidget::Item{border:1px solid #d5d5d5; border-radius:8px; background:#ffffff;}"
        "QListWidget::Item:hover{border:2px solid #497EE9;}"
        "QListWidget::Item:selected{border:2px solid #0c3484; background:#0c3484;}"));
}

void setupTileList(QListWidget *list)
{
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setContentsMargins(24, 24, 24, 24);
    list->setViewMode(QListView::IconMode);
    list->setSpacing(16);
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setFrameShape(QFrame::NoFrame);
    list->setStyleSheet(QStringLiteral(
        "QListWidget{background:transparent; border:none; color:#000000;}"
        "QListWidget::Item{background:#ffffff; border:1px solid #d5d5d5; border-radius:8px;}"
        "QListWidget::Item:hover{border:2px solid #497EE9;}QListWidget::Item:selected{border:2px solid #497EE9;}"));
}

void setElidedText(QLabel *label, const QString &text, int width)
{
    label->setText(text);
    label->setToolTip(QString());
    if (VXUIHelper::elideLabelText(label, width, true))
        label->setToolTip(text);
}

QLabel *addTileCaption(QWidget *tile, const QString &objectName, const QString &style)
{
    tile->setAttribute(Qt::WA_Hover);
    auto *layout = qobject_cast<QVBoxLayout *>(tile->layout());
    if (!layout) {
        layout = new QVBoxLayout(tile);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addStretch(1);
    }
    auto *label = new QLabel(tile);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setStyleSheet(style);
    layout->addWidget(label);
    return label;
}

QPushButton *addTileDeleteButton(QWidget *tile)
{
    auto *button = new QPushButton(tile);
    button->setObjectName(QStringLiteral("btnDelete"));
    button->setFixedSize(16, 16);
    VXUIHelper::setupImageButton(button, VXStyle::qssIconButton, QStringLiteral(":/res/images/wf_delete.svg"),
                                 QStringLiteral(":/res/images/wf_delete_hover.svg"), VXText::tr_("#IDS_Delete"));
    return button;
}
