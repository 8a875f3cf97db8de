# Run by cpack once it has made a .tar.gz or a .zip (CPACK_POST_BUILD_SCRIPTS): writes the archive
# again from the same staged files, in sorted order. cpack takes them in the order in which the file
# system lists each folder, which one file system need not share with the next.
# The archive then holds the files alone; unpacking makes their folders.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.tar\\.gz$")
        set(format paxr)
        set(create czf)
    elseif(package MATCHES "\\.zip$")
        set(format zip)
        set(create cf)
    else()
        message(FATAL_ERROR "sort-archive: cannot sort ${package}")
    endif()

    # file(GLOB) lists in sorted order, byte by byte.
    file(GLOB_RECURSE members LIST_DIRECTORIES false RELATIVE "${CPACK_TOPLEVEL_DIRECTORY}"
         "${CPACK_TEMPORARY_DIRECTORY}/*")
    # Times and zip time zone come from the environment that cpack-environment.cmake set.
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E tar ${create} "${package}.sorted" --format=${format} -- ${members}
        WORKING_DIRECTORY "${CPACK_TOPLEVEL_DIRECTORY}" COMMAND_ERROR_IS_FATAL ANY)
    file(RENAME "${package}.sorted" "${package}")
endforeach()
