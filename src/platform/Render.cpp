// The animation-event registry and the Animator that picks clips from its parameters and plays them.
#include "platform/Render.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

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

namespace {
// Every parameter name the process has seen, by id. A pure cache: an id means nothing outside this
// process, so it is never reset.
struct NameHash {
    using is_transparent = void;  // looked up by a view of the name: a call with a literal copies nothing
    size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
};
struct ParameterNames {
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
    std::vector<const std::string*> names;
};
ParameterNames& Parameters() {
    static ParameterNames table;
    return table;
}
int Intern(std::string_view name) {
    ParameterNames& t = Parameters();
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    auto it = t.ids.emplace(std::string(name), int(t.names.size())).first;
    t.names.push_back(&it->first);
    return it->second;
}
}  // namespace

AnimatorParameter::AnimatorParameter(const std::string& name) : id_(Intern(name)) {}
AnimatorParameter::AnimatorParameter(const char* name) : id_(Intern(name ? std::string_view(name) : "")) {}
const std::string& AnimatorParameter::name() const {
    return *Parameters().names[size_t(id_)];
}

void Animator::SetBool(AnimatorParameter p, bool v) {
    for (auto& [n, b] : bools_)
        if (n == p.id()) {
            if (b != v) chosen_ = false;
            b = v;
            return;
        }
    bools_.emplace_back(p.id(), v);
    chosen_ = false;
}

bool Animator::GetBool(AnimatorParameter p) const {
    return BoolById(p.id());
}

bool Animator::BoolById(int id) const {
    for (auto& [n, b] : bools_)
        if (n == id) return b;
    return false;
}

void Animator::SetTrigger(AnimatorParameter p) {
    if (std::find(triggers_.begin(), triggers_.end(), p.id()) == triggers_.end()) triggers_.push_back(p.id());
    chosen_ = false;
}

void Animator::ResetTrigger(AnimatorParameter p) {
    std::erase(triggers_, p.id());
    chosen_ = false;
}

void Animator::Resolve() {
    ResolvedFrom from{boolRules.data(),    triggerRules.data(), clips.data(), boolRules.size(),
                      triggerRules.size(), clips.size(),        defaultClip};
    if (from == *resolvedFrom_ && from.clips) return;
    resolvedFrom_ = std::move(from);
    boolRules_->clear();
    for (const BoolRule& r : boolRules)
        boolRules_->push_back({AnimatorParameter(r.parameter).id(), FindClip(r.clip)});
    triggerRules_->clear();
    for (const TriggerRule& r : triggerRules)
        triggerRules_->push_back({AnimatorParameter(r.parameter).id(), FindClip(r.clip)});
    defaultClip_ = FindClip(defaultClip);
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
    Resolve();
    chosen_ = true;
    // A pending trigger interrupts the bool clips and any other trigger clip; one for the clip already
    // playing as a trigger waits for it to end, so every trigger is seen as one whole play.
    if (!triggers_.empty()) {
        for (const Resolved& rule : *triggerRules_) {
            if (std::find(triggers_.begin(), triggers_.end(), rule.parameter) == triggers_.end()) continue;
            if (!rule.clip) continue;
            if (playingTrigger_ && rule.clip == current_) continue;
            std::erase(triggers_, rule.parameter);
            playingTrigger_ = true;
            Enter(rule.clip);
            return;
        }
        // A trigger no rule can take would otherwise linger and fire at some unrelated later moment.
        std::erase_if(triggers_, [this](int t) {
            return std::none_of(triggerRules_->begin(), triggerRules_->end(),
                                [&](const Resolved& r) { return r.parameter == t && r.clip; });
        });
    }
    if (playingTrigger_) return;
    const AnimationClip* want = nullptr;
    for (const Resolved& rule : *boolRules_)
        if (rule.clip && BoolById(rule.parameter)) {
            want = rule.clip;
            break;
        }
    if (!want) want = defaultClip_;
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
    if (!chosen_) Choose();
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
