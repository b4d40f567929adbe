# Package settings shared by every generator; each system's own generators are configured in
# its folder below packaging/. Included last from the top-level CMakeLists.txt.
set(CPACK_PACKAGE_NAME sorvane)
set(CPACK_PACKAGE_VENDOR "The Sorvane project")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# The directories the install creates, whatever the umask of whoever packs.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The install components: the window with its desktop files, sorvane-calc, the Python module.
set(CPACK_COMPONENT_SORVANE_DISPLAY_NAME "Sorvane")
set(CPACK_COMPONENT_SORVANE_DESCRIPTION "The window: spectrometer parameters, the grating equation, unit conversion")
set(CPACK_COMPONENT_CLI_DISPLAY_NAME "sorvane-calc")
set(CPACK_COMPONENT_CLI_DESCRIPTION "The command line: the window's figures for scripts and spreadsheets")
set(CPACK_COMPONENT_PYTHON_DISPLAY_NAME "Python module")
set(CPACK_COMPONENT_PYTHON_DESCRIPTION "import sorvane: the window's figures for Python")

if(UNIX AND NOT APPLE)
  include(${CMAKE_CURRENT_LIST_DIR}/debian/deb.cmake)
endif()
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows/nsis.cmake)
endif()

include(CPack)
