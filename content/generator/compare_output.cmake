# Runs the building generator into a scratch folder and fails when its output differs from the
# committed descriptors.
file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${GENERATOR} ${SCRATCH} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the generator failed with status ${status}")
endif()
execute_process(COMMAND diff -r ${COMMITTED} ${SCRATCH} RESULT_VARIABLE differs OUTPUT_VARIABLE report)
if(NOT differs EQUAL 0)
    message(FATAL_ERROR "assets/buildings is not what the generator writes; regenerate it:\n${report}")
endif()
