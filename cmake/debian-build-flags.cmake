# Debian's build flags, as dpkg-buildflags gives them with every hardening feature on
# (DEB_BUILD_MAINT_OPTIONS=hardening=+all): the stack protector, fortified functions (CPPFLAGS),
# read-only relocations and immediate binding. They are read once, at configure time, for the
# architecture being built, and every target gets them after the build type's own flags, so that
# they have the last word (-O2 included). dpkg-buildflags runs in the source folder, whose path its
# -ffile-prefix-map then keeps out of the programs.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
    message(FATAL_ERROR "PELLARNO_DEBIAN_BUILD_FLAGS, which the package presets set, takes Debian's build flags "
                        "from dpkg-buildflags, which Debian's dpkg-dev brings. Install it, or configure with "
                        "-DPELLARNO_DEBIAN_BUILD_FLAGS=OFF and your distribution's own flags in CMAKE_CXX_FLAGS and "
                        "CMAKE_EXE_LINKER_FLAGS (BUILDING.md says how).")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/debian-architecture.cmake)

foreach(flags IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env DEB_HOST_ARCH=${PELLARNO_DEB_ARCH} DEB_BUILD_MAINT_OPTIONS=hardening=+all
                "${DPKG_BUILDFLAGS}" --get ${flags}
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        OUTPUT_VARIABLE value
        OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(${flags} UNIX_COMMAND "${value}")
    message(STATUS "Debian's ${flags} for ${PELLARNO_DEB_ARCH}: ${value}")
endforeach()
target_compile_options(project_options INTERFACE ${CPPFLAGS} ${CXXFLAGS})
target_link_options(project_options INTERFACE ${LDFLAGS})
