# Discovery of the kit: the UDP protocol and engine, serial and USB discovery.
find_package(Qt5 5.15 REQUIRED COMPONENTS Network)
target_sources(VXDeviceKit PRIVATE
    vxudpprotocol.h vxudpprotocol.cpp
    vxdevicekitdiscovery.cpp
    vxserialportdeviceenum.h vxserialportdeviceenum.cpp
    vxbroadcastdeviceenum.h vxbroadcastdeviceenum.cpp
    os/broadcast_targets.h os/broadcast_targets.cpp
)
target_link_libraries(VXDeviceKit PUBLIC Qt5::Network)
