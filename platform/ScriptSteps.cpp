/*
 * Registers the script steps that answer the photo library's and the camera's dialogs. Each step
 * first turns its argument into an answer, then hands it to the desktop service; the string it
 * returns is the complaint, empty on success.
 */
#include "platform/ScriptSteps.h"
#include "platform/DesktopCamera.h"
#include "platform/DesktopPhotoLibrary.h"
#include "platform/Services.h"

#include "stage/ScriptRunner.h"

#include <QFileInfo>

namespace platform {

namespace {

// FILE or `cancel` as an answer; a complaint when FILE is no file.
bool readAnswer(const QString& step, const QString& rest, ScriptedAnswers::Answer& answer, QString& complaint) {
    if (rest.isEmpty()) {
        complaint = QStringLiteral("%1 takes FILE or cancel").arg(step);
        return false;
    }
    // Tested before the file lookup, so a file of this name has to be written with a path, such as
    // ./cancel.
    if (rest == QLatin1String("cancel")) {
        answer = std::nullopt;
        return true;
    }
    if (!QFileInfo(rest).isFile()) {
        complaint = QStringLiteral("%1 %2 finds no file").arg(step, rest);
        return false;
    }
    answer = QFileInfo(rest).absoluteFilePath();
    return true;
}

// The step NAME, answering the dialogs of the service through answer().
template <class Service, class Desktop>
void addAnswerStep(stage::ScriptRunner& runner, const QString& name, const std::shared_ptr<Service>& service) {
    // Held weakly, so that a registered step does not keep the service alive. An expired service,
    // like one of another type, gives a null pointer below and thus the complaint.
    std::weak_ptr<Service> weak = service;
    runner.addStep(name, [weak, name](const QString& rest) {
        ScriptedAnswers::Answer answer;
        QString complaint;
        if (!readAnswer(name, rest, answer, complaint))
            return complaint;
        auto* desktop = dynamic_cast<Desktop*>(weak.lock().get());
        if (!desktop || !desktop->answer(answer))
            return QStringLiteral("%1 needs the scripted desktop service").arg(name);
        return QString();
    });
}

} // namespace

void addScriptSteps(stage::ScriptRunner& runner, const Services& services) {
    addAnswerStep<PhotoLibrary, DesktopPhotoLibrary>(runner, QStringLiteral("choose"), services.photoLibrary);
    addAnswerStep<Camera, DesktopCamera>(runner, QStringLiteral("capture"), services.camera);
}

} // namespace platform
