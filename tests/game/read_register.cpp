// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a register of printed cards with the program's own strict reader and
// writes its cards as plain text, one a line: the serial, then the 27 cells
// row by row (0 for an empty cell), the text pdf_cards.py writes and
// the end-to-end tests compare. Every problem the reader finds goes to
// standard error with its line, and then the exit status is 1: a register
// that is not read whole is not read at all.
//   game_read_register [--truncated-end-ok] REGISTER
// With --truncated-end-ok a last line cut short, as a program killed while
// writing leaves it, is allowed when it is the only problem.
#include "game/register.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

int main(int argc, char **argv)
{
    const bool truncatedEndOk = argc == 3 && std::string_view(argv[1]) == "--truncated-end-ok";
    if (argc != 2 && !truncatedEndOk) {
        std::fprintf(stderr, "usage: %s [--truncated-end-ok] REGISTER\n", argv[0]);
        return 2;
    }
    const char *path = argv[argc - 1];
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (!file) {
        std::fprintf(stderr, "%s: cannot read the file\n", path);
        return 1;
    }
    const std::string text = bytes.str();
    const tombola::game::RegisterContents contents = tombola::game::readRegister(text);

    // Only a file that does not end its last line can have that line cut short.
    const bool cutShort = !text.empty() && text.back() != '\n';
    const auto lastLine = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    bool ok = contents.readable;
    for (const tombola::game::ReadProblem &problem : contents.problems) {
        std::fprintf(stderr, "%s:%d: %s\n", path, problem.line, problem.message.c_str());
        const bool allowed
            = truncatedEndOk && cutShort && contents.problems.size() == 1 && problem.line == lastLine;
        ok = ok && allowed;
    }

    for (const tombola::game::Card &card : contents.cards) {
        std::printf("%d", card.serial);
        for (const auto &row : card.cells)
            for (const int cell : row)
                std::printf(" %d", cell);
        std::printf("\n");
    }
    return ok && std::fflush(stdout) == 0 ? 0 : 1;
}
