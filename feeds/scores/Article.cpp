/*
 * Takes a scores row from one line of text to five filled and coloured boxes. setUp only hides the
 * highlight and arms a frame listener; firstFrame then starts the team data read and runs split.
 * Text and colours come by separate paths that find their boxes by name, and a box missing from
 * the row is skipped.
 */
#include "feeds/scores/Article.h"

#include "feeds/scores/GameLine.h"
#include "shell/StoredFiles.h"
#include "shell/TeamData.h"
#include "stage/TextField.h"

namespace feeds::scores {

// The order must match the texts array in split, which pairs the two by index.
const std::array<QString, 5>& Article::splitBoxes() {
    static const std::array<QString, 5> names = {QStringLiteral("textbox"), QStringLiteral("textbox2"),
                                                 QStringLiteral("textbox3"), QStringLiteral("textbox4"),
                                                 QStringLiteral("textbox5")};
    return names;
}

void Article::setUp() {
    if (auto highlight = childByName(QStringLiteral("myHighlight")))
        highlight->setAlpha(0);
    // The reader fills titleBox only after creating the row, so the split waits for the row's
    // first frame.
    addListener(stage::EventType::EnterFrame, {this, "articleFirstFrame"}, [this](stage::Event&) { firstFrame(); });
}

void Article::firstFrame() {
    // The owner and name must be those given in setUp; a listener left in place would be called on
    // every frame.
    removeListener(stage::EventType::EnterFrame, {this, "articleFirstFrame"});
    if (splitDone_)
        return;
    splitDone_ = true;
    // The read may complete after the row is gone (its page was left meanwhile).
    std::weak_ptr<DisplayObject> self = weak_from_this();
    shell::files::readDocument(platform::Folder::Storage, shell::files::kTeamData,
                               [self](const shell::TeamData& data) {
                                   if (auto me = std::static_pointer_cast<Article>(self.lock()))
                                       me->onXMLFileCity(data);
                               });
    split();
}

void Article::split() {
    const auto title = child<stage::TextField>(QStringLiteral("titleBox"));
    if (!title)
        return;
    const auto line = splitGameLine(title->text());
    // A title in neither form leaves the five boxes as they were.
    if (!line)
        return;
    // "Texas 3   Seattle 5 (Final)" fills the boxes with Texas, 3, Seattle, 5 with a blank on each
    // side, and Final.
    const QString* texts[] = {&line->team1, &line->score1, &line->team2, &line->score2, &line->status};
    for (size_t i = 0; i < splitBoxes().size(); ++i)
        if (auto box = child<stage::TextField>(splitBoxes()[i]))
            box->setText(*texts[i]);
}

void Article::onXMLFileCity(const shell::TeamData& data) {
    const quint32 colour = data.colour(u"Info/liteColor");
    if (auto title = child<stage::TextField>(QStringLiteral("titleBox")))
        title->setTextColor(colour);
    for (const QString& name : splitBoxes())
        if (auto box = child<stage::TextField>(name))
            box->setTextColor(colour);
}

} // namespace feeds::scores
