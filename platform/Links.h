#pragma once
// Opening an address through the system: a web page in the browser, a store page in the store,
// a map link, a mailto link as a new e-mail draft. The app stays on its page and nothing is
// reported, also when the system cannot open it. Every address handed over is kept, in order.

#include <QString>
#include <QStringList>

class QUrl;

namespace platform {

class Links {
public:
    virtual ~Links() = default;

    // Only web pages (http, https), e-mail (mailto), store pages (market) and map links (geo)
    // are handed over; any other address (empty, without a scheme, a local file, javascript:,
    // data:, a share or a shell) is opened by no application of the kinds above: it is not
    // handed over and not kept.
    void open(const QString& address);
    const QStringList& opened() const { return opened_; }

    static bool isOpenable(const QString& address);

protected:
    virtual void openWithSystem(const QUrl& url) = 0;

private:
    QStringList opened_;
};

// The real one, through QDesktopServices.
class DesktopLinks : public Links {
protected:
    void openWithSystem(const QUrl& url) override;
};

} // namespace platform
