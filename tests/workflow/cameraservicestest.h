#pragma once

// The run view as the device controls of a node's page see it, for pages built on their own:
// only its camera; it fetches no image (as with no view at all). Handed to a page, the page's
// controls find the camera; it takes itself back when it goes.

#include "visionframeservices.h"
#include "vxdeviceconnector.h"

#include <QPointer>

namespace wftest {

class CameraServices : public VisionFrameServices
{
public:
    explicit CameraServices(VXDeviceConnector *connector) : m_connector(connector) {}

    // The page (or anything above it) whose controls find the camera.
    void handTo(QObject *page) { VisionFrameServices::handTo(page, this); }

    QPointer<VXDeviceConnector> connector() const override { return m_connector; }
    VisionImageWidget *getImageWidget() const override { return nullptr; }
    void getImage(bool) override {}
    QString getImageAsync(bool, const std::function<void(bool, QByteArray)> &completion, QObject *) override
    {
        if (completion)
            completion(false, QByteArray());
        return QString();
    }
    void setTemplateImage(const QVariant &) override {}
    void clearImageWall() override {}
    void setImageWallLimit(bool) override {}
    void incTestCount() override {}
    void decTestCount() override {}
    void setWorkflowEditing(bool) override {}
    void setSolutionChanged(bool) override {}
    void setTriggerIds(const QStringList &) override {}
    void openSolutionManager() override {}

private:
    QPointer<VXDeviceConnector> m_connector;
};

} // namespace wftest
