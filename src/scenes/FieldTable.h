// Field tables: the JSON fields of a description type written down once, for reading, writing and checking.
#pragma once
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace fields {
// Objects keep their keys in the order written, so a file written from a table reads like the table.
using json = nlohmann::ordered_json;

// What a reader found wrong. Each line names the file, the entry and the field, so a designer can find it.
struct Report {
    std::string file;
    std::string entry;  // "scene 63", "scene 63, trenches[2]", "campaign French"
    std::vector<std::string> lines;

    void Add(std::string_view field, std::string_view what) {
        lines.push_back(fmt::format("{}: {}: {}: {}", file, entry, field, what));
    }
};

// Names a nested entry while it is read ("scene 63" becomes "scene 63, buttons[2]") and restores it after.
class NestedEntry {
public:
    NestedEntry(Report& r, std::string_view part) : r_(r), saved_(r.entry) {
        r_.entry = saved_.empty() ? std::string(part) : saved_ + ", " + std::string(part);
    }
    ~NestedEntry() { r_.entry = saved_; }
    NestedEntry(const NestedEntry&) = delete;
    NestedEntry& operator=(const NestedEntry&) = delete;

private:
    Report& r_;
    std::string saved_;
};

// The values a numeric field may take. Outside them, Clamp brings the value into range, Refuse leaves the
// field as it was and DropEntry leaves the whole entry out. Either way the value is reported.
struct Range {
    enum class Outside { Clamp, Refuse, DropEntry };
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    Outside outside = Outside::Refuse;
};

template <class T>
struct Field {
    std::string key;
    std::optional<Range> range;  // numeric fields only
    bool always = false;         // written even when it equals the base it is written against
    // Applies one JSON value to the description. False when the whole entry has to be left out.
    std::function<bool(const Field&, const json&, T&, Report&)> read;
    std::function<json(const T&)> write;
    // The value written when only what differs from base is wanted (list fields write changes by name).
    std::function<json(const T&, const T&)> writeOver;
    std::function<bool(const T&, const T&)> same;
};

template <class T>
using Table = std::vector<Field<T>>;

template <class T>
const Field<T>* Find(const Table<T>& table, std::string_view key) {
    for (const Field<T>& f : table)
        if (f.key == key) return &f;
    return nullptr;
}

// Reads the fields of obj that the table names, in table order; a key the table does not know is reported
// (keys starting with "_" are the designer's notes). False when the entry has to be left out.
template <class T>
bool Read(const Table<T>& table, const json& obj, T& out, Report& r) {
    bool keep = true;
    for (const Field<T>& f : table) {
        auto it = obj.find(f.key);
        if (it != obj.end() && !f.read(f, *it, out, r)) keep = false;
    }
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (!it.key().starts_with('_') && !Find(table, it.key()))
            r.Add(it.key(), "is not a field of this entry; ignored");
    return keep;
}

// Every field of v, or with a base only the fields that differ from it (and those marked always).
template <class T>
json Write(const Table<T>& table, const T& v, const T* base = nullptr) {
    json o = json::object();
    for (const Field<T>& f : table) {
        if (!base) {
            o[f.key] = f.write(v);
        } else if (f.always || !f.same(v, *base)) {
            o[f.key] = f.writeOver ? f.writeOver(v, *base) : f.write(v);
        }
    }
    return o;
}

// The value of a whole number in the file (the parser keeps non-negative ones unsigned), or nothing when it
// is not one or is too large to be any count the game keeps.
inline std::optional<long long> WholeNumber(const json& j) {
    if (j.is_number_unsigned()) {
        auto u = j.get<unsigned long long>();
        if (u > (unsigned long long)LLONG_MAX) return std::nullopt;
        return (long long)u;
    }
    if (j.is_number_integer()) return j.get<long long>();
    return std::nullopt;
}

template <class T, class M>
std::function<bool(const T&, const T&)> SameMember(M T::*m) {
    return [m](const T& a, const T& b) { return a.*m == b.*m; };
}

// A whole or floating-point number. Whole fields refuse fractions; every value must fit its type.
template <class T, class N>
Field<T> Number(std::string key, N T::*m, std::optional<Range> range = std::nullopt) {
    static_assert(std::is_same_v<N, int> || std::is_same_v<N, float>);
    Field<T> f;
    f.key = std::move(key);
    f.range = range;
    f.read = [m](const Field<T>& self, const json& j, T& t, Report& r) {
        double v = 0;
        if constexpr (std::is_same_v<N, int>) {
            if (!j.is_number_integer()) {
                r.Add(self.key, fmt::format("{} is not a whole number; ignored", j.dump()));
                return true;
            }
            std::optional<long long> w = WholeNumber(j);
            if (!w || *w < INT_MIN || *w > INT_MAX) {
                r.Add(self.key, fmt::format("{} does not fit a whole number field; ignored", j.dump()));
                return true;
            }
            v = double(*w);
        } else {
            if (!j.is_number()) {
                r.Add(self.key, fmt::format("{} is not a number; ignored", j.dump()));
                return true;
            }
            v = j.get<double>();
            if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX)) {
                r.Add(self.key, fmt::format("{} does not fit a number field; ignored", j.dump()));
                return true;
            }
        }
        if (self.range && !(v >= self.range->lo && v <= self.range->hi)) {
            const Range& g = *self.range;
            if (g.outside == Range::Outside::Refuse) {
                r.Add(self.key, fmt::format("{} lies outside {} to {}; ignored", j.dump(), g.lo, g.hi));
                return true;
            }
            if (g.outside == Range::Outside::DropEntry) {
                r.Add(self.key,
                      fmt::format("{} lies outside {} to {}; the entry is left out", j.dump(), g.lo, g.hi));
                return false;
            }
            v = std::clamp(v, g.lo, g.hi);
            r.Add(self.key, fmt::format("{} lies outside {} to {}; {} is used", j.dump(), g.lo, g.hi, v));
        }
        t.*m = N(v);
        return true;
    };
    f.write = [m](const T& t) { return json(t.*m); };
    f.same = SameMember(m);
    return f;
}

