# The Windows packages: a 64-bit NSIS installer (Start-menu entry, uninstaller registered in Apps
# & Features, silent with /S) and a portable zip of the same folder.
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_FILE_NAME Sorvane-${PROJECT_VERSION}-win64)
# The per-generator part (the installer's "-setup" name) is read when CPack runs.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-generators.cmake)
# One package of everything: the window and sorvane-calc install together (the components are
# the Debian packages' split).
set(CPACK_MONOLITHIC_INSTALL ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Sorvane)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Sorvane)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Sorvane)
set(CPACK_NSIS_DISPLAY_NAME "Sorvane ${PROJECT_VERSION}")
# Start menu: Sorvane\Sorvane.lnk (and the uninstaller's link, which the template always adds).
set(CPACK_PACKAGE_EXECUTABLES sorvane Sorvane)
set(CPACK_NSIS_INSTALLED_ICON_NAME sorvane.exe)
set(CPACK_NSIS_MUI_ICON ${SORVANE_WINDOWS_ICON})
set(CPACK_NSIS_MUI_UNIICON ${SORVANE_WINDOWS_ICON})
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# Apps & Features shows the installed size; the template does not write it.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  Push $0
  Push $1
  Push $2
  \${GetSize} \"$INSTDIR\" \"/S=0K\" $0 $1 $2
  IntFmt $0 \"0x%08X\" $0
  WriteRegDWORD SHCTX \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\" \"EstimatedSize\" \"$0\"
  Pop $2
  Pop $1
  Pop $0
")
# Values reach the installer script as written here.
set(CPACK_VERBATIM_VARIABLES ON)
# A 64-bit installer (and uninstaller), in Unicode.
set(CPACK_NSIS_DEFINES "Target amd64-unicode\n  !include FileFunc.nsh")
