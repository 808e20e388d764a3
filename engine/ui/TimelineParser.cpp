/*
 * Reads the timeline object of a layout into a TimelineDesc, reporting problems to the JsonReader
 * and going on where it can, so that one pass may report several. TimelineReader::read() takes the
 * members in file order and hands array entries to readAnimation(), readEvent() or readTrack(); an
 * entry whose members cannot be read is left out. Frames raise lastFrame_ as they are read, and
 * settleDuration() uses it at the end. The node tree has to be complete beforehand, because track
 * paths are looked up in it.
 */
#include <algorithm>
#include <iterator>
#include <set>

#include "engine/ui/LayoutParser.h"

namespace eng::ui::detail {

namespace {

constexpr int kMaxFrame = 1000000;

// Visits the members of an object, faulting on keys outside `allowed`.
template <class Fn>
void forMembers(JsonReader& r, const Value& v, std::initializer_list<const char*> allowed, Fn&& fn) {
    // An unknown key is a fault but does not stop the loop or touch the caller's ok flag, so the
    // entry can still be added.
    for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
        std::string key(m->name.GetString(), m->name.GetStringLength());
        JsonReader::Scope s(r, key);
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return key == k; })) {
            r.fault("unknown property");
            continue;
        }
        fn(key, m->value);
    }
}

