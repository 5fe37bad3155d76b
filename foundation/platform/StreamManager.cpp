/*
 * Forwards each try form to the registered factories through one template, `ask`, which receives
 * the matching IStreamFactory method as a member pointer. `ask` wraps that pointer and the
 * arguments in a lambda, and the inherited `firstAnswer` applies it to the factories. The raising
 * forms are inherited from IStreamFactory and come back here through their virtual try calls.
 */
#include "foundation/platform/StreamManager.h"

namespace tolv {

P<IStreamManager> IStreamManager::global;

// The mutex goes to the base, which holds it while factories run. It has to be re-entrant, or a
// factory calling back into the manager would deadlock on its own thread.
CStreamManager::CStreamManager() : TFactoryManager(createMutex()) {}

// Args is deduced both from the member pointer and from the trailing arguments, and the two must
// agree exactly: one int32_t for input kinds, two for writing kinds.
template <class Stream, class... Args>
P<Stream> CStreamManager::ask(P<Stream> (IStreamFactory::*tryForm)(const IURI&, Args...),
                              const IURI& uri, Args... args) {
    // The member pointer still dispatches virtually, so each factory's own override runs. The
    // arguments are passed as copies, not moved, because a null answer means the next factory
    // needs them again.
    return firstAnswer([&](IStreamFactory& factory) { return (factory.*tryForm)(uri, args...); });
}

P<IInStream> CStreamManager::tryOpenInStream(const IURI& uri, std::int32_t shareFlags) {
    return ask(&IStreamFactory::tryOpenInStream, uri, shareFlags);
}

P<IResetableInStream> CStreamManager::tryOpenResetableInStream(const IURI& uri,
                                                               std::int32_t shareFlags) {
    return ask(&IStreamFactory::tryOpenResetableInStream, uri, shareFlags);
}

P<ISeekableInStream> CStreamManager::tryOpenSeekableInStream(const IURI& uri,
                                                             std::int32_t shareFlags) {
    return ask(&IStreamFactory::tryOpenSeekableInStream, uri, shareFlags);
}

P<IOutStream> CStreamManager::tryOpenOutStream(const IURI& uri, std::int32_t shareFlags,
                                               std::int32_t creationMode) {
    return ask(&IStreamFactory::tryOpenOutStream, uri, shareFlags, creationMode);
}

P<IResetableOutStream> CStreamManager::tryOpenResetableOutStream(const IURI& uri,
                                                                 std::int32_t shareFlags,
                                                                 std::int32_t creationMode) {
    return ask(&IStreamFactory::tryOpenResetableOutStream, uri, shareFlags, creationMode);
}

P<ISeekableOutStream> CStreamManager::tryOpenSeekableOutStream(const IURI& uri,
                                                               std::int32_t shareFlags,
                                                               std::int32_t creationMode) {
    return ask(&IStreamFactory::tryOpenSeekableOutStream, uri, shareFlags, creationMode);
}

P<IIOStream> CStreamManager::tryOpenIOStream(const IURI& uri, std::int32_t shareFlags,
                                             std::int32_t creationMode) {
    return ask(&IStreamFactory::tryOpenIOStream, uri, shareFlags, creationMode);
}

P<IResetableIOStream> CStreamManager::tryOpenResetableIOStream(const IURI& uri,
                                                               std::int32_t shareFlags,
                                                               std::int32_t creationMode) {
    return ask(&IStreamFactory::tryOpenResetableIOStream, uri, shareFlags, creationMode);
}

P<ISeekableIOStream> CStreamManager::tryOpenSeekableIOStream(const IURI& uri,
                                                             std::int32_t shareFlags,
                                                             std::int32_t creationMode) {
    // Kinds do not stand in for each other: null here is not retried as a resetable or plain
    // stream.
    return ask(&IStreamFactory::tryOpenSeekableIOStream, uri, shareFlags, creationMode);
}

}  // namespace tolv
