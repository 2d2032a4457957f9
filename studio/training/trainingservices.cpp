/*
 * Installs the training singletons behind the annotation interfaces, then runs two further
 * registrations; instance() creates each singleton here if nothing used it earlier.
 */
#include "trainingservices.h"

#include "registertrainingroistore.h"
#include "trainingocr.h"
#include "trainlabelcolorlist.h"
#include "trainprojectinfo.h"
#include "vxannotationlabels.h"
#include "vxannotationproject.h"

void registerTrainingServices()
{
    VXAnnotationProject::setInstance(TrainProjectInfo::instance());
    VXAnnotationLabels::setInstance(TrainLabelColorList::instance());
    registerTrainingRoistore();
    registerTrainingOcr();
}
