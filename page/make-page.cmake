# Makes a program's page: the page of page.html.in with the program's name, the introduction and the
# manual page that it shows, and in its script element the program's whole build, the one
# JavaScript file that holds the WebAssembly too.
# usage: cmake -DPROGRAM=NAME -DSCRIPT=FILE.js -DPAGE=FILE.html [-DINTRODUCTION=FILE.html]
#              [-DMANUAL=FILE.html] -P make-page.cmake
#   INTRODUCTION  a few paragraphs that say what the program is and what to watch for
#   MANUAL        the program's manual page as an HTML fragment (mandoc -T html -O fragment)
cmake_minimum_required(VERSION 3.25)
file(READ "${SCRIPT}" script)
# The page's script ends at the first "</script" in it, and "<!--" would change how it is read.
string(TOLOWER "${script}" lower)
if(lower MATCHES "</script|<!--")
    message(FATAL_ERROR "${SCRIPT} holds \"</script\" or \"<!--\", which the page cannot hold in a script")
endif()

set(introduction "")
if(INTRODUCTION)
    file(READ "${INTRODUCTION}" introduction)
endif()
set(manual "")
if(MANUAL)
    file(READ "${MANUAL}" manual)
    # The manual's sections are headings below the page's own, which names the program.
    foreach(level 2 1)
        math(EXPR below "${level} + 1")
        string(REGEX REPLACE "<(/?)h${level}([ >])" "<\\1h${below}\\2" manual "${manual}")
    endforeach()
    set(manual "<details class=\"manual\">\n<summary>The manual page, ${PROGRAM}(1)</summary>\n${manual}</details>")
endif()

file(READ "${CMAKE_CURRENT_LIST_DIR}/page.html.in" page)
string(REPLACE "@PROGRAM@" "${PROGRAM}" page "${page}")
string(REPLACE "@INTRODUCTION@" "${introduction}" page "${page}")
string(REPLACE "@MANUAL@" "${manual}" page "${page}")
# Last, so that nothing in the program's script is taken for a placeholder.
string(REPLACE "@SCRIPT@" "${script}" page "${page}")
file(WRITE "${PAGE}" "${page}")
