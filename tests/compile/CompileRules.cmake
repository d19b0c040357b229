# The client's rules are the compiler's: sends go through SingleSend and reads through the request
# scope, only the builders reach the transport, and a failure comes in its two parts. Each source
# here is compiled by the test run; each that breaks a rule must be refused by the error that
# names that rule (a pattern; most are the rule's own static assertion, the HTTP session's is the
# access check of its private `shared`, in GCC's words and in Clang's, with either kind of quotes).
# The last breaks nothing and must compile, so that a refusal cannot come from a broken include or
# flag.
set(_assertion "static assertion failed: ")
set(_session_private "([^ ]*static HttpSessionManager\\* HttpSessionManager::shared\\(\\)[^ ]* is private within this context"
  "|[^ ]*shared[^ ]* is a private member of [^ ]*HttpSessionManager)")
string(JOIN "" _session_private ${_session_private})
set(_rules
  "SendKeptByScope=${_assertion}A request scope keeps reads only"
  "ReadThroughSingleSend=${_assertion}SingleSend starts sends only"
  "SendMadeByHand=${_assertion}A send is made by one of NetworkManager's send builders only"
  "SendStartedByHand=${_assertion}A send is started by SingleSend only"
  "ScreenReachesTransport=${_assertion}Only NetworkManager's request builders reach the transport"
  "ScreenReachesTheHttpSession=${_session_private}"
  "OnePartFailure=${_assertion}A failure is handed over in two parts"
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
  set_tests_properties(${_target} PROPERTIES RESOURCE_LOCK build_folder TIMEOUT ${MIRELO_TEST_TIMEOUT})
  if(_refusal)
    # Refused, and by the rule's own message.
    set_tests_properties(${_target} PROPERTIES PASS_REGULAR_EXPRESSION "error: ${_refusal}")
  endif()
endforeach()
