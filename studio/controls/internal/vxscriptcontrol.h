#pragma once

// What the JavaScript and Lua editor controls share: the tool row with the status text,
// the editor, the assistance panel, import and export. The language decides the check,
// the value form and the texts.

#include "studio_controls_global.h"
#include "vxcontrolbase.h"

#include <QPointer>

#include "vxqsciscintilla.h"
#include "vxscriptassistance.h"

#include <QLabel>
#include <QPushButton>

class QsciAPIs;
class QsciLexer;

class STUDIO_CONTROLS_TEST_EXPORT VXScriptControl : public VXControlBase
{
    Q_OBJECT
public:
    struct Texts
    {
        QString language; // "JavaScript" or "Lua": the completion words of the catalogue
        QString filter;
        QString importCaption, importFailed, importDone;
        QString exportCaption, exportFailed, exportDone;
        int editorHeight = 400;
        bool help = false;
    };

    explicit VXScriptControl(const Texts &texts, QObject *parent = nullptr);
    ~VXScriptControl() override;
    QWidget *widget() const override { return m_container; }
    QVariant value() const override { return m_value; }

    VXQsciScintilla *editor() const { return m_editor; }
    QLabel *statusLabel() const { return m_status; }
    QPushButton *exportButton() const { return m_export; }
    VXScriptAssistance *assistance() const { return m_assistance; }
    QStringList customNames() const { return m_names; }

    void importScript();
    void exportScript();

protected:
    // Builds the widgets once the subclass read its device answers; false without a device.
    bool build(QWidget *parent, const QStringList &names, QsciLexer *lexer);
    // The status line for the editor text: 1 valid, 0 empty, -1 not valid.
    int showStatus(bool valid, const QString &error);
    void setEditorText(const QString &text);
    virtual bool saveScript(bool notify) = 0;
    virtual void checkStatus() = 0;
    virtual void showHelp() {}
    void onLostFocus();

    Texts m_texts;
    QPointer<QWidget> m_container;
    QString m_value;
    QPointer<VXQsciScintilla> m_editor;
    QPointer<QLabel> m_status;
    QPointer<QPushButton> m_export;
    QPointer<VXScriptAssistance> m_assistance;
    QsciLexer *m_lexer = nullptr;
    QsciAPIs *m_apis = nullptr;
    QStringList m_names;
};
