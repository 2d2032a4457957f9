#include "toastlabel.h"
#include "wmessagebox.h"

#include "vxuihelper.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

WMessageBox::WMessageBox(QWidget *parent)
    : WDialogEx(parent)
{
    initLayout();
    auto *lay = new QVBoxLayout(contentWidget());
    lay->setContentsMargins(10, 20, 10, 10);
    lay->setSpacing(10);
    m_label = new QLabel;
    m_label->setObjectName("IDD_MSGBOX_INFO");
    m_label->setStyleSheet("font-size:14px;");
    m_label->setWordWrap(true);
    lay->addWidget(m_label);
    setFooterButtons(true, true);
}

void WMessageBox::setButtons(const QString &buttons)
{
    if (buttons.isEmpty())
        return;
    const QStringList parts = buttons.split('|', Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return;
    QAbstractButton *targets[2] = {okButton(), cancelButton()};
    for (int i = 0; i < 2; ++i) {
        QAbstractButton *b = targets[i];
        if (!b)
            continue;
        if (parts.at(i).isEmpty())
            b->hide();
        else
            VXUIHelper::setButtonTextMinSize(b, parts.at(i), -1, -1, QSize(10, 10));
    }
}

QString WMessageBox::messageMarkup(const QString &text, bool plain)
{
    return QStringLiteral("<p style='line-height:28px; width:100% ; white-space:pre-wrap;'>")
           + (plain ? text.toHtmlEscaped() : text) + QStringLiteral("</p>");
}

int WMessageBox::run(const QString &title, const QString &markup, const QString &buttons,
                     int width, QWidget *parent)
{
    WMessageBox box(parent);
    box.setFixedWidth(width);
    box.setTitle(title);
    box.m_label->setText(markup);
    if (!buttons.isEmpty())
        box.setButtons(buttons);
    return box.exec();
}

int WMessageBox::showMessage(const QString &title, const QString &text, const QString &buttons,
                             int width, QWidget *parent)
{
    return run(title, messageMarkup(text, false), buttons, width, parent);
}

int WMessageBox::showPlainMessage(const QString &title, const QString &text,
                                  const QString &buttons, int width, QWidget *parent)
{
    return run(title, messageMarkup(text, true), buttons, width, parent);
}

// WInputDialog

WInputDialog::WInputDialog(QWidget *parent)
    : WDialogEx(parent)
{
    initLayout();
    auto *lay = new QVBoxLayout(contentWidget());
    lay->setContentsMargins(10, 0, 10, 10);
    lay->setSpacing(10);
    m_edit = new QLineEdit;
    m_edit->setObjectName("IDD_LNED_INPUT");
    m_edit->setFixedHeight(40);
    m_edit->setStyleSheet("font-size:14px;");
    VXUIHelper::setFileNameValidator(m_edit);
    lay->addWidget(m_edit);
    setFooterButtons(true, true);
}

int WInputDialog::getText(const QString &title, QString *result, const QString &placeholder,
                          const QString &emptyMessage, int maxLength,
                          const QStringList &usedNames, const QString &usedMessage,
                          const QSize &size, QWidget *parent)
{
    WInputDialog dlg(parent);
    dlg.setTitle(title);
    dlg.m_edit->setPlaceholderText(placeholder);
    dlg.m_emptyMessage = emptyMessage;
    if (maxLength >= 1)
        dlg.m_edit->setMaxLength(maxLength);
    dlg.m_usedNames = usedNames;
    dlg.m_usedMessage = usedMessage;
    dlg.setFixedSize(size);
    const int rc = dlg.exec();
    if (rc == 1 && result)
        *result = dlg.m_edit->text().trimmed();
    return rc;
}

bool WInputDialog::onOk()
{
    const QString entry = m_edit->text().trimmed();
    if (!m_emptyMessage.isEmpty() && entry.isEmpty()) {
        ToastLabel::toast(this, m_emptyMessage, 3000, 12);
        emit refused(m_emptyMessage);
        return false;
    }
    if (m_usedNames.isEmpty() || entry.isEmpty())
        return true;
    if (m_usedNames.contains(entry)) {
        if (!m_usedMessage.isEmpty())
            ToastLabel::toast(this, m_usedMessage, 3000, 12);
        emit refused(m_usedMessage);
        return false;
    }
    return true;
}
