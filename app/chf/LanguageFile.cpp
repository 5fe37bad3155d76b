/*
 * Opens a chunk file, checks its eight-byte type and copies its chunks into a CLanguageFile. Both
 * public readers open the file and read the header chunks the same way; the full reader then walks
 * the chunks once more for the translations. These steps share the iterator's position, so the
 * order of rewinding and searching matters. Failures leave as exceptions, and the TRef holders
 * give back what they hold on the way out.
 */
#include "app/chf/LanguageFile.h"

#include <cstring>

#include "app/chf/ChunkError.h"
#include "app/chf/ChunkFile.h"
#include "app/chf/CountedString.h"
#include "app/chf/Ref.h"
#include "app/chf/WinFileStream.h"

namespace wxutil {

namespace {

constexpr char FileType[] = "URESFILE";

chf::TRef<chf::CChunkFile> OpenLanguageFile(const wxString& path) {
    const chf::TRef<chf::CWinFileStream> stream =
        chf::openFileForReading(path.utf8_string(), "language file");
    chf::TRef<chf::CChunkFile> file(chf::CChunkFile::open(stream.get()));
    // All eight characters: a shorter type padded with zero bytes is another type.
    if (std::memcmp(file->getType(), FileType, 8) != 0) {
        chf::throwChunkError("language file \"" + path.utf8_string() + "\": not a language file");
    }
    return file;
}

void ReadHeader(chf::CChunkIterator& chunks, CLanguageFile& file) {
    // Resets the header fields first, so a struct used for a second file keeps nothing of the
    // first when a chunk is missing. The table is not touched here.
    file.tag = CLanguageTag();
    file.tagText.clear();
    file.nativeLanguageName.clear();
    file.nativeCountryName.clear();
    file.applicationId.clear();
    file.applicationInfo.clear();
    file.comment.clear();

    // "lang" counts only as the first chunk after any "RSID" ones.
    chunks.rewind();
    while (chunks.next()) {
        if (chunks.getTag() == "RSID") continue;
        if (chunks.getTag() == "lang") {
            const chf::TRef<chf::CChunkStream> stream(chunks.openStream());
            CChunkData data(*stream);
            // The three strings lie one after another in the chunk, so the order of these reads is
            // part of the file format.
            file.tagText = data.ReadCountedString();
            file.nativeLanguageName = data.ReadCountedString();
            file.nativeCountryName = data.ReadCountedString();
            file.tag = CLanguageTag(ToWxString(file.tagText).ToStdWstring());
        }
        break;
    }
    chunks.rewind();
    if (chunks.find("apid")) {
        const chf::TRef<chf::CChunkStream> stream(chunks.openStream());
        CChunkData data(*stream);
        file.applicationId = data.ReadCountedString();
        file.applicationInfo = data.ReadCountedString();
    }
    chunks.rewind();
    if (chunks.find("cmnt")) {
        const chf::TRef<chf::CChunkStream> stream(chunks.openStream());
        file.comment = CChunkData(*stream).ReadCountedString();
    }
    // ReadLanguageFile calls next() straight after this and relies on starting at the first chunk.
    chunks.rewind();
}

}  // namespace

void ReadLanguageFileHeader(const wxString& path, CLanguageFile& file) {
    const chf::TRef<chf::CChunkFile> chunks = OpenLanguageFile(path);
    ReadHeader(*chunks, file);
}

void ReadLanguageFile(const wxString& path, CLanguageFile& file) {
    const chf::TRef<chf::CChunkFile> chunks = OpenLanguageFile(path);
    ReadHeader(*chunks, file);
    while (chunks->next()) {
        if (chunks->getTag() != "STMP") continue;
        const chf::TRef<chf::CChunkIterator> nested(chunks->openIterator());
        if (!nested->find("data")) continue;
        const chf::TRef<chf::CChunkStream> data(nested->openStream());
        // Without a matching chunk this is not reached, and the table stays as the caller passed
        // it.
        file.table.Read(*data);
    }
}

}  // namespace wxutil
