# What makes a program of a web build a page, one file that holds everything and fetches nothing,
# which the same file runs under Node.js too, where the tests run it: add_web_page, and the link
# libraries that it and a recording of the lesson (lesson/) link. The top-level CMakeLists.txt
# includes it where the build delivers pages, before the folders that make them.
# A program of a page, and a recording of one, runs on the console of console/web/console.js, which
# the program's standard output and error reach through console/web/library.js:
#   FILESYSTEM=0    no file system: standard output and error are all that a program writes
#   INVOKE_RUN=0    main is started by console.js, which keeps its exit status
#   EXIT_RUNTIME=1  the program exits as natively once main returns: the destructors of its static
#                   objects run, and what they write is written
#   MALLOC=emmalloc the smaller of emscripten's allocators: a program that allocates a few items
#                   needs none of the other's speed
set(console_web "${PROJECT_SOURCE_DIR}/console/web")
add_library(web_console INTERFACE)
target_link_options(
    web_console INTERFACE -sFILESYSTEM=0 -sINVOKE_RUN=0 -sEXIT_RUNTIME=1 -sMALLOC=emmalloc -sEXPORTED_FUNCTIONS=_main
    -sEXPORTED_RUNTIME_METHODS=ccall "SHELL:--pre-js \"${console_web}/console.js\""
    "SHELL:--js-library \"${console_web}/library.js\"")
set_property(TARGET web_console PROPERTY INTERFACE_LINK_DEPENDS "${console_web}/console.js" "${console_web}/library.js")
# A page's program, in a browser and under Node.js:
#   SINGLE_FILE     the WebAssembly inside the JavaScript, as base64
#   TEXTDECODER=2   text read with TextDecoder alone, which every browser that the page is for has
#   INCOMING_MODULE_JS_API  the only settings of Module that the glue reads: console.js's
add_library(web_page INTERFACE)
target_link_options(web_page INTERFACE -sSINGLE_FILE=1 -sENVIRONMENT=web,node -sTEXTDECODER=2
                    -sINCOMING_MODULE_JS_API=instantiateWasm,onAbort,onRuntimeInitialized,printErr,quit
                    "SHELL:--pre-js \"${PROJECT_SOURCE_DIR}/page/base85.js\"")
set_property(TARGET web_page PROPERTY INTERFACE_LINK_DEPENDS "${PROJECT_SOURCE_DIR}/page/base85.js")
target_link_libraries(web_page INTERFACE web_console)
# A page that runs its program again in the page: the program a factory, startProgram
# (-sMODULARIZE), which console/web/start.js calls once as the page loads, and console.js again for
# each run again, each call a program of its own in a scope of its own. It costs the page a
# kilobyte.
add_library(web_page_again INTERFACE)
target_link_options(web_page_again INTERFACE -sMODULARIZE=1 -sEXPORT_NAME=startProgram
                                             "SHELL:--extern-post-js \"${console_web}/start.js\"")
set_property(TARGET web_page_again PROPERTY INTERFACE_LINK_DEPENDS "${console_web}/start.js")

# The pages' scripts are minified by terser, compressed in two passes and with their local names
# shortened, as the browser reads them: the program's whole build with emscripten's glue and the
# console, and the lesson's script. What the tests run under Node.js is the program's build as emcc
# made it.
find_program(PELLARNO_TERSER terser DOC "terser, which minifies the pages' scripts")
if(NOT PELLARNO_TERSER)
    message(FATAL_ERROR "The pages' scripts are minified by terser: install Debian's terser, or set PELLARNO_TERSER")
endif()
# Run by the build's Node.js, which finds terser's modules two folders above its command, as Debian
# installs them, whichever Node.js the build has.
file(REAL_PATH "${PELLARNO_TERSER}" terser_command)
cmake_path(GET terser_command PARENT_PATH terser_modules)
cmake_path(GET terser_modules PARENT_PATH terser_modules)
cmake_path(GET terser_modules PARENT_PATH terser_modules)
set(PELLARNO_MINIFY "${CMAKE_COMMAND}" -E env "NODE_PATH=${terser_modules}" ${CMAKE_CROSSCOMPILING_EMULATOR}
                    "${terser_command}")
# The pages' WebAssembly is deflated by zopfli, as the browser inflates it (pack-wasm.js).
find_program(PELLARNO_ZOPFLI zopfli DOC "zopfli, which deflates the pages' WebAssembly")
if(NOT PELLARNO_ZOPFLI)
    message(FATAL_ERROR "The pages' WebAssembly is deflated by zopfli: install Debian's zopfli, or set PELLARNO_ZOPFLI")
endif()
# What terser is asked to do, after the scripts it is given: for browsers that read ES2015, as every one
# the page is for does, with a function expression that uses neither this nor arguments as an arrow.
set(PELLARNO_MINIFY_OPTIONS --ecma 2015 --compress passes=2,unsafe_arrows=true --mangle)
# The format and version of a lesson's data, which lesson.schema.json says and lesson.js reads.
file(READ "${PROJECT_SOURCE_DIR}/lesson/lesson.schema.json" lesson_schema)
string(JSON lesson_format_name GET "${lesson_schema}" properties format const)
string(JSON lesson_format_version GET "${lesson_schema}" properties version const)
set(lesson_format --define "LESSON_FORMAT=\"${lesson_format_name}\"" --define "LESSON_VERSION=${lesson_format_version}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/lesson/lesson.schema.json")

