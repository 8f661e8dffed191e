// Particle effects: the look and motion of each preset, emission while playing, and the simulation.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Time.h"

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr size_t kMaxParticles = 2000;  // per system; a runaway rate must not eat a frame
constexpr int kMaxCyclesPerFrame = 8;   // loop restarts handled in one frame (very short durations)

// How a preset's particles look and behave over their life, beyond the public emission fields.
struct Look {
    Color a, b;  // each particle's colour is picked between these
    // Multiplied by the alpha of the tinted colour to give the particle's peak opacity.
    float alpha = 1;
    float grow = 1;         // size at death relative to birth
    float fadeIn = 0;       // fraction of life spent appearing
    // 0 makes the particle fade steadily from birth to death.
    float fadeOutFrom = 0;  // fraction of life after which it fades to nothing
    float drag = 0;         // per second
    float spin = 0;         // degrees per second, at most
    // Above 1 the particle also points along its velocity, and spin has no effect.
    float stretch = 1;
    float sway = 0;     // sideways drift, world units per second
    float flicker = 0;  // 0..1 of the brightness that flickers away
    // When true the colour comes from kConfettiColors, and a and b are ignored.
    bool palette = false;
};

// One row per preset, in the order of ParticleSystem::Preset; kept out of clang-format, as the table
// reads by its columns.
// clang-format off
constexpr Look kLooks[] = {
    //  colour a                    colour b                  alpha  grow  fadeIn fadeOut drag spin stretch sway flicker palette
    {{1, 0.97f, 0.6f, 1},        {1, 0.62f, 0.15f, 1},       1,     0.4f,  0,     0,      4,   0,   1.5f,   0,    0,     false},  // MuzzleFlash
    {{0.55f, 0.55f, 0.55f, 1},   {0.78f, 0.78f, 0.76f, 1},   0.55f, 2.6f,  0.15f, 0,      0.6f, 40, 1,      0,    0,     false},  // Smoke
    {{0.32f, 0.22f, 0.12f, 1},   {0.5f, 0.37f, 0.22f, 1},    1,     1,     0,     0.6f,   0,   300, 1,      0,    0,     false},  // Dirt
    {{1, 0.72f, 0.2f, 1},        {0.92f, 0.22f, 0.05f, 1},   0.9f,  0.35f, 0.1f,  0,      0,   0,   1,      0.15f, 0.35f, false}, // Fire
    {{0.72f, 0.82f, 0.28f, 1},   {0.52f, 0.66f, 0.18f, 1},   0.4f,  1.8f,  0.25f, 0,      0.2f, 10, 1,      0.2f, 0,     false},  // Gas
    {{0.7f, 0.76f, 0.88f, 1},    {0.8f, 0.84f, 0.95f, 1},    0.55f, 1,     0,     0.8f,   0,   0,   6,      0,    0,     false},  // Rain
    {{0.95f, 0.96f, 1, 1},       {1, 1, 1, 1},               0.9f,  1,     0.05f, 0.8f,   0,   90,  1,      0.6f, 0,     false},  // Snow
    {{0.86f, 0.76f, 0.52f, 1},   {0.72f, 0.6f, 0.38f, 1},    0.8f,  1,     0.05f, 0.7f,   0,   0,   2,      0.3f, 0,     false},  // Sand
    {{1, 0.95f, 0.7f, 1},        {1, 0.65f, 0.2f, 1},        1,     0.6f,  0,     0,      1,   0,   3,      0,    0.2f,  false},  // Sparks
    {{1, 1, 1, 1},               {1, 1, 1, 1},               1,     1,     0,     0.7f,   1.2f, 540, 1,     0.8f, 0,     true},   // Confetti
    {{0.45f, 0.02f, 0.03f, 1},   {0.68f, 0.06f, 0.05f, 1},   1,     0.8f,  0,     0.5f,   0,   0,   1,      0,    0,     false},  // Blood
};
// clang-format on
static_assert(std::size(kLooks) == size_t(ParticleSystem::Preset::Blood) + 1);

// A preset value beyond the table falls back to Smoke instead of reading past the end of kLooks.
const Look& LookOf(ParticleSystem::Preset p) {
    size_t i = size_t(p);
    return kLooks[i < std::size(kLooks) ? i : size_t(ParticleSystem::Preset::Smoke)];
}

constexpr Color kConfettiColors[] = {
    {0.95f, 0.2f, 0.2f, 1},  {0.2f, 0.55f, 0.95f, 1}, {0.98f, 0.85f, 0.2f, 1},
    {0.25f, 0.8f, 0.35f, 1}, {0.85f, 0.3f, 0.85f, 1}, {1, 0.55f, 0.15f, 1},
};

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Multiplies channel by channel, alpha included, so an opaque white tint leaves the colour as it
// was.
Color Tint(Color c, Color t) {
    return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
}
}  // namespace

