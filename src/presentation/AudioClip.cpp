#include "presentation/AudioClip.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <algorithm>
#include <cstring>

namespace Cordelo::Core {

namespace {

std::uint32_t ReadLittle32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

std::uint64_t ReadLittle64(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return std::uint64_t(ReadLittle32(bytes, at)) | std::uint64_t(ReadLittle32(bytes, at + 4)) << 32;
}

bool HasTag(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* tag)
{
    const std::size_t length = std::strlen(tag);
    return at + length <= bytes.size() && std::memcmp(bytes.data() + at, tag, length) == 0;
}

// An Ogg page header is 27 bytes, then one lacing value per segment.
constexpr std::size_t OggPageHeaderSize = 27;

} // namespace

std::optional<double> ReadOggVorbisLength(const std::vector<std::uint8_t>& bytes)
{
    if (!HasTag(bytes, 0, "OggS") || bytes.size() < OggPageHeaderSize) {
        return std::nullopt;
    }
    // The identification header is the first packet of the first page, after its segment table.
    const std::size_t segments = bytes[26];
    const std::size_t packet = OggPageHeaderSize + segments;
    // Packet: type 1, "vorbis", version (4), channels (1), sample rate (4).
    if (!HasTag(bytes, packet, "\x01vorbis") || packet + 16 > bytes.size()) {
        return std::nullopt;
    }
    const std::uint32_t sampleRate = ReadLittle32(bytes, packet + 12);
    if (sampleRate == 0) {
        return std::nullopt;
    }
    // The last page's granule position is the number of samples in the whole stream.
    for (std::size_t at = bytes.size() - OggPageHeaderSize + 1; at-- > 0;) {
        if (bytes[at] == 'O' && HasTag(bytes, at, "OggS")) {
            const std::uint64_t granule = ReadLittle64(bytes, at + 6);
            // All ones marks a page on which no packet ends; such a last page means a cut stream.
            if (granule == ~std::uint64_t(0)) {
                return std::nullopt;
            }
            return double(granule) / double(sampleRate);
        }
    }
    return std::nullopt;
}

std::optional<double> ReadWaveLength(const std::vector<std::uint8_t>& bytes)
{
    if (!HasTag(bytes, 0, "RIFF") || !HasTag(bytes, 8, "WAVE")) {
        return std::nullopt;
    }
    std::uint32_t byteRate = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = ReadLittle32(bytes, at + 4);
        if (HasTag(bytes, at, "fmt ") && size >= 16 && at + 8 + 16 <= bytes.size()) {
            byteRate = ReadLittle32(bytes, at + 8 + 8);
        } else if (HasTag(bytes, at, "data")) {
            if (byteRate == 0) {
                return std::nullopt;
            }
            // A writer that streamed the file may leave the size too large: count what is there.
            const std::size_t available = bytes.size() - (at + 8);
            const std::size_t dataSize = std::min<std::size_t>(size, available);
            return double(dataSize) / double(byteRate);
        }
        // Chunks are padded to an even size.
        at += 8 + std::size_t(size) + (size & 1u);
    }
    return std::nullopt;
}

AudioClipLibrary& AudioClipLibrary::Instance()
{
    static AudioClipLibrary library;
    return library;
}

std::optional<AudioClip> AudioClipLibrary::Load(std::string_view name, std::string_view folder)
{
    std::string path = std::string(folder) + "/" + std::string(name);
    if (auto cached = cache.find(path); cached != cache.end()) {
        return cached->second;
    }
    std::optional<AudioClip> clip;
    if (!Resources::Exists(path)) {
        Log::Warning("Sounds: no clip at \"" + path + "\"");
    } else if (std::optional<std::vector<std::uint8_t>> bytes = Resources::LoadBytes(path)) {
        std::optional<double> length = ReadOggVorbisLength(*bytes);
        if (!length) {
            length = ReadWaveLength(*bytes);
        }
        if (length) {
            clip = AudioClip{std::string(name), *length};
        } else {
            Log::Error("Sounds: \"" + path + "\" is neither an Ogg Vorbis stream nor a WAV file with a length");
        }
    }
    cache.emplace(std::move(path), clip);
    return clip;
}

void AudioClipLibrary::Clear()
{
    cache.clear();
}

} // namespace Cordelo::Core
