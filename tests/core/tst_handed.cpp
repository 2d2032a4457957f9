#include "../common/coretest.h"

#include "vxhanded.h"

#include <QTimer>

// Objects handed to a host and found from below it: the pages' device link and the run view's
// services both go down this way, often to the same host, so each kind must find only its own.
class TestHanded : public QObject
{
    Q_OBJECT

private slots:
    void kindsStayApart()
    {
        QObject frame;
        QObject page(&frame);
        QObject control(&page);
        QTimer services;
        QObject link;
        VXHanded::handTo(&frame, QTimer::staticMetaObject, &services);
        VXHanded::handTo(&frame, QObject::staticMetaObject, &link);
        QCOMPARE(VXHanded::above<QTimer>(&control), &services);
        QCOMPARE(VXHanded::above(&control, QObject::staticMetaObject), &link);

        // A nearer host wins for its kind only; handing anew replaces, null takes back.
        QTimer own;
        VXHanded::handTo(&page, QTimer::staticMetaObject, &own);
        QCOMPARE(VXHanded::above<QTimer>(&control), &own);
        QCOMPARE(VXHanded::above(&control, QObject::staticMetaObject), &link);
        VXHanded::handTo(&page, QTimer::staticMetaObject, &services);
        QCOMPARE(VXHanded::above<QTimer>(&page), &services);
        VXHanded::handTo(&page, QTimer::staticMetaObject, nullptr);
        QCOMPARE(VXHanded::above<QTimer>(&control), &services);

        // What was handed is not owned: once it is gone, the walk goes on above it.
        {
            QTimer brief;
            VXHanded::handTo(&page, QTimer::staticMetaObject, &brief);
            QCOMPARE(VXHanded::above<QTimer>(&control), &brief);
        }
        QCOMPARE(VXHanded::above<QTimer>(&control), &services);
        QVERIFY(!VXHanded::above<QTimer>(nullptr));
        VXHanded::handTo(nullptr, QTimer::staticMetaObject, &services);
    }
};

VX_CORE_TEST_MAIN(TestHanded)
#include "tst_handed.moc"
