# Firmware of the kit: the network block transfer, the connector's firmware hooks and the
# ".ifp" packages with their Lua upgrade check.
find_package(ZLIB REQUIRED)
target_sources(VXDeviceKit PRIVATE
    vxnettransfer.h vxnettransfer.cpp
    ifppackage.h ifppackage.cpp
    vxconnectorfirmware.h vxconnectorfirmware.cpp)
target_link_libraries(VXDeviceKit PRIVATE ZLIB::ZLIB vxluasandbox vxcore)
