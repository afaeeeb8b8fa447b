// The desktop game's command line (docs/command-line.md): the options a run starts with and their
// reader. The browser page takes its few settings from the page's address instead, so the browser
// build holds none of this (nor the parser library behind it).
#pragma once

#include "engine/Platform.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace CLI {
class FormatterBase;
}

namespace Cordelo::App {

/// How a run of the desktop game starts, as the command line asks.
struct Options {
    bool headless = false;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    Core::ScreenSize size{540, 960};
    double headlessSeconds = 5.0;
    std::string scene = "HomeScene";
    std::string screenshot;
    std::string report;
    /// A script of input events played into the scene (docs/command-line.md).
    std::string input;
    double settleSeconds = 3.0;
    bool listScenes = false;
    bool videos = true;
    std::optional<int> level;

    bool operator==(const Options&) const = default;
};

/// What a command line asks for: a run with its options, the help, or nothing because it is wrong.
struct CommandLine {
    enum class Outcome { Run, Help, Fault };
    Outcome outcome = Outcome::Run;
    Options options;
    /// Help: the generated text of every option. Fault: one line naming the option and the fault
    /// (without the program's name), e.g. `--size: expected WIDTHxHEIGHT ..., not "10x"`.
    std::string message;
};

/// Reads argv[1] to argv[argc - 1]; argv[0] is the program. Nothing is printed: the caller shows
/// the help or the fault.
CommandLine ReadCommandLine(int argc, const char* const* argv);

/// The columns of a terminal the help of the game and its tools is written for.
inline constexpr std::size_t HelpColumns = 80;

/// `text` broken at spaces into lines of at most `columns` characters (a longer word keeps a line
/// of its own), joined by newlines; the text's own newlines stay.
std::string WrapHelpText(const std::string& text, std::size_t columns);

/// The help's layout for the game and its tools: descriptions, footers and each option's and
/// command's text wrapped to HelpColumns, an option's continued under the column it starts in.
std::shared_ptr<CLI::FormatterBase> MakeHelpFormatter();

} // namespace Cordelo::App
