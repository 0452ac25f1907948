#pragma once

// What the application, the native-messaging host and the extension agree on.

#include <cstddef>
#include <optional>
#include <string>

namespace tolvin::bridge {

// The native-messaging host's registered name (the extension connects to it).
inline constexpr const char* kHostName = "org.tolvin.bridge";
inline constexpr const char* kHostDescription = "Tolvin browser bridge";
inline constexpr const char* kHostExecutable = "tolvin-bridge-host";

// Our extension's id follows from the public key in its manifest.
inline constexpr const char* kExtensionId = "jdokefmjmhbeghjagagabngenjdmdopn";
inline constexpr const char* kExtensionOrigin =
    "chrome-extension://jdokefmjmhbeghjagagabngenjdmdopn/";

inline constexpr int kProtocolVersion = 1;

// The largest message either side accepts, in bytes of payload.
inline constexpr std::size_t kMaxMessageBytes = std::size_t(1) << 20;

// $XDG_RUNTIME_DIR/tolvin, or nothing when the runtime folder is not set to an
// absolute path (then there is no bridge).
std::optional<std::string> socketFolder();
// socketFolder() + "/bridge.sock".
std::optional<std::string> socketPath();

} // namespace tolvin::bridge
