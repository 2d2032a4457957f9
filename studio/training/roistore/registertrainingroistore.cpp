/*
 * Plugs the training singletons into the annotation store and the mark creator, and lets the
 * project info fetch an image's shapes through a callback.
 */
#include "registertrainingroistore.h"

#include "trainprojectinfo.h"
#include "trainroistore.h"
#include "vxannotationstore.h"
#include "vxtrainmarksmnt.h"

void registerTrainingRoistore()
{
    VXAnnotationStore::setInstance(TrainRoiStore::instance());
    VXTrainMarkCreator::setInstance(VXTrainMarksMnt::instance());
    TrainProjectInfo::instance()->setShapesSource(
        [](const QString &imagePath) { return TrainRoiStore::instance()->imageShapesJson(imagePath); });
}
