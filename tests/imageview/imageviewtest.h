#pragma once

// The image view on a logged-in fake reader over loopback TCP: the view as the quick-settings
// page builds it (wall and tool frame, then the device, then the placeholder).

#include "shotpath.h"
#include "../common/barcodetest.h"
#include "devicefixture.h"

#include "bcodeimageview.h"
#include "bcodeimageview_p.h"
#include "bcodeimagewall.h"
#include "bcodeimagewidget.h"
#include "toolbuttonex.h"
#include "vxdeviceimages.h"
#include "vxmarkdatastream.h"
#include "vxdevicecommand.h"
#include "vxlogineddevicesmanage.h"
#include "vxsettings.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <memory>

namespace ivtest {

// A picture of one grey level, for a view that only needs something to show.
inline QPixmap greyPixmap(int w, int h, int level)
{
    QImage image(w, h, QImage::Format_Grayscale8);
    image.fill(level);
    return QPixmap::fromImage(image);
}

inline QString sourcePath(const char *rel) { return QStringLiteral(VX_SOURCE_DIR "/") + QLatin1String(rel); }
inline QString demoPicture() { return sourcePath("data/samples/images/demo-reader.pgm.gz"); }

struct ViewRig
{
    DeviceFixture device;
    std::unique_ptr<BCodeImageView> view;

    // Fake-reader control lines (sets, scripts) that must hold before the device is read.
    bool start(const QList<QByteArray> &controls = {}, QSize size = QSize(1000, 700))
    {
        // The studio's start registers the result mark; the test's start does it here.
        registerBarcodeMarks();
        VXSettings::instance()->setValue(QStringLiteral("cmd"), QStringLiteral("0,0,0,0,0"), QStringLiteral("IMGGET"));
        if (!device.connect(DeviceFixture::Tcp))
            return false;
        for (const QByteArray &c : controls)
            if (!device.fake().control(c))
                return false;
        if (!controls.isEmpty() && !device.resync())
            return false;
        if (device.login() != 0)
            return false;
        // Logged in as the studio has it: the image settings reload reaches it.
        VXLoginedDevicesManage::instance()->add(device.deviceId(), device.connector());
        device.command()->images().loadImageParams();
        view = std::make_unique<BCodeImageView>();
        view->resize(size);
        view->showImageWall(true, true);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            return false;
        if (!view->setDeviceCommand(device.command()))
            return false;
        view->loadDeviceImageSettings();
        return true;
    }
    BCodeImageViewPrivate *p() const { return view->privateView(); }
    VXDeviceCommand *cmd() const { return device.command(); }

    // The strip's buttons by their tool-tip keys, in order.
    QStringList strip() const
    {
        QStringList keys;
        QLayout *lay = p()->toolBar()->layout();
        for (int i = 0; i < lay->count(); ++i)
            if (QWidget *w = lay->itemAt(i)->widget())
                keys.append(w->property("toolTipKey").toString());
        return keys;
    }
    int requests(const QString &command)
    {
        int n = 0;
        for (const DeviceFrame &f : device.frames())
            for (const QString &c : f.commands)
                n += c.startsWith(command) ? 1 : 0;
        return n;
    }
};

} // namespace ivtest
