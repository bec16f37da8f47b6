// UTF-8 and Windows' wide text (UTF-16), one into the other: the tool keeps
// its text in UTF-8 and speaks wide to the system.
#pragma once

#include <string>

std::wstring wideOf(const std::string& text);
std::string utf8Of(const std::wstring& text);
