/*
 * Packs symbol definitions into one block of bytes and turns them back into definitions on demand.
 * Writing reserves a header and a fixed-size index, appends each body, then the strings, and
 * patches in the offsets as they become known. Loading checks the header and reads the index; a
 * body is parsed when decode asks for it. Both directions run through partFields and symbolFields,
 * so the order of fields there is the format. Strings, full file names and bitmaps are cached
 * inside const calls, so one object must not be used from several threads at once.
 */
#include "stage/CompiledArt.h"

#include <QSvgRenderer>

#include <cstring>

namespace stage {

namespace {

// The layout of the data (native byte order: it is written and read by the same build):
//   u32 magic, u32 version, u32 symbol count, u32 string count, u32 offset of the string table
//   per symbol: u32 class name, u32 role, u32 file, u32 line, u32 offset of its body
//   bodies: frames, stopped, labels, parts (partFields below, children nested)
//   the string table: per string u32 offset and u32 length (UTF-16 units), then the strings
constexpr quint32 kMagic = 0x43414744; // "DGAC"
// The constructor refuses any other number, so a change to the fields, their order or their width
// needs a new one.
constexpr quint32 kVersion = 1;
constexpr quint32 kHeader = 5 * 4, kEntry = 5 * 4;

// Throws on every path, so code after a failed check can rely on the condition it tested.
[[noreturn]] void damaged(const QString& what) {
    throw ArtError(QStringLiteral("%1: the compiled art is damaged or of another version").arg(what).toStdString());
}

// One list of the fields of a part, for writing and for reading, so the two cannot drift apart.
// Pictures and bitmaps travel as their file names; the reader opens them.
template <class A> void partFields(A& a, PartDef& p) {
    // The type of each field picks the overload of A, and the commas fix the order from left to
    // right. file() is apart from the plain string overload because the folder is cut off on
    // writing and put back on reading.
    a(p.kind), a.file(p.file), a(p.line), a(p.name);
    a(p.x), a(p.y), a(p.scaleX), a(p.scaleY), a(p.rotation), a(p.alpha);
    a(p.visible), a(p.mouse), a(p.mouseChildren), a(p.from), a(p.to);
    a(p.symbol), a(p.frames), a(p.stopped), a(p.labels), a(p.children);
    a(p.format.font), a(p.format.size), a(p.format.bold), a(p.format.italic), a(p.format.color);
    a(p.format.align), a(p.format.leading);
    a(p.w), a(p.h), a(p.wordWrap), a(p.multiline), a(p.autoSize), a(p.html), a(p.wheel), a(p.text);
    a(p.fill), a(p.lineColor), a(p.lineWidth), a(p.radius), a(p.points);
    a(p.source), a(p.smoothing);
    a(p.up), a(p.down), a(p.hit);
}

// The body alone: class name, role, file and line sit in the index, where they can be read without
// decoding the parts.
template <class A> void symbolFields(A& a, SymbolDef& s) { a(s.frames), a(s.stopped), a(s.labels), a(s.parts); }

class Writer {
public:
    // The slash belongs to the prefix, so that a folder "art" does not claim a file in "artwork".
    explicit Writer(QString folder) : prefix_(folder + QLatin1Char('/')) {}

    QByteArray out;

    void u32(quint32 v) { out.append(reinterpret_cast<const char*>(&v), 4); }
    // Overwrites four bytes already in out, for counts and offsets that are known later than their
    // place is passed.
    void put(quint32 at, quint32 v) { std::memcpy(out.data() + at, &v, 4); }

    // Equal strings share one index, numbered by first use: storing "a", "b", "a" gives 0, 1, 0
    // and a table of two.
    quint32 stringIndex(const QString& s) {
        const auto it = index_.constFind(s);
        if (it != index_.constEnd()) return *it;
        const quint32 i = quint32(strings_.size());
        strings_.push_back(s);
        index_.insert(s, i);
        return i;
    }
    const std::vector<QString>& strings() const { return strings_; }
    QString relative(const QString& file) const {
        return file.startsWith(prefix_) ? file.mid(prefix_.size()) : file;
    }

