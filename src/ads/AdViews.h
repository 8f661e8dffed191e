// The game's screens of the ad network: the privacy question and the playing video, built from their
// layouts into the active scene.
#pragma once

// Installs them into the ad network once per process; later calls do nothing.
void InstallRewardedAdViews();
