#pragma once

// One row of the local settings dialog: the description, the value as stored (read at
// construction) and the common indent and label; subclasses add their editor.

#include "studio_tools_global.h"
#include "vxlocalctrlinfo.h"

#include <QWidget>

class QHBoxLayout;

class STUDIO_TOOLS_TEST_EXPORT VXLocalCtrlBase : public QWidget
{
    Q_OBJECT
public:
    VXLocalCtrlBase(const VXLocalCtrlInfo &info, QWidget *parent = nullptr);

    const VXLocalCtrlInfo &info() const { return m_info; }
    QString value() const { return m_value; }
    // A value OK may write, or the reason it may not (a key to show, naming the row).
    virtual QString invalidReason() const { return QString(); }
    void saveValue();

protected:
    void initUi();
    void setValue(const QString &value) { m_value = value; }
    QHBoxLayout *rowLayout() const { return m_layout; }
    // The text of a label or option key written without its "#".
    static QString labelText(const QString &key);

private:
    VXLocalCtrlInfo m_info;
    QString m_value;
    QHBoxLayout *m_layout = nullptr;
};
