// The scheduler of timed routines. Routines resume each other through the record's loop rather than
// by symmetric transfer, so a long chain of child routines never deepens the stack.
#include "platform/Coroutine.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"

// Keeps each routine as a record with a chain of coroutine frames, linked by parent from the
// innermost, current, out to root. Awaiting a child or a wait only updates the record and
// suspends; the loop in Run then either resumes current or leaves it for a later Tick. Stopping a
// routine that is running sets a flag, and Run frees it once control returns. Finished records
// stay listed until Collect finds no Run or Tick on the stack.
bool Routine::await_suspend(Handle parent) {
    Handle child = Release();
    RoutineRecord* rec = parent.promise().record;
    child.promise().parent = parent;
    child.promise().record = rec;
    rec->current = child;
    rec->wait = WaitState{};  // run the child at once
    return true;
}

bool WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineRecord* rec = h.promise().record;
    rec->wait = std::move(state);
    // The frame is stamped when the routine suspends, not when the awaitable was made.
    if (rec->wait.kind == WaitState::Kind::NextFrame) rec->wait.frame = Time::frameCount();
    return true;
}

WaitAwaiter WaitForSeconds(float seconds) {
    WaitState s;
    s.kind = WaitState::Kind::Seconds;
    // The deadline is fixed at the call. Even a wait of 0 seconds suspends the routine until a
    // later Tick.
    s.until = Time::timeAsDouble() + double(seconds);
    return {std::move(s)};
}

WaitAwaiter WaitForSecondsRealtime(float seconds) {
    WaitState s;
    s.kind = WaitState::Kind::Realtime;
    s.until = Time::realtimeAsDouble() + double(seconds);
    return {std::move(s)};
}

WaitAwaiter NextFrame() {
    WaitState s;
    s.kind = WaitState::Kind::NextFrame;
    return {std::move(s)};
}

WaitAwaiter WaitForEndOfFrame() {
    WaitState s;
    s.kind = WaitState::Kind::EndOfFrame;
    return {std::move(s)};
}

WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    WaitState s;
    s.kind = WaitState::Kind::Until;
    s.predicate = std::move(predicate);
    return {std::move(s)};
}

Scheduler::~Scheduler() {
    for (auto& r : records_) Free(*r);
}

Coroutine Scheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto rec = std::make_unique<RoutineRecord>();
    rec->id = nextId_++;
    rec->owner = owner;
    rec->root = rec->current = h;
    h.promise().record = rec.get();
    // The record lives on the heap, so this pointer holds even if the routine starts others and
    // records_ reallocates.
    RoutineRecord* r = rec.get();
    records_.push_back(std::move(rec));
    Run(*r);
    // A routine that ended or was stopped before its first wait gives an empty Coroutine, as
    // nothing is left to stop.
    return {r->finished ? 0 : r->id};
}

void Scheduler::Run(RoutineRecord& r) {
    r.running = true;
    ++depth_;
    // Cleared so that None after a resume can only mean that a child was entered, not that an old
    // wait lingers.
    r.wait = WaitState{};
    while (!r.finished && !r.stopRequested) {
        r.current.resume();
        if (r.current.done()) {
            // Read before destroy, because the promise holding it is part of the frame.
            Routine::Handle parent = r.current.promise().parent;
            r.current.destroy();
            r.current = parent;
            if (!parent) {
                r.root = {};
                r.finished = true;
                break;
            }
            continue;  // the parent goes on after the child's end
        }
        if (r.wait.kind == WaitState::Kind::None) continue;  // a child routine was entered
        break;
    }
    --depth_;
    r.running = false;
    // running must be false by now, or Free would only set the flag again.
    if (r.stopRequested) Free(r);
}

// Destroys the chain from the innermost frame outward. A routine can stop itself, and its frame
// cannot be destroyed while it executes, so then only the request is recorded.
void Scheduler::Free(RoutineRecord& r) {
    if (r.running) {
        r.stopRequested = true;
        return;
    }
    Routine::Handle h = r.current;
    while (h) {
        Routine::Handle parent = h.promise().parent;
        h.destroy();
        h = parent;
    }
    r.current = r.root = {};
    r.finished = true;
}

void Scheduler::Stop(uint64_t id) {
    for (auto& r : records_)
        if (r->id == id && !r->finished) Free(*r);
}

void Scheduler::StopAll(const Component* owner) {
    for (auto& r : records_)
        if (r->owner == owner && !r->finished) Free(*r);
}

bool Scheduler::Ready(const RoutineRecord& r, bool endOfFrame) const {
    using K = WaitState::Kind;
    if (r.wait.kind == K::EndOfFrame) return endOfFrame;
    // The two passes are disjoint: this one resumes EndOfFrame waits and leaves the other kinds to
    // the ordinary pass.
    if (endOfFrame) return false;
    switch (r.wait.kind) {
        case K::Seconds:
            return Time::timeAsDouble() >= r.wait.until;
        case K::Realtime:
            return Time::realtimeAsDouble() >= r.wait.until;
        case K::NextFrame:
            // Strictly greater: a wait begun in frame 7 is not ready in a Tick of frame 7, only
            // from frame 8.
            return Time::frameCount() > r.wait.frame;
        case K::Until:
            return r.wait.predicate && r.wait.predicate();
        default:
            return false;
    }
}

void Scheduler::Tick(bool endOfFrame) {
    // Routines started during the loop have already run to their first wait, so they are left for
    // the next Tick. The raised depth_ keeps Collect from erasing records, so the indices stay
    // valid.
    size_t n = records_.size();
    ++depth_;
    for (size_t i = 0; i < n; ++i) {
        RoutineRecord& r = *records_[i];
        if (r.finished || r.stopRequested || r.running) continue;
        if (Ready(r, endOfFrame)) Run(r);
    }
    --depth_;
    Collect();
}

void Scheduler::Collect() {
    if (depth_ > 0) return;
    std::erase_if(records_, [](const std::unique_ptr<RoutineRecord>& r) { return r->finished; });
}

size_t Scheduler::Count() const {
    return size_t(std::count_if(records_.begin(), records_.end(), [](auto& r) { return !r->finished; }));
}

void Scheduler::TransferTo(Scheduler& other, const std::function<bool(const Component*)>& belongs) {
    for (auto& r : records_) {
        if (r->finished || !belongs(r->owner)) continue;
        auto moved = std::make_unique<RoutineRecord>(std::move(*r));
        r->finished = true;
        // Moving a coroutine handle merely copies it, so the old record is emptied to leave the
        // frames with one owner.
        r->current = r->root = {};
        // Each scheduler counts its own ids, so keeping the old one could clash with a record
        // already there.
        moved->id = other.nextId_++;
        // Each frame's promise points to its record, and awaits write through it, so the whole
        // chain must be redirected.
        for (Routine::Handle h = moved->current; h; h = h.promise().parent) h.promise().record = moved.get();
        other.records_.push_back(std::move(moved));
    }
    Collect();
}
