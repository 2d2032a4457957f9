#pragma once

// The solution editor's output step: the "Outputs" element, one item per "Config".

#include "editnavpage.h"

#include <QMap>

class OutputConfigItem;

class STUDIO_VISION_TEST_EXPORT OutputConfig : public EditNavPage
{
    Q_OBJECT
public:
    explicit OutputConfig(QWidget *parent = nullptr);

    int pageId() const override { return 1; }
    QString elementName() const override { return QStringLiteral("Outputs"); }
    bool setDevice(QPointer<VXDeviceConnector> device) override;
    bool fromXml(const QString &xml, const QVariant &param) override;
    bool toXml(QString &xml, const QVariant &param) override;
    bool isChanged() override;
    void clearChanged() override;

    OutputConfigItem *item(const QString &name) const { return m_items.value(name); }

private:
    QMap<QString, OutputConfigItem *> m_items;
};
