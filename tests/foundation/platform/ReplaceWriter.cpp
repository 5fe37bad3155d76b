// A writer for the test of replacements under random kills: replaces the target with the bytes
// of a file, telling the test on descriptor 3 that it is about to start. Built without the
// sanitizers, so that it starts in a moment and the test can kill it two hundred times.
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "foundation/platform/os/FileReplace.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    std::ifstream in(argv[2], std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const char go = 'g';
    if (write(3, &go, 1) != 1) return 3;
    // Written in pieces, so that a kill can fall between any two of them.
    tolv::os::FileReplacement replacement;
    if (!replacement.begin(argv[1], 0600).ok()) return 1;
    for (std::size_t done = 0; done < bytes.size(); done += 4096) {
        const std::size_t count = std::min<std::size_t>(4096, bytes.size() - done);
        if (!replacement.write(bytes.data() + done, count).ok()) return 1;
    }
    return replacement.commit().ok() ? 0 : 1;
}
