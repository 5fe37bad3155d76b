/*
 * Reads, edits and writes an ID3v2 tag as one byte buffer, with offsets and counts kept beside it.
 * Loading undoes unsynchronisation, then interprets the extended header, then walks the frames
 * once to check and count them; each step relies on the one before. Lookups later repeat that walk
 * without checking again, so an edit must keep the frame count, the padding and the used length in
 * step. Used bytes end at m_length minus m_padding, and zeros fill the rest. Storing brings the
 * extended header up to date and rebuilds the ten header bytes from the fields.
 */
#include "media/id3tag/ID3v2Tag.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "foundation/core/Exception.h"
#include "foundation/core/NumberText.h"
#include "media/id3tag/FrameIds.h"
#include "media/id3tag/FrameText.h"

namespace id3tag {

using tolv::String;

namespace {

constexpr std::uint8_t FrameFlagCompressed = 0x80;
constexpr std::uint8_t FrameFlagEncrypted = 0x40;
constexpr std::uint16_t ExtendedFlagCRC = 0x8000;
// The extended size does not count its own four bytes: 6 stands for two flag bytes and a four-byte
// padding size, and 10 adds a four-byte CRC.
constexpr std::uint32_t ExtendedSizeWithoutCRC = 6;
constexpr std::uint32_t ExtendedSizeWithCRC = 10;
// The largest number that four bytes of seven bits each can hold, 28 bits in all.
constexpr std::uint32_t MaxSynchsafe = 0x0FFFFFFF;

std::uint32_t bigEndian32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

void putBigEndian32(std::uint8_t* bytes, std::uint32_t value) {
    bytes[0] = static_cast<std::uint8_t>(value >> 24);
    bytes[1] = static_cast<std::uint8_t>(value >> 16);
    bytes[2] = static_cast<std::uint8_t>(value >> 8);
    bytes[3] = static_cast<std::uint8_t>(value);
}

// Seven bits count in each byte and the top bit is masked off, not rejected. The bytes 00 00 02 01
// give 2 * 128 + 1 = 257.
std::uint32_t synchsafe(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0] & 0x7Fu} << 21 | std::uint32_t{bytes[1] & 0x7Fu} << 14 |
           std::uint32_t{bytes[2] & 0x7Fu} << 7 | (bytes[3] & 0x7Fu);
}

// Fills from the last byte backwards, so 257 becomes 00 00 02 01. Bits above the 28th are dropped
// without notice.
void putSynchsafe(std::uint8_t* bytes, std::uint32_t value) {
    for (int i = 3; i >= 0; --i, value >>= 7) bytes[i] = static_cast<std::uint8_t>(value & 0x7F);
}

bool isIdCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

// One decoded form for both frame header layouts, so that the walk and the search need not know
// the version. The id has four characters in either case.
struct CID3v2Tag::FrameHeader {
    char id[4] = {};
    std::uint32_t size = 0;
    std::uint8_t flags = 0;  // the second flag byte of version 2.3
    bool padding = false;    // the id is all zero bytes
    bool valid = false;      // the id is usable
};

CID3v2Tag::CID3v2Tag() {
    clear(true);
}

// The short form leaves m_found and m_valid alone, so that load can drop an unusable tag and still
// answer that an "ID3" header was there.
void CID3v2Tag::clear(bool full) {
    if (full) {
        m_found = false;
        m_valid = true;
    }
    m_body.reset();
    m_inflated.reset();
    m_length = m_capacity = m_inflatedCapacity = 0;
    m_version = 3;
    m_revision = 0;
    m_flags = 0;
    m_frameHeaderSize = 10;
    std::memset(m_header, 0, sizeof m_header);
    std::memcpy(m_header, "ID3", 3);
    m_hasExtendedHeader = false;
    m_extendedSize = 0;
    m_extendedFlags = 0;
    m_padding = 0;
    m_crcPresent = false;
    m_firstFrame = 0;
    m_frameCount = 0;
    m_dirty = false;
}

