/*
 * Lets the run time find each handler by the event name that the window design uses.
 */
#include "Handlers.h"

namespace blanktext {

const HandlerTable kProgramHandlers = {
    {"MainWindowCreated", MainWindowCreated},
    {"GenerateClicked", GenerateClicked},
    {"CopyClicked", CopyClicked},
    {"CloseClicked", CloseClicked},
};

}
