// The text of a CD-database reply: the body's bytes read as UTF-8, or as ISO-8859-1 (the
// protocol's older levels) when they are not valid UTF-8, walked line by line. Lines end at LF;
// a CR just before the LF is not part of the line, and the last line may end with the text.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "foundation/core/String.h"

namespace freedb {

class ReplyText {
public:
    struct Line {
        std::string_view text;
        // Where the next line begins: behind the LF, or the end of the text.
        std::size_t next = 0;
    };

    ReplyText(const void* bytes, std::int32_t length);

    bool isUTF8() const { return m_utf8; }
    std::string_view bytes() const { return m_bytes; }
    // A piece of the reply (a view into bytes()) as a string in the reply's encoding.
    tolv::String toString(std::string_view piece) const;

    // The reply code: the digits at the start; NoCode when there are none, which makes the
    // reply one that cannot be read.
    static constexpr std::int32_t NoCode = -1;
    std::int32_t parseCode() const;
    Line lineAt(std::size_t position) const;
    // The lines after the status line, each given to the parser until a line "." (followed by
    // CR or LF) or the end of the text; blank lines are skipped. False when there is no LF at
    // all or a line does not parse.
    bool walkList(const std::function<bool(std::string_view line)>& parseLine) const;

private:
    std::string_view m_bytes;
    bool m_utf8;
};

// The texts of the replies' and the exchanges' failures.
tolv::String invalidReplyText();
tolv::String serverErrorText(std::int32_t code);
tolv::String timeoutText();
tolv::String cancelledText();
// A disc id as the protocol writes it: eight lower-case hexadecimal digits.
tolv::String formatDiscId(std::int32_t id);

// Splits at the first " / ": the artist before it, the title after it; without it the artist
// is empty and the title the whole text.
void splitArtistTitle(const tolv::String& text, tolv::String& artist, tolv::String& title);

}  // namespace freedb
