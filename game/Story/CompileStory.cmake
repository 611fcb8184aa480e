# cmake -DINFORM6=... -DSTORY_DIR=... -DLIBRARY_DIR=... -DSOURCE=... -DOUTPUT=... -P CompileStory.cmake
# Compiles the story for Glulx and fails, removing the output, on any error or warning of the compiler.
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
execute_process(
  COMMAND ${INFORM6} -G +include_path=${STORY_DIR}/,${LIBRARY_DIR}/ ${SOURCE} ${OUTPUT}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE rc)
set(text "${out}${err}")
if(NOT rc EQUAL 0 OR text MATCHES "Warning|Error|warning|error" OR NOT EXISTS ${OUTPUT})
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "The story did not compile cleanly:\n${text}")
endif()
