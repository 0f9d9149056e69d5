#include "stage/SymbolLibrary.h"

#include "stage/ArtLoader.h"
#include "stage/Bitmap.h"
#include "stage/Button.h"
#include "stage/CompiledArt.h"
#include "stage/DropDownList.h"
#include "stage/Picture.h"
#include "stage/ScrollPane.h"
#include "stage/Shape.h"
#include "stage/TextField.h"

#include <QDir>
#include <QFile>
#include <QResource>
#include <QSvgRenderer>

namespace stage {

namespace {

// The library's data. Designed children keep it alive through their build functions, so a clip
// can enter its frames even after the library that made it is gone.
struct Catalog : std::enable_shared_from_this<Catalog> {
    // A symbol of compiled art is decoded when it is first made.
    struct Symbol {
        std::shared_ptr<SymbolDef> def;
        std::shared_ptr<const CompiledArt> compiled;
        size_t index = 0;
        QString role, file;
        int line = 0;
    };
    QHash<QString, Symbol> symbols;
    QHash<QString, SymbolLibrary::Factory> classes;
    ArtLoader::PictureCache pictures;
    QHash<const PartDef*, Graphics> shapes;

    const SymbolDef* definition(const QString& name) {
        const auto it = symbols.find(name);
        if (it == symbols.end()) return nullptr;
        if (!it->def) it->def = it->compiled->decode(it->index, pictures);
        return it->def.get();
    }

    // placement: the part that places an instance, applied before the symbol's own set-up runs
    // so that the set-up sees its name and place.
    std::shared_ptr<Clip> create(const QString& name, const PartDef* placement) {
        const SymbolDef* sym = definition(name);
        const auto cls = classes.constFind(name);
        if (!sym && cls == classes.constEnd()) return nullptr;
        std::shared_ptr<Clip> clip = cls != classes.constEnd() ? (*cls)() : std::make_shared<Clip>();
        if (!clip) return nullptr;
        clip->setClassName(name);
        if (placement) place(*clip, *placement);
        if (sym) fill(*clip, sym->frames, sym->stopped, sym->labels, sym->parts, cls == classes.constEnd());
        clip->enterFirstFrame();
        return clip;
    }

    // A clip of one frame whose parts all span it never enters another frame, so nothing would
    // ever rebuild or remove its parts by their spans.
    static bool oneFrame(int frames, const std::vector<PartDef>& parts) {
        if (frames != 1) return false;
        for (const PartDef& p : parts)
            if (p.from != 1 || (p.to != 0 && p.to != 1)) return false;
        return true;
    }

    // plain: the clip is no code class's, so no set-up of its own looks at its frames' parts.
    void fill(Clip& clip, int frames, bool stopped, const std::vector<std::pair<int, QString>>& labels,
              const std::vector<PartDef>& parts, bool plain) {
        clip.setTotalFrames(frames);
        for (const auto& [frame, label] : labels) clip.setFrameLabel(frame, label);
        if (plain && oneFrame(frames, parts)) {
            // Built now, in designed order, as entering its first frame would build them (the
            // day squares of a schedule are 294 such clips): the same parts, without a build
            // function and a span kept for each.
            clip.reserveChildren(parts.size());
            for (const PartDef& p : parts) clip.addChild(build(p));
        } else {
            auto self = shared_from_this();
            for (const PartDef& p : parts) {
                clip.addDesignedChild(DesignedChild{p.from, p.to ? p.to : frames, p.name,
                                                    [self, part = &p] { return self->build(*part); }});
            }
        }
        if (stopped) clip.stop();
    }

    static void place(DisplayObject& o, const PartDef& p) {
        o.setName(p.name);
        o.setPosition(p.x, p.y);
        o.setScaleX(p.scaleX);
        o.setScaleY(p.scaleY);
        o.setRotation(p.rotation);
        o.setAlpha(p.alpha);
        o.setVisible(p.visible);
        if (p.mouse) o.setMouseEnabled(*p.mouse);
        if (p.mouseChildren)
            if (auto* c = dynamic_cast<Container*>(&o)) c->setMouseChildren(*p.mouseChildren);
    }

