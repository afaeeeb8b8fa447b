#include "engine/sdl/SdlStartTimes.h"

#include <cstdio>
#include <sstream>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace Cordelo::Core::Sdl {

namespace {

double MonotonicMilliseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1.0e6;
}

#ifdef __linux__
/// The process's start on the boot-time clock (field 22 of /proc/self/stat, in clock ticks since
/// boot), or a negative number when it cannot be read. Only Linux tells (the browser has no such
/// file): elsewhere the start counts from the first static set-up.
double ProcessStartBootMilliseconds()
{
    std::FILE* file = std::fopen("/proc/self/stat", "r");
    if (!file) {
        return -1.0;
    }
    char buffer[1024];
    const std::size_t length = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    buffer[length] = '\0';
    // The command name (field 2) is in parentheses and may hold spaces: count from the last ')'.
    std::string text(buffer, length);
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return -1.0;
    }
    // After it, the fields from the third on, one a word; the start time is the 22nd.
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    for (int number = 3; number < 22 && fields >> field; ++number) {
    }
    unsigned long long ticks = 0;
    if (!(fields >> ticks)) {
        return -1.0;
    }
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (ticksPerSecond <= 0) {
        return -1.0;
    }
    return double(ticks) * 1000.0 / double(ticksPerSecond);
}
#endif

struct StartState {
    /// The program's first static set-up, on the monotonic clock.
    double setUpMilliseconds = MonotonicMilliseconds(CLOCK_MONOTONIC);
    /// How long the process had run by then: the libraries' loading and the system's start.
    double beforeSetUpMilliseconds = 0.0;
    std::vector<std::pair<std::string, double>> steps;

    StartState()
    {
#ifdef __linux__
        const double started = ProcessStartBootMilliseconds();
        if (started >= 0.0) {
            const double sinceStart = MonotonicMilliseconds(CLOCK_BOOTTIME) - started;
            // A clock that disagrees (a start time from another namespace) gives no lead.
            if (sinceStart >= 0.0 && sinceStart < 60000.0) {
                beforeSetUpMilliseconds = sinceStart;
            }
        }
#endif
    }
};

StartState& State()
{
    static StartState state;
    return state;
}

// Read before main, so the clock starts as close to the process's own start as it can.
[[maybe_unused]] const StartState& earlyStart = State();

} // namespace

double MillisecondsSinceProcessStart()
{
    const StartState& state = State();
    return state.beforeSetUpMilliseconds + MonotonicMilliseconds(CLOCK_MONOTONIC) - state.setUpMilliseconds;
}

void MarkStartStep(std::string_view step)
{
    State().steps.emplace_back(std::string(step), MillisecondsSinceProcessStart());
}

std::string DescribeStartSteps()
{
    std::string text;
    for (const auto& [step, milliseconds] : State().steps) {
        if (!text.empty()) {
            text += ", ";
        }
        text += step + " " + std::to_string(int(milliseconds + 0.5));
    }
    return text;
}

} // namespace Cordelo::Core::Sdl
