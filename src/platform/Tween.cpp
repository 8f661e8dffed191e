// Tweens: a small component that eases an object's x scale to a value on scaled game time.
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace {
class TweenScaleX : public Behaviour<TweenScaleX> {
public:
    float from = 1, to = 1, seconds = 0, elapsed = 0;
    std::function<void()> onComplete;
    bool done = false;

    void Update() override {
        if (done) return;
        elapsed += Time::deltaTime();
        float t = seconds > 0 ? Mathf::Clamp01(elapsed / seconds) : 1;
        Vector3 s = transform()->localScale();
        s.x = from + (to - from) * t;
        transform()->SetLocalScale(s);
        if (t < 1) return;
        Finish();
        // Moved out first: the callback may start another tween on this object, or remove it.
        auto callback = std::move(onComplete);
        onComplete = nullptr;
        if (callback) callback();
    }

    void Finish() {
        done = true;
        if (Scene* sc = scene()) sc->Destroy(this);
    }
};
}  // namespace

void Tween::ScaleX(GameObject* obj, float to, float seconds, std::function<void()> onComplete) {
    if (!obj) return;
    // A new tween replaces a running one instead of fighting it; the old one never completes.
    for (TweenScaleX* old : obj->GetComponents<TweenScaleX>())
        if (!old->done) old->Finish();
    auto* tw = obj->AddComponent<TweenScaleX>();
    tw->from = obj->transform()->localScale().x;
    tw->to = to;
    tw->seconds = seconds;
    tw->onComplete = std::move(onComplete);
}
