// Times `quorvane-cli import-contacts` and reports its peak memory:
//   - 25k, 50k and 100k contacts into an almanac of 10^3 entries, with how the time grows when
//     the number of contacts doubles (target: linear, 10^5 contacts in at most 2 s);
//   - 1,000 contacts into an almanac of 10^6 entries, against `cp` of the month files it
//     rewrites, run alternately (target: at most 1.5x, memory as for a small almanac);
//   - 1,000 May contacts into a 40 MB may.qrv, against one `quorvane-cli add` into that file,
//     run alternately (target: at most 1.5x);
//   - a vCard of 20 MB whose name is one line (target: at most 1 s and 48 MiB).
// Every import starts from a fresh copy of its almanac (the copy is not timed). Prints figures;
// asserts nothing.
//
// Usage: bench_import [ROUNDS]; the data goes into $QUORVANE_BENCH_DIR or the system's
// temporary folder.

#include "bench/support/BenchSupport.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using namespace qv::bench;

// An almanac of about `entries` birthdays and events spread over the year, `bytesMay` more
// bytes of them in May when not 0.
void GenerateAlmanac(const fs::path& dir, long entries, std::uintmax_t bytesMay = 0) {
    fs::create_directories(dir);
    std::mt19937 random(7);
    std::ofstream files[12];
    for (int m = 0; m < 12; ++m)
        files[m].open(dir / kMonthFiles[m], std::ios::binary | std::ios::trunc);
    std::ofstream(dir / "remind.qrv", std::ios::binary | std::ios::trunc);
    const auto line = [&](std::ofstream& out, int month, long i) {
        const std::string key = Two(month) + Two(static_cast<int>(random() % 28) + 1);
        const std::string year = std::to_string(1900 + random() % 120);
        if (random() % 3 == 0)
            out << "S" << key << year << " Something happened, entry " << i << "\r\n";
        else
            out << "B" << key << year << " Person in the almanac " << i << "\r\n";
    };
    for (long i = 0; i < entries; ++i) {
        const int month = static_cast<int>(random() % 12) + 1;
        line(files[month - 1], month, i);
    }
    for (long i = 0; static_cast<std::uintmax_t>(files[4].tellp()) < bytesMay; ++i)
        line(files[4], 5, entries + i);
}

// `count` contacts as an address book exports them, born in `month` (0: any month).
void GenerateContacts(const fs::path& file, long count, int month = 0) {
    std::mt19937 random(11);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (long i = 0; i < count; ++i) {
        const int m = month != 0 ? month : static_cast<int>(random() % 12) + 1;
        out << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Contact " << i << " Example\r\nN:Example;Contact "
            << i << ";;;\r\nTEL;TYPE=CELL:+1 555 " << 1000000 + i
            << "\r\nBDAY:" << 1920 + random() % 100 << "-" << Two(m) << "-"
            << Two(static_cast<int>(random() % 28) + 1) << "\r\nEND:VCARD\r\n";
    }
}

std::string OutputFile() {
    return (fs::temp_directory_path() / "quorvane-bench-import.out").string();
}

// A fresh copy of the almanac `from` at `to`, not timed.
void FreshCopy(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    if (RunChild({"cp", "-r", from.string(), to.string()}, OutputFile()).status != 0) {
        std::fprintf(stderr, "cannot copy %s\n", from.c_str());
        std::exit(1);
    }
}

std::vector<std::string> ImportArgs(const fs::path& contacts, const fs::path& dir) {
    return {CliBinary(), "import-contacts", contacts.string(), "--dir", dir.string()};
}

ChildRun ImportRun(const fs::path& contacts, const fs::path& almanac, const fs::path& work) {
    FreshCopy(almanac, work);
    const ChildRun run = RunChild(ImportArgs(contacts, work), OutputFile());
    if (run.status != 0) {
        std::fprintf(stderr, "quorvane-cli import-contacts failed (status %d)\n", run.status);
        std::exit(1);
    }
    return run;
}

double TimedImport(const fs::path& contacts, const fs::path& almanac, const fs::path& work) {
    return ImportRun(contacts, almanac, work).seconds;
}

