// One format of a selection fetched from its owner over the X display, the program taking part in
// the transfer itself. A large selection travels in pieces (INCR: the owner answers with a size,
// then puts a piece each time the reader has taken the one before); the toolkit's own read takes
// every piece an owner sends and tells only of the whole, so that an owner sending without end
// filled the program's memory, and a slow one seemed silent. Here each piece is heard of as it
// comes, its bytes are counted against a limit before they are taken, and the transfer ends the
// moment its object goes: the window the owner writes to goes with it, and nothing more can come.
//
// Everything happens on the main loop, from the toolkit's own handling of the display's events:
// nothing waits for the owner.
#pragma once

#include <gdk/gdk.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace jek {

class CSelectionTransfer {
public:
    enum class Outcome {
        // The bytes hold all the owner gave; none when its answer was empty.
        Given,
        // The owner has nothing in that format.
        Declined,
        // The owner offers more than the limit: the bytes hold only its first ones (at most the
        // naming bytes asked for), offered what passed the limit (the size it announced, or the
        // bytes its pieces came to).
        OverLimit,
    };
    struct SResult {
        Outcome outcome = Outcome::Declined;
        std::vector<std::uint8_t> bytes;
        std::size_t offered = 0;
    };
    // The owner answered: it still lives.
    using Heard = std::function<void()>;
    // The transfer is over; the transfer may be destroyed from here.
    using Ended = std::function<void(SResult result)>;

    // Asks the selection's owner for the target on a window of the transfer's own; null when the
    // display is not an X display. More than limit bytes are refused as soon as the owner's
    // announced size or its pieces pass it; a refusal keeps the first nameBytes (waiting a moment
    // for the first piece when the announced size refused it), so that the data can be named.
    static std::unique_ptr<CSelectionTransfer> Start(GdkDisplay* display, GdkAtom selection,
                                                     GdkAtom target, std::size_t limit,
                                                     std::size_t nameBytes, Heard heard,
                                                     Ended ended);
    // Ends the transfer where it stands: its window goes, with whatever the owner put there, and
    // what came is freed. Never calls ended.
    ~CSelectionTransfer();

    // Whether the owner has begun to hand the data over in pieces.
    bool InPieces() const;

    CSelectionTransfer(const CSelectionTransfer&) = delete;
    CSelectionTransfer& operator=(const CSelectionTransfer&) = delete;

private:
    struct SState;
    explicit CSelectionTransfer(std::unique_ptr<SState> state);
    std::unique_ptr<SState> m_state;
};

}  // namespace jek
