/*
 * Holds the registered project and asks it anew on each static call, so a changed train type is
 * seen at once.
 */
#include "vxannotationproject.h"

namespace {
VXAnnotationProject *g_project = nullptr;
}

VXAnnotationProject *VXAnnotationProject::instance() { return g_project; }
void VXAnnotationProject::setInstance(VXAnnotationProject *project) { g_project = project; }
QString VXAnnotationProject::currentTrainType() { return g_project ? g_project->trainType() : QString(); }
bool VXAnnotationProject::currentIsNew() { return g_project ? g_project->isNewProject() : true; }
