# Makes a program's page: the page of page.html.in with the program's name and its whole build, the
# one JavaScript file that holds the WebAssembly too, in its script element.
# usage: cmake -DPROGRAM=NAME -DSCRIPT=FILE.js -DPAGE=FILE.html -P make-page.cmake
cmake_minimum_required(VERSION 3.25)
file(READ "${SCRIPT}" script)
# The page's script ends at the first "</script" in it, and "<!--" would change how it is read.
string(TOLOWER "${script}" lower)
if(lower MATCHES "</script|<!--")
    message(FATAL_ERROR "${SCRIPT} holds \"</script\" or \"<!--\", which the page cannot hold in a script")
endif()
file(READ "${CMAKE_CURRENT_LIST_DIR}/page.html.in" page)
string(REPLACE "@PROGRAM@" "${PROGRAM}" page "${page}")
string(REPLACE "@SCRIPT@" "${script}" page "${page}")
file(WRITE "${PAGE}" "${page}")
