# OCR pictures and templates, and the OCR annotation dialogs.
set(_ocr ${CMAKE_CURRENT_LIST_DIR})
target_sources(studio_training PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/ocr/vxbatchlabeldlg.h ${_ocr}/vxbatchlabeldlg.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/ocr/ocrpicshape.h ${CMAKE_CURRENT_SOURCE_DIR}/internal/ocr/ocrpicdataitem.h ${_ocr}/ocrpicdataitem.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/ocr/ocrpicdataitemsmanager.h ${_ocr}/ocrpicdataitemsmanager.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/ocr/ocrtempletitem.h ${_ocr}/ocrtempletitem.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/ocr/ocrtempletsitemsmanager.h ${_ocr}/ocrtempletsitemsmanager.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/ocr/ocrjsonwriter.h ${_ocr}/ocrjsonwriter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/ocr/imageitemwidget.h ${_ocr}/imageitemwidget.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/ocr/ocritemwidget.h ${_ocr}/ocritemwidget.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/ocr/ocroperwidget.h ${_ocr}/ocroperwidget.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/ocr/vxocrannotationdlg.h ${_ocr}/vxocrannotationdlg.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/ocr/vxaddocrdialog.h ${_ocr}/vxaddocrdialog.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/ocr/trainingocr.h ${_ocr}/trainingocr.cpp
    ${_ocr}/ocrannotationrun.h ${_ocr}/ocrannotationrun.cpp
)
