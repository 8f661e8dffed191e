// Fills the sound banks with the generated clips, in the entry order the callers rely on.
#include "scenes/SceneAudio.h"

#include <initializer_list>
#include <string>

#include "battle/Vocabulary.h"
#include "platform/Audio.h"
#include "units/AudioManager.h"
#include "units/DontDestroyOnLoad.h"

namespace {
constexpr float kEffectVolume = 0.8f;
constexpr float kGunVolume = 0.55f;  // shots come many at a time
constexpr float kMusicVolume = 0.5f;

void FillBank(Scene& s, GameObject* owner, const std::string& bankName, RefList<AudioSource>& bank,
              std::initializer_list<const char*> clips, float volume) {
    GameObject* holder = s.CreateObject(bankName, owner->transform());
    for (const char* clip : clips) {
        AudioSource* src = holder->AddComponent<AudioSource>();
        src->clip = ClipNamed(clip);
        src->volume = volume;
        bank.emplace_back(src);
    }
}
}  // namespace

AudioManager* AddSoundBanks(Scene& s, GameObject* owner) {
    AudioManager* am = owner->AddComponent<AudioManager>();
    FillBank(s, owner, "DeathSounds", am->DeathSounds,
             {"death_0", "death_1", "death_2", "death_3", "death_4", "death_5"}, kEffectVolume);
    // Entry 3 is played by no caller; it repeats a plain explosion so the entries keep their places.
    FillBank(
        s, owner, "ArtilleryExplosionSounds", am->ArtilleryExplosionSounds,
        {"artillery_0", "artillery_1", "artillery_2", "artillery_0", "artillery_incoming", "artillery_heavy"},
        kEffectVolume);
    FillBank(s, owner, "GreandeExplosionSounds", am->GreandeExplosionSounds, {"grenade_0", "grenade_1"},
             kEffectVolume);
    // One entry per weapon: 0 rifle, 1 machine gun, 2 pistol, 3 sniper, 4 cannon, 5 mortar.
    FillBank(s, owner, "GunSounds", am->GunSounds,
             {"rifle", "machinegun", "pistol", "sniper", "cannon", "mortar"}, kGunVolume);
    // 0 victory, 1 target chosen, 2 purchase, 3 enemy attack call, 4 attack order.
    FillBank(s, owner, "GameAndUserInterfaceSounds", am->GameAndUserInterfaceSounds,
             {"victory", "click", "buy", "enemy_attack", "whistle"}, kEffectVolume);
    FillBank(s, owner, "FireDeathSounds", am->FireDeathSounds, {"burning_0", "burning_1", "burning_2"},
             kEffectVolume);
    return am;
}

GameObject* AddBackgroundMusic(Scene& s) {
    GameObject* g = s.CreateObject("BackgroundMusic");
    g->tag = Tags::BackgroundMusic;
    AudioSource* src = g->AddComponent<AudioSource>();
    src->clip = ClipNamed("march");
    src->loop = true;
    src->volume = kMusicVolume;
    g->AddComponent<DontDestroyOnLoad>();
    return g;
}
