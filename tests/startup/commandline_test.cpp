// The command line, read before Qt starts.
#include "startup/commandline.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tombola {
namespace {

using Action = CommandLine::Action;

struct Case
{
    // As given after the program's name, which is not among them.
    std::vector<std::string> arguments;
    Action action;
    // The exact text expected, empty unless the action is Wrong.
    std::string problem;
};

TEST(CommandLine, ReadsTheProgramsOptionsAndPassesQtsOver)
{
    // An option of Qt's that takes a value swallows the next argument whatever it looks like:
    // after -name, --tabellone is a name and opens no board. With an equals sign the value is
    // already there, even if empty, so after "-platform=" the -help is read on its own and
    // refused, as help is spelled -h or --help.
    const std::vector<Case> cases = {
        {{}, Action::Program, ""},
        {{"--tabellone"}, Action::Board, ""},
        {{"--tabellone", "--tabellone"}, Action::Board, ""},
        {{"--help"}, Action::Help, ""},
        {{"-h"}, Action::Help, ""},
        {{"--version"}, Action::Version, ""},
        // The first of --help and --version answers; nothing after is read.
        {{"--tabellone", "--version", "--nonsense"}, Action::Version, ""},
        {{"--help", "--version"}, Action::Help, ""},
        // Qt's options, with their values, are Qt's.
        {{"-platform", "offscreen", "--tabellone"}, Action::Board, ""},
        {{"--platform", "xcb"}, Action::Program, ""},
        {{"-style=fusion", "-reverse", "-display", ":1"}, Action::Program, ""},
        {{"-name", "--tabellone"}, Action::Program, ""},
        // What nobody knows.
        {{"--tabelone"}, Action::Wrong, "argomento sconosciuto: --tabelone"},
        {{"--tabellone", "%U"}, Action::Wrong, "argomento sconosciuto: %U"},
        {{"-x"}, Action::Wrong, "argomento sconosciuto: -x"},
        {{"file.csv"}, Action::Wrong, "argomento sconosciuto: file.csv"},
        {{"-"}, Action::Wrong, "argomento sconosciuto: -"},
        {{"--"}, Action::Wrong, "argomento sconosciuto: --"},
        {{"--version=2"}, Action::Wrong, "argomento sconosciuto: --version=2"},
        {{"-platform=", "-help"}, Action::Wrong, "argomento sconosciuto: -help"},
        {{""}, Action::Wrong, "argomento sconosciuto: "},
        {{"-style"}, Action::Wrong, "manca il valore di -style"},
    };
    for (const Case &c : cases) {
        // The brackets make an empty argument visible in a failure message, as [].
        std::string shown;
        for (const std::string &argument : c.arguments)
            shown += "[" + argument + "]";
        const CommandLine command = readCommandLine(c.arguments);
        EXPECT_EQ(command.action, c.action) << shown;
        EXPECT_EQ(command.problem, c.problem) << shown;
    }
}

// What answerCommandLine writes, read back from two scratch files.
struct Answer
{
    // What answerCommandLine returned: 0 when answered, 1 when the answer could not be written, 2
    // for a wrong argument.
    int code;
    std::string out;
    std::string err;
};

// Reads a scratch file from its start. The rewind is also what C requires between writing to a
// stream and reading from it.
std::string contents(std::FILE *file)
{
    std::rewind(file);
    std::string text;
    char buffer[256];
    // Ends at the first read that yields nothing: 300 bytes come as 256, then 44, then 0.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    return text;
}

// Reads and answers the arguments as one step. A stream passed as out replaces the scratch file
// and is not read back, so Answer::out stays empty; the caller still owns and closes it.
Answer answer(const std::vector<std::string> &arguments, std::FILE *out = nullptr)
{
    // tmpfile() files are deleted when closed, so nothing is left behind on any way out.
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> ownOut(std::tmpfile(), &std::fclose);
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> err(std::tmpfile(), &std::fclose);
    const int code = answerCommandLine(readCommandLine(arguments), out ? out : ownOut.get(), err.get());
    return {code, out ? std::string() : contents(ownOut.get()), contents(err.get())};
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput)
{
    const Answer help = answer({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out, usageText());
    EXPECT_EQ(help.err, "");
    // rfind with position 0 can match at the very start alone, which makes it a test for a prefix.
    EXPECT_EQ(help.out.rfind("Uso: tombola ", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--tabellone"), std::string::npos);
    EXPECT_NE(help.out.find("--version"), std::string::npos);

    const Answer version = answer({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.out.rfind("tombola " TOMBOLA_TEST_VERSION "\n", 0), 0u) << version.out;
    EXPECT_NE(version.out.find("GNU GPL versione 3 o successiva"), std::string::npos) << version.out;
}

TEST(CommandLine, AWrongArgumentGetsTheUsageOnStandardErrorAndExitCodeTwo)
{
    // The valid option in front does not soften the error, and standard output stays empty, so a
    // script reading it never takes the usage for an answer.
    const Answer wrong = answer({"--tabellone", "--nonsense"});
    EXPECT_EQ(wrong.code, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err, "tombola: argomento sconosciuto: --nonsense\n\n" + usageText());
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenFails)
{
    // On Linux, writes to /dev/full fail as on a full disk. Output is buffered, so the error may
    // not show until the stream is flushed; exit code 1 depends on its being noticed by then.
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> full(std::fopen("/dev/full", "w"), &std::fclose);
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    const Answer help = answer({"--help"}, full.get());
    EXPECT_EQ(help.code, 1);
    EXPECT_EQ(help.err.rfind("tombola: impossibile scrivere la risposta", 0), 0u) << help.err;
}

} // namespace
} // namespace tombola
