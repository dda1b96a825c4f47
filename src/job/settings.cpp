#include "job/settings.h"

#include "platform/memory/memory.h"
#include "platform/process/clock.h"

namespace {

// The records of the job that live for the whole run, side by side in the data segment.
struct JobData {
    JobSettings settings;
    std::int32_t startTime = 0;
};

JobData* jobData = nullptr;

JobData& data() {
    if (!jobData) initJobData();
    return *jobData;
}

} // namespace

void initJobData() { jobData = platform::placeInDataSegment<JobData>(); }

JobSettings& jobSettings() { return data().settings; }

std::int32_t& startTime() { return data().startTime; }

std::int32_t secondsSinceMidnight() {
    platform::DosClock now = platform::getTime();
    return now.hour * 3600 + now.minute * 60 + now.second;
}
