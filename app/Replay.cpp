/*
 * Turns replay JSON into a time-sorted event list and plays it into the running scene. Load reads
 * the file within a size limit and hands the text to Parse, which checks each event through
 * ReadEvent and rejects the whole replay at the first bad one. ReplayPlayer then walks the list
 * once with next_, never going back, so it relies on Parse's sorting and on callers passing times
 * that don't decrease. Buttons and sliders are looked up by name when their event comes due;
 * driving values go straight into the current PlayerDrivingInput.
 */
#include "app/Replay.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/BoundedRead.h"
#include "platform/core/Core.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/PlayerDrivingInput.h"

namespace velbrook::app {

namespace {

using Json = nlohmann::json;

constexpr std::pair<const char*, ReplayEvent::Kind> kValueKinds[] = {
    {"throttle", ReplayEvent::Kind::Throttle},
    {"brake", ReplayEvent::Kind::Brake},
    {"steering", ReplayEvent::Kind::Steering},
    {"handbrake", ReplayEvent::Kind::Handbrake},
};

// Fills `out` from one JSON object, or sets `error` and returns false. `error` must be empty on
// entry, since a non-empty one is taken as a failure further down. `index` is the event's place in
// the file, counted from 0 before sorting.
bool ReadEvent(const Json& j, size_t index, ReplayEvent& out, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "event " + std::to_string(index) + ": " + why;
        return false;
    };
    if (!j.is_object()) return fail("not an object");
    // contains() comes first because operator[] on a const object must not be given a missing key.
    if (!j.contains("at") || !j["at"].is_number() || j["at"].get<double>() < 0)
        return fail("\"at\" must be a number of seconds, 0 or more");
    out.at = j["at"].get<double>();
    int kinds = 0;
    // Returns false both for an absent key and for a bad value; only the bad value sets `error`,
    // which is how the check after the three calls tells them apart.
    auto name = [&](const char* key) -> bool {
        if (!j.contains(key)) return false;
        ++kinds;
        if (!j[key].is_string() || j[key].get<std::string>().empty()) {
            error = "event " + std::to_string(index) + ": \"" + key + "\" must name an object";
            return false;
        }
        out.target = j[key].get<std::string>();
        return true;
    };
    if (name("press")) out.kind = ReplayEvent::Kind::Press;
    if (name("release")) out.kind = ReplayEvent::Kind::Release;
    if (name("slider")) {
        out.kind = ReplayEvent::Kind::Slider;
        if (!j.contains("value") || !j["value"].is_number()) return fail("a slider needs a \"value\"");
        out.value = j["value"].get<float>();
    }
    if (!error.empty()) return false;
    for (auto [key, kind] : kValueKinds) {
        if (!j.contains(key)) continue;
        ++kinds;
        if (!j[key].is_number()) return fail(std::string("\"") + key + "\" must be a number");
        out.kind = kind;
        out.value = j[key].get<float>();
    }
    // Every recognised key was counted, so {"at": 1, "press": "A", "brake": 1} gives 2 and fails,
    // and an event with only "at" gives 0 and fails too.
    if (kinds != 1) return fail("needs exactly one of press, slider, release, throttle, brake, steering, handbrake");
    return true;
}

}  // namespace

std::optional<Replay> Replay::Load(const std::string& path, std::string* error) {
    engine::ReadRefusal refusal;
    const std::optional<std::string> text = engine::ReadFileBounded(path, MAX_FILE_BYTES, &refusal);
    if (!text) {
        if (error) {
            switch (refusal.kind) {
                case engine::ReadRefusal::Kind::CantRead: *error = "can't open " + path; break;
                case engine::ReadRefusal::Kind::NotRegularFile: *error = path + ": not a regular file"; break;
                case engine::ReadRefusal::Kind::TooLarge:
                    *error = path + ": larger than " + std::to_string(MAX_FILE_BYTES / (1024 * 1024)) +
                             " MiB, the most a replay file may hold";
                    break;
            }
        }
        return std::nullopt;
    }
    auto replay = Parse(*text, error);
    // Parse knows nothing of the file, so the path is put in front of its reason here.
    if (!replay && error) *error = path + ": " + *error;
    return replay;
}

