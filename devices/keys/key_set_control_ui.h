#pragma once
// CKeySetControlUI ("KeySetControlUI"): the key editor of a keyboard or mouse page. It shows one
// key's function in the page of its category and builds a function back from its controls.
#include "ui/layouts.h"

class CKeySetControlUI : public CHorizontalLayoutUI {
public:
    std::wstring GetClass() const override { return L"KeySetControlUI"; }
};
