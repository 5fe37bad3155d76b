/*
 * Exercises an HTTP request writer and an HTTP response reader without a network, on in-memory
 * streams that follow a script. The request tests let an out stream take the bytes in chosen
 * portions and compare what it collected with the expected text. Most response tests run through
 * decode, which feeds bytes to a response under a Delivery and condenses what happened into an
 * Outcome; expectOk and expectError build the Outcome to compare with. The same input is decoded
 * under several deliveries, because the result must not depend on how reads fall. Error classes
 * and messages are part of what is compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/core/Enum.h"
#include "foundation/core/NumberText.h"
#include "foundation/core/URI.h"
#include "foundation/core/ValueList.h"
#include "foundation/platform/StreamErrors.h"
#include "foundation/platform/net/HTTPRequest.h"
#include "foundation/platform/net/HTTPResponse.h"
#include "tests/foundation/platform/ScriptedStream.h"

namespace tolv::net {
namespace {

using namespace std::string_literals;

using scripted::CScriptedInStream;
using scripted::CScriptedOutStream;
using scripted::EndReport;

// Compared as a whole with the message of a caught CParseError in decode. If the reader's wording
// changes, this must change with it, or each case that expects "illegal" gets the raw message
// instead.
const char* const IllegalText =
    "The response received from the HTTP server does not have the expected format.";

std::string utf8(const String& s) {
    return toStdString(s);
}

// ---- Request ----

// The header lines in the order the request must write them: the order of its list's names.
std::string fieldLines(CHTTPRequest& request) {
    // The text is built from the request's own list, so a caller needs no knowledge of the order
    // in which the list returns its names.
    std::string lines;
    const IValueList& headers = request.getHeaders();
    const P<IConstEnum> names = headers.getNameEnum();
    while (names->hasMore()) {
        // nextString both returns the name and moves the enumeration on, so the loop needs no
        // separate next().
        const String name(nextString(names));
        const String value = headers.getString(name, String());
        // A name without a string value yields the null default and is skipped, while an empty
        // string is not null and still gives a line.
        if (!value->isNull()) lines += utf8(name) + ": " + utf8(value) + "\r\n";
    }
    return lines;
}

TEST(HTTPRequestTest, WritesTheExactBytesOfAPost) {
    P<CScriptedOutStream> out = newObject<CScriptedOutStream>();
    P<IURI> target = newURIFromText("/x");
    P<CHTTPRequest> request = newObject<CHTTPRequest>("POST", target.get(), out);
    request->setHeader("Host", "h:80");
    EXPECT_TRUE(request->sendHeader());
    EXPECT_EQ(out->written(), "POST /x HTTP/1.1\r\nHost: h:80\r\n\r\n");
}

// The exchange of the CD-database client, with a stream that takes the bytes in small and
// empty portions: no body byte goes out before the last header byte, every call writes once
// at most, and the bytes are the same whatever the portions.
TEST(HTTPRequestTest, WritesAFormPostInStepsWhateverTheStreamTakes) {
    const std::string body = "cmd=cddb+query+0a0b0c0d&hello=a+b+c+1&proto=6";
    // Bytes the stream takes per write: {} takes all that is offered, {1} a single byte, and a 0
    // stands for a call that takes nothing, which the request must survive without losing its
    // place.
    const std::vector<std::vector<std::int32_t>> scripts = {{}, {1}, {0, 3}, {7, 0, 0, 2}, {64}};
    for (const auto& script : scripts) {
        SCOPED_TRACE(::testing::PrintToString(script));
        // Method, target and stream may all be null at construction, as long as the setters below
        // supply them before the first write.
        P<CHTTPRequest> request = newObject<CHTTPRequest>(String(), nullptr, nullptr);
        P<IURI> target = newURIFromText("/~cddb/cddb.cgi");
        request->setURI(*target);
        request->setMethod("POST");
        request->setHeader("Host", "cddb.example.org:80");
        request->setHeader("Content-Type", "application/x-www-form-urlencoded");
        request->setHeader("Content-Length", intToString(static_cast<int>(body.size())));
        request->setHeader("Connection", "close");
        P<CScriptedOutStream> out = newObject<CScriptedOutStream>(script);
        request->setOutStream(out);

        // Read only after the last setHeader, since it must describe the same list that the header
        // is written from.
        const std::string fields = fieldLines(*request);
        // Finding each expected line and then matching the total length proves that there is no
        // further field, in whatever order the lines come. Here the four lines add up to 27 + 49 +
        // 20 + 19 = 115 bytes.
        std::size_t fieldBytes = 0;
        for (const char* line : {"Host: cddb.example.org:80\r\n",
                                 "Content-Type: application/x-www-form-urlencoded\r\n",
                                 "Content-Length: 45\r\n", "Connection: close\r\n"}) {
            EXPECT_NE(fields.find(line), std::string::npos) << line;
            fieldBytes += std::string(line).size();
        }
        ASSERT_EQ(fields.size(), fieldBytes);
        const std::string header = "POST /~cddb/cddb.cgi HTTP/1.1\r\n" + fields + "\r\n";
        std::size_t sent = 0;
        // The loop never calls sendHeader: writeBody itself pushes out what is left of the header
        // before it takes body bytes.
        for (int calls = 0; sent < body.size(); ++calls) {
            // Bounds the loop, because a request that stops making progress would return 0
            // forever.
            ASSERT_LT(calls, 10000);
            const int callsBefore = out->writeSomeCalls();
            // The result counts body bytes only. It is 0 while the header is still going out or
            // when the stream takes nothing, and the same remaining bytes are then offered again.
            const std::int32_t n = request->writeBody(
                body.data() + sent, static_cast<std::int32_t>(body.size() - sent));
            sent += static_cast<std::size_t>(n);
            // The last header byte and the first body bytes may share a call, never more.
            EXPECT_LE(out->writeSomeCalls() - callsBefore, 2);
            // Body bytes are accepted only behind the whole header.
            if (n > 0) {
                // With n above 0 the stream must hold the complete header and exactly the bytes
                // reported as sent, so neither a gap nor an unreported byte can pass.
                EXPECT_EQ(out->written().size(), header.size() + sent);
            }
        }
        // With the header long since out, this only reports true; the comparison after finish()
        // shows that neither call added a byte.
        EXPECT_TRUE(request->sendHeader());
        request->finish();
        EXPECT_EQ(out->written(), header + body);
    }
}

TEST(HTTPRequestTest, FieldValuesNullEmptyAndLatin1) {
    P<CScriptedOutStream> out = newObject<CScriptedOutStream>();
    P<IURI> target = newURIFromText("/");
    P<CHTTPRequest> request = newObject<CHTTPRequest>("GET", target.get(), out);
    request->setHeader("Empty", String::empty());
    request->setHeader("Gone", "soon");
    // Setting a null string takes back the earlier "soon", so the field leaves no line, unlike the
    // empty string above, which keeps its name.
    request->setHeader("Gone", String());
    // Field values go out as Latin-1, one byte per character: U+00E9 becomes the byte E9, and the
    // euro sign, which Latin-1 does not have, becomes a question mark.
    request->setHeader("Accented", makeUTF8String(u8"caf\u00e9 \u20ac"));
    request->getHeaders().setInt("Number", 5);  // not a string: not written
    EXPECT_TRUE(request->sendHeader());
    const std::string& text = out->written();
    EXPECT_NE(text.find("\r\nEmpty: \r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nAccented: caf\xe9 ?\r\n"), std::string::npos);
    EXPECT_EQ(text.find("Gone"), std::string::npos);
    EXPECT_EQ(text.find("Number"), std::string::npos);
    // Only the length is compared, so the order of the fields does not matter and a plain question
    // mark can take the place of the E9 byte. An unexpected extra line would still change the
    // size.
    EXPECT_EQ(text.size(),
              std::string("GET / HTTP/1.1\r\nEmpty: \r\nAccented: caf? ?\r\n\r\n").size());
}

TEST(HTTPRequestTest, ChangingStreamMethodOrTargetWritesTheWholeHeaderAgain) {
    P<IURI> first = newURIFromText("/a");
    P<IURI> second = newURIFromText("http://proxy.example:8080/~cddb/cddb.cgi");
    struct Change {
        const char* name;
        // Gets the current stream as well, so that the "stream" case can set the very same object
        // again and show that the call itself restarts the header, not a different pointer.
        std::function<void(CHTTPRequest&, const P<CScriptedOutStream>&)> apply;
        const char* expected;
    };
    // The expected texts also show how a target is written: a path alone stays a path, while an
    // absolute URI goes out in full with scheme, host and port.
    const Change changes[] = {
        {"stream", [](CHTTPRequest& r, const P<CScriptedOutStream>& out) { r.setOutStream(out); },
         "POST /a HTTP/1.1\r\n\r\n"},
        {"method", [](CHTTPRequest& r, const auto&) { r.setMethod("PUT"); },
         "PUT /a HTTP/1.1\r\n\r\n"},
        {"target", [&](CHTTPRequest& r, const auto&) { r.setURI(*second); },
         "POST http://proxy.example:8080/~cddb/cddb.cgi HTTP/1.1\r\n\r\n"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Five bytes per write cut the header off right after "POST ", so the change arrives when
        // part of the request line has already gone out.
        P<CScriptedOutStream> out = newObject<CScriptedOutStream>(std::vector<std::int32_t>{5});
        P<CHTTPRequest> request = newObject<CHTTPRequest>("POST", first.get(), out);
        EXPECT_FALSE(request->sendHeader());
        EXPECT_EQ(out->written(), "POST ");
        change.apply(*request, out);
        // The change alone sends the header again from its start, on the same stream.
        EXPECT_FALSE(request->sendHeader());
        // The stream keeps the five bytes of the first attempt, and the new header starts behind
        // them. For the method case the whole text is "POST " followed by "PUT /".
        EXPECT_EQ(out->written(), "POST " + std::string(change.expected, 5));
        // A new stream restarts the header once more, and as it takes everything at once, a single
        // sendHeader leaves the whole text in it.
        P<CScriptedOutStream> again = newObject<CScriptedOutStream>();
        request->setOutStream(again);
        EXPECT_TRUE(request->sendHeader());
        EXPECT_EQ(again->written(), change.expected);
    }
}

TEST(HTTPRequestTest, FinishEndsAllWriting) {
    P<CScriptedOutStream> out = newObject<CScriptedOutStream>(std::vector<std::int32_t>{4});
    P<IURI> target = newURIFromText("/");
    P<CHTTPRequest> request = newObject<CHTTPRequest>("GET", target.get(), out);
    EXPECT_FALSE(request->sendHeader());
    request->finish();
    // After finish() the answer is true although only "GET " went out, so true here means that
    // nothing is left to do, not that the header was written in full. A caller looping on
    // sendHeader therefore ends.
    EXPECT_TRUE(request->sendHeader());
    EXPECT_EQ(request->writeBody("x", 1), 0);
    EXPECT_EQ(out->written(), "GET ");
    // The single write is the one before finish(); the two later calls must not touch the stream
    // at all.
    EXPECT_EQ(out->writeSomeCalls(), 1);
}

TEST(HTTPRequestTest, WritingWithoutAStreamIsAnError) {
    // Construction without a stream is allowed; the error comes with the first attempt to write,
    // from writeBody as well, since it has to send the header first.
    P<CHTTPRequest> request = newObject<CHTTPRequest>("GET", nullptr, nullptr);
    EXPECT_THROW(request->sendHeader(), CInvalidObjectStateError);
    EXPECT_THROW(request->writeBody("x", 1), CInvalidObjectStateError);
}

// A line break in any part of the request would end its line early and let the caller's text
// become fields or a second request.
TEST(HTTPRequestTest, RefusesLineBreaksInEveryPartOfTheHeader) {
    P<IURI> plain = newURIFromText("/ok");
    // CR and LF are each tried alone as well as together, because either one by itself must be
    // refused.
    const std::vector<std::pair<const char*, std::function<void(CHTTPRequest&)>>> setters = {
        {"method LF", [](CHTTPRequest& r) { r.setMethod("GET\n"); }},
        {"method CR", [](CHTTPRequest& r) { r.setMethod("G\rET"); }},
        {"name CR LF", [](CHTTPRequest& r) { r.setHeader("X-A\r\nX-B", "1"); }},
        {"value LF", [](CHTTPRequest& r) { r.setHeader("X-A", "a\nb"); }},
        {"value CR LF", [](CHTTPRequest& r) { r.setHeader("X-A", "a\r\nb"); }},
        {"value CR", [](CHTTPRequest& r) { r.setHeader("X-A", "a\rb"); }},
        {"value CR LF CR LF",
         [](CHTTPRequest& r) { r.setHeader("X-A", "a\r\n\r\nGET / HTTP/1.1"); }},
    };
    for (const auto& [name, set] : setters) {
        SCOPED_TRACE(name);
        P<CScriptedOutStream> out = newObject<CScriptedOutStream>();
        P<CHTTPRequest> request = newObject<CHTTPRequest>("GET", plain.get(), out);
        // The setter must throw before it stores anything. The header sent afterwards proves it:
        // still GET, and no trace of the refused field.
        EXPECT_THROW(set(*request), CInvalidArgError);
        // The request is left as it was.
        EXPECT_TRUE(request->sendHeader());
        EXPECT_EQ(out->written(), "GET /ok HTTP/1.1\r\n\r\n");
    }

    // Fields set on the list itself are checked when the header is written.
    for (const char* value : {"a\nb", "a\rb"}) {
        P<CScriptedOutStream> out = newObject<CScriptedOutStream>();
        P<CHTTPRequest> request = newObject<CHTTPRequest>("GET", plain.get(), out);
        // Writing to the list directly goes past the check in setHeader, so only the check at
        // sending time can catch this value.
        request->getHeaders().setString("X-A", value);
        EXPECT_THROW(request->sendHeader(), CInvalidArgError);
        // The failed sendHeader does not count as done: writeBody tries the header again and meets
        // the same error. The check comes before the first byte is written, so the stream stays
        // empty.
        EXPECT_THROW(request->writeBody("x", 1), CInvalidArgError);
        EXPECT_EQ(out->written(), "");
    }
    P<CScriptedOutStream> out = newObject<CScriptedOutStream>();
    EXPECT_THROW(newObject<CHTTPRequest>("GET\r\n", nullptr, out), CInvalidArgError);
}

// ---- Response ----

struct Delivery {
    // Tests fill this struct by position, as in {{1}, {}, EndReport::AfterEmptyRead, 1}, so the
    // order of the fields must stay as it is.
    std::vector<std::int32_t> steps;  // per readSome; empty: as much as asked
    // An offset may be listed more than once, and each entry stands for one empty read at that
    // place.
    std::vector<std::size_t> pauses;  // offsets where the data is not yet there
    EndReport end = EndReport::AfterEmptyRead;
    std::int32_t readLength = 4096;  // per readBody
};

struct Outcome {
    std::string error;  // empty, "illegal", "integer", "end" or another message
    bool headerComplete = false;
    std::int32_t status = 0;
    std::string version;
    std::string reason;
    std::string body;
    bool complete = false;
    // Kept so that a test can inspect the fields or the stream after decode returns. Neither
    // pointer takes part in the comparison, since an expected Outcome has none.
    P<CHTTPResponse> response;
    P<CScriptedInStream> stream;

    bool operator==(const Outcome& o) const {
        return error == o.error && headerComplete == o.headerComplete && status == o.status &&
               version == o.version && reason == o.reason && body == o.body &&
               complete == o.complete;
    }
};

// gtest uses this to print both sides of a failed EXPECT_EQ in readable form. It is found through
// the namespace of Outcome, so it has to stay in the same one.
std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << "{error '" << o.error << "', status " << o.status << ", version '" << o.version
              << "', reason '" << o.reason << "', body '" << o.body << "', complete " << o.complete
              << "}";
}

// Drives a response the way its one user does: receiveHeader until true, then readBody until
// the body is complete. A run of calls that moves nothing while the stream offers data counts
// as a hang.
Outcome decode(const std::string& bytes, const Delivery& delivery = {}) {
    Outcome outcome;
    outcome.stream = newObject<CScriptedInStream>(bytes, delivery.steps, delivery.end);
    outcome.stream->pauseAt(delivery.pauses);
    outcome.response = newObject<CHTTPResponse>(outcome.stream);
    CHTTPResponse& response = *outcome.response;
    const int idleLimit = 64;
    try {
        for (int idle = 0; !response.receiveHeader();) {
            // This counter is never reset, so its limit grows with the input. A stream that pauses
            // before each byte needs about two calls per byte, one empty and one with data; a
            // header of 17 bytes may thus take 98 calls.
            if (++idle > 2 * static_cast<int>(bytes.size()) + idleLimit) {
                outcome.error = "header never completes";
                return outcome;
            }
        }
        outcome.headerComplete = true;
        // Taken before the body is read, so that an error in the body still leaves status, version
        // and reason in the outcome for expectError to check.
        outcome.status = response.getStatusCode();
        outcome.version = utf8(response.getVersion());
        outcome.reason = utf8(response.getReasonPhrase());
        std::vector<char> buffer(static_cast<std::size_t>(delivery.readLength));
        for (int idle = 0; !response.isBodyComplete();) {
            const std::int32_t n = response.readBody(buffer.data(), delivery.readLength);
            // Only bytes that a call returns are recorded. A response that decodes "Wiki" and then
            // meets a bad chunk line has to return the 4 bytes first and throw on a later call, or
            // the expected body would not match.
            outcome.body.append(buffer.data(), static_cast<std::size_t>(n));
            idle = n > 0 ? 0 : idle + 1;
            if (idle > idleLimit) {
                outcome.error = "body never completes";
                return outcome;
            }
        }
        outcome.complete = true;
        // Once complete, nothing more is delivered.
        if (response.readBody(buffer.data(), delivery.readLength) != 0) {
            outcome.error = "delivered after completion";
        }
    } catch (const CEndOfStreamError&) {
        outcome.error = "end";
    } catch (const CParseError& error) {
        const std::string message = utf8(error.getMessage());
        // The two known messages are shortened to the words used in the case tables. Any other
        // message is passed through, so that a failing test shows it.
        outcome.error = message == IllegalText                ? "illegal"
                        : message == "Error parsing integer." ? "integer"
                                                              : message;
    }
    return outcome;
}

Outcome expectOk(std::int32_t status, const char* version, const char* reason, std::string body) {
    Outcome o;
    o.headerComplete = true;
    o.status = status;
    o.version = version;
    o.reason = reason;
    o.body = std::move(body);
    o.complete = true;
    return o;
}

// Version and reason can be fixed, because each case that fails after its header starts with the
// shared 200 line. When the header itself fails, decode has not read these values and they keep
// their defaults.
Outcome expectError(const char* error, bool headerComplete = false, std::int32_t status = 0,
                    std::string body = {}) {
    Outcome o;
    o.error = error;
    o.headerComplete = headerComplete;
    if (headerComplete) {
        o.status = status;
        o.version = "HTTP/1.1";
        o.reason = "OK";
    }
    o.body = std::move(body);
    return o;
}

struct ResponseCase {
    const char* name;
    // A std::string rather than a C string, because one of the cases carries a zero byte.
    std::string bytes;
    Outcome expected;
};

const std::string ok = "HTTP/1.1 200 OK\r\n";

std::vector<ResponseCase> wellFormedResponses() {
    // Chunk sizes are hexadecimal and count line breaks inside the data: "d" is 13, for " in" (3),
    // two line breaks (4) and "chunks" (6). The size with 19 digits is just 3, so leading zeros
    // must not count as an overflow. With "gzip, chunked" the coded text itself is the body, up to
    // the end of the stream, and the length is ignored.
    return {
        {"identity to the end", ok + "Content-Type: text/plain\r\n\r\nabc",
         expectOk(200, "HTTP/1.1", "OK", "abc")},
        {"identity by length, more bytes behind", ok + "Content-Length: 5\r\n\r\nhello-extra",
         expectOk(200, "HTTP/1.1", "OK", "hello")},
        {"empty body by length", ok + "Content-Length: 0\r\n\r\n",
         expectOk(200, "HTTP/1.1", "OK", "")},
        {"chunked, with an extension and a trailer",
         ok + "Transfer-Encoding: chunked\r\n\r\n"
              "4\r\nWiki\r\n5;n=v\r\npedia\r\nd\r\n in\r\n\r\nchunks\r\n0\r\nX-T: 1\r\n\r\n",
         expectOk(200, "HTTP/1.1", "OK", "Wikipedia in\r\n\r\nchunks")},
        {"chunk lines with leading zeros and extensions",
         ok +
             "Transfer-Encoding: chunked\r\n\r\n"
             "00000005\r\nWikip\r\n5;a=b\r\nedia \r\n0000000000000000003 ;" +
             std::string(10, 'e') + "\r\nin!\r\n0;last\r\n\r\n",
         expectOk(200, "HTTP/1.1", "OK", "Wikipedia in!")},
        {"chunked in upper case, length ignored",
         ok + "Content-Length: 2\r\nTransfer-Encoding: CHUNKED\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
         expectOk(200, "HTTP/1.1", "OK", "abc")},
        {"a list of codings is not chunked: read to the end",
         ok + "Transfer-Encoding: gzip, chunked\r\nContent-Length: 1\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
         expectOk(200, "HTTP/1.1", "OK", "3\r\nabc\r\n0\r\n\r\n")},
        {"status without reason", "HTTP/1.0 404\r\n\r\n", expectOk(404, "HTTP/1.0", "", "")},
        {"reason with spaces", "HTTP/1.1 503 Service  Unavailable \r\nContent-Length: 1\r\n\r\nx",
         expectOk(503, "HTTP/1.1", "Service  Unavailable ", "x")},
    };
}

TEST(HTTPResponseTest, ReadsWellFormedResponsesWhateverTheirDelivery) {
    for (const ResponseCase& c : wellFormedResponses()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(c.bytes), c.expected);
        EXPECT_EQ(decode(c.bytes, {{}, {}, EndReport::WithLastByte}), c.expected);
        // One byte per read and per body call.
        EXPECT_EQ(decode(c.bytes, {{1}, {}, EndReport::AfterEmptyRead, 1}), c.expected);
        // Uneven reads with an empty one among them, and a body buffer of 3 bytes, so that the
        // borders of reads, chunks and buffer fall in different places.
        EXPECT_EQ(decode(c.bytes, {{1, 0, 2}, {}, EndReport::WithLastByte, 3}), c.expected);
        // The data split at every byte position, and arriving a byte at a time.
        std::vector<std::size_t> everyByte;
        for (std::size_t k = 1; k < c.bytes.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(decode(c.bytes, {{}, {k}}), c.expected);
            EXPECT_EQ(decode(c.bytes, {{}, {k}, EndReport::WithLastByte, 2}), c.expected);
            everyByte.push_back(k);
        }
        // By now the list holds every inner offset, so a pause comes before each byte except the
        // first.
        EXPECT_EQ(decode(c.bytes, {{}, everyByte}), c.expected);
    }
}

TEST(HTTPResponseTest, FieldsJoinContinueAndIgnoreCase) {
    const Outcome o = decode(ok +
                             "Content-Type:\ttext/plain \r\n"
                             "X-List: a\r\n"
                             "no colon here\r\n"
                             "x-LIST:  b\r\n"
                             "X-Folded: first\r\n"
                             " \t more  \r\n"
                             "\tlast\r\n"
                             "Empty:\r\n"
                             "\r\n");
    ASSERT_TRUE(o.complete) << o;
    const IValueList& headers = o.response->getHeaders();
    // The default tells a field that is not in the list from one that is there with an empty
    // value.
    const auto field = [&](const char* name) { return utf8(headers.getString(name, "<none>")); };
    EXPECT_EQ(field("content-type"), "text/plain");
    // Fields whose names differ only in case become one entry, with the values joined by a comma
    // and no space.
    EXPECT_EQ(field("X-LIST"), "a,b");
    // Continuation lines are trimmed and joined with CR LF, so a folded value keeps its line
    // structure.
    EXPECT_EQ(field("x-folded"), "first\r\nmore\r\nlast");
    EXPECT_EQ(field("Empty"), "");
    EXPECT_EQ(field("no colon here"), "<none>");
    int count = 0;
    for (P<IConstEnum> names = headers.getNameEnum(); names->hasMore(); names->next()) ++count;
    // Content-Type, X-List, X-Folded and Empty. The line without a colon is dropped and does not
    // disturb the fields around it.
    EXPECT_EQ(count, 4);
}

TEST(HTTPResponseTest, TheChunkedBodyIsCompleteAtTheLastChunkBeforeTheStreamEnds) {
    const std::string bytes =
        ok + "Transfer-Encoding: chunked\r\n\r\n4\r\nWiki\r\n5\r\npedia\r\n0\r\n";
    // The trailer is long enough that the reader never asks the stream for more.
    P<CScriptedInStream> stream =
        newObject<CScriptedInStream>(bytes + "X-Trailer: 0123456789\r\n\r\n");
    P<CHTTPResponse> response = newObject<CHTTPResponse>(stream);
    char buffer[64];
    // One call receives the header and decodes both chunks, 4 + 5 bytes, without a receiveHeader
    // before it.
    EXPECT_EQ(response->readBody(buffer, sizeof buffer), 9);
    EXPECT_EQ(std::string(buffer, 9), "Wikipedia");
    EXPECT_TRUE(response->isBodyComplete());
    // The line of the zero chunk completes the body. The trailer behind it is not waited for, so a
    // connection that stays open cannot delay the end.
    EXPECT_FALSE(stream->isEndOfStream());
    const int calls = stream->readSomeCalls();
    EXPECT_EQ(response->readBody(buffer, sizeof buffer), 0);
    EXPECT_EQ(stream->readSomeCalls(), calls);
}

TEST(HTTPResponseTest, NothingWaitsWhileTheDataIsNotThere) {
    const std::string bytes = ok + "Content-Length: 3\r\n\r\nabc";
    P<CScriptedInStream> stream = newObject<CScriptedInStream>(bytes);
    // The offset just behind the "a" of the body, leaving "bc" for later.
    const std::size_t oneBodyByte = bytes.size() - 2;
    stream->pauseAt({0, 0, 5, oneBodyByte, oneBodyByte});
    P<CHTTPResponse> response = newObject<CHTTPResponse>(stream);
    char buffer[8];
    EXPECT_FALSE(response->receiveHeader());
    // Called before the header is there, readBody works on the header itself; it uses up the
    // second pause at offset 0 and returns 0.
    EXPECT_EQ(response->readBody(buffer, 8), 0);
    EXPECT_FALSE(response->isHeaderComplete());
    EXPECT_FALSE(response->receiveHeader());  // 5 bytes
    EXPECT_FALSE(response->receiveHeader());  // nothing
    EXPECT_TRUE(response->receiveHeader());   // the header and one body byte
    // Hands out the "a" that came in with the header, then asks the stream and meets the first of
    // the two pauses there. The next call meets the second, and the one after it gets the other 2
    // bytes.
    EXPECT_EQ(response->readBody(buffer, 8), 1);
    EXPECT_EQ(response->readBody(buffer, 8), 0);
    EXPECT_FALSE(response->isBodyComplete());
    EXPECT_EQ(response->readBody(buffer, 8), 2);
    EXPECT_TRUE(response->isBodyComplete());
}

TEST(HTTPResponseTest, TheHeaderBufferGrowsInSteps) {
    // A header of 3000 bytes arriving as fast as it is asked for: 1024 bytes, then 1024 more
    // in a buffer of 2048, then the rest in one of 3072.
    std::string bytes = ok + "X-Pad: ";
    // The 4 bytes taken off are the line end of the field and the blank line. With 24 bytes
    // already in place, the padding is 3000 - 24 - 4 = 2972 characters.
    bytes += std::string(3000 - bytes.size() - 4, 'p') + "\r\n\r\n";
    ASSERT_EQ(bytes.size(), 3000u);
    P<CScriptedInStream> stream = newObject<CScriptedInStream>(bytes + "body");
    stream->recordRequests();
    P<CHTTPResponse> response = newObject<CHTTPResponse>(stream);
    while (!response->receiveHeader()) {
    }
    // Checked before readBody, whose own requests would otherwise join the list.
    EXPECT_EQ(stream->requests(), (std::vector<std::int32_t>{1024, 1024, 1024}));
    char buffer[8];
    // The third request reaches up to byte 3072, so it also picked up the 4 bytes behind the
    // header; they must be kept and delivered as body.
    EXPECT_EQ(response->readBody(buffer, 8), 4);
    EXPECT_EQ(std::string(buffer, 4), "body");
}

TEST(HTTPResponseTest, TheHeaderMayFillButNotPass64KiB) {
    // Size counts the header with its status line and blank line, but not the "body" behind it.
    const auto withHeaderSize = [](std::size_t size) {
        std::string bytes = ok + "X-Pad: ";
        bytes += std::string(size - bytes.size() - 4, 'p') + "\r\n\r\n";
        return bytes + "body";
    };
    EXPECT_EQ(decode(withHeaderSize(65536)), expectOk(200, "HTTP/1.1", "OK", "body"));
    EXPECT_EQ(decode(withHeaderSize(65537)), expectError("illegal"));
    // In steps of 100 bytes the limit falls inside a read, and the answer must be the same as with
    // full reads.
    EXPECT_EQ(decode(withHeaderSize(65537), {{100}, {}}), expectError("illegal"));
    // A server that never ends its header is stopped at the limit, not followed forever.
    P<CScriptedInStream> endless = newObject<CScriptedInStream>(ok + std::string(1 << 20, 'x'));
    P<CHTTPResponse> response = newObject<CHTTPResponse>(endless);
    int calls = 0;
    const auto receive = [&] {
        while (!response->receiveHeader()) ++calls;
    };
    EXPECT_THROW(receive(), CParseError);
    // The buffer grows by 1024 bytes at a time, and 65536 / 1024 = 64 steps reach the limit.
    EXPECT_LE(calls, 64);
}

TEST(HTTPResponseTest, MalformedAndTruncatedResponses) {
    const std::string chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
    const std::string sized = ok + "Content-Length: 10\r\n\r\n";
    // The overflowing numbers are chosen to look harmless if they wrapped: 4294967496 is 2^32 +
    // 200 and would become status 200, and the chunk size is 2^64, which would become 0 and end
    // the body. Repeated fields are joined with a comma, so two lengths read as "1,1", which is no
    // number. The body in an expected error is what was delivered before it.
    const std::vector<ResponseCase> cases = {
        {"status line without a space", "HTTP/1.1\r\n\r\n", expectError("illegal")},
        {"status followed by a minus", "HTTP/1.1 200-x\r\n\r\n", expectError("illegal")},
        {"status followed by a tab", "HTTP/1.1 200\tOK\r\n\r\n", expectError("illegal")},
        {"status of letters", "HTTP/1.1 OK\r\n\r\n", expectError("integer")},
        {"status missing", "HTTP/1.1 \r\n\r\n", expectError("integer")},
        {"status overflowing", "HTTP/1.1 4294967496 OK\r\n\r\n", expectError("illegal")},
        {"status overflowing by one", "HTTP/1.1 2147483648 OK\r\n\r\n", expectError("illegal")},
        {"zero byte in the header", "HTTP/1.1 200 OK\r\nX: a\0b\r\n\r\n"s, expectError("illegal")},
        {"end before the blank line", ok + "Content-Length: 3\r\n", expectError("end")},
        {"nothing at all", "", expectError("end")},
        {"length of letters", ok + "Content-Length: 1x\r\n\r\n", expectError("illegal")},
        {"negative length", ok + "Content-Length: -1\r\n\r\n", expectError("illegal")},
        {"two lengths", ok + "Content-Length: 1\r\nContent-Length: 1\r\n\r\nx",
         expectError("illegal")},
        {"length overflowing", ok + "Content-Length: 9223372036854775808\r\n\r\n",
         expectError("illegal")},
        {"body shorter than its length", sized + "abc", expectError("end", true, 200, "abc")},
        {"chunk size overflowing 64 bits", chunked + "10000000000000000\r\nWiki\r\n0\r\n\r\n",
         expectError("illegal", true, 200)},
        {"chunk line beyond 4 KiB", chunked + "4;" + std::string(4100, 'x') + "\r\nWiki\r\n",
         expectError("illegal", true, 200)},
        {"chunk line that never ends", chunked + "4;" + std::string(10000, 'x'),
         expectError("illegal", true, 200)},
        {"chunk size followed by other text", chunked + "4x\r\nWiki\r\n0\r\n\r\n",
         expectError("illegal", true, 200)},
        {"chunk line without digits", chunked + "x\r\nWiki\r\n0\r\n\r\n",
         expectError("illegal", true, 200)},
        {"empty chunk line", chunked + "4\r\nWiki\r\n\r\n0\r\n\r\n",
         expectError("illegal", true, 200, "Wiki")},
        {"chunk data not followed by CR LF", chunked + "4\r\nWikipedia\r\n0\r\n\r\n",
         expectError("illegal", true, 200, "Wiki")},
        {"end inside chunk data", chunked + "9\r\nWiki", expectError("end", true, 200, "Wiki")},
        {"end before the last chunk", chunked + "4\r\nWiki\r\n",
         expectError("end", true, 200, "Wiki")},
        {"end inside a chunk line", chunked + "4\r\nWiki\r\n1",
         expectError("end", true, 200, "Wiki")},
        {"end inside a chunk extension", chunked + "4\r\nWiki\r\n1;ab",
         expectError("end", true, 200, "Wiki")},
        {"end inside the first chunk line", chunked + "4", expectError("end", true, 200)},
    };
    for (const ResponseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(c.bytes), c.expected);
        EXPECT_EQ(decode(c.bytes, {{1}, {}, EndReport::AfterEmptyRead, 1}), c.expected);
        // Pauses in the middle of the input and reports the end with the last byte; error, header
        // state and delivered body must still be the same.
        EXPECT_EQ(decode(c.bytes, {{}, {c.bytes.size() / 2}, EndReport::WithLastByte, 5}),
                  c.expected);
    }
}

TEST(HTTPResponseTest, AnEarlyEndNamesTheStreamsURI) {
    // A status line without a blank line, so the stream ends while the header is still being
    // received.
    P<CScriptedInStream> stream = newObject<CScriptedInStream>(ok);
    stream->setURI(newURIFromText("tcp://127.0.0.1:8880"));
    P<CHTTPResponse> response = newObject<CHTTPResponse>(stream);
    try {
        while (!response->receiveHeader()) {
        }
        // Reached only if the header was taken as complete; the loop is meant to be left by the
        // exception.
        FAIL() << "no error";
    } catch (const CEndOfStreamError& error) {
        // Must stop the test when there is no URI, because the next line dereferences it.
        ASSERT_TRUE(error.getURI());
        EXPECT_EQ(utf8(error.getURI()->toString()), "tcp://127.0.0.1:8880");
    }
}

}  // namespace
}  // namespace tolv::net
