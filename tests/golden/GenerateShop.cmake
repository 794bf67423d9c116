# Generates the golden check's shop once for every shard: posgen's tiny scale
# made for the fixed day. Run with -DPOSGEN=<posgen> -DOUT=<folder> -DDAY=<yyyy-mm-dd>.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${POSGEN}" --scale tiny --out "${OUT}" --today "${DAY}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "posgen failed (${result})")
endif()
