#pragma once

#include "studio_device_global.h"

#include <QString>

class VXDeviceCommand;

// What a device offers (configuration libraries, pictures, counters, ...), each asked
// of its answer lists or its connection once and remembered. Part of a VXDeviceCommand.
class STUDIO_DEVICE_EXPORT VXDeviceCapabilities
{
public:
    explicit VXDeviceCapabilities(VXDeviceCommand &model) : m_model(model) {}
    VXDeviceCapabilities(const VXDeviceCapabilities &) = delete;
    VXDeviceCapabilities &operator=(const VXDeviceCapabilities &) = delete;

    bool isSupportMPCADD();
    bool isSupportMPCQL0();
    bool hasDBGCNT();
    void requestStatistics(bool reset);
    bool isComType0();
    bool isSupportGetImage();
    bool isOffline() const;
    bool isDeviceRemoved() const;
    bool isCmdInConfigLib(const QString &cmd);
    int incqfeLevel();

private:
    VXDeviceCommand &m_model;
    int m_capMPCQL0 = -1, m_capMPCADD = -1, m_capImage = -1, m_capComType0 = -1, m_capDBGCNT = -1;
    int m_incqfe = -1;
};
