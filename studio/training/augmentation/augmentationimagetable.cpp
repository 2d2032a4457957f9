/*
 * Lists images with a check box each and tells which of them are checked. m_images and m_states
 * are parallel lists, one entry per row, and checkedImages() reads only these, never the boxes. A
 * click on a box, or in the cell around it, reaches m_states through stateChanged. A click on the
 * header of the first column writes the states and the boxes directly, while a click on a file
 * name sends out the full path.
 */
#include "augmentationimagetable.h"
#include "vxtr.h"


#include <QCheckBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QVBoxLayout>

using VXText::tr_;

AugmentationImageTable::AugmentationImageTable(QWidget *parent) : QTableWidget(parent)
{
    setColumnCount(2);
    setHorizontalHeaderLabels({tr_("#IDS_Augmentation_Select"),
                               tr_("#IDS_Augmentation_Image")});
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    setColumnWidth(0, 70);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            &AugmentationImageTable::sectionClickedSlot);
    connect(this, &QTableWidget::cellClicked, this, &AugmentationImageTable::cellClickedSlot);
    connect(this, &QTableWidget::itemClicked, this, &AugmentationImageTable::onItemClicked);
}

void AugmentationImageTable::setImages(const QStringList &paths)
{
    m_images = paths;
    m_states.clear();
    // Every image starts checked, so filling the table again forgets what the user had unchecked.
    for (int i = 0; i < paths.size(); ++i)
        m_states << Qt::Checked;
    setRowCount(0); // the cell widgets go with their rows
    for (int i = 0; i < m_images.size(); ++i) {
        const QString &path = m_images.at(i);
        insertRow(i);
        auto *holder = new QWidget;
        auto *lay = new QVBoxLayout(holder);
        lay->setContentsMargins(0, 0, 0, 0);
        auto *box = new QCheckBox;
        box->setChecked(m_states.at(i) != Qt::Unchecked);
        // Carries the full path, by which the slot finds the entry in m_images when the box
        // changes.
        box->setWhatsThis(path);
        // Qt may take a tool tip for rich text, so characters such as < in a file name are
        // escaped.
        box->setToolTip(QFileInfo(path).fileName().toHtmlEscaped());
        lay->addWidget(box, 0, Qt::AlignCenter);
        setCellWidget(i, 0, holder);
        // Connected after setChecked(), so filling the table does not run the slot.
        connect(box, &QCheckBox::stateChanged, this,
                &AugmentationImageTable::onImageCheckBoxStateChanged);
        auto *item = new QTableWidgetItem(QFileInfo(path).fileName());
        item->setToolTip(path.toHtmlEscaped());
        item->setData(Qt::UserRole, path);
        item->setTextAlignment(Qt::AlignCenter);
        setItem(i, 1, item);
        setRowHeight(i, 40);
    }
}

QStringList AugmentationImageTable::checkedImages() const
{
    QStringList out;
    for (int i = 0; i < m_images.size(); ++i) {
        if (m_states.at(i) == Qt::Checked)
            out << m_images.at(i);
    }
    return out;
}

QCheckBox *AugmentationImageTable::checkBoxAt(int row) const
{
    QWidget *holder = cellWidget(row, 0);
    // The box sits inside a holder that centres it, so it is searched for there; a row without a
    // holder gives null.
    return holder ? holder->findChild<QCheckBox *>() : nullptr;
}

void AugmentationImageTable::setState(const QString &path, int state)
{
    // A path that is not in the list is ignored.
    const int i = m_images.indexOf(path);
    if (i >= 0)
        m_states[i] = state;
}

void AugmentationImageTable::onImageCheckBoxStateChanged(int state)
{
    if (auto *box = qobject_cast<QCheckBox *>(sender()))
        setState(box->whatsThis(), state);
}

void AugmentationImageTable::cellClickedSlot(int row, int column)
{
    if (column != 0)
        return;
    if (QCheckBox *box = checkBoxAt(row))
        box->toggle(); // stateChanged stores the new state
}

void AugmentationImageTable::sectionClickedSlot(int logicalIndex)
{
    if (logicalIndex != 0)
        return;
    // States checked, unchecked, checked make all checked; only when none is unchecked does the
    // click uncheck all.
    const bool allChecked = !m_states.contains(Qt::Unchecked);
    const int state = allChecked ? Qt::Unchecked : Qt::Checked;
    for (int i = 0; i < m_states.size(); ++i)
        m_states[i] = state;
    for (int row = 0; row < rowCount(); ++row) {
        if (QCheckBox *box = checkBoxAt(row)) {
            // The states are stored already; without the block each box would send its change
            // through setState() and search the list again.
            const QSignalBlocker block(box);
            box->setChecked(state == Qt::Checked);
        }
    }
}

void AugmentationImageTable::onItemClicked(QTableWidgetItem *item)
{
    if (item && item->column() == 1)
        emit imageClicked(item->data(Qt::UserRole).toString());
}
