#pragma once

// Stand-in: the vision camera's edit frame until the vision run view is built. It takes the
// logged-in camera, shows its card and a placeholder page, and opens the device settings
// and the console.

#include "editframestandin.h"
#include "studio_vision_global.h"

class STUDIO_VISION_EXPORT VisionEditFrame : public EditFrameStandIn
{
    Q_OBJECT
public:
    explicit VisionEditFrame(QWidget *parent = nullptr);
    ~VisionEditFrame() override;

    static VisionEditFrame *instance();

    bool init(const QString &device_id, const QVariant &param) override;
    using IPluginWidget::init;
    // No solution runs in this frame yet.
    bool isSolutionRunning() const { return false; }

protected:
    void onToolBarButton(const QString &name) override;
};

// Registers the frame for its edit modes (vxeditframes.h).
STUDIO_VISION_EXPORT void registerVisionEditFrame();