// Faults once for each missing key instead of stopping at the first, so an author sees them
// together.
bool requireKeys(JsonReader& r, const Value& v, std::initializer_list<const char*> keys) {
    bool ok = true;
    for (const char* k : keys)
        if (!v.HasMember(k)) {
            r.fault(std::string("needs \"") + k + "\"");
            ok = false;
        }
    return ok;
}

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    // "a/b" gives a and b, and "a/" gives a and an empty name, since start may equal the size. An
    // empty path gives no parts, which stands for the root.
    while (start <= path.size() && !path.empty()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Goes down one level per name and takes the first child that matches; a later sibling of the same
// name is not tried. Without parts the root itself is the result.
bool resolves(const NodeDesc& root, const std::vector<std::string>& parts) {
    const NodeDesc* n = &root;
    for (const auto& name : parts) {
        auto it = std::find_if(n->children.begin(), n->children.end(), [&](const NodeDesc& c) { return c.name == name; });
        if (it == n->children.end()) return false;
        n = &*it;
    }
    return true;
}

using ValueReader = bool (*)(JsonReader&, const Value&, Keyframe&);

bool readPairValue(JsonReader& r, const Value& v, Keyframe& k) {
    Vec2 p;
    if (!r.readVec2(v, p)) return false;
    // Numeric values share three floats whatever the property; a pair sets the third to 0.
    k.v = {p.x, p.y, 0};
    return true;
}

bool readScaleValue(JsonReader& r, const Value& v, Keyframe& k) {
    Vec2 s;
    if (!r.readScale(v, s)) return false;
    k.v = {s.x, s.y, 0};
    return true;
}

bool readRotationValue(JsonReader& r, const Value& v, Keyframe& k) { return r.readFloat(v, k.v[0]); }

bool readOpacityValue(JsonReader& r, const Value& v, Keyframe& k) {
    uint8_t o = 0;
    if (!r.readByte(v, o)) return false;
    k.v[0] = o;
    return true;
}

bool readVisibleValue(JsonReader& r, const Value& v, Keyframe& k) {
    bool b = false;
    if (!r.readBool(v, b)) return false;
    // A flag is stored as 1 or 0 to fit the same float slots as the other values.
    k.v[0] = b ? 1.0f : 0.0f;
    return true;
}

bool readColorValue(JsonReader& r, const Value& v, Keyframe& k) {
    Color3B c;
    if (!r.readColor(v, c)) return false;
    k.v = {float(c.r), float(c.g), float(c.b)};
    return true;
}

bool readNameValue(JsonReader& r, const Value& v, Keyframe& k) { return r.readNonEmptyString(v, k.text); }

// Indexed by TrackProperty.
constexpr ValueReader kValueReaders[] = {readPairValue,    readScaleValue, readRotationValue, readOpacityValue,
                                         readVisibleValue, readColorValue, readNameValue,     readNameValue};
// This compares the counts only. The order of the table has to follow the enum, or a track would
// read its values with another property's reader.
static_assert(std::size(kValueReaders) == size_t(TrackProperty::Count));

class TimelineReader {
public:
    TimelineReader(JsonReader& r, const NodeDesc& root, TimelineDesc& out) : r_(r), root_(root), out_(out) {}

    void read(const Value& v) {
        if (!v.IsObject()) return r_.fault("expected a timeline object");
        // Stays empty when the key is absent or cannot be read; settleDuration() then uses the
        // last frame.
        std::optional<int> duration;
        forMembers(r_, v, {"duration", "speed", "animations", "events", "tracks"}, [&](const std::string& key, const Value& m) {
            if (key == "duration") {
                int d = 0;
                if (r_.readInt(m, d, 0, kMaxFrame)) duration = d;
            } else if (key == "speed") {
                readSpeed(m);
            } else {
                readArray(key, m);
            }
        });
        if (root_.name.empty()) r_.fault("a file with a timeline needs a root \"name\"");
        // The sort is stable, so events on the same frame keep their order from the file.
        std::stable_sort(out_.events.begin(), out_.events.end(),
                         [](const EventDesc& a, const EventDesc& b) { return a.frame < b.frame; });
        // Has to follow the loop: "duration" may stand before the arrays, and only now is the last
        // frame known.
        settleDuration(duration);
    }

private:
    void readSpeed(const Value& v) {
        float s = 0;
        if (!r_.readFloat(v, s)) return;
        if (s <= 0 || s > 100) return r_.fault("expected a speed above 0 and up to 100");
        out_.speed = s;
    }

    void readArray(const std::string& key, const Value& v) {
        if (!v.IsArray()) return r_.fault("expected an array");
        for (unsigned i = 0; i < v.Size(); ++i) {
            JsonReader::Scope s(r_, i);
            if (!v[i].IsObject()) {
                r_.fault("expected an object");
                continue;
            }
            if (key == "animations") readAnimation(v[i]);
            else if (key == "events") readEvent(v[i]);
            else readTrack(v[i]);
        }
    }

    void readAnimation(const Value& v) {
        if (!requireKeys(r_, v, {"name", "start", "end"})) return;
        AnimationDesc a;
        // Failures are gathered instead of returning at the first, so a bad name does not hide a
        // bad frame in the same entry.
        bool ok = true;
        forMembers(r_, v, {"name", "start", "end"}, [&](const std::string& key, const Value& m) {
            if (key == "name") ok &= r_.readNonEmptyString(m, a.name);
            else ok &= r_.readInt(m, key == "start" ? a.start : a.end, 0, kMaxFrame);
        });
        if (!ok) return;
        if (a.start > a.end) return r_.fault("start after end");
        // insert() reports in `second` whether the name was new, so the first animation of a name
        // is kept and a repeat is dropped.
        if (!names_.insert(a.name).second) return r_.fault("animation \"" + a.name + "\" given twice");
        out_.animations.push_back(a);
        // Counted only once the animation is accepted, so a rejected one cannot lengthen the
        // timeline.
        noteFrame(a.end);
    }

    void readEvent(const Value& v) {
        if (!requireKeys(r_, v, {"frame", "name"})) return;
        EventDesc e;
        bool ok = true;
        forMembers(r_, v, {"frame", "name"}, [&](const std::string& key, const Value& m) {
            if (key == "name") ok &= r_.readNonEmptyString(m, e.name);
            else ok &= r_.readInt(m, e.frame, 0, kMaxFrame);
        });
        if (!ok) return;
        out_.events.push_back(e);
        noteFrame(e.frame);
    }

    void readTrack(const Value& v) {
        if (!requireKeys(r_, v, {"node", "property", "keys"})) return;
        TrackDesc t;
        // Taken here, while the reader's path still ends at this track.
        t.jsonPath = r_.path();
        bool ok = true;
        // The keys are set aside because how their values are read depends on the property, which
        // may come after them in the file.
        const Value* keys = nullptr;
        forMembers(r_, v, {"node", "property", "keys"}, [&](const std::string& key, const Value& m) {
            if (key == "node") ok &= readNodePath(m, t);
            else if (key == "property") ok &= readProperty(m, t);
            else keys = &m;
        });
        if (!ok || !keys) return;
        // forMembers() has already left the scope of this member, so it is entered again for the
        // path of faults inside the keys.
        JsonReader::Scope s(r_, "keys");
        if (readKeys(*keys, t)) out_.tracks.push_back(std::move(t));
    }

    bool readNodePath(const Value& v, TrackDesc& t) {
        std::string path;
        if (!r_.readString(v, path)) return false;
        t.nodePath = splitPath(path);
        if (!resolves(root_, t.nodePath)) {
            r_.fault("no node at \"" + path + "\"");
            return false;
        }
        return true;
    }

    bool readProperty(const Value& v, TrackDesc& t) {
        std::string name;
        if (!r_.readString(v, name)) return false;
        auto p = trackPropertyFromName(name);
        if (!p) {
            r_.fault("unknown track property \"" + name + "\"");
            return false;
        }
        t.property = *p;
        return true;
    }

    bool readKeys(const Value& v, TrackDesc& t) {
        if (!v.IsArray() || v.Empty()) {
            r_.fault("expected a non-empty array of keys");
            return false;
        }
        for (unsigned i = 0; i < v.Size(); ++i) {
            JsonReader::Scope s(r_, i);
            Keyframe k;
            // One bad key ends the reading, and readTrack() then drops the whole track.
            if (!readKey(v[i], t.property, k)) return false;
            // Equal frames fault too: with 0, 10, 10 the third key is refused.
            if (!t.keys.empty() && k.frame <= t.keys.back().frame) {
                r_.fault("key frames must increase");
                return false;
            }
            noteFrame(k.frame);
            t.keys.push_back(std::move(k));
        }
        return true;
    }

    bool readKey(const Value& v, TrackProperty p, Keyframe& k) {
        if (!v.IsObject()) {
            r_.fault("expected an object");
            return false;
        }
        if (!requireKeys(r_, v, {"frame", "value"})) return false;
        bool ok = true;
        forMembers(r_, v, {"frame", "value"}, [&](const std::string& key, const Value& m) {
            if (key == "frame") ok &= r_.readInt(m, k.frame, 0, kMaxFrame);
            else ok &= readValue(m, p, k);
        });
        return ok;
    }

    bool readValue(const Value& v, TrackProperty p, Keyframe& k) { return kValueReaders[size_t(p)](r_, v, k); }

    void noteFrame(int f) { lastFrame_ = std::max(lastFrame_, f); }

    void settleDuration(std::optional<int> duration) {
        if (!duration) {
            // With keys up to frame 30 and an animation ending at 45, the duration becomes 45.
            out_.duration = lastFrame_;
            return;
        }
        out_.duration = *duration;
        if (lastFrame_ > *duration) {
            JsonReader::Scope s(r_, "duration");
            r_.fault("frame " + std::to_string(lastFrame_) + " lies after the duration");
        }
    }

    JsonReader& r_;
    const NodeDesc& root_;
    TimelineDesc& out_;
    std::set<std::string> names_;
    int lastFrame_ = 0;
};

}  // namespace

void readTimeline(JsonReader& r, const Value& v, const NodeDesc& root, TimelineDesc& out) {
    TimelineReader(r, root, out).read(v);
}

}  // namespace eng::ui::detail
