# Gives every C++ target of the tree the precompiled Qt header, so that the
# growing number of families does not grow the build time with Qt's headers.
# Two headers are compiled in all, one for the libraries and programs and one
# with GoogleTest for tests and benchmarks, and every target reuses one of
# them: a precompiled header with debug information is about 200 MB, and one
# per target filled a build machine's disk.
function(_pos_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _pos_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# A target that only carries a precompiled header. The compiler refuses a
# header precompiled under a definition its user lacks, so the owner sees
# Qt's headers without the per-module definitions (QT_SQL_LIB and the like,
# which those headers do not read), and every user gets the owner's few.
function(_pos_pch_owner name defs opts)
  set(src ${CMAKE_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// Carries the shared precompiled header.\n")
  endif()
  add_library(${name} STATIC ${src})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  foreach(lib ${ARGN})
    target_include_directories(${name} SYSTEM PRIVATE
      $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_compile_definitions(${name} PRIVATE ${defs})
  target_compile_options(${name} PRIVATE ${opts})
  target_precompile_headers(${name} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/PrecompiledQt.h>")
endfunction()

function(pos_precompile_qt_headers)
  _pos_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(qt Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql)
  set(defs $<TARGET_PROPERTY:Qt6::Core,INTERFACE_COMPILE_DEFINITIONS>)
  # GoogleTest states GTEST_HAS_PTHREAD as an option, not a definition.
  set(test_opts $<TARGET_PROPERTY:GTest::gtest,INTERFACE_COMPILE_OPTIONS>)
  _pos_pch_owner(pos_pch "${defs}" "" ${qt})
  _pos_pch_owner(pos_pch_tests "${defs}" "${test_opts}" ${qt} GTest::gtest)
  target_precompile_headers(pos_pch_tests PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:<gtest/gtest.h>>")
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "EXECUTABLE")
      get_target_property(dir ${t} SOURCE_DIR)
      if(dir MATCHES "^${CMAKE_SOURCE_DIR}/(tests|bench)(/|$)")
        target_compile_definitions(${t} PRIVATE ${defs})
        target_compile_options(${t} PRIVATE ${test_opts})
        target_precompile_headers(${t} REUSE_FROM pos_pch_tests)
      else()
        target_compile_definitions(${t} PRIVATE ${defs})
        target_precompile_headers(${t} REUSE_FROM pos_pch)
      endif()
    endif()
  endforeach()
endfunction()
