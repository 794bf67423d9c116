# Fails when a lower layer includes a higher one:
# platform <- session <- framework <- subsystems <- app.
# Subsystems do not include each other. Run with -DROOT=<source folder>.
set(subsystems journals stockbalance enquiry stockanalysis sales)
set(rules
  "platform|session/|framework/|journals/|stockbalance/|enquiry/|stockanalysis/|sales/|app/"
  "session|framework/|journals/|stockbalance/|enquiry/|stockanalysis/|sales/|app/"
  "framework|journals/|stockbalance/|enquiry/|stockanalysis/|sales/|app/")
foreach(sub ${subsystems})
  set(others "")
  foreach(other ${subsystems})
    if(NOT other STREQUAL sub)
      string(APPEND others "|${other}/")
    endif()
  endforeach()
  list(APPEND rules "${sub}|app/${others}")
endforeach()

set(failures "")
foreach(rule ${rules})
  string(REPLACE "|" ";" parts "${rule}")
  list(POP_FRONT parts folder)
  string(REPLACE ";" "|" forbidden "${parts}")
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^#include \"(${forbidden})")
    foreach(line ${includes})
      file(RELATIVE_PATH relative "${ROOT}" "${source}")
      string(APPEND failures "${relative}: ${line}\n")
    endforeach()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "A lower layer includes a higher one:\n${failures}")
endif()
