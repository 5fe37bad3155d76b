// The package "tolv::win32": plugs the platform implementations into the core package's service
// managers and provides the library's three named globals (the mutex factory, the system object
// and the timer manager).
#pragma once

#include "foundation/platform/FileSystem.h"
#include "foundation/platform/Package.h"
#include "foundation/platform/ProcessManager.h"
#include "foundation/platform/StreamFactory.h"
#include "foundation/platform/ValueStoreManager.h"

namespace tolv::win32 {

class CPackage : public CPackageBase {
public:
    CPackage();
    ~CPackage() override;

protected:
    void onLoad() override;
    void onUnload() override;
    bool onProvideGlobal(const String& name) override;
    bool onReleaseGlobal(const String& name) override;

private:
    P<IStreamFactory> m_diskStreamFactory;
    P<IProcessFactory> m_processFactory;
    P<IValueStoreFactory> m_registryValueStoreFactory;
    P<IFileSystem> m_fileSystem;
};

}  // namespace tolv::win32
