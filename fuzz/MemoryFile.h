// The fuzz input as a file in memory, so that readers of files see it through a descriptor as
// they would a file on disk.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// A descriptor of a new memory file holding the bytes; the caller closes it.
inline int makeMemoryFile(const char* name, const std::uint8_t* data, std::size_t size) {
    const int handle = memfd_create(name, MFD_CLOEXEC);
    if (handle < 0) std::abort();
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = write(handle, data + done, size - done);
        if (n <= 0) std::abort();
        done += static_cast<std::size_t>(n);
    }
    return handle;
}
