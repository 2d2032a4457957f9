# Image index, disk-space monitor and image saver (part of studio_core), and the FTP server.
find_package(Qt5 5.15 REQUIRED COMPONENTS Sql)

target_sources(studio_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/sqlitedbmanager.h ${CMAKE_CURRENT_LIST_DIR}/sqlitedbmanager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/diskspacemonitorthread.h ${CMAKE_CURRENT_LIST_DIR}/diskspacemonitorthread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/deviceimagesaver.h ${CMAKE_CURRENT_LIST_DIR}/deviceimagesaver.cpp)
target_include_directories(studio_core PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(studio_core PUBLIC Qt5::Sql)

add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/ftp ${CMAKE_CURRENT_BINARY_DIR}/ftp)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/ftpui ${CMAKE_CURRENT_BINARY_DIR}/ftpui)
