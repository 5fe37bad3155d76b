// Opening a file to read it, never waiting on a name that stands for something other than a
// regular file: a FIFO waits for a writer that may never come, a terminal or a device for its line
// or its medium, and reading a device has effects of its own. Every reader of a file that the user
// or another program may have replaced (settings, language files, paper formats, themes, projects,
// help books) opens it so, and sets aside what is no regular file.
#pragma once

#include <string>

namespace tolv {

// What a name stands for.
enum class FileKind { Regular, Folder, Fifo, Device, Socket, Other };

// The kind of the file at the path, its links followed; `error` the system's error (0 when the
// kind is known) when nothing can be found there.
FileKind fileKind(const std::string& path, int& error);

// Opens the file at the path for reading when it is a regular file. Nothing else is opened, the
// open itself never waits, and what was opened is looked at again, should another kind of file
// have taken the name meanwhile; reads through the descriptor wait as usual. The descriptor
// (close-on-exec), or -1 with `error` set to the system's error, or to 0 when the name stands for
// a file of another kind, which `kind` then gives.
int openRegularFile(const std::string& path, int& error, FileKind& kind);

// Reads the whole regular file at the path, opened as openRegularFile opens it. False, `bytes`
// empty, with the reason (describeRefusal) when it cannot.
bool readRegularFile(const std::string& path, std::string& bytes, std::string& reason);

// Why a file was not opened, in words: "it is a FIFO, not a regular file" (a folder, a device, a
// socket, a special file) for a file of another kind (`error` 0), else the system's description
// of `error`.
std::string describeRefusal(int error, FileKind kind);

}  // namespace tolv
