// The sound side of a scene: the dispatcher's six banks of generated clips and the menu music object.
#pragma once
#include "platform/GameObject.h"
#include "platform/Scene.h"

class AudioManager;

// Adds an AudioManager to owner, its banks filled with sources below owner (one child per bank).
AudioManager* AddSoundBanks(Scene& s, GameObject* owner);
// The object tagged "BackgroundMusic" that plays the march and survives scene changes.
GameObject* AddBackgroundMusic(Scene& s);
