#pragma once
// The scores feed reader: downloads the scores feed once, puts the channel title into its title
// tab `feed_tab` (text `ch_title`) and stacks one scores row (Article) per item, in feed order,
// in its rows container `container`, which lies in the host clip beneath the reader itself.
// Row i is named "article" + i and stands at x 0, y = i * h + 1, h the new row's designed height.
//
// The symbol library creates the reader without arguments; init() gives it its host and address.

#include "stage/Clip.h"

#include <QStringList>

namespace stage {
class TextField;
}

namespace feeds::scores {

class Feed : public stage::Clip {
public:
    static inline const QString kSymbol = QStringLiteral("Feed");

    // Stores the host and the address and adds the rows container to the host as its topmost
    // child. Starts no download.
    void init(const std::shared_ptr<stage::Container>& host, const QString& url);
    // One download of the address as text; its completion runs dataLoaded.
    void loadRSSall();
    // Builds the rows. Text that is not well-formed XML builds nothing.
    void dataLoaded(const QString& text);

    const QString& url() const { return _url; }
    int total() const { return _total; }
    int current() const { return _current; }
    const QStringList& titles() const { return _titles; }
    const QStringList& descriptions() const { return _descriptions; }
    const QStringList& links() const { return _links; }
    const QStringList& dates() const { return _dates; }
    std::shared_ptr<stage::Container> rowsContainer() const { return container; }

protected:
    void setUp() override;

private:
    QString _url;
    std::weak_ptr<stage::Container> _myStage; // the host holds the reader: no cycle
    int _total = 0;
    int _current = 0;
    QStringList _titles, _descriptions, _links, _dates;
    std::shared_ptr<stage::Container> container;
    std::shared_ptr<stage::TextField> ch_title;
};

} // namespace feeds::scores
