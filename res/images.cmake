# The pictures the executable carries. The committed PNGs are turned into run-packed 32-bit
# pixels at build time (res/art/rawimg.cpp) and embedded as they are, so start-up unpacks them
# with fills and copies instead of decoding PNG (platform/rawimage.h). The PREFIX is
# resources.h's kPictureFolder.
target_link_libraries(sorvane_res PUBLIC Qt6::Core)

add_executable(sorvane_rawimg ${CMAKE_CURRENT_SOURCE_DIR}/art/rawimg.cpp)
target_include_directories(sorvane_rawimg PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(sorvane_rawimg PRIVATE Qt6::Gui)

set(SORVANE_RAW_IMAGES)
foreach(name bitmap137 bitmap136 icon128)
  set(raw ${CMAKE_CURRENT_BINARY_DIR}/images/${name}.raw)
  add_custom_command(OUTPUT ${raw}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/images
    # A sanitized build's tool must not fail the build over the toolkit's exit-time caches.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:sorvane_rawimg> ${CMAKE_CURRENT_SOURCE_DIR}/images/${name}.png ${raw}
    DEPENDS sorvane_rawimg ${CMAKE_CURRENT_SOURCE_DIR}/images/${name}.png
    VERBATIM)
  set_source_files_properties(${raw} PROPERTIES GENERATED TRUE)
  list(APPEND SORVANE_RAW_IMAGES ${raw})
endforeach()

qt_add_resources(sorvane_res sorvane_images
  PREFIX /sorvane
  BASE ${CMAKE_CURRENT_BINARY_DIR}/images
  OPTIONS -no-compress
  FILES ${SORVANE_RAW_IMAGES})

# The tool that draws those PNGs; built only on request (see its header comment).
add_executable(sorvane_art EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/art/sorvane_art.cpp)
target_link_libraries(sorvane_art PRIVATE Qt6::Gui)
