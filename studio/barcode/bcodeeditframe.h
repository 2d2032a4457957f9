#pragma once

// Stand-in: the barcode reader's edit frame until barcode editing is built. It takes the
// logged-in device, shows its card and a placeholder page for quick or advanced settings,
// and offers the way back, the compare dialog and the console.

#include "editframestandin.h"
#include "studio_barcode_global.h"

#include <QList>

class STUDIO_BARCODE_EXPORT BCodeEditFrame : public EditFrameStandIn
{
    Q_OBJECT
public:
    explicit BCodeEditFrame(QWidget *parent = nullptr);
    ~BCodeEditFrame() override;

    // The live frame, or null.
    static BCodeEditFrame *instance();

    // param 1 opens the advanced page, anything else the quick-settings page; false when
    // the device is not logged in.
    bool init(const QString &device_id, const QVariant &param) override;
    using IPluginWidget::init;

    // What the stream-mode slot was told, in order.
    QList<bool> streamModeCalls() const { return m_streamModeCalls; }

signals:
    void OnSignalConfigLibStreamMode(bool stream);

public slots:
    void OnSlotConfigLibStreamMode(bool bVisible);

protected:
    void onToolBarButton(const QString &name) override;

private:
    QList<bool> m_streamModeCalls;
};
