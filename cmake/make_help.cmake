# Writes one page of the HTML help: the Markdown file SOURCE converted by CMARK (CommonMark,
# raw HTML left out) into the page TEMPLATE, as OUTPUT. Run with cmake -P.
foreach(var CMARK SOURCE TEMPLATE OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_help.cmake needs -D${var}=...")
  endif()
endforeach()
execute_process(COMMAND ${CMARK} --to html ${SOURCE}
                OUTPUT_VARIABLE body RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmark could not convert ${SOURCE}")
endif()
file(READ ${TEMPLATE} page)
string(REPLACE "@BODY@" "${body}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
