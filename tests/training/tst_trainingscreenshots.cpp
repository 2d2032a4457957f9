// The start-training step mid-run: log lines, both bars and the accuracy shown, written to
// build/screenshots/trainingprogress.png and audited.

#include "trainingtest.h"

#include "traindetaildialog.h"
#include "trainimagelist.h"
#include "vxscreenaudit.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>

using namespace trainingtest;

class TestTrainingScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void trainingProgressMidRun()
    {
        fastPolling();
        QJsonArray lines;
        for (int i = 1; i <= 12; ++i)
            lines.append(QStringLiteral("epoch %1/300  loss %2  mAP50 %3").arg(i).arg(1.0 / i, 0, 'f', 3).arg(0.05 * i, 0, 'f', 3));
        QJsonObject scenario;
        scenario.insert("states", QJsonArray{QJsonObject{{"status", "TRAIN TASK IS TRAINING"}}});
        scenario.insert("log", QJsonArray{QJsonObject{{"lines", lines}, {"progress", "0.64"}, {"best_metrics", "0.871"}}});
        FakeServer server(scenario);
        const QString dir = makeProject(QStringLiteral("shots"), QStringLiteral("IMAGE_CLASSIFICATION"));
        TrainImageInfo info;
        info.imageFilePathName = noisyImage(dir + "img/a.png", 16, 16, 3);
        info.imageFilePath = dir + "img";
        info.imageFileName = "a.png";
        info.imageLabel = "cat";
        TrainImageList::instance()->addImage(info);
        TrainDetailDialog dlg;
        dlg.show();
        dlg.startConfirmed();
        QVERIFY(waitUntil([&]() { return dlg.accuracyEdit()->text() == QLatin1String("0.871"); }));
        QCOMPARE(dlg.trainBar()->value(), 64);
        QVERIFY(!dlg.logView()->toPlainText().isEmpty());
        for (QWidget *w : dlg.findChildren<QWidget *>()) {
            const QString text = w->property("text").toString();
            QVERIFY2(!text.contains("#ID"), qPrintable(text));
        }
        QVERIFY(vxtest::shootScreen(&dlg, "trainingprogress"));
        const QImage shot = dlg.grab().toImage();
        QVERIFY(shot.pixel(5, 5) != shot.pixel(shot.width() / 2, shot.height() / 3)
                || shot.pixel(5, 5) != shot.pixel(shot.width() - 50, shot.height() - 20));
        dlg.close();
    }
};

VX_CORE_TEST_MAIN(TestTrainingScreenshots)
#include "tst_trainingscreenshots.moc"
