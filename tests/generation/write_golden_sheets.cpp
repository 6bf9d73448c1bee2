// Writes the golden file of sheets (tests/generation/golden_sheets.txt) from
// the generator as it stands: run it only when the sheets are meant to change.
//
//   write_golden_sheets > tests/generation/golden_sheets.txt
#include "generation/golden_sheets.h"

#include <iostream>

int main()
{
    std::cout << tombola::test::goldenSheets();
    return std::cout ? 0 : 1;
}
