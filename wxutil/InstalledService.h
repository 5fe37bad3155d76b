// The one object of an interface that a higher layer installs for the lower ones to use (the
// skin, the status display): null until installed, and safe to read from any thread.
#pragma once

#include <atomic>

namespace jek {

template <class Interface>
class TInstalledService {
public:
    static void Set(Interface* service) { s_service.store(service); }
    static Interface* Get() { return s_service.load(); }

private:
    static inline std::atomic<Interface*> s_service{nullptr};
};

}  // namespace jek
