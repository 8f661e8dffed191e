// Requests from the game to the application shell (quit), and what the game does when its window is left.
#pragma once

bool QuitRequested();
void RequestQuit();
// False in the browser, where a page cannot close its tab: the menus then offer no way to quit.
bool QuitAvailable();
// The settings screen's fullscreen switch: a request the application loop carries out with the window,
// as it does for F11, and the state it last found the window in.
void RequestFullscreenToggle();
bool TakeFullscreenRequest();
void SetFullscreenState(bool on);
bool FullscreenState();
// Listens to the backend's window notifications: losing the focus or being minimised pauses a running
// battle (it stays paused until the player resumes it); going to the background also saves the time
// played and stops counting it until the game is back. Both save survival's timed ad reward.
void FollowTheWindow();
