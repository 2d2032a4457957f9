/*
 * Edits a set of license-code entries and two checkboxes, and encodes them together into one text,
 * m_value. setValue decodes a text into this state silently, while user edits go through
 * updateValue(true), which encodes again and may notify. m_selection holds pointers to entries
 * handed out by m_tables, and the list widget only mirrors it, so refillList has to follow a
 * change of the selection. Clearing in the barcode frame runs as a queued job on the reader, and
 * its completion brings the model, the journal and the control in line. In other frames clearing
 * touches only the control.
 */
#include "vxlicensecode.h"

#include "licensecodeinfodlg.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicecontext.h"
#include "vxdevicequeue.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxpropertyinfo.h"
#include "vxtr.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using VXText::tr_;

namespace {

const QString kCmd = QStringLiteral("DLPSET");

QString buttonStyle()
{
    const QString pad(13, QLatin1Char(' '));
    return pad + QStringLiteral("QPushButton{border:1px solid #dbdbdb; border-radius:6px; background-color:#0c3484; font-size:14px; color:#ffffff;}")
           + pad + QStringLiteral("QPushButton:hover,QPushButton:checked{background-color:#1a479f;}")
           + pad + QStringLiteral("QPushButton:focus{font-weight:normal;}")
           + pad + QStringLiteral("QPushButton:disabled{background:#f9f9f9; color:#848484;}");
}

// Surrounding blanks are accepted, so " 42 " gives 42; "12a", an empty text or a number too large
// for int gives 0.
int decimalOrZero(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

VXLicenseCode::VXLicenseCode(QObject *parent) : VXControlBase(parent) {}

VXLicenseCode::~VXLicenseCode() = default;

QWidget *VXLicenseCode::widget() const { return m_container; }

QVariant VXLicenseCode::value() const { return m_value; }

// The return value reports a connector, not a command, so callers must still test the command.
// Either output may be null, and barcodeFrame is filled in even when the result is false.
bool VXLicenseCode::liveCommand(bool *barcodeFrame, QPointer<VXDeviceCommand> *command) const
{
    const VXDeviceContext *context = VXDeviceContext::of(this);
    const QPointer<VXDeviceConnector> connector = context ? context->connector() : QPointer<VXDeviceConnector>();
    if (barcodeFrame)
        *barcodeFrame = context && context->editor() == VXDeviceContext::Editor::Barcode;
    if (command)
        *command = connector ? connector->command() : QPointer<VXDeviceCommand>();
    return connector;
}

bool VXLicenseCode::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    auto *column = new QVBoxLayout(m_container);
    column->setContentsMargins(0, 0, 0, 0);
    m_ckbAdvanced = new QCheckBox(tr_("#IDS_DataFormat_Advanced_Enable"), m_container);
    m_ckbExtract = new QCheckBox(tr_("#IDS_DataFormat_Extract_Enable"), m_container);
    m_ckbAdvanced->setObjectName(QStringLiteral("ckbAdvanced"));
    m_ckbExtract->setObjectName(QStringLiteral("ckbExtract"));
    column->addWidget(m_ckbAdvanced);
    column->addWidget(m_ckbExtract);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    m_btnInfo = new QPushButton(tr_("#IDS_LicenseCodeInfo"), m_container);
    m_btnClear = new QPushButton(tr_("#IDS_Clear"), m_container);
    m_btnInfo->setObjectName(QStringLiteral("btnLicenseCodeInfo"));
    m_btnClear->setObjectName(QStringLiteral("btnLicenseCodeClear"));
    for (QPushButton *b : {m_btnInfo.data(), m_btnClear.data()}) {
        b->setStyleSheet(buttonStyle());
        b->setMinimumHeight(28);
        row->addWidget(b);
    }
    column->addLayout(row);
    connect(m_btnInfo, &QPushButton::clicked, this, &VXLicenseCode::onBtnLicenseCodeInfo);
    // clicked fires only for user action, unlike toggled. The setChecked calls in resetSelection
    // and decodeValue therefore do not run updateValue in the middle of loading.
    connect(m_ckbAdvanced, &QCheckBox::clicked, this, &VXLicenseCode::ckbAdvancedChanged);
    connect(m_ckbExtract, &QCheckBox::clicked, this, &VXLicenseCode::ckbExtractChanged);
    connect(m_btnClear, &QPushButton::clicked, this, &VXLicenseCode::clearFields);

    // Created without a parent; adding it to the column below makes m_container its owner.
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("listWidgetLicenseCode"));
    m_list->setFixedHeight(200);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setContentsMargins(5, 2, 5, 2);
    m_list->setSpacing(5);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setFrameShape(QFrame::Box);
    m_list->setStyleSheet(QStringLiteral("QListWidget::item:selected{color:#FFFFFF;background:#0c3484;}"
                                         "QListWidget::item:hover{padding:3px;background:none;color:#0c3484;}"));
    column->addWidget(m_list);

