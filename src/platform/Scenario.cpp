// Scenario scripts: parsing, execution between frames, checks and the JSON scene dump.
#include "platform/Scenario.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

struct Verb {
    const char* name;
    int minArgs, maxArgs;
};
// Every command with the number of words it takes ("expect" counts its kind as the first word).
const Verb kVerbs[] = {
    {"scene", 1, 1},       {"wait", 1, 1},       {"frames", 1, 1}, {"press", 1, 1},  {"tap", 2, 2},
    {"tapscreen", 2, 2},   {"screenshot", 1, 1}, {"dump", 0, 1},   {"expect", 2, 3}, {"pref", 2, 3},
    {"instantiate", 3, 3}, {"timescale", 1, 1},  {"camera", 1, 1}, {"echo", 0, 64},
};

bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

bool ParseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

// The text a label-bearing object shows: its own Text, else the first Text below it.
const Text* LabelOf(const GameObject* g) {
    if (auto* t = g->GetComponent<Text>()) return t;
    return g->GetComponentInChildren<Text>(true);
}

GameObject* FindObject(const std::string& name) {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->Find(name) : nullptr;
}

}  // namespace

bool ScenarioRunner::ParseLine(const std::string& line, int number, Command& out, std::string& err) {
    out = Command{};
    out.line = number;
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        std::string w;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    char n = line[i + 1];
                    w += n == 'n' ? '\n' : n;
                    i += 2;
                    continue;
                }
                if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                w += line[i++];
            }
            if (!closed) {
                err = "unterminated quoted text";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
        }
        words.push_back(w);
    }
    if (words.empty()) return true;
    out.verb = words[0];
    out.args.assign(words.begin() + 1, words.end());
    for (const Verb& v : kVerbs) {
        if (out.verb != v.name) continue;
        int n = int(out.args.size());
        if (n < v.minArgs || n > v.maxArgs) {
            err = "'" + out.verb + "' takes " +
                  (v.minArgs == v.maxArgs ? std::to_string(v.minArgs)
                                          : std::to_string(v.minArgs) + " to " + std::to_string(v.maxArgs)) +
                  " argument(s), got " + std::to_string(n);
            return false;
        }
        // Numbers are checked now so that a typo stops the run before it starts.
        float f;
        int k;
        auto need = [&](size_t idx, bool integer) {
            if (idx >= out.args.size()) return true;
            bool ok = integer ? ParseInt(out.args[idx], k) : ParseFloat(out.args[idx], f);
            if (!ok) err = "'" + out.args[idx] + "' is not a " + (integer ? "whole number" : "number");
            return ok;
        };
        if (out.verb == "scene" || out.verb == "frames")
            return need(0, true) &&
                   (out.verb != "frames" || k >= 0 || (err = "frames must not be negative", false));
        if (out.verb == "wait" || out.verb == "timescale" || out.verb == "camera") {
            if (!need(0, false)) return false;
            if (f < 0) {
                err = out.verb + " must not be negative";
                return false;
            }
            return true;
        }
        if (out.verb == "tap" || out.verb == "tapscreen") return need(0, false) && need(1, false);
        if (out.verb == "instantiate") return need(1, false) && need(2, false);
        if (out.verb == "expect") {
            static const char* kinds[] = {"text",     "exists", "missing", "active",
                                          "inactive", "pref",   "count",   "scene"};
            bool known = false;
            for (const char* kd : kinds) known = known || out.args[0] == kd;
            if (!known) {
                err = "unknown check 'expect " + out.args[0] + "'";
                return false;
            }
            bool three = out.args[0] == "text" || out.args[0] == "pref" || out.args[0] == "count";
            if (three != (out.args.size() == 3)) {
                err = "'expect " + out.args[0] + "' takes " + (three ? "2" : "1") + " argument(s)";
                return false;
            }
            if (out.args[0] == "count") return need(2, true);
            if (out.args[0] == "scene") return need(1, true);
            return true;
        }
        if (out.verb == "pref") {
            const std::string& kind = out.args[0];
            if (kind == "delete") return out.args.size() == 2 || (err = "'pref delete' takes a key", false);
            if (out.args.size() != 3) {
                err = "'pref " + kind + "' takes a key and a value";
                return false;
            }
            if (kind == "int") return need(2, true);
            if (kind == "float") return need(2, false);
            if (kind == "string") return true;
            err = "unknown preference type '" + kind + "' (int, float, string or delete)";
            return false;
        }
        return true;
    }
    err = "unknown command '" + out.verb + "'";
    return false;
}

