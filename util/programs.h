#ifndef PANEKIT_PROGRAMS_H
#define PANEKIT_PROGRAMS_H

// The programs the library starts, each by its absolute path: neither PATH
// nor the working folder decides which program runs. The download agent
// "downloadclient" alone is found on the search path, as the unit installs it.
namespace panekit {
namespace programs {

constexpr char PowerOff[] = "/sbin/poweroff";
constexpr char Sync[] = "/bin/sync";
// The mount table and the free space of the update media.
constexpr char Mount[] = "/bin/mount";
constexpr char Df[] = "/bin/df";
// The network probe of the OTA list.
constexpr char Ping[] = "/bin/ping";
// The boot timing probe.
constexpr char Timestamp[] = "/usr/local/bin/timestamp";

} // namespace programs
} // namespace panekit

#endif
