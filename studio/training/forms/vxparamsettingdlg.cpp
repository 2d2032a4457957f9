/*
 * Builds the training parameter form, fills it from the project's parameter file and writes it
 * back on confirmation. The middle of the form is data driven: PageItemIdSet gives the control
 * ids, the factory makes the controls, and m_widgets keeps them in that order. Loading, checking
 * and saving all walk m_widgets and hand each control the same JSON object, so a new control needs
 * no code here. onOk() checks before it saves, so a rejected value never reaches the file.
 */
#include "vxparamsettingdlg.h"

#include "controlbasewidget.h"
#include "controlbasewidgetfactory.h"
#include "pageitemidset.h"
#include "traininglogging.h"
#include "trainingfiles.h"
#include "trainprojectinfo.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxsettings.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {
using VXText::tr_;

QSpacerItem *fixedSpacer(int w, int h)
{
    return new QSpacerItem(w, h, QSizePolicy::Minimum, QSizePolicy::Minimum);
}

QSpacerItem *wideSpacer(int w, int h)
{
    return new QSpacerItem(w, h, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QLabel *plainLabel(const char *key, QWidget *parent)
{
    auto *l = new QLabel(tr_(key), parent);
    // Keeps a translated text that contains markup characters from being rendered as rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QString resultFolderSetting()
{
    // Reads back the key that onSelectPathBtnClicked() stores. An empty value falls back to the
    // user's documents folder.
    const QString folder =
        VXSettings::instance()->value(QStringLiteral("trainResult"), QStringLiteral("training")).toString();
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : folder;
}
} // namespace

VXParamSettingDlg::VXParamSettingDlg(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("VXParamSettingDlg"));
    initLayout();
    initUi();
}

void VXParamSettingDlg::initUi()
{
    setFixedSize(800, 500);
    setTitle(tr_("#ID_PARAM_SETTING"));
    auto *v = new QVBoxLayout(contentWidget());
    v->setContentsMargins(3, 3, 3, 3);
    v->setSpacing(15);
    v->addSpacerItem(fixedSpacer(10, 30));

    auto *typeRow = new QHBoxLayout;
    typeRow->addSpacerItem(fixedSpacer(10, 20));
    typeRow->addWidget(plainLabel("#IDS_Training_Param_TraiingType", this));
    typeRow->addSpacerItem(wideSpacer(30, 20));
    m_cloud = new QRadioButton(tr_("#IDS_Training_Param_Cloud_Training"), this);
    m_cloud->setObjectName(QStringLiteral("cloudRadioButton"));
    // Radio buttons with the same parent exclude each other, so checking one clears the other.
    // Both are disabled, which leaves loadParamFile() as the place where the choice changes.
    m_cloud->setChecked(true);
    m_cloud->setEnabled(false);
    typeRow->addWidget(m_cloud);
    typeRow->addSpacerItem(wideSpacer(40, 20));
    m_local = new QRadioButton(tr_("#IDS_Training_Param_Local_Training"), this);
    m_local->setObjectName(QStringLiteral("localRadioButton"));
    m_local->setEnabled(false);
    typeRow->addWidget(m_local);
    typeRow->addSpacerItem(wideSpacer(40, 20));
    v->addLayout(typeRow);

    m_grid = new QGridLayout;
    m_grid->setObjectName(QStringLiteral("paramGridLayout"));
    const QStringList ids = PageItemIdSet::instance()->itemIds(QStringLiteral("ParamSettingDialog"));
    for (const QString &id : ids) {
        // An id the factory does not know is logged and left out, so it leaves no gap in the grid.
        if (ControlBaseWidget *w = ControlBaseWidgetFactory::createControl(id, this))
            m_widgets << w;
        else
            qCWarning(lcTraining) << "no form control for" << id;
    }
    const int columns = gridColumns(m_widgets.size());
    // Fills the grid row by row: with 2 columns, widget 3 goes to row 3 / 2 = 1, column 3 % 2 = 1.
    for (int i = 0; i < m_widgets.size(); ++i)
        m_grid->addWidget(m_widgets.at(i), i / columns, i % columns);
    v->addLayout(m_grid);

    auto *descRow = new QHBoxLayout;
    descRow->addSpacerItem(fixedSpacer(10, 20));
    descRow->addWidget(plainLabel("#IDS_Training_Param_Model_Desc", this));
    m_desc = new QLineEdit(this);
    m_desc->setObjectName(QStringLiteral("modelDescLineEdit"));
    descRow->addWidget(m_desc);
    descRow->addSpacerItem(fixedSpacer(40, 20));
    v->addLayout(descRow);

    auto *pathRow = new QHBoxLayout;
    pathRow->addSpacerItem(fixedSpacer(10, 20));
    pathRow->addWidget(plainLabel("#IDS_Training_Param_Save_Path", this));
    m_savePath = new QLineEdit(this);
    m_savePath->setObjectName(QStringLiteral("savePathLineEdit"));
    // The folder can be changed through the button only, not by typing.
    m_savePath->setReadOnly(true);
    // A starting value; loadParamFile() below replaces it when the file names a folder.
    m_savePath->setText(resultFolderSetting());
    pathRow->addWidget(m_savePath);
    m_pathBtn = new QPushButton(this);
    m_pathBtn->setObjectName(QStringLiteral("selectPathBtn"));
    m_pathBtn->setStyleSheet(VXStyle::qssButton);
    m_pathBtn->setFixedSize(30, 30);
    m_pathBtn->setIcon(QIcon(QStringLiteral(":/res/training/icon_project_path.png")));
    m_pathBtn->setIconSize(QSize(24, 24));
    m_pathBtn->setToolTip(tr_("#IDS_Training_Param_Save_Path"));
    pathRow->addWidget(m_pathBtn);
    pathRow->addSpacerItem(fixedSpacer(40, 50));
    v->addLayout(pathRow);
    v->addSpacerItem(fixedSpacer(10, 30));

    connect(m_pathBtn, &QPushButton::clicked, this, &VXParamSettingDlg::onSelectPathBtnClicked);
    setFooterButtons(true, true, tr_("#IDS_Save"), tr_("#IDS_Cancel"));
    // Has to come last, because it writes into the radio buttons, the controls and the line edits
    // created above.
    loadParamFile();
}

void VXParamSettingDlg::loadParamFile()
{
    QString text;
    const QString path = TrainProjectInfo::instance()->paramFilePath();
    // Without a path or a readable file the form keeps the defaults set by initUi().
    if (path.isEmpty() || !TrainingFiles::readText(path, &text))
        return;
    const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
    // A missing or different value matches neither branch and leaves the radio buttons as they
    // are.
    const QString where = o.value(QLatin1String("trainType")).toString();
    if (where == QLatin1String("cloud"))
        m_cloud->setChecked(true);
    else if (where == QLatin1String("local"))
        m_local->setChecked(true);
    for (ControlBaseWidget *w : qAsConst(m_widgets))
        w->setJsonValue(o);
    // A file without a model folder keeps the last chosen one: an empty folder would leave
    // the trained model nowhere to go.
    const QString modelPath = o.value(QLatin1String("modelPath")).toString();
    if (!modelPath.isEmpty())
        m_savePath->setText(modelPath);
    // Unlike the folder above, a missing description empties the field.
    m_desc->setText(o.value(QLatin1String("modelDesc")).toString());
}

bool VXParamSettingDlg::saveParamFile()
{
    const QString path = TrainProjectInfo::instance()->paramFilePath();
    if (path.isEmpty())
        return false;
    // Starts from an empty object, not from the old file: a key that no control writes and that is
    // not set here is gone after a save.
    QJsonObject o;
    o.insert(QStringLiteral("trainType"), m_local->isChecked() ? QStringLiteral("local") : QStringLiteral("cloud"));
    for (ControlBaseWidget *w : qAsConst(m_widgets))
        w->getJsonValue(o);
    // Inserted after the controls have run, so these two values replace anything a control put
    // under the same key.
    o.insert(QStringLiteral("modelPath"), m_savePath->text());
    o.insert(QStringLiteral("modelDesc"), m_desc->text());
    return TrainingFiles::writeJson(path, QJsonDocument(o));
}

bool VXParamSettingDlg::checkParams()
{
    // Stops at the first control that fails, so the user sees one message at a time.
    for (ControlBaseWidget *w : qAsConst(m_widgets)) {
        if (!w->checkValue()) {
            VXNotifier::toast(w->displayName() + tr_("#ID_Training_Param_Setting_Error"), 3000, 12);
            return false;
        }
    }
    return true;
}

bool VXParamSettingDlg::onOk()
{
    if (!checkParams())
        return false;
    // Covers both an empty file path and a failed write, since saveParamFile() returns false for
    // either.
    if (!saveParamFile()) {
        qCWarning(lcTraining) << "parameter file not written:" << TrainProjectInfo::instance()->paramFilePath();
        VXNotifier::toast(tr_("#IDS_Training_Param_Save_Failed"), 3000, 12);
        return false;
    }
    return true;
}

void VXParamSettingDlg::onSelectPathBtnClicked()
{
    const QStringList chosen = VXUIHelper::showFileDialog(QStringLiteral("opendir"),
                                                          tr_("#IDS_Training_Param_Save_Path"),
                                                          QString(), this);
    // A cancelled dialog changes neither the field nor the stored setting.
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    m_savePath->setText(chosen.first());
    // Stored at once, even if the form is cancelled later. The parameter file gets the folder only
    // in saveParamFile().
    VXSettings::instance()->setValue(QStringLiteral("trainResult"), chosen.first(), QStringLiteral("training"));
}
