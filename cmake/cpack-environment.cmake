# Read by cpack before it makes a package (CPACK_PROJECT_CONFIG_FILE). The archive writer dates every
# member, the Debian package's included, by SOURCE_DATE_EPOCH, here the build's own date; a .zip's
# entry times are local times, here UTC's.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_SOURCE_DATE_EPOCH}")
set(ENV{TZ} UTC0)
