// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of genera against the floor of what any sheet costs (the 90 clock
// readings and 90 draws), and a text dump of generated sheets.
#include "generation/generator.h"
#include "generation/textcells.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tombola;
using Seconds = std::chrono::duration<double>;

// Indexed by a row's place within its card, 0 to 2.
constexpr CellRow kRowArrays[] = {CellRow::LblC, CellRow::Lbl2, CellRow::Lbl3};

// Each sheet as one line of its six serial numbers, then its 18 grid rows of
// nine cells, then an empty line; fields are separated by tabs.
void printSheets(long count)
{
    // The generator works on these two objects by reference to the caller's data, so each sheet is
    // read out of cells before the next genera().
    TextCells cells;
    ClockRandomSource random;
    Generator generator(cells, random);
    std::string out;
    for (long sheet = 0; sheet < count; ++sheet) {
        generator.genera();
        for (int k = 0; k < kCards; ++k) {
            out += cells.serial(k);
            out += k + 1 < kCards ? '\t' : '\n';
        }
        // row / 3 picks the card and row % 3 the array. Row 7 is the middle row of card 2: it
        // reads Lbl2 from cell 18 to cell 26.
        for (int row = 0; row < 18; ++row) {
            const int first = 9 * (row / 3);
            for (int c = 0; c < kColumns; ++c) {
                out += cells.number(kRowArrays[row % 3], first + c);
                out += c + 1 < kColumns ? '\t' : '\n';
            }
        }
        out += '\n';
        // Written sheet by sheet, so the sheets already finished are out if a later one throws.
        // Clearing the string keeps its memory for the next sheet.
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
    }
}

// Runs body in batches until at least minTime has passed; sheets per second.
template <typename Body>
double sheetsPerSecond(Body body, Seconds minTime)
{
    // The clock is read once per thousand sheets, so its own cost hardly shows. At least one batch
    // runs, and the rate divides by the time really elapsed, which may exceed minTime.
    constexpr long kBatch = 1000;
    long sheets = 0;
    const auto start = std::chrono::steady_clock::now();
    Seconds elapsed{};
    do {
        for (long i = 0; i < kBatch; ++i)
            body();
        sheets += kBatch;
        elapsed = std::chrono::steady_clock::now() - start;
    } while (elapsed < minTime);
    return static_cast<double>(sheets) / elapsed.count();
}

// Needs at least one value; main refuses fewer than one round. Five rounds give index 2 of the
// sorted copy.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void benchmark(int rounds, Seconds minTime)
{
    TextCells cells;
    ClockRandomSource random;
    Generator generator(cells, random);
    auto genera = [&] {
        // The serial numbers run out after 5461 sheets; a reload of the
        // window starts them again.
        if (generator.seriale > Int16(32000)) {
            // Both counters go back together. The check runs inside the timed body, so every sheet
            // pays for it.
            generator.seriale = 1;
            generator.fogli = 0;
        }
        generator.genera();
    };

    ClockRandomSource floorSource;
    // Summing the draws into a value that is tested at the end keeps the compiler from dropping
    // the floor's work as unused.
    double sink = 0;
    auto floor = [&] {
        for (int draw = 0; draw < 90; ++draw) {
            floorSource.reseedFromClock();
            sink += floorSource.uniform();
        }
    };

    std::vector<double> generaRates, floorRates, ratios;
    for (int round = 0; round < rounds; ++round) {
        generaRates.push_back(sheetsPerSecond(genera, minTime));
        floorRates.push_back(sheetsPerSecond(floor, minTime));
        // Cost is the inverse of rate, so the floor's rate goes on top: 60,000 sheets/s against
        // 30,000 for genera is a cost of 2.00. Both rates come from the same round, so a slow
        // spell of the machine tends to touch both.
        ratios.push_back(floorRates.back() / generaRates.back());
        std::printf("round %d: genera %.0f sheets/s, floor %.0f sheets/s, genera/floor cost %.2f\n",
                    round + 1, generaRates.back(), floorRates.back(), ratios.back());
    }
    std::printf("median: genera %.0f sheets/s (%.2f us/sheet), floor %.0f sheets/s (%.2f us/sheet), "
                "genera costs %.2fx the floor (goal: at most 3x)\n",
                median(generaRates), 1e6 / median(generaRates), median(floorRates), 1e6 / median(floorRates),
                median(ratios));
    if (sink < 0)
        std::printf("%f\n", sink);
}

int usage()
{
    std::fprintf(stderr, "usage: bench_generation [--rounds N] [--print N]\n");
    return 2;
}

// The whole text must be a number: end == text refuses an empty argument, a character left over
// refuses "5x", and negatives are refused too. value is overwritten even when the result is false.
bool parseCount(const char *text, long &value)
{
    char *end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= 0;
}

} // namespace

int main(int argc, char **argv)
{
    long rounds = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        long value = 0;
        if (i + 1 >= argc || !parseCount(argv[i + 1], value))
            return usage();
        ++i;
        // Printing happens as soon as the option is met and ends the program, so a --rounds before
        // it has no effect. A count of 0 is accepted and prints nothing.
        if (arg == "--print") {
            try {
                printSheets(value);
            } catch (const std::exception &e) {
                // Sheets still buffered go out before the message, so the two stay in order when
                // both streams share a terminal.
                std::fflush(stdout);
                std::fprintf(stderr, "bench_generation: %s\n", e.what());
                return 1;
            }
            return 0;
        }
        if (arg != "--rounds" || value < 1)
            return usage();
        rounds = value;
    }
    // Each round measures twice for at least half a second, so the default five rounds take at
    // least five seconds.
    benchmark(static_cast<int>(rounds), Seconds(0.5));
    return 0;
}
