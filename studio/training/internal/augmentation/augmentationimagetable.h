#pragma once
#include "studio_training_global.h"

#include <QList>
#include <QStringList>
#include <QTableWidget>

class QCheckBox;

// The augmentation dialog's list of annotated images: a check box and the file name per
// row. Clicking the check column's header checks all, or unchecks all when all are checked.
class STUDIO_TRAINING_TEST_EXPORT AugmentationImageTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit AugmentationImageTable(QWidget *parent = nullptr);

    // Rebuilds the rows, every image checked.
    void setImages(const QStringList &paths);
    QStringList images() const { return m_images; }
    // The checked images, in table order.
    QStringList checkedImages() const;
    QCheckBox *checkBoxAt(int row) const;

signals:
    // Column 1 clicked: the image to preview.
    void imageClicked(const QString &path);

private slots:
    void onImageCheckBoxStateChanged(int state);
    void cellClickedSlot(int row, int column);
    void sectionClickedSlot(int logicalIndex);
    void onItemClicked(QTableWidgetItem *item);

private:
    void setState(const QString &path, int state);

    QStringList m_images;
    QList<int> m_states; // Qt::CheckState per image
};
