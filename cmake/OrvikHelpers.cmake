# Shared build settings and the one function that registers a test.

set(ORVIK_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wconversion -Wno-sign-conversion -Wformat=2
    -Wimplicit-fallthrough)

set(ORVIK_QT_DEFINES QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY QT_NO_URL_CAST_FROM_STRING
    QT_USE_QSTRINGBUILDER QT_NO_FOREACH QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_DISABLE_DEPRECATED_UP_TO=0x060400)

# orvik_target_defaults(target): warnings, Qt string hygiene, sanitizers.
function(orvik_target_defaults target)
    target_compile_options(${target} PRIVATE ${ORVIK_WARNINGS})
    if(ORVIK_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    target_compile_definitions(${target} PRIVATE ${ORVIK_QT_DEFINES})
    if(ORVIK_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()

# Stops the configuration on arguments a helper does not know (a misspelt
# keyword would otherwise be dropped without a word).
macro(orvik_refuse_unknown helper name)
    if(ARG_UNPARSED_ARGUMENTS OR ARG_KEYWORDS_MISSING_VALUES)
        message(FATAL_ERROR "${helper}(${name}): unknown or empty arguments: "
            "${ARG_UNPARSED_ARGUMENTS} ${ARG_KEYWORDS_MISSING_VALUES}")
    endif()
endmacro()

# orvik_add_library(name SOURCES ... LIBS ...): a static, position-independent
# library of the module; its headers are reached from src/ ("platform/data/Query.h").
function(orvik_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    orvik_refuse_unknown(orvik_add_library ${name})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    orvik_target_defaults(${name})
endfunction()

# orvik_add_test(name SOURCES ... LIBS ... [DATABASE] [GUI] [TIMEOUT s])
# A DATABASE test is registered once per backend (labels sqlite and postgres);
# the test reads ORVIK_TEST_BACKEND to know which one it runs on. A GUI test
# (windows, offscreen) is labelled gui as well.
function(orvik_add_test name)
    cmake_parse_arguments(ARG "DATABASE;GUI" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    orvik_refuse_unknown(orvik_add_test ${name})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test orvik_testsupport ${ARG_LIBS})
    orvik_target_defaults(${name})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set(env "QT_QPA_PLATFORM=offscreen" "LC_ALL=C.UTF-8" "ORVIK_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    set(labels "")
    if(ARG_GUI)
        set(labels gui)
    endif()
    if(ARG_DATABASE)
        foreach(backend sqlite postgres)
            add_test(NAME ${name}.${backend} COMMAND ${name})
            set_tests_properties(${name}.${backend} PROPERTIES
                LABELS "${backend};database;${labels}"
                TIMEOUT ${ARG_TIMEOUT}
                ENVIRONMENT "${env};ORVIK_TEST_BACKEND=${backend}")
        endforeach()
    else()
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES LABELS "unit;${labels}" TIMEOUT ${ARG_TIMEOUT}
            ENVIRONMENT "${env}")
    endif()
endfunction()
