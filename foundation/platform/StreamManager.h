// The process-wide stream factory: asks the factories registered with it, so that code opens
// streams by URI and never names a platform class.
#pragma once

#include "foundation/platform/RegistrationList.h"
#include "foundation/platform/StreamFactory.h"

namespace tolv {

class IStreamManager : public virtual IStreamFactory {
public:
    // The manager holds a reference to the factory.
    virtual void addFactory(IStreamFactory* factory) = 0;
    // Removes the first registration of this very factory; nothing when it has none.
    virtual void removeFactory(IStreamFactory* factory) = 0;

    // Set while the core package is loaded.
    static P<IStreamManager> global;
};

// Each try form asks the factories in registration order through the same try form and answers
// the first stream it gets; null when none serves the URI. A factory that serves the URI but
// cannot open it raises, and the later factories are not asked. The must forms raise
// CFileNotFoundError for a URI that no factory serves. The manager's lock is held while the
// factories are asked; it is re-entrant, so a factory may call back into the manager.
class CStreamManager : public TFactoryManager<IStreamManager, IStreamFactory> {
public:
    CStreamManager();

    P<IInStream> tryOpenInStream(const IURI& uri, std::int32_t shareFlags) override;
    P<IResetableInStream> tryOpenResetableInStream(const IURI& uri,
                                                   std::int32_t shareFlags) override;
    P<ISeekableInStream> tryOpenSeekableInStream(const IURI& uri, std::int32_t shareFlags) override;
    P<IOutStream> tryOpenOutStream(const IURI& uri, std::int32_t shareFlags,
                                   std::int32_t creationMode) override;
    P<IResetableOutStream> tryOpenResetableOutStream(const IURI& uri, std::int32_t shareFlags,
                                                     std::int32_t creationMode) override;
    P<ISeekableOutStream> tryOpenSeekableOutStream(const IURI& uri, std::int32_t shareFlags,
                                                   std::int32_t creationMode) override;
    P<IIOStream> tryOpenIOStream(const IURI& uri, std::int32_t shareFlags,
                                 std::int32_t creationMode) override;
    P<IResetableIOStream> tryOpenResetableIOStream(const IURI& uri, std::int32_t shareFlags,
                                                   std::int32_t creationMode) override;
    P<ISeekableIOStream> tryOpenSeekableIOStream(const IURI& uri, std::int32_t shareFlags,
                                                 std::int32_t creationMode) override;

private:
    template <class Stream, class... Args>
    P<Stream> ask(P<Stream> (IStreamFactory::*tryForm)(const IURI&, Args...), const IURI& uri,
                  Args... args);
};

}  // namespace tolv
