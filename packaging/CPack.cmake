# What every package generator shares: the project's install components, their names and what
# each one is. Each generator's own settings are in a file of its own, included below; the
# packages are made by scripts/package.
set(CPACK_PACKAGE_NAME sorvane)
set(CPACK_PACKAGE_VENDOR "The Sorvane project")
set(CPACK_PACKAGE_CONTACT "Sorvane developers <dev@sorvane.invalid>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://sorvane.org/)
# CPACK_PACKAGE_DESCRIPTION_SUMMARY stays unset: the DEB generator would put it above each
# package's own summary line.
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# The directories the install creates, whatever the umask of whoever packs.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The install components: the window with its desktop files, sorvane-calc, the Python module
# (only when it is built).
set(CPACK_COMPONENTS_ALL sorvane cli)
if(TARGET sorvane_python)
  list(APPEND CPACK_COMPONENTS_ALL python)
endif()
set(CPACK_COMPONENT_SORVANE_DISPLAY_NAME "Sorvane")
set(CPACK_COMPONENT_SORVANE_DESCRIPTION "The window: spectrometer parameters, the grating equation, unit conversion")
set(CPACK_COMPONENT_CLI_DISPLAY_NAME "sorvane-calc")
set(CPACK_COMPONENT_CLI_DESCRIPTION "The command line: the window's figures for scripts and spreadsheets")
set(CPACK_COMPONENT_PYTHON_DISPLAY_NAME "Python module")
set(CPACK_COMPONENT_PYTHON_DESCRIPTION "import sorvane: the window's figures for Python")

include(${CMAKE_CURRENT_LIST_DIR}/Debian.cmake)
include(CPack)
