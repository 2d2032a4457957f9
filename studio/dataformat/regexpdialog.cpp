#include "regexpdialog.h"

#include "vxi18nutil.h"
#include "wmessagebox.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

RegExpDialog::RegExpDialog(QWidget *parent) : WDialogEx(parent), m_edit(new QLineEdit)
{
    initLayout();
    setTitle(VXI18nUtil::translate(QStringLiteral("#IDS_RegExp_Title")));
    setFooterButtons(true, true);
    auto *layout = new QVBoxLayout(contentWidget());
    layout->setContentsMargins(12, 12, 12, 12);
    m_edit->setObjectName(QStringLiteral("lineEdit_generatedRegex"));
    layout->addWidget(m_edit);
    resize(480, 160);
}

void RegExpDialog::setRegExp(const QString &pattern)
{
    m_regExp = pattern;
    m_edit->setText(pattern);
}

bool RegExpDialog::validateRegExp(const QString &pattern, QString &errorText, int &errorOffset)
{
    const QRegularExpression re(pattern);
    if (re.isValid())
        return true;
    errorText = QStringLiteral("%1:%2").arg(VXI18nUtil::translate(QStringLiteral("#IDS_REGEXP_ERROR_REGEX")),
                                           VXI18nUtil::translate(QStringLiteral("#") + re.errorString()));
    errorOffset = re.patternErrorOffset();
    if (errorOffset != -1)
        errorText += QStringLiteral(" %1 %2").arg(VXI18nUtil::translate(QStringLiteral("#IDS_REGEXP_AT_POSITION")))
                         .arg(errorOffset);
    errorText += QLatin1Char('.');
    return false;
}

bool RegExpDialog::onOk()
{
    QString message;
    int offset = -1;
    if (!validateRegExp(m_edit->text(), message, offset)) {
        WMessageBox::showMessage(VXI18nUtil::translate(QStringLiteral("#IDS_Tips")), message,
                                 VXI18nUtil::translate(QStringLiteral("#IDS_MessageBox_OK")), 350);
        if (offset != -1) {
            m_edit->setFocus(Qt::OtherFocusReason);
            m_edit->setCursorPosition(qMax(0, offset - 1));
        }
        return false;
    }
    m_regExp = m_edit->text();
    return true;
}
