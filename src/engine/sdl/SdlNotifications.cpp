/*
 * Turns requests to show or withdraw a message under a tag into libnotify calls made through
 * function pointers looked up at run time. The constructor fills the pointers and starts the
 * library; if either step fails, initialized stays false and the later calls do nothing. The map
 * from tag to notification holds one reference per tag, taken when Show creates the object and
 * given up in Withdraw or the destructor. In a browser build nothing is loaded, so the device
 * stays unavailable.
 */
#include "engine/sdl/SdlNotifications.h"

#include "engine/Log.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace Cordelo::Core::Sdl {

// The few entry points of libnotify and GLib the game uses, as C function pointers.
struct DesktopNotifications::Library {
    void* handle = nullptr;
    // True only once all pointers were found and init succeeded, so it guards the calls through
    // them. The handle can be set while this is false, which is why the destructor tests the two
    // separately.
    bool initialized = false;
    int (*init)(const char*) = nullptr;
    void (*uninit)() = nullptr;
    void* (*create)(const char*, const char*, const char*) = nullptr;
    int (*update)(void*, const char*, const char*, const char*) = nullptr;
    int (*show)(void*, void**) = nullptr;
    int (*close)(void*, void**) = nullptr;
    void (*setTimeout)(void*, int) = nullptr;
    void (*unref)(void*) = nullptr;
    void (*freeError)(void*) = nullptr;
};

namespace {

/// The message of a GError (its third field), freed after reading.
std::string TakeError(DesktopNotifications::Library& library, void* error)
{
    if (!error) {
        return "no reason given";
    }
    // Mirrors GLib's public GError so its headers are not needed; field order and types must
    // match, because the error is read through a cast.
    struct GErrorLayout {
        unsigned domain;
        int code;
        char* message;
    };
    // Copied before the error is freed, since the text belongs to it; a null message becomes an
    // empty string.
    std::string message = static_cast<GErrorLayout*>(error)->message ? static_cast<GErrorLayout*>(error)->message : "";
    if (library.freeError) {
        library.freeError(error);
    }
    return message;
}

// The cast takes its type from the target pointer, so nothing checks it against the real C
// function: the signatures in Library must be kept right by hand.
template <class Function>
bool Resolve(void* handle, const char* name, Function& target)
{
#if defined(__EMSCRIPTEN__)
    (void)handle, (void)name, (void)target;
    return false;
#else
    target = reinterpret_cast<Function>(dlsym(handle, name));
    return target != nullptr;
#endif
}

} // namespace

DesktopNotifications::DesktopNotifications(std::string applicationName, std::string iconPath)
    : library(std::make_unique<Library>()), icon(std::move(iconPath))
{
#if defined(__EMSCRIPTEN__)
    (void)applicationName;
#else
    library->handle = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library->handle) {
        Log::Info("Notifications: libnotify is not installed; the game shows none");
        return;
    }
    // GLib's functions come with libnotify's own dependencies.
    const bool found = Resolve(library->handle, "notify_init", library->init) &&
                       Resolve(library->handle, "notify_uninit", library->uninit) &&
                       Resolve(library->handle, "notify_notification_new", library->create) &&
                       Resolve(library->handle, "notify_notification_update", library->update) &&
                       Resolve(library->handle, "notify_notification_show", library->show) &&
                       Resolve(library->handle, "notify_notification_close", library->close) &&
                       Resolve(library->handle, "notify_notification_set_timeout", library->setTimeout) &&
                       Resolve(library->handle, "g_object_unref", library->unref) &&
                       Resolve(library->handle, "g_error_free", library->freeError);
    // The chain stops at the first name not found and leaves the later pointers null.
    if (!found) {
        Log::Warning("Notifications: this libnotify lacks a function the game needs; the game shows none");
        return;
    }
    library->initialized = library->init(applicationName.c_str()) != 0;
    if (!library->initialized) {
        Log::Warning("Notifications: libnotify could not start; the game shows none");
    }
#endif
}

// The order matters: references are released while the library is still running, then it is shut
// down, and it is unloaded last because the pointers lead into it.
DesktopNotifications::~DesktopNotifications()
{
#if !defined(__EMSCRIPTEN__)
    if (library->initialized) {
        for (auto& [tag, notification] : shown) {
            library->unref(notification);
        }
        library->uninit();
    }
    if (library->handle) {
        dlclose(library->handle);
    }
#endif
}

// Settled in the constructor; a Show that fails later does not change it.
bool DesktopNotifications::IsAvailable() const { return library->initialized; }

bool DesktopNotifications::Show(std::string_view tag, std::string_view title, std::string_view text)
{
    if (!library->initialized) {
        return false;
    }
    // A string_view need not end in a zero byte, which the C functions rely on, hence the copies.
    const std::string summary(title);
    const std::string body(text);
    const char* iconName = icon.empty() ? nullptr : icon.c_str();
    void* notification = nullptr;
    // Showing a tag again updates the notification the service already shows for it.
    if (auto found = shown.find(tag); found != shown.end()) {
        // Updating only changes the object; the show call below sends it. Two calls with the same
        // tag thus use one object and leave one map entry.
        notification = found->second;
        library->update(notification, summary.c_str(), body.c_str(), iconName);
    } else {
        notification = library->create(summary.c_str(), body.c_str(), iconName);
        if (!notification) {
            return false;
        }
        library->setTimeout(notification, -1); // the service's own default
        // Stored before it is shown, so after a failed show the object is kept and the next call
        // with this tag tries it again.
        shown.emplace(std::string(tag), notification);
    }
    void* error = nullptr;
    if (!library->show(notification, &error)) {
        Log::Warning("Notifications: the session's notification service did not take \"" + summary + "\" (" +
                     TakeError(*library, error) + ")");
        return false;
    }
    return true;
}

void DesktopNotifications::Withdraw(std::string_view tag)
{
    const auto found = shown.find(tag);
    if (!library->initialized || found == shown.end()) {
        return;
    }
    void* error = nullptr;
    if (!library->close(found->second, &error)) {
        // Already gone (the player closed it): nothing to do but forget it.
        TakeError(*library, error);
    }
    // Erasing the entry drops only the pointer, so the reference is released first, while the
    // iterator is still valid.
    library->unref(found->second);
    shown.erase(found);
}

} // namespace Cordelo::Core::Sdl
