# Reads the mount table through the Linux layer of the platform.
target_link_libraries(fuzz_platform_text PRIVATE tolv_os)
