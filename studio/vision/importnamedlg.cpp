/*
 * Builds the common part of the import dialogs: a name field, an optional path row and the OK and
 * Cancel buttons. A derived dialog adds its rows to the same content layout, connects the browse
 * button itself and passes its verdict through okUnless.
 */
#include "importnamedlg.h"

#include "visiontoast.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using VXText::tr_;

ImportNameDlg::ImportNameDlg(const QString &name, const char *titleKey, const QSize &size, const char *nameLabelKey,
                             const char *namePlaceholderKey, QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(name);
    initLayout();
    setWindowFlags(windowFlags() | Qt::Dialog);
    setFixedSize(size);
    setTitle(tr_(titleKey));
    QWidget *main = contentWidget();
    main->setStyleSheet(QStringLiteral("QLineEdit,QComboBox,QCheckBox,QLabel{height:30px; font-size:14px;}"));
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(15, 20, 15, 10);
    layout->setSpacing(20);
    layout->setAlignment(Qt::AlignTop);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("lnedName"));
    // The limit also cuts text set by code, such as a name taken from a file.
    m_name->setMaxLength(40);
    m_name->setPlaceholderText(tr_(namePlaceholderKey));
    layout->addWidget(VXUIHelper::createLabeledRow(tr_(nameLabelKey), m_name, 140));
    setFooterButtons(true, true, tr_("#IDS_OK"), tr_("#IDS_Cancel"));
}

// Creates m_path, which this constructor does not, so code that may run earlier must test it for
// null. The row goes below those already added.
QPushButton *ImportNameDlg::addPathRow(const char *labelKey, const char *placeholderKey, const char *browseKey)
{
    auto *row = new QWidget(this);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    m_path = new QLineEdit(row);
    m_path->setObjectName(QStringLiteral("lnedPath"));
    // Disabled for typing: the path comes only from code, normally after browsing.
    m_path->setEnabled(false);
    m_path->setPlaceholderText(tr_(placeholderKey));
    auto *browse = new QPushButton(tr_(browseKey), row);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setStyleSheet(VXStyle::qssButton);
    h->addWidget(m_path, 1);
    h->addWidget(browse);
    contentWidget()->layout()->addWidget(VXUIHelper::createLabeledRow(tr_(labelKey), row, 140));
    return browse;
}

// Takes the text key of the reason to refuse, or null to accept. The result can be returned
// straight from onOk.
bool ImportNameDlg::okUnless(const char *refusal)
{
    if (refusal)
        showToast(this, tr_(refusal));
    return !refusal;
}
