#include "importresdlg.h"

#include "visionlogging.h"
#include "visiontoast.h"
#include "vxstyle.h"
#include "vxuihelper.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ImportResDlg::ImportResDlg(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("ImportResDlg"));
    initLayout();
    setWindowFlags(windowFlags() | Qt::Dialog);
    initUi();
}

ImportResDlg::~ImportResDlg() { qCDebug(lcVision) << "ImportResDlg::~ImportResDlg()..."; }

void ImportResDlg::initUi()
{
    setFixedSize(520, 270);
    setTitle(visionText("#IDS_ImportModel"));
    m_main = contentWidget();
    m_main->setStyleSheet(QStringLiteral("QLineEdit,QComboBox,QCheckBox,QLabel{height:30px; font-size:14px;}"));
    auto *layout = new QVBoxLayout(m_main);
    layout->setContentsMargins(15, 20, 15, 10);
    layout->setSpacing(20);
    layout->setAlignment(Qt::AlignTop);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("lnedName"));
    m_name->setMaxLength(40);
    m_name->setPlaceholderText(visionText("#IDS_InputModelName_Tips"));
    VXUIHelper::setNoLeadingSpaceValidator(m_name);
    layout->addWidget(VXUIHelper::createLabeledRow(visionText("#IDS_ModelName"), m_name, 140));
    setFooterButtons(true, true, visionText("#IDS_OK"), visionText("#IDS_Cancel"));
}

void ImportResDlg::initFileRows(const QStringList &usedNames)
{
    m_used = usedNames;
    m_name->setFocus();
    auto *pathRow = new QWidget(this);
    auto *h = new QHBoxLayout(pathRow);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    m_path = new QLineEdit(pathRow);
    m_path->setObjectName(QStringLiteral("lnedPath"));
    m_path->setEnabled(false);
    m_path->setPlaceholderText(visionText("#IDS_SelectModel_Tips"));
    auto *browse = new QPushButton(visionText("#IDS_SelectModel_Title"), pathRow);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setStyleSheet(VXStyle::qssButton);
    browse->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    h->addWidget(m_path, 1);
    h->addWidget(browse);
    connect(browse, &QPushButton::clicked, this, &ImportResDlg::browse);
    m_version = new QLabel(QStringLiteral("-"), this);
    m_version->setObjectName(QStringLiteral("labVersion"));
    m_version->setTextFormat(Qt::PlainText);
    m_version->setFixedHeight(35);
    m_version->setStyleSheet(QStringLiteral("border:none; font-size:14px;"));
    m_main->layout()->addWidget(VXUIHelper::createLabeledRow(visionText("#IDS_ModelPath"), pathRow, 140));
    m_main->layout()->addWidget(VXUIHelper::createLabeledRow(visionText("#IDS_ModelVersion"), m_version, 140));
}

void ImportResDlg::browse()
{
    // Linux names are case-sensitive: both spellings of the suffix.
    const QStringList chosen = VXUIHelper::showFileDialog(QStringLiteral("openfile"), visionText("#IDS_SelectModel_Tips"),
                                                          QStringLiteral("Model File (*.zip *.ZIP)"), this);
    if (chosen.size() != 1)
        return;
    m_path->setText(chosen.first());
    m_path->setToolTip(chosen.first());
    QString name;
    const QString version = parseModelFileName(chosen.first(), name);
    if (!version.isEmpty())
        m_version->setText(version);
    m_name->setText(name);
}

QString ImportResDlg::parseModelFileName(const QString &path, QString &name)
{
    const QFileInfo info(path);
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

QString ImportResDlg::finalName() const
{
    return QStringLiteral("%1_%2").arg(m_name->text(), m_version ? m_version->text() : QStringLiteral("-"));
}

bool ImportResDlg::onOk()
{
    const char *refusal = nullptr;
    if (m_name->text().isEmpty())
        refusal = "#IDS_ModelName_Empty_Tips";
    else if (!m_path || m_path->text().isEmpty())
        refusal = "#IDS_ModelPath_Empty_Tips";
    else if (m_used.contains(finalName()))
        refusal = "#IDS_ModelName_Exist_Tips";
    if (refusal)
        showToast(this, visionText(refusal));
    return !refusal;
}
