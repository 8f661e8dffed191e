// Drawable components: sprite renderers, animators with clips and events, and particle effects.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Component.h"

class Renderer : public Component {
public:
    int sortingOrder = 0;
};

class SpriteRenderer : public Behaviour<SpriteRenderer, Renderer> {
public:
    enum class DrawMode { Simple, Tiled };
    Sprite sprite = nullptr;
    Color color = Color::white();
    bool flipX = false;  // drawn mirrored, facing left
    bool flipY = false;
    DrawMode drawMode = DrawMode::Simple;
    Vector2 size{1, 1};  // world size of a tiled sprite
};

struct AnimationEvent {
    int frame = 0;         // fires when this frame begins to show, once per loop
    std::string function;  // the member called on the object's components
};

struct AnimationClip {
    std::string name;
    std::vector<Sprite> frames;
    float fps = 10;
    bool loop = true;
    std::vector<AnimationEvent> events;
    float length() const { return fps > 0 ? float(frames.size()) / fps : 0; }
};

// Animation events by name: a component type binds a member to a name once, and every clip event of
// that name calls the member on each such component of the animated object. Names are only strings, so
// CheckEvents is run on every animated template once it is built: an event that nothing on its object
// would receive is a content error, not a silent no-op.
class AnimationEvents {
public:
    template <class T>
    static bool Bind(const std::string& name, void (T::*method)()) {
        Table()[name].push_back({[](Component* c) { return dynamic_cast<T*>(c) != nullptr; },
                                 [method](Component* c) { (static_cast<T*>(c)->*method)(); }});
        return true;
    }
    // Calls name on every bound component of obj's components; returns how many were called.
    static int Send(class GameObject* obj, const std::string& name);
    // The events of the clips of obj's Animator that no component of obj receives, one message each
    // ("BritishRifleman: clip 'shoot' frame 0: no component here receives 'BulletPS'").
    static std::vector<std::string> Unreceived(const class GameObject& obj);
    // Reports every such event as a content error; returns whether there was none.
    static bool CheckEvents(const class GameObject& obj);

private:
    struct Caller {
        std::function<bool(Component*)> accepts;
        std::function<void(Component*)> call;
    };
    static std::map<std::string, std::vector<Caller>>& Table();
};

// An animator parameter's name as a small number. Each name is interned once for the whole process, so
// comparing two parameters is comparing two ints. It converts from a name, so SetBool("isRunning", true)
// works as it reads; code that sets a parameter every frame keeps a `static const AnimatorParameter` and
// pays for the name only once.
class AnimatorParameter {
public:
    AnimatorParameter(const std::string& name);  // NOLINT: implicit on purpose, a name is a parameter
    AnimatorParameter(const char* name);         // NOLINT
    int id() const { return id_; }
    const std::string& name() const;
    bool operator==(const AnimatorParameter& o) const { return id_ == o.id_; }

private:
    int id_;
};

// Chooses a clip from bool and trigger parameters and plays it on the object's SpriteRenderer.
// The first bool rule whose parameter is true picks the clip (defaultClip when none is); a trigger plays
// its clip once, then the bool rules decide again.
class Animator : public Behaviour<Animator> {
public:
    struct BoolRule {
        std::string parameter, clip;
    };
    struct TriggerRule {
        std::string parameter, clip;
    };
    std::vector<std::shared_ptr<const AnimationClip>> clips;  // shared by every clone
    std::vector<BoolRule> boolRules;
    std::vector<TriggerRule> triggerRules;
    std::string defaultClip;
    float speed = 1;

    void SetBool(AnimatorParameter p, bool v);
    bool GetBool(AnimatorParameter p) const;
    void SetTrigger(AnimatorParameter p);
    void ResetTrigger(AnimatorParameter p);

    const AnimationClip* currentClip() const { return current_; }
    int currentFrame() const { return frame_; }
    const AnimationClip* FindClip(const std::string& name) const;

    void Start() override;
    void Update() override;
    // Advances by dt seconds (Update passes the frame time); public for tests.
    void Advance(float dt);

private:
    void Choose();
    void Enter(const AnimationClip* clip);
    void ShowFrame(int f);
    void Resolve();
    bool BoolById(int id) const;
    // A handful of parameters per animator: a flat list of ids beats a map on every per-frame SetBool.
    std::vector<std::pair<int, bool>> bools_;
    std::vector<int> triggers_;
    // The rules with their parameters interned and their clips looked up, made again when the rule or
    // clip lists are replaced (they are set while a template is built, not while it plays).
    struct Resolved {
        int parameter;
        const AnimationClip* clip;
    };
    struct ResolvedFrom {
        const void* bools = nullptr;
        const void* triggers = nullptr;
        const void* clips = nullptr;
        size_t nBools = 0, nTriggers = 0, nClips = 0;
        std::string defaultClip;
        bool operator==(const ResolvedFrom&) const = default;
    };
    Runtime<std::vector<Resolved>> boolRules_, triggerRules_;
    Runtime<const AnimationClip*> defaultClip_;
    Runtime<ResolvedFrom> resolvedFrom_;
    // Nothing the choice depends on has changed since the last one, so it would choose the same again.
    Runtime<bool> chosen_;
    const AnimationClip* current_ = nullptr;
    bool playingTrigger_ = false;
    int frame_ = 0;
    float t_ = 0;
};

// A particle effect: emits small sprites by a preset's look and motion while playing.
class ParticleSystem : public Behaviour<ParticleSystem> {
public:
    enum class Preset { MuzzleFlash, Smoke, Dirt, Fire, Gas, Rain, Snow, Sand, Sparks, Confetti, Blood };
    Preset preset = Preset::Smoke;
    Color startColor = Color::white();
    bool playOnAwake = false;
    bool loop = false;
    float duration = 0.2f;  // seconds of emission per play (loops repeat it)
    float rate = 0;         // particles per second while emitting
    int burst = 8;          // particles at the start of each play
    float lifetime = 0.6f;
    float speed = 1.5f;
    float size = 0.15f;  // world units
    float spread = 30;   // degrees around direction
    Vector2 direction{1, 0};
    float gravity = 0;
    Vector2 area{0, 0};  // emission box size (rain, snow)
    int sortingOrder = 2000;

    void Play();
    void Stop();  // stops emitting; live particles fade out
    void Clear();
    bool isPlaying() const { return playing_; }
    int particleCount() const { return int(particles_.size()); }

    struct Particle {
        Vector2 pos, vel;
        float age = 0, life = 1, size = 0.1f, rot = 0;
        Color color;
        float stretch = 1;  // drawn this many times longer than wide, along rot (streaks of rain, sparks)
        float size0 = 0.1f, alpha0 = 1, spin = 0, phase = 0;  // the particle's own look at birth
    };
    const std::vector<Particle>& particles() const { return particles_; }
    static void ApplyPreset(ParticleSystem& ps, Preset p);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Emit(int n);
    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitTime_ = 0, emitCarry_ = 0;
};
