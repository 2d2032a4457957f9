#pragma once

#include "studio_workflow_global.h"

// The node page of the workflow editor: the node list under a tool bar (add, the tool
// limit's hint, clear) and the test buttons below it. It answers the rows' requests: the
// tool picker or a branch for add, the property panel (or a container's own editor) for
// edit, moves and removals; it runs node tests through the frame and writes the "Nodes"
// element.

#include "editnavpage.h"
#include "vxpropertyvalue.h"
#include "vxsolutiontypes.h"

#include <functional>

class PropertySettingPanel;
class PushButtonEx;
class QLabel;
class QPushButton;
class VisionFrameServices;
class VisionImageWidget;
class WFEditFrame;
class WFNode;
class WFNodeListWidget;

class STUDIO_WORKFLOW_TEST_EXPORT WFNodeEdit : public EditNavPage
{
    Q_OBJECT
public:
    // The container kinds' own flows, installed by their units from a static initialiser.
    // Add a branch to a condition row (the add-branch dialog); the added row or null.
    using AddBranchFlow = std::function<WFNode *(WFNodeEdit *page, WFNode *condition)>;
    // Edit a condition row with the operands it may compare (outputs of the nodes above).
    using ConditionEditFlow = std::function<void(WFNodeEdit *page, WFNode *condition, const QVariantList &candidates)>;
    // Edit a loop row.
    using LoopEditFlow = std::function<void(WFNodeEdit *page, WFNode *loop)>;
    static bool setAddBranchFlow(const AddBranchFlow &flow);
    static bool setConditionEditFlow(const ConditionEditFlow &flow);
    static bool setLoopEditFlow(const LoopEditFlow &flow);

    // The owning frame is the parent.
    explicit WFNodeEdit(QWidget *frame = nullptr);
    ~WFNodeEdit() override;

    int pageId() const override { return 10; }
    QString elementName() const override { return QStringLiteral("Nodes"); }
    bool setDevice(QPointer<VXDeviceConnector> device) override;
    bool canLeavePage() override;
    bool fromXml(const QString &xml, const QVariant &param) override;
    bool toXml(QString &xml, const QVariant &param) override;
    bool getNodeSettings(const VXToolNode &node, VXPropertyValue &values) override;
    bool isChanged() override { return m_changed; }
    void clearChanged() override { m_changed = false; }
    void updateDetectionStatus() override;

    QStringList nodeUuidsOfMethod(const QString &method) const;
    QVariantList imageOutputOptions() const;
    void setTestButtons(const QStringList &ids);
    // Opens the tool picker and adds the picked tool under parent (none: a master tool).
    WFNode *addNode(WFNode *parent);
    // Rows back to no detection status, the changed flag set and reported.
    void resetNodes();
    void refreshTemplateImage();
    int toolLimit() const { return m_toolLimit; }
    WFEditFrame *editFrame() const;
    // The run view the editor works over, and its image; none for a page on its own.
    VisionFrameServices *frameServices() const;
    VisionImageWidget *imageWidget() const;

    WFNodeListWidget *nodeList() const { return m_list; }
    PushButtonEx *addButton() const { return m_btnAdd; }
    QPushButton *clearButton() const { return m_btnClear; }
    QLabel *maxTipsLabel() const { return m_labMaxTips; }
    QWidget *editArea() const { return m_widgetEdit; }
    QWidget *testButtonsArea() const { return m_widgetBtns; }

public slots:
    void editNode(VXToolNode toolNode, VXPropertyValue values);

signals:
    void nodeChanged();
    void doTestResult(SOLOperation op, bool ret);

private slots:
    void on_btnAdd_clicked();
    void on_btnClear_clicked();
    void OnNodeItemSelectChanged();
    void OnNodeRemove(QString nodeId);
    void OnNodeMove(QString nodeId, WFNodeOperator op);
    void OnNodePropertyValueChanged(QString controlType, QString controlId, QVariant controlValue);
    void OnNodeOperationChanged(SOLOperation op, VXToolNode toolNode, VXPropertyValue values);
    void OnBtnTestOnceClicked();
    void OnBtnTestClicked(bool checked);

public:
    // The last notice of inputs that lost their source (the node they were bound to went, or
    // moved below them).
    QString lostSourcesNotice() const { return m_lostSources; }

private:
    // Resets the inputs without a source above them and names them in the notice of that id.
    void dropLostSources(const QString &noticeId);
    void buildForm();
    void init();
    void onListChanged();
    void onAddRequested(const QString &nodeId);
    void addFixedNodes();
    PropertySettingPanel *openPanel() const;

    bool m_changed = false;
    QString m_lostSources;
    int m_toolLimit = -1;
    QWidget *m_widgetEdit = nullptr;
    QWidget *m_widgetTools = nullptr;
    QWidget *m_widgetBtns = nullptr;
    PushButtonEx *m_btnAdd = nullptr;
    QLabel *m_labMaxTips = nullptr;
    QPushButton *m_btnClear = nullptr;
    WFNodeListWidget *m_list = nullptr;
};
