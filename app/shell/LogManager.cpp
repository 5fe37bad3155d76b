/*
 * Finds a log file that can be written, registers it with the foundation's log and writes the
 * header as its first entry. The constructor does all of this through OpenLog, so a manager that
 * exists has a log, and a failure leaves as an exception. The header joins the system object's
 * physical memory with address-space figures worked out here from the process limit and /proc.
 */
#include "app/shell/LogManager.h"

#include <sys/resource.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/shell/AppIdentity.h"
#include "foundation/core/RandomNumberGenerator.h"
#include "foundation/core/StringFormat.h"
#include "foundation/platform/LogManager.h"
#include "foundation/platform/StreamFactory.h"
#include "foundation/platform/StreamManager.h"
#include "foundation/platform/System.h"
#include "foundation/platform/TextFileLog.h"
#include "wxutil/Placeholders.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

const tolv::String LogCategory("jek");

// The value of a "Name:   1234 kB" line of /proc/self/status, in bytes; 0 when absent.
std::uint64_t ProcessStatusBytes(const std::string& name) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        // The colon is part of the comparison, so a longer field name that begins with the same
        // letters does not match.
        if (line.compare(0, name.size() + 1, name + ":") != 0) continue;
        std::istringstream fields(line.substr(name.size() + 1));
        std::uint64_t kilobytes = 0;
        // Extraction skips the padding and stops before the unit: "1234 kB" gives 1234, returned
        // as 1263616 bytes.
        fields >> kilobytes;
        return kilobytes * 1024;
    }
    return 0;
}

// The shift drops the fraction: 1572864 bytes, one and a half mebibytes, print as 1.
tolv::String Mebibytes(std::uint64_t bytes) {
    return FromWxString(
        wxString::Format(wxS("%llu"), static_cast<unsigned long long>(bytes >> 20)));
}

// The attempt number only chooses between the fixed name and a random one; it is not part of the
// name.
tolv::String LogFileName(int attempt) {
    if (attempt == 0) return tolv::String("log.txt");
    tolv::CStringFormat format(tolv::String("log_%X.txt"));
    format.pushUInt(tolv::CMersenneTwisterRandomNumberGenerator::getInstance()->next());
    return format.result();
}

}  // namespace

// The values are put in after translation, so a translated text may place the folder and the
// reason in either order.
wxutil::CWXError FolderNotWritableError(const wxString& folder, const wxString& reason) {
    return wxutil::CWXError(
        SubstKeys(TranslateToWx("jek.CLogManager.FolderNotWritable",
                                "The program's folder \"%FOLDER%\" cannot be written: %REASON%"),
                  wxS("FOLDER"), folder, wxS("REASON"), reason));
}

tolv::MemoryStatus ReadMemoryStatus() {
    tolv::MemoryStatus status;
    // Only the physical figures are taken from the system object; the virtual ones describe this
    // process and are set below.
    if (tolv::ISystem::global) {
        const tolv::MemoryStatus machine = tolv::ISystem::global->getMemoryStatus();
        status.availablePhysical = machine.availablePhysical;
        status.totalPhysical = machine.totalPhysical;
    }
    // A process without a limit can address the user half of a 48-bit address space.
    status.totalVirtual = std::uint64_t{1} << 47;
    rlimit limit{};
    // The soft limit counts, since it is the one the kernel enforces; a failed call keeps the
    // 47-bit default.
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        status.totalVirtual = limit.rlim_cur;
    }
    const std::uint64_t used = ProcessStatusBytes("VmSize");
    // The figures are unsigned, so a plain subtraction would wrap when the use exceeds a limit
    // lowered later: 120 used of 100 gives 0.
    status.availableVirtual = used < status.totalVirtual ? status.totalVirtual - used : 0;
    return status;
}

tolv::String FormatLogHeader(const tolv::String& applicationName, const tolv::String& version,
                             const tolv::String& osDescription, const tolv::MemoryStatus& memory) {
    tolv::String header = applicationName + " " + version + "\n\n" + osDescription + "\n\n";
    header += tolv::String("Available physical memory: ") + Mebibytes(memory.availablePhysical) +
              "  MB\n";
    header += tolv::String("Total physical memory: ") + Mebibytes(memory.totalPhysical) + " MB\n";
    header += "\n";
    header +=
        tolv::String("Available virtual memory: ") + Mebibytes(memory.availableVirtual) + " MB\n";
    header += tolv::String("Total virtual memory: ") + Mebibytes(memory.totalVirtual) + " MB\n";
    header += "\n";
    return header;
}

tolv::P<CLogManager> CLogManager::NewInstance(const tolv::String& folder) {
    return tolv::P<CLogManager>(
        new CLogManager(FromWxString(ApplicationName), FromWxString(ApplicationVersion), folder),
        tolv::adopt);
}

CLogManager::CLogManager(const tolv::String& applicationName, const tolv::String& version,
                         const tolv::String& folder) {
    OpenLog(applicationName, version, folder);
}

CLogManager::~CLogManager() = default;

void CLogManager::OpenLog(const tolv::String& applicationName, const tolv::String& version,
                          const tolv::String& folder) {
    bool opened = false;
    wxString reason;
    for (int attempt = 0; attempt < MaxAttempts && !opened; ++attempt) {
        // Stored before the trial, so that after a success m_logURI names the file that opened.
        m_logURI = tolv::newURI(folder + LogFileName(attempt));
        try {
            // Without sharing: a file that a running instance logs into is busy, and the search
            // moves on without emptying it.
            tolv::P<tolv::IOutStream> trial =
                tolv::IStreamManager::global->openOutStream(*m_logURI, 0, tolv::CreateOrTruncate);
            // The trial proves that the name can be written and leaves the file empty; it is
            // closed before the text log is made for the same file.
            trial->close();
            opened = true;
        } catch (const tolv::CException& error) {
            // The fixed name's failure is kept for the error; later failures only move the search
            // on.
            if (attempt == 0) reason = ToWxString(error.getMessage());
        }
    }
    // No name would do: the folder is the cause, not the last name tried.
    if (!opened) throw FolderNotWritableError(ToWxString(folder), reason);
    tolv::P<tolv::CTextFileLog> log(new tolv::CTextFileLog(*m_logURI), tolv::adopt);
    // The log must be registered before the header is sent, or the header would not reach this
    // file.
    tolv::ILogManager::global->addLog(tolv::String(), log.get());
    const tolv::String os =
        tolv::ISystem::global ? tolv::ISystem::global->getOSDescription() : tolv::String();
    tolv::ILogManager::global->info(
        LogCategory, FormatLogHeader(applicationName, version, os, ReadMemoryStatus()));
}

}  // namespace jek
