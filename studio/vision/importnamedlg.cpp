#include "importnamedlg.h"

#include "visiontoast.h"
#include "vxstyle.h"
#include "vxuihelper.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ImportNameDlg::ImportNameDlg(const QString &name, const char *titleKey, const QSize &size, const char *nameLabelKey,
                             const char *namePlaceholderKey, QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(name);
    initLayout();
    setWindowFlags(windowFlags() | Qt::Dialog);
    setFixedSize(size);
    setTitle(visionText(titleKey));
    QWidget *main = contentWidget();
    main->setStyleSheet(QStringLiteral("QLineEdit,QComboBox,QCheckBox,QLabel{height:30px; font-size:14px;}"));
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(15, 20, 15, 10);
    layout->setSpacing(20);
    layout->setAlignment(Qt::AlignTop);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("lnedName"));
    m_name->setMaxLength(40);
    m_name->setPlaceholderText(visionText(namePlaceholderKey));
    layout->addWidget(VXUIHelper::createLabeledRow(visionText(nameLabelKey), m_name, 140));
    setFooterButtons(true, true, visionText("#IDS_OK"), visionText("#IDS_Cancel"));
}

QPushButton *ImportNameDlg::addPathRow(const char *labelKey, const char *placeholderKey, const char *browseKey)
{
    auto *row = new QWidget(this);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    m_path = new QLineEdit(row);
    m_path->setObjectName(QStringLiteral("lnedPath"));
    m_path->setEnabled(false);
    m_path->setPlaceholderText(visionText(placeholderKey));
    auto *browse = new QPushButton(visionText(browseKey), row);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setStyleSheet(VXStyle::qssButton);
    h->addWidget(m_path, 1);
    h->addWidget(browse);
    contentWidget()->layout()->addWidget(VXUIHelper::createLabeledRow(visionText(labelKey), row, 140));
    return browse;
}

bool ImportNameDlg::okUnless(const char *refusal)
{
    if (refusal)
        showToast(this, visionText(refusal));
    return !refusal;
}
