#pragma once

// Whether a session bus can be reached without starting one.
namespace SessionBus {

// Without an address or the per-user socket the bus library would try to
// launch a bus of its own; there is then no desktop to ask.
bool expected();

} // namespace SessionBus
