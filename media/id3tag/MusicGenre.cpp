/*
 * Splits a comma-separated alias text into a genre's spellings and compares a given text with each
 * of them, ignoring case.
 */
#include "media/id3tag/MusicGenre.h"

namespace id3tag {

using tolv::String;

namespace {

const tolv::Latin1CharSet blanks(" \t");

const tolv::IString& aliasAt(const tolv::IConstArray& aliases, std::int32_t index) {
    return dynamic_cast<const tolv::IString&>(*aliases.get(index));
}

}  // namespace

CMusicGenre::CMusicGenre(const String& aliasText, const String& name)
    : aliases(tolv::newConstArray()), displayName(name->isNull() ? String::empty() : name) {
    tolv::StringPosition position;
    bool first = true;
    // nextToken answers the null string once the text is used up.
    for (String piece(aliasText->nextToken(position, ",")); !piece->isNull();
         piece = String(aliasText->nextToken(position, ","))) {
        const String alias = trim(piece, blanks);
        // The first piece is kept whatever it holds, so a genre keeps its first alias in place and
        // a blank one does not let the second move up.
        if (first || !alias->isEmpty()) aliases->add(alias.ptr());
        first = false;
        if (position.isEnd()) break;
    }
    // getName reads place 0 unconditionally, so a text that yields no piece still needs one alias.
    if (aliases->isEmpty()) aliases->add(String::empty().ptr());
}

String CMusicGenre::getName() const {
    return String(tolv::PC<tolv::IString>(&aliasAt(*aliases, 0)));
}

bool CMusicGenre::matches(const String& text) const {
    for (std::int32_t i = 0, n = aliases->getCount(); i < n; ++i) {
        const tolv::IString& alias = aliasAt(*aliases, i);
        // The lengths must agree as well, so an alias that is just the beginning of the text does
        // not match.
        if (alias.getLength() == text->getLength() && alias.equalsIgnoreCase(*text, 0, -1)) {
            return true;
        }
    }
    return false;
}

}  // namespace id3tag
