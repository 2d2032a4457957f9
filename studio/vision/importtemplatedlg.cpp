#include "importtemplatedlg.h"

#include "visionlogging.h"
#include "visiontoast.h"
#include "vxstyle.h"
#include "vxuihelper.h"
#include "wmessagebox.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ImportTemplateDlg::ImportTemplateDlg(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("ImportTemplateDlg"));
    initLayout();
    setWindowFlags(windowFlags() | Qt::Dialog);
    initUi();
}

ImportTemplateDlg::~ImportTemplateDlg() { qCDebug(lcVision) << "ImportTemplateDlg::~ImportTemplateDlg()..."; }

void ImportTemplateDlg::initUi()
{
    setFixedSize(500, 160);
    setTitle(visionText("#IDS_ImportTemplate"));
    QWidget *main = contentWidget();
    main->setStyleSheet(QStringLiteral("QLineEdit,QComboBox,QCheckBox,QLabel{height:30px; font-size:14px;}"));
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(15, 20, 15, 10);
    layout->setSpacing(20);
    layout->setAlignment(Qt::AlignTop);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("lnedName"));
    m_name->setMaxLength(40);
    m_name->setPlaceholderText(visionText("#IDS_InputTemplateName_Tips"));
    layout->addWidget(VXUIHelper::createLabeledRow(visionText("#IDS_TemplateName"), m_name, 140));
    setFooterButtons(true, true, visionText("#IDS_OK"), visionText("#IDS_Cancel"));
}

void ImportTemplateDlg::setup(const QStringList &names, bool fileMode, int width, int height)
{
    m_names = names;
    m_name->setFocus();
    if (!fileMode || m_fileRow)
        return;
    m_width = width;
    m_height = height;
    m_fileRow = new QWidget(this);
    auto *h = new QHBoxLayout(m_fileRow);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    m_path = new QLineEdit(m_fileRow);
    m_path->setObjectName(QStringLiteral("lnedPath"));
    m_path->setEnabled(false);
    m_path->setPlaceholderText(visionText("#IDS_SelectTemplate_Tips"));
    auto *browse = new QPushButton(visionText("#IDS_SelectTemplate_Title"), m_fileRow);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setStyleSheet(VXStyle::qssButton);
    connect(browse, &QPushButton::clicked, this, &ImportTemplateDlg::selectFile);
    h->addWidget(m_path, 1);
    h->addWidget(browse);
    contentWidget()->layout()->addWidget(VXUIHelper::createLabeledRow(visionText("#IDS_TemplateImage"), m_fileRow, 140));
    setFixedHeight(210);
}

void ImportTemplateDlg::selectFile()
{
    // Linux names are case-sensitive: both spellings of the suffix.
    const QStringList chosen = VXUIHelper::showFileDialog(QStringLiteral("openfile"), visionText("#IDS_SelectTemplate_Tips"),
                                                          QStringLiteral("Quorbix Files (*.bmp *.BMP)"), this);
    if (chosen.size() != 1)
        return;
    const QString path = chosen.first();
    QImageReader reader(path);
    const QSize size = reader.size();
    if (VXUIHelper::checkImageDamaged(path) || !reader.canRead() || !size.isValid()) {
        showToast(this, visionText("#IDS_ImportTemplate_Open_Fail"));
        return;
    }
    if (size.width() != m_width || size.height() != m_height) {
        WMessageBox::showMessage(visionText("#IDS_Tips"),
                                 visionText("#IDS_ImportTemplate_SizeMatch_Fail")
                                     .replace(QLatin1String("%1"), QString::number(m_width))
                                     .replace(QLatin1String("%2"), QString::number(m_height)),
                                 visionText("#IDS_OK") + QLatin1Char('|'), 350, this);
        return;
    }
    m_name->setText(QFileInfo(path).completeBaseName());
    m_path->setText(path);
    m_path->setToolTip(path);
}

bool ImportTemplateDlg::values(QString &name, QString &path) const
{
    name = m_name->text();
    path = m_path ? m_path->text() : QString();
    return true;
}

bool ImportTemplateDlg::onOk()
{
    const char *refusal = nullptr;
    if (m_name->text().isEmpty())
        refusal = "#IDS_TemplateName_Empty_Tips";
    else if (m_fileRow && m_path->text().isEmpty())
        refusal = "#IDS_TemplatePath_Empty_Tips";
    else if (m_names.contains(m_name->text()))
        refusal = "#IDS_TemplageName_Exist_Tips";
    if (refusal)
        showToast(this, visionText(refusal));
    return !refusal;
}