// Overwrites the emission fields but leaves startColor, the playing state and the live particles
// alone. Those particles take on the new preset's drag, growth and fade at the next Update, which
// looks them up by preset.
void ParticleSystem::ApplyPreset(ParticleSystem& ps, Preset p) {
    struct Defaults {
        bool loop;
        float duration, rate;
        int burst;
        float lifetime, speed, size, spread;
        Vector2 direction;
        float gravity;
        Vector2 area;
    };
    // Zeroed first, so a value that matches no case yields a system that emits nothing.
    Defaults d{};
    switch (p) {
        case Preset::MuzzleFlash:
            d = {false, 0.05f, 0, 6, 0.12f, 4, 0.12f, 25, {1, 0}, 0, {0, 0}};
            break;
        case Preset::Smoke:
            // Gravity is subtracted from the vertical speed in Update, so a negative value makes
            // the smoke rise.
            d = {false, 0.6f, 10, 6, 1.6f, 0.6f, 0.35f, 40, {0, 1}, -0.3f, {0.2f, 0.1f}};
            break;
        case Preset::Dirt:
            d = {false, 0.1f, 0, 14, 0.9f, 4, 0.12f, 70, {0, 1}, 9, {0.3f, 0}};
            break;
        case Preset::Fire:
            d = {true, 1, 30, 0, 0.7f, 0.9f, 0.25f, 20, {0, 1}, -0.5f, {0.4f, 0}};
            break;
        case Preset::Gas:
            d = {true, 1, 4, 4, 4, 0.3f, 1.2f, 180, {1, 0}, 0, {1.5f, 0.4f}};
            break;
        case Preset::Rain:
            d = {true, 1, 120, 0, 1.2f, 14, 0.06f, 4, {0.1f, -1}, 0, {24, 0.5f}};
            break;
        case Preset::Snow:
            d = {true, 1, 40, 0, 6, 0.8f, 0.08f, 40, {0, -1}, 0, {24, 0.5f}};
            break;
        case Preset::Sand:
            d = {true, 1, 60, 0, 2.5f, 6, 0.05f, 8, {1, -0.05f}, 0, {1, 10}};
            break;
        case Preset::Sparks:
            d = {false, 0.1f, 0, 12, 0.5f, 5, 0.05f, 120, {0, 1}, 6, {0, 0}};
            break;
        case Preset::Confetti:
            // The burst gives 60 pieces at once and the rate adds about 20 x 2 = 40 more over the
            // duration.
            d = {false, 2, 20, 60, 4, 3, 0.12f, 60, {0, 1}, 2, {2, 0}};
            break;
        case Preset::Blood:
            d = {false, 0.05f, 0, 8, 0.6f, 2.5f, 0.07f, 50, {1, 0.3f}, 8, {0, 0}};
            break;
    }
    ps.preset = p;
    ps.loop = d.loop;
    ps.duration = d.duration;
    ps.rate = d.rate;
    ps.burst = d.burst;
    ps.lifetime = d.lifetime;
    ps.speed = d.speed;
    ps.size = d.size;
    ps.spread = d.spread;
    ps.direction = d.direction;
    ps.gravity = d.gravity;
    ps.area = d.area;
}

void ParticleSystem::Awake() {
    // Room for the burst plus one and a half lifetimes of steady emission, so the vector seldom
    // grows during play. Fire needs 0 + int(30 x 0.7 x 1.5) + 4 = 35. The clamps at zero keep
    // negative settings from turning into huge unsigned sizes.
    particles_.reserve(std::min(
        kMaxParticles, size_t(std::max(0, burst)) + size_t(std::max(0.0f, rate * lifetime * 1.5f)) + 4));
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    playing_ = true;
    // Restarts the emission clock without clearing live particles, and the burst appears at once
    // rather than at the next Update.
    emitTime_ = 0;
    emitCarry_ = 0;
    Emit(burst);
}

