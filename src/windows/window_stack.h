// The stack of overlapping windows: each saves, packed, what it and its shadow cover and
// gives it back when it closes, last opened first closed.
#pragma once

#include <string>

#include "windows/text_layer.h"

namespace pelmar {

// Fatal messages of the window stack.
inline constexpr const char* kTooManyWindows = "Too many windows.";
inline constexpr const char* kNoWindowToRemove = "No window to remove.";
inline constexpr const char* kUnsupportedVideoMode = "Not a supported video mode.";

void OpenWindow(TextLayer& t, int row, int column, int height, int width, int attr, int frameStyle,
                int shadowKind, int effect);
void CloseWindow(TextLayer& t);
// Folds the top window into the one below it when both cover the same area: one window
// is left, with the lower one's save-under and the upper one's attribute and frame. The
// screen does not change. Returns false, changing nothing, when the areas differ or fewer
// than two windows are open.
bool MergeTopWindows(TextLayer& t);

// Text relative to the top window; with no window open they write nothing.
void PrintInWindow(TextLayer& t, int rowOffset, int columnOffset, const std::string& text);
void PrintInWindowAttr(TextLayer& t, int rowOffset, int columnOffset, int attr,
                       const std::string& text);
void CentreInWindow(TextLayer& t, int rowOffset, int attr, const std::string& text);
void TitleWindow(TextLayer& t, int placement, const std::string& text);

}  // namespace pelmar
