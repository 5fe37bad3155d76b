// The two ends of a package file that projects and themes share: writing the whole zip in one
// step over a temporary file that replaces the target only when everything was written, and
// reading the package's XML entry with its size and nesting bounded before it is parsed.
#pragma once

#include <wx/string.h>
#include <wx/xml/xml.h>

#include <functional>
#include <memory>

#include "foundation/platform/FileReplacement.h"
#include "model/XmlCost.h"
#include "model/ZipResources.h"
#include "model/ZipStore.h"

namespace jek {

class CZipCatalogue;

// Fills the root element (named rootName) through the writer, which adds the package's other
// entries, and adds the XML last as xmlEntry, indented by one blank. A failure throws
// wxutil::CWXError naming the file and the reason, the file on disk as it was; what the writer
// or beforeReplace throws passes through, the file untouched. beforeReplace runs with the whole
// package on the disk, right before it replaces the file (CAtomicFileOutputStream::Commit).
// Gives what was written for the pictures read from package entries.
using PackageWriter =
    std::function<void(wxXmlNode* root, wxZipOutputStream& zip, CZipResources& resources)>;
WrittenEntries WritePackageFile(const wxString& path, const wxString& rootName,
                                const wxString& xmlEntry, bool allImagesAsPng,
                                const PackageWriter& writer,
                                const tolv::CFileReplacement::BeforeRename& beforeReplace = {});

// What WritePackageFile writes of the XML, counted without writing anything: the writer fills the
// root (named rootName) through a store that writes nothing (CZipResources::NewCounting), whose
// entries are numbered from firstEntry on. What it takes: its elements and attributes, its bytes
// (the declaration and the root included) and the entries it names.
// Throws CPackageLimitError where the writer's parts pass what an open reads while they are
// written (elements and attributes, naming where, or table cells); the whole is left to the
// caller (CPackageBudget::AddXml). The texts and pictures are not looked at.
using CountedWriter = std::function<void(wxXmlNode* root, CZipResources& resources)>;
CXmlCost CountPackageXml(const wxString& rootName, const CountedWriter& writer,
                         std::uint64_t firstEntry = 0);

// Once the package at path is written: each entry a picture was read from that does not read
// from a copy of the program's own reads the picture written for it there from now on, from such
// a copy when one can be made now, else from the file kept open as the one a load keeps. An entry
// whose picture the file does not hold as written (the file replaced meanwhile) stays where it
// was, as do all when the file cannot be read; nothing fails.
void MoveEntriesToFile(const wxString& path, const WrittenEntries& written);

// Opens the file at path for reading when it is a regular file, as tolv::openRegularFile does:
// the descriptor, or -1 with error set to the system's error, or to 0 for a file of another kind.
// A FIFO or a device under the name is never opened for reading: a FIFO would wait for a writer
// that may never come, and reading a device has effects of its own.
int OpenRegularFile(const wxString& path, int& error);

// The package's XML entry parsed, when it holds at most CZipCatalogue::MaxXmlBytes bytes that
// match its checksum, nest no deeper than maxDepth and are well-formed XML; otherwise null with
// the reason.
std::unique_ptr<wxXmlDocument> ReadPackageXml(CZipCatalogue& catalogue, const wxString& xmlEntry,
                                              int maxDepth, wxString& reason);

// The same checks as ReadPackageXml, made in one pass that builds no tree, for a reader that needs
// one attribute only: whether the root has a child element of that name and the value of the
// first such child's attribute (empty when it has none). False, with the reason, when the entry
// fails a check.
bool ScanPackageXml(CZipCatalogue& catalogue, const wxString& xmlEntry, int maxDepth,
                    const char* childName, const char* attribute, bool& found, wxString& value,
                    wxString& reason);

}  // namespace jek
