// The animation-event registry and the Animator that picks clips from its parameters and plays them.
#include "platform/Render.h"

#include <algorithm>
#include <cmath>

#include "platform/ContentErrors.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace {
// A frame time far beyond any real frame (a debugger pause, a huge test step) would otherwise spin the
// frame loop for a long time; past this many frame changes the rest of the time is dropped.
constexpr int kMaxFrameStepsPerAdvance = 4096;
}  // namespace

std::map<std::string, std::vector<AnimationEvents::Caller>>& AnimationEvents::Table() {
    static std::map<std::string, std::vector<Caller>> table;
    return table;
}

int AnimationEvents::Send(GameObject* obj, const std::string& name) {
    if (!obj) return 0;
    auto it = Table().find(name);
    if (it == Table().end()) return 0;
    // Snapshots, because a handler may add components to the object or bind further names.
    std::vector<Caller> callers = it->second;
    std::vector<Component*> targets;
    targets.reserve(obj->components().size());
    for (auto& c : obj->components()) targets.push_back(c.get());
    int called = 0;
    for (Component* c : targets)
        for (auto& caller : callers)
            if (caller.accepts(c)) {
                caller.call(c);
                ++called;
            }
    return called;
}

std::vector<std::string> AnimationEvents::Unreceived(const GameObject& obj) {
    std::vector<std::string> out;
    for (const Animator* anim : obj.GetComponents<Animator>())
        for (const auto& clip : anim->clips) {
            if (!clip) continue;
            for (const AnimationEvent& e : clip->events) {
                auto it = Table().find(e.function);
                bool received = false;
                if (it != Table().end())
                    for (const auto& c : obj.components())
                        for (const Caller& caller : it->second)
                            received = received || caller.accepts(c.get());
                if (received) continue;
                std::string where =
                    obj.name + ": clip '" + clip->name + "' frame " + std::to_string(e.frame) + ": ";
                out.push_back(where + (it == Table().end()
                                           ? "no component type binds '" + e.function + "'"
                                           : "no component here receives '" + e.function + "'"));
            }
        }
    return out;
}

bool AnimationEvents::CheckEvents(const GameObject& obj) {
    std::vector<std::string> problems = Unreceived(obj);
    for (const std::string& p : problems) ContentErrors::Report("animation event of " + p);
    return problems.empty();
}

void Animator::SetBool(const std::string& name, bool v) {
    for (auto& [n, b] : bools_)
        if (n == name) {
            b = v;
            return;
        }
    bools_.emplace_back(name, v);
}

bool Animator::GetBool(const std::string& name) const {
    for (auto& [n, b] : bools_)
        if (n == name) return b;
    return false;
}

void Animator::SetTrigger(const std::string& name) {
    if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end()) triggers_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
    std::erase(triggers_, name);
}

const AnimationClip* Animator::FindClip(const std::string& name) const {
    for (auto& c : clips)
        if (c && c->name == name) return c.get();
    return nullptr;
}

void Animator::Start() {
    Choose();
}

void Animator::Update() {
    Advance(Time::deltaTime() * speed);
}

void Animator::Choose() {
    // A pending trigger interrupts the bool clips and any other trigger clip; one for the clip already
    // playing as a trigger waits for it to end, so every trigger is seen as one whole play.
    for (auto& rule : triggerRules) {
        if (std::find(triggers_.begin(), triggers_.end(), rule.parameter) == triggers_.end()) continue;
        const AnimationClip* clip = FindClip(rule.clip);
        if (!clip) continue;
        if (playingTrigger_ && clip == current_) continue;
        ResetTrigger(rule.parameter);
        playingTrigger_ = true;
        Enter(clip);
        return;
    }
    // A trigger no rule can take would otherwise linger and fire at some unrelated later moment.
    std::erase_if(triggers_, [this](const std::string& t) {
        return std::none_of(triggerRules.begin(), triggerRules.end(),
                            [&](const TriggerRule& r) { return r.parameter == t && FindClip(r.clip); });
    });
    if (playingTrigger_) return;
    const AnimationClip* want = nullptr;
    for (auto& rule : boolRules)
        if (GetBool(rule.parameter)) {
            want = FindClip(rule.clip);
            if (want) break;
        }
    if (!want) want = FindClip(defaultClip);
    if (!want && !clips.empty()) want = clips.front().get();
    if (want != current_) Enter(want);
}

void Animator::Enter(const AnimationClip* clip) {
    current_ = clip;
    t_ = 0;
    frame_ = 0;
    if (clip) ShowFrame(0);
}

void Animator::ShowFrame(int f) {
    frame_ = f;
    if (!current_ || current_->frames.empty()) return;
    if (auto* sr = GetComponent<SpriteRenderer>()) sr->sprite = current_->frames[size_t(f)];
    // Copied, because a handler may set parameters or otherwise touch this animator.
    const AnimationClip* clip = current_;
    for (size_t i = 0; i < clip->events.size(); ++i)
        if (clip->events[i].frame == f) {
            std::string fn = clip->events[i].function;
            AnimationEvents::Send(gameObject(), fn);
            if (current_ != clip) return;
        }
}

void Animator::Advance(float dt) {
    Choose();
    if (!current_ || dt <= 0) return;
    t_ += dt;
    for (int steps = 0; current_ && steps < kMaxFrameStepsPerAdvance; ++steps) {
        const AnimationClip* clip = current_;
        int n = int(clip->frames.size());
        if (n == 0 || clip->fps <= 0) return;
        float frameTime = 1.0f / clip->fps;
        if (t_ < frameTime) return;
        int next = frame_ + 1;
        if (next >= n) {
            if (playingTrigger_) {
                // The trigger clip is done: the bool rules decide again with the time left over.
                float left = t_ - frameTime;
                playingTrigger_ = false;
                const AnimationClip* before = current_;
                Choose();
                if (current_ == before) Enter(current_);  // chosen again: it plays anew
                t_ = left;
            } else if (clip->loop) {
                t_ -= frameTime;
                ShowFrame(0);
            } else {
                t_ = frameTime;  // holds the last frame
                return;
            }
        } else {
            t_ -= frameTime;
            ShowFrame(next);
        }
        // A handler may have switched the object off or removed it; it plays on when it is back.
        if (!isActiveAndEnabled()) return;
    }
    if (current_ && current_->fps > 0) t_ = std::fmod(t_, 1.0f / current_->fps);
}
