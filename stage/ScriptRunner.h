#pragma once
// Scripted runs: the app driven off-screen by a script of steps, one a line ('#' starts a
// comment). Points are in stage units.
//
//   wait MS                 run the app for MS ms of real time
//   tap X Y                 press and release there (the pointer first moves there)
//   press X Y | move X Y | release X Y
//   drag X1 Y1 X2 Y2 MS     press, move on every frame for MS, release
//   tapname PATH            tap the centre of the part found by PATH (dot-separated names, each
//                           looked up among the descendants of the one before, from the root
//                           clip; the topmost visible match first)
//   swipe left|right|up|down
//   activate
//   key NAME                a key press, by its name as Qt writes it (Escape, Back, Left, A, ...);
//                           Escape and Back are the system's back action
//   resize W H              the screen in pixels
//   snapshot FILE.png       the screen as it is shown
//   dump FILE.json          the display tree (see Dump.h)
//   quit
//
// Steps of the services (such as answers to the dialogs a phone service opens) are added by the
// app with addStep.
//
// The run ends with the app's exit code (0 unless the app asked for another, which also ends
// the run at once). An unknown step, a step with bad arguments, a tapname that finds nothing or
// a snapshot or dump that cannot be written ends it with code 2 and a message naming the line.

#include "stage/DisplayObject.h"

#include <QJsonObject>
#include <QString>
#include <QRect>

#include <functional>
#include <map>
#include <memory>

class QPainter;

namespace stage {

class Runtime;
class Renderer;

class ScriptRunner {
public:
    static constexpr int kScriptError = 2;

    ScriptRunner(Runtime& runtime, DisplayObjectPtr root);
    ~ScriptRunner();

    // What a dump writes under "services" (empty when not set).
    void setServicesDump(std::function<QJsonObject()> f) { servicesDump_ = std::move(f); }
    // Drawn over the stage in snapshots, as the host window draws it over the stage (the adverts'
    // stand-in); given the screen's rectangle in pixels.
    void setOverlayPainter(std::function<void(QPainter&, const QRect&)> f) { overlay_ = std::move(f); }
    // Offered each press first, in screen pixels, as the host window offers it; true when the
    // overlay took it (the stage then hears neither the press nor its release).
    void setOverlayTap(std::function<bool(QPointF, const QRect&)> f) { overlayTap_ = std::move(f); }

    // What the `activate` step does (default: the stage's Activate notice).
    void setActivation(std::function<void()> f) { activation_ = std::move(f); }

    // A step of its own: `name REST`, where REST is the rest of the line, trimmed. The step
    // returns the empty text, or a complaint that ends the run with kScriptError.
    void addStep(const QString& name, std::function<QString(const QString& rest)> step) {
        steps_[name] = std::move(step);
    }

    int runFile(const QString& path);
    int run(const QString& script, const QString& sourceName);
    // The message of the step that ended the run with kScriptError.
    const QString& error() const { return error_; }

    // Runs the app for ms of real time: Qt events are handled (downloads and reads complete) and
    // the runtime's clock follows real time in steps of at most one frame. Returns early when
    // the app asks to exit.
    static void runFor(Runtime& runtime, double ms);

    // The part that PATH names under root, or null.
    static DisplayObject* findPath(const DisplayObject& root, const QString& path);

private:
    int step(const QString& line, int lineNo, const QString& sourceName, bool& quit);
    bool exited() const;
    void press(QPointF p);
    void release(QPointF p);

    Runtime& runtime_;
    DisplayObjectPtr root_;
    std::unique_ptr<Renderer> renderer_;
    std::function<QJsonObject()> servicesDump_;
    std::function<void(QPainter&, const QRect&)> overlay_;
    std::function<bool(QPointF, const QRect&)> overlayTap_;
    std::function<void()> activation_;
    std::map<QString, std::function<QString(const QString&)>> steps_;
    bool overlayHeld_ = false; // the overlay took the press that is down
    QString error_;
};

} // namespace stage
