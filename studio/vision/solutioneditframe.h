#pragma once

// Seam: the solution editor as the run view reaches it, until the solution editor is built.
// It reads the solution in use, hands its trigger ids to the run view and shows the
// solution's name; it holds no edits, so it may always be left.

#include "studio_vision_global.h"
#include "vxsolutiontypes.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

class QLabel;
class VXDeviceConnector;

class STUDIO_VISION_EXPORT SolutionEditFrame : public QWidget
{
    Q_OBJECT
public:
    explicit SolutionEditFrame(QWidget *parent = nullptr);
    ~SolutionEditFrame() override;

    static SolutionEditFrame *instance();

    bool setDevice(QPointer<VXDeviceConnector> connector);
    bool canLeave() { return true; }
    bool canClose() { return true; }
    void closeAllPopupPanels() {}
    QString getCameraSettings() const { return QString(); }

    QPointer<VXDeviceConnector> connector() const { return m_connector; }
    // The workflows of the solution in use, their node groups read.
    QVector<WorkflowData> workflows() const { return m_workflows; }
    QString solutionName() const { return m_name; }

private:
    QPointer<VXDeviceConnector> m_connector;
    QVector<WorkflowData> m_workflows;
    QString m_name;
    QLabel *m_title = nullptr;
    QLabel *m_summary = nullptr;
};
