/*
 * Lets the user pick a folder through a dialog and keeps the path as the setting. The read-only
 * edit is the single route for changes: a chosen folder is put there, and its textChanged signal
 * passes it to setValue.
 */
#include "vxlocalfileselect.h"

#include "vxnotifier.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

using VXText::tr_;

namespace {
const QString kUserDownload = QStringLiteral("%USERDOWNLOAD%");
} // namespace

VXLocalFileSelect::VXLocalFileSelect(const VXLocalCtrlInfo &info, QWidget *parent)
    : VXLocalCtrlBase(info, parent)
{
    initUi();
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("editPath"));
    m_edit->setReadOnly(true);
    m_button = new QPushButton(tr_("#IDS_Image_Path_Select"), this);
    m_button->setObjectName(QStringLiteral("btnSelect"));
    m_button->setStyleSheet(VXStyle::qssCheckableButton);
    // Grows with the translated caption: a text of 50 pixels gives 74, one of 20 keeps the floor
    // of 60.
    m_button->setMinimumWidth(qMax(60, m_button->fontMetrics().horizontalAdvance(m_button->text()) + 24));
    rowLayout()->addWidget(m_edit, 1);
    rowLayout()->addWidget(m_button);
    QString shown = value();
    if (shown == kUserDownload)
        shown = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    m_edit->setText(shown);
    // Nothing is connected yet, so the resolved path is stored by hand; a later save then writes
    // the real folder in place of the placeholder.
    setValue(shown);
    connect(m_edit, &QLineEdit::textChanged, this, &VXLocalFileSelect::onTextChanged);
    connect(m_button, &QPushButton::clicked, this, &VXLocalFileSelect::onBtnClicked);
}

void VXLocalFileSelect::onBtnClicked()
{
    const QStringList chosen = VXUIHelper::showFileDialog(QStringLiteral("opendir"), tr_("#IDS_ImagePath_SelectFolder"),
                                                          QString(), this, m_edit->text());
    // A cancelled dialog, or more than one path, leaves the setting as it was.
    if (chosen.size() != 1)
        return;
    const QString folder = chosen.first();
    // Checked before the edit changes, so a refused folder never reaches the stored value.
    if (!QFileInfo(folder).isDir() || !VXUIHelper::isDirWritable(folder)) {
        VXNotifier::toast(tr_("#IDS_DRI_NO_WRITE_PERMISSION"));
        return;
    }
    m_edit->setText(folder);
    m_edit->setToolTip(folder.toHtmlEscaped());
}

void VXLocalFileSelect::onTextChanged(const QString &text)
{
    setValue(text);
}

