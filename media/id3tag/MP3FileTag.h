// The tags of one MP3 file: every field is answered from the ID3v2 tag and falls back to the
// ID3v1 trailer, every change goes into both, and saving rewrites the file with the new tags.
#pragma once

#include <optional>
#include <string>

#include "foundation/core/URI.h"
#include "foundation/platform/Stream.h"
#include "media/id3tag/ID3v1Tag.h"
#include "media/id3tag/ID3v2Tag.h"
#include "media/id3tag/MediaFileTag.h"

namespace id3tag {

class CMP3FileTag : public tolv::CObject, public IMediaFileTag {
public:
    // Reads both tags of the file at once; raises what opening or reading raises.
    explicit CMP3FileTag(const tolv::IURI& file);
    // The same for the file at the local path, opened and replaced through its exact bytes: a
    // name that is no UTF-8 text (a Latin-1 name from an old disc) has no URI. getFile answers
    // the URI of the name as shown, each byte that is no UTF-8 a replacement character.
    explicit CMP3FileTag(const std::string& path);

    tolv::P<tolv::IURI> getFile() override;
    bool isModified() override { return m_modified; }
    void saveChanges() override;

    void setTitle(const tolv::String& value) override;
    tolv::String getTitle() override;
    bool isTitleSupported() override { return true; }
    void setArtist(const tolv::String& value) override;
    tolv::String getArtist() override;
    bool isArtistSupported() override { return true; }
    void setAlbum(const tolv::String& value) override;
    tolv::String getAlbum() override;
    bool isAlbumSupported() override { return true; }
    void setTrack(const tolv::String& value) override;
    tolv::String getTrack() override;
    bool isTrackSupported() override { return true; }
    void setYear(const tolv::String& value) override;
    tolv::String getYear() override;
    bool isYearSupported() override { return true; }
    void setGenre(const tolv::String& value) override;
    tolv::String getGenre() override;
    bool isGenreSupported() override { return true; }
    void setComment(const tolv::String& value) override;
    tolv::String getComment() override;
    bool isCommentSupported() override { return true; }

private:
    // The frame's text, else the trailer's field when there is a trailer, else the empty string.
    tolv::String field(const tolv::String& text, const tolv::String& trailerField) const;
    void setTextField(const char* frameId, tolv::String& trailerField, const tolv::String& value);
    void copyTrailerIntoFrames();
    void writeFile(tolv::IOutStream& output);
    void readTags();
    // The file opened for reading, through its path's bytes where it was given by path.
    tolv::P<tolv::ISeekableInStream> openFile() const;

    tolv::P<tolv::CURI> m_file;
    // The path's exact bytes, for a tag opened by path.
    std::optional<std::string> m_path;
    CID3v2Tag m_id3v2;
    CID3v1Tag m_id3v1;
    tolv::String m_empty = tolv::String::empty();
    bool m_modified = false;
};

}  // namespace id3tag
