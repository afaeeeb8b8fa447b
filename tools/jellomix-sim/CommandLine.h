// jellomix-sim's command line (docs/scenarios.md): one command and its arguments, read by the
// command-line parser, with the help it generates.
#pragma once

#include "BotPlay.h"
#include "Clip.h"
#include "LevelCheck.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Cordelo::Tools {

enum class SimCommand { Scenario, Play, Replay, Record, Clip, Levels, Funnel };

/// `scenario FILE.json [--expect EXPECTED.json]`
struct ScenarioArguments {
    std::string file;
    /// The expected result to compare with; empty: none.
    std::string expect;
};

/// `play LEVEL [--games N] [--seed S] [--bot greedy|random] [--rest SECONDS]`
struct PlayArguments {
    std::string level;
    /// The games, the seed, the bot and its rest; the level value is filled in by the command.
    PlayOptions play;
};

/// `replay FILE.json [--update]`
struct ReplayArguments {
    std::string file;
    bool update = false;
};

/// `record LEVEL --out FILE.json [--seed S] [--bot greedy|random]`
struct RecordArguments {
    std::string level;
    std::string out;
    std::uint64_t seed = 1;
    BotKind bot = BotKind::Greedy;
};

/// `clip RECORDED.json --out CLIP.json [--move N] [--caption-key KEY] [--caption TEXT] [--check]`:
/// what is given here overrides what the recording asks for.
struct ClipArguments {
    std::string recording;
    std::string out;
    std::optional<int> move;
    std::optional<std::string> captionKey;
    std::optional<std::string> captionText;
    bool check = false;
};

/// `levels [--games N] [--seed S] [--from A] [--to B] [--jobs J] [--table]`
struct LevelsArguments {
    /// The games and the seed; the range and the processes are worked out by the command.
    LevelCheckOptions check;
    /// None: from the first level. None for --to: to the last level there is (at least --from).
    std::optional<int> from;
    std::optional<int> to;
    /// None: one worker process per core.
    std::optional<int> jobs;
    bool table = false;
};

/// `funnel DATA_DIR [--table]`
struct FunnelArguments {
    std::string dataDir;
    bool table = false;
};

/// What a command line asks for: a command with its arguments, the help, or nothing because it is
/// wrong (or empty).
struct SimCommandLine {
    enum class Outcome { Run, Help, Fault, Nothing };
    Outcome outcome = Outcome::Run;
    /// Help, and Nothing: the generated help. Fault: one line naming the command or the option
    /// and the fault, without the program's name.
    std::string message;
    SimCommand command = SimCommand::Scenario;
    ScenarioArguments scenario;
    PlayArguments play;
    ReplayArguments replay;
    RecordArguments record;
    ClipArguments clip;
    LevelsArguments levels;
    FunnelArguments funnel;
};

/// Reads argv[1] to argv[argc - 1]; argv[0] is the program. Nothing is printed.
SimCommandLine ReadSimCommandLine(int argc, const char* const* argv);

} // namespace Cordelo::Tools
