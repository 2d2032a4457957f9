/*
 * Builds the form of the "ftp" settings group in code, fills it from the stored settings and
 * writes it back on request. The constructor's order matters: setupUi creates the widgets,
 * retranslateUi gives them placeholder texts, and loadSettings replaces those, fills the fields
 * and connects the folder button. Until saveSettings runs, edits and a newly picked folder live
 * only in the widgets. saveSettings finishes its checks before the first write, so a refused form
 * changes no stored value.
 */
#include "ftpsettingwidget.h"

#include "comboboxex.h"
#include "toastlabel.h"
#include "vxsettings.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QVBoxLayout>

using VXText::tr_;

namespace {

// serverSettings in the dialog's file spells out the same group name, so the two must change
// together.
const QString kGroup = QStringLiteral("ftp");

QString tr18(const char *key) { return tr_(key); }

QVariant stored(const char *key, const QVariant &fallback)
{
    return VXSettings::instance()->value(QLatin1String(key), kGroup, fallback);
}

QString defaultFtpDir()
{
    // AppDataLocation is specific to the user and the application, so the default folder is too.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/ftp");
}

QLabel *rowLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Equal minimum and maximum widths fix the label column, which lines up the fields of all
    // rows.
    label->setMinimumWidth(120);
    label->setMaximumWidth(120);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QHBoxLayout *rowLayout(const char *name)
{
    auto *row = new QHBoxLayout;
    row->setObjectName(QLatin1String(name));
    row->setSpacing(10);
    return row;
}

// An empty text contains no non-digit and gives false, so a caller that must not accept it tests
// for that separately. "21" gives false, "2a" gives true.
bool hasNonDigit(const QString &text)
{
    static const QRegularExpression nonDigit(QStringLiteral("[^0-9]"));
    return text.contains(nonDigit);
}

} // namespace

FtpSettingWidget::FtpSettingWidget(QWidget *parent)
    : QWidget(parent)
{
    setupUi();
    retranslateUi();
    loadSettings();
}

void FtpSettingWidget::setupUi()
{
    resize(279, 221);
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setContentsMargins(12, 0, 12, 0);
    m_verticalLayout->setSpacing(0);

    // One form row: a fixed-width label and its field, named as the form's users look them up.
    auto addRow = [this](const char *layoutName, const char *labelName, QLabel *&label,
                         const char *fieldName, auto *field) {
        QHBoxLayout *row = rowLayout(layoutName);
        // label refers to the caller's member pointer, so this assignment is what sets m_label,
        // m_label2 and so on.
        label = rowLabel(this, labelName);
        field->setObjectName(QLatin1String(fieldName));
        row->addWidget(label);
        row->addWidget(field);
        m_verticalLayout->addLayout(row);
        // Returning the field with its own type lets the two wrappers below assign it to a
        // QLineEdit or ComboBoxEx member without a cast.
        return field;
    };
    auto addEditRow = [&](const char *layoutName, const char *labelName, QLabel *&label,
                          const char *editName, QLineEdit *&edit) {
        edit = addRow(layoutName, labelName, label, editName, new QLineEdit(this));
    };
    auto addComboRow = [&](const char *layoutName, const char *labelName, QLabel *&label,
                           const char *comboName, ComboBoxEx *&combo) {
        combo = addRow(layoutName, labelName, label, comboName, new ComboBoxEx(this));
    };

    // Rows appear on screen in the order of these calls.
    addEditRow("horizontalLayout", "label", m_label, "portLineEdit", m_portLineEdit);
    addEditRow("horizontalLayout_2", "label_2", m_label2, "userLineEdit", m_userLineEdit);
    addEditRow("horizontalLayout_3", "label_3", m_label3, "pwdLineEdit", m_pwdLineEdit);
    m_pwdLineEdit->setEchoMode(QLineEdit::Password);

    // The folder row reads like the others: its label in the label column, the path in the
    // field column, the button that picks the folder after the path.
    QHBoxLayout *dirRow = rowLayout("horizontalLayout_4");
    m_dirLabel = rowLabel(this, "label_7");
    dirRow->addWidget(m_dirLabel);
    m_dirLineEdit = new QLineEdit(this);
    m_dirLineEdit->setObjectName(QStringLiteral("dirLineEdit"));
    dirRow->addWidget(m_dirLineEdit);
    m_dirBtn = new QPushButton(this);
    m_dirBtn->setObjectName(QStringLiteral("dirBtn"));
    m_dirBtn->setFixedWidth(80);
    dirRow->addWidget(m_dirBtn);
    m_verticalLayout->addLayout(dirRow);

    addComboRow("horizontalLayout_5", "label_4", m_label4, "ftpStrategyComboBox", m_ftpStrategyComboBox);
    addComboRow("horizontalLayout_6", "label_5", m_label5, "ftpSaveDateComboBox", m_ftpSaveDateComboBox);
    addEditRow("horizontalLayout_7", "label_6", m_label6, "saveMaxCountLineEdit", m_saveMaxCountLineEdit);

    // This connects only slots named on_<object>_<signal>. dirBtnOnClicked does not follow that
    // pattern, so loadSettings connects it explicitly.
    QMetaObject::connectSlotsByName(this);
}

