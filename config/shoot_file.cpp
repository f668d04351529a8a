/*
 * Maps between a gun file's JSON and ShootBullet values. Each bullet owns six consecutive events.
 * Reading uses only the third (horizontal move) and the fourth (vertical move), while writing
 * regenerates all six from a fixed click and return moves. Whole-file reading and checking go to
 * the shared macro event code with delays as numbers.
 */
#include "config/shoot_file.h"

#include "config/json_access.h"

namespace {
constexpr int kLeftButton = 1;
constexpr int kClickDelay = 10;
constexpr int kMoveXDelay = 5;
}  // namespace

std::wstring ShootFileName(int gun) {
    return L"ShootData_" + std::to_wstring(gun) + L".Shoot";
}

ShootBullet BulletOf(const Json::Value& document, int bullet) {
    const Json::Value& events = MemberOf(document, "Events");
    // Widened to 64 bits so the product cannot overflow int; bullet 2 starts at event 12 and reads
    // events 14 and 15.
    const int64_t first = static_cast<int64_t>(bullet) * static_cast<int64_t>(kShootEventsPerBullet);
    const MacroEvent x = MacroEventOf(ElementOf(events, first + 2), DelayForm::Number);
    const MacroEvent y = MacroEventOf(ElementOf(events, first + 3), DelayForm::Number);
    // The move events carry the amount in button and the direction in down, which is how
    // BulletEvents writes them.
    return ShootBullet{x.button, x.down, y.button, y.down, y.delay};
}

std::vector<MacroEvent> BulletEvents(const ShootBullet& bullet) {
    // Click down with a 10 ms delay, click up, the horizontal move (5 ms), the vertical move
    // carrying the bullet's delay, then both axes back with amount 0 in the same directions.
    return {
        {kMacroMouseButton, kLeftButton, true, kClickDelay},
        {kMacroMouseButton, kLeftButton, false, 0},
        {kMacroMoveX, bullet.x, bullet.left, kMoveXDelay},
        {kMacroMoveY, bullet.y, bullet.up, bullet.delay},
        {kMacroMoveX, 0, bullet.left, 0},
        {kMacroMoveY, 0, bullet.up, 0},
    };
}

void PutBullet(Json::Value& document, int bullet, const ShootBullet& value) {
    // Out-of-range bullets are ignored, leaving the document unchanged.
    if (bullet < 0 || bullet >= kShootBullets) {
        return;
    }
    Json::Value& events = ObjectMember(document, "Events");
    // Anything other than an array under "Events" is discarded and replaced by an empty array.
    if (!events.isArray()) {
        events = Json::Value(Json::arrayValue);
    }
    // Starts at the count of whole bullets. With 14 events, writing bullet 5 first writes empty
    // bullets 2, 3 and 4, and bullet 2 overwrites the two partial events 12 and 13. Each recursive
    // call starts at its own bullet, so it recurses no further.
    for (int b = static_cast<int>(events.size() / kShootEventsPerBullet); b < bullet; ++b) {
        PutBullet(document, b, ShootBullet{});  // an empty bullet where a short file ends
    }
    const std::vector<MacroEvent> six = BulletEvents(value);
    for (size_t i = 0; i < six.size(); ++i) {
        // Overwrites events 6b to 6b + 5 in place; events after them stay.
        ArrayElement(events, static_cast<int64_t>(bullet * kShootEventsPerBullet + i)) = MacroEventJson(six[i], DelayForm::Number);
    }
}

std::vector<MacroEvent> ShootEventsOf(const Json::Value& document) {
    return MacroEventsOf(document, DelayForm::Number);
}

std::string ShootFileProblem(std::string_view bytes) {
    // The rules are built once, on the first call.
    static const EventFileRules kRules{kMaxShootFileBytes, kMaxShootGunEvents,
                                       {kMacroMouseButton, kMacroMoveX, kMacroMoveY}, DelayForm::Number};
    return EventFileProblem(bytes, kRules);
}
