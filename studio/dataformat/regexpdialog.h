#pragma once
#include "studio_dataformat_global.h"

// The dialogs of the regular-expression builder: the builder itself, the repeat count of a
// block and the custom characters. None has footer buttons: the OK inside accepts.

#include "wdialogex.h"

#include <QRect>
#include <QSize>

class QLabel;
class QLineEdit;
class QPushButton;
class RegExpWidget;

class STUDIO_DATAFORMAT_EXPORT RegExpDialog : public WDialogEx
{
    Q_OBJECT
public:
    explicit RegExpDialog(QWidget *parent = nullptr);
    void setRegExp(const QString &pattern);
    QString regExp() const { return m_regExp; }
    RegExpWidget *builder() const { return m_widget; }
    // The builder's editable pattern line.
    QLineEdit *patternEdit() const;

    // True when the pattern compiles; otherwise the message and the offset are written.
    static bool validateRegExp(const QString &pattern, QString &errorText, int &errorOffset);

    // The minimum size and arrangement for a screen's available area: two columns from
    // 1440 px wide, otherwise stacked and as high as the screen allows.
    struct SizeRule
    {
        QSize minimum;
        bool stacked = true;
    };
    static SizeRule sizeRule(const QRect &available);

private:
    RegExpWidget *m_widget = nullptr;
    QString m_regExp;
};

class STUDIO_DATAFORMAT_TEST_EXPORT RegExpCustomCountWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RegExpCustomCountWidget(QWidget *parent = nullptr);
    QString quantifier() const { return m_quantifier; }
    QString quantifierText() const { return m_quantifierText; }
    QPushButton *countButton(int i) const; // 1 to 6
    QLineEdit *countEdit() const { return m_edit; }
    QPushButton *okButton() const { return m_ok; }

signals:
    void signal_ok();

private:
    QLineEdit *m_edit = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_buttons[6] = {};
    QString m_quantifier;
    QString m_quantifierText;
};

class STUDIO_DATAFORMAT_TEST_EXPORT RegExpCustomCountDialog : public WDialogEx
{
    Q_OBJECT
public:
    explicit RegExpCustomCountDialog(QWidget *parent = nullptr);
    RegExpCustomCountWidget *countWidget() const { return m_widget; }
    QString m_quantifier;
    QString m_quantifierText;

private:
    RegExpCustomCountWidget *m_widget;
};

class STUDIO_DATAFORMAT_TEST_EXPORT RegExpCustomFixedCharacters : public QWidget
{
    Q_OBJECT
public:
    explicit RegExpCustomFixedCharacters(QWidget *parent = nullptr);
    QString pattern() const { return m_pattern; }
    QString text() const { return m_text; }
    QLineEdit *charactersEdit() const { return m_edit; }
    QPushButton *okButton() const { return m_ok; }

signals:
    void signal_ok();

private:
    QLineEdit *m_edit = nullptr;
    QPushButton *m_ok = nullptr;
    QString m_pattern;
    QString m_text;
};

class STUDIO_DATAFORMAT_TEST_EXPORT RegExpCustomFixedCharactersDialog : public WDialogEx
{
    Q_OBJECT
public:
    explicit RegExpCustomFixedCharactersDialog(QWidget *parent = nullptr);
    RegExpCustomFixedCharacters *charactersWidget() const { return m_widget; }
    QString m_pattern;
    QString m_text;

private:
    RegExpCustomFixedCharacters *m_widget;
};
