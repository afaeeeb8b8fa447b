#pragma once
// What the game asks of the system around it: open an address (a web page, the store page), hand
// a text to the share sheet or the clipboard, and quit. One interface, three implementations: the
// desktop's (engine/sdl), the browser's (engine/web) and a recording one here that headless runs
// and tests use.
//
//   PlatformServices& services = PlatformServices::Instance();
//   if (!services.OpenAddress("market://details?id=...")) { services.OpenAddress(website); }

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Core {

/// Where a shared text went.
enum class ShareOutcome {
    Sheet,     ///< handed to the system's share sheet (the player picks where it goes)
    Clipboard, ///< copied to the clipboard; the game says so
    Failed,    ///< neither was possible (logged)
};

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    /// Opens the address with the program the system has for it (a new tab in the browser).
    /// False when no program takes addresses of that kind, so the caller can fall back.
    virtual bool OpenAddress(std::string_view address) = 0;
    /// Hands the text to the share sheet where the system has one, else to the clipboard.
    virtual ShareOutcome ShareText(std::string_view title, std::string_view text) = 0;
    /// Puts the text on the clipboard; false when there is none.
    virtual bool CopyText(std::string_view text) = 0;
    /// Whether the game may close itself (a page cannot).
    virtual bool CanQuit() const = 0;
    /// Asks the run to end after the current frame; the store is saved on the way out.
    virtual void Quit() = 0;

    /// The services in use: a recording one until the app installs the system's.
    static PlatformServices& Instance();
    /// Installs the system's services; null goes back to a fresh recording one.
    static void Install(std::unique_ptr<PlatformServices> services);
};

/// The scheme of an address in lower case ("https", "market"); empty when it has none. A scheme is
/// a letter followed by letters, digits, '+', '-' or '.', ended by ':'.
std::string AddressScheme(std::string_view address);

/// Remembers every call; a headless run and the tests see what the game asked for. Which schemes
/// it "opens", whether it has a share sheet and whether it may quit are set by the test.
class RecordingPlatformServices final : public PlatformServices {
public:
    struct Shared {
        std::string title;
        std::string text;
        ShareOutcome outcome = ShareOutcome::Clipboard;
    };

    bool OpenAddress(std::string_view address) override;
    ShareOutcome ShareText(std::string_view title, std::string_view text) override;
    bool CopyText(std::string_view text) override;
    bool CanQuit() const override { return quitAllowed; }
    void Quit() override { ++quitRequests; }

    /// Addresses opened, in order (refused ones are not listed).
    std::vector<std::string> opened;
    /// Addresses asked for whose scheme no program took.
    std::vector<std::string> refused;
    std::vector<Shared> shared;
    std::vector<std::string> copied;
    int quitRequests = 0;

    /// Schemes a program on this pretend machine takes; a desktop has a browser, not a store.
    std::vector<std::string> handledSchemes{"http", "https", "mailto"};
    bool hasShareSheet = false;
    bool hasClipboard = true;
    bool quitAllowed = true;
};

} // namespace Cordelo::Core