bool CID3v2Tag::load(tolv::IResetableInStream& stream) {
    clear(true);
    const tolv::P<tolv::IStreamMarker> marker = stream.createMarker();
    const std::int32_t got = stream.read(m_header, HeaderSize);
    if (got == HeaderSize && std::memcmp(m_header, "ID3", 3) == 0) {
        m_found = true;
        // A version byte below 2 is taken as 2, and store then writes it as 2.
        m_version = std::max<std::uint8_t>(m_header[3], 2);
        m_revision = m_header[4];
        m_flags = m_header[5];
        const std::uint32_t bodySize = synchsafe(m_header + 6);
        // Version 2.2 has three id bytes and three size bytes; from 2.3 on there are four of each
        // and two flag bytes.
        m_frameHeaderSize = m_version < 3 ? 6 : 10;
        // The position is already behind the header here, so the whole body must fit in what is
        // left. This comes before the allocation, so a size larger than the file reserves nothing.
        if (stream.getPosition() + std::int64_t{bodySize} > stream.getSize()) m_valid = false;
        if (m_valid) {
            // The spare room lets later edits grow the tag without a new buffer: a body of 1000
            // bytes gets 2100.
            reserve(2 * std::size_t{bodySize} + 100);
            stream.readExactly(m_body.get(), static_cast<std::int32_t>(bodySize));
            m_length = bodySize;
            // A later version is held as it is.
            if (!isEditable()) return true;
            // Sizes and offsets inside the body count the bytes without the inserted zeros, so
            // this has to come before anything is interpreted.
            if (m_flags & FlagUnsynchronisation) resynchronise();
            if ((m_flags & FlagExtendedHeader) && m_version == 3) readExtendedHeader();
            if (m_valid) walkFrames();
        }
    }
    // With no usable tag the object becomes an empty version 2.3 tag, and the stream goes back so
    // that the caller sees those bytes as file data. m_found survives, so the result can be true
    // even though nothing was kept.
    if (!m_found || !m_valid) {
        stream.resetToMarker(marker.get());
        clear(false);
        m_dirty = true;
    }
    return m_found;
}

void CID3v2Tag::readExtendedHeader() {
    std::uint8_t* body = m_body.get();
    // Size, flags and padding size take ten bytes. The check also keeps the subtraction of 4 below
    // from wrapping.
    if (m_length < 10) {
        m_valid = false;
        return;
    }
    m_extendedSize = bigEndian32(body);
    if (m_extendedSize > m_length - 4 || m_extendedSize < ExtendedSizeWithoutCRC) {
        m_valid = false;
        return;
    }
    m_hasExtendedHeader = true;
    m_extendedFlags = static_cast<std::uint16_t>(body[4] << 8 | body[5]);
    m_padding = bigEndian32(body + 6);
    // A padding size larger than the body is cleared both in the field and in the stored bytes,
    // and the frame walk then finds the padding by itself.
    if (m_padding + 10 > m_length) {
        m_padding = 0;
        putBigEndian32(body + 6, 0);
        m_dirty = true;
    }
    if (m_extendedFlags & ExtendedFlagCRC) {
        if (m_extendedSize >= ExtendedSizeWithCRC) {
            m_crcPresent = true;
        } else {
            // The header is too short to hold a CRC: the flag goes, and so do stray bytes.
            m_extendedFlags &= ~ExtendedFlagCRC;
            body[4] &= 0x7F;
            // With a size of 8 there are 2 stray bytes: everything from byte 12 moves to byte 10,
            // the length falls by 2 and the size becomes 6.
            if (m_extendedSize != ExtendedSizeWithoutCRC) {
                const std::size_t extra = m_extendedSize - ExtendedSizeWithoutCRC;
                std::memmove(body + 10, body + 10 + extra, m_length - 10 - extra);
                m_length -= extra;
                m_extendedSize = ExtendedSizeWithoutCRC;
                putBigEndian32(body, m_extendedSize);
            }
            m_dirty = true;
        }
    }
    // Adds the four size bytes that the size leaves out: frames start at 10 without a CRC and at
    // 14 with one of the usual size.
    m_firstFrame = m_extendedSize + 4;
    // Padding that would reach into the extended header leaves no room for frames; taken at its
    // word, the first new frame would be written over the header.
    if (m_padding > m_length - m_firstFrame) m_padding = m_length - m_firstFrame;
}

