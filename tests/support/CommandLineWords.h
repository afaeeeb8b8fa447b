#pragma once
// The words of a command line under test as one text, for the message of a failed case.

#include <string>
#include <vector>

namespace Cordelo::Testing {

/// The arguments joined by spaces, as they would be typed.
inline std::string JoinedArguments(const std::vector<const char*>& arguments)
{
    std::string text;
    for (const char* argument : arguments) {
        text += (text.empty() ? "" : " ") + std::string(argument);
    }
    return text;
}

} // namespace Cordelo::Testing
