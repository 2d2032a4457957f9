/*
 * Shows a grid with one check box and one grade threshold for each verification standard the
 * item's limit offers. The widgets hold the state: updateValue reads all rows back into one text,
 * and setValue spreads such a text over the rows. Rows and entries are matched by the box's "N"
 * property, not by position.
 */
#include "vxinccqp.h"

#include "comboboxex.h"
#include "vxpropertyinfo.h"
#include "vxfieldtexts.h"
#include "vxsplit.h"
#include "vxtr.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

using VXText::tr_;

bool VXInccqpControlBase::init(QWidget *parent)
{
    QStringList offered;
    VXSplit(m_item ? m_item->limit : QString()).toValueList(QStringLiteral("N"), offered);
    // Nothing has been created yet at this point, so a limit without ids leaves no widgets behind.
    if (offered.isEmpty())
        return false;
    m_editor = new QWidget(parent);
    m_grid = new QGridLayout(m_editor);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(10);
    const QString headStyle = QStringLiteral("QLabel {font-size:14px;}");
    auto *project = new QLabel(tr_("#IDS_VerifyProject"), m_editor);
    auto *grade = new QLabel(tr_("#IDS_EvaluationThreshold"), m_editor);
    project->setStyleSheet(headStyle);
    grade->setStyleSheet(headStyle);
    m_grid->addWidget(project, 0, 0);
    m_grid->addWidget(grade, 0, 1);
    static const char *const standards[] = {"ISO/IEC 15416", "ISO/IEC 15415", "ISO/IEC TR 29158(AIM DPM-1-2006)"};
    int row = 1;
    for (const QString &entry : qAsConst(offered)) {
        bool ok = false;
        const int index = entry.toInt(&ok, 10);
        // The id is used as an index into the three names above. A skipped entry takes no grid
        // row, as row advances only at the end of the loop.
        if (!ok || index < 0 || index > 2)
            continue;
        auto *box = new QCheckBox(tr(standards[index]), m_editor);
        box->setProperty("N", entry);
        auto *combo = new ComboBoxEx(m_editor);
        combo->addItem(tr_("#IDS_Disable"), 0);
        combo->addItem(QStringLiteral("A"), 4);
        combo->addItem(QStringLiteral("B"), 3);
        combo->addItem(QStringLiteral("C"), 2);
        combo->addItem(QStringLiteral("D"), 1);
        // Connected after the items are added, because the first addItem changes the current index
        // and would already run updateValue.
        connect(box, &QCheckBox::clicked, this, &VXInccqpControlBase::updateValue);
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &VXInccqpControlBase::updateValue);
        m_grid->addWidget(box, row, 0);
        m_grid->addWidget(combo, row, 1);
        ++row;
    }
    m_value = m_item ? m_item->value.toString() : QString();
    return VXControlBase::init(parent);
}

// Row 0 holds the headings, so data row r lies in grid row r + 1.
int VXInccqpControlBase::rowCount() const { return m_grid ? m_grid->rowCount() - 1 : 0; }

QCheckBox *VXInccqpControlBase::checkBox(int row) const
{
    QLayoutItem *cell = m_grid ? m_grid->itemAtPosition(row + 1, 0) : nullptr;
    return cell ? qobject_cast<QCheckBox *>(cell->widget()) : nullptr;
}

QComboBox *VXInccqpControlBase::threshold(int row) const
{
    QLayoutItem *cell = m_grid ? m_grid->itemAtPosition(row + 1, 1) : nullptr;
    return cell ? qobject_cast<QComboBox *>(cell->widget()) : nullptr;
}

// Rebuilds the text from all rows, not just the one that changed. Id 0 checked with grade A and id
// 1 unchecked and disabled give "0N1E4T|1N0E0T".
void VXInccqpControlBase::updateValue()
{
    QStringList entries;
    for (int r = 0; r < rowCount(); ++r) {
        QCheckBox *box = checkBox(r);
        QComboBox *combo = threshold(r);
        if (box && combo)
            entries << VXFieldTexts::qualityEntry(box->property("N").toString(), box->isChecked(),
                                                  combo->currentData().toInt());
    }
    m_value = entries.join(QLatin1Char('|'));
    notifyValueChanged(true);
}

void VXInccqpControlBase::applyEntry(const VXFieldTexts::QualityEntry &entry)
{
    for (int r = 0; r < rowCount(); ++r) {
        QCheckBox *box = checkBox(r);
        QComboBox *combo = threshold(r);
        if (!box || !combo || box->property("N").toString() != entry.n)
            continue;
        {
            const QSignalBlocker block(box);
            box->setChecked(entry.e == QLatin1String("1"));
        }
        bool ok = false;
        const int grade = entry.t.toInt(&ok);
        // Looks up the grade by item data, since list order differs from grade order: grade 2 is
        // "C" at index 3. A grade that is no number or not in the list leaves the threshold as it
        // is.
        const int at = ok ? combo->findData(grade) : -1;
        if (at >= 0) {
            // A changed index emits its signal for calls from code too; unblocked, updateValue
            // would overwrite m_value while entries are still being applied.
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(at);
        }
    }
}

// Rows that the text does not mention keep their present state.
void VXInccqpControlBase::setValue(const QVariant &value)
{
    m_value = value.toString();
    for (const VXFieldTexts::QualityEntry &entry : VXFieldTexts::qualityEntries(m_value))
        applyEntry(entry);
    VXControlBase::setValue(value);
}
