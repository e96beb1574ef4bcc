#pragma once

// Permissions do not hold for root, and CI runs the tests as root. A test
// that needs a file its user cannot read starts with
//
//     if (OtherUser::ranTestInChild())
//         return;
//
// Run as root, the running test is run again in a child process as the
// unprivileged user 65534 (setpriv), its outcome becomes this test's, and
// the call returns true. Run as anyone else it returns false, and the test
// goes on in this process.
namespace OtherUser {

bool ranTestInChild();

} // namespace OtherUser
