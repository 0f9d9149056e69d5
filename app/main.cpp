// dugby-fixt: the app entry. Starts the services and the stage runtime, loads the art, puts the
// root clip on the stage, and either opens the host window or runs off-screen (from a script).
#include "app/Classes.h"
#include "platform/Adverts.h"
#include "platform/DesktopHttp.h"
#include "platform/DesktopServices.h"
#include "platform/DesktopStorage.h"
#include "platform/DesktopWebViews.h"
#include "platform/Dump.h"
#include "platform/Fontconfig.h"
#include "platform/Later.h"
#include "platform/LifeCycle.h"
#include "platform/ScriptSteps.h"
#include "platform/WebViews.h"
#include "shell/RootTimeline.h"
#include "shell/StoredFiles.h"
#include "shell/TeamData.h"
#include "stage/Clock.h"
#include "stage/HostWindow.h"
#include "stage/Renderer.h"
#include "stage/Runtime.h"
#include "stage/ScriptRunner.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"

#include <QApplication>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <ctime>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include <sched.h>
#include <unistd.h>

namespace {

// The symbol the app starts with: the root timeline, whose frames are the pages.
const QString kRootSymbol = shell::RootTimeline::kSymbol;

const char* kUsage =
    "usage: dugby-fixt [options]\n"
    "  --app-folder DIR          the shipped app files (settings.xml, defaultView.xml)\n"
    "  --storage DIR             the writable storage folder\n"
    "  --photo-folder DIR        the photo library (default: Dugby Fixt in the Pictures folder)\n"
    "  --content-server URL      the content server\n"
    "  --standings-service URL   the standings service\n"
    "  --weather-service URL     the weather service\n"
    "  --screen WxH              the screen in pixels (default 640x1136)\n"
    "  --art DIR                 an art folder in place of the built-in one (also DUGBY_ART)\n"
    "  --offscreen               run without a window\n"
    "  --script FILE             run off-screen, driven by the steps in FILE\n";

struct Options {
    QSize screen{640, 1136};
    QString art;
    bool offscreen = false;
    QString script;
};

// The options read here; the folder and server options are the services' (they read the same
// argument list) and are only checked for a value.
bool parse(const QStringList& args, Options& o, QString& error) {
    static const QStringList serviceOptions = {"--app-folder", "--storage", "--photo-folder", "--content-server",
                                               "--standings-service", "--weather-service"};
    for (int i = 1; i < args.size(); ++i) {
        QString option = args[i];
        std::optional<QString> inlineValue;
        if (const int eq = option.indexOf('='); option.startsWith("--") && eq > 0) {
            inlineValue = option.mid(eq + 1);
            option.truncate(eq);
        }
        auto value = [&]() -> std::optional<QString> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        if (option == "--offscreen" && !inlineValue) {
            o.offscreen = true;
        } else if (option == "--help" || option == "-h") {
            error.clear();
            return false;
        } else if (serviceOptions.contains(option) || option == "--screen" || option == "--script" || option == "--art") {
            const auto v = value();
            if (!v || v->isEmpty()) {
                error = QStringLiteral("%1 needs a value").arg(option);
                return false;
            }
            if (option == "--screen") {
                static const QRegularExpression form(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
                const auto m = form.match(*v);
                const int w = m.captured(1).toInt(), h = m.captured(2).toInt();
                if (!m.hasMatch() || w < 1 || h < 1 || w > 16384 || h > 16384) {
                    error = QStringLiteral("--screen takes WxH in pixels, such as 640x1136");
                    return false;
                }
                o.screen = QSize(w, h);
            } else if (option == "--script") {
                o.script = *v;
                o.offscreen = true;
            } else if (option == "--art") {
                o.art = *v;
            }
        } else {
            error = QStringLiteral("unknown option %1").arg(args[i]);
            return false;
        }
    }
    return true;
}

// Fontconfig's start (reading its configuration and the font caches, about a fifth of a start's
// work) would otherwise fall into the first text layout of the first frame. Fontconfig itself is
// started on a thread of its own at the launch, before Qt's, which finds it started (the app's
// configuration, platform/Fontconfig.h, read once); Qt's font database is filled on a second
// thread as soon as the application exists. Both run while the art and the start page are made;
// the font database is guarded by Qt's lock, so a text laid out meanwhile waits for it.
std::shared_future<void> startFontconfig() {
    return std::async(std::launch::async, [] { platform::startFontconfig(); }).share();
}

struct FontStart {
    explicit FontStart(std::shared_future<void> fontconfig)
        : worker([fontconfig = std::move(fontconfig)] {
              fontconfig.wait();
              QFontDatabase::families();
          }) {}
    ~FontStart() { worker.join(); }
    std::thread worker;
};

// The first use of a thread-local with a destructor registers it under the dynamic loader's
// lock, which the network module's loading on its own thread holds for milliseconds just when
// the first steps of the start (the script's first line, split by a regular expression) run:
// the main thread's own are made here, before that thread exists. (The team data file's kept
// documents are made by its preload.)
void makeThreadLocals() {
    static const QRegularExpression any(QStringLiteral("."));
    (void)any.match(QStringLiteral("-")); // Qt's matching stack for compiled expressions
}

// The helper threads just made are queued on this thread's processor, and at its next tick the
// first of them took it from this thread for a whole tick (about 4 ms, in three of four
// launches), while other processors stood idle. This thread moves on instead, once, and may run
// anywhere again at once.
void leaveHelpersProcessor() {
    cpu_set_t all;
    if (sched_getaffinity(0, sizeof all, &all) != 0) return;
    cpu_set_t others = all;
    const int here = sched_getcpu();
    if (here < 0 || !CPU_ISSET(here, &others)) return;
    CPU_CLR(here, &others);
    if (CPU_COUNT(&others) == 0) return;
    if (sched_setaffinity(0, sizeof others, &others) == 0) sched_setaffinity(0, sizeof all, &all);
}

// A scripted `activate` stands for the application becoming active: the stage's notice and the
// life cycle's listeners, as the real notice gives both.
struct ActivationNotice : platform::LifeCycle {
    static void tell(platform::LifeCycle& l) { (l.*(&ActivationNotice::notifyActivated))(); }
};

// Milliseconds since the process started, to the kernel's clock tick (field 22 of
// /proc/self/stat, counted after the command name's closing parenthesis).
double msSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    const std::string s((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream rest(s.substr(s.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && rest >> field; ++i) {
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (double(now.tv_sec) + now.tv_nsec / 1e9 - std::stod(field) / double(sysconf(_SC_CLK_TCK))) * 1000;
}

// DUGBY_REPORT_FIRST_FRAME (the cold-start benchmark): the off-screen run draws the first frame
// of the start page when the host window would show it: once the root has stopped on the page
// and the completions queued by then (the page's reads and fills) have run, at the latest on the
// next frame tick; it prints the time since the process started.
std::unique_ptr<QTimer> reportFirstFrame(stage::Runtime& runtime, const stage::Clip& root) {
    auto timer = std::make_unique<QTimer>();
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(1);
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [&runtime, &root, t = timer.get(), stoppedAt = -1]() mutable {
        if (root.isPlaying() || root.currentFrame() == 0) return;
        if (stoppedAt < 0) stoppedAt = runtime.clock().ticks();
        if (runtime.clock().ticks() == stoppedAt && platform::laterPending()) return;
        stage::Renderer().renderStage(runtime.stage());
        std::cout << "dugby-fixt: first frame of the start page drawn " << msSinceProcessStart()
                  << " ms after the process started" << std::endl;
        t->stop();
    });
    timer->start();
    return timer;
}

} // namespace

int main(int argc, char** argv) {
    // Qt takes the first thread that asks for its thread data as the main thread; this one must
    // ask before the start's helper threads are made, or one of them could be taken instead.
    QThread::currentThread();
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    Options options;
    QString error;
    if (!parse(args, options, error)) {
        if (!error.isEmpty()) std::cerr << "dugby-fixt: " << error.toStdString() << "\n";
        std::cerr << kUsage;
        return error.isEmpty() ? 0 : 2;
    }
    if (options.offscreen) qputenv("QT_QPA_PLATFORM", "offscreen");

    // What the start waits for is begun first, each on a thread of its own: the root's start-up
    // and the start page read the team data file first, so it is read and parsed meanwhile
    // (named as the storage service resolves it; the default storage folder is named after the
    // application), and fontconfig starts. The parse, which the main thread may still wait for,
    // begins before this thread's own thread-locals are made.
    QApplication::setApplicationName(QStringLiteral("dugby-fixt"));
    shell::TeamData::preloadFile(platform::DesktopStorage::resolveIn(
        platform::DesktopOptions::storageFolderFromArguments(args), shell::files::kTeamData));
    makeThreadLocals();
    auto fontconfig = startFontconfig();
    leaveHelpersProcessor();

    platform::prepareWebEngine();
    QApplication app(argc, argv);
    // The font thread is made before the network stack's: making a thread takes the dynamic
    // loader's lock, which the module's loading holds for milliseconds.
    const FontStart fonts(std::move(fontconfig));
    // The network stack is opened off this thread, once the application object has loaded its
    // platform plugin; the first downloads wait for it in order.
    platform::DesktopHttp::openAhead();
    QApplication::setApplicationDisplayName(QStringLiteral("Dugby Fixt"));

    platform::DesktopOptions serviceOptions = platform::DesktopOptions::fromArguments(args);
    serviceOptions.scripted = options.offscreen;
    platform::Services services = platform::installDesktopServices(serviceOptions);

    stage::Runtime runtime;
    stage::Stage& stage = runtime.stage();
    stage.setScreenSize(options.screen);
    try {
        runtime.symbols().loadArt(options.art.isEmpty() ? stage::SymbolLibrary::defaultArtFolder() : options.art);
    } catch (const stage::ArtError& e) {
        std::cerr << "dugby-fixt: broken art: " << e.what() << "\n";
        return 1;
    }
    app::registerClasses(runtime.symbols());
    auto root = runtime.symbols().createAs<stage::Clip>(kRootSymbol);
    if (!root) {
        std::cerr << "dugby-fixt: the art has no clip symbol " << kRootSymbol.toStdString() << "\n";
        return 1;
    }
    stage.addChild(root);

    const auto adverts = services.adverts;
    if (options.offscreen) {
        stage::ScriptRunner runner(runtime, root);
        runner.setServicesDump([] { return platform::dumpServices(); });
        platform::addScriptSteps(runner, services);
        if (adverts) {
            runner.setOverlayPainter([adverts](QPainter& p, const QRect& screen) { adverts->paint(p, screen); });
            runner.setOverlayTap([adverts](QPointF at, const QRect& screen) { return adverts->tap(at, screen); });
        }
        if (auto life = services.lifeCycle)
            runner.setActivation([life, &stage] {
                stage.activate();
                ActivationNotice::tell(*life);
            });
        std::unique_ptr<QTimer> firstFrame;
        if (qEnvironmentVariableIsSet("DUGBY_REPORT_FIRST_FRAME")) firstFrame = reportFirstFrame(runtime, *root);
        int code = 0;
        QTimer::singleShot(0, &app, [&] {
            if (options.script.isEmpty()) {
                while (!stage.exitCode()) stage::ScriptRunner::runFor(runtime, 1000);
                code = *stage.exitCode();
            } else {
                code = runner.runFile(options.script);
                if (!runner.error().isEmpty()) std::cerr << "dugby-fixt: " << runner.error().toStdString() << "\n";
            }
            QCoreApplication::exit(code);
        });
        app.exec();
        return code;
    }

    stage::HostWindow window(runtime);
    window.setWindowTitle(QStringLiteral("Dugby Fixt"));
    const QScreen* desktop = QGuiApplication::primaryScreen();
    window.resize(stage::HostWindow::fittingSize(options.screen, desktop ? desktop->availableGeometry() : QRect()));
    if (adverts) {
        window.setOverlay({[adverts](QPainter& p, const QRect& screen) { adverts->paint(p, screen); },
                           [adverts](QPointF at, const QRect& screen) { return adverts->tap(at, screen); },
                           [adverts] {
                               return quint64(adverts->bannerVisible()) | quint64(adverts->interstitialShowing()) << 1 |
                                      quint64(adverts->interstitialShows()) << 2;
                           }});
    }
    if (auto views = services.webViews) {
        views->setHostWindow(&window);
        if (auto* desktopViews = dynamic_cast<platform::DesktopWebViews*>(views.get()))
            desktopViews->setMapping([&window](const QRectF& r) { return window.stageRectToWindow(r); });
    }
    stage.setExitHandler([](int code) { QCoreApplication::exit(code); });
    if (stage.exitCode()) return *stage.exitCode(); // asked for while the root was built
    window.show();
    return app.exec();
}