std::optional<Replay> Replay::Parse(const std::string& text, std::string* error) {
    std::string why;
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check reports like any other wrong root.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) why = "not a JSON object";
    else if (!root.contains("events") || !root["events"].is_array()) why = "no \"events\" list";
    Replay replay;
    if (why.empty()) {
        if (root.contains("description") && root["description"].is_string())
            replay.description = root["description"].get<std::string>();
        const Json& events = root["events"];
        for (size_t i = 0; i < events.size() && why.empty(); ++i) {
            ReplayEvent e;
            if (ReadEvent(events[i], i, e, why)) replay.events.push_back(std::move(e));
        }
    }
    if (!why.empty()) {
        if (error) *error = why;
        return std::nullopt;
    }
    // Stable, so ties keep file order: events at 2, 1 and 2 s play as the second, the first, then
    // the third.
    std::stable_sort(replay.events.begin(), replay.events.end(),
                     [](const ReplayEvent& a, const ReplayEvent& b) { return a.at < b.at; });
    return replay;
}

void ReplayPlayer::ApplyUntil(double now) {
    // The small tolerance keeps an event from slipping a frame when frame count times frame time
    // lands a rounding error below its time. next_ moves on even if the target turns out to be
    // missing, so a skipped event still counts towards finished().
    while (next_ < replay_.events.size() && replay_.events[next_].at <= now + 1e-9)
        Apply(replay_.events[next_++]);
}

void ReplayPlayer::Apply(const ReplayEvent& e) {
    auto& drive = engine::PlayerDrivingInput::Current();
    // The argument is a typed null pointer used only to pick the component type. A missing object
    // and an object without that component give the same warning and a null result.
    auto find = [&](auto* typeTag) -> decltype(typeTag) {
        using T = std::remove_pointer_t<decltype(typeTag)>;
        engine::GameObject* go = engine::GameObject::Find(e.target);
        T* c = go ? go->GetComponent<T>() : nullptr;
        if (!c)
            engine::Log::Warning("Replay: no active " + engine::TypeName<T>() + " named '" + e.target +
                                 "' at " + std::to_string(e.at) + " s; skipped.");
        return c;
    };
    engine::PointerEventData pointer;
    switch (e.kind) {
        case ReplayEvent::Kind::Press:
            if (auto* b = find(static_cast<engine::Button*>(nullptr))) b->Press();
            break;
        case ReplayEvent::Kind::Slider:
            if (auto* s = find(static_cast<engine::Slider*>(nullptr))) {
                // The finger goes down only once, so slider events of 0.2, 0.5 and 0.8 in a row
                // act as one drag that lasts until a release event.
                if (!s->isPointerDown()) s->OnPointerDown(pointer);
                s->SetValue(e.value);
            }
            break;
        case ReplayEvent::Kind::Release:
            if (auto* s = find(static_cast<engine::Slider*>(nullptr))) s->OnPointerUp(pointer);
            break;
        // Out-of-range file values are clamped here, as ReadEvent checks only that they are
        // numbers: a throttle of 1.5 becomes 1. Steering alone is signed, so -1.5 becomes -1 and
        // not 0.
        case ReplayEvent::Kind::Throttle: drive.throttle = std::clamp(e.value, 0.0f, 1.0f); break;
        case ReplayEvent::Kind::Brake: drive.brake = std::clamp(e.value, 0.0f, 1.0f); break;
        case ReplayEvent::Kind::Steering: drive.steering = std::clamp(e.value, -1.0f, 1.0f); break;
        case ReplayEvent::Kind::Handbrake: drive.handbrake = std::clamp(e.value, 0.0f, 1.0f); break;
    }
}

}  // namespace velbrook::app
