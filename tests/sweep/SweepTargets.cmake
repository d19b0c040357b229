# The sweep's payloads fill records with the keys the application reads: gathered here from the
# sources, so that a record added later is swept too.
file(GLOB_RECURSE _sweep_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/*.cpp")
set(_sweep_keys "")
foreach(_file IN LISTS _sweep_sources)
  file(STRINGS "${_file}" _lines REGEX "JsonText::|\\.value\\(|_L1|\\[QStringLiteral|\\[\"")
  foreach(_line IN LISTS _lines)
    string(REGEX MATCHALL "\"[A-Za-z][A-Za-z0-9_]*\"" _found "${_line}")
    list(APPEND _sweep_keys ${_found})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES _sweep_keys)
list(SORT _sweep_keys)
list(JOIN _sweep_keys ",\n" _sweep_keys_text)
file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/sweep/RecordKeys.inc" CONTENT "${_sweep_keys_text}\n")

# The actions the application can ask the API server: those the client names (src/core/network),
# and those a screen names and hands to it (the city picker's list). Gathered likewise, so that an
# action added later fails the sweep's table until a row sends it or the table says why none does.
file(GLOB _client_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/core/network/*.cpp")
# Gathered again whenever the client's sources change, not only when files come or go.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_client_sources})
set(_sweep_actions "")
foreach(_file IN LISTS _client_sources)
  file(STRINGS "${_file}" _lines REGEX "\"[A-Z][A-Za-z0-9]*\"")
  foreach(_line IN LISTS _lines)
    string(REGEX MATCHALL "\"[A-Z][A-Za-z0-9]*\"" _found "${_line}")
    list(APPEND _sweep_actions ${_found})
  endforeach()
endforeach()
foreach(_file IN LISTS _sweep_sources)
  file(STRINGS "${_file}" _lines REGEX "(setUrlType\\(|kDefaultAction = )QStringLiteral\\(\"[A-Za-z0-9]+\"\\)")
  foreach(_line IN LISTS _lines)
    string(REGEX MATCHALL "\"[A-Za-z0-9]+\"" _found "${_line}")
    list(APPEND _sweep_actions ${_found})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES _sweep_actions)
list(SORT _sweep_actions)
list(JOIN _sweep_actions ",\n" _sweep_actions_text)
file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/sweep/ApiActions.inc" CONTENT "${_sweep_actions_text}\n")

mirelo_add_test_area(sweep_tests sweep mirelo_app_screens)
target_include_directories(sweep_tests PRIVATE "${CMAKE_CURRENT_BINARY_DIR}")
set_tests_properties(sweep_tests PROPERTIES LABELS sweep)
# The opening cases, and the taps' cases with the pulls a row does not take, run as tests of their
# own, in shards of Google Test's, so that each part fits ctest's time-out on a busy machine and
# the parts run side by side; `sweep_tests` keeps the tables.
get_test_property(sweep_tests ENVIRONMENT _sweep_environment)
set_tests_properties(sweep_tests PROPERTIES ENVIRONMENT "${_sweep_environment};GTEST_FILTER=-EveryScreen/*:EveryTap/*:NoPull/*:NothingToPull/*:EveryRowsActions/*")
function(mirelo_add_sweep_shards _name _filter _shards)
  math(EXPR _last "${_shards} - 1")
  foreach(_shard RANGE ${_last})
    math(EXPR _part "${_shard} + 1")
    add_test(NAME sweep_${_name}_${_part}_tests COMMAND sweep_tests)
    set_tests_properties(sweep_${_name}_${_part}_tests PROPERTIES TIMEOUT ${MIRELO_TEST_TIMEOUT} LABELS sweep
      ENVIRONMENT "${_sweep_environment};GTEST_FILTER=${_filter};GTEST_TOTAL_SHARDS=${_shards};GTEST_SHARD_INDEX=${_shard}")
  endforeach()
endfunction()
mirelo_add_sweep_shards(openings "EveryScreen/*" 2)
mirelo_add_sweep_shards(taps "EveryTap/*:NoPull/*:NothingToPull/*" 5)
mirelo_add_sweep_shards(actions "EveryRowsActions/*" 1)
if(TARGET mirelo_webengine)
  add_dependencies(sweep_tests mirelo_webengine)
endif()
if(TARGET mirelo-media)
  add_dependencies(sweep_tests mirelo-media)
endif()

# The push/pop soak shares the sweep's table of screens and its record keys. A small quarantine
# keeps freed memory from piling up over the thousand screens, so the resident curve means
# something; leaks are checked at exit as everywhere.
mirelo_add_test_area(soak_tests soak mirelo_app_screens)
target_sources(soak_tests PRIVATE sweep/SweepScreens.cpp sweep/SweepTaps.cpp sweep/SweepFaults.cpp)
target_include_directories(soak_tests PRIVATE "${CMAKE_CURRENT_BINARY_DIR}")
mirelo_small_quarantine(soak_tests)
set_tests_properties(soak_tests PROPERTIES LABELS soak)
if(TARGET mirelo-media)
  add_dependencies(soak_tests mirelo-media)
endif()
