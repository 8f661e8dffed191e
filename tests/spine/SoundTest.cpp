// The sound dispatcher's banks and the one music object across scene changes.
#include "SpineFixture.h"
#include "battle/Vocabulary.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/SceneAudio.h"
#include "sound/Analysis.h"
#include "sound/Loudness.h"
#include "sound/Sounds.h"
#include "units/AudioManager.h"
#include "units/EnemyShooting.h"
#include "units/RifleFire.h"
#include "units/Shooting.h"

namespace {

// Sounds are checked through the recording mixer, which keeps a list of every clip started and
// marks a voice as stopped only when told to. The bank cases call the dispatcher or fire a gun and
// read that list. The music cases go from scene to scene with Open, then compare how often the
// march was started, whether a voice of it still runs, and how many music objects exist. The last
// case skips the mixer and measures the clips themselves.
class SoundTest : public SpineFixture {
protected:
    // Opens scene index, with its own music object when withMusic (as the menus have).
    void Open(int index, bool withMusic) {
        // The flag is captured by value because the builder runs later, when the scene is really
        // opened.
        SceneManager::Register(index, "S" + std::to_string(index), [withMusic](Scene& s) {
            if (withMusic) AddBackgroundMusic(s);
        });
        SceneManager::LoadScene(index);
        Step(2);  // the change, then the new scene's first frame
        ASSERT_EQ(SceneManager::activeSceneIndex(), index);
    }
    // Counts starts, stopped voices included. A result of 2 therefore means the music began
    // afresh, and 1 after a scene change means it simply went on.
    int MusicVoices() { return RecordingAudio::Count("march"); }
    bool MusicPlaying() {
        for (auto& v : RecordingAudio::voices)
            if (v.clip == "march" && !v.stopped) return true;
        return false;
    }
    int MusicObjects() { return int(scene->FindGameObjectsWithTag(Tags::BackgroundMusic).size()); }
};

TEST_F(SoundTest, EachOperationPlaysItsBankEntry) {
    struct Case {
        void (AudioManager::*play)(int);
        int index;
        const char* clip;  // nullptr: nothing plays
    };
    const Case cases[] = {
        {&AudioManager::PlayGunSound, 0, "rifle"},
        {&AudioManager::PlayGunSound, 1, "machinegun"},
        {&AudioManager::PlayGunSound, 5, "mortar"},
        {&AudioManager::PlayGameAndUserInterfaceSounds, 0, "victory"},
        {&AudioManager::PlayGameAndUserInterfaceSounds, 2, "buy"},
        {&AudioManager::PlayGameAndUserInterfaceSounds, 3, "enemy_attack"},
        {&AudioManager::PlayGameAndUserInterfaceSounds, 4, "whistle"},
        {&AudioManager::PlayDeathSound, 5, "death_5"},
        {&AudioManager::PlayArtilleryExplosionSound, 4, "artillery_incoming"},
        {&AudioManager::PlayArtilleryExplosionSound, 5, "artillery_heavy"},
        {&AudioManager::PlayGrenadeExplosionSound, 1, "grenade_1"},
        {&AudioManager::PlayFireDeathSounds, 2, "burning_2"},
        {&AudioManager::PlayGunSound, SoundEntry::kReloadShort, "reload_short"},
        {&AudioManager::PlayGunSound, SoundEntry::kReloadMedium, "reload_medium"},
        {&AudioManager::PlayGunSound, SoundEntry::kReloadLong, "reload_long"},
        {&AudioManager::PlayGameAndUserInterfaceSounds, SoundEntry::kWarcry, "warcry"},
        {&AudioManager::PlayGunSound, 9, nullptr},
        {&AudioManager::PlayDeathSound, -1, nullptr},
    };
    AudioManager* am = AddSoundBanks(*scene, Make("Sounds"));
    for (const Case& c : cases) {
        // Emptied for each case, so a size of 1 below proves that this call played one clip and no
        // more.
        RecordingAudio::voices.clear();
        (am->*c.play)(c.index);
        // Indices with no entry, such as 9 or -1, must be ignored quietly.
        if (!c.clip) {
            EXPECT_TRUE(RecordingAudio::voices.empty()) << c.index;
            continue;
        }
        ASSERT_EQ(RecordingAudio::voices.size(), 1u) << c.clip;
        EXPECT_EQ(RecordingAudio::voices[0].clip, c.clip);
    }
    AudioListener::SetVolume(0);  // the sound switch mutes the dispatcher too
    RecordingAudio::voices.clear();
    am->PlayGunSound(0);
    EXPECT_TRUE(RecordingAudio::voices.empty());
}

// The sniper's shot is followed by his bolt; the other rifles fire without a reload between shots.
TEST_F(SoundTest, OnlyTheSnipersOfBothSidesWorkTheirBoltAfterAShot) {
    AudioManager* am = AddSoundBanks(*scene, Make("Sounds"));
    // Takes either side's gun, as both have the same members. It counts the bolt sound 0.1 seconds
    // before it is due and again 0.1 seconds after. A result of (0, 1) means it came once and not
    // too early; (0, 0) means it never came.
    auto fire = [&](auto* gun, int clip) {
        RecordingAudio::voices.clear();
        gun->audioManager = am;
        gun->audioclipIndexNumber = clip;
        // Gives the new component a frame in the scene before it fires.
        Step();
        gun->BulletPS();
        StepSeconds(RifleFire::kBoltHeardAfter - 0.1f);
        const int early = RecordingAudio::Count("reload_short");
        StepSeconds(0.2f);
        return std::pair{early, RecordingAudio::Count("reload_short")};
    };
    using Heard = std::pair<int, int>;
    EXPECT_EQ(fire(Make("Sniper")->AddComponent<Shooting>(), SoundEntry::kSniperShot), Heard(0, 1));
    EXPECT_EQ(fire(Make("EnemySniper")->AddComponent<EnemyShooting>(), SoundEntry::kSniperShot), Heard(0, 1));
    EXPECT_EQ(fire(Make("Rifleman")->AddComponent<Shooting>(), 0), Heard(0, 0));
    EXPECT_EQ(fire(Make("EnemyGunner")->AddComponent<EnemyShooting>(), 1), Heard(0, 0));
}

TEST_F(SoundTest, TheMusicLivesOnAndStopsInTheSilentScenes) {
    Open(0, true);
    ASSERT_TRUE(MusicPlaying());
    Open(2, false);  // a battle: plays on, not restarted
    EXPECT_TRUE(MusicPlaying());
    EXPECT_EQ(MusicVoices(), 1);
    EXPECT_EQ(MusicObjects(), 1);
    Open(87, true);  // a silent menu with its own copy
    EXPECT_FALSE(MusicPlaying());
    // Scene 87 brought a music object of its own, and still only one may remain.
    EXPECT_EQ(MusicObjects(), 1);
    Open(90, false);  // out of the list again: from the beginning
    EXPECT_TRUE(MusicPlaying());
    EXPECT_EQ(MusicVoices(), 2);
}

TEST_F(SoundTest, ASceneWithItsOwnMusicObjectKeepsTheFirstPlaying) {
    Open(2, true);
    GameObject* first = scene->FindWithTag(Tags::BackgroundMusic);
    Open(3, true);
    // One frame more than Open gives, before the objects are counted.
    Step();
    EXPECT_EQ(MusicObjects(), 1);
    // The very same object has to survive the change. A count of one alone would also be met if
    // the newcomer had replaced it.
    EXPECT_EQ(scene->FindWithTag(Tags::BackgroundMusic), first);
    EXPECT_EQ(MusicVoices(), 1);
    EXPECT_TRUE(MusicPlaying());
}

TEST_F(SoundTest, MutedMusicNeverStarts) {
    PlayerPrefs::SetInt("musicMuted", 1);
    Open(0, true);
    Open(2, false);
    Open(33, false);
    Open(120, true);
    // Counting starts is stricter than asking whether music plays: a march begun and stopped at
    // once would also fail.
    EXPECT_EQ(MusicVoices(), 0);
}

}  // namespace

