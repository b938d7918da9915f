# Checks that a shared library defines exactly the functions of its public
# header, nothing more and nothing less: by default the eight of ortula32.h.
#   cmake -DNM=<nm> -DLIBRARY=<libortula32.so> [-DEXPECTED=a;b;...]
#         -P check_exported_names.cmake
if(NOT NM)
  set(NM nm)
endif()
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()

if(EXPECTED)
  set(expected ${EXPECTED})
else()
  set(expected bereich distanz fehler meritrans trans transpar urheber version)
endif()
list(SORT expected)
set(found)
string(REPLACE "\n" ";" lines "${symbols}")
foreach(line IN LISTS lines)
  # "<address> <type> <name>[@@VERSION]"; functions are T (or W, i).
  if(line MATCHES "^[0-9a-fA-F]+ ([A-Za-z]) ([^@ ]+)")
    set(type ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    if(type STREQUAL "A")
      continue()  # the version node, not a symbol of the code
    endif()
    list(APPEND found ${name})
    if(NOT type MATCHES "^[TWi]$")
      message(SEND_ERROR "exported ${name} is not a function (type ${type})")
    endif()
  endif()
endforeach()
list(SORT found)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "exported names differ\n  expected: ${expected}\n  found:    ${found}")
endif()
message(STATUS "exported: ${found}")