void FtpSettingWidget::retranslateUi()
{
    setWindowTitle(QStringLiteral("Form"));
    // Placeholders only: loadSettings must run afterwards to put the real texts in their place.
    for (QLabel *label : {m_label, m_label2, m_label3, m_label4, m_label5, m_label6, m_dirLabel})
        label->setText(QStringLiteral("TextLabel"));
    m_dirBtn->setText(QStringLiteral("PushButton"));
}

void FtpSettingWidget::loadSettings()
{
    setStyleSheet(QStringLiteral("color:#1f1f1f; font-size:14px;"));
    const QList<QPair<QLabel *, const char *>> labels = {
        {m_label, "#IDS_FTP_Port"},          {m_label2, "#IDS_FTP_Username"},
        {m_label3, "#IDS_FTP_Password"},     {m_label4, "#IDS_Image_Remove_Strategy"},
        {m_label5, "#IDS_Image_SaveDate"},   {m_label6, "#IDS_Image_Save_Max_Count"},
        {m_dirLabel, "#IDS_FTP_Folder"}};
    for (const auto &entry : labels) {
        entry.first->setText(QStringLiteral("%1:").arg(tr18(entry.second)));
        entry.first->setWordWrap(true);
    }
    m_dirBtn->setText(tr18("#IDS_BrowseFile"));
    m_dirBtn->setToolTip(tr18("#IDS_FTP_SelectFolder"));
    m_dirBtn->setStyleSheet(VXStyle::qssCheckableButton);

    for (ComboBoxEx *combo : {m_ftpStrategyComboBox, m_ftpSaveDateComboBox})
        combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The position in the list is what gets stored, so reordering or inserting entries would
    // change the meaning of settings already saved.
    for (const char *key : {"#IDS_Remove_By_Date", "#IDS_Remove_By_Count"})
        m_ftpStrategyComboBox->addItem(tr18(key));
    // Here too the index is stored: 0 stands for the 1D entry and 7 for the 90D entry.
    for (const char *key : {"#IDS_Image_SaveDate_1D", "#IDS_Image_SaveDate_3D", "#IDS_Image_SaveDate_7D",
                            "#IDS_Image_SaveDate_10D", "#IDS_Image_SaveDate_15D", "#IDS_Image_SaveDate_30D",
                            "#IDS_Image_SaveDate_60D", "#IDS_Image_SaveDate_90D"})
        m_ftpSaveDateComboBox->addItem(tr18(key));

    const QString dir = stored("dir", defaultFtpDir()).toString();
    // The folder is created as soon as the form is built, before anything is saved.
    if (!QDir(dir).exists())
        QDir().mkpath(dir);
    m_portLineEdit->setText(QString::number(stored("port", 21).toInt()));
    m_userLineEdit->setText(stored("user", VXSettings::ftpDefaultUser()).toString());
    // If this field stays empty, saveSettings refuses the whole form until a password is typed.
    m_pwdLineEdit->setText(stored("password", VXSettings::ftpDefaultPassword()).toString());
    // A password sealed with another user's key reads empty: say so instead of a blank field.
    if (VXSettings::instance()->isUnreadableProtected(QStringLiteral("password"), kGroup))
        m_pwdLineEdit->setPlaceholderText(tr18("#IDS_FTP_Password_Unreadable"));
    m_dirLineEdit->setText(dir);
    // By hand the path can change only through the button, whose handler tests the folder first.
    m_dirLineEdit->setReadOnly(true);

    int strategy = stored("ftpRemoveStrategy", 0).toInt();
    // An index past the end would leave the box without a selection. With two entries, a stored 2
    // becomes 0.
    if (strategy >= m_ftpStrategyComboBox->count())
        strategy = 0;
    m_ftpStrategyComboBox->setCurrentIndex(strategy);
    int saveDate = stored("ftpSaveDate", 7).toInt();
    // Eight entries allow 0 to 7, so a stored 8 falls back to 7, which is also the default for a
    // missing value.
    if (saveDate >= m_ftpSaveDateComboBox->count())
        saveDate = 7;
    m_ftpSaveDateComboBox->setCurrentIndex(saveDate);
    m_saveMaxCountLineEdit->setText(stored("ftpSaveMaxCount", 50000).toString());

    // Ports are 16-bit: 1 to 65535, no leading zero.
    m_portLineEdit->setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("^([1-9]\\d{0,3}|[1-5]\\d{4}|6[0-4]\\d{3}|65[0-4]\\d{2}|655[0-2]\\d|6553[0-5])$")),
        m_portLineEdit));
    // Accepts 1 to 99999999. Validators restrict typing but not setText, which is why saveSettings
    // looks for non-digits again.
    m_saveMaxCountLineEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("^[1-9]\\d{0,7}$")), m_saveMaxCountLineEdit));

    connect(m_dirBtn, &QPushButton::clicked, this, &FtpSettingWidget::dirBtnOnClicked);
}

