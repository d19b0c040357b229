# The client's rule that sends go through SingleSend and reads through the request scope is the
# compiler's: each source here is compiled by the test run, and the two that break the rule must
# be refused for it. The third breaks nothing and must compile, so that a refusal cannot come
# from a broken include or flag.
set(_rules
  "SendThroughRenew=(SendTask|SendCallback)"
  "ReadThroughSingleSend=(ReadTask|SendTask)"
  "SendsAndReadsTheirWay=")
foreach(_rule IN LISTS _rules)
  string(FIND "${_rule}" "=" _at)
  string(SUBSTRING "${_rule}" 0 ${_at} _name)
  math(EXPR _at "${_at} + 1")
  string(SUBSTRING "${_rule}" ${_at} -1 _refusal)
  set(_target compile_rule_${_name})
  add_library(${_target} OBJECT EXCLUDE_FROM_ALL "${CMAKE_CURRENT_SOURCE_DIR}/compile/${_name}.cpp")
  target_link_libraries(${_target} PRIVATE mirelo_core)
  add_test(NAME ${_target} COMMAND "${CMAKE_COMMAND}" --build "${CMAKE_BINARY_DIR}" --target ${_target})
  # One build at a time in the build folder.
  set_tests_properties(${_target} PROPERTIES RESOURCE_LOCK build_folder TIMEOUT 600)
  if(_refusal)
    # Refused, and for the kind of the task or of its callbacks.
    set_tests_properties(${_target} PROPERTIES PASS_REGULAR_EXPRESSION "error:[^\n]*${_refusal}")
  endif()
endforeach()
