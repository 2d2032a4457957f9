// The sample gallery's "Reader" page holds every reader control key, and on the offline
// sample reader every one of them builds.
#include "readertest.h"

#include "devicefixture.h"
#include "vxpropertywidget.h"

#include "vxtestregistry.h"

#include <QSet>
#include <QtTest>

// Works out which control keys registerReaderControls() adds, then requires the gallery page file
// to use each of them. Every item with such a key is afterwards looked up in a property widget
// that was handed the offline reader's connector, so a key that is present but builds no control
// fails too.
class TestReaderGallery : public QObject
{
    Q_OBJECT
private slots:
    void everyReaderKeyBuilds()
    {
        DeviceFixture::prepareEnvironment();
        const QSet<QString> before = QSet<QString>::fromList(VXControlCreator::instance()->keys());
        registerReaderControls();
        QSet<QString> reader = QSet<QString>::fromList(VXControlCreator::instance()->keys()) - before;
        // Added by hand, so this key is checked whether or not the difference holds it. The
        // default controls are registered afterwards and stay out of the set.
        reader << "VXVIBRAT";
        VXControlsMnt::instance()->registerDefaultControls();
        DeviceFixture device;
        QVERIFY(device.start(DeviceFixture::Offline));
        QVERIFY(device.resync());
        ConnectorSeam seam(device.connector());

        _tagVXPropertyInfo *info = readPropertyFile(VX_SOURCE_DIR "/data/samples/pages/control-gallery.xml");
        QVERIFY(info);
        QList<_tagVXPropertyItem *> items;
        QSet<QString> used;
        for (_tagVXPropertyPage *p : qAsConst(info->pages))
            for (_tagVXPropertyGroup *g : qAsConst(p->groups))
                for (_tagVXPropertyItem *i : qAsConst(g->items)) {
                    used << i->controlType;
                    if (reader.contains(i->controlType))
                        items << i;
                }
        // Needed before the build check: items holds just the keys that were found, so a missing
        // one would go unnoticed there.
        for (const QString &key : reader)
            QVERIFY2(used.contains(key), qPrintable("gallery lacks " + key));
        VXPropertyWidget w;
        seam.hand(&w);
        w.setProperty(info);
        w.show();
        for (_tagVXPropertyItem *i : qAsConst(items))
            QVERIFY2(w.findControlByItem(i), qPrintable("no control for " + i->id));
    }
};

VX_TEST_MAIN(TestReaderGallery)
#include "tst_readergallery.moc"
