#pragma once
#include "platform/TaskScheduler.h"

namespace quellar {

// Through ITaskService, connected anew for each call (a run makes a few).
class Win32TaskScheduler final : public TaskScheduler {
 public:
  TaskStatus ReadTask(const std::string& name, std::string& xml) override;
  TaskStatus RegisterTask(const std::string& name, const std::string& xml) override;
  TaskStatus DeleteTask(const std::string& name) override;
};

}  // namespace quellar
