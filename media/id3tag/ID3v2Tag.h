// The ID3v2 tag at the start of an MP3 file. Versions 2.2 and 2.3 are interpreted; a later
// version is held as read and written back unchanged. The tag is edited in place: the body
// (extended header, frames, padding) stays in one buffer as read, frames are found by walking it,
// and a changed frame is rewritten where it stands, the padding taking up growth and shrinkage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/core/String.h"
#include "foundation/platform/Stream.h"

namespace id3tag {

class CID3v2Tag : public tolv::CObject {
public:
    static constexpr std::int32_t HeaderSize = 10;
    // Header flags.
    static constexpr std::uint8_t FlagUnsynchronisation = 0x80;
    static constexpr std::uint8_t FlagExtendedHeader = 0x40;
    // A compressed frame may declare at most this many bytes of content.
    static constexpr std::uint32_t MaxInflatedSize = 16u << 20;

    // An empty version 2.3 tag; nothing is read.
    CID3v2Tag();
    CID3v2Tag(const CID3v2Tag&) = delete;
    CID3v2Tag& operator=(const CID3v2Tag&) = delete;

    // Reads the tag from a stream standing at the start of the file and answers the found flag.
    // Afterwards the stream stands behind a tag that was found and usable, else where it was.
    // A short read of the body raises CEndOfStreamError.
    bool load(tolv::IResetableInStream& stream);
    // Writes the header and the body.
    void store(tolv::IOutStream& stream);

    // The text of the first frame with the four-character id; the null string when there is
    // none or it cannot be read.
    tolv::String getText(const char* frameId);
    // Replaces the first frame with the id by a text frame holding the value, or adds one.
    void setText(const char* frameId, const tolv::String& value);
    // "TCON" as "(n)"; an empty text for -1.
    void setGenreNumber(std::int32_t number);

    // The comment: the text of the first "COMM" frame with an empty description, else of the
    // first "COMM" frame; the null string when there is none.
    tolv::String getComment();
    // Replaces the first "COMM" frame with an empty description, or adds one (language "eng").
    void setComment(const tolv::String& value);

    // An "ID3" header was read.
    bool isFound() const { return m_found; }
    // The frames are interpreted and can be changed (versions 2.2 and 2.3, and a new tag).
    bool isEditable() const { return m_version < 4; }
    std::uint8_t getVersion() const { return m_version; }
    std::uint8_t getRevision() const { return m_revision; }
    std::uint8_t getFlags() const { return m_flags; }
    std::size_t getBodyLength() const { return m_length; }
    std::size_t getPaddingSize() const { return m_padding; }
    std::int32_t getFrameCount() const { return m_frameCount; }

private:
    struct FrameHeader;
    struct Frame {
        std::size_t offset = 0;
        std::size_t total = 0;
    };
    // Decides whether a frame found by id is the one wanted.
    using FrameFilter = bool (*)(CID3v2Tag& tag, const Frame& frame);

    // The full form also resets the found flag (false) and the valid flag (true).
    void clear(bool full);
    void resynchronise();
    // The body as written: unsynchronised when it holds false synchronisations (the flag set);
    // empty when it can be written as it is.
    std::vector<std::uint8_t> unsynchronised(std::uint8_t& flags) const;
    void readExtendedHeader();
    void walkFrames();
    void cutAt(std::size_t offset);
    void removeCRC();
    bool readFrameHeader(std::size_t offset, FrameHeader& header) const;

    bool findFrame(const char* frameId, Frame& frame, FrameFilter filter = nullptr);
    // The frame's content after decompression; false when it cannot be read.
    bool getFrameContent(const Frame& frame, const std::uint8_t*& content, std::size_t& length);
    bool inflateFrame(const std::uint8_t* data, std::size_t size, std::uint32_t expected,
                      std::size_t& produced);
    // Writes a frame with the id and content over the found frame, or adds it behind the frames.
    void putFrame(const char* frameId, const std::vector<std::uint8_t>& content,
                  const Frame* found);
    void resizeFrame(std::size_t offset, std::size_t oldTotal, std::size_t newTotal);
    void reserve(std::size_t capacity);

    std::uint8_t m_header[HeaderSize] = {};
    std::unique_ptr<std::uint8_t[]> m_body;
    std::size_t m_capacity = 0;
    std::size_t m_length = 0;
    bool m_found = false;
    bool m_valid = true;
    bool m_dirty = false;
    std::uint8_t m_version = 3;
    std::uint8_t m_revision = 0;
    std::uint8_t m_flags = 0;
    std::size_t m_frameHeaderSize = 10;
    bool m_hasExtendedHeader = false;
    std::uint32_t m_extendedSize = 0;
    std::uint16_t m_extendedFlags = 0;
    std::size_t m_padding = 0;
    bool m_crcPresent = false;
    std::size_t m_firstFrame = 0;
    std::int32_t m_frameCount = 0;
    std::unique_ptr<std::uint8_t[]> m_inflated;
    std::size_t m_inflatedCapacity = 0;
};

}  // namespace id3tag
