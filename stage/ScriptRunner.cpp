/*
 * Runs a text script against a live stage, one step per line: pointer and key input, waits in real
 * time, lookups of parts by name, and snapshots and state dumps written to files. run() hands each
 * line to step(), which parses it and calls the stage, the clock or the renderer. Bad input
 * anywhere below step() throws a StepError, which step() turns into the error text and
 * kScriptError. The run ends at the first failing step, at quit, or once the stage holds an exit
 * code, which then becomes the result. press() and release() share overlayHeld_, so they must be
 * called in pairs.
 */
#include "stage/ScriptRunner.h"

#include "stage/Clock.h"
#include "stage/Container.h"
#include "stage/Dump.h"
#include "stage/Renderer.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QKeySequence>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// A step's complaint; becomes the run's error message with the line named.
struct StepError {
    QString message;
};

double number(const QString& word) {
    bool ok = false;
    const double v = word.toDouble(&ok);
    if (!ok || !std::isfinite(v)) throw StepError{QStringLiteral("\"%1\" is not a number").arg(word)};
    return v;
}

// Reads w[at] and w[at + 1] unchecked, so needArgs must have run first.
QPointF point(const QStringList& w, int at) { return {number(w[at]), number(w[at + 1])}; }

// w[0] is the step's own name, so "tap 10 20" has three words and two arguments.
void needArgs(const QStringList& w, int n, const char* form) {
    if (w.size() - 1 != n) throw StepError{QStringLiteral("%1 takes %2").arg(w[0], QLatin1String(form))};
}

// The walk stops before top, so top's own visibility does not count.
bool shownUnder(const DisplayObject* o, const DisplayObject& top) {
    for (; o && o != &top; o = o->parent())
        if (!o->visible()) return false;
    return true;
}

// Descendants of c named `name`, in drawing order (the last drawn is the topmost).
void collectNamed(const Container& c, const QString& name, std::vector<DisplayObject*>& out) {
    for (const auto& child : c.children()) {
        // A match is still searched below, so a part and its descendant of the same name are both
        // collected, the parent first.
        if (child->name() == name) out.push_back(child.get());
        if (auto* sub = dynamic_cast<const Container*>(child.get())) collectNamed(*sub, name, out);
    }
}

// Matches names[index] at any depth below from, then the next name below that match. If a match
// leads nowhere the next one is tried: with two parts called "panel", "panel.ok" falls back to the
// lower one when the upper holds no "ok".
DisplayObject* findFrom(const DisplayObject& from, const QStringList& names, int index, const DisplayObject& root) {
    auto* c = dynamic_cast<const Container*>(&from);
    if (!c) return nullptr;
    std::vector<DisplayObject*> matches;
    collectNamed(*c, names[index], matches);
    std::reverse(matches.begin(), matches.end()); // topmost first
    // Shown parts come before hidden ones and the stable partition keeps topmost first within each
    // group. A hidden part can thus still be found, after the shown ones have been tried.
    std::stable_partition(matches.begin(), matches.end(),
                          [&](DisplayObject* m) { return shownUnder(m, root); });
    for (DisplayObject* m : matches) {
        if (index + 1 == names.size()) return m;
        if (auto* found = findFrom(*m, names, index + 1, root)) return found;
    }
    return nullptr;
}

// A key by its name (Escape, Back, F1, A); one key without modifiers.
int keyNamed(const QString& name) {
    // "Ctrl+A" parses as one key with a modifier and "A, B" as two keys; both are refused below,
    // as is a name Qt does not know.
    const QKeySequence seq = QKeySequence::fromString(name, QKeySequence::PortableText);
    const int key = seq.count() == 1 ? seq[0].key() : 0;
    if (seq.count() != 1 || seq[0].keyboardModifiers() != Qt::NoModifier || key == 0 || key == Qt::Key_unknown)
        throw StepError{QStringLiteral("key takes the name of one key, such as Escape or Back, not %1").arg(name)};
    return key;
}

// A failed mkpath is not reported here; the caller's write to the file then fails and names it.
void makeParent(const QString& file) {
    const QString dir = QFileInfo(file).absolutePath();
    QDir().mkpath(dir);
}

} // namespace

ScriptRunner::ScriptRunner(Runtime& runtime, DisplayObjectPtr root)
    : runtime_(runtime), root_(std::move(root)), renderer_(std::make_unique<Renderer>()) {}

ScriptRunner::~ScriptRunner() = default;

bool ScriptRunner::exited() const { return runtime_.stage().exitCode().has_value(); }

