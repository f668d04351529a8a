#pragma once
// One gun's recoil pattern as its file holds it: "ShootData_" + gun + ".Shoot", a JSON object whose
// "Events" array holds six events per bullet ({"Action", "Button", "Delay", "Type"}, "Delay" a
// number): a left click, the horizontal and the vertical correction, and the two moves back to 0.
// Bullet b owns events 6b to 6b + 5. Pure functions over parsed documents and bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <json/value.h>

#include "config/macro_events.h"

constexpr int kShootGuns = 4;
constexpr int kShootBullets = 30;
constexpr size_t kShootEventsPerBullet = 6;
// The mouse keeps four guns of up to thirty bullets: a gun file with more events has no place there.
constexpr size_t kMaxShootGunEvents = kShootBullets * kShootEventsPerBullet;
// Far above a full gun file in the styled layout (about 20 KB).
constexpr size_t kMaxShootFileBytes = 1024 * 1024;

// "ShootData_" + gun + ".Shoot".
std::wstring ShootFileName(int gun);

// A bullet as the panel shows it.
struct ShootBullet {
    uint8_t x = 0;      // horizontal amount
    bool left = false;  // else right
    uint8_t y = 0;      // vertical amount
    bool up = false;    // else down
    uint16_t delay = 0;  // milliseconds after the bullet

    bool operator==(const ShootBullet&) const = default;
};

// Bullet b of a parsed gun file; missing events or members read as empty values (right, down, 0).
ShootBullet BulletOf(const Json::Value& document, int bullet);
// The six events of a bullet.
std::vector<MacroEvent> BulletEvents(const ShootBullet& bullet);
// Writes bullet b's six events into the document (bullet within 0-29); the other events stay as they
// are. Bullets missing before it are filled with empty ones, so the array never holds a gap.
void PutBullet(Json::Value& document, int bullet, const ShootBullet& value);

// The events of a parsed gun file in file order; wrong types read by the number rule. None without an
// "Events" array.
std::vector<MacroEvent> ShootEventsOf(const Json::Value& document);

// Why bytes are no gun file this system can take, or empty: the event file rules with
// kMaxShootFileBytes, kMaxShootGunEvents, the types 1, 4 and 5 and "Delay" as a number.
std::string ShootFileProblem(std::string_view bytes);
