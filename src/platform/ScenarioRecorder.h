// Records a game as a scenario script: the seed, the preferences and the first scene, then every input
// event and every game-changing script command under the frame it came in, so the script replays the
// same game frame for frame.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Input.h"

class ScenarioRecorder {
public:
    // Writes to out, which must outlive the recorder. Call Begin before the first scene opens.
    explicit ScenarioRecorder(std::ostream& out) : out_(out) {}
    ScenarioRecorder(const ScenarioRecorder&) = delete;
    ScenarioRecorder& operator=(const ScenarioRecorder&) = delete;

    // The opening lines: the seed, every stored preference and the first scene. Also starts hearing
    // Input; End stops it.
    void Begin(unsigned long long seed, int startScene);
    // A command of the script that changes the game, as a script line (ScenarioRunner's listener).
    void Command(const std::string& line);
    // One event that reached Input (Input's listener; Begin installs it).
    void Event(const InputEvent& e);
    // After every frame: writes out what came in since the last call.
    void EndFrame();
    // Writes the last frame, so the replay runs exactly as long; stops hearing Input.
    void End();
    bool failed() const { return out_.fail(); }
    // A preference the recording leaves out (a sign-in token): a recording is a file that players send
    // with bug reports. The game names its secrets once, before anything is recorded.
    static void Withhold(const std::string& key);

private:
    void Stamp(long long frame);  // the frame line, when this is the first line of a new frame
    std::ostream& out_;
    long long lastFrame_ = 0;
    bool listening_ = false;
    // The input of the frame being recorded; a move that a later pointer event of the same frame
    // supersedes is left out, since the game only ever sees the last position of a frame.
    std::vector<InputEvent> pending_;
    // Per pending event: text typed into a password field, written as a comment without the text.
    std::vector<bool> pendingSecret_;
    long long pendingFrame_ = -1;
    bool dirty_ = false;
};
