#pragma once

// The floor of a print run into a PDF file: the same pages as the program
// prints (the generator's sheets, the same drawing operations, the same
// compression of each page) written straight into a minimal PDF file, with
// nothing between the sheet and the bytes. Plain C++ and zlib.

#include <cstdint>
#include <string>
#include <vector>

namespace tombola::bench {

// The picture every card shows, as 8-bit RGB rows.
struct LimitPicture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

struct LimitResult
{
    int pages = 0;
    long long bytes = 0;
    bool written = false;
};

// Writes the pages (1 to 5461) into the file; the sheets come from the
// generator with the clock-seeded source, as in the program.
LimitResult writeLimitPdf(const std::string &file, int pages, const LimitPicture &picture);

} // namespace tombola::bench
