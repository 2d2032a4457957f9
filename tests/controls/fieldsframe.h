#pragma once

// The studio as a user reaches the reader fields topic: the main window's home page opens a
// reader (the fake over TCP or the offline FR100) on the advanced page, and a topic button
// shows the topic's page.

#include "../common/barcodetest.h"
#include "../common/studiopath.h"

#include "vxcontrolcreator.h"
#include "vxdataformatcontrols.h"
#include "vxreadercontrols.h"

#include <QTest>

namespace fieldstest {

inline void registerControls()
{
    VXControlsMnt::instance()->registerDefaultControls();
    registerDataFormatControls();
    registerReaderControls();
}

// The fake reader, clicked on the home page and opened on the advanced page.
inline BCodeEditFrame *openFake(MainFrame &main, DeviceFixture &device)
{
    return studiopath::openFake(main, device, DeviceEditMode_AdvancedSettings);
}

// An offline demo reader from the home page's list, on the advanced page.
inline BCodeEditFrame *openOffline(MainFrame &main, const QString &model)
{
    return studiopath::openOffline(main, model, DeviceEditMode_AdvancedSettings);
}

using studiopath::openTopic;

} // namespace fieldstest
