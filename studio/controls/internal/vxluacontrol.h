#pragma once

// "LUASCRIPT": the reader's Lua script, the hex of its UTF-8 bytes. Only a script that
// compiles and fits the device's length limit becomes the value.

#include "studio_controls_global.h"
#include "vxscriptcontrol.h"

class STUDIO_CONTROLS_TEST_EXPORT VXLuaControl : public VXScriptControl
{
    Q_OBJECT
public:
    explicit VXLuaControl(QObject *parent = nullptr);
    void setValue(const QVariant &value) override;
    bool init(QWidget *parent) override;
    int lengthLimit() const { return m_limit; }
    bool checkScript(const QString &text, QString &error) const;

private slots:
    void on_textEdit_CheckLua();

protected:
    bool saveScript(bool notify) override;
    void checkStatus() override { on_textEdit_CheckLua(); }

private:
    int m_limit = 1024;
};
