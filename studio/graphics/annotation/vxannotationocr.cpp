/*
 * Holds the registered OCR object without owning it.
 */
#include "vxannotationocr.h"

namespace {
VXAnnotationOcr *g_ocr = nullptr;
}

VXAnnotationOcr *VXAnnotationOcr::instance() { return g_ocr; }
void VXAnnotationOcr::setInstance(VXAnnotationOcr *ocr) { g_ocr = ocr; }
