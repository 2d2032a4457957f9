#pragma once

// The training fuzz targets' project: a GUI application (the shapes' pens want one), quiet
// logs, and a project folder with one image record, made on the first input.

#include "trainimageinfo.h"
#include "trainimagelist.h"
#include "trainprojectinfo.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace fuzzproject {

inline void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

struct Project
{
    QTemporaryDir dir;
    QString image;
    QString uuid;
    Project()
    {
        qInstallMessageHandler(quiet);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_training";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QGuiApplication(argc, argv);
        TrainProjectInfo *info = TrainProjectInfo::instance();
        info->setProjectName(QStringLiteral("fuzz"));
        info->setTrainType(QStringLiteral("OBJECT_DETECTION"));
        info->setProjectPath(dir.path());
        QDir().mkpath(dir.path() + QStringLiteral("/img"));
        image = dir.path() + QStringLiteral("/img/a.png");
        TrainImageInfo record;
        record.imageFilePathName = image;
        record.imageFilePath = dir.path() + QStringLiteral("/img");
        record.imageFileName = QStringLiteral("a.png");
        TrainImageList::instance()->addImage(record);
        uuid = TrainImageList::instance()->uuidOf(image);
    }
};

inline Project &project()
{
    static Project p;
    return p;
}

} // namespace fuzzproject
