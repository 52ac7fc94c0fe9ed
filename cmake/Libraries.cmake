# How every target of the project is built. Options are set per target, never per directory, so that the
# project can also be added to another one with add_subdirectory without changing how the host builds.

# parkdash_target_options(target): warnings, warnings as errors and the sanitizers.
# Source units are named relative to the project root (assertions report them): `folder` is mapped away
# from the paths the compiler sees, both absolute and relative to the build directory (which is what a
# compiler cache with a base directory hands it).
function(_parkdash_prefix_maps out folder)
    set(maps "-fmacro-prefix-map=${folder}/=")
    file(RELATIVE_PATH relative "${CMAKE_BINARY_DIR}" "${folder}")
    string(REGEX REPLACE "/$" "" relative "${relative}")
    if(relative)
        list(APPEND maps "-fmacro-prefix-map=${relative}/=")
    endif()
    set(${out} ${maps} PARENT_SCOPE)
endfunction()

# parkdash_target_options(target): warnings, warnings as errors, the sanitizers, source unit names.
function(parkdash_target_options target)
    _parkdash_prefix_maps(maps "${PROJECT_SOURCE_DIR}")
    target_compile_options(${target} PRIVATE -Wall -Wextra ${maps})
    if(PARKDASH_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    # GCC 12's optimiser reports overlapping copies inside inlined std::string concatenation that cannot
    # happen (-Wrestrict, a known false positive of that release): it is off there, so a Release build
    # prints no warning. Its out-of-bounds reports of the same kind stay warnings, never errors.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
       AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict -Wno-error=array-bounds)
    endif()
    # The linker chosen by cmake/Linker.cmake, for what we link; a static library leaves it to its user.
    get_target_property(type ${target} TYPE)
    if(PARKDASH_LINK_OPTIONS AND NOT type STREQUAL "STATIC_LIBRARY")
        target_link_options(${target} PRIVATE ${PARKDASH_LINK_OPTIONS})
    endif()
    if(PARKDASH_SANITIZE)
        # GCC's undefined group leaves out float-to-integer conversions out of range: checked too, and like
        # every finding they stop the program.
        target_compile_options(${target} PRIVATE
            -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
            -fno-sanitize-recover=undefined,float-cast-overflow)
        # A static library is linked by its users, who need the sanitizers' runtimes.
        if(type STREQUAL "STATIC_LIBRARY")
            target_link_options(${target} INTERFACE -fsanitize=address,undefined,float-cast-overflow)
        else()
            target_link_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow)
        endif()
    endif()
endfunction()

# parkdash_include_folders(target folder...)
# Headers are included by their path from the project root ("engine/CCNode.h"), yet a target must see only
# its own folders and those of the targets it links. So each target gets an include root of its own in the
# build tree holding links to just its folders; linking a target brings its root along. scripts/check-includes
# reads the rules written by parkdash_write_include_rules and names any include that breaks them.
function(parkdash_include_folders target)
    set(root "${PROJECT_BINARY_DIR}/include/${target}")
    foreach(folder IN LISTS ARGN)
        get_filename_component(parent "${root}/${folder}" DIRECTORY)
        file(MAKE_DIRECTORY "${parent}")
        file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
    endforeach()
    get_target_property(type ${target} TYPE)
    set(scope PUBLIC)
    if(NOT type STREQUAL "STATIC_LIBRARY")
        set(scope PRIVATE)
    endif()
    target_include_directories(${target} ${scope} "${root}")
    # Headers reached through the links are named from the project root too.
    _parkdash_prefix_maps(maps "${root}")
    target_compile_options(${target} ${scope} ${maps})
    set_property(TARGET ${target} PROPERTY PARKDASH_FOLDERS ${ARGN})
    set_property(GLOBAL APPEND PROPERTY PARKDASH_TARGETS ${target})
endfunction()

# parkdash_library(name DIRS dir... [EXCLUDE file...] DEPS target...)
# Gathers every .cpp/.c under DIRS. Dependencies that do not exist yet are skipped, so a library can be
# declared before the libraries it will use have their first source.
function(parkdash_library name)
    cmake_parse_arguments(A "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
    set(sources)
    foreach(dir IN LISTS A_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.c)
        list(APPEND sources ${found})
    endforeach()
    foreach(file IN LISTS A_EXCLUDE)
        list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${file})
    endforeach()
    if(NOT sources)
        return()
    endif()
    add_library(${name} STATIC ${sources})
    # Our headers are C++20, so whoever includes them compiles as C++20 too.
    target_compile_features(${name} PUBLIC cxx_std_20)
    parkdash_target_options(${name})
    parkdash_include_folders(${name} ${A_DIRS})
    foreach(dep IN LISTS A_DEPS)
        if(TARGET ${dep})
            target_link_libraries(${name} PUBLIC ${dep})
        endif()
    endforeach()
endfunction()

# The targets of ours that `target` sees: those it links, and what they link in turn.
function(_parkdash_linked_targets target out)
    set(seen)
    get_target_property(pending ${target} LINK_LIBRARIES)
    while(pending)
        list(POP_FRONT pending item)
        if(NOT TARGET "${item}" OR item IN_LIST seen)
            continue()
        endif()
        get_target_property(folders ${item} PARKDASH_FOLDERS)
        if(NOT folders)
            continue()
        endif()
        list(APPEND seen ${item})
        get_target_property(more ${item} INTERFACE_LINK_LIBRARIES)
        if(more)
            list(APPEND pending ${more})
        endif()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Writes <build>/include-rules.txt: one line per target, "target<TAB>its folders<TAB>every folder it may
# include from", folders separated by spaces. Called once every target exists.
function(parkdash_write_include_rules)
    get_property(targets GLOBAL PROPERTY PARKDASH_TARGETS)
    set(text "")
    foreach(target IN LISTS targets)
        get_target_property(own ${target} PARKDASH_FOLDERS)
        set(allowed ${own})
        _parkdash_linked_targets(${target} linked)
        foreach(dep IN LISTS linked)
            get_target_property(folders ${dep} PARKDASH_FOLDERS)
            list(APPEND allowed ${folders})
        endforeach()
        # Folders seen without linking their target (a display test sharing its library's test helpers).
        get_target_property(sees ${target} PARKDASH_SEES)
        if(sees)
            list(APPEND allowed ${sees})
        endif()
        list(REMOVE_DUPLICATES allowed)
        list(JOIN own " " own)
        list(JOIN allowed " " allowed)
        string(APPEND text "${target}\t${own}\t${allowed}\n")
    endforeach()
    file(WRITE "${PROJECT_BINARY_DIR}/include-rules.txt" "${text}")
endfunction()
