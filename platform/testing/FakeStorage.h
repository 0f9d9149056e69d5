#pragma once
// Stored files in memory. Reads and non-blocking writes complete when the test runs the pending
// completions; a read takes the file as it stands at that moment, a non-blocking write replaces
// it at that moment. Names are checked by the same rule as the real storage.

#include "platform/Storage.h"
#include "platform/Later.h"
#include "platform/testing/Pending.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform::testing {

class FakeStorage : public Storage {
public:
    struct Write {
        QString name;
        QByteArray bytes;
        bool async;
    };

    explicit FakeStorage(std::shared_ptr<Pending> pending);

    // Test set-up and inspection.
    void put(Folder f, const QString& name, const QByteArray& bytes);
    void remove(Folder f, const QString& name);
    std::optional<QByteArray> contents(Folder f, const QString& name) const;
    void setWritesFail(bool fail) { writesFail_ = fail; }
    const std::vector<QUrl>& reads() const { return reads_; }
    const std::vector<Write>& writes() const { return writes_; }

    QUrl url(Folder f, const QString& name) const override;
    bool exists(Folder f, const QString& name) const override;
    bool copy(Folder from, const QString& fromName, Folder to, const QString& toName) override;
    void readText(const QUrl& fileUrl, std::function<void(QString)> done) override;
    bool writeBlocking(const QString& name, const QByteArray& bytes) override;
    void writeAsync(const QString& name, const QByteArray& bytes,
                    std::function<void(bool)> done = {}) override;

private:
    using Key = std::pair<int, QString>;
    static Key key(Folder f, const QString& name) { return {int(f), name}; }
    std::optional<Key> keyOf(const QUrl& url) const;

    std::shared_ptr<Pending> pending_;
    std::map<Key, QByteArray> files_;
    std::vector<QUrl> reads_;
    std::vector<Write> writes_;
    bool writesFail_ = false;
    LifeToken life_ = makeLifeToken();
};

} // namespace platform::testing
