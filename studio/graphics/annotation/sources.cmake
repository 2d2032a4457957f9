# The annotation image view: the picture item and view, the mark and ROI kits, the nine
# annotation shapes, and the small interfaces through which model training fills it.
target_sources(studio_graphics PRIVATE
    annotation/vxannotationproject.h annotation/vxannotationproject.cpp
    annotation/vxannotationlabels.h annotation/vxannotationlabels.cpp
    annotation/vxannotationstore.h annotation/vxannotationstore.cpp
    annotation/vxannotationocr.h annotation/vxannotationocr.cpp
    annotation/vxocrtemplate.h annotation/vxocrtemplate.cpp
    annotation/vxtrainmarkcreator.h annotation/vxtrainmarkcreator.cpp
    annotation/vxroisnapshot.h
    annotation/vxgraphicsroibase.h annotation/vxgraphicsroibase.cpp
    annotation/vxgraphicsroirect.h annotation/vxgraphicsroirect.cpp
    annotation/vxgraphicsroicircle.h annotation/vxgraphicsroicircle.cpp
    annotation/vxgraphicsroiring.h annotation/vxgraphicsroiring.cpp
    annotation/vxgraphicsroiarc.h annotation/vxgraphicsroiarc.cpp
    annotation/vxgraphicsroiline.h annotation/vxgraphicsroiline.cpp
    annotation/vxgraphicsroilines.h annotation/vxgraphicsroilines.cpp
    annotation/vxgraphicsroipline.h annotation/vxgraphicsroipline.cpp
    annotation/vxgraphicsroipoint.h annotation/vxgraphicsroipoint.cpp
    annotation/vxgraphicsroipolygon.h annotation/vxgraphicsroipolygon.cpp
    annotation/vxgraphicsroikit.h annotation/vxgraphicsroikit.cpp
    internal/annotation/vxgraphicsmarkkit.h annotation/vxgraphicsmarkkit.cpp
    internal/annotation/vxgraphicsimageitem.h annotation/vxgraphicsimageitem.cpp
    internal/annotation/vxgraphicsimageview.h annotation/vxgraphicsimageview.cpp
    annotation/vximageviewwidget.h annotation/vximageviewwidget.cpp
    )
target_include_directories(studio_graphics PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/annotation)
# Toasts for saves and cuts that fail.
target_link_libraries(studio_graphics PUBLIC studio_uikit)
