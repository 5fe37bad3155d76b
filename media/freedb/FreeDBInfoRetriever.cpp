/*
 * Runs a CD lookup as a state machine that the caller advances through work: a query, an
 * evaluation of its matches, then a read of the chosen entry. The steps hand over to one another
 * through state and chosenDisc; a lookup that reaches the read without a chosen disc ends there. A
 * failed command is replaced by one for another server until the list is used up. Reports from
 * commands pass through a nested handler that sets commandReported, which failWith checks so that
 * one failure is not told twice.
 */
#include "media/freedb/FreeDBInfoRetriever.h"

#include "foundation/core/QueryInterface.h"
#include "foundation/core/UnicodeTables.h"
#include "media/freedb/CodePoints.h"
#include "media/freedb/ReplyText.h"
#include "media/freedb/ServerSettings.h"

namespace freedb {

using tolv::P;
using tolv::String;

namespace {

std::u32string normalizedCodePoints(const String& text) {
    std::u32string result;
    for (const char32_t c : codePoints(text)) {
        const auto code = static_cast<std::int32_t>(c);
        // The upper four bits of the category hold its major class, so one comparison covers all
        // kinds of letters and another all kinds of numbers. "Vol. 2" becomes "vol2".
        const std::uint8_t major = tolv::UnicodeCharCategory(code) >> 4;
        if (major == tolv::UnicodeCategory::MajorLetter ||
            major == tolv::UnicodeCategory::MajorNumber) {
            result.push_back(static_cast<char32_t>(tolv::UnicodeToLower(code)));
        }
    }
    return result;
}

// Drops the artist, so that two entries are not taken as alike merely because the same artist made
// both.
std::u32string normalizedTitlePart(const CFreeDBDiscDesc& match) {
    String artist;
    String title;
    splitArtistTitle(match.getTitle(), artist, title);
    return normalizedCodePoints(title);
}

}  // namespace

// The commands' handler: forwards to the retriever's and remembers that a report was made.
class CFreeDBInfoRetriever::CCommandHandler : public IFreeDBHandler {
public:
    explicit CCommandHandler(CFreeDBInfoRetriever& retriever) : m_retriever(retriever) {}

