#pragma once
// A container with a timeline of numbered frames (1-based).
//
// A frame lists the designed children present on it; each designed child has a span of frames.
// Entering a frame drops the designed children whose span does not hold it and builds anew those
// whose span begins there (or that were absent on the frame left), in their designed stacking
// order; children whose span holds both frames stay as they are. Children added by code stay
// until code removes them. Entering a frame then runs its script, if any.
// Going to the frame already shown only stops (gotoAndStop) or starts (gotoAndPlay) the playhead.
// A playing clip enters its next frame on each frame tick, wrapping from the last to the first
// (a clip of one frame does not re-enter it).
//
// Order of one frame entry: designed children that end are removed, those that begin are built
// and placed (in designed order), onFrameEntered, then the frame script. Frame numbers outside
// 1..totalFrames are clamped. A jump made while an entry is under way (a frame script, or the
// set-up of a child being built, calls gotoAndStop) takes over: the rest of the earlier entry
// is dropped.
//
// New designed children go directly above the nearest designed child below them in designed
// order that is still a child here, else directly below the nearest one above them, else at the
// bottom (beneath children added by code).

#include "stage/Container.h"

namespace stage {

struct DesignedChild {
    int firstFrame = 1;
    int lastFrame = 1;            // inclusive
    QString name;                 // instance name ("" for unnamed parts)
    std::function<DisplayObjectPtr()> build; // makes a fresh instance each time the span begins
};

class Clip : public Container {
public:
    Clip();
    ~Clip() override;

    int totalFrames() const { return totalFrames_; }
    void setTotalFrames(int n);
    int currentFrame() const { return currentFrame_; }
    bool isPlaying() const { return playing_; }

    // Optional frame labels, so scripts can name frames.
    void setFrameLabel(int frame, const QString& label);
    int frameOfLabel(const QString& label) const; // 0 when unknown

    void addDesignedChild(DesignedChild c); // totalFrames grows to hold its span
    const std::vector<DesignedChild>& designedChildren() const { return designed_; }
    void setFrameScript(int frame, std::function<void()> script);

    void play();
    void stop();
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);
    void nextFrame(); // enters the next frame and stops
    void prevFrame();

    // Enters frame 1 the first time: builds its designed children, runs setUp() (the code
    // class's own set-up, which sees the designed parts of frame 1), then frame 1's script.
    // The symbol library calls this once the clip's designed children are given. Later calls do
    // nothing. A clip never entered enters frame 1 on its first tick on the stage; a go-to on
    // it enters that frame as its first (setUp runs there).
    void enterFirstFrame();

    // Called by the stage on each frame tick for every clip on it.
    void advanceOnTick();

protected:
    // A code class's own set-up; runs once, after the designed parts of frame 1 exist.
    virtual void setUp() {}
    // Called after a frame was entered and its designed children built, before its script.
    virtual void onFrameEntered(int /*frame*/) {}

private:
    void enterFrame(int frame);
    int insertIndexFor(size_t designedIndex) const;

    int totalFrames_ = 1;
    int currentFrame_ = 0; // 0 until the first frame was entered
    bool playing_ = true;
    bool setUpDone_ = false;
    unsigned entry_ = 0; // counts frame entries, so a nested jump is noticed
    std::vector<DesignedChild> designed_;
    std::vector<std::pair<int, std::function<void()>>> scripts_;
    std::vector<std::pair<int, QString>> labels_;
    // The instance built for each designed child while its span is shown (index into designed_).
    std::vector<std::weak_ptr<DisplayObject>> live_;
};

using ClipPtr = std::shared_ptr<Clip>;

} // namespace stage
