#pragma once

// "URFTKL", "URFTLK", "URFTRD", "URFTWR": a tag's kill, lock, read and write, each from a form
// in its dialog. The control keeps the last string sent, without its password, so the next
// dialog starts from it with an empty password field.

#include "rfidcommandcontrol.h"
#include "tagaccessstring.h"

class STUDIO_RFID_TEST_EXPORT VXTagAccessControl : public VXRfidCommandControl
{
    Q_OBJECT
public:
    VXTagAccessControl(TagAccess::Kind kind, QObject *parent = nullptr);
    TagAccess::Kind kind() const { return m_kind; }
    QString paramString() const { return m_paramString; }
    void setParamString(const QString &text) { m_paramString = TagAccess::withoutPassword(m_kind, text); }

    template<TagAccess::Kind K>
    static VXControlBase *make(QObject *parent)
    {
        return new VXTagAccessControl(K, parent);
    }

protected slots:
    void onBtnQuery() override;

private:
    TagAccess::Kind m_kind;
    QString m_paramString;
};
