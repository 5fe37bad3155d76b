# Joins the top-level resources of the given files, one resource each, into one resource file.
#   cmake -DOUTPUT=<file> -DINPUTS=<file|file|...> -P JoinXrc.cmake
string(REPLACE "|" ";" INPUTS "${INPUTS}")
set(body "")
foreach(input ${INPUTS})
  file(READ ${input} text)
  string(REGEX REPLACE "^.*<resource[^>]*>" "" text "${text}")
  string(REGEX REPLACE "</resource>.*$" "" text "${text}")
  string(STRIP "${text}" text)
  string(APPEND body "  ${text}\n")
endforeach()
file(WRITE ${OUTPUT}.tmp
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resource xmlns=\"http://www.wxwidgets.org/wxxrc\" version=\"2.5.3.0\">\n${body}</resource>\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
