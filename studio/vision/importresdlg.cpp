/*
 * Asks for a model file and the name to import it under. initFileRows must follow construction, as
 * it adds the path and version rows and takes the names already in use. Browsing fills name and
 * version from the file name, and finalName joins the two for the duplicate check.
 */
#include "importresdlg.h"

#include "visionlogging.h"
#include "visiontoast.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using VXText::tr_;

ImportResDlg::ImportResDlg(QWidget *parent)
    : ImportNameDlg(QStringLiteral("ImportResDlg"), "#IDS_ImportModel", QSize(520, 270), "#IDS_ModelName",
                    "#IDS_InputModelName_Tips", parent)
{
    VXUIHelper::setNoLeadingSpaceValidator(m_name);
}

ImportResDlg::~ImportResDlg() { qCDebug(lcVision) << "ImportResDlg::~ImportResDlg()..."; }

void ImportResDlg::initFileRows(const QStringList &usedNames)
{
    m_used = usedNames;
    m_name->setFocus();
    QPushButton *browse = addPathRow("#IDS_ModelPath", "#IDS_SelectModel_Tips", "#IDS_SelectModel_Title");
    browse->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    connect(browse, &QPushButton::clicked, this, &ImportResDlg::browse);
    m_version = new QLabel(QStringLiteral("-"), this);
    m_version->setObjectName(QStringLiteral("labVersion"));
    m_version->setTextFormat(Qt::PlainText);
    m_version->setFixedHeight(35);
    m_version->setStyleSheet(QStringLiteral("border:none; font-size:14px;"));
    contentWidget()->layout()->addWidget(VXUIHelper::createLabeledRow(tr_("#IDS_ModelVersion"), m_version, 140));
}

void ImportResDlg::browse()
{
    // Linux names are case-sensitive: both spellings of the suffix.
    const QStringList chosen = VXUIHelper::showFileDialog(QStringLiteral("openfile"), tr_("#IDS_SelectModel_Tips"),
                                                          QStringLiteral("Model File (*.zip *.ZIP)"), this);
    // A cancelled file dialog leaves the earlier choice in place.
    if (chosen.size() != 1)
        return;
    m_path->setText(chosen.first());
    m_path->setToolTip(chosen.first());
    QString name;
    const QString version = parseModelFileName(chosen.first(), name);
    if (!version.isEmpty())
        m_version->setText(version);
    // Replaces whatever was typed before, and the field cuts it at its maximum length.
    m_name->setText(name);
}

// Splits at the last "-V", or at the last "-v" if there is none: "Gear-V1.2.zip" gives the name
// "Gear" and the version "V1.2". Without a marker the whole base name stays and the version is "V"
// plus the file's time.
QString ImportResDlg::parseModelFileName(const QString &path, QString &name)
{
    const QFileInfo info(path);
    // The complete base name drops only the last suffix, so dots inside a version survive.
    name = info.completeBaseName();
    int p = name.lastIndexOf(QLatin1String("-V"));
    if (p < 0)
        p = name.lastIndexOf(QLatin1String("-v"));
    if (p >= 0) {
        const QString version = name.mid(p + 1);
        name = name.left(p);
        return version;
    }
    // The modification time first: the birth time is often not kept on Linux.
    QDateTime time = info.lastModified();
    if (!time.isValid())
        time = info.birthTime();
    return time.isValid() ? QStringLiteral("V") + time.toString(QStringLiteral("yyyyMMdd_hhmmss")) : QString();
}

// Gives "Gear_V1.2" for the example above. Until a version is known its part is "-", as in
// "Gear_-".
QString ImportResDlg::finalName() const
{
    return QStringLiteral("%1_%2").arg(m_name->text(), m_version ? m_version->text() : QStringLiteral("-"));
}

// Reports only the first problem found, in the order name, path, duplicate. The duplicate check
// uses the joined name, so "Gear" with another version is accepted.
bool ImportResDlg::onOk()
{
    const char *refusal = nullptr;
    if (m_name->text().isEmpty())
        refusal = "#IDS_ModelName_Empty_Tips";
    else if (!m_path || m_path->text().isEmpty())
        refusal = "#IDS_ModelPath_Empty_Tips";
    else if (m_used.contains(finalName()))
        refusal = "#IDS_ModelName_Exist_Tips";
    return okUnless(refusal);
}
