/*
 * Asks what to do with unsaved changes and returns the answer as the result of exec(). The
 * constructor builds the question, a hidden details label and three buttons, each ending the
 * dialog with its own Result value. setTipText() and setDetails() fill in the texts, the latter
 * also setting the height.
 */
#include "savechangedtipdlg.h"

#include "visionlogging.h"
#include "vxstyle.h"
#include "vxtr.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using VXText::tr_;

SaveChangedTipDlg::SaveChangedTipDlg(QWidget *parent)
    : WDialogEx(parent)
{
    initLayout();
    setTitle(tr_("#IDS_Tips"));
    setFixedSize(350, 150);
    QWidget *content = contentWidget();
    content->setStyleSheet(QStringLiteral("QWidget{font-size:14px; color:#000000;}"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    m_tip = new QLabel(content);
    m_tip->setObjectName(QStringLiteral("labTip"));
    m_tip->setWordWrap(true);
    // Questions are the studio's own texts, never markup from a device.
    m_tip->setTextFormat(Qt::PlainText);
    layout->addWidget(m_tip, 1);
    m_details = new QLabel(content);
    m_details->setObjectName(QStringLiteral("labDetails"));
    m_details->setWordWrap(true);
    m_details->setTextFormat(Qt::PlainText);
    m_details->setStyleSheet(QStringLiteral("QLabel{font-size:12px; color:#595959;}"));
    m_details->hide();
    layout->addWidget(m_details);
    auto *row = new QWidget(content);
    row->setFixedHeight(40);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 2, 0, 2);
    const struct {
        const char *name;
        const char *key;
        const QString *style;
        int result;
    } buttons[] = {{"btnCancel", "#IDS_Cancel", &VXStyle::qssButton, Cancel},
                   {"btnNotSave", "#IDS_NotSave", &VXStyle::qssPrimaryButton, NotSave},
                   {"btnSave", "#IDS_Save", &VXStyle::qssPrimaryButton, Save}};
    for (const auto &b : buttons) {
        auto *button = new QPushButton(tr_(b.key), row);
        button->setObjectName(QLatin1String(b.name));
        button->setStyleSheet(*b.style);
        button->setCursor(Qt::PointingHandCursor);
        // The button table is gone once the constructor returns, so the click handler captures a
        // copy of the value.
        const int result = b.result;
        // Cancel is 0, the same as QDialog::Rejected, so a dialog rejected with Escape gives the
        // same answer as the button.
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        rowLayout->addWidget(button);
    }
    layout->addWidget(row);
}

SaveChangedTipDlg::~SaveChangedTipDlg()
{
    qCDebug(lcVision) << "SaveChangedTipDlg::~SaveChangedTipDlg()...";
}

void SaveChangedTipDlg::setDetails(const QString &text)
{
    m_details->setText(text);
    m_details->setVisible(!text.isEmpty());
    // The question's second line and the details' own lines and spacing.
    const int extra = text.isEmpty() ? 0 : m_details->heightForWidth(width() - 16) + 28;
    // The height starts from 150 on each call, so repeated calls do not add up and an empty text
    // restores the small size. Details 60 pixels high give 60 + 28 = 88 and a height of 238; the
    // cap of 200 limits it to 350.
    setFixedSize(350, 150 + qMin(extra, 200));
}

void SaveChangedTipDlg::setTipText(const QString &text, const QString &title)
{
    m_tip->setText(text);
    // Without a title the one already set stays.
    if (!title.isEmpty())
        setTitle(title);
}
