/*
 * Loads the sample page description, gathers the control types, layouts and item features it uses,
 * and compares them with the keys the control creator knows. The same description then fills a
 * page widget, in which the gathered items must each have a control. Both registration calls come
 * before the keys are read and the page is built.
 */
#include "devicelesspages.h"
#include "vxcontrolbase.h"
#include "vxcontrolcreator.h"
#include "vxpropertywidget.h"
#include "vxreadercontrols.h"

#include <QSet>
#include <QtTest>

// The sample gallery page must show every built-in control type.
class TestControlGallery : public QObject
{
    Q_OBJECT
private slots:
    void everyKeyHasAControl()
    {
        registerReaderControls();
        VXControlsMnt::instance()->registerDefaultControls();
        _tagVXPropertyInfo *info = readPropertyFile(VX_SOURCE_DIR "/data/samples/pages/control-gallery.xml");
        QVERIFY(info);
        QSet<QString> used;
        QList<_tagVXPropertyItem *> items;
        bool hasTriggers = false, hasRef = false, hasLimit = false, hasHide = false, hasLevel = false,
             hasExpand = false;
        QSet<QString> layouts;
        for (_tagVXPropertyPage *p : qAsConst(info->pages)) {
            for (_tagVXPropertyGroup *g : qAsConst(p->groups)) {
                // An empty layout counts as HLayout, so the exact set comparison below needs
                // VLayout and FLayout named outright and fails on a fourth name.
                layouts << (g->layout.isEmpty() ? QStringLiteral("HLayout") : g->layout);
                hasTriggers |= !g->triggers.isEmpty();
                hasExpand |= g->expandSet;
                for (_tagVXPropertyItem *i : qAsConst(g->items)) {
                    // Noted before the Reader page is filtered out: its types count towards the
                    // key check, though its items are not looked up in the widget.
                    used << i->controlType;
                    // The reader controls' own page is checked with them, on a device.
                    if (p->id != QLatin1String("Reader"))
                        items << i;
                    hasRef |= i->attributes.contains("Ref");
                    hasLimit |= !i->limit.isEmpty();
                    hasHide |= !i->stringListHide.isEmpty();
                    hasLevel |= i->showLevel > 1;
                }
            }
        }
        for (const QString &key : VXControlCreator::instance()->keys())
            QVERIFY2(used.contains(key), qPrintable("gallery lacks " + key));
        QCOMPARE(layouts, QSet<QString>({"VLayout", "FLayout", "HLayout"}));
        QVERIFY(hasTriggers && hasRef && hasLimit && hasHide && hasLevel && hasExpand);
        QVERIFY(!info->buttons.isEmpty());

        DevicelessPages w;
        w.setProperty(info);
        // The page has items with a show level above 1, so the level is raised before their
        // controls are looked up.
        w.setShowLevel(3);
        w.show();
        for (_tagVXPropertyItem *i : qAsConst(items))
            QVERIFY2(w.findControlByItem(i), qPrintable("no control for " + i->id));
    }
};

#include "vxtestregistry.h"
VX_TEST_MAIN(TestControlGallery)
#include "tst_controlgallery.moc"
