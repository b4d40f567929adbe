# The pictures the executable carries. The committed PNGs (the diagram and the banner also at 2x,
# <name>@2x.png) are turned into run-packed 32-bit pixels at build time (res/art/rawimg.cpp), so
# the layer draws them with fills and copies instead of decoding PNG (platform/rawimage.h). The
# PREFIX is resources.h's kPictureFolder.
target_link_libraries(sorvane_res PUBLIC Qt6::Core)

if(CMAKE_CROSSCOMPILING)
  # The packer runs during the build, so a cross build takes one built for the build machine
  # (scripts/package windows builds it first).
  set(SORVANE_HOST_RAWIMG "" CACHE FILEPATH "sorvane_rawimg built for the build machine")
  if(NOT EXISTS "${SORVANE_HOST_RAWIMG}")
    message(FATAL_ERROR "A cross build needs SORVANE_HOST_RAWIMG, the picture packer built for the build machine")
  endif()
  add_executable(sorvane_rawimg IMPORTED)
  set_target_properties(sorvane_rawimg PROPERTIES IMPORTED_LOCATION ${SORVANE_HOST_RAWIMG})
else()
  add_executable(sorvane_rawimg ${CMAKE_CURRENT_SOURCE_DIR}/art/rawimg.cpp)
  target_include_directories(sorvane_rawimg PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(sorvane_rawimg PRIVATE Qt6::Gui)
  # The Windows build's resource scripts (version block, icon), from the version data.
  add_executable(sorvane_versionrc EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/art/versionrc.cpp)
  target_link_libraries(sorvane_versionrc PRIVATE sorvane::version)
endif()

# The application icon: one SVG per size, drawn on that size's pixel grid up to 64 px, and the
# scalable drawing for the larger ones. They are rasterised here, installed into the hicolor
# theme, and the sizes a window manager shows (up to 128 px) are embedded as icon 128.
find_program(SORVANE_RSVG_CONVERT rsvg-convert REQUIRED)
set(SORVANE_ICON_NAME org.sorvane.sorvane)
set(SORVANE_ICON_SIZES 16 22 24 32 48 64 128 256)
set(SORVANE_ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons/hicolor)
set(SORVANE_ICON_PNGS)
foreach(size ${SORVANE_ICON_SIZES})
  set(svg ${CMAKE_CURRENT_SOURCE_DIR}/icons/${SORVANE_ICON_NAME}-${size}.svg)
  if(NOT EXISTS ${svg})
    set(svg ${CMAKE_CURRENT_SOURCE_DIR}/icons/${SORVANE_ICON_NAME}.svg)
  endif()
  set(png ${SORVANE_ICON_DIR}/${size}x${size}/apps/${SORVANE_ICON_NAME}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SORVANE_ICON_DIR}/${size}x${size}/apps
    COMMAND ${SORVANE_RSVG_CONVERT} --width=${size} --height=${size} --format=png --output=${png} ${svg}
    DEPENDS ${svg}
    VERBATIM)
  list(APPEND SORVANE_ICON_PNGS ${png})
endforeach()
add_custom_target(sorvane_icon_pngs ALL DEPENDS ${SORVANE_ICON_PNGS})

# PNG -> embedded picture, named by its resource path under /sorvane.
set(SORVANE_RAW_IMAGES)
function(sorvane_embed_picture png name)
  set(raw ${CMAKE_CURRENT_BINARY_DIR}/images/${name}.raw)
  get_filename_component(dir ${raw} DIRECTORY)
  add_custom_command(OUTPUT ${raw}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    # A sanitized build's tool must not fail the build over the toolkit's exit-time caches.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:sorvane_rawimg> ${png} ${raw}
    DEPENDS sorvane_rawimg ${png}
    VERBATIM)
  set_source_files_properties(${raw} PROPERTIES GENERATED TRUE)
  set(SORVANE_RAW_IMAGES ${SORVANE_RAW_IMAGES} ${raw} PARENT_SCOPE)
endfunction()

foreach(name bitmap137 bitmap137@2x bitmap136 bitmap136@2x)
  sorvane_embed_picture(${CMAKE_CURRENT_SOURCE_DIR}/images/${name}.png ${name})
endforeach()
foreach(size 16 22 24 32 48 64 128)
  sorvane_embed_picture(${SORVANE_ICON_DIR}/${size}x${size}/apps/${SORVANE_ICON_NAME}.png icon128/${size})
endforeach()

# The 1x pictures stay uncompressed, to be drawn from where they lie; the 2x drawings, read only
# on a display of a higher pixel ratio, are compressed, so that at 1x they take a fifth of the
# pages of the executable that the system may map around what is read.
set(SORVANE_RAW_IMAGES_1X ${SORVANE_RAW_IMAGES})
list(FILTER SORVANE_RAW_IMAGES_1X EXCLUDE REGEX "@2x")
set(SORVANE_RAW_IMAGES_2X ${SORVANE_RAW_IMAGES})
list(FILTER SORVANE_RAW_IMAGES_2X INCLUDE REGEX "@2x")
qt_add_resources(sorvane_res sorvane_images
  PREFIX /sorvane
  BASE ${CMAKE_CURRENT_BINARY_DIR}/images
  OPTIONS -no-compress
  FILES ${SORVANE_RAW_IMAGES_1X})
qt_add_resources(sorvane_res sorvane_images_2x
  PREFIX /sorvane
  BASE ${CMAKE_CURRENT_BINARY_DIR}/images
  OPTIONS -compress 9 -threshold 0
  FILES ${SORVANE_RAW_IMAGES_2X})

if(NOT WIN32)
  install(DIRECTORY ${SORVANE_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT sorvane)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/icons/${SORVANE_ICON_NAME}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT sorvane)
endif()

# The tool that writes the icon SVGs; built only on request (see its header comment).
add_executable(sorvane_icons EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/art/sorvane_icons.cpp)

# The tool that draws the two bitmaps; built only on request (see its header comment).
add_executable(sorvane_art EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/art/sorvane_art.cpp)
target_link_libraries(sorvane_art PRIVATE Qt6::Gui)
