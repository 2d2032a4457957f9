#pragma once
#include "studio_workflow_global.h"

// The tool-input binding control of node pages ("ZqKitInputEdit", "ZqKitLocatorContext").
// Its value is "id:text": an earlier node's output ("uuid#output:Node 2.Output"), the camera
// image ("ZQ_INPUT_IMAGE:..."), nothing ("NULL:NULL") or a typed literal (":12"); no choice
// gives no value. The item's "type_enum" mode names the allowed kinds, its candidate list
// the outputs, its Limit the permitted ids.

#include "vxcontrolbase.h"

#include <QPointer>

class QWidget;
struct _tagVXPropertyItem;
#include "zqkitinputedit.h"

class STUDIO_WORKFLOW_TEST_EXPORT VXZqKitEdit : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXZqKitEdit(QObject *parent = nullptr);

    QWidget *widget() const override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    bool init(QWidget *parent) override;

    ZqKitInputEdit *inputEdit() const { return m_edit; }
    QString mode() const { return m_mode; }

    // A binding value's id and text: split at the first ":" only, as ids never hold one
    // and a literal may. False for a text without ":".
    static bool splitBinding(const QString &value, QString *id, QString *text);

private:
    static bool isBindingType(const _tagVXPropertyItem *item);

    QString m_mode;
    QPointer<ZqKitInputEdit> m_edit;
    QPointer<QWidget> m_container;
};
