/*
 * Lets the user edit the alias of one device, along one of two paths chosen by whether the device
 * information contains "P Alias". With it, OK sends the change to the device and the dialog stays
 * open, its inputs locked, until deviceAliasChanged reports a result or the timer runs out.
 * Without it, the text is just checked against the aliases in use and the dialog closes, leaving
 * alias() for the caller to read. setDeviceInfo() must come first, since it selects the path and
 * the matching input check.
 */
#include "devicealiasdlg.h"
#include "vxuihelper.h"

#include "mainframe.h"
#include "toastlabel.h"
#include "vxdevicealias.h"
#include "vxdevicekit.h"
#include "vxi18nutil.h"
#include "vxtr.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

using VXText::tr_;

namespace {

// The separators of the broadcast text and control characters never; on the device, also no
// character its code page cannot hold: the edit refuses it and says which, rather than the
// device storing "?" in its place.
class AliasValidator : public QRegularExpressionValidator
{
public:
    // The edit is the parent and deletes the validator. An empty text matches the pattern, so an
    // alias can be cleared.
    AliasValidator(DeviceAliasEditDlg *dialog, QLineEdit *edit)
        : QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^;=,\\x00-\\x1f\\x7f]*")), edit)
        , m_dialog(dialog)
    {}
    // Set by setDeviceInfo(); until then the code page is not considered.
    bool onDevice = false;

    State validate(QString &input, int &pos) const override
    {
        if (onDevice) {
            const QString refused = VXDeviceKit::charactersDevicesCannotHold(input);
            if (!refused.isEmpty()) {
                m_dialog->tellNotHeld(refused);
                // Invalid makes the line edit discard the typed or pasted text, so without the
                // message above the input would seem to be ignored.
                return Invalid;
            }
        }
        return QRegularExpressionValidator::validate(input, pos);
    }

private:
    DeviceAliasEditDlg *m_dialog;
};

} // namespace

DeviceAliasEditDlg::DeviceAliasEditDlg(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("DeviceAliasEditDlg"));
    initLayout();
    connect(VXDeviceKit::Instance(), &VXDeviceKit::deviceAliasChanged, this,
            &DeviceAliasEditDlg::OnDeviceAliasChanged);
    // Twenty seconds without an answer count as failure. The timer repeats by default, hence the
    // explicit stop in its handler.
    m_timer.setInterval(20000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        MainFrame::closeWaitting();
        ToastLabel::toast(this, tr_("#IDS_SetNetworkFail_Tips"), 3000, 12);
        m_timer.stop();
        setInputsEnabled(true);
    });
    setFixedSize(300, 200);
    setTitle(tr_("#IDS_DeviceAlias"));
    auto *lay = new QHBoxLayout(contentWidget());
    lay->setSpacing(20);
    lay->setContentsMargins(12, 6, 12, 0);
    lay->addWidget(new QLabel(tr_("#IDS_DeviceAlias")));
    m_edit = new QLineEdit;
    m_edit->setObjectName(QStringLiteral("editAlias"));
    m_edit->setMaxLength(18);
    m_validator = new AliasValidator(this, m_edit);
    m_edit->setValidator(m_validator);
    lay->addWidget(m_edit);
    setFooterButtons(true, true);
}

DeviceAliasEditDlg::DeviceAliasEditDlg(const QMap<QString, QString> &info, QWidget *parent)
    : DeviceAliasEditDlg(parent)
{
    setDeviceInfo(info);
}

// Closing the dialog during a pending change would otherwise leave the waiting display up.
DeviceAliasEditDlg::~DeviceAliasEditDlg() { MainFrame::closeWaitting(); }

void DeviceAliasEditDlg::setDeviceInfo(const QMap<QString, QString> &info)
{
    m_info = info;
    static_cast<AliasValidator *>(m_validator)->onDevice = info.contains(QStringLiteral("P Alias"));
    // Says which device the dialog is for, and what the list shows when the alias is empty.
    m_edit->setPlaceholderText(info.value(QStringLiteral("Serial Number")));
    // Presence decides, not content: an empty "P Alias" still wins over a filled "L Alias", and
    // the serial number then shows through as the placeholder.
    if (info.contains(QStringLiteral("P Alias")))
        m_edit->setText(info.value(QStringLiteral("P Alias")));
    else
        m_edit->setText(info.value(QStringLiteral("L Alias")));
}

QString DeviceAliasEditDlg::alias() const { return m_edit->text(); }

// Also refuses the control characters U+0080 to U+009F, which the pattern of the edit's validator
// lets through. An empty alias is acceptable.
bool DeviceAliasEditDlg::isAcceptableAlias(const QString &alias)
{
    for (const QChar c : alias)
        if (c == QLatin1Char(';') || c == QLatin1Char('=') || c == QLatin1Char(',') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

void DeviceAliasEditDlg::tellNotHeld(const QString &characters)
{
    ToastLabel::toast(this, tr_("#IDS_AliasCodePage_Tips").arg(VXUIHelper::charactersForMessage(characters)), 3000, 12);
}

void DeviceAliasEditDlg::setInputsEnabled(bool enabled)
{
    m_edit->setEnabled(enabled);
    if (okButton())
        okButton()->setEnabled(enabled);
}

// Returning false keeps the dialog open. The device path does so even when the request has
// started, because accept() is left to OnDeviceAliasChanged().
bool DeviceAliasEditDlg::onOk()
{
    const QString text = m_edit->text();
    if (!isAcceptableAlias(text)) {
        ToastLabel::toast(this, tr_("#IDS_AliasInvalid_Tips"), 3000, 12);
        return false;
    }
    if (m_info.contains(QStringLiteral("P Alias"))) {
        const QString refused = VXDeviceKit::charactersDevicesCannotHold(text);
        if (!refused.isEmpty()) {
            tellNotHeld(refused);
            return false;
        }
        // The new text travels under "L Alias", while "P Alias" keeps the value the dialog was
        // opened with.
        m_info[QStringLiteral("L Alias")] = text;
        if (VXDeviceKit::Instance()->changeDeviceAlias(m_info) != 0)
            return false;
        MainFrame::showWaitting(tr_("#IDS_DeviceAliasChanging"), QString());
        m_timer.start();
        setInputsEnabled(false);
        return false;
    }
    // Skips the test for duplicates, since having no alias is not a name that two devices could
    // share.
    if (text.isEmpty())
        return true;
    if (VXDeviceAlias::instance()->isAliasTaken(m_info.value(QStringLiteral("Serial Number")), text)) {
        ToastLabel::toast(this, tr_("#IDS_AliasIsExist_Tips"), 3000, 12);
        return false;
    }
    return true;
}

// The signal is not limited to this dialog's device, so serial number and MAC address must both
// match. An answer arriving after the timeout is still handled, and a successful one closes the
// dialog.
void DeviceAliasEditDlg::OnDeviceAliasChanged(QString device_sn, QString device_mac, int result)
{
    if (device_sn != m_info.value(QStringLiteral("Serial Number"))
        || device_mac != m_info.value(QStringLiteral("MAC Address")))
        return;
    MainFrame::closeWaitting();
    m_timer.stop();
    setInputsEnabled(true);
    // Only a device that took the alias closes the dialog.
    if (result != 0) {
        ToastLabel::toast(this, tr_("#IDS_SetNetworkFail_Tips"), 3000, 12);
        return;
    }
    accept();
}
