# A faster linker than GNU ld where one is installed (scripts/bootstrap installs mold): linking the large
# sanitizer test programs is a good part of a build. parkdash_target_options passes the choice to every
# program of ours. PARKDASH_LINKER: auto (the first found of mold, lld), mold, lld, or default (the
# compiler's own).
set(PARKDASH_LINKER "auto" CACHE STRING "Linker for our programs: auto, mold, lld or default")
set_property(CACHE PARKDASH_LINKER PROPERTY STRINGS auto mold lld default)

set(PARKDASH_LINK_OPTIONS "")
if(PARKDASH_LINKER STREQUAL "auto")
    set(candidates mold lld)
elseif(PARKDASH_LINKER STREQUAL "default")
    set(candidates "")
else()
    set(candidates ${PARKDASH_LINKER})
endif()
include(CheckLinkerFlag)
foreach(candidate IN LISTS candidates)
    check_linker_flag(CXX "-fuse-ld=${candidate}" PARKDASH_HAVE_LINKER_${candidate})
    if(PARKDASH_HAVE_LINKER_${candidate})
        set(PARKDASH_LINK_OPTIONS "-fuse-ld=${candidate}")
        break()
    endif()
endforeach()
if(candidates AND NOT PARKDASH_LINK_OPTIONS AND NOT PARKDASH_LINKER STREQUAL "auto")
    message(FATAL_ERROR "PARKDASH_LINKER=${PARKDASH_LINKER}: the compiler cannot link with it")
endif()
if(PARKDASH_LINK_OPTIONS)
    message(STATUS "Linking with ${PARKDASH_LINK_OPTIONS}")
endif()
