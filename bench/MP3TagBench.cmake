# MP3TagBench reads the same files with TagLib: link it and the tag library.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TAGLIB REQUIRED IMPORTED_TARGET taglib)
target_link_libraries(MP3TagBench PRIVATE jek_id3tag PkgConfig::TAGLIB)