void ParticleSystem::Stop() {
    // Ends emission only; particles already in the air live out their time in Update.
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int n) {
    if (n <= 0 || !transform()) return;
    // Cuts the request to the room left: with 1990 alive, a burst of 60 becomes 10. The inner min
    // keeps the unsigned subtraction from wrapping.
    n = int(std::min(size_t(n), kMaxParticles - std::min(kMaxParticles, particles_.size())));
    if (n == 0) return;
    const Look& look = LookOf(preset);
    Vector2 origin = transform()->position().xy();
    // The emitter's rotation and mirroring turn the direction, so a flipped soldier fires to the left.
    Vector2 dir = transform()->TransformPoint(direction) - transform()->TransformPoint({0, 0});
    // A scale of zero collapses the transformed direction, so the untransformed one is used.
    if (dir.magnitude() == 0) dir = direction;
    float base = std::atan2(dir.y, dir.x);
    for (int i = 0; i < n; ++i) {
        Particle q;
        // Spread is the full angle of the cone: 60 means up to 30 degrees to either side.
        float ang = base + Random::Range(-spread * 0.5f, spread * 0.5f) * kDegToRad;
        float sp = speed * Random::Range(0.6f, 1.0f);
        q.vel = {std::cos(ang) * sp, std::sin(ang) * sp};
        q.pos = origin + Vector2{Random::Range(-0.5f, 0.5f) * area.x, Random::Range(-0.5f, 0.5f) * area.y};
        // The floor keeps the division by life in Update defined even when lifetime is zero.
        q.life = std::max(0.01f, lifetime * Random::Range(0.7f, 1.0f));
        q.size0 = q.size = size * Random::Range(0.7f, 1.3f);
        float k = Random::value();
        // k * 6 truncates to an index from 0 to 5; the min covers a k of exactly 1.
        Color c = look.palette ? kConfettiColors[std::min(5, int(k * 6))] : Mix(look.a, look.b, k);
        q.color = Tint(c, startColor);
        // The peak is kept apart because Update recomputes color.a from it each frame; scaling
        // color.a in place would compound the fade.
        q.alpha0 = look.alpha * q.color.a;
        q.spin = Random::Range(-look.spin, look.spin);
        q.phase = Random::Range(0.0f, 2 * kPi);
        q.stretch = look.stretch;
        q.rot = look.stretch > 1 ? std::atan2(q.vel.y, q.vel.x) / kDegToRad : q.phase / kDegToRad;
        // Starts invisible when it has to fade in, so it does not flash at full strength if drawn
        // before its first Update.
        q.color.a = look.fadeIn > 0 ? 0 : q.alpha0;
        particles_.push_back(q);
    }
}

void ParticleSystem::Update() {
    float dt = Time::deltaTime();
    if (dt <= 0) return;
    float remaining = dt;
    // Cuts the frame at each end of a cycle so that bursts are not lost. With duration 1,
    // emitTime_ 0.9 and a frame of 0.25, it emits for 0.1, restarts with a burst, then emits for
    // 0.15. Time left over after the last permitted restart is dropped.
    for (int cycles = 0; playing_ && remaining > 0 && cycles < kMaxCyclesPerFrame;) {
        float step = std::min(remaining, std::max(0.0f, duration - emitTime_));
        // Carries the fraction of a particle between frames. At rate 10 and 0.016 s a frame adds
        // 0.16, so the first particle comes on the seventh frame, at 1.12, and 0.12 stays behind.
        emitCarry_ += rate * step;
        int n = int(emitCarry_);
        emitCarry_ -= float(n);
        Emit(n);
        emitTime_ += step;
        remaining -= step;
        if (emitTime_ >= duration) {
            // A looping system without a positive duration stops here, since a restart would use
            // up no time.
            if (loop && duration > 0) {
                emitTime_ = 0;
                ++cycles;
                Emit(burst);
            } else {
                playing_ = false;
            }
        }
    }

    const Look& look = LookOf(preset);
    // Clamped at zero because a long frame would otherwise reverse the motion: drag 4 over 0.3 s
    // gives 1 - 1.2.
    float damp = std::max(0.0f, 1 - look.drag * dt);
    for (Particle& q : particles_) {
        q.age += dt;
        q.vel.y -= gravity * dt;
        q.vel = q.vel * damp;
        q.pos = q.pos + q.vel * dt;
        if (look.sway > 0) q.pos.x += std::sin(q.age * 1.7f + q.phase) * look.sway * dt;
        // A particle may pass its life in this very frame and is erased only after the loop, so t
        // is held at 1 to keep size and fade in range.
        float t = std::min(1.0f, q.age / q.life);
        q.size = q.size0 * (1 + (look.grow - 1) * t);
        float fade = 1;
        if (look.fadeIn > 0) fade *= std::min(1.0f, t / look.fadeIn);
        // With fadeOutFrom 0.6, opacity is full until t = 0.6, half at 0.8 and zero at 1.
        fade *= look.fadeOutFrom > 0 ? std::min(1.0f, (1 - t) / (1 - look.fadeOutFrom)) : 1 - t;
        // The factor swings between 1 - flicker and 1, for example 0.65 to 1 for Fire; the phase
        // keeps particles out of step.
        if (look.flicker > 0) fade *= 1 - look.flicker * (0.5f + 0.5f * std::sin(q.age * 37 + q.phase * 5));
        q.color.a = q.alpha0 * fade;
        if (look.stretch > 1)
            q.rot = std::atan2(q.vel.y, q.vel.x) / kDegToRad;
        else
            q.rot += q.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& q) { return q.age >= q.life; });
}
