#include "ui/file_dialog.h"

#include <QFileDialog>

#include "ui/qt_text.h"
#include "ui/window.h"

namespace {
std::function<std::optional<std::wstring>(const FileDialogRequest&)>& Responder() {
    static std::function<std::optional<std::wstring>(const FileDialogRequest&)> responder;
    return responder;
}

std::wstring_view Trimmed(std::wstring_view text) {
    while (!text.empty() && text.front() == L' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == L' ') {
        text.remove_suffix(1);
    }
    return text;
}
}  // namespace

std::vector<std::wstring> FileDialogNameFilters(std::wstring_view filter) {
    filter = filter.substr(0, filter.find(L"||"));  // "||" ends the list
    std::vector<std::wstring_view> parts;
    size_t start = 0;
    while (start <= filter.size()) {
        const size_t bar = std::min(filter.find(L'|', start), filter.size());
        parts.push_back(Trimmed(filter.substr(start, bar - start)));
        start = bar + 1;
    }
    std::vector<std::wstring> filters;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (!parts[i].empty() && !parts[i + 1].empty()) {
            filters.push_back(std::wstring(parts[i]) + L" (" + std::wstring(parts[i + 1]) + L")");
        }
    }
    return filters;
}

std::optional<std::wstring> ShowOpenFileDialog(CWindowUI* owner, const FileDialogRequest& request) {
    if (Responder()) {
        return Responder()(request);
    }
    QFileDialog dialog(owner != nullptr ? owner->GetHostWidget() : nullptr);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(ToQString(request.defaultExtension));
    QStringList filters;
    for (const std::wstring& f : FileDialogNameFilters(request.filter)) {
        filters << ToQString(f);
    }
    dialog.setNameFilters(filters);
    if (request.fileName.find_first_of(L"*?") == std::wstring::npos) {
        dialog.selectFile(ToQString(request.fileName));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return FromQString(dialog.selectedFiles().front());
}

void SetFileDialogResponder(std::function<std::optional<std::wstring>(const FileDialogRequest&)> responder) {
    Responder() = std::move(responder);
}