    void onError(const tolv::CException& error, const String& context) override {
        // Set even without an application handler; startQuery and read clear it for each new
        // command, so it speaks of the latest one only.
        m_retriever.commandReported = true;
        if (m_retriever.handler) m_retriever.handler->onError(error, context);
    }
    P<CFreeDBDiscDesc> selectDisc(P<tolv::IConstEnum> matches, bool exact) override {
        return m_retriever.handler ? m_retriever.handler->selectDisc(matches, exact)
                                   : P<CFreeDBDiscDesc>();
    }
    void abortSelection() override {
        if (m_retriever.handler) m_retriever.handler->abortSelection();
    }

private:
    CFreeDBInfoRetriever& m_retriever;
};

// The command handler only stores the reference to *this, whose later members are not constructed
// yet; it is first used by the commands, which work creates.
CFreeDBInfoRetriever::CFreeDBInfoRetriever(const CFreeDBDiscInfo& discInfo,
                                           const String& clientName, const String& clientVersion,
                                           IFreeDBHandler* handler)
    : commandHandler(tolv::newObject<CCommandHandler>(*this)),
      servers(newServerURIArray()),
      clientName(clientName),
      clientVersion(clientVersion),
      handler(handler) {
    this->discInfo = discInfo;
}

CFreeDBInfoRetriever::~CFreeDBInfoRetriever() {
    abort();
}

// The order of the tests lets one call pass through several steps when a command finishes at once.
// ChoosingDisc has no branch: a call made while the handler's modal dialog runs the loop changes
// nothing and answers false.
bool CFreeDBInfoRetriever::work() {
    if (state == StartQuery) startQuery();
    if (state == Querying) query();
    if (state == EvaluateMatches) evaluateMatches();
    if (state == Reading) read();
    return state == Finished;
}

P<tolv::IURI> CFreeDBInfoRetriever::serverAt(std::int32_t index) const {
    return tolv::queryInterface<tolv::IURI>(servers->get(index));
}

void CFreeDBInfoRetriever::startQuery() {
    // Counts the servers asked so far, so the current server's index is one less; read relies on
    // this count too.
    ++queryCount;
    const P<tolv::IURI> server = serverAt(queryCount - 1);
    commandReported = false;
    queryCommand = tolv::newObject<CFreeDBQueryCommand>(discInfo, clientName, clientVersion,
                                                        commandHandler.get(), server.get());
    state = Querying;
}

void CFreeDBInfoRetriever::query() {
    queryCommand->work();
    if (queryCommand->getState() != CFreeDBCommand::Finished) return;
    state = EvaluateMatches;
    // Only a failure moves on to another server; "no match" is a valid answer. The retry starts
    // with the next call of work. After the last server the failure goes to evaluateMatches, which
    // records it.
    if (queryCommand->getResultCode() == CFreeDBQueryCommand::Failed &&
        queryCount < servers->getCount()) {
        state = StartQuery;
    }
}

void CFreeDBInfoRetriever::evaluateMatches() {
    const std::int32_t code = queryCommand->getResultCode();
    const std::int32_t count = queryCommand->getMatchCount();
    if (code == CFreeDBQueryCommand::NoMatch) {
        state = Reading;
    } else if (code == CFreeDBQueryCommand::ExactMatches ||
               code == CFreeDBQueryCommand::InexactMatches) {
        const bool exact = code == CFreeDBQueryCommand::ExactMatches;
        // Several exact matches count as one when their titles are alike, and the first stands for
        // them. Inexact matches go to the handler even when there is just one.
        if (exact && (count == 1 || (count > 1 && allMatchesAlike(*queryCommand)))) {
            chosenDisc = queryCommand->getMatch(0);
            state = Reading;
        } else {
            chooseDisc(code);
        }
    } else {
        failWith(queryCommand->getErrorText());
        state = Reading;
    }
}

void CFreeDBInfoRetriever::chooseDisc(std::int32_t code) {
    // Set before the handler is called, because abort uses this state to tell that a choice is
    // open.
    state = ChoosingDisc;
    if (handler) {
        try {
            chosenDisc = handler->selectDisc(queryCommand->getMatches(),
                                             code == CFreeDBQueryCommand::ExactMatches);
            if (!chosenDisc) abort();
        } catch (const tolv::CException& error) {
            handler->onError(error, "CFreeDBInfoRetriever: show select disc dialog");
        }
    }
    // An abort or cancel during the dialog has already set Finished, which must not be
    // overwritten. After an exception, or without a handler, chosenDisc is empty and read ends the
    // lookup without a result.
    if (state == ChoosingDisc) state = Reading;
}

void CFreeDBInfoRetriever::read() {
    queryCommand = nullptr;
    if (!chosenDisc) {
        state = Finished;
        return;
    }
    const std::int32_t serverCount = servers->getCount();
    if (!readCommand) {
        ++readCount;
        // The first read goes to the server that answered the query, each further one to the
        // next server.
        std::int32_t index = queryCount + readCount - 2;
        // One subtraction is enough, since neither count exceeds the number of servers. With three
        // servers and a query answered by the second (queryCount 2), the reads use the indexes 1,
        // 2 and 3 - 3 = 0.
        if (index >= serverCount) index -= serverCount;
        const P<tolv::IURI> server = serverAt(index);
        commandReported = false;
        readCommand = tolv::newObject<CFreeDBReadCommand>(*chosenDisc, clientName, clientVersion,
                                                          commandHandler.get(), server.get());
    }
    readCommand->work();
    if (readCommand->getState() != CFreeDBCommand::Finished) return;
    if (const P<CAudioCDInfo> info = readCommand->getAudioCDInfo()) {
        result = tolv::newObject<CAudioCDInfo>(*info);
    } else if (readCount < serverCount) {
        // The state stays Reading and chosenDisc is kept, so the next call of work creates a
        // command for the next server.
        readCommand = nullptr;
        return;
    } else {
        failWith(readCommand->getErrorText());
    }
    readCommand = nullptr;
    chosenDisc = nullptr;
    state = Finished;
}

void CFreeDBInfoRetriever::failWith(const String& text) {
    failure = tolv::newObject<tolv::CError>(text);
    if (handler && !commandReported) handler->onError(*failure, "CFreeDBInfoRetriever: work");
}

String CFreeDBInfoRetriever::getErrorText() const {
    return failure ? failure->getMessage() : String::empty();
}

void CFreeDBInfoRetriever::abort() {
    // Noted before the state changes. Finished is set before the handler is called, so a nested
    // cancel returns at once and a second abort closes no choice again.
    const bool choosing = state == ChoosingDisc;
    state = Finished;
    readCommand = nullptr;
    queryCommand = nullptr;
    chosenDisc = nullptr;
    if (handler && choosing) handler->abortSelection();
}

void CFreeDBInfoRetriever::cancel() {
    // Keeps a finished lookup's result or failure from being replaced by the cancellation.
    if (state == Finished) return;
    if (queryCommand) queryCommand->cancel();
    if (readCommand) readCommand->cancel();
    // The user asked for it: recorded as the lookup's end, not reported as a failure.
    failure = tolv::newObject<tolv::CError>(cancelledText());
    abort();
}

// Compares all pairs because likeness does not carry over: "Blue" and "Moon" are each similar to
// "Blue Moon", but not to one another.
bool CFreeDBInfoRetriever::allMatchesAlike(const CFreeDBQueryCommand& query) {
    const std::int32_t count = query.getMatchCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const P<CFreeDBDiscDesc> first = query.getMatch(i);
        for (std::int32_t j = i + 1; j < count; ++j) {
            const P<CFreeDBDiscDesc> second = query.getMatch(j);
            if (!first || !second || !isSimilarTitle(*first, *second)) return false;
        }
    }
    return true;
}

bool CFreeDBInfoRetriever::isSimilarTitle(const CFreeDBDiscDesc& first,
                                          const CFreeDBDiscDesc& second) {
    const std::u32string a = normalizedTitlePart(first);
    const std::u32string b = normalizedTitlePart(second);
    // An empty text would be found in any other and would make the ratio divide by zero; titles
    // without letters or digits are never alike.
    if (a.empty() || b.empty()) return false;
    const double ratio = static_cast<double>(a.size()) / static_cast<double>(b.size());
    // "Blue Moon" (8 characters left) and "Blue Moon (Live)" (12) give 0.67 and are alike; against
    // "Blue Moon (Remastered)" (18) the ratio is 0.44 and they are not, although one contains the
    // other.
    if (ratio < 0.5 || ratio > 2.0) return false;
    return a.find(b) != std::u32string::npos || b.find(a) != std::u32string::npos;
}

String CFreeDBInfoRetriever::normalizeTitle(const String& text) {
    return fromCodePoints(normalizedCodePoints(text));
}

}  // namespace freedb