// The caller makes sure that m_frameHeaderSize bytes can be read at the offset. Padding has to be
// tested apart from validity, because a zero id is no id but still a regular end of the frames.
bool CID3v2Tag::readFrameHeader(std::size_t offset, FrameHeader& header) const {
    const std::uint8_t* bytes = m_body.get() + offset;
    if (m_version < 3) {
        header.valid = frameIdFromV22(bytes, header.id);
        header.size = std::uint32_t{bytes[3]} << 16 | std::uint32_t{bytes[4]} << 8 | bytes[5];
        header.flags = 0;
    } else {
        std::memcpy(header.id, bytes, 4);
        header.size = bigEndian32(bytes + 4);
        header.flags = bytes[9];
        header.valid = true;
    }
    header.padding =
        header.id[0] == 0 && header.id[1] == 0 && header.id[2] == 0 && header.id[3] == 0;
    if (header.valid && !header.padding) {
        header.valid = std::all_of(header.id, header.id + 4, isIdCharacter);
    }
    return header.valid;
}

// Sets m_frameCount and settles where the padding begins. Without an extended header m_padding
// starts at 0, so the walk runs until a zero id, a bad frame or the end of the body.
void CID3v2Tag::walkFrames() {
    const std::size_t end = m_length - m_padding;
    std::size_t position = m_firstFrame;
    while (position < end) {
        // Too few bytes are left for a frame header, so they are dropped together with any
        // declared padding.
        if (end - position < m_frameHeaderSize) {
            cutAt(position);
            break;
        }
        FrameHeader header;
        readFrameHeader(position, header);
        if (header.padding) {
            // Everything from here on is padding, and padding is zeros.
            m_padding = m_length - position;
            std::uint8_t* first = m_body.get() + position;
            const std::size_t size = m_length - position;
            // All zeros when the first is and each byte equals the next: one vectorised compare
            // instead of a loop over what is often tens of kilobytes.
            if (first[0] != 0 || std::memcmp(first, first + 1, size - 1) != 0) {
                std::memset(first, 0, size);
                m_dirty = true;
            }
            break;
        }
        // The size is compared with the room left instead of being added to the position, so a
        // huge size cannot wrap. With 50 bytes left and a ten-byte header, a size of 40 passes and
        // 41 ends the tag here.
        if (!header.valid || header.size > end - position - m_frameHeaderSize ||
            (m_version >= 3 && (header.flags & FrameFlagEncrypted) && header.size < 4)) {
            cutAt(position);
            break;
        }
        ++m_frameCount;
        position += m_frameHeaderSize + header.size;
    }
}

// Keeps the whole frames before the offset; the bytes behind it stay in the buffer but no longer
// count.
void CID3v2Tag::cutAt(std::size_t offset) {
    m_length = offset;
    m_padding = 0;
}

// Drops the zero after each FF, in place, since the write index never passes the read index: FF 00
// 00 becomes FF 00. The flag is cleared because m_body now holds plain bytes; store sets it again
// only if the written form needs it.
void CID3v2Tag::resynchronise() {
    if (!(m_flags & FlagUnsynchronisation)) return;
    std::uint8_t* body = m_body.get();
    std::size_t out = 0;
    for (std::size_t in = 0; in < m_length; ++in) {
        body[out++] = body[in];
        if (body[in] == 0xFF && in + 1 < m_length && body[in + 1] == 0) ++in;
    }
    m_length = out;
    m_flags &= static_cast<std::uint8_t>(~FlagUnsynchronisation);
}

std::vector<std::uint8_t> CID3v2Tag::unsynchronised(std::uint8_t& flags) const {
    std::vector<std::uint8_t> out;
    if (m_flags & FlagUnsynchronisation || m_length == 0) return out;
    const std::uint8_t* body = m_body.get();
    // A closing FF counts too, since it could form a false synchronisation with the first byte
    // behind the tag.
    std::size_t falseSyncs = body[m_length - 1] == 0xFF ? 1 : 0;
    for (std::size_t i = 0; i + 1 < m_length; ++i) {
        if (body[i] == 0xFF && body[i + 1] >= 0xE0) ++falseSyncs;
    }
    if (falseSyncs == 0) return out;
    out.reserve(m_length + m_length / 64 + 16);
    for (std::size_t i = 0; i < m_length; ++i) {
        out.push_back(body[i]);
        // FF 00 alone does not start the conversion, but once it is done that pair needs an extra
        // zero as well, or a reader would drop the real one. FF FB FF 00 becomes FF 00 FB FF 00
        // 00.
        if (body[i] == 0xFF && (i + 1 == m_length || body[i + 1] >= 0xE0 || body[i + 1] == 0)) {
            out.push_back(0);
        }
    }
    // Only the caller's copy of the flags changes; m_flags goes on describing the plain body in
    // memory.
    flags |= FlagUnsynchronisation;
    return out;
}

