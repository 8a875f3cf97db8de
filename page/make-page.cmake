# Makes a program's page: the page of page.html.in with the program's name, what the page is, the
# introduction and the manual page that it shows, and in its script element the program's whole
# build, and before it, in an element of its own, the build's WebAssembly, deflated; with a lesson, its
# parts after them.
# usage: cmake -DPROGRAM=NAME -DTITLE=TEXT -DDESCRIPTION=TEXT -DSCRIPT=FILE.js -DWASM=FILE.txt -DPAGE=FILE.html
#              [-DINTRODUCTION=FILE.html]
#              [-DMANUAL=FILE.html] [-DLESSON=FILE.json -DLESSON_DIR=FOLDER -DLESSON_SCRIPT=FILE.js]
#              -P make-page.cmake
#   SCRIPT, WASM  the program's build and its WebAssembly, as web-page.cmake's pack-wasm.js packs them
#   TITLE         what the page is, for its title
#   DESCRIPTION   a sentence of what it shows, for whoever lists the page (a search, a course's links)
#   INTRODUCTION  a few paragraphs that say what the program is and what to watch for
#   MANUAL        the program's manual page as an HTML fragment (mandoc -T html -O fragment)
#   LESSON        what the lesson shows of recorded runs (lesson/record.js), in LESSON_DIR the
#                 lesson's own parts, lesson.html and lesson.css, and LESSON_SCRIPT its script,
#                 picture.js and lesson.js minified
cmake_minimum_required(VERSION 3.25)

# The text of a script element, which ends at the first "</script" in it, and in which "<!--" would
# change how the rest is read.
function(read_script result file)
    file(READ "${file}" script)
    string(TOLOWER "${script}" lower)
    if(lower MATCHES "</script|<!--")
        message(FATAL_ERROR "${file} holds \"</script\" or \"<!--\", which the page cannot hold in a script")
    endif()
    set(${result} "${script}" PARENT_SCOPE)
endfunction()

read_script(script "${SCRIPT}")
read_script(wasm "${WASM}")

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
set(lesson_style "")
set(lesson "")
set(lesson_script "")
if(LESSON)
    file(READ "${LESSON_DIR}/lesson.css" lesson_style)
    file(READ "${LESSON_DIR}/lesson.html" lesson)
    read_script(data "${LESSON}")
    # Each transcript as tall from the first paint as its lines make it at the least, a row each, so
    # that what stands below it does not move down the screen as the lines arrive.
    string(JSON run_lines LENGTH "${data}" runs run lines)
    string(JSON copies_lines LENGTH "${data}" runs copies lines)
    string(APPEND lesson_style "#transcript { min-height: ${run_lines}lh; }\n#copies { min-height: ${copies_lines}lh; }\n")
    read_script(code "${LESSON_SCRIPT}")
    set(lesson_script "<script type=\"application/json\" id=\"lesson-data\">\n${data}</script>\n<script>\n${code}</script>")
endif()

file(READ "${CMAKE_CURRENT_LIST_DIR}/page.html.in" page)
string(REPLACE "@LESSON_STYLE@" "${lesson_style}" page "${page}")
# The style is written for whoever reads the sources, as the scripts are, which terser minifies: in
# the page, without its comments, each with the line it stands on, and without the blanks around its
# punctuation, before its lines and after a line's last brace, semicolon or comma. The style holds no
# text in quotes that holds punctuation.
string(FIND "${page}" "<style>" style_begins)
string(FIND "${page}" "</style>" style_ends)
math(EXPR style_length "${style_ends} - ${style_begins}")
string(SUBSTRING "${page}" ${style_begins} ${style_length} style)
string(SUBSTRING "${page}" ${style_ends} -1 after_style)
string(SUBSTRING "${page}" 0 ${style_begins} page)
string(REGEX REPLACE "\n *(/\\*([^*]|\\*+[^*/])*\\*+/)+ *\n" "\n" style "${style}")
if(style MATCHES "/\\*" OR after_style MATCHES "/\\*")
    message(FATAL_ERROR "page.html.in or lesson.css holds a comment that does not stand on lines of its own")
endif()
if(style MATCHES "[\"'][^\"']*[:;,{}][^\"']*[\"']")
    message(FATAL_ERROR "page.html.in or lesson.css holds a text in quotes with punctuation, which the page's "
                        "style would lose the blanks of")
endif()
string(REGEX REPLACE "\n +" "\n" style "${style}")
string(REGEX REPLACE "([:;,{]) +" "\\1" style "${style}")
string(REGEX REPLACE " +([{}])" "\\1" style "${style}")
string(REGEX REPLACE "([{};,])\n" "\\1" style "${style}")
string(REPLACE ";}" "}" style "${style}")
string(APPEND page "${style}${after_style}")
string(REPLACE "@TITLE@" "${TITLE}" page "${page}")
string(REPLACE "@DESCRIPTION@" "${DESCRIPTION}" page "${page}")
string(REPLACE "@PROGRAM@" "${PROGRAM}" page "${page}")
string(REPLACE "@INTRODUCTION@" "${introduction}" page "${page}")
string(REPLACE "@LESSON@" "${lesson}" page "${page}")
string(REPLACE "@MANUAL@" "${manual}" page "${page}")
string(REPLACE "@WASM@" "${wasm}" page "${page}")
# Last, so that nothing in a script is taken for a placeholder.
string(REPLACE "@LESSON_SCRIPT@" "${lesson_script}" page "${page}")
string(REPLACE "@SCRIPT@" "${script}" page "${page}")
file(WRITE "${PAGE}" "${page}")
