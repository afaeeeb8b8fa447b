#pragma once
// The browser around the game (WebAssembly builds only): the frame loop driven by the page's
// animation frames, a persistent folder kept in the browser's storage, the page's visibility, the
// audio context that browsers start suspended, and a small status object the page and its tests
// read (window.jellomix).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Cordelo::Core::Web {

/// Mounts the browser's persistent storage at `folder` and copies what it holds into it; `ready`
/// runs (from a later callback, never before this returns) once the copy has arrived, or has
/// failed (logged) and the folder is empty.
void MountPersistentFolder(const std::string& folder, std::function<void()> ready);
/// Starts copying the persistent folder to the browser's storage. Copies asked for while one runs
/// are merged into one more copy after it.
void FlushPersistentFolder();

/// Calls `frame(seconds since the last frame)` on every animation frame of the page, from now on.
/// Does not return to the caller's caller (the browser owns the loop). The time each call takes
/// and the time between calls are recorded for the page (window.jellomix.frameStats, see
/// WebPlatform.js).
void RunFrameLoop(std::function<void(double)> frame);

/// Calls `changed(visible)` when the page is hidden (another tab, the phone locked) or shown again.
void OnVisibilityChange(std::function<void(bool)> changed);
/// True while the page is shown.
bool IsPageVisible();

/// Browsers start audio suspended until the player touches the page: resumes the audio context at the
/// first touch, click or key, and suspends it while the page is hidden.
void ManageAudioContext();

/// Size of the page's canvas in CSS pixels (the layout size, before the device-pixel ratio).
void CanvasCssSize(int& width, int& height);

/// Sets window.jellomix[key] for the page and its tests (numbers and texts).
void SetStatus(std::string_view key, double value);
void SetStatus(std::string_view key, std::string_view value);
/// Sets window.jellomix[key] to the value of a JSON text (an object, a list, null...).
void SetStatusJson(std::string_view key, std::string_view json);
/// Makes window.jellomix[key] of each of `keys` (separated by commas) a value the page reads
/// when it wants it: the first read after a frame calls `describe`, which sets them (SetStatusJson)
/// between frames, at the state the frame ended with. A page that reads nothing costs the frames
/// nothing; a test that polls pays for each look in its own time, not in the game's frame.
void DescribeStatusOnRead(std::string_view keys, std::function<void()> describe);
/// The value of a parameter of the page's address ("?level=3"), or nothing when it is absent.
std::optional<std::string> PageParameter(std::string_view name);

/// Calls `ready` once the page's offline cache holds a newer build of the game, waiting to take
/// over (at once when it already does). The page never switches by itself.
void OnNewVersionReady(std::function<void()> ready);
/// Lets the waiting build take over and reloads the page into it; nothing without one.
void StartNewVersion();

/// Where a package of files the page does not wait for stands (`later`, `cjk`: NAME.data with the
/// script that unpacks it into the page's files).
enum class Package { OnItsWay, Arrived, Failed };
/// Asks for the package the first time, and again ten seconds after a failed fetch (logged on the
/// page's console in one line, with the file and the fault).
Package PackageState(std::string_view name);

/// Milliseconds since the page's navigation started.
double PageMilliseconds();

} // namespace Cordelo::Core::Web