void CID3v2Tag::removeCRC() {
    // The four CRC bytes leave the extended header; the frames move up behind it and the freed
    // bytes at the end become zero padding, so that the tag written next time is the same.
    std::uint8_t* body = m_body.get();
    // The CRC stands at bytes 10 to 13. m_crcPresent implies an extended size of at least 10, so
    // the body has at least 14 bytes and the count cannot wrap. m_length stays the same.
    std::memmove(body + 10, body + 14, m_length - 14);
    std::memset(body + m_length - 4, 0, 4);
    m_padding += 4;
    m_extendedSize -= 4;
    putBigEndian32(body, m_extendedSize);
    m_extendedFlags &= ~ExtendedFlagCRC;
    body[4] &= 0x7F;
    m_firstFrame -= 4;
    m_crcPresent = false;
}

// A later version skips all the updating, so its header and body go out as they were read.
void CID3v2Tag::store(tolv::IOutStream& stream) {
    std::uint8_t flags = m_flags;
    std::vector<std::uint8_t> written;
    if (isEditable()) {
        // A CRC no longer matches once the body has changed. Removing it adds 4 to m_padding, so
        // it must happen before the padding field is written and before the body is copied for
        // unsynchronisation.
        if (m_dirty && m_crcPresent) removeCRC();
        // The padding field follows the padding, which edits and the frame walk change.
        if (m_hasExtendedHeader)
            putBigEndian32(m_body.get() + 6, static_cast<std::uint32_t>(m_padding));
        if (m_length > MaxSynchsafe) {
            throw tolv::CInvalidObjectStateError("The ID3v2 tag is too large to be written.");
        }
        written = unsynchronised(flags);
        std::memcpy(m_header, "ID3", 3);
        m_header[3] = m_version;
        m_header[4] = m_revision;
        m_header[5] = flags;
        // The size counts the bytes that really follow, including zeros inserted by
        // unsynchronisation.
        putSynchsafe(m_header + 6,
                     static_cast<std::uint32_t>(written.empty() ? m_length : written.size()));
    }
    stream.write(m_header, HeaderSize);
    if (!written.empty()) {
        stream.write(written.data(), static_cast<std::int32_t>(written.size()));
    } else if (m_length > 0) {
        stream.write(m_body.get(), static_cast<std::int32_t>(m_length));
    }
}

// Trusts the sizes that walkFrames checked and stops after m_frameCount frames, so a later
// version, with a count of 0, never matches. The frame argument is overwritten at each step and
// means something only when the answer is true.
bool CID3v2Tag::findFrame(const char* frameId, Frame& frame, FrameFilter filter) {
    std::size_t position = m_firstFrame;
    for (std::int32_t i = 0; i < m_frameCount; ++i) {
        FrameHeader header;
        readFrameHeader(position, header);
        frame.offset = position;
        frame.total = m_frameHeaderSize + header.size;
        if (std::memcmp(header.id, frameId, 4) == 0 && (!filter || filter(*this, frame))) {
            return true;
        }
        position += frame.total;
    }
    return false;
}

// The content points into m_body or, for a compressed frame, into m_inflated. An edit can
// invalidate the first and the next compressed frame overwrites the second, so use it before
// either happens.
bool CID3v2Tag::getFrameContent(const Frame& frame, const std::uint8_t*& content,
                                std::size_t& length) {
    const std::uint8_t* data = m_body.get() + frame.offset + m_frameHeaderSize;
    const std::size_t size = frame.total - m_frameHeaderSize;
    const std::uint8_t flags = m_version >= 3 ? m_body[frame.offset + 9] : 0;
    if (flags & FrameFlagEncrypted) return false;
    if (!(flags & FrameFlagCompressed)) {
        content = data;
        length = size;
        return true;
    }
    // The declared size comes from the file: a frame too short to hold it, or one declaring
    // more than any text needs, is not inflated.
    if (size < 4) return false;
    // A compressed frame starts with its inflated size in four bytes; the zlib data comes after
    // them.
    const std::uint32_t expected = bigEndian32(data);
    if (expected > MaxInflatedSize) return false;
    std::size_t produced = 0;
    if (!inflateFrame(data + 4, size - 4, expected, produced)) return false;
    content = m_inflated.get();
    length = produced;
    return true;
}

