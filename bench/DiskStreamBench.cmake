# Measures the disk streams, whose header is part of the platform's Linux layer.
target_link_libraries(DiskStreamBench PRIVATE tolv_os)
