#pragma once
// A panel's controls looked up by name on first use and remembered once found. A control that is not
// there is looked up again next time (the layout may come later); callers treat null as "do nothing".
#include <map>
#include <string>
#include <string_view>

#include "ui/control.h"

class CNamedControls {
public:
    explicit CNamedControls(CControlUI& root) : m_root(root) {}

    CControlUI* Find(std::wstring_view name) {
        if (auto it = m_found.find(name); it != m_found.end()) {
            return it->second;
        }
        CControlUI* control = m_root.FindSubControl(name);
        if (control != nullptr) {
            m_found.emplace(std::wstring(name), control);
        }
        return control;
    }
    template <class T>
    T* FindAs(std::wstring_view name) {
        return dynamic_cast<T*>(Find(name));
    }

private:
    CControlUI& m_root;
    std::map<std::wstring, CControlUI*, std::less<>> m_found;
};