bool CID3v2Tag::inflateFrame(const std::uint8_t* data, std::size_t size, std::uint32_t expected,
                             std::size_t& produced) {
    if (m_inflatedCapacity < expected) {
        m_inflated.reset();
        m_inflated = std::make_unique_for_overwrite<std::uint8_t[]>(expected);
        m_inflatedCapacity = expected;
    }
    z_stream zip{};
    if (inflateInit(&zip) != Z_OK) return false;
    zip.next_in = const_cast<Bytef*>(data);
    zip.avail_in = static_cast<uInt>(size);
    zip.next_out = m_inflated.get();
    zip.avail_out = expected;
    // One call has to finish the stream. Data longer than declared runs out of room and fails with
    // Z_BUF_ERROR; data that ends sooner is accepted, and produced tells how much there is.
    const int result = inflate(&zip, Z_FINISH);
    produced = expected - zip.avail_out;
    inflateEnd(&zip);
    return result == Z_OK || result == Z_STREAM_END;
}

String CID3v2Tag::getText(const char* frameId) {
    Frame frame;
    const std::uint8_t* content = nullptr;
    std::size_t length = 0;
    if (!findFrame(frameId, frame) || !getFrameContent(frame, content, length) || length == 0) {
        return String();
    }
    return decodeFrameText(content[0], content + 1, length - 1);
}

namespace {

// A comment frame: the encoding byte, three bytes of language, the description and the text.
constexpr std::size_t CommentTextAt = 4;

// Content too short to reach a description counts as having an empty one, so setComment may
// replace such a frame.
bool hasEmptyDescription(const std::uint8_t* content, std::size_t length) {
    if (length < CommentTextAt) return true;
    const std::size_t size = length - CommentTextAt;
    const std::size_t used = terminatedTextLength(content[0], content + CommentTextAt, size);
    return decodeFrameText(content[0], content + CommentTextAt, used)->isEmpty();
}

}  // namespace

String CID3v2Tag::getComment() {
    Frame frame;
    const auto emptyDescription = [](CID3v2Tag& tag, const Frame& candidate) {
        const std::uint8_t* content = nullptr;
        std::size_t length = 0;
        return tag.getFrameContent(candidate, content, length) &&
               hasEmptyDescription(content, length);
    };
    // The second search has no filter and takes the first comment frame even if it has a
    // description.
    if (!findFrame("COMM", frame, emptyDescription) && !findFrame("COMM", frame)) return String();
    const std::uint8_t* content = nullptr;
    std::size_t length = 0;
    // Null here lets CMP3FileTag fall back to the trailer's comment, while the empty text below
    // counts as an answer and stops that fallback.
    if (!getFrameContent(frame, content, length) || length == 0) return String();
    if (length <= CommentTextAt) return String::empty();
    const std::size_t size = length - CommentTextAt;
    const std::size_t description = terminatedTextLength(content[0], content + CommentTextAt, size);
    return decodeFrameText(content[0], content + CommentTextAt + description, size - description);
}

void CID3v2Tag::setText(const char* frameId, const String& value) {
    const EncodedText text = encodeFrameText(value);
    std::vector<std::uint8_t> content{text.encoding};
    appendFrameText(content, text.encoding, text.units);
    Frame frame;
    const bool found = findFrame(frameId, frame);
    putFrame(frameId, content, found ? &frame : nullptr);
}

