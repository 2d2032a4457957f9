# OCR pictures and templates, and the OCR annotation dialogs.
set(_ocr ${CMAKE_CURRENT_LIST_DIR})
target_sources(studio_training PRIVATE
    ${_ocr}/vxbatchlabeldlg.h ${_ocr}/vxbatchlabeldlg.cpp
    ${_ocr}/ocrpicshape.h ${_ocr}/ocrpicdataitem.h ${_ocr}/ocrpicdataitem.cpp
    ${_ocr}/ocrpicdataitemsmanager.h ${_ocr}/ocrpicdataitemsmanager.cpp
    ${_ocr}/ocrtempletitem.h ${_ocr}/ocrtempletitem.cpp
    ${_ocr}/ocrtempletsitemsmanager.h ${_ocr}/ocrtempletsitemsmanager.cpp
    ${_ocr}/ocrjsonwriter.h ${_ocr}/ocrjsonwriter.cpp
    ${_ocr}/imageitemwidget.h ${_ocr}/imageitemwidget.cpp
    ${_ocr}/ocritemwidget.h ${_ocr}/ocritemwidget.cpp
    ${_ocr}/ocroperwidget.h ${_ocr}/ocroperwidget.cpp
    ${_ocr}/vxocrannotationdlg.h ${_ocr}/vxocrannotationdlg.cpp
    ${_ocr}/vxaddocrdialog.h ${_ocr}/vxaddocrdialog.cpp
    ${_ocr}/trainingocr.h ${_ocr}/trainingocr.cpp
    ${_ocr}/ocrannotationrun.h ${_ocr}/ocrannotationrun.cpp
)
