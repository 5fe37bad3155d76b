#include "media/id3tag/MP3FileTag.h"

#include <glib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/core/Exception.h"
#include "foundation/core/NumberText.h"
#include "foundation/core/StringLocalizer.h"
#include "foundation/platform/FilePath.h"
#include "foundation/platform/FileReplacement.h"
#include "foundation/platform/StreamManager.h"
#include "foundation/platform/System.h"
#include "foundation/platform/URIError.h"
#include "media/id3tag/MusicGenreList.h"
#include "media/id3tag/StreamCopy.h"

namespace id3tag {

using tolv::P;
using tolv::String;

namespace {

String orEmpty(const String& text) {
    return text->isNull() ? String::empty() : text;
}

// The number of the sign and digits at the start of the text; the fallback when there are none
// or they overflow.
std::int32_t leadingNumber(const String& text, std::int32_t fallback) {
    try {
        return text->isNull() ? fallback : tolv::parseIntPrefix(text);
    } catch (const tolv::CParseError&) {
        return fallback;
    }
}

// The save's one failure: the file and the system's reason.
[[noreturn]] void throwSaveError(std::uint32_t code, const tolv::IURI& file) {
    String reason = tolv::CFileReplacement::describeError(code);
    if (reason->isEmpty()) reason = tolv::intToString(static_cast<std::int32_t>(code));
    throw tolv::CFileError(
        tolv::replaceAll(tolv::Translate("id3tag.CMP3FileTag.SaveFailed",
                                         "The tags could not be saved to \"%URI%\": %ERRORDESC%"),
                         "%ERRORDESC%", reason),
        file.clone());
}

// Writes straight into the replacement's temporary file; the replacement's commit flushes it.
class CReplacementOutStream : public tolv::CObject, public tolv::IOutStream {
public:
    CReplacementOutStream(tolv::CFileReplacement& replacement, const tolv::IURI& file)
        : m_replacement(replacement), m_file(file) {}

