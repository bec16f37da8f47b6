# Writes the guide from a small README with the project's guide writer and
# compares it with the text it must give: CR LF line ends, a byte-order mark
# where letters beyond ASCII remain, and then exactly the expected lines.
#
#   cmake -DWRITER=cmake/guide_text.cmake -DFIXTURE=guide.md -DEXPECTED=guide.txt
#         -DOUTPUT=guide-out.txt -P guide_text_test.cmake

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${FIXTURE} -DOUTPUT=${OUTPUT}
                        "-DTITLE=Viewer 2.3.4 for 64-bit Windows" -P ${WRITER}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the guide writer ended with ${status}")
endif()

file(READ ${OUTPUT} start LIMIT 3 HEX)
if(NOT start STREQUAL "efbbbf")
  message(FATAL_ERROR "${OUTPUT} begins with the bytes ${start}, not a UTF-8 byte-order mark")
endif()
# The bytes as hexadecimal pairs, "0d 0a " for each CR LF.
file(READ ${OUTPUT} bytes HEX)
string(REGEX REPLACE "(..)" "\\1 " bytes "${bytes}")
string(REPLACE "0d 0a " "" bytes "${bytes}")
if(bytes MATCHES "(^| )(0a|0d) ")
  message(FATAL_ERROR "${OUTPUT} has a line end other than CR LF")
endif()
# file(READ) gives CR LF as LF.
file(READ ${OUTPUT} text OFFSET 3)
file(READ ${EXPECTED} expected)
if(NOT text STREQUAL expected)
  message(FATAL_ERROR "${OUTPUT} differs from ${EXPECTED}:\n${text}")
endif()
