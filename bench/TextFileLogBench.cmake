# Measures beside plain file writes of the platform's Linux layer.
target_link_libraries(TextFileLogBench PRIVATE tolv_os)
