// A test encoding made at run time: UTF-8 under UTF-8's id, with counters on the calls that
// show when text is really decoded or counted.
#pragma once

#include "foundation/core/CharEncoding.h"
#include "foundation/core/String.h"

namespace tolv::testing {

// Forwards to the shared UTF-8 encoding and counts three of the calls on the way. Only calls made
// on this object are counted: if the inner encoding calls one of its own methods while doing its
// work, the counters do not move. Because the id is that of UTF-8 while the object is a different
// one, code that looks only at the id takes this for the built-in encoding.
class CountingEncoding : public CObject, public ICharEncoding {
public:
    // Mutable because the counted methods are const. Nothing here resets the counters, so a test
    // compares against an earlier value or uses a new object.
    mutable int runs = 0;
    mutable int backwardRuns = 0;
    mutable int counts = 0;

    std::uint32_t getId() const override { return inner().getId(); }
    String getName() const override { return inner().getName(); }
    int getMaxCharSize() const override { return inner().getMaxCharSize(); }
    int encode(std::int32_t cp, Byte* buffer, int capacity, int offset) const override {
        return inner().encode(cp, buffer, capacity, offset);
    }
    int getEncodedSize(std::int32_t cp) const override { return inner().getEncodedSize(cp); }
    int getCharSize(const Byte* data, int size, int offset) const override {
        return inner().getCharSize(data, size, offset);
    }
    int countChars(const Byte* data, int size, int start) const override {
        ++counts;
        return inner().countChars(data, size, start);
    }
    int getTerminatedSize(const Byte* data) const override {
        return inner().getTerminatedSize(data);
    }
    int getOffsetOfChar(const Byte* data, int size, int index) const override {
        return inner().getOffsetOfChar(data, size, index);
    }
    int findValidOffset(const Byte* data, int size, int offset) const override {
        return inner().findValidOffset(data, size, offset);
    }
    int decodeStrict(std::int32_t& cp, const Byte* data, int size, int offset) const override {
        return inner().decodeStrict(cp, data, size, offset);
    }
    int decodeNext(std::int32_t& cp, const Byte* data, int size, int offset) const override {
        return inner().decodeNext(cp, data, size, offset);
    }
    // Answered here without asking the inner encoding, so callers may use the backward methods
    // below, which are forwarded like the others.
    bool canStepBack() const override { return true; }
    int findPreviousOffset(const Byte* data, int size, int offset) const override {
        return inner().findPreviousOffset(data, size, offset);
    }
    int decodePreviousStrict(std::int32_t& cp, const Byte* data, int size,
                             int offset) const override {
        return inner().decodePreviousStrict(cp, data, size, offset);
    }
    int decodePrevious(std::int32_t& cp, const Byte* data, int size, int offset) const override {
        return inner().decodePrevious(cp, data, size, offset);
    }
    int decodeRun(std::int32_t* cps, int maxCount, int& count, const Byte* data, int size,
                  int start, int* offsets) const override {
        // Counts calls, not characters: a run that yields many code points adds one.
        ++runs;
        return inner().decodeRun(cps, maxCount, count, data, size, start, offsets);
    }
    int decodeRunBackwards(std::int32_t* cps, int maxCount, int& count, const Byte* data, int size,
                           int start, int* offsets) const override {
        ++backwardRuns;
        return inner().decodeRunBackwards(cps, maxCount, count, data, size, start, offsets);
    }

private:
    // Looked up at each call, so the object keeps no pointer of its own to the shared encoding.
    const ICharEncoding& inner() const { return *utf8Encoding(); }
};

}  // namespace tolv::testing
