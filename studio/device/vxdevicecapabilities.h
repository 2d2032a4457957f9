/*
 * Answers questions about one device from the link, the answer lists and the edit journal it is
 * built with. All three are held by reference, so they must outlive this object.
 */
#pragma once

#include "studio_device_global.h"

#include <QString>

class VXDeviceValues;
class VXEditJournal;
class VXModelLink;

// What a device offers (configuration libraries, pictures, counters, ...), each asked
// of its answer lists or its connection once and remembered.
class STUDIO_DEVICE_EXPORT VXDeviceCapabilities
{
public:
    VXDeviceCapabilities(VXModelLink &link, const VXDeviceValues &values, const VXEditJournal &journal)
        : m_link(link), m_values(values), m_journal(journal)
    {
    }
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
    VXModelLink &m_link;
    const VXDeviceValues &m_values;
    const VXEditJournal &m_journal;
    // Each starts at -1, which is neither 0 nor 1, so a question not asked yet can be told from
    // one answered with no.
    int m_capMPCQL0 = -1, m_capMPCADD = -1, m_capImage = -1, m_capComType0 = -1, m_capDBGCNT = -1;
    int m_incqfe = -1;
};
