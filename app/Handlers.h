#pragma once

#include "runtime/HandlerTable.h"

namespace blanktext {

void MainWindowCreated();
void FillCountList();
void GenerateClicked();
void CopyClicked();
void CloseClicked();

// The handlers by the names that the window design binds to events.
extern const HandlerTable kProgramHandlers;

}
