// Images that jobs make when a draw list is drawn: each job runs once, on whichever thread, and
// its image lands where an image drawn at once would, in bands or not; a job met by a second list
// before its own list drew is made there; a list that never drew still runs its jobs.
#include "stage/BandPool.h"
#include "stage/DrawList.h"
#include "tests/common/Cases.h"
#include "tests/stage/Parts.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace stage;

namespace {

// A translucent gradient of the given size.
QImage gradient(QSize size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) img.setPixel(x, y, qPremultiply(qRgba(x * 3 % 256, y % 256, 90, 60 + (x + y) % 190)));
    return img;
}

// A made image that counts its makings; it lies `at` from the point it is drawn at.
struct Made final : DrawList::Late {
    explicit Made(QSize size, QPoint at) : size(size), at(at) {}
    void make() override {
        ++runs;
        if (!size.isEmpty()) image = gradient(size);
        offset = at;
    }
    QSize size;
    QPoint at;
    std::atomic<int> runs{0};
};

QImage canvas() {
    QImage img(300, 700, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(240, 240, 235));
    return img;
}

// What a painter drawing the made image at once gives.
QImage atOnce(const std::vector<std::pair<QPoint, QImage>>& images) {
    QImage img = canvas();
    QPainter p(&img);
    for (const auto& [at, image] : images) p.drawImage(at, image);
    return img;
}

struct LateCase {
    const char* label;
    QSize size;   // of the made image (empty: nothing made)
    QPoint at, offset;
    friend void PrintTo(const LateCase& c, std::ostream* os) { *os << c.label; }
};

const LateCase kCases[] = {
    {"an image across every band", {250, 640}, {20, 30}, {7, 3}},
    {"an image within one band", {120, 40}, {100, 500}, {-5, 11}},
    {"an image reaching past the canvas", {200, 300}, {180, 560}, {0, 0}},
    {"nothing made", {}, {10, 10}, {0, 0}},
};

class DrawListLate : public ::testing::TestWithParam<LateCase> {};

TEST_P(DrawListLate, LandsWhereAnImageDrawnAtOnceWould) {
    const LateCase& c = GetParam();
    for (const int bands : {1, 4}) {
        SCOPED_TRACE(bands);
        BandPool pool(bands);
        QImage img = canvas();
        auto late = std::make_shared<Made>(c.size, c.offset);
        {
            QPainter p(&img);
            DrawList list(pool, img, QRegion(img.rect()));
            list.use(p, nullptr);
            list.fillRect(QRect(0, 0, 300, 20), QColor(10, 80, 160)); // kept before it
            list.drawLate(c.at, late, QRect(QPoint(-20, -20), c.size.isEmpty() ? QSize(1, 1) : c.size + QSize(40, 40)));
            list.flush();
        }
        EXPECT_EQ(late->runs, 1);
        EXPECT_TRUE(late->made);
        QImage want = canvas();
        {
            QPainter p(&want);
            p.fillRect(QRect(0, 0, 300, 20), QColor(10, 80, 160));
            if (!c.size.isEmpty()) p.drawImage(c.at + c.offset, gradient(c.size));
        }
        EXPECT_EQ(parts::differingPixels(want, img), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Images, DrawListLate, ::testing::ValuesIn(kCases), cases::ByLabel());

TEST(DrawListLate, AJobMetByAnotherListIsMadeThereOnce) {
    BandPool pool(4);
    QImage first = canvas(), second = canvas();
    auto late = std::make_shared<Made>(QSize(100, 200), QPoint(3, 4));
    {
        QPainter p1(&first), p2(&second);
        DrawList a(pool, first, QRegion(first.rect())), b(pool, second, QRegion(second.rect()));
        a.use(p1, nullptr);
        b.use(p2, nullptr);
        a.drawLate(QPoint(10, 10), late, QRect(-10, -10, 120, 220));
        b.drawLate(QPoint(50, 300), late, QRect(-10, -10, 120, 220)); // before a draws
        EXPECT_EQ(late->runs, 1);
        b.flush();
        a.flush();
    }
    EXPECT_EQ(late->runs, 1);
    const QImage made = gradient(QSize(100, 200));
    EXPECT_EQ(parts::differingPixels(atOnce({{QPoint(13, 14), made}}), first), 0);
    EXPECT_EQ(parts::differingPixels(atOnce({{QPoint(53, 304), made}}), second), 0);
}

TEST(DrawListLate, AListThatNeverDrewStillRunsItsJobs) {
    BandPool pool(4);
    QImage img = canvas();
    std::vector<std::shared_ptr<Made>> jobs;
    {
        QPainter p(&img);
        DrawList list(pool, img, QRegion(img.rect()));
        list.use(p, nullptr);
        for (int k = 0; k < 9; ++k) {
            jobs.push_back(std::make_shared<Made>(QSize(20, 20), QPoint()));
            jobs.back()->group = quint64(k % 3);
            list.drawLate(QPoint(10 * k, 40 * k), jobs.back(), QRect(0, 0, 20, 20));
        }
    }
    for (const auto& j : jobs) {
        EXPECT_EQ(j->runs, 1);
        EXPECT_TRUE(j->made);
    }
}

} // namespace
