// Recording a game as a scenario script: opening lines, frame stamps and one line per input event.
#include "platform/ScenarioRecorder.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

#include "platform/Scenario.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

// Numbers are written in their shortest form that reads back to the same float.
std::string Num(float v) {
    return fmt::format("{}", v);
}

std::string LineOf(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::Press:
            return "input down " + Num(e.position.x) + " " + Num(e.position.y);
        case K::Move:
            return "input move " + Num(e.position.x) + " " + Num(e.position.y);
        case K::Release:
            return "input up " + Num(e.position.x) + " " + Num(e.position.y);
        case K::Scroll:
            return "input scroll " + Num(e.scroll);
        case K::Key:
            return std::string("input key ") + KeyName(e.key);
        case K::Text:
            return ScenarioRunner::LineOf("input", {"text", e.text});
    }
    return {};
}

std::set<std::string>& Withheld() {
    static std::set<std::string> keys;
    return keys;
}

// Whether typed text goes to a password field: the field that has the focus as the text arrives.
bool IntoPasswordField() {
    Scene* s = SceneManager::GetActiveScene();
    if (!s) return false;
    for (InputField* f : s->FindObjectsOfType<InputField>())
        if (f->isFocused()) return f->contentType == InputField::ContentType::Password;
    return false;
}

bool IsPointer(const InputEvent& e) {
    using K = InputEvent::Kind;
    return e.kind == K::Press || e.kind == K::Move || e.kind == K::Release;
}

}  // namespace

void ScenarioRecorder::Withhold(const std::string& key) {
    Withheld().insert(key);
}

void ScenarioRecorder::Begin(unsigned long long seed, int startScene) {
    out_ << "# A game recorded by firestep --record; replay it with a fresh --data-dir:\n"
         << "#   firestep --data-dir DIR --scenario FILE   (add --headless to replay it without a window)\n"
         << "seed " << seed << "\n";
    for (const std::string& key : PlayerPrefs::Keys()) {
        if (Withheld().count(key)) {
            out_ << "# the preference " << ScenarioRunner::LineOf(key, {})
                 << " is a secret and is left out\n";
            continue;
        }
        switch (PlayerPrefs::TypeOf(key)) {
            case PlayerPrefs::Type::Int:
                out_ << ScenarioRunner::LineOf("pref",
                                               {"int", key, std::to_string(PlayerPrefs::GetInt(key))});
                break;
            case PlayerPrefs::Type::Float:
                if (!std::isfinite(PlayerPrefs::GetFloat(key))) {
                    // A script sets only finite numbers; the replay goes on without this one.
                    out_ << "# "
                         << ScenarioRunner::LineOf("pref", {"float", key, Num(PlayerPrefs::GetFloat(key))});
                    break;
                }
                out_ << ScenarioRunner::LineOf("pref", {"float", key, Num(PlayerPrefs::GetFloat(key))});
                break;
            case PlayerPrefs::Type::String:
                out_ << ScenarioRunner::LineOf("pref", {"string", key, PlayerPrefs::GetString(key)});
                break;
            case PlayerPrefs::Type::None:
                continue;
        }
        out_ << "\n";
    }
    // "frame 0" closes the opening lines, so a command of the first frame runs after the scene opened.
    out_ << "start " << startScene << "\nframe 0\n";
    out_.flush();
    lastFrame_ = static_cast<long long>(Time::frameCount());
    Input::SetListener([this](const InputEvent& e) { Event(e); });
    listening_ = true;
}

void ScenarioRecorder::Stamp(long long frame) {
    if (frame != lastFrame_) out_ << "frame " << frame << "\n";
    lastFrame_ = frame;
    dirty_ = true;
}

void ScenarioRecorder::Command(const std::string& line) {
    EndFrame();  // input that came before this command keeps its place before it
    Stamp(static_cast<long long>(Time::frameCount()));
    out_ << line << "\n";
}

void ScenarioRecorder::Event(const InputEvent& e) {
    auto now = static_cast<long long>(Time::frameCount());
    if (now != pendingFrame_) EndFrame();
    pendingFrame_ = now;
    if (IsPointer(e) && !pending_.empty() && pending_.back().kind == InputEvent::Kind::Move) {
        pending_.pop_back();
        pendingSecret_.pop_back();
    }
    pending_.push_back(e);
    pendingSecret_.push_back(e.kind == InputEvent::Kind::Text && IntoPasswordField());
}

void ScenarioRecorder::EndFrame() {
    if (!pending_.empty()) {
        Stamp(pendingFrame_);
        for (size_t i = 0; i < pending_.size(); ++i)
            out_ << (pendingSecret_[i] ? "# input text typed into a password field is left out"
                                       : LineOf(pending_[i]))
                 << "\n";
        pending_.clear();
        pendingSecret_.clear();
    }
    pendingFrame_ = -1;
    // A game that crashes or is killed keeps everything up to its last frame.
    if (dirty_) out_.flush();
    dirty_ = false;
}

void ScenarioRecorder::End() {
    EndFrame();
    if (listening_) Input::SetListener(nullptr);
    listening_ = false;
    out_ << "# the game ended here\n";
    Stamp(static_cast<long long>(Time::frameCount()));
    out_.flush();
}
