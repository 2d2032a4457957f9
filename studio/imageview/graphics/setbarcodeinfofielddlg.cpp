/*
 * Builds the check list from the reader's "IMGCIQ" answer and turns the ticks back into a
 * BarcodeInfoFields. kRows ties each answer letter to a field letter and its text, and the loaders
 * add a row for each entry whose answer letter occurs. A row's check box carries its field letter
 * as object name, and that name is how selectedFields() finds the flag to write. The caller's
 * choice waits in m_base, so flags without a row come through unchanged.
 */
#include "setbarcodeinfofielddlg.h"

#include "checklistdialog.h"
#include "imageviewgraphicslogging.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicecontext.h"
#include "vxdevicevalues.h"
#include "vxi18nutil.h"
#include "vxtr.h"

#include <QCheckBox>
#include <QDebug>
#include <QListWidget>

using VXText::tr_;

namespace {
struct FieldRow
{
    char answer; // the letter of the reader's "IMGCIQ" answer
    char field;  // the letter of BarcodeInfoFields
    const char *text;
};

// In the order the rows appear.
const FieldRow kRows[] = {
    {'A', 'T', "#IDS_BarCode_Type"},       {'B', 'P', nullptr},
    {'C', 'M', "#IDS_BarCode_UseTime"},    {'D', 'C', "#IDS_BarCode_Contrast"},
    {'E', 'X', "#IDS_BarCode_Signal"},     {'F', 'D', "#IDS_BarCode_Definition"},
    {'G', 'A', "#IDS_BarCode_Defaced"},    {'H', 'Q', "#IDS_BarCode_Quality"},
    {'I', 'G', "#IDS_BarCode_Content"},
};

// Must hold the answer letter of every kRows entry, or that row is missing when the reader gives
// no answer.
const char kAllFields[] = "ABCDEFGHI";
} // namespace

QString barcodeFieldLabel(const QString &letter)
{
    // The "P" row has no text key, so the loop below would skip it and return an empty label.
    if (letter == QLatin1String("P"))
        return QStringLiteral("PPM");
    for (const FieldRow &r : kRows)
        if (r.text && letter == QLatin1Char(r.field))
            return tr_(r.text);
    return QString();
}

SetBarcodeInfoFieldDlg::SetBarcodeInfoFieldDlg(QWidget *parent) : WDialogEx(parent)
{
    m_base.reserved = false;
    initLayout();
    initUi();
}

SetBarcodeInfoFieldDlg::~SetBarcodeInfoFieldDlg()
{
    qCDebug(lcImageViewGraphics) << "SetBarcodeInfoFieldDlg::~SetBarcodeInfoFieldDlg()...";
}

void SetBarcodeInfoFieldDlg::initUi()
{
    setObjectName(QStringLiteral("SetBarcodeInfoFieldDlg"));
    const ChecklistDialogParts parts = buildChecklistDialog(this, QStringLiteral("#IDS_SetBarcodeInfoField"));
    m_selectAll = parts.selectAll;
    m_list = parts.list;
    if (m_selectAll)
        connect(m_selectAll, &QCheckBox::clicked, this, [this](bool checked) {
            // setChecked() does not emit clicked, so ticking the rows here does not call
            // anyChecked() once per row.
            for (int i = 0; i < m_list->count(); ++i)
                if (QCheckBox *box = rowBox(i))
                    box->setChecked(checked);
        });
}

bool SetBarcodeInfoFieldDlg::loadFields(QPointer<VXDeviceCommand> command, const BarcodeInfoFields &current)
{
    // Stored before the command check, so selectedFields() still returns the caller's choice after
    // a false return.
    m_base = current;
    m_base.reserved = false;
    if (!command)
        return false;
    QString answer = command->values().getOriginalValueString(QStringLiteral("IMGCIQ"));
    if (answer.isEmpty())
        answer = QLatin1String(kAllFields);
    for (const FieldRow &r : kRows) {
        // Rows follow the order of kRows, not of the answer: "CA" gives the rows "T" and then "M".
        if (!answer.contains(QLatin1Char(r.answer)))
            continue;
        // flag() is asked for a pointer into a copy, because current is const.
        BarcodeInfoFields probe = current;
        addRow(QString(QLatin1Char(r.field)), *probe.flag(QLatin1Char(r.field)));
    }
    anyChecked();
    return true;
}

bool SetBarcodeInfoFieldDlg::loadCurrentDeviceFields(
    const BarcodeInfoFields &current, const VXDeviceContext *context)
{
    // Set here as well, since the early returns below never reach loadFields().
    m_base = current;
    m_base.reserved = false;
    // The device of the barcode frame that shows the image.
    if (!context || context->editor() != VXDeviceContext::Editor::Barcode)
        return false;
    QPointer<VXDeviceConnector> connector = context->connector();
    if (!connector)
        return false;
    QPointer<VXDeviceCommand> command = connector->command();
    if (!command)
        return false;
    return loadFields(command, current);
}

void SetBarcodeInfoFieldDlg::addRow(const QString &letter, bool checked)
{
    QCheckBox *box = addChecklistRow(m_list, barcodeFieldLabel(letter), checked);
    box->setObjectName(letter);
    connect(box, &QCheckBox::clicked, this, &SetBarcodeInfoFieldDlg::anyChecked);
}

QCheckBox *SetBarcodeInfoFieldDlg::rowBox(int row) const { return checklistBox(m_list, row); }

QStringList SetBarcodeInfoFieldDlg::rowLetters() const
{
    QStringList letters;
    for (int i = 0; i < m_list->count(); ++i)
        if (QCheckBox *box = rowBox(i))
            letters.append(box->objectName());
    return letters;
}

QCheckBox *SetBarcodeInfoFieldDlg::fieldBox(const QString &letter) const
{
    for (int i = 0; i < m_list->count(); ++i)
        if (QCheckBox *box = rowBox(i); box && box->objectName() == letter)
            return box;
    return nullptr;
}

BarcodeInfoFields SetBarcodeInfoFieldDlg::selectedFields() const
{
    BarcodeInfoFields fields = m_base;
    for (int i = 0; i < m_list->count(); ++i) {
        QCheckBox *box = rowBox(i);
        // at(0) needs a non-empty name, and only a one-letter name can be a field letter.
        if (!box || box->objectName().size() != 1)
            continue;
        if (bool *flag = fields.flag(box->objectName().at(0)))
            *flag = box->isChecked();
    }
    fields.reserved = false;
    return fields;
}

void SetBarcodeInfoFieldDlg::anyChecked()
{
    bool all = true;
    // Stops at the first unticked row; a row without a box counts as unticked, and an empty list
    // leaves all true.
    for (int i = 0; all && i < m_list->count(); ++i) {
        QCheckBox *box = rowBox(i);
        all = box && box->isChecked();
    }
    // Emits no clicked either, so clearing select-all after one row is unticked leaves the other
    // rows' ticks alone.
    if (m_selectAll)
        m_selectAll->setChecked(all);
}
