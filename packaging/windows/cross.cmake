# The Windows build's settings that must come before the folders are read. Included from the
# top-level CMakeLists.txt when building for Windows (with packaging/windows/mingw-w64-x86_64.cmake).

# A Windows program's folder holds its executables and DLLs side by side.
set(CMAKE_INSTALL_BINDIR "." CACHE PATH "Executables, relative to the install folder")

# A header-only package found among the build machine's headers: the target is pointed at a
# folder holding only that package's headers (a link to them), so the cross compiler does not
# read the build machine's C library headers from /usr/include.
function(sorvane_header_only_from_host target subdir)
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  list(GET dirs 0 dir)
  set(stage ${CMAKE_BINARY_DIR}/host-headers/${subdir})
  file(MAKE_DIRECTORY ${stage})
  file(CREATE_LINK ${dir}/${subdir} ${stage}/${subdir} SYMBOLIC)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${stage})
endfunction()
