#ifndef PANEKIT_PROGRAMS_H
#define PANEKIT_PROGRAMS_H

// The programs the library starts, each by its absolute path: neither PATH
// nor the working folder decides which program runs.
namespace panekit {
namespace programs {

constexpr char PowerOff[] = "/sbin/poweroff";
constexpr char Sync[] = "/bin/sync";
// The boot timing probe.
constexpr char Timestamp[] = "/usr/local/bin/timestamp";

} // namespace programs
} // namespace panekit

#endif