template <class T>
Field<T> Flag(std::string key, bool T::*m) {
    Field<T> f;
    f.key = std::move(key);
    f.read = [m](const Field<T>& self, const json& j, T& t, Report& r) {
        if (j.is_boolean())
            t.*m = j.get<bool>();
        else
            r.Add(self.key, fmt::format("{} is neither true nor false; ignored", j.dump()));
        return true;
    };
    f.write = [m](const T& t) { return json(t.*m); };
    f.same = SameMember(m);
    return f;
}

template <class T>
Field<T> Text(std::string key, std::string T::*m) {
    Field<T> f;
    f.key = std::move(key);
    f.read = [m](const Field<T>& self, const json& j, T& t, Report& r) {
        if (j.is_string())
            t.*m = j.get<std::string>();
        else
            r.Add(self.key, fmt::format("{} is not a text; ignored", j.dump()));
        return true;
    };
    f.write = [m](const T& t) { return json(t.*m); };
    f.same = SameMember(m);
    return f;
}

// One value of an enumeration and the name it has in data and in messages.
template <class E>
struct Named {
    E value;
    std::string_view name;
};

// How an enumeration is written in the file: by number (as the level-data string stores map types and
// countries) or by name.
enum class Coding { Number, Name };
// What an unknown value does: the field takes the enumeration's first value, or the entry is left out.
enum class Unknown { FirstValue, DropEntry };

template <class E>
std::string Choices(std::span<const Named<E>> names, Coding coding) {
    std::string s;
    for (const Named<E>& n : names) {
        if (!s.empty()) s += ", ";
        s += coding == Coding::Number ? fmt::format("{} {}", int(n.value), n.name) : std::string(n.name);
    }
    return s;
}

template <class E>
const Named<E>* NamedValue(std::span<const Named<E>> names, E value) {
    for (const Named<E>& n : names)
        if (n.value == value) return &n;
    return nullptr;
}

// The value of an enumeration a number stands for, or nothing when it stands for none.
template <class E>
std::optional<E> FromNumber(std::span<const Named<E>> names, long long number) {
    for (const Named<E>& n : names)
        if (static_cast<long long>(n.value) == number) return n.value;
    return std::nullopt;
}

template <class E>
std::optional<E> FromName(std::span<const Named<E>> names, std::string_view name) {
    for (const Named<E>& n : names)
        if (n.name == name) return n.value;
    return std::nullopt;
}

