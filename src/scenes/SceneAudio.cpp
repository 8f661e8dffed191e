// Fills the sound banks with the generated clips, in the entry order the callers rely on, each at the
// volume of its kind.
#include "scenes/SceneAudio.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "battle/Vocabulary.h"
#include "platform/Audio.h"
#include "sound/Sounds.h"
#include "units/AudioManager.h"
#include "units/DontDestroyOnLoad.h"

namespace {
// dB per kind, on clips already levelled to their kind's loudness: shots and cries meet at one level,
// explosions stand above them, signals carry over the fighting, and the music sits well under it all.
float VolumeDb(sfx::Category c) {
    switch (c) {
        case sfx::Category::Shot:
            return 0.f;
        case sfx::Category::Cry:
            return -5.f;
        case sfx::Category::Blast:
            return -2.f;
        case sfx::Category::Signal:
            return -3.f;
        case sfx::Category::Ui:
            return 0.f;
        case sfx::Category::Reload:
            return 0.f;
        case sfx::Category::Music:
            return -10.f;
    }
    return 0.f;
}

float VolumeOf(const std::string& clip) {
    return std::pow(10.f, VolumeDb(sfx::CategoryOf(clip)) / 20.f);
}

void FillBank(Scene& s, GameObject* owner, const std::string& bankName, RefList<AudioSource>& bank,
              std::initializer_list<const char*> clips) {
    GameObject* holder = s.CreateObject(bankName, owner->transform());
    for (const char* clip : clips) {
        AudioSource* src = holder->AddComponent<AudioSource>();
        src->clip = ClipNamed(clip);
        src->volume = VolumeOf(clip);
        // The first scene of a run shows its first frame without waiting for its effects; every later one
        // has them made (by now mostly read back from the background's work) before its first frame.
        if (src->clip && sfx::MakingInBackground()) {
            src->clip->Settle();
            for (AudioClip take : src->clip->variants) take->Settle();
        }
        bank.emplace_back(src);
    }
}
}  // namespace

AudioManager* AddSoundBanks(Scene& s, GameObject* owner) {
    AudioManager* am = owner->AddComponent<AudioManager>();
    FillBank(s, owner, "DeathSounds", am->DeathSounds,
             {"death_0", "death_1", "death_2", "death_3", "death_4", "death_5"});
    // Entry 3 is played by no caller; it repeats a plain explosion so the entries keep their places.
    FillBank(s, owner, "ArtilleryExplosionSounds", am->ArtilleryExplosionSounds,
             {"artillery_0", "artillery_1", "artillery_2", "artillery_0", "artillery_incoming",
              "artillery_heavy"});
    FillBank(s, owner, "GreandeExplosionSounds", am->GreandeExplosionSounds, {"grenade_0", "grenade_1"});
    // One entry per weapon: 0 rifle, 1 machine gun, 2 pistol, 3 sniper, 4 cannon, 5 mortar; then the
    // reloads (SoundEntry). Each weapon's further takes are played in its place by the mixer.
    FillBank(s, owner, "GunSounds", am->GunSounds,
             {"rifle", "machinegun", "pistol", "sniper", "cannon", "mortar", "reload_short", "reload_medium",
              "reload_long"});
    // 0 victory, 1 target chosen, 2 purchase, 3 enemy attack call, 4 attack order, 5 war cry (SoundEntry).
    FillBank(s, owner, "GameAndUserInterfaceSounds", am->GameAndUserInterfaceSounds,
             {"victory", "click", "buy", "enemy_attack", "whistle", "warcry"});
    FillBank(s, owner, "FireDeathSounds", am->FireDeathSounds, {"burning_0", "burning_1", "burning_2"});
    return am;
}

GameObject* AddBackgroundMusic(Scene& s) {
    GameObject* g = s.CreateObject("BackgroundMusic");
    g->tag = Tags::BackgroundMusic;
    AudioSource* src = g->AddComponent<AudioSource>();
    src->clip = ClipNamed("march");
    src->loop = true;
    src->volume = VolumeOf("march");
    g->AddComponent<DontDestroyOnLoad>();
    return g;
}
