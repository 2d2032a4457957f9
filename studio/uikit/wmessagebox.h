#pragma once
#include "studio_uikit_global.h"

#include "wdialogex.h"

class QLabel;
class QLineEdit;

// The studio's message box: one message, up to two footer buttons labelled by one
// "|"-separated string such as "OK|Cancel". Texts arrive translated.
class STUDIO_UIKIT_EXPORT WMessageBox : public WDialogEx
{
    Q_OBJECT
public:
    explicit WMessageBox(QWidget *parent = nullptr);

    void setButtons(const QString &buttons);
    QLabel *messageLabel() const { return m_label; }
    QSize sizeHint() const override { return QSize(350, 180); }

    // Shows the message as rich text (the caller's own markup); returns 1 for OK.
    static int showMessage(const QString &title, const QString &text,
                           const QString &buttons = QString(), int width = 350,
                           QWidget *parent = nullptr);
    // The same box for texts that carry device or file content: shown literally, line
    // breaks and runs of blanks kept.
    static int showPlainMessage(const QString &title, const QString &text,
                                const QString &buttons = QString(), int width = 350,
                                QWidget *parent = nullptr);

    // Label text for a message; plain text is escaped first.
    static QString messageMarkup(const QString &text, bool plain);

private:
    static int run(const QString &title, const QString &markup, const QString &buttons,
                   int width, QWidget *parent);
    QLabel *m_label;
};

// Asks for one line of text (a new group or solution name); refuses an empty entry or a
// name in use with a toast inside the dialog.
class STUDIO_UIKIT_EXPORT WInputDialog : public WDialogEx
{
    Q_OBJECT
public:
    explicit WInputDialog(QWidget *parent = nullptr);

    static int getText(const QString &title, QString *result, const QString &placeholder,
                       const QString &emptyMessage, int maxLength, const QStringList &usedNames,
                       const QString &usedMessage, const QSize &size = QSize(350, 160),
                       QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return m_edit; }
    void setEmptyMessage(const QString &m) { m_emptyMessage = m; }
    void setUsedNames(const QStringList &names, const QString &message)
    {
        m_usedNames = names;
        m_usedMessage = message;
    }
    QSize sizeHint() const override { return QSize(350, 180); }
    bool onOk() override;

signals:
    // The message a refused entry showed as a toast.
    void refused(QString message);

private:
    QString m_emptyMessage;
    QLineEdit *m_edit;
    QString m_usedMessage;
    QStringList m_usedNames;
};