void ScriptRunner::press(QPointF p) {
    Stage& stage = runtime_.stage();
    const QRect screen(QPoint(0, 0), stage.screenSize());
    // The overlay is asked first, in screen pixels, while p is in stage units. With an origin of
    // (100, 0) and a scale of 2, p (10, 20) becomes (120, 40).
    if (overlayTap_ && overlayTap_(stage.stageOrigin() + p * stage.scale(), screen)) {
        overlayHeld_ = true;
        return;
    }
    stage.pointerDown(p);
}

void ScriptRunner::release(QPointF p) {
    // The stage never got the press that the overlay took, so it must not get its release either.
    if (overlayHeld_) {
        overlayHeld_ = false;
        return;
    }
    runtime_.stage().pointerUp(p);
}

// Advances the runtime's clock in step with real time for ms. The event loop runs meanwhile, so Qt
// events are handled during a wait; an exit code on the stage ends it early.
void ScriptRunner::runFor(Runtime& runtime, double ms) {
    if (ms <= 0) return;
    QEventLoop loop;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(1);
    QElapsedTimer real;
    real.start();
    double done = 0;
    auto catchUp = [&] {
        // Capped at ms, so a late beat cannot advance the clock beyond the time asked for.
        const double target = std::min(ms, double(real.nsecsElapsed()) / 1e6);
        while (done < target && !runtime.stage().exitCode()) {
            const double frame = 1000.0 / runtime.clock().frameRate();
            // Lost time is made up in steps of at most one frame. At 50 frames a second, a lag of
            // 50 ms runs as 20, 20 and 10.
            const double stepMs = std::min(target - done, frame);
            runtime.advance(stepMs);
            done += stepMs;
        }
        if (done >= ms || runtime.stage().exitCode()) loop.quit();
    };
    QObject::connect(&beat, &QTimer::timeout, &loop, catchUp);
    beat.start();
    loop.exec();
}

DisplayObject* ScriptRunner::findPath(const DisplayObject& root, const QString& path) {
    const QStringList names = path.split(QLatin1Char('.'));
    // An empty name, as in "a..b" or an empty path, finds nothing.
    if (names.contains(QString())) return nullptr;
    return findFrom(root, names, 0, root);
}

int ScriptRunner::runFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error_ = QStringLiteral("cannot read the script %1").arg(path);
        return kScriptError;
    }
    return run(QString::fromUtf8(f.readAll()), path);
}

int ScriptRunner::run(const QString& script, const QString& sourceName) {
    error_.clear();
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        bool quit = false;
        const int code = step(lines[i], i + 1, sourceName, quit);
        if (code != 0) return code;
        // The exit code is looked at after each step, so lines after the one that ended the
        // application do not run.
        if (quit || exited()) break;
    }
    return runtime_.stage().exitCode().value_or(0);
}