bool ScenarioRunner::LoadText(const std::string& text, const std::string& name) {
    file_ = name;
    commands_.clear();
    pc_ = 0;
    status_ = Status::Running;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        Command c;
        std::string err;
        if (!ParseLine(line, n, c, err)) {
            status_ = Status::Failed;
            error_ = file_ + ":" + std::to_string(n) + ": " + err;
            return false;
        }
        if (!c.verb.empty()) commands_.push_back(std::move(c));
    }
    return true;
}

bool ScenarioRunner::LoadFile(const std::string& path) {
    unusableFile_ = true;
    auto fail = [&](const std::string& why) {
        status_ = Status::Failed;
        error_ = path + ": " + why;
        return false;
    };
    // Opening a directory for reading succeeds on Linux and reads as empty, which would pass as a script.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return fail("is a directory, not a scenario file");
    std::ifstream f(path, std::ios::binary);
    if (!f) return fail("cannot open the scenario file (" + std::string(std::strerror(errno)) + ")");
    std::stringstream ss;
    ss << f.rdbuf();
    // An empty file sets failbit on the copy; only badbit says the reading itself went wrong.
    if (f.bad() || ss.bad()) return fail("cannot read the scenario file");
    if (!LoadText(ss.str(), path)) {
        unusableFile_ = false;
        return false;
    }
    if (commands_.empty()) return fail("holds no command, so it would check nothing");
    unusableFile_ = false;
    return true;
}

bool ScenarioRunner::Fail(const Command& c, const std::string& message) {
    status_ = Status::Failed;
    error_ = file_ + ":" + std::to_string(c.line) + ": " + message;
    return false;
}

void ScenarioRunner::BeforeFrame() {
    if (pendingInput_.empty()) return;
    PendingInput p = pendingInput_.front();
    pendingInput_.erase(pendingInput_.begin());
    if (p.press)
        Input::PointerPressed({p.x, p.y});
    else
        Input::PointerReleased({p.x, p.y});
}

ScenarioRunner::Status ScenarioRunner::Tick() {
    if (status_ != Status::Running) return status_;
    if (waitFrames_ > 0 && --waitFrames_ > 0) return status_;
    if (waitUntil_ >= 0) {
        // At time scale 0 game time stands still; the wait then counts real time so frozen screens can be
        // waited on.
        double now = Time::timeScale() > 0 ? Time::timeAsDouble() : Time::realtimeAsDouble();
        if (now + 1e-6 < waitUntil_) return status_;
        waitUntil_ = -1;
    }
    while (status_ == Status::Running && pc_ < commands_.size()) {
        const Command& c = commands_[pc_];
        if (!Execute(c)) return status_;
        ++pc_;
        pressStage_ = 0;
    }
    if (status_ == Status::Running && pc_ >= commands_.size()) status_ = Status::Done;
    return status_;
}