    if (m_item) {
        for (auto it = m_item->attributes.cbegin(); it != m_item->attributes.cend(); ++it) {
            if (isStringEqual(it.key(), QStringLiteral("MaxLength"), true))
                m_maxLength = qBound(0, decimalOrZero(it.value().toString()), 999);
        }
    }
    initFieldTables();
    QPointer<VXDeviceCommand> command;
    // A live command replaces the attribute's limit altogether, so an unreadable answer ends as 0
    // and not as the earlier value.
    if (liveCommand(nullptr, &command) && command) {
        // The reader's own limit, but never beyond what the three-digit payload count carries.
        m_maxLength = qMin(
            decimalOrZero(command->values().getOriginalValueString(QStringLiteral("DLPQSZ"))),
            LicenseCodeTables::MaxValueLength);
        // The number may carry a minus sign, which qMin lets through.
        m_maxLength = qMax(0, m_maxLength);
    }
    return VXControlBase::init(parent);
}

// Each row keeps a raw pointer to its entry and does not own it, so the entries must outlive the
// rows.
void VXLicenseCode::refillList()
{
    if (!m_list)
        return;
    m_list->clear();
    for (LicenseCodeEntry *e : qAsConst(m_selection)) {
        auto *item = new QListWidgetItem(QString::fromUtf8(e->text), m_list);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(e)));
    }
}

// Leaves m_value alone: callers have to encode or assign it afterwards.
void VXLicenseCode::resetSelection()
{
    m_selection.clear();
    if (m_list)
        m_list->clear();
    if (m_ckbAdvanced)
        m_ckbAdvanced->setChecked(false);
    if (m_ckbExtract)
        m_ckbExtract->setChecked(false);
}

// The current ticks go in as starting values, the tables may change them, and the outcome is
// written back to the boxes. m_selection receives the decoded entries.
bool VXLicenseCode::decodeValue(const QString &text)
{
    bool advanced = m_ckbAdvanced && m_ckbAdvanced->isChecked();
    bool extract = m_ckbExtract && m_ckbExtract->isChecked();
    const bool done = m_tables.decodeValue(text, m_selection, advanced, extract);
    if (m_ckbAdvanced)
        m_ckbAdvanced->setChecked(advanced);
    if (m_ckbExtract)
        m_ckbExtract->setChecked(extract);
    return done;
}

// A code without a table entry adds nothing.
void VXLicenseCode::appendEntryByCode(int kind, int code)
{
    if (LicenseCodeEntry *e = m_tables.entryByCode(kind, code))
        m_selection.append(e);
}

void VXLicenseCode::updateValue(bool notify)
{
    const QString old = m_value;
    m_value = encodeValue(m_selection, QString(), m_ckbAdvanced && m_ckbAdvanced->isChecked(),
                          m_ckbExtract && m_ckbExtract->isChecked());
    // m_value is already updated when this returns early; only the notification is skipped, for
    // silent calls, an unchanged text or an empty previous value.
    if (!notify || m_value == old || old.isEmpty())
        return;
    // An empty state encodes to a text that can differ from the reader's "0000" although both mean
    // no entries, the same pair that isValueChanged treats as equal.
    const bool nothing = m_selection.isEmpty() && !(m_ckbAdvanced && m_ckbAdvanced->isChecked())
                         && !(m_ckbExtract && m_ckbExtract->isChecked());
    if (nothing) {
        bool barcodeFrame = false;
        QPointer<VXDeviceCommand> command;
        if (liveCommand(&barcodeFrame, &command) && barcodeFrame && command
            && command->values().getValueString(kCmd) == QLatin1String("0000")) {
            // Back to what the cleared reader holds: no edit is left to send.
            command->journal().removeChangedCmd(kCmd);
            return;
        }
    }
    notifyValueChanged(true);
}

void VXLicenseCode::setValue(const QVariant &value)
{
    // Must come before decoding, because decodeValue starts from the ticks and would otherwise
    // hand on those of the previous value.
    resetSelection();
    if (!value.isValid()) {
        updateValue(false);
        VXControlBase::setValue(value);
        return;
    }
    QString s = value.toString();
    // Both spellings of an empty set are turned into the tables' own form before decoding.
    if (s.isEmpty() || s == QLatin1String("0000"))
        s = LicenseCodeTables::emptyValue();
    decodeValue(s);
    refillList();
    // m_value becomes the re-encoded selection, so value() can differ in form from the text passed
    // in, while the base class receives the original.
    updateValue(false);
    VXControlBase::setValue(value);
}

