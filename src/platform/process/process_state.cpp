// The process room's one record, in a file of its own: a program that takes only the
// environment from this room (our command processor) takes nothing else with it.
#include "platform/process/internal/process_state.h"

namespace platform {

ProcessState& processState() {
    static ProcessState state;
    return state;
}

} // namespace platform
