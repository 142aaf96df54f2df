// The result windows: every unit of a category, or one sentence and value.
#pragma once

#include <array>
#include <string>

#include "shell/state.h"

namespace pelmar {

void ShowAreaResults(State& s, const std::array<double, 9>& values);
void ShowLengthResults(State& s, const std::array<double, 8>& values);
void ShowLiquidResults(State& s, const std::array<double, 10>& values);
void ShowCubicResults(State& s, const std::array<double, 8>& values);
void ShowWeightResults(State& s, const std::array<double, 6>& values);
// The caller opens the menu prompt window first (OpenMenuPromptWindow).
void ShowSingleResult(State& s, const std::string& sentence, double value);
// "Press Enter or Return for the menu" at the bottom of the screen.
void OpenMenuPromptWindow(State& s);
void CloseWindowsToBase(State& s);
void WaitForAnyKey(State& s);

}  // namespace pelmar
