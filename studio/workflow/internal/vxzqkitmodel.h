#pragma once
#include "studio_workflow_global.h"

// The "ZqKitModel" control: a tool parameter naming one model resource on the camera. It
// shows the resource's name, picks another one in the resource manager, clears the choice
// and, for OCR user templates with an annotation hook, fetches the template data, has it
// annotated and uploads the result again.

#include "visionresinfo.h"
#include "vxcontrolbase.h"

#include <QPointer>

#include "lineeditex.h"
#include "pushbuttonex.h"
#include "vxdeviceconnector.h"

class STUDIO_WORKFLOW_TEST_EXPORT VXZqKitModel : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXZqKitModel(QObject *parent = nullptr);
    ~VXZqKitModel() override;

    QWidget *widget() const override { return m_container; }
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    bool init(QWidget *parent) override;

    QString modelType() const { return m_modelType; }
    QString groupUuid() const { return m_groupUuid; }
    VisionResInfo resource() const { return m_res; }
    LineEditEx *nameEdit() const { return m_edit; }
    PushButtonEx *modifyButton() const { return m_modify; }

    // The model type whose resources are OCR templates the camera can hand out.
    static QString ocrTemplateType() { return QStringLiteral("zqRDConfig-user_templates"); }
    // The most a template archive may unpack to.
    static constexpr qint64 MaxTemplateBytes = qint64(64) << 20;
    static constexpr int MaxTemplateEntries = 64;

    // The "RUNTPL" request of a resource.
    static QByteArray templatePayload(const QString &groupUuid, const VisionResInfo &res);
    // Pulls "temp.json" out of a template archive within the caps; false when it is not there.
    static bool templateJson(const QByteArray &archive, QByteArray *json);

protected slots:
    void OnModifyBtnClicked();

private:
    void pick(QPointer<VXDeviceConnector> connector);
    void clear();
    void showName();
    void addRes(QPointer<VXDeviceConnector> connector, const QByteArray &archive);
    static void message(const QString &key);
    static void saveDebugCopy(const QString &key, const QByteArray &bytes);

    QString m_modelType;
    QString m_groupUuid;
    VisionResInfo m_res;
    QPointer<LineEditEx> m_edit;
    QPointer<PushButtonEx> m_modify;
    QPointer<QWidget> m_container;
};