    static void draw(Graphics& g, const PartDef& p) {
        if (p.lineColor) g.lineStyle(p.lineWidth, p.lineColor->rgb() & 0xffffff, p.lineColor->alphaF());
        else g.lineStyle(-1);
        if (p.fill) g.beginFill(p.fill->rgb() & 0xffffff, p.fill->alphaF());
        switch (p.kind) {
        case PartDef::Kind::Rect: g.drawRect(0, 0, p.w, p.h); break;
        case PartDef::Kind::RoundRect: g.drawRoundRect(0, 0, p.w, p.h, 2 * p.radius, 2 * p.radius); break;
        case PartDef::Kind::Circle: g.drawCircle(0, 0, p.radius); break;
        case PartDef::Kind::Line:
        case PartDef::Kind::Polygon:
            g.moveTo(p.points[0].x(), p.points[0].y());
            for (int i = 1; i < p.points.size(); ++i) g.lineTo(p.points[i].x(), p.points[i].y());
            if (p.kind == PartDef::Kind::Polygon) g.lineTo(p.points[0].x(), p.points[0].y());
            break;
        default: break;
        }
        if (p.fill) g.endFill();
    }

    DisplayObjectPtr build(const PartDef& p) {
        DisplayObjectPtr o;
        switch (p.kind) {
        case PartDef::Kind::Instance:
            // The reference was checked when the art was read; only a factory that makes
            // nothing leaves this empty, and then an empty clip keeps the frame's stacking.
            if (auto c = create(p.symbol, &p)) return c;
            o = std::make_shared<Clip>();
            break;
        case PartDef::Kind::Clip: {
            auto c = std::make_shared<Clip>();
            place(*c, p);
            fill(*c, p.frames, p.stopped, p.labels, p.children, true);
            c->enterFirstFrame();
            return c;
        }
        case PartDef::Kind::Text: {
            auto t = std::make_shared<TextField>();
            t->setFormat(p.format);
            t->setBox(p.w, p.h);
            t->setWordWrap(p.wordWrap);
            t->setMultiline(p.multiline);
            t->setAutoSize(p.autoSize);
            t->setMouseWheelEnabled(p.wheel);
            if (p.html) t->setHtmlText(p.text);
            else t->setText(p.text);
            o = t;
            break;
        }
        case PartDef::Kind::Rect:
        case PartDef::Kind::RoundRect:
        case PartDef::Kind::Circle:
        case PartDef::Kind::Line:
        case PartDef::Kind::Polygon: {
            // Drawn once for each designed part; its instances share the paths.
            auto drawn = shapes.find(&p);
            if (drawn == shapes.end()) {
                Graphics g;
                draw(g, p);
                g.runs(); // ends the open run, so that what is kept is complete
                drawn = shapes.insert(&p, std::move(g));
            }
            auto s = std::make_shared<Shape>();
            s->graphics() = *drawn;
            o = s;
            break;
        }
        case PartDef::Kind::Picture:
            if (p.svg) {
                o = std::make_shared<Picture>(p.svg, QRectF(0, 0, p.w, p.h));
            } else if (const auto open = pictures.constFind(p.unread); open != pictures.cend() && *open) {
                o = std::make_shared<Picture>(*open, QRectF(0, 0, p.w, p.h)); // read already
            } else {
                // Compiled art: the file is read when a picture of it is first drawn.
                o = std::make_shared<Picture>(
                    [self = shared_from_this(), path = p.unread] {
                        auto& svg = self->pictures[path];
                        if (!svg) svg = std::make_shared<QSvgRenderer>(path);
                        return svg;
                    },
                    QRectF(0, 0, p.w, p.h));
            }
            break;
        case PartDef::Kind::Bitmap:
            o = std::make_shared<Bitmap>(p.image, p.smoothing);
            break;
        case PartDef::Kind::Button: {
            auto b = std::make_shared<Button>();
            b->setUpLook(look(p.up));
            if (!p.down.empty()) b->setDownLook(look(p.down));
            if (!p.hit.empty()) b->setHitArea(look(p.hit));
            o = b;
            break;
        }
        }
        place(*o, p);
        return o;
    }

