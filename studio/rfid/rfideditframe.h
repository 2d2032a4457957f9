#pragma once

// Stand-in: the RFID reader's edit frame until RFID reader support is built. It takes the
// logged-in device and shows its card and a placeholder settings page, with the way back,
// the compare dialog and the console.

#include "editframestandin.h"
#include "studio_rfid_global.h"

#include "vxpageitem.h"

#include <QList>

class STUDIO_RFID_EXPORT RFIDEditFrame : public EditFrameStandIn
{
    Q_OBJECT
public:
    explicit RFIDEditFrame(QWidget *parent = nullptr);
    ~RFIDEditFrame() override;

    static RFIDEditFrame *instance();

    bool init(const QString &device_id, const QVariant &param) override;
    using IPluginWidget::init;
    // The frame has no settings widget yet: the item is only recorded.
    void locatePageItem(const VXPageItem &item) override;
    QList<VXPageItem> locatedItems() const { return m_located; }

private:
    QList<VXPageItem> m_located;
};

// Registers the frame for its edit modes (vxeditframes.h).
STUDIO_RFID_EXPORT void registerRfidEditFrame();
