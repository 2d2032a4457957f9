/*
 * Supplies the in-place editors for table cells: a combo box filled from options, a spin box for a
 * number range, and a combo box counting from 1 to a limit set per column. The view calls
 * createEditor, then setEditorData, and setModelData when commitData is emitted. Each editor's
 * change signal leads straight to commitData, so the model follows a change without waiting for
 * the editor to close. For that reason setEditorData blocks the editor's signals, or loading a
 * cell would write it back. Values pass to and from the model as text under Qt::EditRole.
 */
#include "configlibdelegates.h"

#include "comboboxex.h"
#include "spinboxex.h"
#include "vxpropertyinfo.h"

#include <QLineEdit>

void ConfigLibEditDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                 const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

// The argument is ignored because setModelData reads the value from the editor itself. The editor
// is found through sender(), so one slot serves editors of different kinds, but it has to be
// reached by their signal.
void ConfigLibEditDelegate::on_commitEditor(int)
{
    if (auto *editor = qobject_cast<QWidget *>(sender()))
        emit commitData(editor);
}

// ---- combo -------------------------------------------------------------------------------

CEComboBoxDelegate::CEComboBoxDelegate(QObject *parent) : ConfigLibEditDelegate(parent) {}

QWidget *CEComboBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *combo = new ComboBoxEx(parent);
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ConfigLibEditDelegate::on_commitEditor);
    return combo;
}

// Rebuilds the entries from m_options on each call, with the option's text as caption and its
// value as item data, then selects the entry whose caption equals the cell's text.
void CEComboBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return;
    const QString text = index.data(Qt::EditRole).toString();
    QSignalBlocker block(combo);
    combo->clear();
    for (const QVariant &v : m_options) {
        const VXFeatureInfo f = v.value<VXFeatureInfo>();
        combo->addItem(f.text.toString(), f.value);
    }
    // findText gives -1 for a text that is not among the options. The combo then shows no
    // selection, and setModelData leaves the cell as it was.
    combo->setCurrentIndex(combo->findText(text));
}

void CEComboBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentText(), Qt::EditRole);
}

// ---- spin --------------------------------------------------------------------------------

CESpinBoxDelegate::CESpinBoxDelegate(QObject *parent) : ConfigLibEditDelegate(parent) {}

// Read by createEditor, so a new range applies to editors opened afterwards and not to one already
// open.
void CESpinBoxDelegate::setRange(qint64 minimum, qint64 maximum, int step)
{
    m_min = minimum;
    m_max = maximum;
    m_step = step;
}

// One limit outside int is enough: a range of 0 to 4294967295 passes the int maximum of 2147483647
// and gets the double editor.
bool CESpinBoxDelegate::isWide() const
{
    return !DoubleSpinBoxEx::fitsInt(m_min) || !DoubleSpinBoxEx::fitsInt(m_max);
}

QWidget *CESpinBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    if (isWide()) {
        // Whole numbers as doubles, exact far beyond any reader's range; a number typed above
        // the maximum becomes the maximum, as in the int editor.
        auto *wide = DoubleSpinBoxEx::wholeNumbers(parent, m_min, m_max, m_step);
        wide->setFrame(false);
        wide->m_clampToMaximum = true;
        // createEditor is const but emitting commitData is not, hence the cast. The lambda is
        // needed because this signal carries a double and on_commitEditor takes an int. The
        // connection ends when either the editor or the delegate is destroyed, so neither captured
        // pointer is used after that.
        auto *self = const_cast<CESpinBoxDelegate *>(this);
        connect(wide, QOverload<double>::of(&QDoubleSpinBox::valueChanged), self, [self, wide] {
            emit self->commitData(wide);
            wide->setFocus();
        });
        return wide;
    }
    auto *spin = new SpinBoxEx(parent);
    spin->setFrame(false);
    // The casts lose nothing, since isWide has ruled out limits beyond int.
    spin->setRange(int(m_min), int(m_max));
    spin->setSingleStep(m_step);
    spin->m_clampToMaximum = true;
    connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &CESpinBoxDelegate::on_commitEditor);
    return spin;
}

void CESpinBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        QSignalBlocker block(spin);
        // Text that is not a number reads as 0, which setValue then moves into the range: with 5
        // to 10, "abc" shows 5.
        spin->setValue(text.toInt());
    } else if (auto *wide = qobject_cast<QDoubleSpinBox *>(editor)) {
        QSignalBlocker block(wide);
        wide->setValue(double(text.toLongLong()));
    }
}

void CESpinBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        // Takes in digits that were typed but not yet evaluated, so the model gets what the user
        // sees.
        spin->interpretText();
        model->setData(index, QString::number(spin->value()), Qt::EditRole);
    } else if (auto *wide = qobject_cast<DoubleSpinBoxEx *>(editor)) {
        wide->interpretText();
        model->setData(index, QString::number(wide->wholeValue()), Qt::EditRole);
    }
}

// Commits first, then gives the focus back to the spin box so that typing or stepping can go on
// after each change. The double editor does the same in its lambda.
void CESpinBoxDelegate::on_commitEditor(int index)
{
    ConfigLibEditDelegate::on_commitEditor(index);
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(sender()))
        spin->setFocus();
}

// ---- task number -------------------------------------------------------------------------

CETaskNoDelegate::CETaskNoDelegate(QObject *parent) : ConfigLibEditDelegate(parent) {}

QWidget *CETaskNoDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *combo = new ComboBoxEx(parent);
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ConfigLibEditDelegate::on_commitEditor);
    return combo;
}

// Offers 1 up to the count for the cell's column: a count of 3 gives "1", "2" and "3". Without
// counts, or with a column outside them, the combo stays empty.
void CETaskNoDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return;
    QSignalBlocker block(combo);
    combo->clear();
    const int c = index.column();
    if (!m_counts || c < 0 || c >= m_counts->size())
        return;
    for (int n = 1; n <= m_counts->at(c); ++n)
        combo->addItem(QString::number(n), n);
    // A stored number above the count, such as "4" with a count of 3, is not found and leaves no
    // selection.
    combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
}

void CETaskNoDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentText(), Qt::EditRole);
}
