// The automatic player: plays battle levels by a named policy through the taps and keys a person would
// use, and reports one JSON line per level (result, game seconds, money spent) and a line of totals.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Math.h"

class GameObject;
class Scene;
class Trench;
class UnitID;

class AutoPlayer {
public:
    enum class Policy {
        Idle,    // buys nothing, orders nothing
        Greedy,  // buys the dearest unit it can afford; sends a trench of five or more forward
    };
    static bool ParsePolicy(const std::string& name, Policy& out);
    // The level scenes of a campaign by its name in the level data, in order; empty when there is none.
    static std::vector<int> CampaignScenes(const std::string& campaign);

    AutoPlayer(Policy policy, std::vector<int> scenes, std::ostream& out);

    // Opens the first level; call before the first frame.
    void Begin();
    // Feeds the input of the gesture in progress; call after the backend's events, before the frame.
    void BeforeFrame();
    // Watches the level and chooses the next gesture; false once every level has been played.
    bool AfterFrame();

    static constexpr double kTimeout = 20 * 60;  // game seconds a level may last
    // Funds added to the level's own when it opens: a handicap that shows a level can be won at all.
    int extraFunds = 0;
    // Survival: the player's country chosen as the survival menu's button would (-1: the stored choice),
    // and whether every campaign's new-unit announcement has been seen, as by a player who has played
    // the campaigns (so that survival's buy buttons are open).
    int survivalCountry = -1;
    bool veteran = false;
    bool weapons = false;                                    // survival: buys and fires the player's own gun
    static constexpr double kSurvivalTimeout = 6 * 60 * 60;  // game seconds a survival run may last

private:
    enum class Result { None, Won, Lost, Timeout };
    struct Gesture {
        enum class Kind { Tap, Hold, Key, Drag } kind = Kind::Tap;
        Vector2 at;
        Vector2 to;  // where a drag ends
        double holdSeconds = 0;
        KeyCode key = KeyCode::Right;
    };

    void StartLevel();
    void Report(Result r);
    void ReportTotals();  // the closing line: levels won, lost and timed out
    Result Outcome(Scene& s) const;
    // One decision: the popups first, then what a tutorial asks, then the policy's own choices.
    void Decide(Scene& s);
    bool PressButton(GameObject* button);  // false when a person could not press it now
    bool Hold();                           // presses and holds on the open battlefield
    bool FollowTutorial(Scene& s);         // does what the tutorial on screen asks; false when nothing
    enum class TrenchControlKind { Menu, AssaultCategory };
    static GameObject* TrenchControl(Scene& s, TrenchControlKind kind);
    static Trench* FirstTrench(Scene& s);  // the one nearest the player's end
    bool OrderAttacks(Scene& s);           // greedy: sends a trench of five or more forward
    static size_t Present(const RefList<GameObject>& soldiers);
    void DecideGreedy(Scene& s);
    // Survival: buys between waves (greedy) and starts the next wave; double speed while a wave runs.
    void DecideSurvival(Scene& s);
    // The dearest (or the cheapest) unit the funds pay for that has not proved useless; nullptr when there
    // is none.
    UnitID* DearestAffordable(Scene& s, bool cheapest = false);
    bool Survival() const;
    // Survival: one step of buying unit on the purchase marker: choose it, put the marker down, buy.
    bool BuyOnMarker(Scene& s, UnitID* unit);
    int placements_ = 0;  // how often the marker has been put down
    void Queue(const Gesture& g);

    Policy policy_;
    std::vector<int> scenes_;
    std::ostream& out_;
    size_t current_ = 0;
    bool started_ = false;  // the current level's scene is live and its first frame has run
    double startTime_ = 0;
    long long startFrame_ = 0;
    int startSpent_ = 0;
    int won_ = 0, lost_ = 0, timedOut_ = 0;
    int startPoints_ = 0;  // survival points stored when the run began
    // Survival: the nearest enemy's x when it last came closer, and the game time of that.
    float nearestEnemyX_ = 0;
    double enemyCameCloserAt_ = 0;
    double waveClearedAt_ = 0;  // the last frame a wave was seen running

    // The gesture in progress: pressed, then released after a frame or after its hold.
    bool busy_ = false;
    int stage_ = 0;
    Gesture gesture_;
    uint64_t releaseFrame_ = 0;
    int settleFrames_ = 0;  // frames to let the game react before the next decision

    // The greedy policy's last purchase, to see whether it bought anything.
    const UnitID* lastBuy_ = nullptr;
    int spentBeforeBuy_ = 0;
    std::vector<const UnitID*> useless_;  // this level's buttons that took no money
};