namespace {

// As the banks play them (clip loudness and source volume together): shots and cries meet, and explosions
// stand above them.
TEST_F(SoundTest, TheBanksSetTheKindsAgainstEachOther) {
    AudioManager* am = AddSoundBanks(*scene, Make("Sounds"));
    // Adds the source's volume, in decibels, to the clip's loudest moment. A volume of 1 adds
    // nothing, and 0.5 takes off about 6 dB.
    auto played = [](const AudioSource* src) {
        const std::vector<float> x = sfx::analysis::ToFloat(*src->clip);
        return sfx::loudness::Analyse(x, sfx::kSampleRate).momentaryMax + 20.0 * std::log10(src->volume);
    };
    // Averages the decibel values over from up to but not including to. An empty range gives 0/0,
    // which is not a number and fails the comparisons below.
    auto mean = [&](const RefList<AudioSource>& bank, size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += played(bank[i].get());
        return sum / double(to - from);
    };
    const double rifle = played(am->GunSounds[0].get());
    const double cries = mean(am->DeathSounds, 0, am->DeathSounds.size());
    const double burning = mean(am->FireDeathSounds, 0, am->FireDeathSounds.size());
    // Only the first three entries count as shell bursts here; the incoming and heavy sounds, at 4
    // and 5, stay out of the mean.
    const double shells = mean(am->ArtilleryExplosionSounds, 0, 3);
    const double grenades = mean(am->GreandeExplosionSounds, 0, am->GreandeExplosionSounds.size());
    // Cries may lie up to 2.5 dB either side of the rifle, while explosions have only a lower
    // bound, 2 dB above it.
    EXPECT_NEAR(cries, rifle, 2.5);
    EXPECT_NEAR(burning, rifle, 2.5);
    EXPECT_GE(shells, rifle + 2);
    EXPECT_GE(grenades, rifle + 2);
}

}  // namespace
