# The Debian packages (cpack -G DEB, scripts/package deb): sorvane, sorvane-calc and
# python3-sorvane, one per install component, for a /usr prefix. The files Debian wants beside
# what the install puts (copyright, changelog) and the compressed manual pages are made in the
# staging tree by staging.cmake.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL sorvane cli)
if(TARGET sorvane_python)
  list(APPEND CPACK_COMPONENTS_ALL python)
endif()
# Each package has a summary line of its own: a shared one would be put above each.
unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Sorvane developers <dev@sorvane.invalid>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://sorvane.org/)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SECTION science)

set(CPACK_DEBIAN_SORVANE_PACKAGE_NAME sorvane)
# Without a CJK font every label is drawn as empty boxes.
set(CPACK_DEBIAN_SORVANE_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk")
# The toolkit's own buttons and menus in Chinese.
set(CPACK_DEBIAN_SORVANE_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_SORVANE_DESCRIPTION [=[calculator for grating spectrometer users
Sorvane is a small desktop calculator for people who work with grating
spectrometers, with every text in Simplified Chinese.

Its first page takes one of four Czerny-Turner spectrometer models (or a
custom one) and a CCD, derives the grating's incidence and diffraction angles
and reports linear dispersion, pixel bandwidth, slit bandwidth, start and end
wavelength and spectral range; a second window shows what the detector covers,
pixel by pixel. Its second page solves the grating equation for one unknown
and converts between wavelength, wavenumber, Raman shift and photon energy.]=])

set(CPACK_DEBIAN_CLI_PACKAGE_NAME sorvane-calc)
set(CPACK_DEBIAN_CLI_DESCRIPTION [=[grating spectrometer figures for scripts and spreadsheets
sorvane-calc prints the figures of the Sorvane spectrometer calculator, bit
for bit as its window shows them: a spectrometer's report and what its
detector covers, a table of every pixel, the grating equation solved for one
unknown and the conversion between wavelength, wavenumber, Raman shift and
photon energy. Every command writes text, CSV or JSON.]=])

set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-sorvane)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_DESCRIPTION [=[grating spectrometer figures for Python 3
The Python 3 module sorvane computes the figures of the Sorvane spectrometer
calculator, bit for bit as its window shows them: a spectrometer's report and
what its detector covers, the pixel table as NumPy arrays, the grating
equation solved for one unknown and the conversion between wavelength,
wavenumber, Raman shift and photon energy.]=])
# A compiled module loads only in the interpreter version it was built for.
if(TARGET sorvane_python)
  execute_process(COMMAND ${Python3_EXECUTABLE} -c "import sys; print('%d;%d' % sys.version_info[:2])"
                  OUTPUT_VARIABLE python_version OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(GET python_version 0 python_major)
  list(GET python_version 1 python_minor)
  math(EXPR python_next "${python_minor} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= ${python_major}.${python_minor}~), python3 (<< ${python_major}.${python_next}), python3-numpy")
endif()

# Read by staging.cmake at packing time.
list(APPEND CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/staging.cmake)
set(CPACK_SORVANE_DEBIAN_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_SORVANE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
