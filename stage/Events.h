#pragma once
// Event kinds, the event record and listener keys of the display tree.

#include <QPointF>
#include <QString>

#include <functional>
#include <string>

namespace stage {

class DisplayObject;

enum class EventType {
    // Pointer events: dispatched to the topmost hit object, then bubbled through its ancestors
    // up to the stage.
    Press,   // pointer goes down over the target
    Release, // pointer goes up over the target
    Click,   // a press and a release over the same target
    Over,    // pointer comes over the target (also when a press first moves the pointer there)
    Out,     // pointer leaves the target
    Move,    // pointer moves over the target
    // Not bubbled; dispatched to the object itself.
    AddedToStage,
    RemovedFromStage,
    // Dispatched to every live object that listens for it, on the stage or not, in the order the
    // objects first listened (the stage is one of them when it listens).
    EnterFrame, // every frame tick, before playing clips advance
    // Dispatched to the stage only.
    Resize,     // the window (screen) changed size
    Swipe,      // a swipe gesture in gesture mode; offsetX/offsetY are -1, 0 or +1
    Activate,   // the application became active
    KeyDown,    // a key was pressed; `key` is its Qt::Key code (the phone's back button is Key_Back)
    // Dispatched to the form component itself, not bubbled: the user changed its selection.
    Change,
};

struct Event {
    EventType type;
    DisplayObject* target = nullptr;        // where the event began
    DisplayObject* currentTarget = nullptr; // whose listener is running
    QPointF stagePos{};                     // pointer events: the pointer in stage units
    int offsetX = 0, offsetY = 0;           // swipe direction
    int key = 0;                            // KeyDown: the key's Qt::Key code
    bool propagationStopped = false;
    void stopPropagation() { propagationStopped = true; }
};

// Identifies a handler: the object that owns it and the handler's name. Two listeners with the
// same key on the same object and event type are one listener.
struct ListenerKey {
    const void* owner = nullptr;
    std::string handler;
    bool operator==(const ListenerKey&) const = default;
};

using Handler = std::function<void(Event&)>;

struct Listener {
    EventType type;
    ListenerKey key;
    Handler handler;
};

} // namespace stage
