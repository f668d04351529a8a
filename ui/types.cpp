/*
 * UiRect helpers that clamp or normalise empty results.
 */
#include "ui/types.h"

#include <algorithm>

UiRect UiRect::Intersected(const UiRect& o) const {
    UiRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
             std::min(bottom, o.bottom)};
    // Any empty overlap becomes the all-zero rectangle, so disjoint rects compare equal to {}.
    if (r.IsEmpty()) {
        return {};
    }
    return r;
}

UiRect UiRect::United(const UiRect& o) const {
    if (IsEmpty()) {
        return o;
    }
    if (o.IsEmpty()) {
        return *this;
    }
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

UiRect UiRect::Deflated(const UiRect& insets) const {
    UiRect r{left + insets.left, top + insets.top, right - insets.right, bottom - insets.bottom};
    // Insets larger than the rect clamp it to zero width or height instead of inverting it.
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}
