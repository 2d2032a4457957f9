#pragma once

// Edits one workflow node's parameters and tests them on the camera. It only reports: every
// decision leaves as an operation in operationChanged; the node page carries it out and
// answers through OnDoTestResult.

#include "studio_vision_global.h"
#include "vxsolutiontypes.h"

#include <QWidget>

class QButtonGroup;
class QLabel;
class QPushButton;
class QScrollArea;
class VXPageDeviceLink;
class VXPropertyWidget;
class VXROIHost;
class VisionFrameServices;
struct _tagVXPropertyInfo;

class STUDIO_VISION_EXPORT PropertySettingPanel : public QWidget
{
    Q_OBJECT
public:
    // link: the device the node's controls work on; services: the run view they draw on and
    // take their camera from (either may be null: the controls then stay idle). Both are
    // given before the controls are built, which find them through the panel.
    explicit PropertySettingPanel(VXPageDeviceLink *link, VisionFrameServices *services = nullptr,
                                  QWidget *parent = nullptr);
    ~PropertySettingPanel() override;

    void setParam(const VXToolNode &node, _tagVXPropertyInfo *pages, const VXPropertyValue &values);
    void setImageWidget(VXROIHost *imageWidget);
    VXPropertyValue propertyValue() const;
    VXToolNode toolNode() const { return m_node; }

    VXPropertyWidget *propertyWidget() const { return m_property; }
    QWidget *buttonRow() const { return m_buttons; }
    QWidget *showModeSwitch() const { return m_showMode; }

signals:
    void operationChanged(SOLOperation op, VXToolNode toolNode, VXPropertyValue values = VXPropertyValue());
    void propertyValueChanged(QString controlType, QString controlId, QVariant controlValue);
    void closed();

public slots:
    void OnDoTestResult(SOLOperation op, bool ret);

protected:
    void closeEvent(QCloseEvent *e) override;

private slots:
    void OnBtnOkClicked();
    void OnBtnCancelClicked();
    void OnBtnTestOnceClicked();
    void OnBtnTestClicked(bool checked);
    void OnPropertyValueChanged(const QString &changedId);
    void OnPropertyCustomChanged(const QString &changedId, const QString &type, const QVariant &params);

private:
    void createButtons(const QStringList &ids);
    QPushButton *testButton() const;

    VXToolNode m_node;
    QLabel *m_title = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_client = nullptr;
    VXPropertyWidget *m_property = nullptr;
    QWidget *m_buttons = nullptr;
    QWidget *m_showMode = nullptr;
    bool m_closing = false;
    // The node's values as handed in and as the page first showed them: what the user did
    // not edit is given back as it came.
    VXPropertyValue m_loaded;
    VXPropertyValue m_shown;
};
