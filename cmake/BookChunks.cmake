# add_book_chunks(<target> <book-dir> [PARTIAL])
# Runs the book compiler over a book source folder and builds the generated chunk arrays into a
# static library. Linking that library gives LoadChunk its resource table. PARTIAL: a test book
# that lacks some of the 48 article chunks or the index.
function(add_book_chunks target book_dir)
    cmake_parse_arguments(PARSE_ARGV 2 arg "PARTIAL" "" "")
    set(partial_flag)
    if(arg_PARTIAL)
        set(partial_flag --partial)
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${book_dir}/*.txt)
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_chunks.cpp)
    add_custom_command(
        OUTPUT ${generated}
        COMMAND bookc compile ${book_dir} -o ${generated} ${partial_flag}
        DEPENDS bookc ${sources}
        COMMENT "Compiling book ${book_dir}"
        VERBATIM)
    add_library(${target} STATIC ${generated})
    target_link_libraries(${target} PUBLIC pelmora_content)
endfunction()
