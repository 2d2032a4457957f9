#include "editnavpage.h"

#include "editnavframe.h"

EditNavPage::EditNavPage(QWidget *parent)
    : QWidget(parent)
    , m_frame(qobject_cast<EditNavFrame *>(parent))
{
}

EditNavPage::~EditNavPage() = default;

bool EditNavPage::setDevice(QPointer<VXDeviceConnector> device)
{
    if (!device)
        return false;
    m_device = device;
    return true;
}
