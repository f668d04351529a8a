#pragma once
// Keeps the main window's handle of a dialog while its modal run lasts: set on construction, null
// again when the run is over.
template <class T>
class CDialogHandle {
public:
    CDialogHandle(T*& handle, T& dialog) : m_handle(handle) { m_handle = &dialog; }
    ~CDialogHandle() { m_handle = nullptr; }
    CDialogHandle(const CDialogHandle&) = delete;
    CDialogHandle& operator=(const CDialogHandle&) = delete;

private:
    T*& m_handle;
};
