# The data augmentation dialog and its library loader.
target_sources(studio_training PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/augmentation/augmentlibrary.h ${CMAKE_CURRENT_LIST_DIR}/augmentlibrary.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/augmentation/augmentationjob.h ${CMAKE_CURRENT_LIST_DIR}/augmentationjob.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/augmentation/augmentationimagetable.h ${CMAKE_CURRENT_LIST_DIR}/augmentationimagetable.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/augmentation/vxdataaugmentationdlg.h ${CMAKE_CURRENT_LIST_DIR}/vxdataaugmentationdlg.cpp
)
# The record layout the library is called with.
target_include_directories(studio_training PUBLIC ${CMAKE_SOURCE_DIR}/augment/include)
