// The fake winmm.dll and comdlg32.dll: the time that build S's turntable
// follows, and the Open dialog, which answers as the test scripts it.
#include <algorithm>
#include <cstring>
#include <string>

#include "fake_state.h"

namespace fake::detail {

namespace {

std::uint32_t HALDRUN_API timeGetTime() {
  record("timeGetTime");
  return state.results.time;
}

// The filter's parts, NUL-separated and ended by two NULs, joined by |.
std::string filterParts(const char* filter) {
  std::string parts;
  if (filter == nullptr) return parts;
  for (const char* part = filter; *part != '\0'; part += std::strlen(part) + 1) {
    if (!parts.empty()) parts += '|';
    parts += part;
  }
  return parts;
}

std::int32_t HALDRUN_API GetOpenFileNameA(void* openFileName) {
  auto* dialog = static_cast<OPENFILENAMEA*>(openFileName);
  const std::string filter = filterParts(dialog->lpstrFilter);
  record("GetOpenFileNameA", dialog->hwndOwner, filter.c_str(), dialog->nMaxFile,
         dialog->lpstrInitialDir, dialog->lpstrTitle, dialog->Flags);
  const std::string& answer = state.openFileAnswer;
  if (answer.empty() || answer.size() + 1 > dialog->nMaxFile || dialog->lpstrFile == nullptr) {
    return 0;
  }
  std::copy(answer.begin(), answer.end(), dialog->lpstrFile);
  dialog->lpstrFile[answer.size()] = '\0';
  const std::size_t slash = answer.find_last_of("\\/");
  dialog->nFileOffset = static_cast<std::uint16_t>(slash == std::string::npos ? 0 : slash + 1);
  return 1;
}

const NamedFake fakes[] = {HALDRUN_FAKE(timeGetTime), HALDRUN_FAKE(GetOpenFileNameA)};

}  // namespace

std::span<const NamedFake> timeAndDialogFakes() { return fakes; }

}  // namespace fake::detail

namespace fake {

std::string& openFileAnswer() { return detail::state.openFileAnswer; }

}  // namespace fake
