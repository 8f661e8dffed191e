// The installed sprite and clip sources, asked in the order they were installed.
#include "platform/Assets.h"

namespace {
// Keeps two separate lists, one for sprites and one for clips, and answers a name from the first
// source that returns a non-null pointer. Each list is a function-local static, built on first
// use, so installing works however early it is called.
std::vector<std::shared_ptr<SpriteSource>>& SpriteSources() {
    static std::vector<std::shared_ptr<SpriteSource>> sources;
    return sources;
}
std::vector<std::shared_ptr<AudioClipSource>>& ClipSources() {
    static std::vector<std::shared_ptr<AudioClipSource>> sources;
    return sources;
}
}  // namespace

void Assets::InstallSpriteSource(std::shared_ptr<SpriteSource> source) {
    // Null sources are dropped here because the lookups call each entry without testing it.
    if (source) SpriteSources().push_back(std::move(source));
}

void Assets::InstallClipSource(std::shared_ptr<AudioClipSource> source) {
    if (source) ClipSources().push_back(std::move(source));
}

void Assets::RemoveAllSources() {
    SpriteSources().clear();
    ClipSources().clear();
}

Sprite Assets::FindSprite(const std::string& name) {
    for (auto& s : SpriteSources())
        if (Sprite sp = s->FindSprite(name)) return sp;
    return nullptr;
}

AudioClip Assets::FindClip(const std::string& name) {
    for (auto& s : ClipSources())
        if (AudioClip c = s->FindClip(name)) return c;
    return nullptr;
}