    std::int64_t getPosition() override { return m_written; }
    std::int64_t getSize() override { return m_written; }
    bool isClosed() const override { return !m_replacement.isOpen(); }
    void close() override {}
    P<tolv::IURI> getURI() const override { return m_file.clone(); }
    void write(const void* buffer, std::int32_t count) override {
        if (count <= 0) return;
        if (const std::uint32_t code = m_replacement.write(buffer, std::size_t(count))) {
            throwSaveError(code, m_file);
        }
        m_written += count;
    }
    std::int32_t writeSome(const void* buffer, std::int32_t count) override {
        write(buffer, count);
        return count;
    }
    void flush() override {}

private:
    tolv::CFileReplacement& m_replacement;
    const tolv::IURI& m_file;
    std::int64_t m_written = 0;
};

}  // namespace

CMP3FileTag::CMP3FileTag(const tolv::IURI& file) : m_file(tolv::newObject<tolv::CURI>(file)) {
    readTags();
}

CMP3FileTag::CMP3FileTag(const std::string& path) : m_path(path) {
    gchar* shown = g_utf8_make_valid(path.data(), static_cast<gssize>(path.size()));
    const String text = tolv::makeUTF8String(shown, static_cast<int>(std::strlen(shown)));
    g_free(shown);
    m_file = tolv::newObject<tolv::CURI>(*tolv::ISystem::global->pathToURI(text));
    readTags();
}

P<tolv::ISeekableInStream> CMP3FileTag::openFile() const {
    if (m_path) return tolv::openLocalFileForReading(*m_path, *m_file, tolv::ShareRead);
    return tolv::IStreamManager::global->openSeekableInStream(*m_file, tolv::ShareRead);
}

void CMP3FileTag::readTags() {
    P<tolv::ISeekableInStream> stream = openFile();
    m_id3v1.load(*stream);
    m_id3v2.load(*stream);
    if (!m_id3v2.isFound() && m_id3v1.present) copyTrailerIntoFrames();
    // The copy alone is no change of the file.
    m_modified = false;
    stream->close();
}

void CMP3FileTag::copyTrailerIntoFrames() {
    m_id3v2.setText("TIT2", m_id3v1.title);
    m_id3v2.setText("TPE1", m_id3v1.artist);
    m_id3v2.setText("TALB", m_id3v1.album);
    m_id3v2.setText("TYER", m_id3v1.year);
    m_id3v2.setGenreNumber(m_id3v1.genre);
    if (m_id3v1.track > 0) m_id3v2.setText("TRCK", tolv::intToString(m_id3v1.track));
    m_id3v2.setComment(m_id3v1.comment);
}

P<tolv::IURI> CMP3FileTag::getFile() {
    return P<tolv::IURI>(m_file);
}

String CMP3FileTag::field(const String& text, const String& trailerField) const {
    if (!text->isNull()) return text;
    return m_id3v1.present ? trailerField : m_empty;
}

String CMP3FileTag::getTitle() {
    return field(m_id3v2.getText("TIT2"), m_id3v1.title);
}

String CMP3FileTag::getArtist() {
    return field(m_id3v2.getText("TPE1"), m_id3v1.artist);
}

String CMP3FileTag::getAlbum() {
    return field(m_id3v2.getText("TALB"), m_id3v1.album);
}

String CMP3FileTag::getYear() {
    return field(m_id3v2.getText("TYER"), m_id3v1.year);
}

String CMP3FileTag::getComment() {
    return field(m_id3v2.getComment(), m_id3v1.comment);
}

String CMP3FileTag::getTrack() {
    const String text = m_id3v2.getText("TRCK");
    if (!text->isNull() || !m_id3v1.present) return orEmpty(text);
    return tolv::intToString(m_id3v1.track);
}

String CMP3FileTag::getGenre() {
    std::int32_t number = -1;
    const String text = m_id3v2.getText("TCON");
    // Only the parenthesised number is read; a plain genre name is not interpreted.
    if (!text->isNull() && text->charAt(0) == '(' && !text->find(')', 1).isEnd()) {
        number = leadingNumber(text.mid(1), -1);
    }
    if (number == -1 && m_id3v1.present) number = m_id3v1.genre;
    const P<CMusicGenre> genre = CMusicGenreList::getInstance()->findByNumber(number);
    return genre ? genre->getName() : m_empty;
}

void CMP3FileTag::setTextField(const char* frameId, String& trailerField, const String& value) {
    m_id3v2.setText(frameId, value);
    trailerField = orEmpty(value);
    m_modified = true;
}

void CMP3FileTag::setTitle(const String& value) {
    setTextField("TIT2", m_id3v1.title, value);
}

void CMP3FileTag::setArtist(const String& value) {
    setTextField("TPE1", m_id3v1.artist, value);
}

void CMP3FileTag::setAlbum(const String& value) {
    setTextField("TALB", m_id3v1.album, value);
}

void CMP3FileTag::setYear(const String& value) {
    setTextField("TYER", m_id3v1.year, value);
}

void CMP3FileTag::setComment(const String& value) {
    m_id3v2.setComment(value);
    m_id3v1.comment = orEmpty(value);
    m_modified = true;
}

void CMP3FileTag::setTrack(const String& value) {
    m_id3v2.setText("TRCK", value);
    m_id3v1.track = leadingNumber(value, 0);
    m_modified = true;
}

void CMP3FileTag::setGenre(const String& value) {
    const P<CMusicGenre> genre = CMusicGenreList::getInstance()->findByName(orEmpty(value));
    m_id3v2.setGenreNumber(genre ? genre->number : -1);
    m_id3v1.genre = genre ? genre->number : CID3v1Tag::OtherGenre;
    m_modified = true;
}

void CMP3FileTag::saveChanges() {
    if (!m_modified) return;
    // A tag of a later version is kept byte for byte, so its changes cannot be written.
    if (!m_id3v2.isEditable()) {
        throw tolv::CError(tolv::Translate("id3tag.CMP3FileTag.UnsupportedVersion",
                                           "The ID3 tag of this file has a version that cannot be "
                                           "changed."));
    }
    // Through a symbolic link the file it leads to is replaced and the link stays a link.
    const std::string path =
        m_path ? *m_path : tolv::toStdString(tolv::ISystem::global->uriToPath(*m_file, false));
    // What writers killed mid-save left beside the file goes first.
    tolv::CFileReplacement::removeStaleTemporaries(path);
    tolv::CFileReplacement replacement;
    // A read-only file is refused here: a rename would replace it regardless of its mode.
    if (const std::uint32_t code = replacement.begin(path)) throwSaveError(code, *m_file);
    // An exception leaves the replacement to remove its temporary file.
    const P<CReplacementOutStream> output =
        tolv::newObject<CReplacementOutStream>(replacement, *m_file);
    writeFile(*output);
    if (const std::uint32_t code = replacement.commit()) throwSaveError(code, *m_file);
    m_modified = false;
}

void CMP3FileTag::writeFile(tolv::IOutStream& output) {
    P<tolv::ISeekableInStream> input = openFile();
    // Only moves the input behind the file's old tag; without a usable one it stays at the start.
    CID3v2Tag old;
    old.load(*input);
    m_id3v2.store(output);
    std::int64_t remaining = input->getSize() - input->getPosition();
    // The trailer is looked for again: the file may have changed since it was read.
    if (remaining >= CID3v1Tag::Size && CID3v1Tag::hasTrailer(*input)) {
        remaining -= CID3v1Tag::Size;
    }
    copyStreamData(output, *input, remaining);
    if (m_id3v1.present) m_id3v1.store(output);
    input->close();
}

}  // namespace id3tag
