// Times `quorvane-cli add` of one birthday into a 50 MB month file against `cp`, `sync FILE`
// (an fsync of the copy, what a safe rewrite costs) and `mv` of the same file, alternately in
// one run, and reports the peak memory of the add for that file and for a tiny one, each
// measured on its own. Prints figures; asserts nothing.
//
// Usage: bench_add [ROUNDS] [MEGABYTES]; the data goes into $QUORVANE_BENCH_DIR or the system's
// temporary folder (use a folder on the disk you care about: sync and fsync cost what it costs).

#include "bench/support/BenchSupport.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using namespace qv::bench;

// A March file of about `bytes` bytes: birthdays and events on every day, some with a second
// line, in no particular order (as years of adding leave a file).
void Generate(const fs::path& file, std::uintmax_t bytes) {
    std::mt19937 random(42);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (long i = 0; static_cast<std::uintmax_t>(out.tellp()) < bytes; ++i) {
        const std::string key = "03" + Two(static_cast<int>(random() % 31) + 1);
        const std::string year = std::to_string(1900 + random() % 130);
        if (random() % 3 == 0) {
            out << "S" << key << year << " Something happened, entry " << i << "\r\n";
        } else {
            out << "B" << key << year << " Person number " << i << "\r\n";
            if (random() % 8 == 0)
                out << "B" << key << year << "Cand a second line\r\n";
        }
    }
}

using Run = ChildRun;

std::string OutputFile() {
    return (fs::temp_directory_path() / "quorvane-bench-add.out").string();
}

Run Spawn(const std::vector<std::string>& args) {
    return RunChild(args, OutputFile());
}

std::vector<std::string> AddArgs(const fs::path& dir, const std::string& name) {
    return {CliBinary(),         "add",   "birthday",  "03/15/1960",
            "Benchmark " + name, "--dir", dir.string()};
}

Run Add(const fs::path& dir, int round) {
    const Run run = Spawn(AddArgs(dir, "entry " + std::to_string(round)));
    if (run.status != 0) {
        std::fprintf(stderr, "quorvane-cli add failed (status %d)\n", run.status);
        std::exit(1);
    }
    return run;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const double megabytes = argc > 2 ? std::atof(argv[2]) : 50.0;
    const char* base = std::getenv("QUORVANE_BENCH_DIR");
    const fs::path root =
        fs::path(base != nullptr ? base : fs::temp_directory_path().c_str()) / "quorvane-bench-add";
    fs::remove_all(root);
    fs::create_directories(root / "large");
    fs::create_directories(root / "tiny");

    const fs::path march = root / "large" / "march.qrv";
    Generate(march, static_cast<std::uintmax_t>(megabytes * 1e6));
    Generate(root / "tiny" / "march.qrv", 2000);
    std::printf("data: %s, %.1f MB\n", march.c_str(),
                static_cast<double>(fs::file_size(march)) / 1e6);

    // Warm the page cache the same way for both.
    Spawn({"cat", march.string()});
    const std::string copy = (root / "large" / "march.qrv.copy").string();
    std::vector<double> add, copySyncMove;
    for (int i = 0; i < rounds; ++i) {
        add.push_back(Add(root / "large", i).seconds);
        const double cp = Spawn({"cp", march.string(), copy}).seconds;
        const double sync = Spawn({"sync", copy}).seconds; // fsync of that one file
        const double mv = Spawn({"mv", copy, march.string()}).seconds;
        copySyncMove.push_back(cp + sync + mv);
    }
    const long largeRss = PeakMemoryKiB(AddArgs(root / "large", "peak"), OutputFile());
    const long tinyRss = PeakMemoryKiB(AddArgs(root / "tiny", "peak"), OutputFile());

    const double a = Median(add), c = Median(copySyncMove);
    std::printf("median of %d rounds, run alternately:\n", rounds);
    std::printf("  quorvane-cli add birthday:  %8.1f ms\n", a * 1e3);
    std::printf("  cp + sync FILE + mv:        %8.1f ms\n", c * 1e3);
    std::printf("  ratio: %.2fx cp + sync FILE + mv (target: at most 1.2x)\n", a / c);
    std::printf("peak memory of quorvane-cli add: %ld KiB for %.0f MB, %ld KiB for 2 kB "
                "(growth %ld KiB)\n",
                largeRss, megabytes, tinyRss, largeRss - tinyRss);

    if (argc > 3 && std::string(argv[3]) == "--keep")
        std::printf("data kept in %s\n", root.c_str());
    else
        fs::remove_all(root);
    return 0;
}