// The reference is the reader's value in the barcode frame, the item's value if no command is
// available there, and m_value in any other frame.
bool VXLicenseCode::isValueChanged(const QVariant &value) const
{
    QString reference = m_item ? m_item->value.toString() : QString();
    bool barcodeFrame = false;
    QPointer<VXDeviceCommand> command;
    const bool live = liveCommand(&barcodeFrame, &command);
    if (barcodeFrame) {
        if (live && command)
            reference = command->values().getValueString(kCmd);
    } else {
        reference = m_value;
    }
    const QString v = value.toString();
    if (v == reference)
        return false;
    // This equivalence works one way: it needs "0000" as the reference and the tables' empty form
    // as the new value.
    if (reference == QLatin1String("0000") && v == LicenseCodeTables::emptyValue())
        return false;
    return true;
}

void VXLicenseCode::ckbAdvancedChanged() { updateValue(true); }

void VXLicenseCode::ckbExtractChanged() { updateValue(true); }

void VXLicenseCode::onBtnLicenseCodeInfo()
{
    // The dialog gets the address of m_selection, so after acceptance the list rows and m_value
    // have to be rebuilt from it.
    auto *dlg = new LicenseCodeInfoDlg(this, &m_selection, m_tables.first, LicenseCodeTables::FirstCount,
                                       m_tables.second, LicenseCodeTables::SecondCount, m_tables.separators,
                                       LicenseCodeTables::SeparatorCount, nullptr);
    if (dlg->exec() != QDialog::Accepted) {
        dlg->deleteLater();
        return;
    }
    refillList();
    updateValue(true);
    dlg->deleteLater();
}

void VXLicenseCode::clearFields()
{
    bool barcodeFrame = false;
    QPointer<VXDeviceCommand> command;
    // Without a connector nothing is cleared, whichever frame is active.
    if (!liveCommand(&barcodeFrame, &command))
        return;
    if (!barcodeFrame) {
        // m_value ends as an empty string here, not as the tables' empty form, and no notification
        // is sent.
        m_value.clear();
        resetSelection();
        return;
    }
    if (!command)
        return;
    // Every way out of onClearDeviceResult has to close this indicator again.
    VXNotifier::showWaitting(QString(), QString(), nullptr, nullptr);
    // The completion reaches the control only while it lives: the page may close meanwhile.
    const QPointer<VXLicenseCode> self(this);
    command->queue().processAsync(
        &VXLicenseCode::clearDeviceJob, [self](VXDeviceCommandPtr cmd, VXJobResult result) {
            onClearDeviceResult(self, cmd, result);
        });
}

// Works on the command alone and touches no control. The result starts as "0" and turns into "1"
// only after both commands are acknowledged, so each early return reports failure.
VXJobResult VXLicenseCode::clearDeviceJob(VXDeviceCommandPtr command)
{
    VXJobResult result{{QStringLiteral("result"), QByteArrayLiteral("0")}};
    if (!command)
        return result;
    QByteArray answer;
    if (command->queue().sendCommand(
            DataProtocolShort, QStringLiteral("@DLPCLR"), answer, QByteArray(), nullptr, 60000)
        != DataResultAck)
        return result;
    // The buffer is used twice; emptying it keeps the first reply out of the "response" taken from
    // the second.
    answer.clear();
    if (command->queue().sendCommand(DataProtocolShort, QStringLiteral("@DLPSET"), answer,
            QByteArrayLiteral("*"), nullptr, 60000)
        != DataResultAck)
        return result;
    // The answer goes into the tag list on the GUI thread (completion), where the model's
    // readers are.
    result.insert(QStringLiteral("result"), QByteArrayLiteral("1"));
    result.insert(QStringLiteral("response"), answer);
    return result;
}

void VXLicenseCode::onClearDeviceResult(QPointer<VXLicenseCode> control, VXDeviceCommandPtr command,
                                        const VXJobResult &result)
{
    const bool ok = result.contains(QStringLiteral("result")) && result.value(QStringLiteral("result")).toInt() != 0;
    // Done before the control is tested, so the model takes over the reader's new state even if
    // the page has closed.
    if (ok && command)
        command->values().updateTagValue(
            kCmd, result.value(QStringLiteral("response")) + char(0x06));
    // Without a control or a command there is nothing left to refresh, and a failure is not
    // announced either.
    if (!command || !control) {
        VXNotifier::closeWaitting();
        return;
    }
    if (ok) {
        const QString response = QString::fromLatin1(result.value(QStringLiteral("response")));
        // The order matters: the widgets are emptied first, then m_value takes the reader's text
        // directly, without the notification an edit would cause.
        control->resetSelection();
        control->m_value = response;
        // An edit made before the clearing would otherwise stay in the journal and still count as
        // pending.
        command->journal().removeChangedCmd(kCmd);
        control->updateLabel(response);
        VXNotifier::closeWaitting();
        return;
    }
    VXNotifier::closeWaitting();
    // On failure the selection, m_value and the journal are left as they were.
    VXNotifier::toast(
        tr_("#IDS_SaveChangedCmds_Failed_2"), 3000, 12);
}
