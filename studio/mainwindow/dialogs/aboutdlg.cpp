#include "aboutdlg.h"

#include "vxconfig.h"
#include "vxi18nutil.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
QLabel *centred(const QString &text)
{
    auto *l = new QLabel(text);
    l->setAlignment(Qt::AlignCenter);
    return l;
}
} // namespace

AboutDlg::AboutDlg(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("AboutDlg"));
    initLayout();
    setFixedSize(550, 550);
    setIcon(QString());
    setTitle(tr_("#IDS_About"));
    contentWidget()->setStyleSheet(QStringLiteral("QLabel{font-size:14px;}"));
    auto *lay = new QVBoxLayout(contentWidget());
    lay->setContentsMargins(10, 10, 10, 10);
    lay->setSpacing(10);
    auto *logo = centred(QString());
    logo->setFixedHeight(40);
    VXUIHelper::loadPixmapToLabel(logo, QStringLiteral(":/res/icon/logo.png"));
    lay->addWidget(logo);
    auto *name = centred(QStringLiteral("Quorbix"));
    name->setFixedHeight(30);
    name->setStyleSheet(QStringLiteral("font-size:20px;font-weight:bold;"));
    lay->addWidget(name);
    lay->addWidget(centred(QStringLiteral("<b>%1:</b> <font color='#595959'>%2 (%3)</font>")
                               .arg(tr_("#IDS_VersionInfo"), version(), build())));
    lay->addWidget(createSeparator());
    lay->addWidget(createDocumentRow("#IDS_UserProtoco", "#IDS_UserProtoco_Link", "#IDS_UserProtoco_File", "agreement"));
    lay->addWidget(createDocumentRow("#IDS_PrivacyPolicy", "#IDS_PrivacyPolicy_Link", "#IDS_PrivacyPolicy_File", "privacy"));
    lay->addWidget(createSeparator());
    lay->addWidget(centred(QStringLiteral("<b>%1:</b>").arg(tr_("#IDS_OfficialWebsite"))));
    lay->addWidget(createLinkRow(tr_("#IDS_Region_CN"), tr_("#IDS_OfficialWebsite_CN")));
    lay->addWidget(createLinkRow(tr_("#IDS_Region_APAC_NALA"), tr_("#IDS_OfficialWebsite_APAC_NALA")));
    lay->addWidget(createLinkRow(tr_("#IDS_Region_EU"), tr_("#IDS_OfficialWebsite_EU")));
    lay->addWidget(createSeparator());
    lay->addWidget(centred(QStringLiteral("<b>%1:</b>").arg(tr_("#IDS_TechnicalSupport"))));
    lay->addWidget(createInfoRow(tr_("#IDS_Region_CN"), tr_("#IDS_TechnicalSupport_CN")));
    lay->addWidget(createInfoRow(tr_("#IDS_Region_APAC_NALA"), tr_("#IDS_TechnicalSupport_APAC_NALA")));
    lay->addWidget(createInfoRow(tr_("#IDS_Region_EU"), tr_("#IDS_TechnicalSupport_EU")));
    lay->addWidget(createSeparator());
    lay->addWidget(createInfoRow(tr_("#IDS_Copyright"), tr_("#IDS_Copyright_Infos")));
}

QLabel *AboutDlg::createLinkRow(const QString &label, const QString &address)
{
    auto *l = centred(QStringLiteral("<b>%1:</b> <a style='color:#0C3484; text-decoration:none' href='%2'>%3</a>")
                          .arg(label, address.toHtmlEscaped(), address.toHtmlEscaped()));
    l->setOpenExternalLinks(false);
    connect(l, &QLabel::linkActivated, this, [](const QString &url) { VXUIHelper::openUrl(url); });
    return l;
}

QLabel *AboutDlg::createInfoRow(const QString &label, const QString &value)
{
    return centred(QStringLiteral("<b>%1:</b> <font color='#595959'>%2</font>").arg(label, value));
}

QWidget *AboutDlg::createSeparator()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("background-color: #e6e7eb; margin:0 20px;"));
    return line;
}

QLabel *AboutDlg::createDocumentRow(const char *labelKey, const char *linkKey, const char *fileKey, const char *href)
{
    auto *l = centred(QStringLiteral("<b>%1:</b> <a style='color:#0C3484; text-decoration:none' href='%2'>%3</a>")
                          .arg(tr_(labelKey), QLatin1String(href), tr_(linkKey)));
    const QString file = tr_(fileKey);
    connect(l, &QLabel::linkActivated, this, [file] {
        const QString path = QStringLiteral("%1/doc/%2").arg(VXConfig::resourcesDir(), file);
        if (QFileInfo::exists(path))
            VXUIHelper::openLocalFile(path);
    });
    return l;
}
