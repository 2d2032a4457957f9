# Connections of the kit: transport adaptors, connector threads and the connection tables.
find_package(Qt5 5.15 REQUIRED COMPONENTS Network Xml)
target_sources(VXDeviceKit PRIVATE
    vxdevicekitlog.h
    idatastreamreadwrite.h idatastreamreadwrite.cpp
    vxofflineadaptor.h vxofflineadaptor.cpp
    vxofflinecamera.h vxofflinecamera.cpp vxofflineresources.h vxofflineresources.cpp
    vxtcpsocket.h vxtcpsocket.cpp
    vxnetworkworker.h vxnetworkworker.cpp
    vxnetworkadaptor.h vxnetworkadaptor.cpp
    vxserialportadaptor.h vxserialportadaptor.cpp
    vxdevicekittypes.h
    vxdeviceconnectorprivate.h vxdeviceconnectorprivate.cpp
    vxlatereplies.h vxlatereplies.cpp vxlogrelay.h vxlogrelay.cpp
    vxreplywaiters.h vxreplywaiters.cpp
    vxdeviceconnectorsend.cpp vxdeviceconnectorpush.cpp vxdeviceconnectorserial.cpp
    vxdevicekitprivate.h vxdevicekitprivate.cpp
    vxdevicekit.h vxdevicekit.cpp
    os/keepalive.h os/keepalive_linux.cpp
)
target_link_libraries(VXDeviceKit PUBLIC Qt5::Network Qt5::Xml PRIVATE VXDataStream)
