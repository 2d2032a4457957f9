# The annotation shape store, the training mark registry and the annotation import.
target_sources(studio_training PRIVATE
    roistore/trainroistore.h roistore/trainroistore.cpp
    roistore/importimageannotation.h roistore/importimageannotation.cpp
    roistore/vxtrainmarksmnt.h roistore/vxtrainmarksmnt.cpp
    roistore/registertrainingroistore.h roistore/registertrainingroistore.cpp
)
