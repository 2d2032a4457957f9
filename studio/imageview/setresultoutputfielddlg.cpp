/*
 * Lets the user tick entries in a list and returns the choice as a string of ones and zeros.
 * initUi has to run before setItems, because it creates the list that the rows go into. After that
 * each click on a row passes through anyChecked, which first keeps at least one row ticked and
 * then brings the select-all box into line.
 */
#include "setresultoutputfielddlg.h"

#include "checklistdialog.h"
#include "imageviewlogging.h"

#include <QCheckBox>
#include <QDebug>
#include <QListWidget>

SetResultOutputFieldDlg::SetResultOutputFieldDlg(QWidget *parent) : WDialogEx(parent) {}

SetResultOutputFieldDlg::~SetResultOutputFieldDlg()
{
    qCDebug(lcImageView) << "SetResultOutputFieldDlg::~SetResultOutputFieldDlg()...";
}

void SetResultOutputFieldDlg::initUi()
{
    setObjectName(QStringLiteral("SetResultOutputFieldDlg"));
    const ChecklistDialogParts parts = buildChecklistDialog(this, QStringLiteral("#IDS_SetResultOutputField"));
    selectAllBox = parts.selectAll;
    listWidget = parts.list;
    if (selectAllBox)
        connect(selectAllBox, &QCheckBox::clicked, this, &SetResultOutputFieldDlg::onSelectAll);
}

void SetResultOutputFieldDlg::setItems(const QStringList &titles, const QList<bool> &checked)
{
    // Titles and flags pair up by index, so lists of different lengths are refused whole.
    if (titles.size() != checked.size() || !listWidget)
        return;
    for (int i = 0; i < titles.size(); ++i)
        addItem(titles.at(i), checked.at(i));
    // Done once all rows exist: with flags 0 and 1, a check after the first row would wrongly tick
    // it.
    keepOneChecked();
    updateSelectAll();
}

void SetResultOutputFieldDlg::addItem(QString strDes, bool bCheck)
{
    if (!listWidget)
        return;
    QCheckBox *box = addChecklistRow(listWidget, strDes, bCheck);
    // clicked fires on user action and not on setChecked, so ticking boxes from code does not come
    // back into anyChecked.
    connect(box, &QCheckBox::clicked, this, &SetResultOutputFieldDlg::anyChecked);
}

QCheckBox *SetResultOutputFieldDlg::columnBox(int row) const { return checklistBox(listWidget, row); }

int SetResultOutputFieldDlg::columnCount() const { return listWidget ? listWidget->count() : 0; }

// Ticks the first row when none is ticked, with its signals blocked so that the correction is not
// announced as a change.
void SetResultOutputFieldDlg::keepOneChecked()
{
    for (int i = 0; i < columnCount(); ++i)
        if (QCheckBox *box = columnBox(i); box && box->isChecked())
            return;
    if (QCheckBox *first = columnBox(0)) {
        const bool blocked = first->blockSignals(true);
        first->setChecked(true);
        first->blockSignals(blocked);
    }
}

void SetResultOutputFieldDlg::updateSelectAll()
{
    // An empty list counts as not all ticked.
    bool all = columnCount() > 0;
    for (int i = 0; all && i < columnCount(); ++i)
        all = columnBox(i) && columnBox(i)->isChecked();
    if (selectAllBox)
        selectAllBox->setChecked(all);
}

void SetResultOutputFieldDlg::anyChecked()
{
    keepOneChecked();
    updateSelectAll();
}

void SetResultOutputFieldDlg::onSelectAll(bool checked)
{
    for (int i = 0; i < columnCount(); ++i)
        if (QCheckBox *box = columnBox(i))
            box->setChecked(checked);
    // Clearing everything still leaves the first row ticked.
    if (!checked)
        keepOneChecked();
}

// One character per row in list order: three rows with the first and last ticked give "101". A row
// without a box gives 0, so positions still match rows.
QString SetResultOutputFieldDlg::headString() const
{
    QString text;
    for (int i = 0; i < columnCount(); ++i) {
        QCheckBox *box = columnBox(i);
        text += (box && box->isChecked()) ? QLatin1Char('1') : QLatin1Char('0');
    }
    return text;
}
