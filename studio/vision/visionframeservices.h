#pragma once

// What the editors a camera's run view hosts (the solution editor, the workflow editor on the
// floor above, their dialogs) ask of that view: its image, the camera images it fetches, the
// image wall, and the state it keeps for its toolbar. The run view hands it to each editor
// it creates; an editor without one (alone in a test) shows and asks nothing of a view. The
// object goes with the view, so a guarded pointer tells an editor the view is gone.
// Controls on a node's property page, built before their panel is placed, find it through
// the panel it was handed to (handTo, of).

#include "studio_vision_global.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>

class VisionImageWidget;
class VXDeviceConnector;

class STUDIO_VISION_EXPORT VisionFrameServices : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~VisionFrameServices() override;

    // Gives services to host and everything below it; null takes them back. The host does
    // not own them.
    static void handTo(QObject *host, VisionFrameServices *services);
    // The services handed to object or to the nearest object above it; null without any.
    static VisionFrameServices *of(const QObject *object);
    // The camera of those services; null without any.
    static QPointer<VXDeviceConnector> connectorOf(const QObject *object);

    // The camera the view edits.
    virtual QPointer<VXDeviceConnector> connector() const = 0;
    // The live image with the solution's marks and the open workflow's ROIs.
    virtual VisionImageWidget *getImageWidget() const = 0;
    // One camera image into the view behind the waiting overlay; editor settings: those of
    // the open workflow's camera node.
    virtual void getImage(bool useEditorSettings) = 0;
    // One camera image for the caller (ok, the "RUNQTR" answer); the request id.
    virtual QString getImageAsync(bool useEditorSettings, const std::function<void(bool, QByteArray)> &completion,
                                  QObject *context) = 0;

    // The image wall's reference image (a template's JSON; null clears it) and its limit.
    virtual void setTemplateImage(const QVariant &value) = 0;
    virtual void clearImageWall() = 0;
    virtual void setImageWallLimit(bool shown) = 0;

    // What the toolbar and the leave checks follow: tests on the camera under way, a
    // workflow open for editing, unsaved edits of the solution, its trigger inputs.
    virtual void incTestCount() = 0;
    virtual void decTestCount() = 0;
    virtual void setWorkflowEditing(bool editing) = 0;
    virtual void setSolutionChanged(bool changed) = 0;
    virtual void setTriggerIds(const QStringList &ids) = 0;
    virtual void openSolutionManager() = 0;

    // The text for a command that failed: not sent while the camera's session is gone (the
    // camera refused nothing then), else the camera's refusal.
    static QString commandFailedText(const VXDeviceConnector *connector);
    // An editor's test run that the reconnect ended, named in the view's word of it.
    void noteTestStopped() { m_testStopped = true; }
    bool takeTestStopped() { return std::exchange(m_testStopped, false); }

signals:
    // The camera's new login after a link drop: answered (ok) or refused. Editors end what
    // they had under way on the camera.
    void sessionRenewed(bool ok);

private:
    bool m_testStopped = false;
};