    // A look of one part is that part; a look of several is a container of them.
    DisplayObjectPtr look(const std::vector<PartDef>& parts) {
        if (parts.size() == 1) return build(parts.front());
        auto c = std::make_shared<Container>();
        for (const PartDef& p : parts) c->addChild(build(p));
        return c;
    }
};

} // namespace

struct SymbolLibrary::Impl {
    std::shared_ptr<Catalog> catalog = std::make_shared<Catalog>();
};

SymbolLibrary::SymbolLibrary() : d_(std::make_unique<Impl>()) {
    // The runtime's form components, for the art to place by name.
    registerClass<DropDownList>(QStringLiteral("DropDownList"));
    registerClass<ScrollPane>(QStringLiteral("ScrollPane"));
}
SymbolLibrary::~SymbolLibrary() = default;

void SymbolLibrary::registerClass(const QString& className, Factory f) {
    d_->catalog->classes.insert(className, std::move(f));
}

void SymbolLibrary::loadArt(const QString& folder) {
    Catalog& c = *d_->catalog;
    // Nothing of a broken folder is kept: the symbols join the library once all are sound.
    auto merged = c.symbols;
    auto add = [&merged](const QString& name, Catalog::Symbol s) {
        if (const auto before = merged.constFind(name); before != merged.constEnd())
            throw ArtError(QStringLiteral("%1:%2: symbol %3 is declared twice (first at %4:%5)")
                               .arg(s.file).arg(s.line).arg(name, before->file).arg(before->line)
                               .toStdString());
        merged.insert(name, std::move(s));
    };
    // Art built into the program was read and checked when it was built; its compiled form
    // holds the same definitions. A folder on disk is read and checked now.
    const QString compiledPath = CompiledArt::pathIn(folder);
    if (folder.startsWith(QLatin1Char(':')) && QFile::exists(compiledPath)) {
        const QResource resource(compiledPath);
        const QByteArray data = resource.compressionAlgorithm() == QResource::NoCompression
                                    ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                                              qsizetype(resource.size()))
                                    : resource.uncompressedData();
        auto compiled = std::make_shared<const CompiledArt>(data, folder);
        const auto& entries = compiled->entries();
        for (size_t i = 0; i < entries.size(); ++i)
            add(entries[i].className, {nullptr, compiled, i, entries[i].role, entries[i].file, entries[i].line});
    } else {
        SymbolDefs added = ArtLoader(folder, c.pictures).loadFolder();
        for (const auto& s : added) add(s->className, {s, nullptr, 0, s->role, s->file, s->line});
        ArtLoader::checkReferences(added, [&merged](const QString& name) { return merged.contains(name); });
    }
    c.symbols = std::move(merged);
}

QString SymbolLibrary::defaultArtFolder() {
    const QString installed = qEnvironmentVariable("DUGBY_ART");
    if (!installed.isEmpty()) return installed;
    return QStringLiteral(":/art");
}

bool SymbolLibrary::has(const QString& className) const {
    return d_->catalog->symbols.contains(className) || d_->catalog->classes.contains(className);
}

QStringList SymbolLibrary::symbolNames() const { return d_->catalog->symbols.keys(); }

QString SymbolLibrary::role(const QString& className) const {
    const auto it = d_->catalog->symbols.constFind(className);
    return it != d_->catalog->symbols.constEnd() ? it->role : QString();
}

DisplayObjectPtr SymbolLibrary::create(const QString& className) {
    return d_->catalog->create(className, nullptr);
}

} // namespace stage