# PROGRAM.html beside PROGRAM.js, in the program's build folder: the page with the program in it,
# made by the target PROGRAM_page. A program that READS waits in its read for what the page's user
# types; one that runs AGAIN can be run again in the page. TITLE says what the page is, and
# DESCRIPTION, in a sentence, what it shows (the title, if none is given). A program's
# page shows its introduction and its manual page (man/) and is installed at the top of the package;
# a page for the tests alone is neither. A LESSON, the target that makes a lesson's data (lesson/),
# whose PELLARNO_LESSON_FILE names it, makes the page teach with it.
# usage: add_web_page(PROGRAM [READS] [AGAIN] [TITLE TEXT] [DESCRIPTION TEXT]
#                     [INTRODUCTION FILE.html MANUAL FILE.html]
#                     [LESSON TARGET])
function(add_web_page program)
    cmake_parse_arguments(PARSE_ARGV 1 page "READS;AGAIN" "TITLE;DESCRIPTION;INTRODUCTION;MANUAL;LESSON" "")
    if(NOT page_TITLE)
        set(page_TITLE "${program}")
    endif()
    if(NOT page_DESCRIPTION)
        set(page_DESCRIPTION "${page_TITLE}")
    endif()
    set(lesson_file "")
    set(lesson_parts "")
    # The lesson's scripts, in the order the page runs them: first the picture that the lesson draws.
    set(lesson_scripts "${PROJECT_SOURCE_DIR}/lesson/picture.js" "${PROJECT_SOURCE_DIR}/lesson/lesson.js")
    if(page_LESSON)
        get_target_property(lesson_file ${page_LESSON} PELLARNO_LESSON_FILE)
        set(lesson_parts "${PROJECT_SOURCE_DIR}/lesson/lesson.html" "${PROJECT_SOURCE_DIR}/lesson/lesson.css")
    endif()
    target_link_libraries(${program} PRIVATE web_page)
    if(page_AGAIN)
        target_link_libraries(${program} PRIVATE web_page_again)
    endif()
    get_target_property(folder ${program} BINARY_DIR)
    if(page_READS)
        # The read list (PELLARNO_READ_FRAMES), one a line, as emcc reads a list from a file, which
        # spares their blanks and commas the shell.
        set(read_frames "${folder}/${program}-read-frames.txt")
        list(JOIN PELLARNO_READ_FRAMES "\n" frames)
        file(CONFIGURE OUTPUT "${read_frames}" CONTENT "${frames}\n")
        target_link_options(${program} PRIVATE "-sASYNCIFY_ONLY=@${read_frames}")
        set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS "${read_frames}")
    endif()
    set(page "${folder}/${program}.html")
    set(script "${folder}/${program}.min.js")
    # The program minified, and its WebAssembly taken out of it, deflated (pack-wasm.js).
    set(minified "${folder}/${program}.whole.min.js")
    set(wasm "${folder}/${program}.wasm.deflated.txt")
    add_custom_command(
        OUTPUT "${script}" "${wasm}"
        COMMAND ${PELLARNO_MINIFY} $<TARGET_FILE:${program}> ${PELLARNO_MINIFY_OPTIONS} -o "${minified}"
        COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pack-wasm.js" "${PELLARNO_ZOPFLI}"
                "${minified}" "${script}" "${folder}/${program}.page.wasm" "${wasm}"
        DEPENDS ${program} "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pack-wasm.js" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/base85.js"
        BYPRODUCTS "${minified}" "${folder}/${program}.page.wasm"
        COMMENT "Minifying ${program}.js for its page, its WebAssembly deflated"
        VERBATIM)
    set(lesson_script "")
    if(page_LESSON)
        set(lesson_script "${folder}/${program}-lesson.min.js")
        add_custom_command(
            OUTPUT "${lesson_script}"
            COMMAND ${PELLARNO_MINIFY} ${lesson_scripts} ${PELLARNO_MINIFY_OPTIONS} ${lesson_format} -o "${lesson_script}"
            DEPENDS ${lesson_scripts}
            COMMENT "Minifying the lesson's script for ${program}'s page"
            VERBATIM)
    endif()
    add_custom_command(
        OUTPUT "${page}"
        COMMAND "${CMAKE_COMMAND}" -DPROGRAM=${program} "-DTITLE=${page_TITLE}" "-DDESCRIPTION=${page_DESCRIPTION}" "-DSCRIPT=${script}"
                "-DWASM=${wasm}" -DPAGE=${page} -DINTRODUCTION=${page_INTRODUCTION} -DMANUAL=${page_MANUAL} -DLESSON=${lesson_file}
                "-DLESSON_DIR=${PROJECT_SOURCE_DIR}/lesson" "-DLESSON_SCRIPT=${lesson_script}"
                -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/make-page.cmake"
        DEPENDS "${script}" "${wasm}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/page.html.in" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/make-page.cmake"
                ${page_INTRODUCTION} ${page_MANUAL} ${lesson_file} ${lesson_parts} ${lesson_script}
        COMMENT "Making the page ${program}.html"
        VERBATIM)
    add_custom_target(${program}_page ALL DEPENDS "${page}")
    if(page_LESSON)
        add_dependencies(${program}_page ${page_LESSON})
    endif()
    if(page_MANUAL)
        # The manual page is made in the folder of man/.
        add_dependencies(${program}_page man_pages)
        install(FILES "${page}" DESTINATION .)
    endif()
endfunction()
