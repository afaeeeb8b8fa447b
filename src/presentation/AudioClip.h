#pragma once
// Sound clips known by name, with their length read from the file itself (Ogg Vorbis or WAV), so a
// one-shot sound can hand its player back the moment the clip ends without asking the mixer.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Core {

/// A clip of the sound folder: its name ("CandyMatch", played from "Sounds/CandyMatch") and length.
struct AudioClip {
    std::string name;
    double length = 0.0; ///< seconds
    bool operator==(const AudioClip&) const = default;
};

/// Seconds of audio in an Ogg Vorbis stream: the last page's granule position over the sample rate of
/// the identification header. Nothing when the bytes are not a readable Vorbis stream.
std::optional<double> ReadOggVorbisLength(const std::vector<std::uint8_t>& bytes);
/// Seconds of audio in a RIFF WAVE file: the data chunk's size over the format's byte rate.
std::optional<double> ReadWaveLength(const std::vector<std::uint8_t>& bytes);

/// Clips loaded from resources, cached by name; the file is read once per name.
class AudioClipLibrary {
public:
    static AudioClipLibrary& Instance();

    /// The clip at `folder`/`name` ("Sounds" by default). A missing or unreadable file is logged
    /// once with the path and the fault and gives nothing.
    std::optional<AudioClip> Load(std::string_view name, std::string_view folder = "Sounds");
    /// Forgets every cached clip (tests, and after the resource root changes).
    void Clear();

private:
    std::map<std::string, std::optional<AudioClip>, std::less<>> cache; // by path; nothing for a bad file
};

} // namespace Cordelo::Core