// Takes a text key, not a finished text, and translates it here.
void FtpSettingWidget::showToast(const QString &key)
{
    // Over the dialog: the main window lies below the modal dialog while it is open.
    ToastLabel::toast(window(), tr_(key), 3000, 12);
}

void FtpSettingWidget::dirBtnOnClicked()
{
    const QStringList paths = VXUIHelper::showFileDialog(
        QStringLiteral("opendir"), tr18("#IDS_FTP_SelectFolder"), QString(), nullptr, m_dirLineEdit->text());
    // Anything but exactly one path, such as an empty result, leaves the field as it was.
    if (paths.size() != 1)
        return;
    const QString path = paths.first();
    if (QFileInfo(path).isDir() && VXUIHelper::isDirWritable(path)) {
        // Only the field changes here; the path is stored when saveSettings runs.
        m_dirLineEdit->setText(path);
        m_dirLineEdit->setToolTip(path);
    } else {
        showToast(QStringLiteral("#IDS_DRI_NO_WRITE_PERMISSION"));
    }
}

bool FtpSettingWidget::saveSettings()
{
    // Checked in this order, and the first empty field ends the save with its own message. The
    // maximum count is not listed because an empty one has a fallback below.
    const QList<QPair<QLineEdit *, const char *>> required = {
        {m_portLineEdit, "#IDS_FTP_Port_IsEmpty"},
        {m_userLineEdit, "#IDS_FTP_Username_IsEmpty"},
        {m_pwdLineEdit, "#IDS_FTP_Password_IsEmpty"},
        {m_dirLineEdit, "#IDS_FTP_Folder_IsEmpty"}};
    for (const auto &entry : required) {
        if (entry.first->text().isEmpty()) {
            showToast(QLatin1String(entry.second));
            return false;
        }
    }
    QString port = m_portLineEdit->text();
    // A text such as "21a" is replaced by the stored port, or by 21 if there is none. This default
    // must match the one in loadSettings.
    if (hasNonDigit(port))
        port = QString::number(stored("port", 21).toInt());
    QString count = m_saveMaxCountLineEdit->text();
    // An empty or non-numeric count is no error: the stored count is kept, or 50000 is used, the
    // same default as in loadSettings.
    if (count.isEmpty() || hasNonDigit(count))
        count = stored("ftpSaveMaxCount", 50000).toString();

    VXSettings *s = VXSettings::instance();
    // Nothing below returns early, so the values are written together. The port is stored as a
    // number and the count as text; loadSettings reads them with toInt and toString.
    s->setValue(QStringLiteral("port"), port.toInt(), kGroup);
    s->setValue(QStringLiteral("user"), m_userLineEdit->text(), kGroup);
    s->setValue(QStringLiteral("password"), m_pwdLineEdit->text(), kGroup);
    s->setValue(QStringLiteral("dir"), m_dirLineEdit->text(), kGroup);
    // Storing the index instead of the shown text keeps the choice independent of the interface
    // language.
    s->setValue(QStringLiteral("ftpRemoveStrategy"), m_ftpStrategyComboBox->currentIndex(), kGroup);
    s->setValue(QStringLiteral("ftpSaveDate"), m_ftpSaveDateComboBox->currentIndex(), kGroup);
    s->setValue(QStringLiteral("ftpSaveMaxCount"), count, kGroup);
    return true;
}
