# What the Windows build of quvconv-cli needs beyond the toolchain file.

# One self-contained program: the C and C++ libraries and the threads
# library inside it, so that nothing but Windows' own DLLs is needed beside
# it (the tests, run under Wine, likewise).
add_link_options(-static $<$<CONFIG:Release>:-s>)
# Windows' own UTF-16 calls everywhere, never the ANSI code page.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)

# Debian's CLI11 and nlohmann-json packages put the host's whole /usr/include
# on the include path, where the host's C library would shadow Windows' own.
# Both are headers alone: the cross build sees their two folders and nothing
# else of the host.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
foreach(folder CLI nlohmann)
    if(NOT EXISTS /usr/include/${folder})
        message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/setup")
    endif()
    file(MAKE_DIRECTORY ${host_headers})
    file(CREATE_LINK /usr/include/${folder} ${host_headers}/${folder} SYMBOLIC)
endforeach()
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${host_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${host_headers})

# GoogleTest from the sources Debian ships with libgtest-dev, built for Windows.
if(QUV_BUILD_TESTS)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
