#pragma once

// Page 1 of the barcode edit frame: every settings topic of the reader as a property page.
// Left the device card and a navigator of topic buttons, right the tools bar above the
// topic pages. Topics come from the catalogue's layout; one without settings for this
// device gets no button.

#include "ipluginwidget.h"
#include "studio_barcode_global.h"
#include "topicpagestack.h"

#include <QList>
#include <QMap>
#include <QPointer>

#include <memory>

class BCodeToolsWidget;
class CommandPropertyWidget;
class DeviceCardWidget;
class ListingOptions;
class QStackedWidget;
class ToolButtonEx;
class VXPropertyValue;
struct _tagVXPropertyInfo;
class VXDeviceConnector;

class STUDIO_BARCODE_TEST_EXPORT AdvancedSettingsWidget : public IPluginWidget
{
    Q_OBJECT
public:
    explicit AdvancedSettingsWidget(QWidget *parent = nullptr);
    ~AdvancedSettingsWidget() override;

    bool init(QPointer<VXDeviceConnector> connector, const QVariant &param = QVariant()) override;
    bool init(const QString &device_id, const QVariant &param) override;
    bool canLeave() override { return true; }
    bool canClose() override { return canLeave(); }
    bool isBusy() override { return false; }
    bool stopBusy() override { return true; }
    bool enter(const QVariant &) override { return true; }
    bool leave(const QVariant &) override { return true; }
    bool close(const QVariant &) override { return true; }
    using IPluginWidget::close;
    // Shows the topic and control of a command the search found (a VXPageItem).
    void refreshPages(const QVariant &param) override;

    CommandPropertyWidget *showCommandPage(const QString &name, const QString &pageFile);

    QList<ToolButtonEx *> navigatorButtons() const { return m_topics->buttons(); }
    ListingOptions *navigator() const { return m_nav; }
    BCodeToolsWidget *toolsBar() const { return m_tools; }
    QStackedWidget *pageStack() const { return m_stack; }
    DeviceCardWidget *deviceCard() const { return m_card; }
    QPointer<VXDeviceConnector> connector() const { return m_connector; }

signals:
    void OnSignalConfigLibStreamMode(bool bStream);
    void OnSignalBtnDeviceLogClick();

public slots:
    void OnBtnToolClicked();
    void OnPropertyValueChanged(QString changedId);

private:
    void buildForm();
    void clearPages();
    CommandPropertyWidget *makePage(const QString &name, const QString &pageFile);
    struct ProbedTopic;

    QPointer<VXDeviceConnector> m_connector;
    QWidget *m_form = nullptr;
    DeviceCardWidget *m_card = nullptr;
    ListingOptions *m_nav = nullptr;
    BCodeToolsWidget *m_tools = nullptr;
    QStackedWidget *m_stack = nullptr;
    std::unique_ptr<TopicPageStack> m_topics;
    // The first topic's bound set, kept from the probe in init for the page shown first.
    std::unique_ptr<ProbedTopic> m_probed;
};
