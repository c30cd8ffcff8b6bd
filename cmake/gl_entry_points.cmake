# Writes the table of GL entry points and the extension or GL version each belongs to,
# read from the system's glext.h, so the runtime can tell whether a driver really offers
# an entry point: some drivers hand out an address for any name asked for.
#   cmake -DHEADER=/usr/include/GL/glext.h -DOUTPUT=gl_entry_points.inc -P gl_entry_points.cmake
# Every block in glext.h opens with "#ifndef GL_name" / "#define GL_name 1" and declares
# its entry points with "GLAPI ... APIENTRY glName (".
if(NOT HEADER OR NOT OUTPUT)
  message(FATAL_ERROR "gl_entry_points.cmake needs HEADER and OUTPUT")
endif()

file(STRINGS "${HEADER}" lines REGEX "^#ifndef GL_|^#define GL_[A-Za-z0-9_]+ 1$|^#endif|^GLAPI ")
set(pending "")
set(block "")
set(entries "")
foreach(line IN LISTS lines)
  if(line MATCHES "^#ifndef (GL_[A-Za-z0-9_]+)$")
    set(pending "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^#define (GL_[A-Za-z0-9_]+) 1$")
    if(CMAKE_MATCH_1 STREQUAL pending)
      set(block "${pending}")
    endif()
    set(pending "")
  elseif(line MATCHES "^#endif /\\* (GL_[A-Za-z0-9_]+) \\*/")
    if(CMAKE_MATCH_1 STREQUAL block)
      set(block "")
    endif()
  elseif(block AND line MATCHES "APIENTRY (gl[A-Za-z0-9_]+) \\(")
    list(APPEND entries "${CMAKE_MATCH_1} ${block}")
  endif()
endforeach()
list(REMOVE_DUPLICATES entries)
# A blank sorts before every character of a name, so this orders the table by name (byte
# order) and the runtime can look names up by binary search.
list(SORT entries)
list(LENGTH entries count)
if(count LESS 100)
  message(FATAL_ERROR "${HEADER}: only ${count} GL entry points found")
endif()

set(text "// Generated from ${HEADER} by cmake/gl_entry_points.cmake; do not edit.\n")
foreach(entry IN LISTS entries)
  string(REPLACE " " "\", \"" entry "${entry}")
  string(APPEND text "{\"${entry}\"},\n")
endforeach()
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
