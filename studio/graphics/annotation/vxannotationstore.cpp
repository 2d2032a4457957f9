/*
 * Holds the registered store, null until setInstance() is called.
 */
#include "vxannotationstore.h"

namespace {
VXAnnotationStore *g_store = nullptr;
}

VXAnnotationStore *VXAnnotationStore::instance() { return g_store; }
void VXAnnotationStore::setInstance(VXAnnotationStore *store) { g_store = store; }
