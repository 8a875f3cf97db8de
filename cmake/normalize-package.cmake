# Run by cpack once it has made a package (CPACK_POST_BUILD_SCRIPTS), so that two builds of one commit
# give the same bytes whatever the file system and the umask:
#   .tar.gz, .zip  written again from the same staged files, in sorted order, and owned by root. cpack
#                  takes them in the order in which the file system lists each folder, which differs
#                  from one file system to the next. The archive then holds the files alone; unpacking
#                  makes their folders.
#   .deb           its three ar members get mode 0644. cpack writes them as new files, so their modes
#                  otherwise follow the umask; what they hold has its modes from the install rules.
#   .rpm           nothing: rpm's own macros, which cmake/rpm/rpm.cmake sets, make it the same.

# Sets the mode of every member of the ar archive FILE to 0644, in the ar header's own octal text.
function(set_ar_member_modes file)
    file(SIZE "${file}" size)
    set(magic_size 8)
    set(header_size 60)
    set(mode_offset 40)
    set(length_offset 48)
    set(position ${magic_size})
    while(position LESS size)
        file(READ "${file}" header OFFSET ${position} LIMIT ${header_size})
        string(SUBSTRING "${header}" ${length_offset} 10 length)
        string(STRIP "${length}" length)
        if(NOT length MATCHES "^[0-9]+$")
            message(FATAL_ERROR "normalize-package: ${file} has no ar member header at byte ${position}")
        endif()
        math(EXPR mode_position "${position} + ${mode_offset}")
        execute_process(
            COMMAND sh -c "printf '100644  ' | dd of=\"$1\" bs=1 seek=$2 conv=notrunc status=none" sh "${file}"
                    ${mode_position} COMMAND_ERROR_IS_FATAL ANY)
        # Each member starts on an even byte.
        math(EXPR position "${position} + ${header_size} + ${length} + ${length} % 2")
    endwhile()
endfunction()

# What writes an archive whose members are owned by root, uid and gid 0, as in the .deb and the .rpm.
# The archive writer takes each member's owner from the staged file, which is the builder's: root
# writes it as it is; any other builder in a user namespace of its own (unshare(1), from util-linux),
# where its files are root's.
function(archive_writer result)
    execute_process(COMMAND id -u OUTPUT_VARIABLE builder OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(builder STREQUAL "0")
        set(${result} "${CMAKE_COMMAND}" -E tar PARENT_SCOPE)
        return()
    endif()
    execute_process(COMMAND unshare --map-root-user true RESULT_VARIABLE failed ERROR_VARIABLE why)
    if(failed)
        string(STRIP "${why}" why)
        message(FATAL_ERROR "normalize-package: the archive's members would be owned by user ${builder}, and "
                            "unshare --map-root-user cannot make them root's here (${why}): run cpack as root, "
                            "or under fakeroot")
    endif()
    set(${result} unshare --map-root-user "${CMAKE_COMMAND}" -E tar PARENT_SCOPE)
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.deb$")
        set_ar_member_modes("${package}")
        continue()
    elseif(package MATCHES "\\.rpm$")
        continue()
    elseif(package MATCHES "\\.tar\\.gz$")
        set(format paxr)
        set(create czf)
    elseif(package MATCHES "\\.zip$")
        set(format zip)
        set(create cf)
    else()
        message(FATAL_ERROR "normalize-package: cannot normalize ${package}")
    endif()

    if(NOT DEFINED tar)
        archive_writer(tar)
    endif()
    # file(GLOB) lists in sorted order, byte by byte.
    file(GLOB_RECURSE members LIST_DIRECTORIES false RELATIVE "${CPACK_TOPLEVEL_DIRECTORY}"
         "${CPACK_TEMPORARY_DIRECTORY}/*")
    # Times and the zip's time zone come from the environment that cpack-environment.cmake set.
    execute_process(
        COMMAND ${tar} ${create} "${package}.sorted" --format=${format} -- ${members}
        WORKING_DIRECTORY "${CPACK_TOPLEVEL_DIRECTORY}" COMMAND_ERROR_IS_FATAL ANY)
    file(RENAME "${package}.sorted" "${package}")
endforeach()
