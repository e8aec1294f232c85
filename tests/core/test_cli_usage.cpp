// What every quillon-cli command owes a script before it does any work:
// --help and --version answered on standard output with exit code 0 by every
// command and by the program itself, and a directory that does not exist
// refused with exit code 2 and a message, before anything is searched or
// written (a search over it would find nothing, and a generated list would
// then replace a good one with an empty one).
#include "clirun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Standard error only, standard output dropped.
TCliRun RunForErrors(const std::string& Arguments)
{
    return RunShellCommand(std::string("'") + QUILLON_CLI_PATH + "' " + Arguments + " 2>&1 >/dev/null");
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using CliUsage = CliTest;

struct THelpCase {
    const char* Arguments;
    const char* UsageStart;  // what the help begins with
    const char* Mentions;    // an option this help must explain
};

const THelpCase HelpCases[] = {
    {"--help", "usage: quillon-cli examine [--decode] [--hash H,...] [--] FILE...\nusage: quillon-cli scan ", "COMMAND --help"},
    {"examine --help", "usage: quillon-cli examine [--decode] [--hash H,...] [--] FILE...\n", "JSON line"},
    {"scan --help", "usage: quillon-cli scan [", "--duplicates M"},
    {"verify --help", "usage: quillon-cli verify --list FILE", "--no-size-check"},
    {"generate --help", "usage: quillon-cli generate --out FILE", "--no-descriptions"},
    {"scan --hash md5 --help", "usage: quillon-cli scan [", "--hash H,..."},
    {"report --help", "usage: quillon-cli report bad|missing|wanted", "--list FILE"},
    // Among other arguments, and where the arguments would be refused.
    {"verify --list x.crc --help /tmp", "usage: quillon-cli verify ", "--kind K"},
    {"report all --help", "usage: quillon-cli report ", "--no-size "},
    {"examine /no/such/file --help", "usage: quillon-cli examine ", "JSON line"},
};

TEST_F(CliUsage, EveryCommandPrintsItsHelpWithTheExitCodes)
{
    for (const THelpCase& help : HelpCases) {
        SCOPED_TRACE(help.Arguments);
        const TCliRun run = RunQuillonCli(help.Arguments);
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Out.rfind(help.UsageStart, 0), 0u) << run.Out;
        EXPECT_NE(run.Out.find(help.Mentions), std::string::npos) << run.Out;
        for (const char* code : {"\nExit codes:\n", "\n  0  every file found is verified and no list line is missing\n",
                                 "\n  1  something needs attention: ", "\n  2  the command could not do its job: "})
            EXPECT_NE(run.Out.find(code), std::string::npos) << code;
        EXPECT_EQ(RunForErrors(help.Arguments).Out, "");
    }
}

TEST_F(CliUsage, EveryCommandPrintsTheProjectVersion)
{
    for (const char* arguments : {"--version", "examine --version", "scan --version /no/such",
                                  "verify --version", "generate --out x --version", "report bad --version"}) {
        SCOPED_TRACE(arguments);
        const TCliRun run = RunQuillonCli(arguments);
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Out, "quillon-cli " QUILLON_VERSION "\n");
    }
}

// After "--" a "--help" is a directory like any other, and without a command
// only the first argument is the program's own.
TEST_F(CliUsage, HelpAfterTheSeparatorOrAfterAnUnknownCommandIsNoRequest)
{
    const TCliRun afterSeparator = RunQuillonCli("scan -- --help");
    EXPECT_EQ(afterSeparator.ExitCode, 2);
    EXPECT_EQ(afterSeparator.Out, "");
    EXPECT_NE(RunForErrors("scan -- --help").Out.find("--help: No such file or directory"), std::string::npos);
    const TCliRun unknown = RunQuillonCli("frobnicate --help");
    EXPECT_EQ(unknown.ExitCode, 2);
    EXPECT_EQ(unknown.Out, "");
}

class CliMissingDirectory : public CliTest {
protected:
    void MakeFiles() override
    {
        CopyImage("testorig.jpg", "tree/a.jpg");
        const TCliRun generated = RunQuillonCli("generate --out '" + List() + "' '" + Tree() + "'");
        ASSERT_EQ(generated.ExitCode, 0);
        list = ReadText(List());
        ASSERT_NE(list.find("a.jpg"), std::string::npos);
    }

    std::string Tree() const { return (root / "tree").string(); }
    std::string List() const { return (root / "list.crc").string(); }

    std::string list;
};

TEST_F(CliMissingDirectory, EveryCommandFailsWithExitTwoAndSaysWhich)
{
    std::ofstream(root / "plain.jpg") << "a file, not a directory";
    const struct {
        const char* Name;  // below root
        const char* Reason;
    } directories[] = {{"gone", "No such file or directory"}, {"plain.jpg", "Not a directory"}};
    const std::string commands[] = {"scan", "verify --list '" + List() + "'", "report bad --list '" + List() + "'",
                                    "generate --out '" + (root / "new.crc").string() + "'"};
    for (const auto& directory : directories) {
        const std::string missing = (root / directory.Name).string();
        for (const std::string& command : commands) {
            const std::string arguments = command + " '" + Tree() + "' '" + missing + "'";
            SCOPED_TRACE(arguments);
            const TCliRun run = RunQuillonCli(arguments);
            EXPECT_EQ(run.ExitCode, 2);
            EXPECT_EQ(run.Out, "");
            EXPECT_EQ(RunForErrors(arguments).Out, "quillon-cli: " + missing + ": " + directory.Reason + "\n");
        }
    }
    EXPECT_FALSE(fs::exists(root / "new.crc"));
}

TEST_F(CliMissingDirectory, GenerateKeepsTheExistingList)
{
    const TCliRun run = RunQuillonCli("generate --out '" + List() + "' '" + (root / "gone").string() + "'");
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(ReadText(List()), list);
}

} // namespace
