// vemora-gen: the expansion engine for scripts and pipes. The command line
// becomes the same 64-bit request the window reads from its fields, and goes
// the window's road: checks, narrowing, then the batch.

#include "CliOptions.h"
#include "CommandLine.h"
#include "FileError.h"
#include "OutputFile.h"
#include "ProgressLine.h"
#include "RangeError.h"
#include "StandardOutput.h"
#include "TemplateFile.h"
#include "TemplateLines.h"
#include "Terminal.h"
#include "Usage.h"

#include "expand/Check.h"
#include "expand/Expand.h"
#include "system/CodePage.h"

#include <cstddef>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr const char* Program = "vemora-gen";
constexpr int ExitFileError = 1;
constexpr int ExitUsage = 2; // also a request the engine refuses

// Large enough that a write(2) costs next to nothing per command, small
// enough to stay in the processor's cache while it is filled.
constexpr std::size_t BlockBytes = std::size_t{1} << 16;

template <typename TBlockSink>
void WriteCommands(const TExpandRequest& request, std::string_view lineEnd, TBlockSink blockSink,
                   bool showProgress) {
    if (showProgress) {
        TProgressLine progress;
        ExpandBatchJoined(
            request, lineEnd, BlockBytes, blockSink,
            [&progress](std::int32_t done, std::int32_t total) { progress.Report(done, total); });
    } else {
        ExpandBatchJoined(request, lineEnd, BlockBytes, blockSink);
    }
}

int Run(TCliOptions& options) {
    if (options.TemplateFile) {
        options.Request.Template =
            std::string(WithoutFinalLineEnd(ReadTemplateFile(*options.TemplateFile)));
    } else {
        // The argument is text; the commands are written as the system's
        // tools read them (cmd.exe a batch file in the ANSI code page).
        const TSystemTextResult templ = ToSystemCodePage(*options.TemplateArg);
        if (const auto* error = std::get_if<TUnencodable>(&templ)) {
            PrintErrorLine(std::string(Program) + ": TEMPLATE: " + error->Message());
            return ExitUsage;
        }
        options.Request.Template = std::string(std::get<TSystemText>(templ).Bytes());
    }
    // A multi-line template's lines end as the commands do.
    options.Request.Template = WithLineEnds(options.Request.Template, options.LineEnd);
    const TPrepared prepared = PrepareRequest(options.Request);
    switch (prepared.Stage) {
    case psRefused:
        PrintErrorLine(CheckMessage(prepared.Check));
        return ExitUsage;
    case psValueOverflow:
    case psCountOverflow:
        // Where the window shows the platform's conversion error, a script
        // is told which option to change.
        PrintErrorLine(std::string(Program) + ": " + RangeErrorMessage(options));
        return ExitUsage;
    case psReady:
        break;
    }
    if (options.OutputPath) {
        TOutputFile file(*options.OutputPath);
        WriteCommands(
            prepared.Request, options.LineEnd,
            [&file](std::string_view block) { file.Write(block); }, TProgressLine::Wanted(false));
        file.Commit();
    } else {
        WriteCommands(prepared.Request, options.LineEnd, WriteStandardOutput,
                      TProgressLine::Wanted(true));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = CommandLineArguments(argc, argv);
    std::vector<const char*> argumentTexts;
    for (const std::string& argument : arguments)
        argumentTexts.push_back(argument.c_str());
    TParsedCommandLine parsed =
        ParseCommandLine(static_cast<int>(argumentTexts.size()), argumentTexts.data());
    if (const auto* usage = std::get_if<TUsageError>(&parsed)) {
        PrintErrorLine(std::string(Program) + ": " + usage->Message);
        PrintErrorLine(std::string("Try '") + Program + " --help' for more information.");
        return ExitUsage;
    }
    if (const auto* action = std::get_if<TCliAction>(&parsed)) {
        const std::string text = *action == caShowHelp ? HelpText(Program) : VersionText();
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : ExitFileError;
    }
    try {
        return Run(std::get<TCliOptions>(parsed));
    } catch (const TFileError& error) {
        // A reader that has seen enough (head) is not a failure worth a word.
        if (error.ClosedPipe)
            return ClosedPipeExitStatus();
        PrintErrorLine(std::string(Program) + ": " + error.Message());
        return ExitFileError;
    } catch (const std::bad_alloc&) {
        // The unwinding on the way here has removed any temporary file. The
        // request is fine but cannot run in the memory this process may use.
        // Nothing allocated on the way to the message.
        PrintErrorLine("vemora-gen: out of memory");
        return ExitUsage;
    }
}
