# FreeDBBench runs a CD-database lookup through the client beside libcurl posting the same bodies.
find_package(CURL REQUIRED)
target_link_libraries(FreeDBBench PRIVATE jek_freedb CURL::libcurl)
