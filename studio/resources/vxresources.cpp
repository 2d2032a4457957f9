#include "vxresources.h"

#include <QtCore/QtGlobal>
#include <QDir>

void vxInitCoreResources() { Q_INIT_RESOURCE(libcore_res); }

void vxCleanupCoreResources() { Q_CLEANUP_RESOURCE(libcore_res); }

void vxInitResources()
{
    Q_INIT_RESOURCE(libcore_res);
    Q_INIT_RESOURCE(quorbix_res);
    Q_INIT_RESOURCE(quorbix_qss);
    // Image toolbar pictures.
    Q_INIT_RESOURCE(quorbix_play);
    // The vision run view's pictures.
    Q_INIT_RESOURCE(quorbix_vision);
    // The workflow editor's pictures.
    Q_INIT_RESOURCE(quorbix_workflow);
}
