// URI parsing and text forming, beside GLib's GUri doing the same work on the same texts.
// Parsing here keeps every component escaped and decoded and splits the path into file name,
// name, extension and folder; g_uri_parse is measured both keeping components escaped
// (G_URI_FLAGS_ENCODED) and decoding them (G_URI_FLAGS_NONE).
// GLib's side is built when URIBench.cmake links GLib and defines VELLUMOR_HAVE_GLIB.
//
// The ratios printed are of the pairs doing the same work: parsing and reading every component
// (a parse alone is no pair: here a component's string is made when it is first asked for, GLib
// makes them all while parsing), forming the text of a parsed URI, and decoding one escaped path.
// Resolving is no pair either: GLib's call parses the base as well and forms the resolved text.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "foundation/core/URI.h"
#include "foundation/core/URIEscaping.h"

#ifdef VELLUMOR_HAVE_GLIB
#include <glib.h>
#endif

namespace {

using namespace tolv;

// The kinds of URI the program handles: files, registry keys, network endpoints, HTTP requests.
const char* const Texts[] = {
    "file:///home/user/Projects/Disc%20Labels/summer%20mix.jlp",
    "http://user:secret@discs.example.org:8080/~db/query.cgi?cmd=disc+query&hello=a+b+c&proto=6",
    "registry://HKEY_CURRENT_USER/Software/Quoravel/Vellumor/Settings/lastFolder",
    "tcp://192.168.10.20:8880",
    "file:///media/cdrom/Musique/Caf%C3%A9%20del%20Mar/01%20-%20Intro.mp3",
    "http://example.com/a/./b/../c/index.html?q=1#section-2",
};

std::vector<String> strings() {
    std::vector<String> result;
    for (const char* text : Texts) result.push_back(makeUTF8String(text, -1));
    return result;
}

constexpr int TextCount = static_cast<int>(std::size(Texts));

// One text per run, so that each kind of URI shows its own time.
void BM_ParseURI(benchmark::State& state) {
    const String text = makeUTF8String(Texts[state.range(0)], -1);
    for (auto _ : state) {
        P<IURI> uri = newURIFromText(text);
        benchmark::DoNotOptimize(uri.get());
    }
}
BENCHMARK(BM_ParseURI)->DenseRange(0, TextCount - 1);

void BM_ParseURIAll(benchmark::State& state) {
    const std::vector<String> texts = strings();
    for (auto _ : state) {
        for (const String& text : texts) {
            P<IURI> uri = newURIFromText(text);
            benchmark::DoNotOptimize(uri.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_ParseURIAll);

// Parsing makes a component's string when it is first asked for; this reads the components
// that g_uri_parse (decoding) gives, so the pair with BM_GlibParseAll counts that work as well.
void BM_ParseURIAllAndRead(benchmark::State& state) {
    const std::vector<String> texts = strings();
    for (auto _ : state) {
        for (const String& text : texts) {
            P<IURI> uri = newURIFromText(text);
            for (const String& component : {uri->getScheme(), uri->getUserInfo(), uri->getHost(),
                                            uri->getPath(), uri->getQuery(), uri->getFragment()}) {
                benchmark::DoNotOptimize(component.get());
            }
            benchmark::DoNotOptimize(uri->getPort());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_ParseURIAllAndRead);

void BM_URIToString(benchmark::State& state) {
    std::vector<P<IURI>> uris;
    for (const String& text : strings()) uris.push_back(newURIFromText(text));
    for (auto _ : state) {
        for (const P<IURI>& uri : uris) {
            String text = uri->toString();
            benchmark::DoNotOptimize(text.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(uris.size()));
}
BENCHMARK(BM_URIToString);

void BM_ResolveURI(benchmark::State& state) {
    const P<IURI> base = newURIFromText("http://h.example/a/b/c/d.html?q#f");
    const String relative("../e/f.png");
    for (auto _ : state) {
        P<IURI> uri = newURIFromText(relative);
        uri->resolve(*base);
        benchmark::DoNotOptimize(uri.get());
    }
}
BENCHMARK(BM_ResolveURI);

void BM_PercentDecode(benchmark::State& state) {
    const String text = makeUTF8String("/Musique/Caf%C3%A9%20del%20Mar/01%20-%20Intro%3f.mp3", -1);
    for (auto _ : state) {
        String decoded = percentDecode(text, 0);
        benchmark::DoNotOptimize(decoded.get());
    }
}
BENCHMARK(BM_PercentDecode);

#ifdef VELLUMOR_HAVE_GLIB

void parseWithGlib(benchmark::State& state, GUriFlags flags) {
    const char* text = Texts[state.range(0)];
    for (auto _ : state) {
        GUri* uri = g_uri_parse(text, flags, nullptr);
        benchmark::DoNotOptimize(uri);
        g_uri_unref(uri);
    }
}

void BM_GlibParseEncoded(benchmark::State& state) {
    parseWithGlib(state, G_URI_FLAGS_ENCODED);
}
BENCHMARK(BM_GlibParseEncoded)->DenseRange(0, TextCount - 1);

void BM_GlibParseDecoded(benchmark::State& state) {
    parseWithGlib(state, G_URI_FLAGS_NONE);
}
BENCHMARK(BM_GlibParseDecoded)->DenseRange(0, TextCount - 1);

void BM_GlibParseAll(benchmark::State& state) {
    for (auto _ : state) {
        for (const char* text : Texts) {
            GUri* uri = g_uri_parse(text, G_URI_FLAGS_NONE, nullptr);
            benchmark::DoNotOptimize(uri);
            g_uri_unref(uri);
        }
    }
    state.SetItemsProcessed(state.iterations() * TextCount);
}
BENCHMARK(BM_GlibParseAll);

// Parses decoding and reads the components BM_ParseURIAllAndRead reads, through GUri's getters.
void BM_GlibParseAllAndRead(benchmark::State& state) {
    for (auto _ : state) {
        for (const char* text : Texts) {
            GUri* uri = g_uri_parse(text, G_URI_FLAGS_NONE, nullptr);
            for (const char* component : {g_uri_get_scheme(uri), g_uri_get_userinfo(uri),
                                          g_uri_get_host(uri), g_uri_get_path(uri),
                                          g_uri_get_query(uri), g_uri_get_fragment(uri)}) {
                benchmark::DoNotOptimize(component);
            }
            benchmark::DoNotOptimize(g_uri_get_port(uri));
            g_uri_unref(uri);
        }
    }
    state.SetItemsProcessed(state.iterations() * TextCount);
}
BENCHMARK(BM_GlibParseAllAndRead);
BENCH_RATIO(BM_ParseURIAllAndRead, BM_GlibParseAllAndRead);

void BM_GlibToString(benchmark::State& state) {
    std::vector<GUri*> uris;
    for (const char* text : Texts) uris.push_back(g_uri_parse(text, G_URI_FLAGS_ENCODED, nullptr));
    for (auto _ : state) {
        for (GUri* uri : uris) {
            char* text = g_uri_to_string(uri);
            benchmark::DoNotOptimize(text);
            g_free(text);
        }
    }
    for (GUri* uri : uris) g_uri_unref(uri);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(uris.size()));
}
BENCHMARK(BM_GlibToString);
BENCH_RATIO(BM_URIToString, BM_GlibToString);

void BM_GlibResolve(benchmark::State& state) {
    for (auto _ : state) {
        char* text = g_uri_resolve_relative("http://h.example/a/b/c/d.html?q#f", "../e/f.png",
                                            G_URI_FLAGS_ENCODED, nullptr);
        benchmark::DoNotOptimize(text);
        g_free(text);
    }
}
BENCHMARK(BM_GlibResolve);

void BM_GlibUnescape(benchmark::State& state) {
    for (auto _ : state) {
        char* text =
            g_uri_unescape_string("/Musique/Caf%C3%A9%20del%20Mar/01%20-%20Intro%3f.mp3", nullptr);
        benchmark::DoNotOptimize(text);
        g_free(text);
    }
}
BENCHMARK(BM_GlibUnescape);
BENCH_RATIO(BM_PercentDecode, BM_GlibUnescape);

#endif

}  // namespace

int main(int argc, char** argv) {
    return RunPlainBenchmarks(argc, argv);
}