    void operator()(int v) { u32(quint32(v)); }
    void operator()(quint32 v) { u32(v); }
    // A flag takes a full four bytes, which keeps to the least item size that the reader's count()
    // assumes.
    void operator()(bool v) { u32(v); }
    void operator()(double v) { out.append(reinterpret_cast<const char*>(&v), 8); }
    void operator()(PartDef::Kind k) { u32(quint32(k)); }
    void operator()(Qt::Alignment v) { u32(quint32(v.toInt())); }
    void operator()(const QString& s) { u32(stringIndex(s)); }
    void file(const QString& s) { u32(stringIndex(relative(s))); }
    // Three states in one word: 0 is unset, 1 is false, 2 is true.
    void operator()(const std::optional<bool>& v) { u32(v ? 1 + *v : 0); }
    void operator()(const std::optional<QColor>& c) {
        u32(c.has_value());
        if (!c) return;
        const QRgba64 v = c->rgba64(); // all 16 bits of each channel, as the reader had them
        out.append(reinterpret_cast<const char*>(&v), 8);
    }
    void operator()(const QVector<QPointF>& points) {
        u32(quint32(points.size()));
        for (const QPointF& pt : points) (*this)(pt.x()), (*this)(pt.y());
    }
    void operator()(const std::vector<std::pair<int, QString>>& labels) {
        u32(quint32(labels.size()));
        for (const auto& [frame, name] : labels) (*this)(frame), (*this)(name);
    }
    void operator()(const std::vector<PartDef>& parts) {
        u32(quint32(parts.size()));
        // partFields takes a changeable part because the reader fills it; the writer's overloads
        // leave it as it is, so casting const away changes nothing.
        for (const PartDef& p : parts) partFields(*this, const_cast<PartDef&>(p));
    }

private:
    QString prefix_;
    std::vector<QString> strings_;
    QHash<QString, quint32> index_;
};

} // namespace

// A cursor over the art's bytes. It keeps a reference to the art, which must outlive it, and takes
// its bytes through raw(), where the bounds are checked.
class CompiledArt::Reader {
public:
    Reader(const CompiledArt& art, quint32 at) : art_(art), at_(at) {}

    quint32 u32() {
        quint32 v;
        raw(&v, 4);
        return v;
    }
    // With 100 bytes left, a count above 25 is refused before a list is resized to it.
    quint32 count() {
        const quint32 n = u32();
        // Every item takes at least four bytes: a count past the end is damage, not a size.
        if (n > (quint32(art_.data_.size()) - at_) / 4) damaged(art_.folder_);
        return n;
    }

