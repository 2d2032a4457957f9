/*
 * Builds two small settings dialogs that edit test parameters kept in VXSettings. Each dialog
 * creates a form, and the form's constructor fills its controls through load(). frameForm() then
 * puts the form into the dialog and sizes the dialog around it. Edits live in the widgets until
 * onOk() calls the form's store(), which writes the keys that load() reads. The first form also
 * asks the device command which configuration libraries it can offer; the second takes its
 * settings group from the caller.
 */
#include "testsettingsdlg.h"

#include "comboboxex.h"
#include "spinboxex.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxeditjournal.h"
#include "vxi18nutil.h"
#include "vxsettings.h"
#include "vxtr.h"

#include <QCheckBox>
#include <QDebug>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
// A stored text that is not a number reads as 0.
int settingInt(const QString &key, const QString &group, const char *def)
{
    // The detour through text lets one reader serve values saved as numbers and as strings;
    // store() in the two forms writes both kinds.
    return VXSettings::instance()->value(key, group, QString::fromLatin1(def)).toString().toInt();
}

void setting(const QString &key, const QVariant &value, const QString &group)
{
    VXSettings::instance()->setValue(key, value, group);
}

const QString kTest = QStringLiteral("test");

// The dialog's frame around a form: a top-aligned layout, Cancel and OK.
void frameForm(WDialogEx *dlg, QWidget *form, const char *title, int extraWidth)
{
    dlg->initLayout();
    auto *v = new QVBoxLayout(dlg->contentWidget());
    v->setSpacing(4);
    v->setContentsMargins(8, 8, 8, 8);
    v->setAlignment(Qt::AlignTop);
    dlg->setTitle(tr_(title));
    // Taken before the layout gets the form, as a layout resizes the widgets it manages and the
    // size set in the form's constructor would be lost.
    const QSize drawn = form->size();
    v->addWidget(form);
    dlg->setFooterButtons(true, true);
    dlg->setStyleSheet(QStringLiteral("QWidget{font-size:14px;}"));
    // The form's own minimum in the dialog's font wins over its drawn size: a long library
    // name or a longer translation widens the dialog rather than push fields over labels.
    for (QWidget *w : form->findChildren<QWidget *>())
        w->ensurePolished();
    form->ensurePolished();
    // The larger of the two in each direction: a drawn 341 x 144 and a minimum of 380 x 120 give
    // 380 x 144. With an extraWidth of 60 the dialog is then 440 wide and at most 204 high.
    const QSize size = drawn.expandedTo(form->minimumSizeHint());
    dlg->setFixedWidth(size.width() + extraWidth);
    dlg->setMaximumHeight(size.height() + 60);
}
} // namespace

TestSettingsForm::TestSettingsForm(QPointer<VXDeviceCommand> command, QWidget *parent)
    : QWidget(parent), m_command(command)
{
    setObjectName(QStringLiteral("TestSettingsForm"));
    resize(341, 144);
    auto *form = new QFormLayout(this);
    form->setObjectName(QStringLiteral("formLayout"));
    form->setHorizontalSpacing(20);
    auto *labelLib = new QLabel(tr_("#IDS_SelectConfigLib"), this);
    labelLib->setObjectName(QStringLiteral("label_ConfigLib"));
    comboConfigLib = new ComboBoxEx(this);
    comboConfigLib->setObjectName(QStringLiteral("comboBox_ConfigLib"));
    form->setWidget(0, QFormLayout::LabelRole, labelLib);
    form->setWidget(0, QFormLayout::FieldRole, comboConfigLib);
    auto *labelOffset = new QLabel(tr_("#IDS_TriggerOffset_ms"), this);
    labelOffset->setObjectName(QStringLiteral("label_TimeOffset"));
    spinTimeOffset = new SpinBoxEx(this);
    spinTimeOffset->setObjectName(QStringLiteral("spinBox_TimeOffset"));
    spinTimeOffset->m_clampToMaximum = true;
    spinTimeOffset->setRange(0, 30000);
    form->setWidget(2, QFormLayout::LabelRole, labelOffset);
    form->setWidget(2, QFormLayout::FieldRole, spinTimeOffset);
    checkAutoTrigger = new QCheckBox(tr_("#IDS_AutoTrigger"), this);
    checkAutoTrigger->setObjectName(QStringLiteral("checkBox_AutoTrigger"));
    form->setWidget(4, QFormLayout::FieldRole, checkAutoTrigger);
    checkSaveNgImage = new QCheckBox(tr_("#IDS_SaveNGImage"), this);
    checkSaveNgImage->setObjectName(QStringLiteral("checkBox_SaveNGImage"));
    form->setWidget(7, QFormLayout::FieldRole, checkSaveNgImage);
    setTabOrder(comboConfigLib, spinTimeOffset);
    setTabOrder(spinTimeOffset, checkAutoTrigger);
    setTabOrder(checkAutoTrigger, checkSaveNgImage);
    // Comes last, since load() writes into the controls created above.
    load();
}

