# The Windows build's executables: icon and version resources, the GUI subsystem, and what is
# installed beside them (the toolkit's DLLs and plugins, its Chinese translation, the MinGW
# runtimes). Included from the top-level CMakeLists.txt after the folders.

enable_language(RC)

# Writes the resource scripts from the version data; like the picture packer it runs here, so it
# is built for the build machine first (scripts/package windows).
set(SORVANE_HOST_VERSIONRC "" CACHE FILEPATH "sorvane_versionrc built for the build machine")
if(NOT EXISTS "${SORVANE_HOST_VERSIONRC}")
  message(FATAL_ERROR "A Windows build needs SORVANE_HOST_VERSIONRC, built for the build machine")
endif()
find_program(SORVANE_ICOTOOL icotool REQUIRED)

get_directory_property(SORVANE_ICON_DIR DIRECTORY res DEFINITION SORVANE_ICON_DIR)
get_directory_property(SORVANE_ICON_NAME DIRECTORY res DEFINITION SORVANE_ICON_NAME)
set(win_dir ${CMAKE_BINARY_DIR}/windows)
file(MAKE_DIRECTORY ${win_dir})

# The icon, 16 to 256 px, from the same rasterisations as the Linux icon theme; the 256 px
# image is stored as PNG, as Windows expects of that size.
set(icon_pngs)
foreach(size 16 24 32 48 64 128)
  list(APPEND icon_pngs ${SORVANE_ICON_DIR}/${size}x${size}/apps/${SORVANE_ICON_NAME}.png)
endforeach()
set(icon_256 ${SORVANE_ICON_DIR}/256x256/apps/${SORVANE_ICON_NAME}.png)
set(SORVANE_WINDOWS_ICON ${win_dir}/sorvane.ico)
add_custom_command(OUTPUT ${SORVANE_WINDOWS_ICON}
  COMMAND ${SORVANE_ICOTOOL} --create --output=${SORVANE_WINDOWS_ICON} ${icon_pngs} --raw=${icon_256}
  DEPENDS ${icon_pngs} ${icon_256} sorvane_icon_pngs
  VERBATIM)
add_custom_target(sorvane_windows_icon DEPENDS ${SORVANE_WINDOWS_ICON})

function(sorvane_windows_resources target file_name description)
  set(rc ${win_dir}/${target}.rc)
  add_custom_command(OUTPUT ${rc}
    COMMAND ${SORVANE_HOST_VERSIONRC} ${rc} ${file_name} ${description} ${SORVANE_WINDOWS_ICON}
    DEPENDS ${SORVANE_HOST_VERSIONRC} ${SORVANE_WINDOWS_ICON}
    VERBATIM)
  # The script is made here and compiled in the target's folder: a target of its own orders the two.
  add_custom_target(${target}_rc DEPENDS ${rc})
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} TARGET_DIRECTORY ${target}
                              PROPERTIES GENERATED TRUE OBJECT_DEPENDS ${SORVANE_WINDOWS_ICON})
  add_dependencies(${target} ${target}_rc)
endfunction()

sorvane_windows_resources(sorvane sorvane.exe Sorvane)
sorvane_windows_resources(sorvane-calc sorvane-calc.exe sorvane-calc)
# The window opens no console; sorvane-calc is a console program.
set_target_properties(sorvane PROPERTIES WIN32_EXECUTABLE ON)
# What the program loads, and nothing else: Core, Gui, Widgets, the platform plugin, the style,
# the MinGW runtimes. Each is stripped into the build folder and installed from there.
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_bin ${qt_core_dll} DIRECTORY)
get_filename_component(qt_prefix ${qt_bin} DIRECTORY)
set(deploy_dir ${win_dir}/deploy)
set(deployed)
function(sorvane_deploy_dll source destination)
  get_filename_component(name ${source} NAME)
  set(staged ${deploy_dir}/${destination}/${name})
  add_custom_command(OUTPUT ${staged}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${deploy_dir}/${destination}
    COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${staged} ${source}
    DEPENDS ${source}
    VERBATIM)
  install(FILES ${staged} DESTINATION ${destination})
  set(deployed ${deployed} ${staged} PARENT_SCOPE)
endfunction()
foreach(module Core Gui Widgets)
  sorvane_deploy_dll(${qt_bin}/Qt6${module}.dll .)
endforeach()
sorvane_deploy_dll(${qt_prefix}/plugins/platforms/qwindows.dll plugins/platforms)
sorvane_deploy_dll(${qt_prefix}/plugins/styles/qwindowsvistastyle.dll plugins/styles)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    # libwinpthread lives with the target's libraries, not the compiler's.
    find_file(path_${dll} ${dll} PATHS /usr/${SORVANE_MINGW_TRIPLET}/lib NO_DEFAULT_PATH REQUIRED)
    set(path ${path_${dll}})
  endif()
  sorvane_deploy_dll(${path} .)
endforeach()
add_custom_target(sorvane_windows_deploy ALL DEPENDS ${deployed})
# Qt's own texts (message box buttons, the edit boxes' context menu) in Chinese.
install(FILES ${qt_prefix}/translations/qtbase_zh_CN.qm DESTINATION translations)
# The toolkit finds its plugins and translations beside the program.
file(WRITE ${win_dir}/qt.conf "[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n")
install(FILES ${win_dir}/qt.conf DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