bool ScenarioRunner::Execute(const Command& c) {
    const auto& a = c.args;
    Scene* scene = SceneManager::GetActiveScene();
    float f = 0;
    int k = 0;
    if (c.verb == "scene") {
        ParseInt(a[0], k);
        if (pressStage_ == 0) {
            if (!SceneManager::IsRegistered(k)) return Fail(c, "scene " + a[0] + " is not registered");
            SceneManager::LoadScene(k);
            pressStage_ = 1;
            waitFrames_ = 2;  // the change happens at the end of one frame; the next one starts it
            return false;
        }
        return true;
    }
    if (c.verb == "wait") {
        if (pressStage_ == 0) {
            ParseFloat(a[0], f);
            waitUntil_ = (Time::timeScale() > 0 ? Time::timeAsDouble() : Time::realtimeAsDouble()) + f;
            pressStage_ = 1;
            return false;
        }
        return true;
    }
    if (c.verb == "frames") {
        ParseInt(a[0], k);
        if (pressStage_ == 0 && k > 0) {
            waitFrames_ = k;
            pressStage_ = 1;
            return false;
        }
        return true;
    }
    if (c.verb == "press" || c.verb == "tap" || c.verb == "tapscreen") {
        if (pressStage_ == 0) {
            Vector2 screen;
            if (c.verb == "press") {
                GameObject* g = FindObject(a[0]);
                if (!g) return Fail(c, "no object named '" + a[0] + "'");
                if (!g->activeInHierarchy()) return Fail(c, "'" + a[0] + "' is not active");
                auto* button = g->GetComponent<Button>();
                if (!button) return Fail(c, "'" + a[0] + "' has no button");
                auto* rt = dynamic_cast<RectTransform*>(g->transform());
                if (!rt) return Fail(c, "'" + a[0] + "' is not a UI element");
                auto r = rt->WorldRect();
                Vector2 centre{r.x + r.w / 2, r.y + r.h / 2};
                Graphic* hit = EventSystem::Hit(centre);
                Button* hitButton = nullptr;
                for (Transform* t = hit ? hit->transform() : nullptr; t && !hitButton; t = t->parent())
                    hitButton = t->gameObject()->GetComponent<Button>();
                if (hitButton != button)
                    return Fail(c, "'" + a[0] + "' is covered by '" +
                                       (hit ? hit->gameObject()->Path() : "nothing") + "' at its centre");
                screen = centre;  // the canvas and the logical screen share one resolution
            } else if (c.verb == "tap") {
                float x, y;
                ParseFloat(a[0], x);
                ParseFloat(a[1], y);
                Camera* cam = Camera::main();
                if (!cam) return Fail(c, "there is no camera to tap through");
                screen = cam->WorldToScreenPoint({x, y, 0});
            } else {
                ParseFloat(a[0], screen.x);
                ParseFloat(a[1], screen.y);
            }
            pendingInput_.push_back({true, screen.x, screen.y});
            pendingInput_.push_back({false, screen.x, screen.y});
            pressStage_ = 1;
            waitFrames_ = 2;
            return false;
        }
        return true;
    }
    if (c.verb == "screenshot") {
        if (!screenshot_) {
            Log::Info("{}:{}: no renderer, screenshot '{}' skipped", file_, c.line, a[0]);
            return true;
        }
        if (!screenshot_(a[0])) return Fail(c, "could not write the screenshot '" + a[0] + "'");
        return true;
    }
    if (c.verb == "dump") {
        std::string d = Dump();
        if (a.empty()) {
            (out_ ? *out_ : std::cout) << d << "\n";
        } else {
            std::ofstream o(a[0]);
            if (!o) return Fail(c, "cannot write the dump to '" + a[0] + "'");
            o << d << "\n";
        }
        return true;
    }
    if (c.verb == "echo") {
        std::string line;
        for (auto& w : a) line += (line.empty() ? "" : " ") + w;
        (out_ ? *out_ : std::cout) << line << "\n";
        return true;
    }
    if (c.verb == "expect") {
        const std::string& kind = a[0];
        if (kind == "scene") {
            ParseInt(a[1], k);
            if (SceneManager::activeSceneIndex() != k)
                return Fail(c, "expected scene " + a[1] + ", the active scene is " +
                                   std::to_string(SceneManager::activeSceneIndex()));
        } else if (kind == "pref") {
            const std::string& key = a[1];
            if (!PlayerPrefs::HasKey(key)) return Fail(c, "preference '" + key + "' is not set");
            bool ok = false;
            std::string actual;
            if (ParseInt(a[2], k) && PlayerPrefs::GetInt(key, k + 1) == k) ok = true;
            if (!ok && ParseFloat(a[2], f) && PlayerPrefs::GetFloat(key, f + 1) == f) ok = true;
            if (!ok && PlayerPrefs::GetString(key, "\x01") == a[2]) ok = true;
            if (!ok) {
                std::string s = PlayerPrefs::GetString(key, "\x01");
                actual = s != "\x01" ? "\"" + s + "\"" : std::to_string(PlayerPrefs::GetInt(key, INT_MIN));
                if (actual == std::to_string(INT_MIN)) actual = std::to_string(PlayerPrefs::GetFloat(key, 0));
                return Fail(c, "preference '" + key + "' is " + actual + ", expected " + a[2]);
            }
        } else if (kind == "count") {
            ParseInt(a[2], k);
            int n = scene ? int(scene->FindGameObjectsWithTag(a[1]).size()) : 0;
            if (n != k)
                return Fail(c, "expected " + a[2] + " active object(s) tagged '" + a[1] + "', found " +
                                   std::to_string(n));
        } else {
            GameObject* g = FindObject(a[1]);
            bool active = g && g->activeInHierarchy();
            if (kind == "exists" && !active) return Fail(c, "no active object named '" + a[1] + "'");
            if (kind == "missing" && active) return Fail(c, "'" + a[1] + "' is present and active");
            if (kind == "active" && !g) return Fail(c, "no object named '" + a[1] + "'");
            if (kind == "active" && !active) return Fail(c, "'" + a[1] + "' is not active");
            if (kind == "inactive" && active) return Fail(c, "'" + a[1] + "' is active");
            if (kind == "text") {
                if (!g) return Fail(c, "no object named '" + a[1] + "'");
                const Text* t = LabelOf(g);
                if (!t) return Fail(c, "'" + a[1] + "' has no text label");
                if (t->text != a[2])
                    return Fail(c, "'" + a[1] + "' shows \"" + t->text + "\", expected \"" + a[2] + "\"");
            }
        }
        ++checksPassed_;
        return true;
    }
    if (c.verb == "pref") {
        const std::string& kind = a[0];
        if (kind == "delete") {
            PlayerPrefs::DeleteKey(a[1]);
        } else if (kind == "int") {
            ParseInt(a[2], k);
            PlayerPrefs::SetInt(a[1], k);
        } else if (kind == "float") {
            ParseFloat(a[2], f);
            PlayerPrefs::SetFloat(a[1], f);
        } else {
            PlayerPrefs::SetString(a[1], a[2]);
        }
        return true;
    }
    if (c.verb == "instantiate") {
        if (!scene) return Fail(c, "there is no scene");
        GameObject* g = scene->Find(a[0]);
        if (!g) return Fail(c, "no object named '" + a[0] + "' to clone");
        float x, y;
        ParseFloat(a[1], x);
        ParseFloat(a[2], y);
        scene->Instantiate(g, {x, y, 0}, g->transform()->rotation());
        return true;
    }
    if (c.verb == "timescale") {
        ParseFloat(a[0], f);
        Time::SetTimeScale(f);
        return true;
    }
    if (c.verb == "camera") {
        Camera* cam = Camera::main();
        if (!cam) return Fail(c, "there is no camera");
        ParseFloat(a[0], f);
        Vector3 p = cam->transform()->position();
        cam->transform()->SetPosition({f, p.y, p.z});
        return true;
    }
    return Fail(c, "unknown command '" + c.verb + "'");
}

std::string ScenarioRunner::Dump() {
    nlohmann::json j;
    Scene* s = SceneManager::GetActiveScene();
    j["scene"] = {{"index", s ? s->buildIndex() : -1}, {"name", s ? s->name() : ""}};
    j["time"] = Time::time();
    j["timeScale"] = Time::timeScale();
    j["frame"] = Time::frameCount();
    nlohmann::json objs = nlohmann::json::array();
    if (s)
        for (auto& o : s->objects()) {
            if (!o->activeInHierarchy() || !o->IsAlive()) continue;
            Vector3 p = o->transform()->position();
            nlohmann::json e = {{"path", o->Path()},
                                {"tag", o->tag},
                                {"layer", o->layer},
                                {"position", {p.x, p.y}},
                                {"active", true}};
            if (auto* t = o->GetComponent<Text>()) e["text"] = t->text;
            objs.push_back(std::move(e));
        }
    j["objects"] = std::move(objs);
    return j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}
