/*
 * Produces the report page in stages: read the template, read the log, fill and write the page,
 * open it. Open runs them in this order and returns false at the first failure, after Report has
 * logged and shown it, so a later stage can rely on what the earlier ones left. ReadWhole and
 * WriteWhole move the bytes in pieces, since the streams take 32-bit counts.
 */
#include "dialogs/ProblemReport.h"

#include <algorithm>
#include <utility>

#include "foundation/core/Exception.h"
#include "foundation/platform/StreamManager.h"
#include "foundation/platform/System.h"
#include "wxutil/ErrorReport.h"
#include "wxutil/LinkLauncher.h"
#include "wxutil/Placeholders.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// The whole stream: its size, then exactly that many bytes.
std::string ReadWhole(const tolv::IURI& uri, std::int32_t shareFlags) {
    tolv::P<tolv::IInStream> stream = tolv::IStreamManager::global->openInStream(uri, shareFlags);
    const std::int64_t size = stream->getSize();
    // A negative size counts as 0 and gives an empty string; cast directly, it would ask for an
    // enormous one.
    std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Each piece is at most 2^30 bytes, which fits the signed 32-bit count: 2.5 GiB are read
        // as 1, 1 and 0.5 GiB.
        const auto count = static_cast<std::int32_t>(
            std::min<std::size_t>(bytes.size() - done, std::size_t{1} << 30));
        stream->readExactly(bytes.data() + done, count);
        done += static_cast<std::size_t>(count);
    }
    stream->close();
    return bytes;
}

void WriteWhole(const tolv::IURI& uri, const std::string& bytes) {
    tolv::P<tolv::IOutStream> stream =
        tolv::IStreamManager::global->openOutStream(uri, 0, tolv::CreateOrTruncate);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto count = static_cast<std::int32_t>(
            std::min<std::size_t>(bytes.size() - done, std::size_t{1} << 30));
        stream->write(bytes.data() + done, count);
        done += static_cast<std::size_t>(count);
    }
    // Closed before Open hands the file to the browser.
    stream->close();
}

// The log entry is made before the dialog is shown, so it does not wait for the user.
void Report(const tolv::String& stage, const tolv::CException& error) {
    LogException(stage, error);
    ShowErrorDialog(error);
}

}  // namespace

tolv::P<CProblemReport> CProblemReport::NewInstance(const wxString& templatePath,
                                                    ProblemReportFacts facts) {
    return tolv::P<CProblemReport>(new CProblemReport(templatePath, std::move(facts)), tolv::adopt);
}

CProblemReport::CProblemReport(const wxString& templatePath, ProblemReportFacts facts)
    : m_templatePath(templatePath), m_facts(std::move(facts)) {}

bool CProblemReport::Open(const tolv::P<tolv::IURI>& logFile) {
    std::string pageTemplate;
    try {
        pageTemplate = ReadWhole(*tolv::ISystem::global->pathToURI(FromWxString(m_templatePath)),
                                 tolv::ShareRead);
    } catch (const tolv::CException& error) {
        Report("read problemreport.html", error);
        return false;
    }
    std::string log;
    try {
        // Thrown inside the block so that a missing log is reported by the same handler as an
        // unreadable one.
        if (!logFile) throw wxutil::CWXError(wxS("There is no log file."));
        // The running program may still have its log open for writing, so writers are tolerated
        // here, unlike for the template.
        log = ReadWhole(*logFile, tolv::ShareRead | tolv::ShareWrite);
    } catch (const tolv::CException& error) {
        Report("read log.txt", error);
        return false;
    }
    // Declared outside the block so that the handler can see how far it got: null means no file
    // was created and there is nothing to delete.
    tolv::P<tolv::IURI> page;
    try {
        const std::string text = FillProblemReport(pageTemplate, log, m_facts);
        // A new file only the user can read: the page holds the whole log.
        page =
            tolv::ISystem::global->createUniqueTempFile(tolv::String("jek"), tolv::String(".htm"));
        WriteWhole(*page, text);
    } catch (const tolv::CException& error) {
        Report("send problem report", error);
        if (page) {
            try {
                tolv::ISystem::global->deleteFile(*page);
            } catch (const tolv::CException& failed) {
                // Only logged: the user has already been shown the error that ended the report.
                LogException(tolv::String("delete the problem report page"), failed);
            }
        }
        return false;
    }
    // The one way to true; the launcher gets the page as a URI, while the message below shows it
    // as a path.
    if (LaunchLink(tolv::toStdString(page->toASCIIString()))) return true;
    // The page is whole: it stays where it was written, so that the user can open or send it
    // another way, and the message says where that is.
    const wxString path = ToWxString(tolv::ISystem::global->uriToPath(*page, true));
    Report("send problem report",
           wxutil::CWXError(SubstKey(
               TranslateToWx("jek.CApp.ProblemReport.NoBrowserWritten",
                             "The problem report could not be opened in the browser.\n\nIt "
                             "was written to the file\n%FILE%\nwhich you can open or send "
                             "another way."),
               wxS("FILE"), path)));
    return false;
}

}  // namespace jek