// Fills the chooser from what the device supports, then selects the stored values. Each entry
// carries its number as item data, and that number is what gets stored, not the position in the
// list: 255 for the current settings, the journal's key for a library, -1 for the loop entry.
void TestSettingsForm::load()
{
    comboConfigLib->clear();
    // The QPointer turns null once the command object is destroyed; the chooser then stays empty
    // and the other settings still load.
    if (m_command) {
        if (m_command->capabilities().isSupportMPCQL0())
            comboConfigLib->addItem(tr_("#IDS_CurrentConfigLib"), 255);
        if (m_command->capabilities().isSupportMPCADD()) {
            // A QMap iterates in ascending key order, so the libraries are listed by number and
            // not by name.
            const QMap<int, QString> names = m_command->journal().configLibNames();
            for (auto it = names.constBegin(); it != names.constEnd(); ++it)
                comboConfigLib->addItem(it.value(), it.key());
            comboConfigLib->addItem(tr_("#IDS_LoopConfigLib_ExcludCurrent"), -1);
        }
    }
    // A stored number may belong to a library this device does not offer. With 7 stored and no
    // entry 7, findData() gives -1 and the first entry is selected; OK then stores that entry's
    // number in place of 7.
    const int index = comboConfigLib->findData(settingInt(QStringLiteral("configLibIndex"), kTest, "255"));
    comboConfigLib->setCurrentIndex(index >= 0 ? index : 0);
    spinTimeOffset->setValue(settingInt(QStringLiteral("timeOffset"), kTest, "3000"));
    checkAutoTrigger->setChecked(settingInt(QStringLiteral("autoTrigger"), kTest, "0") != 0);
    checkSaveNgImage->setChecked(settingInt(QStringLiteral("SaveNgImage"), kTest, "0") != 0);
    // Hidden but still loaded above and written by store(), so pressing OK keeps the saved choice.
    checkSaveNgImage->hide();
}

void TestSettingsForm::store()
{
    // An empty chooser (no libraries, no current-settings entry) stores 0.
    setting(QStringLiteral("configLibIndex"), comboConfigLib->currentData().toInt(), kTest);
    setting(QStringLiteral("timeOffset"), spinTimeOffset->value(), kTest);
    // Saved as 1 or 0, which load() turns back into a state by comparing with 0.
    setting(QStringLiteral("autoTrigger"), checkAutoTrigger->isChecked() ? 1 : 0, kTest);
    setting(QStringLiteral("SaveNgImage"), checkSaveNgImage->isChecked() ? 1 : 0, kTest);
}

TestSettingsDlg::TestSettingsDlg(QPointer<VXDeviceCommand> command, QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("TestSettingsDlg"));
    // Created without a parent: adding it to the layout in frameForm() makes it a child of the
    // content widget, which then deletes it.
    m_form = new TestSettingsForm(command);
    frameForm(this, m_form, "#IDS_SetTestParams", 60);
}

bool TestSettingsDlg::onOk()
{
    m_form->store();
    return true;
}

// The same two keys are used in whatever group the caller names, so each group keeps its own count
// and matching choice.
TestExSettingsForm::TestExSettingsForm(const QString &group, bool showMatching, QWidget *parent)
    : QWidget(parent), m_group(group)
{
    setObjectName(QStringLiteral("TestExSettingsForm"));
    resize(288, 72);
    auto *form = new QFormLayout(this);
    form->setObjectName(QStringLiteral("formLayout"));
    auto *label = new QLabel(tr_("#IDS_NumberOfTimes"), this);
    label->setObjectName(QStringLiteral("label_NumberOfTimes"));
    spinNumberOfTimes = new SpinBoxEx(this);
    spinNumberOfTimes->setObjectName(QStringLiteral("spinBox_NumberOfTimes"));
    spinNumberOfTimes->m_clampToMaximum = true;
    spinNumberOfTimes->setRange(0, 1000000);
    form->setWidget(1, QFormLayout::LabelRole, label);
    form->setWidget(1, QFormLayout::FieldRole, spinNumberOfTimes);
    // A check box names its own choice: no colon, as no field follows it.
    checkMatching = new QCheckBox(tr_("#IDS_MatchingLevel"), this);
    checkMatching->setObjectName(QStringLiteral("checkBox"));
    form->setWidget(2, QFormLayout::FieldRole, checkMatching);
    // A hidden box still takes part in load() and store(), so its saved value survives a dialog
    // that does not show it.
    checkMatching->setVisible(showMatching);
    load();
}

void TestExSettingsForm::load()
{
    spinNumberOfTimes->setValue(settingInt(QStringLiteral("NumberOfTimes"), m_group, "3000"));
    checkMatching->setChecked(settingInt(QStringLiteral("MatchingLevel"), m_group, "0") != 0);
}

void TestExSettingsForm::store()
{
    setting(QStringLiteral("NumberOfTimes"), spinNumberOfTimes->value(), m_group);
    // Written as text, unlike the numbers above; settingInt() reads either form.
    setting(QStringLiteral("MatchingLevel"),
            checkMatching->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), m_group);
}

TestExSettingsDlg::TestExSettingsDlg(const QString &group, bool showMatching, QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("TestExSettingsDlg"));
    m_form = new TestExSettingsForm(group, showMatching);
    frameForm(this, m_form, "#IDS_SetCount", 20);
}

bool TestExSettingsDlg::onOk()
{
    m_form->store();
    return true;
}
