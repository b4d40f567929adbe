# The pictures the executable carries, embedded as PNG (compact, decoded by QtGui's built-in reader).
find_package(Qt6 REQUIRED COMPONENTS Core)
target_link_libraries(sorvane_res PUBLIC Qt6::Core)
qt_add_resources(sorvane_res sorvane_images
  PREFIX /sorvane
  BASE ${CMAKE_CURRENT_SOURCE_DIR}/images
  FILES
    ${CMAKE_CURRENT_SOURCE_DIR}/images/bitmap137.png
    ${CMAKE_CURRENT_SOURCE_DIR}/images/bitmap136.png
    ${CMAKE_CURRENT_SOURCE_DIR}/images/icon128.png)

# The tool that draws those PNGs; built only on request (see its header comment).
find_package(Qt6 COMPONENTS Gui QUIET)
if(TARGET Qt6::Gui)
  add_executable(sorvane_art EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/art/sorvane_art.cpp)
  target_link_libraries(sorvane_art PRIVATE Qt6::Gui)
endif()
