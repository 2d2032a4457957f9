# The data augmentation dialog and its library loader.
target_sources(studio_training PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/augmentlibrary.h ${CMAKE_CURRENT_LIST_DIR}/augmentlibrary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/augmentationjob.h ${CMAKE_CURRENT_LIST_DIR}/augmentationjob.cpp
    ${CMAKE_CURRENT_LIST_DIR}/augmentationimagetable.h ${CMAKE_CURRENT_LIST_DIR}/augmentationimagetable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vxdataaugmentationdlg.h ${CMAKE_CURRENT_LIST_DIR}/vxdataaugmentationdlg.cpp
)
# The record layout the library is called with.
target_include_directories(studio_training PUBLIC ${CMAKE_SOURCE_DIR}/augment/include)
