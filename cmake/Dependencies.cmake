# Third-party libraries, all from Debian packages (scripts/install-deps.sh).
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Sql PrintSupport Network Test)
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(JPEG REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# Firebird client (embedded engine through fbclient's Engine12 provider).
find_path(FIREBIRD_INCLUDE_DIR ibase.h PATH_SUFFIXES firebird REQUIRED)
find_library(FIREBIRD_LIBRARY fbclient REQUIRED)
add_library(Firebird::fbclient UNKNOWN IMPORTED)
set_target_properties(Firebird::fbclient PROPERTIES
  IMPORTED_LOCATION ${FIREBIRD_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${FIREBIRD_INCLUDE_DIR})

pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(LZ4 REQUIRED IMPORTED_TARGET liblz4)

find_path(SHAPELIB_INCLUDE_DIR shapefil.h REQUIRED)
find_library(SHAPELIB_LIBRARY shp REQUIRED)
add_library(Shapelib::shp UNKNOWN IMPORTED)
set_target_properties(Shapelib::shp PROPERTIES
  IMPORTED_LOCATION ${SHAPELIB_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${SHAPELIB_INCLUDE_DIR})

# The Qt SQL drivers are plugins loaded at run time; make their absence a
# configure-time error rather than a "driver not loaded" at the first query.
get_target_property(_qtcore_loc Qt6::Core LOCATION)
get_filename_component(_qtlibdir ${_qtcore_loc} DIRECTORY)
foreach(_drv qsqlibase qsqlite)
  find_file(_drvfile_${_drv} lib${_drv}.so
    PATHS ${_qtlibdir}/qt6/plugins/sqldrivers ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/sqldrivers
    NO_DEFAULT_PATH)
  if(NOT _drvfile_${_drv})
    message(FATAL_ERROR "Qt SQL driver ${_drv} not found: run scripts/install-deps.sh")
  endif()
endforeach()
