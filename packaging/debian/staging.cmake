# Run by cpack once the components are installed in its staging tree, before the packages are
# made (CPACK_PRE_BUILD_SCRIPTS): adds to each Debian package what Debian wants beside the
# installed files and that the install itself does not put, so a source install stays as it is.
#  - /usr/share/doc/<package>/copyright: the machine-readable form, the licence text from LICENSE;
#  - /usr/share/doc/<package>/changelog.gz (a native package's name for it);
#  - every manual page compressed.
# Files are compressed with gzip -9n (no name or time in the header), as Debian's tools do.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

find_program(GZIP gzip REQUIRED)

# The copyright holder from LICENSE's "Copyright (c)" line; the licence text from "Permission" on,
# indented one space with empty lines as " ." (a control-file paragraph).
file(READ ${CPACK_SORVANE_LICENSE} license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${license}")
set(SORVANE_COPYRIGHT "${CMAKE_MATCH_1}")
string(FIND "${license}" "Permission" start)
string(SUBSTRING "${license}" ${start} -1 text)
string(STRIP "${text}" text)
string(REPLACE "\n\n" "\n.\n" text "${text}")
string(REPLACE "\n" "\n " text "${text}")
set(SORVANE_LICENSE_TEXT " ${text}")
if(NOT SORVANE_COPYRIGHT OR start EQUAL -1)
  message(FATAL_ERROR "LICENSE has no \"Copyright (c)\" line or no licence text")
endif()

# The changelog's latest entry is this version.
file(STRINGS ${CPACK_SORVANE_DEBIAN_DIR}/changelog top LIMIT_COUNT 1)
if(NOT top MATCHES "^sorvane \\(${CPACK_PACKAGE_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog starts with \"${top}\", not version ${CPACK_PACKAGE_VERSION}")
endif()

function(gzip_to source destination)
  execute_process(COMMAND ${GZIP} -9nc ${source} OUTPUT_FILE ${destination} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${source} failed")
  endif()
endfunction()

foreach(component ${CPACK_COMPONENTS_ALL})
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${component}${CPACK_PACKAGING_INSTALL_PREFIX})
  if(NOT package OR NOT IS_DIRECTORY ${root})
    message(FATAL_ERROR "component ${component}: no package name or no staging tree ${root}")
  endif()
  set(doc ${root}/share/doc/${package})
  file(MAKE_DIRECTORY ${doc})
  configure_file(${CPACK_SORVANE_DEBIAN_DIR}/copyright.in ${doc}/copyright @ONLY)
  gzip_to(${CPACK_SORVANE_DEBIAN_DIR}/changelog ${doc}/changelog.gz)
  file(GLOB_RECURSE pages ${root}/share/man/*.[1-9])
  foreach(page ${pages})
    gzip_to(${page} ${page}.gz)
    file(REMOVE ${page})
  endforeach()
endforeach()