    void operator()(int& v) { v = int(u32()); }
    void operator()(quint32& v) { v = u32(); }
    void operator()(bool& v) { v = u32() != 0; }
    void raw(void* to, quint32 size) {
        if (at_ + size > quint32(art_.data_.size())) damaged(art_.folder_);
        std::memcpy(to, art_.data_.constData() + at_, size);
        at_ += size;
    }
    void operator()(double& v) { raw(&v, 8); }
    void operator()(PartDef::Kind& k) {
        const quint32 v = u32();
        // Button is taken as the highest kind; one added after it would be refused here until this
        // check is moved.
        if (v > quint32(PartDef::Kind::Button)) damaged(art_.folder_);
        k = PartDef::Kind(v);
    }
    void operator()(Qt::Alignment& v) { v = Qt::Alignment::fromInt(int(u32())); }
    void operator()(QString& s) { s = art_.string(u32()); }
    void file(QString& s) { s = art_.file(u32()); }
    void operator()(std::optional<bool>& v) {
        const quint32 t = u32();
        v = t ? std::optional<bool>(t == 2) : std::nullopt;
    }
    void operator()(std::optional<QColor>& c) {
        if (!u32()) {
            c.reset();
            return;
        }
        QRgba64 v;
        raw(&v, 8);
        c = QColor::fromRgba64(v);
    }
    void operator()(QVector<QPointF>& points) {
        const quint32 n = count();
        points.resize(n);
        for (QPointF& pt : points) (*this)(pt.rx()), (*this)(pt.ry());
    }
    void operator()(std::vector<std::pair<int, QString>>& labels) {
        labels.resize(count());
        for (auto& [frame, name] : labels) (*this)(frame), (*this)(name);
    }
    void operator()(std::vector<PartDef>& parts) {
        // Parts nest: partFields comes back to this overload for the children and button states,
        // each list bringing its own count.
        parts.resize(count());
        for (PartDef& p : parts) partFields(*this, p);
    }

private:
    const CompiledArt& art_;
    quint32 at_;
};

QString CompiledArt::pathIn(const QString& folder) { return folder + QStringLiteral("/symbols.compiled"); }

QByteArray CompiledArt::write(const SymbolDefs& defs, const QString& folder) {
    Writer w(folder);
    // The two zeros hold the places of the string count and the string table's offset, filled in
    // at bytes 12 and 16 after the bodies have collected their strings.
    for (quint32 v : {kMagic, kVersion, quint32(defs.size()), 0u, 0u}) w.u32(v);
    const quint32 entries = quint32(w.out.size());
    // Reserves the index as zero words: two symbols take 40 bytes, so ten words.
    for (size_t i = 0; i < defs.size() * kEntry / 4; ++i) w.u32(0);
    for (size_t i = 0; i < defs.size(); ++i) {
        SymbolDef& s = *defs[i];
        const quint32 at = entries + quint32(i) * kEntry;
        w.put(at, w.stringIndex(s.className));
        w.put(at + 4, w.stringIndex(s.role));
        w.put(at + 8, w.stringIndex(w.relative(s.file)));
        w.put(at + 12, quint32(s.line));
        // Must come before symbolFields: the present end of out is where this body starts.
        w.put(at + 16, quint32(w.out.size()));
        symbolFields(w, s);
    }
    const auto& strings = w.strings();
    w.put(12, quint32(strings.size()));
    w.put(16, quint32(w.out.size()));
    // The text begins after the table's 8 bytes per string. With the table at 1000 and three
    // strings, the first text is at 1024; if it has 5 units, the second is at 1034.
    quint32 text = quint32(w.out.size() + strings.size() * 8);
    for (const QString& s : strings) {
        w.u32(text);
        w.u32(quint32(s.size()));
        text += quint32(s.size()) * 2;
    }
    // Same order as the table above, or its offsets would point at the wrong text.
    for (const QString& s : strings) w.out.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    return w.out;
}

CompiledArt::CompiledArt(QByteArray data, QString folder) : data_(std::move(data)), folder_(std::move(folder)) {
    Reader r(*this, 0);
    // The size is tested first, so the header reads that follow have their bytes.
    if (data_.size() < qsizetype(kHeader) || r.u32() != kMagic || r.u32() != kVersion) damaged(folder_);
    const quint32 symbols = r.u32();
    stringCount_ = r.u32();
    stringsAt_ = r.u32();
    // Dividing the room left, rather than multiplying the counts, keeps a huge count from wrapping
    // round and passing. The offset is compared first so that the subtraction cannot go below
    // zero.
    if (stringsAt_ > quint32(data_.size()) || stringCount_ > (quint32(data_.size()) - stringsAt_) / 8 ||
        symbols > (quint32(data_.size()) - kHeader) / kEntry)
        damaged(folder_);
    // The caches need their full size before the loop, since string() and file() index straight
    // into them.
    strings_.resize(stringCount_);
    made_.resize(stringCount_);
    files_.resize(stringCount_);
    entries_.reserve(symbols);
    bodies_.reserve(symbols);
    for (quint32 i = 0; i < symbols; ++i) {
        Entry e;
        e.className = string(r.u32());
        e.role = string(r.u32());
        e.file = file(r.u32());
        e.line = int(r.u32());
        entries_.push_back(std::move(e));
        bodies_.push_back(r.u32());
    }
}

QString CompiledArt::file(quint32 index) const {
    // A few files name every part: each full name is made once and shared.
    if (index >= stringCount_) damaged(folder_);
    QString& full = files_[index];
    // A null string marks a name not made yet; a made one holds at least the slash.
    if (full.isNull()) full = folder_ + QLatin1Char('/') + string(index);
    return full;
}

QString CompiledArt::string(quint32 index) const {
    if (index >= stringCount_) damaged(folder_);
    if (!made_[index]) {
        quint32 at, length;
        std::memcpy(&at, data_.constData() + stringsAt_ + index * 8, 4);
        std::memcpy(&length, data_.constData() + stringsAt_ + index * 8 + 4, 4);
        // at is a byte offset but length counts UTF-16 units, hence the halving: with 10 bytes
        // left, a length of 5 fits and 6 does not.
        if (at > quint32(data_.size()) || length > (quint32(data_.size()) - at) / 2) damaged(folder_);
        // Copied out: the parts made from the art may outlive this data.
        QString s(qsizetype(length), Qt::Uninitialized);
        std::memcpy(s.data(), data_.constData() + at, length * 2);
        strings_[index] = std::move(s);
        made_[index] = true;
    }
    return strings_[index];
}

std::shared_ptr<SymbolDef> CompiledArt::decode(size_t index, ArtLoader::PictureCache& pictures) const {
    // at() throws for an index out of range, which also covers bodies_ below, as the two lists
    // grow together.
    const Entry& e = entries_.at(index);
    auto s = std::make_shared<SymbolDef>();
    s->className = e.className;
    s->role = e.role;
    s->file = e.file;
    s->line = e.line;
    Reader r(*this, bodies_[index]);
    symbolFields(r, *s);
    // The pictures and bitmaps were found readable when the art was compiled. A picture stays
    // unread until a part of it is drawn.
    std::function<void(std::vector<PartDef>&)> open = [&](std::vector<PartDef>& parts) {
        for (PartDef& p : parts) {
            const QString path = folder_ + QLatin1Char('/') + p.source;
            if (p.kind == PartDef::Kind::Picture) {
                // A picture missing from the cache is not added to it here; the part just carries
                // its path.
                if (const auto it = pictures.constFind(path); it != pictures.constEnd()) p.svg = *it;
                else p.unread = path;
            } else if (p.kind == PartDef::Kind::Bitmap) {
                // Kept across decode calls, so symbols using the same bitmap share one image. A
                // file that fails to load leaves a null image, which is cached as well.
                auto it = bitmaps_.find(path);
                if (it == bitmaps_.end()) it = bitmaps_.insert(path, QImage(path));
                p.image = *it;
            }
            for (auto* list : {&p.children, &p.up, &p.down, &p.hit}) open(*list);
        }
    };
    open(s->parts);
    return s;
}

} // namespace stage
