// Feeds arbitrary bytes to the reader of settings files. Reading never crashes or recurses
// without bound, and any document it accepts is written and read back to the same tree, whose
// text is the same again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "foundation/platform/SettingsTree.h"
#include "fuzz/FuzzCheck.h"

namespace {

using namespace tolv::settings;

constexpr fuzzcheck::Checker check("settings file");

// Whether the trees hold the same keys and values, spellings included; walked with a stack of its
// own.
bool sameTree(const KeyNode& first, const KeyNode& second) {
    std::vector<std::pair<const KeyNode*, const KeyNode*>> pending{{&first, &second}};
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        if (a->name != b->name || a->values.size() != b->values.size() ||
            a->children.size() != b->children.size())
            return false;
        for (auto x = a->values.begin(), y = b->values.begin(); x != a->values.end(); ++x, ++y) {
            if (x->first != y->first || x->second.name != y->second.name ||
                x->second.kind != y->second.kind || x->second.data != y->second.data)
                return false;
        }
        for (auto x = a->children.begin(), y = b->children.begin(); x != a->children.end();
             ++x, ++y) {
            if (x->first != y->first) return false;
            pending.emplace_back(x->second.get(), y->second.get());
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    KeyNode tree;
    std::string error;
    if (!parseKeyStoreText(text, tree, error)) {
        check(!error.empty(), "a refusal says why");
        check(tree.values.empty() && tree.children.empty(), "a refused document leaves no tree");
        return 0;
    }
    check(fitsKeyDepth(tree), "an accepted tree fits the key depth");
    const std::string written = writeKeyStoreText(tree);
    KeyNode again;
    check(parseKeyStoreText(written, again, error), "what was written reads back");
    check(sameTree(tree, again), "the tree read back is the tree written");
    check(writeKeyStoreText(again) == written, "writing again gives the same text");
    return 0;
}