template <class T, class E>
Field<T> Choice(std::string key, E T::*m, std::span<const Named<E>> names, Coding coding, Unknown unknown) {
    Field<T> f;
    f.key = std::move(key);
    f.read = [m, names, coding, unknown](const Field<T>& self, const json& j, T& t, Report& r) {
        std::optional<E> v;
        if (coding == Coding::Number && WholeNumber(j))
            v = FromNumber(names, *WholeNumber(j));
        else if (coding == Coding::Name && j.is_string())
            v = FromName(names, j.get<std::string>());
        if (v) {
            t.*m = *v;
            return true;
        }
        const std::string what = fmt::format("{} is not one of {}", j.dump(), Choices(names, coding));
        if (unknown == Unknown::DropEntry) {
            r.Add(self.key, what + "; the entry is left out");
            return false;
        }
        r.Add(self.key, fmt::format("{}; {} is used", what, names.front().name));
        t.*m = names.front().value;
        return true;
    };
    f.write = [m, names, coding](const T& t) {
        if (coding == Coding::Number) return json(static_cast<int>(t.*m));
        const Named<E>* n = NamedValue(names, t.*m);
        return json(n ? std::string(n->name) : std::string());
    };
    f.same = SameMember(m);
    return f;
}

// A nested description held by value. The file gives only the fields that change.
template <class T, class S>
Field<T> Nested(std::string key, S T::*m, const Table<S>& sub) {
    Field<T> f;
    f.key = std::move(key);
    f.read = [m, &sub](const Field<T>& self, const json& j, T& t, Report& r) {
        if (!j.is_object()) {
            r.Add(self.key, fmt::format("{} is not an entry; ignored", j.dump().substr(0, 40)));
            return true;
        }
        NestedEntry nested(r, self.key);
        S changed = t.*m;
        if (Read(sub, j, changed, r)) t.*m = std::move(changed);
        return true;
    };
    f.write = [m, &sub](const T& t) { return Write(sub, t.*m); };
    f.writeOver = [m, &sub](const T& t, const T& base) { return Write(sub, t.*m, &(base.*m)); };
    f.same = SameMember(m);
    return f;
}

// A list of nested descriptions. In the file it is either the whole list (an array), or, when the list
// has a key field, changes to the list it starts from: an object whose keys name entries by that field
// and whose values give only the fields that change.
template <class T, class I>
Field<T> List(std::string key, std::vector<I> T::*m, const Table<I>& items,
              std::string I::*keyField = nullptr) {
    Field<T> f;
    f.key = std::move(key);
    f.read = [m, &items, keyField](const Field<T>& self, const json& j, T& t, Report& r) {
        if (j.is_array()) {
            std::vector<I> out;
            for (size_t i = 0; i < j.size(); ++i) {
                NestedEntry nested(r, fmt::format("{}[{}]", self.key, i));
                I item{};
                if (!j[i].is_object()) {
                    r.Add(self.key, fmt::format("{} is not an entry; left out", j[i].dump()));
                } else if (Read(items, j[i], item, r)) {
                    out.push_back(std::move(item));
                }
            }
            t.*m = std::move(out);
        } else if (j.is_object() && keyField) {
            std::vector<I>& list = t.*m;
            for (auto it = j.begin(); it != j.end(); ++it) {
                NestedEntry nested(r, fmt::format("{}.{}", self.key, it.key()));
                auto target = std::find_if(list.begin(), list.end(),
                                           [&](const I& e) { return e.*keyField == it.key(); });
                if (target == list.end()) {
                    r.Add(self.key, "names no entry of the list it changes; ignored");
                    continue;
                }
                if (!it.value().is_object()) {
                    r.Add(self.key, fmt::format("{} is not an entry; ignored", it.value().dump()));
                    continue;
                }
                I changed = *target;
                if (Read(items, it.value(), changed, r))
                    *target = std::move(changed);
                else
                    r.Add(self.key, "the change is left out");
            }
        } else {
            r.Add(self.key, fmt::format("{} is not a list; ignored", j.dump().substr(0, 40)));
        }
        return true;
    };
    f.write = [m, &items](const T& t) {
        json a = json::array();
        const I plain{};
        for (const I& item : t.*m) a.push_back(Write(items, item, &plain));
        return a;
    };
    f.writeOver = [m, &items, keyField, write = f.write](const T& t, const T& base) {
        const std::vector<I>& now = t.*m;
        const std::vector<I>& was = base.*m;
        bool byName = keyField && now.size() == was.size();
        for (size_t i = 0; byName && i < now.size(); ++i) {
            byName = now[i].*keyField == was[i].*keyField && !(now[i].*keyField).empty();
            for (size_t k = 0; byName && k < i; ++k) byName = now[k].*keyField != now[i].*keyField;
        }
        if (!byName) return write(t);
        json o = json::object();
        for (size_t i = 0; i < now.size(); ++i)
            if (!(now[i] == was[i])) o[now[i].*keyField] = Write(items, now[i], &was[i]);
        return o;
    };
    f.same = SameMember(m);
    return f;
}
}  // namespace fields
