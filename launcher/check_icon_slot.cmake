# Fails when the built launcher does not hold its icon image at the slot's offset, so that
# Make EXE never patches a launcher at the wrong place.
#   cmake -DLAUNCHER=FILE -DICON=FILE -DHEADER=icon_slot.h -P check_icon_slot.cmake
file(STRINGS "${HEADER}" offset_line REGEX "#define VLRUN_ICON_SLOT_OFFSET ")
file(STRINGS "${HEADER}" size_line REGEX "#define VLRUN_ICON_SLOT_SIZE ")
file(STRINGS "${HEADER}" start_line REGEX "#define VLRUN_ICON_IMAGE_START ")
string(REGEX REPLACE ".* " "" offset "${offset_line}")
string(REGEX REPLACE ".* " "" size "${size_line}")
string(REGEX REPLACE ".* " "" start "${start_line}")
math(EXPR offset "${offset}")
file(READ "${LAUNCHER}" slot OFFSET ${offset} LIMIT ${size} HEX)
file(READ "${ICON}" icon OFFSET ${start} LIMIT ${size} HEX)
if(NOT slot STREQUAL icon)
    message(FATAL_ERROR "${LAUNCHER}: the icon image is not at offset ${offset} "
                        "(change VLRUN_ICON_SLOT_OFFSET in ${HEADER} to where it is)")
endif()
