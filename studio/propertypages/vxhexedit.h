#pragma once

#include "studio_propertypages_global.h"

// Byte strings typed as hex: the entry line, the page control, a plain widget form and the
// larger editor dialog with a character picker.

#include "lineeditex.h"
#include "vxcontrolbase.h"
#include "wdialogex.h"

#include <QPointer>

class QPushButton;

class STUDIO_PROPERTYPAGES_TEST_EXPORT HexLineEdit : public LineEditEx
{
    Q_OBJECT
public:
    explicit HexLineEdit(QWidget *parent = nullptr);
    void setInputType(const QString &type) { m_inputType = type; }
    QString inputType() const { return m_inputType; }
    void setReferenceText(const QString &text, bool on);
    QString completeText(const QString &text) const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private slots:
    void onCursorPositionChanged(int oldPos, int newPos);

private:
    void paste();
    QString m_inputType;
    QString m_reference;
    bool m_referenceOn = false;
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT HexEditDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit HexEditDlg(QWidget *parent = nullptr);
    ~HexEditDlg() override;
    void setHexText(const QString &text, int maxBytes = -1);
    QString hexText();
    void insertCharCode(int code);
    void updatePreview();
    HexLineEdit *lineEdit() const { return m_edit; }
    LineEditEx *previewEdit() const { return m_preview; }

private:
    HexLineEdit *m_edit = nullptr;
    LineEditEx *m_preview = nullptr;
    QString m_inputType;
};

// The line, keyboard button and preview that the control and the widget share.
class STUDIO_PROPERTYPAGES_TEST_EXPORT VXHexEntry : public QObject
{
    Q_OBJECT
public:
    VXHexEntry(QWidget *container, QObject *owner);
    HexLineEdit *edit = nullptr;
    QPushButton *button = nullptr;
    LineEditEx *preview = nullptr;
    QString inputType;
    int maxBytes = -1;
    bool secret = false; // the companion line stays empty
    QString shownText;
    void setMaxBytes(int bytes);
    // Shows a text in the form of the current input type, without signals.
    void show(const QString &text);
    void updatePreview();
    void switchInputType(const QString &type);
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXHexEdit : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override { return m_container; }
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    bool isValueChanged(const QVariant &value) const override;
    void updatePreview();
    HexLineEdit *lineEdit() const { return m_entry ? m_entry->edit : nullptr; }
    LineEditEx *previewEdit() const { return m_entry ? m_entry->preview : nullptr; }
    void setInputType(const QString &type);
    void openEditor();

private slots:
    void onEditingFinished();
    void onTextChanged(QString text);

private:
    QPointer<QWidget> m_container;
    QPointer<VXHexEntry> m_entry;
};

class STUDIO_PROPERTYPAGES_EXPORT VXHexEditWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VXHexEditWidget(QWidget *parent = nullptr);
    void setText(const QString &text, bool complete);
    QString hexText() const;
    void setMaxBytes(int bytes);
    void setReferenceText(const QString &text, bool on);
    void setTitle(const QString &title) { m_title = title; }
    // A secret such as a tag password: masked echo with a reveal toggle, no readable companion
    // line and no editor.
    void setPasswordMode(bool on);
    bool isPasswordMode() const { return m_reveal != nullptr; }
    // In password mode the hint is masked as the text is, and shown only while revealed.
    void setPlaceholderText(const QString &text);
    QString placeholderText() const { return m_placeholder; }
    void updatePreview();
    void setInputType(const QString &type);
    HexLineEdit *lineEdit() const { return m_entry->edit; }
    LineEditEx *previewEdit() const { return m_entry->preview; }
    void openEditor();

private slots:
    void onEditingFinished();
    void onTextChanged(QString text);

private:
    void showPlaceholder();

    VXHexEntry *m_entry;
    QString m_title;
    QString m_placeholder;
    class QToolButton *m_reveal = nullptr;
};
