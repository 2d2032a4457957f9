#pragma once

// Item delegates of the configuration-library table: option combo, task number and
// spin box. Each commits every selection or step at once, without closing the editor.

#include "studio_barcode_global.h"

#include <QItemDelegate>
#include <QVariantList>
#include <QVector>

class STUDIO_BARCODE_TEST_EXPORT ConfigLibEditDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    using QItemDelegate::QItemDelegate;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

public slots:
    virtual void on_commitEditor(int index);
};

class STUDIO_BARCODE_TEST_EXPORT CEComboBoxDelegate : public ConfigLibEditDelegate
{
    Q_OBJECT
public:
    explicit CEComboBoxDelegate(QObject *parent = nullptr);
    void setOptions(const QVariantList &options) { m_options = options; }
    QVariantList options() const { return m_options; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QVariantList m_options;
};

class STUDIO_BARCODE_TEST_EXPORT CESpinBoxDelegate : public ConfigLibEditDelegate
{
    Q_OBJECT
public:
    explicit CESpinBoxDelegate(QObject *parent = nullptr);
    // A range beyond an int's (a timeout of 0-4000000000) gets an editor of whole numbers
    // that holds it all.
    void setRange(qint64 minimum, qint64 maximum, int step);
    qint64 minimum() const { return m_min; }
    qint64 maximum() const { return m_max; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

public slots:
    void on_commitEditor(int index) override;

private:
    bool isWide() const;

    qint64 m_min = 0;
    qint64 m_max = 0;
    int m_step = 1;
};

// Task numbers 1..n of the column's count; the counts live in the page, one per column by
// position, so the delegate always reads the current ones.
class STUDIO_BARCODE_TEST_EXPORT CETaskNoDelegate : public ConfigLibEditDelegate
{
    Q_OBJECT
public:
    explicit CETaskNoDelegate(QObject *parent = nullptr);
    void setTaskCounts(const QVector<int> *counts) { m_counts = counts; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    const QVector<int> *m_counts = nullptr;
};
