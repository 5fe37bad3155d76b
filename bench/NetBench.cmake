# NetBench fetches the same URL with libcurl beside the program's own network stack.
find_package(CURL REQUIRED)
target_link_libraries(NetBench PRIVATE CURL::libcurl)
