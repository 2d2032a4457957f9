#pragma once

// "JS": the reader's JavaScript setting. Only a script that compiles becomes the value,
// "0M<digits>L<hex of the UTF-8 bytes>".

#include "studio_controls_global.h"
#include "vxscriptcontrol.h"

// Remembers the last verdict: the status runs on every keystroke, the value on focus loss.
class STUDIO_CONTROLS_TEST_EXPORT CJsCustomFunction
{
public:
    virtual ~CJsCustomFunction() = default;
    bool check(const QString &text);
    int calls() const { return m_calls; }

private:
    QString m_lastText;
    bool m_lastResult = false;
    int m_calls = 0;
};

class STUDIO_CONTROLS_TEST_EXPORT VXJavaScript : public VXScriptControl
{
    Q_OBJECT
public:
    explicit VXJavaScript(QObject *parent = nullptr);
    void setValue(const QVariant &value) override;
    bool init(QWidget *parent) override;

    static QString valueForm(const QString &script);
    CJsCustomFunction &checker() { return m_checker; }

private slots:
    void on_textEdit_CheckJS();

protected:
    bool saveScript(bool notify) override;
    void checkStatus() override { on_textEdit_CheckJS(); }
    void showHelp() override;

private:
    bool loadScript(const QString &value);

    CJsCustomFunction m_checker;
};
