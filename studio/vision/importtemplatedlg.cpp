#include "importtemplatedlg.h"

#include "visionlogging.h"
#include "visiontoast.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "wmessagebox.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using VXText::tr_;

ImportTemplateDlg::ImportTemplateDlg(QWidget *parent)
    : ImportNameDlg(QStringLiteral("ImportTemplateDlg"), "#IDS_ImportTemplate", QSize(500, 160), "#IDS_TemplateName",
                    "#IDS_InputTemplateName_Tips", parent)
{
}

ImportTemplateDlg::~ImportTemplateDlg() { qCDebug(lcVision) << "ImportTemplateDlg::~ImportTemplateDlg()..."; }

void ImportTemplateDlg::setup(const QStringList &names, bool fileMode, int width, int height)
{
    m_names = names;
    m_name->setFocus();
    if (!fileMode || m_path)
        return;
    m_width = width;
    m_height = height;
    QPushButton *browse = addPathRow("#IDS_TemplateImage", "#IDS_SelectTemplate_Tips", "#IDS_SelectTemplate_Title");
    connect(browse, &QPushButton::clicked, this, &ImportTemplateDlg::selectFile);
    setFixedHeight(210);
}

void ImportTemplateDlg::selectFile()
{
    // Linux names are case-sensitive: both spellings of the suffix.
    const QStringList chosen = VXUIHelper::showFileDialog(QStringLiteral("openfile"), tr_("#IDS_SelectTemplate_Tips"),
                                                          QStringLiteral("Quorbix Files (*.bmp *.BMP)"), this);
    if (chosen.size() != 1)
        return;
    const QString path = chosen.first();
    QImageReader reader(path);
    const QSize size = reader.size();
    if (VXUIHelper::checkImageDamaged(path) || !reader.canRead() || !size.isValid()) {
        showToast(this, tr_("#IDS_ImportTemplate_Open_Fail"));
        return;
    }
    if (size.width() != m_width || size.height() != m_height) {
        WMessageBox::showMessage(tr_("#IDS_Tips"),
                                 tr_("#IDS_ImportTemplate_SizeMatch_Fail")
                                     .replace(QLatin1String("%1"), QString::number(m_width))
                                     .replace(QLatin1String("%2"), QString::number(m_height)),
                                 tr_("#IDS_OK") + QLatin1Char('|'), 350, this);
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
    else if (m_path && m_path->text().isEmpty())
        refusal = "#IDS_TemplatePath_Empty_Tips";
    else if (m_names.contains(m_name->text()))
        refusal = "#IDS_TemplageName_Exist_Tips";
    return okUnless(refusal);
}
