// Times `quorvane-cli search WORD` against `grep -ci WORD` over the same thirteen data files,
// alternately in one run, and, in the desktop build, how long the Find in Almanac window takes
// from the last keystroke (its pause included) to showing its results. Prints figures; asserts
// nothing.
//
// Usage: bench_search DATA_DIR [WORD] [ROUNDS]
// DATA_DIR holds january.qrv ... december.qrv and remind.qrv, for example the qrv folder that
// gen_almanac.py --entries 1000000 writes.

#include "bench/support/BenchSupport.h"

#ifdef QUORVANE_BENCH_WINDOW
#include "app/qt/AlmanacFindWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTreeView>
#endif

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace qv::bench;

ChildRun Spawn(const std::vector<std::string>& args) {
    return RunChild(args, (fs::temp_directory_path() / "quorvane-bench-search.out").string());
}

// One data set's figures: the search's median time and peak memory.
struct SearchFigures {
    double seconds = 0;
    long peakKiB = 0;
};

SearchFigures CompareWithGrep(const fs::path& dir, const std::string& word, int rounds) {
    std::vector<std::string> grepArgs{"/usr/bin/grep", "-ci", word};
    for (const char* name : kMonthFiles)
        grepArgs.push_back((dir / name).string());
    grepArgs.push_back((dir / "remind.qrv").string());

    const std::vector<std::string> searchArgs{CliBinary(), "search", word, "--dir", dir.string()};
    const auto [search, grep] =
        RunAlternately(searchArgs, grepArgs, rounds,
                       (fs::temp_directory_path() / "quorvane-bench-search.out").string());
    const auto lines = [] {
        std::FILE* out =
            std::fopen((fs::temp_directory_path() / "quorvane-bench-search.out").c_str(), "r");
        long count = 0;
        for (int c; out != nullptr && (c = std::fgetc(out)) != EOF;)
            count += c == '\n';
        if (out != nullptr)
            std::fclose(out);
        return count;
    };
    const long rss = PeakMemoryKiB(
        searchArgs, (fs::temp_directory_path() / "quorvane-bench-search.peak-out").string());
    const ChildRun last = Spawn(searchArgs);
    std::printf("search \"%s\", median of %d runs (exit status %d, %ld output lines):\n",
                word.c_str(), rounds, last.status == 0 ? search.lastStatus : last.status, lines());
    std::printf("  quorvane-cli search %.1f ms (peak %ld KiB), grep -ci %.1f ms\n",
                search.seconds * 1e3, rss, grep.seconds * 1e3);
    std::printf("  time ratio: %.2fx grep (target at most 1.0x for a rare word, 1.2x for a "
                "common one), CPU ratio %.2fx\n",
                search.seconds / grep.seconds, search.cpuSeconds / grep.cpuSeconds);
    return {search.seconds, rss};
}

#ifdef QUORVANE_BENCH_WINDOW
// From the last keystroke to the list showing the results, pause included.
void TimeWindow(const fs::path& dir, const std::string& word, int rounds) {
    qv::AlmanacFindWindow window([dir] { return qv::DataDirectory(dir.string()); },
                                 [](std::string_view) {});
    window.ShowRaised();
    QEventLoop loop;
    bool shown = false;
    QObject::connect(&window, &qv::AlmanacFindWindow::resultsShown, &loop, [&] {
        shown = true;
        loop.quit();
    });
    // Sets the box's text and waits for its results, which may come at once (a narrowed search).
    const auto type = [&](const QString& text) {
        shown = false;
        window.Box()->setText(text);
        if (!shown)
            loop.exec();
    };

    QElapsedTimer timer;
    timer.start();
    type(QString::fromStdString(word)); // the first search reads the almanac
    const double firstMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;

    const QString full = QString::fromStdString(word);
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        type(full.left(full.size() - 1)); // the word but its last letter...
        timer.restart();
        type(full);                              // ...then the last keystroke
        window.Results()->viewport()->repaint(); // the rows on screen are drawn
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("Find in Almanac window, \"%s\" (%d results):\n", word.c_str(),
                window.Model().rowCount());
    std::printf("  first search, reading the almanac: %.0f ms (target 500 ms)\n", firstMs);
    std::printf("  last keystroke to results shown: %.1f ms median of %d, %.1f ms worst "
                "(a pause of %d ms where the text does not narrow a few results; target 50 ms)\n",
                Median(times), rounds, *std::max_element(times.begin(), times.end()),
                qv::AlmanacFindWindow::kPauseMs);
}
#endif

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_search DATA_DIR [WORD] [ROUNDS] [DIR_2X [DIR_4X]]\n");
        return 2;
    }
    const fs::path dir = argv[1];
    const std::string word = argc > 2 ? argv[2] : "museum";
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
    double megabytes = 0;
    for (const char* name : kMonthFiles)
        megabytes +=
            fs::exists(dir / name) ? static_cast<double>(fs::file_size(dir / name)) / 1e6 : 0;
    if (fs::exists(dir / "remind.qrv"))
        megabytes += static_cast<double>(fs::file_size(dir / "remind.qrv")) / 1e6;
    std::printf("data: %s, %.1f MB in the thirteen files\n", dir.c_str(), megabytes);

    const SearchFigures base = CompareWithGrep(dir, word, rounds);
    // Data sets twice and four times as large (gen_almanac.py --entries 2000000, 4000000) show
    // how the cost grows: linearly in time, not at all in memory.
    std::string growth = "  growth: 1x " + std::to_string(static_cast<int>(base.seconds * 1e3)) +
                         " ms " + std::to_string(base.peakKiB) + " KiB";
    for (int i = 4, scale = 2; i < argc; ++i, scale *= 2) {
        const SearchFigures larger = CompareWithGrep(argv[i], word, rounds);
        char figures[160];
        std::snprintf(figures, sizeof figures, "; %dx %.0f ms (%.2fx) %ld KiB (%.2fx)", scale,
                      larger.seconds * 1e3, larger.seconds / base.seconds, larger.peakKiB,
                      static_cast<double>(larger.peakKiB) / static_cast<double>(base.peakKiB));
        growth += figures;
    }
    if (argc > 4)
        std::printf("%s\n", growth.c_str());
#ifdef QUORVANE_BENCH_WINDOW
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // without a display
    QApplication app(argc, argv);
    TimeWindow(dir, word, rounds);
#endif
    return 0;
}
