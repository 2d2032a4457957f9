#pragma once

#include "studio_workflow_global.h"

// The output page of the workflow editor: the workflow's output item ("WorkflowOutputs")
// and the buttons that test the whole workflow once or continuously.

#include "editnavpage.h"

#include <QMap>

class OutputConfigItem;
class QPushButton;

class STUDIO_WORKFLOW_TEST_EXPORT WFOutputConfig : public EditNavPage
{
    Q_OBJECT
public:
    // The owning frame is the parent.
    explicit WFOutputConfig(QWidget *frame = nullptr);
    ~WFOutputConfig() override;

    int pageId() const override { return 11; }
    QString elementName() const override { return QStringLiteral("Outputs"); }
    bool setDevice(QPointer<VXDeviceConnector> device) override;
    bool canLeavePage() override;
    bool fromXml(const QString &xml, const QVariant &param) override;
    bool toXml(QString &xml, const QVariant &param) override;
    bool isChanged() override;
    void clearChanged() override;

    void createButtons(const QStringList &ids);
    OutputConfigItem *item(const QString &name) const { return m_items.value(name); }
    QWidget *itemContainer() const { return m_container; }
    QWidget *buttonBar() const { return m_buttons; }

public slots:
    void OnBtnTestOnceClicked();
    void OnBtnTestClicked(bool checked);
    void OnNodeEditChanged();

private:
    void initUi();

    QWidget *m_widget = nullptr;
    QWidget *m_container = nullptr;
    QWidget *m_buttons = nullptr;
    QMap<QString, OutputConfigItem *> m_items;
};
