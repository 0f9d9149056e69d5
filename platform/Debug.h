#pragma once
// The debug output line: every line written is kept, in order, and, where asked, also written
// to the standard error stream.

#include <QString>
#include <QStringList>

namespace platform {

class Debug {
public:
    explicit Debug(bool toStandardError = true) : toStandardError_(toStandardError) {}
    void line(const QString& text);
    const QStringList& lines() const { return lines_; }

private:
    bool toStandardError_;
    QStringList lines_;
};

} // namespace platform
