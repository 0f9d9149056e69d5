#pragma once
// The scripted-run steps of the services: answers to the dialogs that the desktop stand-ins of
// the phone's services would open.
//
//   choose FILE | choose cancel     answers the photo library's image browser that is open, or
//                                   else its next one: FILE is chosen, or the browser cancelled
//   capture FILE | capture cancel   answers the camera's capture that is open, or else its next
//                                   one: FILE's bytes are the photo taken, or the camera closed
//
// FILE is relative to the working folder and must be a file; the step fails otherwise, and where
// the service is no scripted desktop one.

namespace stage {
class ScriptRunner;
}

namespace platform {

struct Services;

void addScriptSteps(stage::ScriptRunner& runner, const Services& services);

} // namespace platform
