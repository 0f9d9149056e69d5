#pragma once
// The photo library of this desktop build is a folder of pictures (by default `Dugby Fixt` in
// the user's Pictures folder): browsing opens a file chooser there for an image file, and a
// picture is added by saving it there as a PNG file with a name of its own (on a worker thread;
// encoding a photo takes longer than a frame; the added notice comes once the file is whole).
//
// In a scripted run no chooser opens: the run's `choose` steps answer the browses (answer()).

#include "platform/PhotoLibrary.h"
#include "platform/ScriptedAnswers.h"

#include <QString>
#include <QStringList>

class QThreadPool;

namespace platform {

class DesktopPhotoLibrary : public PhotoLibrary {
public:
    // An empty folder means the default one (defaultFolder()).
    explicit DesktopPhotoLibrary(QString folder = {}, bool scripted = false);
    ~DesktopPhotoLibrary() override;

    bool supportsBrowseForImage() const override { return !folder_.isEmpty(); }
    bool supportsAddBitmap() const override { return !folder_.isEmpty(); }
    std::unique_ptr<PhotoLibraryHandle> open() override;
    QStringList addedPaths() const override { return state_->added; }
    bool browsing() const override { return state_->answers.waiting(); }

    QString folder() const { return folder_; }
    static QString defaultFolder();

    // Scripted runs: the answer to the browse open now, or else to the next one (a file's path,
    // or none: cancelled). False when the library is not scripted.
    bool answer(ScriptedAnswers::Answer a);

    // A chosen file larger than this is not handed over (an error instead).
    static constexpr qint64 kMaxImageBytes = 64 * 1024 * 1024;

    struct State {
        bool scripted = false;
        ScriptedAnswers answers;
        QStringList added; // the files of the pictures added, in order
    };

private:
    QString folder_;
    std::shared_ptr<State> state_;
    std::shared_ptr<QThreadPool> saver_;
};

} // namespace platform