long ImportPeak(const fs::path& contacts, const fs::path& almanac, const fs::path& work) {
    FreshCopy(almanac, work);
    return PeakMemoryKiB(ImportArgs(contacts, work), OutputFile());
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const char* base = std::getenv("QUORVANE_BENCH_DIR");
    const fs::path root = fs::path(base != nullptr ? base : fs::temp_directory_path().c_str()) /
                          "quorvane-bench-import";
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path work = root / "work";

    // Growth with the number of contacts.
    const fs::path small = root / "e1000";
    GenerateAlmanac(small, 1000);
    std::printf("import-contacts into an almanac of 10^3 entries, median of %d rounds:\n", rounds);
    double first = 0;
    for (const long count : {25000L, 50000L, 100000L}) {
        const fs::path contacts = root / ("c" + std::to_string(count) + ".vcf");
        GenerateContacts(contacts, count);
        std::vector<double> seconds, cpuSeconds;
        for (int i = 0; i < rounds; ++i) {
            const ChildRun run = ImportRun(contacts, small, work);
            seconds.push_back(run.seconds);
            cpuSeconds.push_back(run.cpuSeconds);
        }
        const double median = Median(seconds);
        if (first == 0)
            first = median;
        std::printf(
            "  %6ld contacts: %7.3f s, cpu %.3f s (%.2fx the time of 25k), peak %ld KiB%s\n", count,
            median, Median(cpuSeconds), median / first, ImportPeak(contacts, small, work),
            count == 100000 ? "  (target: at most 2 s; linear: 1x, 2x, 4x)" : "");
    }

    // 1,000 contacts into 10^6 entries, against copying the month files.
    const fs::path large = root / "e1000000";
    GenerateAlmanac(large, 1000000);
    const fs::path thousand = root / "c1000.vcf";
    GenerateContacts(thousand, 1000);
    std::vector<double> import, copy;
    for (int i = 0; i < rounds; ++i) {
        import.push_back(TimedImport(thousand, large, work));
        fs::remove_all(root / "copy");
        copy.push_back(
            RunChild({"cp", "-r", large.string(), (root / "copy").string()}, OutputFile()).seconds);
    }
    fs::remove_all(root / "copy");
    const long largePeak = ImportPeak(thousand, large, work);
    const long smallPeak = ImportPeak(thousand, small, work);
    std::printf("1,000 contacts into 10^6 entries, median of %d rounds, run alternately:\n",
                rounds);
    std::printf("  import-contacts: %7.3f s; cp of the month files: %7.3f s; ratio %.2fx "
                "(target: at most 1.5x)\n",
                Median(import), Median(copy), Median(import) / Median(copy));
    std::printf("  peak memory %ld KiB, %ld KiB into 10^3 entries (flat: about the same)\n",
                largePeak, smallPeak);

    // 1,000 May contacts into a 40 MB may.qrv, against one add into that file.
    const fs::path may = root / "may40";
    GenerateAlmanac(may, 0, 40'000'000);
    const fs::path mayContacts = root / "may.vcf";
    GenerateContacts(mayContacts, 1000, 5);
    std::vector<double> mayImport, add;
    for (int i = 0; i < rounds; ++i) {
        mayImport.push_back(TimedImport(mayContacts, may, work));
        FreshCopy(may, work);
        add.push_back(RunChild({CliBinary(), "add", "birthday", "05/15/1960", "Benchmark", "--dir",
                                work.string()},
                               OutputFile())
                          .seconds);
    }
    std::printf("1,000 May contacts into a 40 MB may.qrv, median of %d rounds, run alternately:\n",
                rounds);
    std::printf("  import-contacts: %7.3f s; one add: %7.3f s; ratio %.2fx (target: at most "
                "1.5x), peak %ld KiB\n",
                Median(mayImport), Median(add), Median(mayImport) / Median(add),
                ImportPeak(mayContacts, may, work));

    // A vCard of 20 MB whose name is one line.
    const fs::path huge = root / "huge.vcf";
    {
        std::ofstream out(huge, std::ios::binary | std::ios::trunc);
        out << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" << std::string(20 * 1024 * 1024 - 200, 'z')
            << "\r\nBDAY:1990-06-05\r\nEND:VCARD\r\n";
    }
    std::vector<double> hugeSeconds;
    for (int i = 0; i < rounds; ++i)
        hugeSeconds.push_back(TimedImport(huge, small, work));
    std::printf("a 20 MB one-line vCard: %7.3f s, peak %ld KiB (target: at most 1 s, 48 MiB)\n",
                Median(hugeSeconds), ImportPeak(huge, small, work));

    if (argc > 2 && std::string(argv[2]) == "--keep")
        std::printf("data kept in %s\n", root.c_str());
    else
        fs::remove_all(root);
    return 0;
}
