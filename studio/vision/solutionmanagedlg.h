#pragma once

// Seam: the solution manager as the run view opens it, until the solution manager is built.
// It returns at once and changes nothing.

#include "studio_vision_global.h"

#include <QObject>
#include <QPointer>

class VXDeviceConnector;

class STUDIO_VISION_EXPORT SolutionManageDlg : public QObject
{
    Q_OBJECT
public:
    explicit SolutionManageDlg(QObject *parent = nullptr) : QObject(parent) {}
    int exec(QPointer<VXDeviceConnector> connector)
    {
        m_connector = connector;
        return 0;
    }
    bool takeCurrentSolutionChange() { return false; }

private:
    QPointer<VXDeviceConnector> m_connector;
};
