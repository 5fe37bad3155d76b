// The system object as the platform package provides it, a folder of the test's own to work in,
// and environment variables that the test changes and that are put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "foundation/core/Mutex.h"
#include "foundation/platform/System.h"
#include "foundation/platform/win32/System.h"
#include "tests/ScopedEnvironment.h"
#include "tests/TemporaryFolder.h"

namespace tolv {

using testsupport::ScopedEnvironment;

inline void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Whether anything, a dangling link included, has the name.
inline bool exists(const std::string& path) {
    return std::filesystem::exists(std::filesystem::symlink_status(path));
}

class SystemFixture : public ::testing::Test {
protected:
    void SetUp() override {
        IMutexFactory::global = newObject<win32::CMutexFactory>();
        system = newObject<win32::CSystem>();
        ISystem::global = system;
        ASSERT_FALSE(root.empty());
    }

    void TearDown() override {
        ISystem::global = nullptr;
        system = nullptr;
        IMutexFactory::global = nullptr;
    }

    // A path inside the test's folder.
    std::string at(const std::string& relative) const { return root + "/" + relative; }

    P<IURI> uriOf(const std::string& path) const {
        return system->pathToURI(makeUTF8String(path.data(), static_cast<int>(path.size())));
    }

    P<ISystem> system;
    testsupport::TemporaryFolder m_temporary{"tolv-system"};
    std::string root = m_temporary.path();
};

}  // namespace tolv
