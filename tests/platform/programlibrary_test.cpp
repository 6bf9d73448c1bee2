// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own libraries, loaded by name when first needed.
#include "platform/platform.h"
#include "platform/printsupport.h"
#include "platform/programlibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace tombola {
namespace {

// Gives back the text of the PlatformFailure that the call throws, or an empty string when the
// entry is found, so a lookup that wrongly succeeds shows up in the caller as a text that does not
// match.
std::string failureOf(const std::string &library, const char *entry)
{
    try {
        programLibraryEntry(library, entry);
    } catch (const PlatformFailure &failure) {
        return failure.what();
    }
    return {};
}

TEST(ProgramLibrary, FindsTheEntryOfALibraryOfTheProgram)
{
    // The entry comes back as a bare address; the cast gives it a type to hold and compare, and
    // the function is not called here.
    const auto make = reinterpret_cast<PrintSupport *(*)(Platform *)>(
        programLibraryEntry("tombola_print", "tombola_make_print_support"));
    ASSERT_NE(nullptr, make);
    // Asked again, the same library answers.
    EXPECT_EQ(reinterpret_cast<void *>(make),
              programLibraryEntry("tombola_print", "tombola_make_print_support"));
}

TEST(ProgramLibrary, AMissingLibraryOrEntryIsToldInItalian)
{
    const std::string missing = failureOf("tombola_nessuna", "tombola_make_print_support");
    EXPECT_NE(std::string::npos,
              missing.find("la libreria libtombola_nessuna.so del programma non si carica"))
        << missing;
    // Here the library itself loads and just the entry is absent, which is told as a library of
    // another version.
    EXPECT_EQ("la libreria libtombola_print.so del programma non è di questa versione",
              failureOf("tombola_print", "tombola_make_nothing"));
}

} // namespace
} // namespace tombola