int ScriptRunner::step(const QString& rawLine, int lineNo, const QString& sourceName, bool& quit) {
    QString line = rawLine;
    // Everything from the first # is dropped, even inside a file name. Trimming next also removes
    // the carriage return of a line ending in CR LF.
    if (const int hash = line.indexOf(QLatin1Char('#')); hash >= 0) line.truncate(hash);
    line = line.trimmed();
    if (line.isEmpty()) return 0;
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QStringList w = line.split(space);
    const QString& op = w[0];
    // File and path arguments are the rest of the line, so they may hold spaces.
    const QString rest = line.mid(op.size()).trimmed();
    Stage& stage = runtime_.stage();
    try {
        if (op == QLatin1String("wait")) {
            needArgs(w, 1, "MS");
            const double ms = number(w[1]);
            if (ms < 0) throw StepError{QStringLiteral("wait takes a time of at least 0")};
            runFor(runtime_, ms);
        } else if (op == QLatin1String("tap")) {
            needArgs(w, 2, "X Y");
            const QPointF p = point(w, 1);
            press(p);
            release(p);
        } else if (op == QLatin1String("press")) {
            needArgs(w, 2, "X Y");
            press(point(w, 1));
        } else if (op == QLatin1String("move")) {
            needArgs(w, 2, "X Y");
            stage.pointerMove(point(w, 1));
        } else if (op == QLatin1String("release")) {
            needArgs(w, 2, "X Y");
            release(point(w, 1));
        } else if (op == QLatin1String("drag")) {
            needArgs(w, 5, "X1 Y1 X2 Y2 MS");
            const QPointF a = point(w, 1), b = point(w, 3);
            const double ms = number(w[5]);
            if (ms < 0) throw StepError{QStringLiteral("drag takes a time of at least 0")};
            press(a);
            // At 30 frames a second, 100 ms gives 3 moves, at 1/3, 2/3 and the full way. At least
            // one move is made, so a drag of 0 ms still reaches its end point.
            const int frames = std::max(1, int(std::lround(ms * runtime_.clock().frameRate() / 1000)));
            for (int i = 1; i <= frames && !exited(); ++i) {
                runFor(runtime_, ms / frames);
                stage.pointerMove(a + (b - a) * (double(i) / frames));
            }
            if (!exited()) release(b);
        } else if (op == QLatin1String("tapname")) {
            if (rest.isEmpty()) throw StepError{QStringLiteral("tapname takes PATH")};
            DisplayObject* part = root_ ? findPath(*root_, rest) : nullptr;
            if (!part) throw StepError{QStringLiteral("tapname %1 finds nothing").arg(rest)};
            const QRectF box = part->bounds(nullptr);
            // A part with empty bounds has no centre to press, so its own origin is used.
            const QPointF p = box.isEmpty() ? part->localToStage({0, 0}) : box.center();
            press(p);
            release(p);
        } else if (op == QLatin1String("swipe")) {
            needArgs(w, 1, "left, right, up or down");
            const QString& d = w[1];
            if (d == QLatin1String("left")) stage.swipe(-1, 0);
            else if (d == QLatin1String("right")) stage.swipe(1, 0);
            else if (d == QLatin1String("up")) stage.swipe(0, -1);
            else if (d == QLatin1String("down")) stage.swipe(0, 1);
            else throw StepError{QStringLiteral("swipe takes left, right, up or down, not %1").arg(d)};
        } else if (op == QLatin1String("activate")) {
            needArgs(w, 0, "nothing");
            // A set activation_ replaces the stage's own activation, so it must call that itself
            // if both are wanted.
            if (activation_) activation_();
            else stage.activate();
        } else if (op == QLatin1String("key")) {
            needArgs(w, 1, "NAME");
            stage.keyDown(keyNamed(w[1]));
        } else if (op == QLatin1String("resize")) {
            needArgs(w, 2, "W H");
            const double width = number(w[1]), height = number(w[2]);
            // Checked before the conversion to int, which drops fractions: 640.9 becomes 640.
            if (width < 1 || height < 1 || width > 16384 || height > 16384)
                throw StepError{QStringLiteral("resize takes a size of 1 to 16384 pixels")};
            stage.setScreenSize(QSize(int(width), int(height)));
        } else if (op == QLatin1String("snapshot")) {
            if (rest.isEmpty()) throw StepError{QStringLiteral("snapshot takes FILE.png")};
            QImage image = renderer_->renderStage(stage);
            if (overlay_) {
                // The painter's scope ends before the image is saved, as painting must be finished
                // by then.
                QPainter painter(&image);
                overlay_(painter, image.rect());
            }
            makeParent(rest);
            if (!image.save(rest, "PNG")) throw StepError{QStringLiteral("cannot write %1").arg(rest)};
        } else if (op == QLatin1String("dump")) {
            if (rest.isEmpty()) throw StepError{QStringLiteral("dump takes FILE.json")};
            const QJsonObject services = servicesDump_ ? servicesDump_() : QJsonObject{};
            const QByteArray json = QJsonDocument(dumpRun(runtime_, root_.get(), services)).toJson(QJsonDocument::Indented);
            makeParent(rest);
            // QSaveFile puts the new content in place at commit(), so a failed write leaves an
            // earlier dump whole.
            QSaveFile f(rest);
            if (!f.open(QIODevice::WriteOnly) || f.write(json) != json.size() || !f.commit())
                throw StepError{QStringLiteral("cannot write %1").arg(rest)};
        } else if (op == QLatin1String("quit")) {
            needArgs(w, 0, "nothing");
            // Ends the run without an error; the result is still the stage's exit code if it has
            // one, else 0.
            quit = true;
        } else if (const auto own = steps_.find(op); own != steps_.end()) {
            if (const QString complaint = own->second(rest); !complaint.isEmpty()) throw StepError{complaint};
        } else {
            throw StepError{QStringLiteral("unknown step \"%1\"").arg(op)};
        }
    } catch (const StepError& e) {
        error_ = QStringLiteral("script %1 line %2: %3").arg(sourceName).arg(lineNo).arg(e.message);
        return kScriptError;
    }
    return 0;
}

} // namespace stage
