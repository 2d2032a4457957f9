# The annotation shape store, the training mark registry and the annotation import.
target_sources(studio_training PRIVATE
    internal/roistore/trainroistore.h roistore/trainroistore.cpp
    internal/roistore/importimageannotation.h roistore/importimageannotation.cpp
    internal/roistore/vxtrainmarksmnt.h roistore/vxtrainmarksmnt.cpp
    internal/roistore/registertrainingroistore.h roistore/registertrainingroistore.cpp
)