void CID3v2Tag::setComment(const String& value) {
    const EncodedText text = encodeFrameText(value);
    std::vector<std::uint8_t> content{text.encoding, 'e', 'n', 'g'};
    appendFrameText(content, text.encoding, {});
    appendFrameText(content, text.encoding, text.units);
    Frame frame;
    // The same test as the first search in getComment: comments with a description are left alone,
    // and the one written here is the one read back.
    const bool found = findFrame("COMM", frame, [](CID3v2Tag& tag, const Frame& candidate) {
        const std::uint8_t* bytes = nullptr;
        std::size_t length = 0;
        return tag.getFrameContent(candidate, bytes, length) && hasEmptyDescription(bytes, length);
    });
    putFrame("COMM", content, found ? &frame : nullptr);
}

// 17 is stored as "(17)", the form CMP3FileTag::getGenre looks for. For -1 the frame is still
// written, with an empty text.
void CID3v2Tag::setGenreNumber(std::int32_t number) {
    setText("TCON", number == -1 ? String::empty() : "(" + tolv::intToString(number) + ")");
}

void CID3v2Tag::putFrame(const char* frameId, const std::vector<std::uint8_t>& content,
                         const Frame* found) {
    // A later version keeps its body exactly as read; its owner refuses to save changes to it.
    if (!isEditable()) return;
    char v22[3] = {};
    // An id without a version 2.2 form is skipped before anything is touched, so the tag stays as
    // it was.
    if (m_version < 3 && !frameIdToV22(frameId, v22)) return;
    const std::size_t total = m_frameHeaderSize + content.size();
    std::size_t offset = 0;
    if (found) {
        offset = found->offset;
        resizeFrame(offset, found->total, total);
    } else {
        // New frames go where the padding starts. With a length of 1000 and 100 bytes of padding,
        // a frame of 60 goes to 900 and leaves 40; one of 150 extends the length to 1050 and
        // leaves none.
        const std::size_t used = m_length - m_padding;
        offset = used;
        if (used + total > m_length) {
            reserve(used + total);
            m_length = used + total;
            m_padding = 0;
        } else {
            m_padding -= total;
        }
        ++m_frameCount;
    }
    // Taken only now, because making room may have replaced the buffer; the offset stays right
    // across that.
    std::uint8_t* header = m_body.get() + offset;
    const auto size = static_cast<std::uint32_t>(content.size());
    if (m_version < 3) {
        std::memcpy(header, v22, 3);
        header[3] = static_cast<std::uint8_t>(size >> 16);
        header[4] = static_cast<std::uint8_t>(size >> 8);
        header[5] = static_cast<std::uint8_t>(size);
    } else {
        std::memcpy(header, frameId, 4);
        putBigEndian32(header + 4, size);
        // The new content is plain, so compression or encryption flags of a replaced frame must
        // not remain.
        header[8] = header[9] = 0;
    }
    std::memcpy(header + m_frameHeaderSize, content.data(), content.size());
    m_dirty = true;
}

// Moves the frames behind this one and lets the padding absorb the difference. With length 1000
// and padding 100, going from 30 to 50 bytes leaves 80, and going from 30 to 20 leaves 110. Growth
// of 150 uses up the padding and makes the length 1050. The frame's own bytes are left for
// putFrame to write.
void CID3v2Tag::resizeFrame(std::size_t offset, std::size_t oldTotal, std::size_t newTotal) {
    const std::size_t used = m_length - m_padding;
    const std::size_t newUsed = used - oldTotal + newTotal;
    reserve(std::max(m_length, newUsed));
    std::uint8_t* body = m_body.get();
    std::memmove(body + offset + newTotal, body + offset + oldTotal, used - offset - oldTotal);
    if (newUsed <= used) {
        // The bytes freed at the end still hold old frame data and have to be zeros to count as
        // padding.
        std::memset(body + newUsed, 0, used - newUsed);
        m_padding = m_length - newUsed;
    } else if (newUsed > m_length) {
        m_length = newUsed;
        m_padding = 0;
    } else {
        m_padding = m_length - newUsed;
    }
    m_dirty = true;
}

// Never shrinks, and carries over only the first m_length bytes. Callers therefore raise m_length
// after this call, not before, and must fill the new bytes themselves, as they are uninitialised.
void CID3v2Tag::reserve(std::size_t capacity) {
    if (capacity <= m_capacity) return;
    auto body = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    if (m_length > 0) std::memcpy(body.get(), m_body.get(), m_length);
    m_body = std::move(body);
    m_capacity = capacity;
}

}  // namespace id3tag
