target_link_libraries(ZipStoreBench PRIVATE jek_model)
target_link_libraries(ZipStoreBench PRIVATE jek_project)
# The peer decodes the photographs with libjpeg itself.
find_package(JPEG REQUIRED)
target_link_libraries(ZipStoreBench PRIVATE JPEG::JPEG)
