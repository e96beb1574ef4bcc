#pragma once

#include <QString>

#include <functional>

// Every test runs in a home of its own: HOME, the XDG folders and the working
// folder point into a fresh temporary folder that is removed afterwards, so no
// test can read or change the real user's notes or settings.
namespace TestEnvironment {

// The temporary HOME of the running test.
QString home();

// A fresh folder inside the test's temporary area, for fixtures.
QString scratch();

// Runs the event loop until `condition` holds or `timeoutMs` passed; returns
// whether it held. Timers, watchers and queued results all need the loop.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);

// Runs the event loop for `ms` milliseconds.
void spin(int ms);

// The folder of the checked-in test data (tests/).
QString dataPath(const QString &relative);

} // namespace TestEnvironment
