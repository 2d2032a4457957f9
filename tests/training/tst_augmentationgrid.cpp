// The augmentation form with more than eight controls: three columns. The page is read once
// per process, so this page of nine controls gets a process of its own.

#include "trainingtest.h"

#include "controlbasewidget.h"
#include "vxdataaugmentationdlg.h"

#include <QGridLayout>
#include <QJsonArray>

using namespace trainingtest;

class TestAugmentationGrid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        fastPolling();
        const QJsonArray ids{"DataAugmentation_translation", "DataAugmentation_rotation",
                             "DataAugmentation_perspective", "DataAugmentation_brightness",
                             "DataAugmentation_contrast", "DataAugmentation_noise",
                             "DataAugmentation_translation", "DataAugmentation_rotation",
                             "NoSuchControl", "DataAugmentation_noise"};
        const QJsonArray pages{QJsonObject{{"page", "DataAugmentationDialog"}, {"id", ids}}};
        QFile f(coretest::appDir() + "/models/trainingsetting/pagesInfo.json");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(pages).toJson());
    }

    void nineControlsInThreeColumns()
    {
        makeProject(QStringLiteral("grid"), QStringLiteral("OBJECT_DETECTION"));
        VXDataAugmentationDlg dlg;
        // The id without a description makes no control and leaves no gap.
        const QList<ControlBaseWidget *> widgets = dlg.parameterWidgets();
        QCOMPARE(widgets.size(), 9);
        QGridLayout *grid = dlg.parameterGrid();
        QCOMPARE(grid->columnCount(), 3);
        QCOMPARE(grid->rowCount(), 3);
        for (int i = 0; i < widgets.size(); ++i) {
            int row, column, rowSpan, columnSpan;
            grid->getItemPosition(grid->indexOf(widgets.at(i)), &row, &column, &rowSpan, &columnSpan);
            QCOMPARE(QPoint(column, row), QPoint(i % 3, i / 3));
        }
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.close();
    }
};

VX_CORE_TEST_MAIN(TestAugmentationGrid)
#include "tst_augmentationgrid.moc"
